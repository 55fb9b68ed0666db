#include "designer/widgets/d_button.h"
#include "designer/widgets/row_properties.h"

#include "common/text_codec.h"
#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/outlined_text.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

std::u16string GbkToU16(std::string_view gbk)
{
    const std::string le = common::Utf8ToUtf16Le(common::GbkToUtf8(gbk));
    std::u16string out(le.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<uint8_t>(le[2 * i]) | (static_cast<uint8_t>(le[2 * i + 1]) << 8));
    return out;
}

TCaptionFace::TCaptionFace(std::string_view text, TFontType font)
    : Text(text),
      Small(font == TFontType::ftSize9),
      Type(static_cast<int32_t>(font)),
      Wide(Small ? GbkToU16(text) : std::u16string())
{}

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

TDButton::TDButton(TComponent* owner) : TDControl(owner)
{
    SetControlKind(ControlKinds::Button);
    SetFloating(false);
    SetClickSound(TClickSound::csNone);
}

bool TDButton::GUIMove(int32_t& x, int32_t& y, int32_t& spotX, int32_t& spotY)
{
    if (!OnGUIMove)
        return false;
    OnGUIMove(this, x, y, spotX, spotY);
    return true;
}

bool ReleaseClick(const TMouseEvent& e, TDControl& control, bool& pressed, bool accepted,
                  const TOnClickSound& onClickSound, const TOnClickEx& onClick)
{
    e.Manager.DesignTool().Release(control);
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
    const bool accepted = TDControl::MouseDown(e);
    return PressWithDrag(e, *this, Pressed.Mutable(), accepted);
}

bool TDButton::MouseMove(const TMouseEvent& e)
{
    const bool result = TDControl::MouseMove(e);
    const int32_t x = e.X, y = e.Y;
    LastX = x;
    LastY = y;
    MoveWithDrag(e, *this, Pressed.Mutable(), result);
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
    ResolveImages();
    UpdateClipRect();
    if (OnDirectPaint) {
        OnDirectPaint(this, canvas);
    } else if (Images != nullptr) {
        int32_t index = FaceIndex;
        if (!Enabled)
            index = EnaIndex;
        else if (Pressed || StayDown)
            index = DownIndex;
        else if (!IsMouseOut)
            index = MoveIndex;
        if (TDXTexture* face = Images->GetImage(index)) {
            int32_t x = ToScreenX(Left + OffSetX), y = ToScreenY(Top + OffSetY);
            if (Pressed) {
                x += DownOff;
                y += DownOff;
            }
            const int32_t blend = BoGrey ? BLEND_GREY : BLEND_TRANSPARENT;
            TDXTexture* surface = canvas.Texture();
            const TRect whole = face->GetClientRect();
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
    if (FontType != TFontType::ftSize9 && !HaveOutlinedText(canvas))
        return;
    const TCaptionFace face(Caption.Get(), FontType);
    const int32_t tw = face.Width(canvas);
    const int32_t th = face.Height(canvas);
    int32_t x = 0;
    switch (CapAlignment) {
    case TAlignment::taLeftJustify: x = ToScreenX(Left) + CaptionOffsetX; break;
    case TAlignment::taRightJustify: x = ToScreenX(Left + Width - tw) + CaptionOffsetX; break;
    case TAlignment::taCenter: x = ToScreenX(Left) + (Width - tw) / 2 + CaptionOffsetX; break;
    }
    const bool down = Pressed || StayDown;
    int32_t y = ToScreenY(Top) + (Height - th) / 2;
    if (!Enabled || down)
        y += CaptionShift;
    face.Draw(canvas, x, y, StateColor(down), ClipRect);
}

// ---- published properties --------------------------------------------------------------

const TPropertyTable& TDButton::ClassProperties()
{
    using props::ColorField;
    using props::Field;
    using C = TPropCode;
    static const TPropertyDescriptor own[] = {
        props::RowField<TDButtonFields::CapAlignment>(),
        props::RowField<TDButtonFields::ShowCaption>(),
        props::RowField<TDButtonFields::FontType>(),
        props::RowField<TDButtonFields::BoGrey>(),
        props::RowField<TDControlFields::DFColor>(),
        props::RowField<TDControlFields::DFEnabledColor>(),
        props::RowField<TDControlFields::DFMoveColor>(),
        props::RowField<TDControlFields::DFDownColor>(),
        props::RowField<TDControlFields::Floating>(),
        props::RowField<TDControlFields::FaceIndex>(),
        props::RowField<TDControlFields::MoveIndex>(),
        props::RowField<TDControlFields::DownIndex>(),
        props::RowField<TDControlFields::EnaIndex>(),
        props::RowField<TDControlFields::ImageLib>(),
        props::RowField<TDControlFields::OffSetX>(),
        props::RowField<TDControlFields::OffSetY>(),
        props::RowField<TDButtonFields::DownOff>(),
        // The screens' names for these fields.
        props::RowField<TDButtonFields::StayDown>(),
        props::RowField<TDButtonFields::CaptionShift>(),
        CodeProperty(C::GUI0200),
        CodeProperty(C::GUI0400),
        CodeProperty(C::GUI0410),
        CodeProperty(C::GUI0420),
        CodeProperty(C::GUI0430),
        CodeProperty(C::GUI0440),
        CodeProperty(C::GUI0450),
        CodeProperty(C::GUI0460),
        CodeProperty(C::GUI0500),
        props::RowCode<TDButtonFields::ShowCaption, C::GUI0510>(),
        props::RowCode<TDButtonFields::CapAlignment, C::GUI0520>(),
        props::RowCode<TDButtonFields::FontType, C::GUI0530>(),
        CodeProperty(C::GUI0550),
        CodeProperty(C::GUI0560),
        CodeProperty(C::GUI0570),
        CodeProperty(C::GUI0580),
        props::RowCode<TDButtonFields::CaptionOffsetX, C::GUI0630>(),
        CodeProperty(C::GUI3010),
        CodeProperty(C::GUI3011),
        props::RowCode<TDButtonFields::AdaptiveWidthFlag, C::GUI3012>(),
        props::RowCode<TDButtonFields::ItemTipAlignment, C::GUI3013>(),
        CodeProperty(C::GUI3014),
        TPropertyDescriptor {"GUI3015", TPropKind::Boolean, "Boolean", nullptr, "AdaptiveWidthFlag",
                             "stores the negation in the adaptive-width flag",
                             [](const TPropertyHost& h) -> TPropValue {
                                 return int64_t(static_cast<const TDButton&>(h).BoundToBareModel() ? 1 : 0);
                             },
                             [](TPropertyHost& h, const TPropValue& v) {
                                 bool b = false;
                                 if (!props::FromValue(v, b))
                                     return false;
                                 static_cast<TDButton&>(h).SetBoundToBareModel(b);
                                 return true;
                             },
                             nullptr},
    };
    static const TPropertyTable table("TDButton", &TDControl::ClassProperties(), own);
    return table;
}

} // namespace uiforge
