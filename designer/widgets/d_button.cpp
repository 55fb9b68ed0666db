/*
 * Implements the button's input handling, its painting and its published property table.
 * Mouse-down and mouse-move let the base control act first and then update the pressed look from
 * its result. Mouse-up goes through ReleaseClick, which fires the sound and the click only when
 * the release lands on the still-pressed control. Painting picks one face image by state and draws
 * it one of four ways, then adds the animation layers, children, caption, end event and design
 * overlay. Captions are measured and drawn through TCaptionFace, which picks either the canvas
 * font or the outlined face.
 */
#include "designer/widgets/d_button.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include "common/text_codec.h"
#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/outlined_text.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

// GBK goes to UTF-8 and then to UTF-16LE bytes; each byte pair is packed low byte first, so bytes
// 0x41 0x00 become 0x0041. Halving the size drops an odd trailing byte.
std::u16string GbkToU16(std::string_view gbk)
{
    const std::string le = common::Utf8ToUtf16Le(common::GbkToUtf8(gbk));
    std::u16string out(le.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<uint8_t>(le[2 * i]) | (static_cast<uint8_t>(le[2 * i + 1]) << 8));
    return out;
}

// Members initialise in declaration order, so Small is set before Wide reads it. Wide is filled
// only for size 9. Text is a view, so the caller's string must outlive the face.
TCaptionFace::TCaptionFace(std::string_view text, TFontType font)
    : Text(text),
      Small(font == TFontType::ftSize9),
      Type(static_cast<int32_t>(font)),
      Wide(Small ? GbkToU16(text) : std::u16string())
{}

// Width, Height and Draw all branch on Small the same way, so the measured size matches what is
// drawn.
int32_t TCaptionFace::Width(TDXDrawCanvas& canvas) const
{
    return Small ? canvas.TextWidth(Wide) : OutlinedTextWidth(canvas, Text, Type);
}

int32_t TCaptionFace::Height(TDXDrawCanvas& canvas) const
{
    return Small ? canvas.TextHeight(Wide) : OutlinedTextHeight(canvas, Text, Type);
}

void TCaptionFace::Draw(TDXDrawCanvas& canvas, int32_t x, int32_t y, uint32_t color, const TRect& clip) const
{
    if (Small)
        canvas.TextOutClip(x, y, Wide, color, clip);
    else
        OutlinedTextOut(canvas, Text, x, y, color, clip, Type);
}

// A new button is a non-floating Button kind with no click sound, and it uses the held press rule.
TDButton::TDButton(TComponent* owner) : TDControl(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::Button);
    Set(*this, TDControlFields::Floating, false);
    Set(*this, TDControlFields::ClickSound, TClickSound::csNone);
    SetPressRule(TPressRule::Held);
}

// Without a handler this returns false and leaves the coordinates untouched. Otherwise the handler
// may rewrite x, y and the spot through the references.
bool TDButton::GUIMove(int32_t& x, int32_t& y, int32_t& spotX, int32_t& spotY)
{
    if (!OnGUIMove)
        return false;
    OnGUIMove(this, x, y, spotX, spotY);
    return true;
}

// Every path leaves pressed false. Background controls never click, and the sound fires before the
// click.
bool ReleaseClick(const TMouseEvent& e, TDControl& control, bool& pressed, bool accepted,
                  const TOnClickSound& onClickSound, const TOnClickEx& onClick)
{
    const int32_t x = e.X, y = e.Y;
    if (!accepted || !control.Enabled) {
        pressed = false;
        return false;
    }
    if (!control.IsBackground && pressed && control.HitTest(x, y)) {
        pressed = false;
        if (onClickSound)
            onClickSound(&control, control.ClickSound);
        if (onClick)
            onClick(&control, x, y);
    }
    pressed = false;
    return true;
}

bool TDButton::MouseDown(const TMouseEvent& e)
{
    // The base handler runs first, and its acceptance decides whether PressLook takes the press.
    const bool accepted = TDControl::MouseDown(e);
    return PressLook(e, *this, Pressed.Mutable(), accepted);
}

bool TDButton::MouseMove(const TMouseEvent& e)
{
    const bool result = TDControl::MouseMove(e);
    const int32_t x = e.X, y = e.Y;
    // The last pointer position is stored on every move, whatever the base returned.
    LastX = x;
    LastY = y;
    MoveLook(e, *this, Pressed.Mutable(), result);
    return result;
}

bool TDButton::MouseUp(const TMouseEvent& e)
{
    const bool result = TDControl::MouseUp(e);
    return ReleaseClick(e, *this, Pressed.Mutable(), result, OnClickSound, OnClick);
}

void TDButton::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    // Images and ClipRect are refreshed before drawing, because the face draws below read both.
    ResolveImages();
    UpdateClipRect();
    // A custom paint handler replaces only the face image; animation, children, caption and
    // overlay still follow.
    if (OnDirectPaint) {
        OnDirectPaint(this, canvas);
    } else if (Images != nullptr) {
        // Disabled beats pressed or StayDown, which beats hover, which beats normal. A disabled
        // button that is held down shows EnaIndex.
        int32_t index = FaceIndex;
        if (!Enabled)
            index = EnaIndex;
        else if (Pressed || StayDown)
            index = DownIndex;
        else if (!IsMouseOut)
            index = MoveIndex;
        if (TDXTexture* face = Images->GetImage(index)) {
            int32_t x = ToScreenX(Left + OffSetX), y = ToScreenY(Top + OffSetY);
            // Only a live press shifts the face, not StayDown: with DownOff 2, a face at (10,20)
            // draws at (12,22).
            if (Pressed) {
                x += DownOff;
                y += DownOff;
            }
            const int32_t blend = BoGrey ? BLEND_GREY : BLEND_TRANSPARENT;
            TDXTexture* surface = canvas.Texture();
            const TRect whole = face->GetClientRect();
            // Nine-slice wins over OverSpread, which stretches the face to the control's size. A
            // 64x32 face at Scale 1.5 draws at 96x48, truncated. Otherwise the face draws at its
            // native size.
            if (SliceFlag) {
                DrawSlice9(canvas, x, y, blend, face);
            } else if (OverSpread) {
                surface->StretchDrawClipWithMode({x, y, x + Width, y + Height}, whole, face, blend, ClipRect);
            } else if (Scale != 1.0) {
                const int32_t w = static_cast<int32_t>(face->GetWidth() * Scale);
                const int32_t h = static_cast<int32_t>(face->GetHeight() * Scale);
                surface->StretchDrawClipWithMode({x, y, x + w, y + h}, whole, face, blend, ClipRect);
            } else {
                surface->DrawClipWithMode(x, y, whole, face, blend, ClipRect);
            }
        }
    }
    DrawAniImage(canvas);
    PaintChildren(canvas, clip);
    if (ShowCaption)
        PaintCaption(canvas);
    if (OnEndDirectPaint)
        OnEndDirectPaint(this, canvas);
    PaintDesignOverlay(canvas);
}

void TDButton::PaintCaption(TDXDrawCanvas& canvas)
{
    if (Caption.empty())
        return;
    // Outlined fonts need outlined text to be available; the size-9 canvas font always draws.
    if (FontType != TFontType::ftSize9 && !HaveOutlinedText(canvas))
        return;
    const TCaptionFace face(Caption.Get(), FontType);
    const int32_t tw = face.Width(canvas);
    const int32_t th = face.Height(canvas);
    int32_t x = 0;
    switch (CapAlignment) {
    case TAlignment::taLeftJustify: x = ToScreenX(Left) + CaptionOffsetX; break;
    // With Width 100 and a text width of 40, centring puts x at the screen left + 30 +
    // CaptionOffsetX. Right alignment converts Left + 60 to screen first.
    case TAlignment::taRightJustify: x = ToScreenX(Left + Width - tw) + CaptionOffsetX; break;
    case TAlignment::taCenter: x = ToScreenX(Left) + (Width - tw) / 2 + CaptionOffsetX; break;
    }
    const bool down = Pressed || StayDown;
    // The text is centred vertically, and CaptionShift (1 by default) lowers it when the button is
    // disabled or down.
    int32_t y = ToScreenY(Top) + (Height - th) / 2;
    if (!Enabled || down)
        y += CaptionShift;
    face.Draw(canvas, x, y, StateColor(down), ClipRect);
}

// ---- published properties --------------------------------------------------------------

namespace {
namespace TDButtonTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
using C = TPropCode;
// clang-format off
constexpr auto kFields = std::tuple(
    Row(TDButtonFields::ShowCaption),
    Row(TDButtonFields::CaptionOffsetX),
    Row(TDControlFields::ItemTipSection),
    Row(TDControlFields::ItemTipGap),
    Row(TDButtonFields::FontType),
    Row(TDButtonFields::CapAlignment),
    Row(TDButtonFields::AdaptiveWidthFlag),
    Row(TDButtonFields::ItemTipAlignment),
    Row(TDControlFields::OverSpread),
    Row(TDButtonFields::BoGrey),
    Row(TDControlFields::Caption).NoName(),
    Row(TDControlFields::DFColor),
    Row(TDControlFields::DFEnabledColor).Codes(C::GUI0580),
    Row(TDControlFields::DFMoveColor),
    Row(TDControlFields::DFDownColor),
    Row(TDControlFields::Floating),
    Row(TDControlFields::FaceIndex),
    Row(TDControlFields::MoveIndex).Codes(C::GUI0420),
    Row(TDControlFields::DownIndex).Codes(C::GUI0430),
    Row(TDControlFields::EnaIndex),
    Row(TDControlFields::ImageLib),
    Row(TDControlFields::OffSetX),
    Row(TDControlFields::OffSetY),
    Row(TDButtonFields::DownOff),
    // The screens' names for these fields.
    Row(TDButtonFields::StayDown),
    Row(TDButtonFields::CaptionShift),
    CodeOf(C::GUI0200),
    // clang-format on
    Special([] {
        return TPropertyDescriptor {"GUI3015",
                                    TPropKind::Boolean,
                                    "Boolean",
                                    nullptr,
                                    "AdaptiveWidthFlag",
                                    "stores the negation in the adaptive-width flag",
                                    [](const TPropertyHost& h) -> TPropValue {
                                        // GUI3015 reads 1 when AdaptiveWidthFlag is false.
                                        return int64_t(static_cast<const TDButton&>(h).BoundToBareModel() ? 1 : 0);
                                    },
                                    [](TPropertyHost& h, const TPropValue& v) {
                                        bool b = false;
                                        // The write fails when the value cannot be read as a
                                        // boolean; otherwise the negation is stored through
                                        // SetBoundToBareModel.
                                        if (!props::FromValue(v, b))
                                            return false;
                                        static_cast<TDButton&>(h).SetBoundToBareModel(b);
                                        return true;
                                    },
                                    nullptr};
    }));
} // namespace TDButtonTable
} // namespace

const TPropertyTable& TDButton::ClassProperties()
{
    // The table is built once on first call, chained to the base control's table.
    static const TPropertyTable table("TDButton", &TDControl::ClassProperties(),
                                      OwnProperties<TDButtonTable::kFields>());
    return table;
}

// The layout binding is built from the same kFields as the property table, so both list the same
// fields.
constexpr TLayoutBinding TDButton::kLayoutBinding = BindFields<TDButton, TDButtonTable::kFields>(
    "TDButton", &TDControl::kLayoutBinding, layout::Kinds(ControlKinds::Button));

} // namespace uiforge
