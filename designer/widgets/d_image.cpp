/*
 * Draws one library picture, a frame animation, or the final frame once the animation's passes run
 * out. DrawPicture chooses nine-slice, stretch over the control, zoom or plain drawing.
 * StepAnimation advances FrameIndex on the tick clock and counts Loop down once per pass; the
 * frame setters copy LoopCount back into Loop so that any change restarts the passes. The mouse
 * handlers defer to the base control and then update Pressed, which shifts the drawing by DownOff
 * and picks the layer shift. Art text keeps its character width and height in the two halves of
 * Tag.
 */
#include "designer/widgets/d_image.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

// The three sub-objects are owned here with the image as their owner and are exposed below as
// object properties.
TDImage::TDImage(TComponent* owner)
    : TDControl(owner),
      ZImgFrames(std::make_unique<TImgFrames>(this)),
      FImgItemShow(std::make_unique<TImgItemShow>(this)),
      FArtText(std::make_unique<TImgArtText>(this))
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::Image);
    SetPressRule(TPressRule::Held);
    Set(*this, TDControlFields::Floating, false);
    Set(*this, TDControlFields::EnableFocus, true);
}

void TDImage::SetLoop(int32_t value)
{
    Loop = value;
    LoopCount = value;
}

void TDImage::SetFrameStart(int32_t value)
{
    // The size comes from the picture only when the library is resolved, the index is non-negative
    // and the picture exists; otherwise only FrameStart changes.
    if (Images != nullptr && value >= 0) {
        if (TDXTexture* first = Images->GetImage(value)) {
            Set(*this, TDControlFields::Width, first->GetWidth());
            Set(*this, TDControlFields::Height, first->GetHeight());
        }
    }
    FrameStart = value;
    // Restarts the passes: with LoopCount 3 and Loop already at 0, three more passes follow.
    Loop = LoopCount;
}

void TDImage::SetFrameCount(int32_t value)
{
    FrameCount = value;
    Loop = LoopCount;
}

void TDImage::SetFrameTime(int32_t value)
{
    FrameTime = value;
    Loop = LoopCount;
}

void TDImage::SetItemShowFlag(int bit, bool value)
{
    if (value)
        ItemShowFlags = ItemShowFlags | (1u << bit);
    else
        ItemShowFlags = ItemShowFlags & ~(1u << bit);
}

void TDImage::SetArtText(const std::string& value)
{
    ArtText = value;
    // The width is the character width times the byte count, multiplied unsigned; a width of 8 and
    // "1234" give 32.
    Set(*this, TDControlFields::Width,
        static_cast<int32_t>(static_cast<uint32_t>(ArtCharWidth()) * static_cast<uint32_t>(ArtText.size())));
}

void TDImage::SetArtCharWidth(int32_t value)
{
    // The width uses the new value before it is stored in Tag, and the height is left alone.
    Set(*this, TDControlFields::Width,
        static_cast<int32_t>(static_cast<uint32_t>(value) * static_cast<uint32_t>(ArtText.size())));
    // Only the low 16 bits change: with a height of 16 and a width of 8 stored, setting 12 keeps
    // 16 in the high half.
    Tag = static_cast<int32_t>((static_cast<uint32_t>(Tag) & 0xFFFF0000u) | (static_cast<uint32_t>(value) & 0xFFFFu));
}

void TDImage::SetArtCharHeight(int32_t value)
{
    Set(*this, TDControlFields::Height, value);
    // The value is shifted into the high half, so any bits above 16 are lost.
    Tag = static_cast<int32_t>((static_cast<uint32_t>(Tag) & 0xFFFFu) | (static_cast<uint32_t>(value) << 16));
}

// ---- input ------------------------------------------------------------------------------------

// A disabled image still answers the base's result: it takes the mouse without reacting.
bool TDImage::MouseDown(const TMouseEvent& e)
{
    const bool result = TDControl::MouseDown(e);
    PressLook(e, *this, Pressed.Mutable(), result);
    return result;
}

bool TDImage::MouseMove(const TMouseEvent& e)
{
    const bool result = TDControl::MouseMove(e);
    MoveLook(e, *this, Pressed.Mutable(), result);
    return result;
}

bool TDImage::MouseUp(const TMouseEvent& e)
{
    const bool result = TDControl::MouseUp(e);
    // Fires the image's own click and sound events, not the base's.
    ReleaseClick(e, *this, Pressed.Mutable(), result, OnClickSound, OnClick);
    return result;
}

bool TDImage::EscClose()
{
    TDispatchScope scope(*this);
    // When the base handles Escape, the image stays as it is.
    if (TDControl::EscClose())
        return true;
    if (!EscExit)
        return false;
    // Hidden before the callback, so the callback sees the image closed.
    SetVisible(false);
    if (OnEscClose)
        OnEscClose();
    return true;
}

// ---- painting ---------------------------------------------------------------------------------

void TDImage::StepAnimation()
{
    const uint32_t now = Tick();
    // The unsigned difference survives tick wraparound, and a negative FrameTime skips the wait;
    // with FrameTime 100, ticks 1000 and 1050 do not step, while 1101 does.
    if (FrameTime >= 0 && now - FrameTick <= static_cast<uint32_t>(FrameTime))
        return;
    FrameTick = now;
    // With FrameCount 3 the index runs 0, 1, 2, 0 and Loop drops by one at each wrap; a FrameCount
    // of 0 or 1 keeps the index at 0 and counts a pass at every step.
    if (FrameIndex < FrameCount - 1) {
        FrameIndex = FrameIndex + 1;
    } else {
        FrameIndex = 0;
        if (Loop != -1)
            Loop = Loop - 1;
    }
}

void TDImage::DrawPicture(TDXDrawCanvas& canvas, TDXTexture* texture, int32_t x, int32_t y)
{
    if (texture == nullptr)
        return;
    // DrawMode matters only when Blend is on.
    const int32_t blend = Blend ? BlendOfDrawMode(DrawMode) : BLEND_TRANSPARENT;
    TDXTexture* surface = canvas.Texture();
    const TRect whole = texture->GetClientRect();
    // Nine-slice wins over OverSpread, which wins over zoom. OverSpread fills SurfaceRect, ignores
    // x and y, and always draws transparent.
    if (SliceFlag) {
        DrawSlice9(canvas, x, y, blend, texture);
    } else if (OverSpread) {
        surface->StretchDrawClipWithMode(SurfaceRect(), whole, texture, BLEND_TRANSPARENT, ClipRect);
    } else if (Scale != 1.0) {
        // Half-even rounding: 36 × 1.5 gives 54 and 25 × 0.5 gives 12.
        const int32_t w = RoundHalfEven(texture->GetWidth() * Scale);
        const int32_t h = RoundHalfEven(texture->GetHeight() * Scale);
        surface->StretchDrawClipWithMode({x, y, Add32(x, w), Add32(y, h)}, whole, texture, blend, ClipRect);
    } else {
        surface->DrawClipWithMode(x, y, whole, texture, blend, ClipRect);
    }
}

void TDImage::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    // The library must be resolved before Images is read.
    ResolveImages();
    UpdateClipRect();
    // A paint callback replaces only the picture; the children, the end callback and the layers
    // still paint.
    if (OnDirectPaint) {
        OnDirectPaint(this, canvas);
    } else if (Images != nullptr) {
        const int32_t down = Pressed ? DownOff.Get() : 0;
        if (!YboAutoImg) {
            const int32_t x = Add32(ToScreenX(Add32(Left, OffSetX)), down);
            const int32_t y = Add32(ToScreenY(Add32(Top, OffSetY)), down);
            DrawPicture(canvas, Images->GetImage(FaceIndex), x, y);
        } else if (Loop != 0) {
            StepAnimation();
            int32_t px = 0, py = 0;
            TDXTexture* frame = Images->GetCachedImage(Add32(FrameStart, FrameIndex), px, py);
            DrawPicture(canvas, frame, Add32(ToScreenX(Add32(Left, px)), down), Add32(ToScreenY(Add32(Top, py)), down));
        } else if (!HideWhenDone) {
            int32_t px = 0, py = 0;
            TDXTexture* last = Images->GetCachedImage(Sub32(Add32(FrameStart, FrameCount), 1), px, py);
            DrawPicture(canvas, last, ToScreenX(Add32(Left, px)), ToScreenY(Add32(Top, py)));
        }
    }
    PaintChildren(canvas, clip, true);
    if (OnEndDirectPaint)
        OnEndDirectPaint(this, canvas);
    // Layers are drawn over the children and the end callback.
    DrawAniImage(canvas);
    PaintDesignOverlay(canvas);
}

void TDImage::DrawAniImage(TDXDrawCanvas& canvas)
{
    DrawLayers(canvas, 1, Pressed ? 1 : 0);
}

// ---- published properties ----------------------------------------------------------------------

namespace {

template<auto Member> TPropertyHost* ObjectOf(TPropertyHost& h)
{
    // Valid only for TDImage hosts; ownership stays with the image.
    return (static_cast<TDImage&>(h).*Member).get();
}

template<auto Member> TPropertyDescriptor ObjectProperty(std::string_view name, std::string_view typeName)
{
    // An object-kind descriptor whose value is the sub-object that ObjectOf reaches.
    return TPropertyDescriptor {name, TPropKind::Object, typeName, nullptr,          name,
                                {},   nullptr,           nullptr,  &ObjectOf<Member>};
}

} // namespace

namespace {
namespace TDImageTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
using C = TPropCode;
// clang-format off
constexpr auto kFields = std::tuple(
    Row(TDControlFields::OverSpread),
    Row(TDControlFields::ClickSound),
    Row(TDControlFields::Floating).NoCodes(),
    Row(TDControlFields::FaceIndex),
    Row(TDControlFields::ImageLib),
    Row(TDImageFields::Blend).AlsoAs("boBlend"),
    Row(TDImageFields::EscExit),
    Row(TDImageFields::Loop).EditedThrough(&TDImage::SetLoop, "also sets LoopCount"),
    Row(TDImageFields::DrawMode),
    Row(TDControlFields::OffSetX),
    Row(TDControlFields::OffSetY),
    Row(TDImageFields::DownOff),
    Row(TDControlFields::IsClip),
    Special([] { return ObjectProperty<&TDImage::ZImgFrames>("ZImgFrames", "TImgFrames"); }),
    Row(TDImageFields::YboAutoImg),
    Special([] { return ObjectProperty<&TDImage::FImgItemShow>("FImgItemShow", "TImgItemShow"); }),
    Special([] { return ObjectProperty<&TDImage::FArtText>("FArtText", "TImgArtText"); }),
    Row(TDImageFields::FontType),
    Row(TDImageFields::HaveBGColor),
    CodeOf(C::GUI0200));
// clang-format on
} // namespace TDImageTable
} // namespace

const TPropertyTable& TDImage::ClassProperties()
{
    // Built once on first use and chained to the control's table.
    static const TPropertyTable table("TDImage", &TDControl::ClassProperties(), OwnProperties<TDImageTable::kFields>());
    return table;
}

constexpr TLayoutBinding TDImage::kLayoutBinding = BindFields<TDImage, TDImageTable::kFields>(
    "TDImage", &TDControl::kLayoutBinding, layout::Kinds(ControlKinds::Image));

} // namespace uiforge
