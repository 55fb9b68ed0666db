#include "designer/widgets/d_progress_bar.h"
#include "designer/widgets/row_properties.h"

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
    SetControlKind(ControlKinds::Window);
    SetFloating(false);
    SetWidth(120);
    SetHeight(120);
}

void TDProgressBar::SetVisible(bool value)
{
    // Bars are no windows: bringing them to the front has no effect.
    SetWindowVisible(*this, value);
}

bool TDProgressBar::MouseDown(const TMouseEvent& e)
{
    const bool accepted = TDControl::MouseDown(e);
    return PressWindowDrag(e, *this, accepted);
}

bool TDProgressBar::MouseUp(const TMouseEvent& e)
{
    const bool accepted = TDControl::MouseUp(e);
    const bool result = accepted && Enabled;
    e.Manager.DesignTool().Release(*this);
    return result;
}

bool TDProgressBar::MouseMove(const TMouseEvent& e)
{
    const bool result = TDControl::MouseMove(e);
    const TShiftState shift = e.Shift;
    const int32_t x = e.X, y = e.Y;
    lastX_ = x;
    lastY_ = y;
    if (result && e.Captured(*this))
        e.Manager.DesignTool().Move(*this, shift, x, y);
    return result;
}

bool TDProgressBar::EscClose()
{
    return EscCloseWindow(*this, EscExit);
}

TRect TDProgressBar::BarSource(TScrollBarKind kind, int32_t iw, int32_t ih, int64_t value, int64_t max)
{
    TRect s {0, 0, iw, ih};
    if (max == 0 || value >= max)
        return s;
    if (kind == TScrollBarKind::sbHorizontal) {
        // A value below the maximum but above 0 always shows at least one pixel; a negative
        // value shows nothing.
        s.Right = std::clamp(RoundHalfEven(double(iw) / double(max) * double(value)), 0, iw);
        if (s.Right == 0 && value > 0)
            s.Right = 1;
    } else {
        s.Top = std::clamp(RoundHalfEven(double(ih) / double(max) * double(max - value)), 0, ih);
    }
    return s;
}

void TDProgressBar::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    ResolveImages();
    UpdateClipRect();
    if (OnDirectPaint) {
        OnDirectPaint(this, canvas);
    } else if (Images != nullptr && BackCallProBar) {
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

const TPropertyTable& TDProgressBar::ClassProperties()
{
    using props::Field;
    using C = TPropCode;
    static const TPropertyDescriptor own[] = {
        props::RowField<TDProgressBarFields::EscExit>(),
        props::RowField<TDProgressBarFields::Kind>(),
        props::RowField<TDProgressBarFields::Max>(),
        props::RowField<TDProgressBarFields::Value>(),
        props::RowField<TDControlFields::ControlStyle>(),
        props::RowField<TDControlFields::Floating>(),
        props::RowField<TDControlFields::FaceIndex>(),
        props::RowField<TDControlFields::ImageLib>(),
        TPropertyDescriptor {"Downed", TPropKind::Boolean, "Boolean", nullptr, "Downed", "read-only",
                             [](const TPropertyHost& h) -> TPropValue {
                                 return int64_t(static_cast<const TDProgressBar&>(h).Downed() ? 1 : 0);
                             },
                             [](TPropertyHost&, const TPropValue&) { return false; }, nullptr},
        CodeProperty(C::GUI0200),
        CodeProperty(C::GUI0400),
        CodeProperty(C::GUI0410),
    };
    static const TPropertyTable table("TDProgressBar", &TDControl::ClassProperties(), own);
    return table;
}

} // namespace uiforge
