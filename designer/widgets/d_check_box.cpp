/*
 * Implements a check box that flips its Checked state on a completed click and paints one image
 * per state with its caption beside it. The constructor sets the kind, the default state colours
 * and a held press rule. HitTest widens the base rectangle over the caption, and MouseUp flips
 * Checked only after the base has accepted the release and the release point still hits.
 * DirectPaint measures the caption on the first paint after CaptionChanged, so HitTest sees a
 * caption width of 0 until a paint has run. One field table feeds both the inspector's property
 * table and the layout binding.
 */
#include "designer/widgets/d_check_box.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include <algorithm>

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/outlined_text.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

// CaptionChanged starts set so the first DirectPaint measures the caption. Until that paint,
// CaptionWidth and CaptionHeight stay 0 and the hit rectangle covers only the box.
TDCheckBox::TDCheckBox(TComponent* owner) : TDControl(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::CheckBox);
    SetCaptionChanged(true);
    Set(*this, TDControlFields::DFColor, 0xC4C9BA);
    Set(*this, TDControlFields::DFMoveColor, 0xC5D2BD);
    Set(*this, TDControlFields::DFEnabledColor, 0xC5D2BD);
    Set(*this, TDControlFields::DFDownColor, 0xFFFFFF);
    Set(*this, TDControlFields::Floating, false);
    SetPressRule(TPressRule::Held);
}

bool TDCheckBox::HitTest(int32_t x, int32_t y)
{
    // 64-bit sums: sizes and offsets may come from a layout file.
    const int64_t right = int64_t(Left) + Width + CaptionWidth + FontSpace + OffsetLeft;
    // Right is Left + Width + CaptionWidth + FontSpace + OffsetLeft, so Left 10, Width 16, caption
    // 40, gap 3 gives x in [10, 69). Bottom follows the taller of box and caption: Height 16 with
    // CaptionHeight 18 gives Top + 18.
    const int64_t bottom = int64_t(Top) + std::max(Height.Get(), CaptionHeight.Get());
    if (x < Left || x >= right || y < Top || y >= bottom)
        return false;
    // A real-area handler, when set, alone decides the answer; it gets the point relative to the
    // control's top-left corner and may clear real.
    if (OnInRealArea) {
        bool real = true;
        OnInRealArea(this, Sub32(x, Left), Sub32(y, Top), real);
        return real;
    }
    // The visible part of the hit rectangle, caption included: the box's own ChildClipRect
    // covers only the image and would make the caption unclickable.
    if (DParent != nullptr) {
        // The clip rectangles are in screen coordinates, so the point is converted before the
        // comparison.
        const int32_t sx = ToScreenX(x), sy = ToScreenY(y);
        const TRect& c = DParent->IsClip ? DParent->ChildClipRect() : DParent->ClipRect.Get();
        if (sx < c.Left || sx >= c.Right || sy < c.Top || sy >= c.Bottom)
            return false;
    }
    // Under a clipping parent with a face image, the point is also bounded by the face size, cut
    // to what is left of the parent's width and height past Left and Top.
    if (Images != nullptr && DParent != nullptr && DParent->IsClip) {
        if (TDXTexture* face = Images->GetImage(FaceIndex)) {
            const int64_t w = std::min<int64_t>(int64_t(DParent->Width) - Left, face->GetWidth());
            const int64_t h = std::min<int64_t>(int64_t(DParent->Height) - Top, face->GetHeight());
            if (x < 0 || x > Left + w || y < 0 || y > Top + h)
                return false;
        }
    }
    return true;
}

bool TDCheckBox::MouseDown(const TMouseEvent& e)
{
    // The base handler runs first whatever the state, so its handler call and focus taking happen
    // even for a disabled box; only the answer depends on Enabled.
    return TDControl::MouseDown(e) && Enabled;
}

bool TDCheckBox::MouseUp(const TMouseEvent& e)
{
    const bool result = TDControl::MouseUp(e);
    const int32_t x = e.X, y = e.Y;
    // The base has already run, so OnMouseUp fires for a disabled box too, but nothing toggles.
    if (!result || !Enabled)
        return false;
    // A background never toggles. The hit test is repeated on the release point, so a press held
    // and released off the box does not flip Checked. OnClick and then OnChange fire after the
    // flip.
    if (!IsBackground && HitTest(x, y)) {
        Checked = !Checked;
        if (OnClick)
            OnClick(this, x, y);
        if (OnChange)
            OnChange(this);
    }
    return true;
}

void TDCheckBox::DirectPaint(TDXDrawCanvas& canvas, const TRect&)
{
    TDispatchScope scope(*this);
    // The image library and the clip rectangle are brought up to date first, since both are read
    // below.
    ResolveImages();
    UpdateClipRect();
    if (CaptionChanged) {
        // Measured in UTF-16 with the canvas font, the same values HitTest uses for the caption
        // area.
        const std::u16string wide = GbkToU16(Caption.Get());
        CaptionWidth = canvas.TextWidth(wide);
        CaptionHeight = canvas.TextHeight(wide);
        SetCaptionChanged(false);
    }
    // A paint handler replaces the box and caption drawing, but the design overlay below is still
    // painted.
    if (OnDirectPaint) {
        OnDirectPaint(this, canvas);
    } else if (Images != nullptr) {
        // Checked wins over every other state: checked uses DownIndex, unchecked and enabled uses
        // FaceIndex with the mouse out and MoveIndex with it over, unchecked and disabled uses
        // EnaIndex.
        int32_t index = EnaIndex;
        if (Checked)
            index = DownIndex;
        else if (Enabled)
            index = IsMouseOut ? FaceIndex : MoveIndex;
        if (TDXTexture* box = Images->GetImage(index)) {
            canvas.Texture()->DrawClipWithMode(ToScreenX(Add32(Left, OffSetX)), ToScreenY(Add32(Top, OffSetY)),
                                               box->GetClientRect(), box, BLEND_TRANSPARENT, ClipRect);
            if (!Caption.empty()) {
                const int32_t x = Add32(Add32(Add32(ToScreenX(Left), box->GetWidth()), FontSpace), OffsetLeft);
                // The caption is centred on the box: a box 16 high with CaptionHeight 12 gives top
                // + 8 - 6 = top + 2, plus OffsetTop.
                const int32_t y =
                    Add32(Sub32(Add32(ToScreenY(Top), box->GetHeight() / 2), CaptionHeight / 2), OffsetTop);
                TCaptionFace(Caption.Get(), FontType).Draw(canvas, x, y, StateColor(Checked), ClipRect);
            }
        }
    }
    PaintDesignOverlay(canvas);
}

namespace {
namespace TDCheckBoxTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
using C = TPropCode;
// clang-format off
constexpr auto kFields = std::tuple(
    Row(TDCheckBoxFields::Checked),
    Row(TDCheckBoxFields::OffsetLeft),
    Row(TDCheckBoxFields::OffsetTop),
    Row(TDControlFields::DFColor),
    Row(TDControlFields::DFEnabledColor).Codes(C::GUI0580),
    Row(TDControlFields::DFMoveColor),
    Row(TDControlFields::DFDownColor),
    Row(TDControlFields::FaceIndex),
    // Through the fields' setters like every other class: a new library drops the one resolved
    // before, a new caption is measured again.
    Row(TDControlFields::ImageLib),
    Row(TDControlFields::Caption),
    Row(TDCheckBoxFields::FontSpace),
    Row(TDCheckBoxFields::FontType),
    Row(TDControlFields::OffSetX),
    Row(TDControlFields::OffSetY),
    Row(TDControlFields::MoveIndex).NoName().Codes(C::GUI0420),
    Row(TDControlFields::DownIndex).NoName().Codes(C::GUI0430),
    Row(TDControlFields::EnaIndex).NoName(),
    CodeOf(C::GUI0200));
// clang-format on
} // namespace TDCheckBoxTable
} // namespace

const TPropertyTable& TDCheckBox::ClassProperties()
{
    // Built once on the first call and chained to TDControl's table, so the box's rows come on top
    // of the base rows.
    static const TPropertyTable table("TDCheckBox", &TDControl::ClassProperties(),
                                      OwnProperties<TDCheckBoxTable::kFields>());
    return table;
}

// The layout binding uses the same field rows as the property table, chained to the base binding
// and limited to the check box kind.
constexpr TLayoutBinding TDCheckBox::kLayoutBinding = BindFields<TDCheckBox, TDCheckBoxTable::kFields>(
    "TDCheckBox", &TDControl::kLayoutBinding, layout::Kinds(ControlKinds::CheckBox));

} // namespace uiforge
