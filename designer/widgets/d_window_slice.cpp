/*
 * Implements the nine-slice window. Construction gives it the window-slice kind and a non-zero
 * left slice. Hiding frees an auto-free window. Painting draws a background fill, the face, the
 * animation layers, children placed by percentage, the end event and the design overlay. The
 * published properties expose four signed insets, each a signed byte: FixedLeft in Tag's low 16
 * bits, FixedTop in its high 16 bits, FixedRight and FixedBottom in OffSetX and OffSetY. The
 * property rows read and write the insets only through these accessors, so the packing lives in
 * one place.
 */
#include "designer/widgets/d_window_slice.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

TDWindowSlice::TDWindowSlice(TComponent* owner) : TDBarWindowBase(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::WindowSlice);
    Set(*this, TDControlFields::IsClip, false);
    // A new window is drawn as nine slices until all four margins are 0.
    Set(*this, TDControlFields::SliceL, 1);
}

// Unlike TDWindow, the slice window is not brought to the front when shown. An auto-free window
// hidden here is removed from its parent and freed, and nothing after the free touches it.
void TDWindowSlice::SetVisible(bool value)
{
    SetWindowVisible(*this, value);
    if (!value && AutoFree) {
        RemoveChild(DParent, this);
        FreeControl(this);
    }
}

void TDWindowSlice::SetFixedLeft(int8_t value)
{
    // The byte is sign-extended to 16 bits and replaces only Tag's low half. For example, -3
    // becomes 0xFFFD, so Tag 0x00070000 turns into 0x0007FFFD, and FixedLeft reads the low byte
    // back as -3.
    const uint32_t low = static_cast<uint16_t>(static_cast<int16_t>(value));
    Tag = static_cast<int32_t>((static_cast<uint32_t>(Tag) & 0xFFFF0000u) | low);
}

void TDWindowSlice::SetFixedTop(int8_t value)
{
    // The same packing, in the high half: 5 on Tag 0x0000FFFD gives 0x0005FFFD, and FixedTop reads
    // back the byte at bits 16 to 23.
    const uint32_t high = static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(value))) << 16;
    Tag = static_cast<int32_t>((static_cast<uint32_t>(Tag) & 0x0000FFFFu) | high);
}

// Unlike TDWindow's face, the origin ignores the image offsets, which hold insets here. Nine
// slices are chosen whenever any margin is non-zero, not by a flag, and every draw uses the
// transparent blend mode.
void TDWindowSlice::PaintFace(TDXDrawCanvas& canvas)
{
    if (Images == nullptr)
        return;
    TDXTexture* face = Images->GetImage(FaceIndex);
    if (face == nullptr)
        return;
    const int32_t x = ToScreenX(Left), y = ToScreenY(Top);
    TDXTexture* surface = canvas.Texture();
    if (SliceL != 0 || SliceR != 0 || SliceT != 0 || SliceB != 0)
        DrawSlice9(canvas, x, y, BLEND_TRANSPARENT, face);
    else if (OverSpread)
        surface->StretchDrawClipWithMode({x, y, Add32(x, Width), Add32(y, Height)}, face->GetClientRect(), face,
                                         BLEND_TRANSPARENT, ClipRect);
    else if (Scale != 1.0)
        surface->ZoomDrawClipWithMode({x, y, Add32(x, face->GetWidth()), Add32(y, face->GetHeight())}, face, Scale,
                                      BLEND_TRANSPARENT, ClipRect);
    else
        surface->DrawClipWithMode(x, y, face->GetClientRect(), face, BLEND_TRANSPARENT, ClipRect);
}

// Paints inline rather than through a shared tail. After the face come the animation layers, then
// each visible child in list order, so later children are drawn over earlier ones.
void TDWindowSlice::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    ResolveImages();
    UpdateClipRect();
    if (HaveBGColor)
        canvas.FillRectAlphaClip(SurfaceRect(), DFBackColor, BackAlpha, ClipRect);
    if (OnDirectPaint)
        OnDirectPaint(this, canvas);
    else
        PaintFace(canvas);
    DrawAniImage(canvas);
    for (size_t i = 0; i < Children.size(); ++i) {
        TDControl* c = Children[i];
        if (!c->Visible)
            continue;
        // A child placed by percentage has its position recomputed from this window's current size
        // before each paint. PercentX 0.25 on a 400-wide window gives Left 100, and halves round
        // to even, so 0.5 of 5 gives 2.
        if (c->PercentXYFlag) {
            Set(*c, TDControlFields::Left, RoundHalfEven(c->PercentX * double(Width)));
            Set(*c, TDControlFields::Top, RoundHalfEven(c->PercentY * double(Height)));
        }
        c->DirectPaint(canvas, clip);
    }
    // The end event runs after the children and before the design overlay, so the overlay is drawn
    // above everything.
    if (OnEndDirectPaint)
        OnEndDirectPaint(this, canvas);
    PaintDesignOverlay(canvas);
}

// ---- published properties --------------------------------------------------------------

namespace {

// Builds an integer property descriptor bound to a getter and setter pair. Reading widens the
// signed byte to int64. Writing converts the value to int8 through props::FromValue, and returns
// false without touching the control when that conversion fails.
template<int8_t (TDWindowSlice::*Get)() const, void (TDWindowSlice::*Set)(int8_t)>
TPropertyDescriptor Inset(std::string_view name, std::string_view field, std::string_view effect)
{
    return TPropertyDescriptor {
        name,
        TPropKind::Integer,
        "ShortInt",
        nullptr,
        field,
        effect,
        [](const TPropertyHost& h) -> TPropValue { return int64_t((static_cast<const TDWindowSlice&>(h).*Get)()); },
        [](TPropertyHost& h, const TPropValue& v) {
            int8_t b = 0;
            if (!props::FromValue(v, b))
                return false;
            (static_cast<TDWindowSlice&>(h).*Set)(b);
            return true;
        },
        nullptr};
}

} // namespace

namespace {
namespace TDWindowSliceTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
using C = TPropCode;
// clang-format off
constexpr auto kFields = std::tuple(
    Row(TDWindowSliceFields::HaveBGColor),
    Row(TDWindowSliceFields::BackAlpha),
    Row(TDControlFields::SliceL),
    Row(TDControlFields::SliceR),
    Row(TDControlFields::SliceT),
    Row(TDControlFields::SliceB),
    Row(TDControlFields::FaceIndex),
    Row(TDControlFields::ImageLib).NoName(),
    Row(TDControlFields::DFBackColor).NoName().Codes(C::GUI0609),
                // clang-format on
                Special([] {
                    // GUI0475 to GUI0478 map onto the four inset accessors; each descriptor names
                    // the field that holds the value and how that value is read.
                    return Inset<&TDWindowSlice::FixedLeft, &TDWindowSlice::SetFixedLeft>(
                        "GUI0475", "Tag", "the low half of Tag, sign-extended");
                }),
                Special([] {
                    return Inset<&TDWindowSlice::FixedTop, &TDWindowSlice::SetFixedTop>(
                        "GUI0476", "Tag", "the high half of Tag, sign-extended");
                }),
                Special([] {
                    return Inset<&TDWindowSlice::FixedRight, &TDWindowSlice::SetFixedRight>("GUI0477", "OffSetX",
                                                                                            "OffSetX, sign-extended");
                }),
                Special([] {
                    return Inset<&TDWindowSlice::FixedBottom, &TDWindowSlice::SetFixedBottom>("GUI0478", "OffSetY",
                                                                                              "OffSetY, sign-extended");
                }));
} // namespace TDWindowSliceTable
} // namespace

const TPropertyTable& TDWindowSlice::ClassProperties()
{
    // Built once, on first use, and chained to the bar-window base table.
    static const TPropertyTable table("TDWindowSlice", &TDBarWindowBase::ClassProperties(),
                                      OwnProperties<TDWindowSliceTable::kFields>());
    return table;
}

// The insets travel in the common Tag and image-offset fields.
constexpr TLayoutBinding TDWindowSlice::kLayoutBinding = BindFields<TDWindowSlice, TDWindowSliceTable::kFields>(
    "TDWindowSlice", &TDBarWindowBase::kLayoutBinding, layout::Kinds(ControlKinds::WindowSlice));

} // namespace uiforge
