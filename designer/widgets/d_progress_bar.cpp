/*
 * Implements a progress bar that asks BackCallProBar for a value and a maximum at every paint.
 * BarSource cuts the face image to that fraction, and DirectPaint draws only the cut part. Mouse
 * handling and visibility follow the window rules, and the mouse handlers record the pointer
 * position and check Enabled. The property table lists the published fields and binds the layout
 * under the window kind.
 */
#include "designer/widgets/d_progress_bar.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include <algorithm>

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

TDProgressBar::TDProgressBar(TComponent* owner) : TDControl(owner)
{
    // The bar shares the window kind code, is not floating and starts at 120 x 120.
    Set(*this, TDControlFields::ControlKind, ControlKinds::Window);
    Set(*this, TDControlFields::Floating, false);
    SetWidth(120);
    SetHeight(120);
    SetPressRule(TPressRule::Window);
}

void TDProgressBar::SetVisible(bool value)
{
    // Bars are no windows: bringing them to the front has no effect.
    SetWindowVisible(*this, value);
}

bool TDProgressBar::MouseDown(const TMouseEvent& e)
{
    // The base handler always runs first, and a disabled bar then reports the press as not
    // handled.
    return TDControl::MouseDown(e) && Enabled;
}

bool TDProgressBar::MouseUp(const TMouseEvent& e)
{
    return TDControl::MouseUp(e) && Enabled;
}

bool TDProgressBar::MouseMove(const TMouseEvent& e)
{
    // The position is stored before the base handler runs, so LastX and LastY hold it even when
    // that handler declines the event.
    lastX_ = e.X;
    lastY_ = e.Y;
    return TDControl::MouseMove(e);
}

bool TDProgressBar::EscClose()
{
    return EscCloseWindow(*this, EscExit);
}

TRect TDProgressBar::BarSource(TScrollBarKind kind, int32_t iw, int32_t ih, int64_t value, int64_t max)
{
    TRect s {0, 0, iw, ih};
    // A zero maximum or a full value shows the whole image.
    if (max == 0 || value >= max)
        return s;
    if (kind == TScrollBarKind::sbHorizontal) {
        // A value below the maximum but above 0 always shows at least one pixel; a negative
        // value shows nothing.
        s.Right = std::clamp(RoundHalfEven(double(iw) / double(max) * double(value)), 0, iw);
        if (s.Right == 0 && value > 0)
            s.Right = 1;
    } else {
        // Top drops by the filled share, so only the bottom rows show. With ih 80, max 4 and value
        // 1, Top is 60 and 20 rows are drawn. A value of 0 gives Top = ih, which draws nothing.
        s.Top = std::clamp(RoundHalfEven(double(ih) / double(max) * double(max - value)), 0, ih);
    }
    return s;
}

void TDProgressBar::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    ResolveImages();
    UpdateClipRect();
    // A paint handler replaces the bar drawing entirely. Without an image list or a callback,
    // nothing is drawn besides the tail.
    if (OnDirectPaint) {
        OnDirectPaint(this, canvas);
    } else if (Images != nullptr && BackCallProBar) {
        // The callback fills both values; if it leaves them untouched, max stays 0 and the full
        // image is drawn.
        int64_t value = 0, max = 0;
        BackCallProBar(value, max);
        if (TDXTexture* face = Images->GetImage(FaceIndex)) {
            const TRect s = BarSource(Kind, face->GetWidth(), face->GetHeight(), value, max);
            if (s.Left < s.Right && s.Top < s.Bottom)
                canvas.Draw(ToScreenX(Left), ToScreenY(Add32(Top, s.Top)), s, face, true);
        }
    }
    PaintTail(canvas, clip);
}

// ---- published properties --------------------------------------------------------------

namespace {
namespace TDProgressBarTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
using C = TPropCode;
// clang-format off
constexpr auto kFields = std::tuple(
    Row(TDControlFields::OverSpread).Unpublished(),
    layout::Step<TDControl>(nullptr, &CentreInParent),
    Row(TDProgressBarFields::EscExit),
    Row(TDProgressBarFields::Kind),
    Row(TDProgressBarFields::Max),
    Row(TDProgressBarFields::Value),
    Row(TDControlFields::ControlStyle),
    Row(TDControlFields::Floating).NoCodes(),
    Row(TDControlFields::FaceIndex),
    Row(TDControlFields::ImageLib),
    Special(DownedProperty<TDProgressBar>),
    CodeOf(C::GUI0200));
// clang-format on
} // namespace TDProgressBarTable
} // namespace

const TPropertyTable& TDProgressBar::ClassProperties()
{
    static const TPropertyTable table("TDProgressBar", &TDControl::ClassProperties(),
                                      OwnProperties<TDProgressBarTable::kFields>());
    return table;
}

// The layout binding is built at compile time from the same field list as the property table.
constexpr TLayoutBinding TDProgressBar::kLayoutBinding = BindFields<TDProgressBar, TDProgressBarTable::kFields>(
    "TDProgressBar", &TDControl::kLayoutBinding, layout::Kinds(ControlKinds::Window));

} // namespace uiforge
