#include "designer/widgets/val_unit.h"

#include "designer/widgets/d_control.h"
#include "designer/widgets/row_properties.h"
#include "designer/widgets/d_image.h"

namespace uiforge {

namespace {

using props::FromValue;
using props::ToValue;

// The value objects reach the fields of their control.
struct TOnValueControl {
    static TDControl& Of(TPropertyHost& h) { return static_cast<TControlVal&>(h).Control(); }
    static const TDControl& Of(const TPropertyHost& h) { return static_cast<const TControlVal&>(h).Control(); }
};

TPropertyDescriptor ControlImageLib(std::string_view name)
{
    return props::RowField<TDControlFields::ImageLib, TOnValueControl>(name);
}

template<auto Layer> TPropertyHost* LayerOf(TPropertyHost& h)
{
    return (static_cast<TControlVal&>(h).Control().*Layer).Get().get();
}

template<auto Layer> TPropertyDescriptor LayerProperty(std::string_view name, std::string_view field)
{
    return TPropertyDescriptor {name, TPropKind::Object, "TImageVal", nullptr,        field,
                                {},   nullptr,           nullptr,     &LayerOf<Layer>};
}

} // namespace

const TPropertyTable& TBaseVal::ClassProperties()
{
    static const TPropertyDescriptor own[] = {
        props::RowField<TDControlFields::Left, TOnValueControl>("ALeft"),
        props::RowField<TDControlFields::Top, TOnValueControl>("BTop"),
        props::RowField<TDControlFields::Width, TOnValueControl>("CWidth"),
        props::RowField<TDControlFields::Height, TOnValueControl>("DHeight"),
    };
    static const TPropertyTable table("TBaseVal", nullptr, own);
    return table;
}

TImageVal::TImageVal(TDControl* control) : LastTick(control != nullptr ? control->Tick() : MonotonicTick()) {}

const TPropertyTable& TImageVal::ClassProperties()
{
    using props::Field;
    static const TPropertyDescriptor own[] = {
        Field<&TImageVal::ALeft>("ALeft", "ALeft"),
        Field<&TImageVal::BTop>("BTop", "BTop"),
        Field<&TImageVal::ImageIdx>("ImageIdx", "ImageIdx"),
        Field<&TImageVal::ImageCount>("ImageCount", "ImageCount"),
        Field<&TImageVal::OffSetX>("OffSetX", "OffSetX"),
        Field<&TImageVal::OffSetY>("OffSetY", "OffSetY"),
        Field<&TImageVal::ImageTime>("ImageTime", "ImageTime"),
        Field<&TImageVal::Blend>("Blend", "Blend"),
        Field<&TImageVal::DrawMode>("DrawMode", "DrawMode"),
        Field<&TImageVal::ImageLib>("ImageLib", "ImageLib"),
        Field<&TImageVal::ImageLib>("D_ImageLib", "ImageLib"),
        Field<&TImageVal::ImageIdx>("E_FaceIndex", "ImageIdx"),
        Field<&TImageVal::ImageCount>("F_ImageCount", "ImageCount"),
        Field<&TImageVal::OffSetX>("G_OffSetX", "OffSetX"),
        Field<&TImageVal::OffSetY>("H_OffSetY", "OffSetY"),
        Field<&TImageVal::ImageTime>("I_ImageTime", "ImageTime"),
        Field<&TImageVal::Blend>("J_Blend", "Blend"),
    };
    static const TPropertyTable table("TImageVal", nullptr, own);
    return table;
}

const TPropertyTable& TBaseImage::ClassProperties()
{
    static const TPropertyDescriptor own[] = {
        ControlImageLib("AImageLib"),
        props::RowStoredField<TDControlFields::FaceIndex, TOnValueControl>("BImage"),
        props::RowField<TDControlFields::MoveIndex, TOnValueControl>("CMoveImage"),
        props::RowField<TDControlFields::DownIndex, TOnValueControl>("DDownImage"),
        props::RowField<TDControlFields::EnaIndex, TOnValueControl>("EEnaImage"),
        props::RowField<TDControlFields::OffSetX, TOnValueControl>("FOffSetX"),
        props::RowField<TDControlFields::OffSetY, TOnValueControl>("FOffSetY"),
    };
    static const TPropertyTable table("TBaseImage", nullptr, own);
    return table;
}

const TPropertyTable& TAniImage::ClassProperties()
{
    static const TPropertyDescriptor own[] = {
        LayerProperty<&TDControl::ImageVal>("ImageVal", "ImageVal"),
        LayerProperty<&TDControl::ImageVal1>("ImageVal1", "ImageVal1"),
        LayerProperty<&TDControl::ImageVal2>("ImageVal2", "ImageVal2"),
    };
    static const TPropertyTable table("TAniImage", nullptr, own);
    return table;
}

const TPropertyTable& TSizeGrid::ClassProperties()
{
    using props::ColorField;
    using props::Field;
    static const TPropertyDescriptor own[] = {
        Field<&TSizeGrid::LImage>("LImage", "LImage"),         Field<&TSizeGrid::CImage>("CImage", "CImage"),
        Field<&TSizeGrid::RImage>("RImage", "RImage"),         Field<&TSizeGrid::LCImage>("LCImage", "LCImage"),
        ColorField<&TSizeGrid::CColor>("CColor", "CColor"),    Field<&TSizeGrid::RCImage>("RCImage", "RCImage"),
        Field<&TSizeGrid::DLImage>("DLImage", "DLImage"),      Field<&TSizeGrid::DCImage>("DCImage", "DCImage"),
        Field<&TSizeGrid::DRImage>("DRImage", "DRImage"),      ControlImageLib("ImageLib"),
        Field<&TSizeGrid::CCAlpha>("CCAlpha", "CCAlpha"),      Field<&TSizeGrid::CCTop>("CCTop", "CCTop"),
        Field<&TSizeGrid::CCBottom>("CCBottom", "CCBottom"),   Field<&TSizeGrid::CCLeft>("CCLeft", "CCLeft"),
        Field<&TSizeGrid::CCRight>("CCRight", "CCRight"),      Field<&TSizeGrid::LImage>("A_LImage", "LImage"),
        Field<&TSizeGrid::CImage>("B_CImage", "CImage"),       Field<&TSizeGrid::RImage>("C_RImage", "RImage"),
        Field<&TSizeGrid::RCImage>("D_RCImage", "RCImage"),    Field<&TSizeGrid::DRImage>("E_DRImage", "DRImage"),
        Field<&TSizeGrid::DCImage>("F_DCImage", "DCImage"),    Field<&TSizeGrid::DLImage>("G_DLImage", "DLImage"),
        Field<&TSizeGrid::LCImage>("H_LCImage", "LCImage"),    ColorField<&TSizeGrid::CColor>("I_CColor", "CColor"),
        Field<&TSizeGrid::CCAlpha>("J_CCAlpha", "CCAlpha"),    Field<&TSizeGrid::CCTop>("K_CCTop", "CCTop"),
        Field<&TSizeGrid::CCBottom>("L_CCBottom", "CCBottom"), Field<&TSizeGrid::CCLeft>("M_CCLeft", "CCLeft"),
        Field<&TSizeGrid::CCRight>("N_CCRight", "CCRight"),    ControlImageLib("ZA_ImageLib"),
    };
    static const TPropertyTable table("TSizeGrid", nullptr, own);
    return table;
}

const TPropertyTable& TSlice9::ClassProperties()
{
    static const TPropertyDescriptor own[] = {
        props::RowField<TDControlFields::SliceFlag, TOnValueControl>("ASliceFlag"),
        props::RowField<TDControlFields::SliceL, TOnValueControl>("ASliceL"),
        props::RowField<TDControlFields::SliceR, TOnValueControl>("BSliceR"),
        props::RowField<TDControlFields::SliceT, TOnValueControl>("CSliceT"),
        props::RowField<TDControlFields::SliceB, TOnValueControl>("DSliceB"),
    };
    static const TPropertyTable table("TSlice9", nullptr, own);
    return table;
}

const TPropertyTable& TLuaBaseVal::ClassProperties()
{
    static const TPropertyDescriptor own[] = {
        TPropertyDescriptor {"ALuaX", TPropKind::Integer, "Integer", nullptr, "Left", "through SetLuaX (SetLeft)",
                             [](const TPropertyHost& h) -> TPropValue {
                                 return int64_t(static_cast<const TControlVal&>(h).Control().GetLuaX());
                             },
                             [](TPropertyHost& h, const TPropValue& v) {
                                 int32_t x = 0;
                                 if (!FromValue(v, x))
                                     return false;
                                 static_cast<TControlVal&>(h).Control().SetLuaX(x);
                                 return true;
                             },
                             nullptr},
        TPropertyDescriptor {"BLuaY", TPropKind::Integer, "Integer", nullptr, "Top",
                             "through SetLuaY (SetTop from the parent's height)",
                             [](const TPropertyHost& h) -> TPropValue {
                                 return int64_t(static_cast<const TControlVal&>(h).Control().GetLuaY());
                             },
                             [](TPropertyHost& h, const TPropValue& v) {
                                 int32_t y = 0;
                                 if (!FromValue(v, y))
                                     return false;
                                 static_cast<TControlVal&>(h).Control().SetLuaY(y);
                                 return true;
                             },
                             nullptr},
        props::RowField<TDControlFields::Width, TOnValueControl>("CWidth"),
        props::RowField<TDControlFields::Height, TOnValueControl>("DHeight"),
    };
    static const TPropertyTable table("TLuaBaseVal", nullptr, own);
    return table;
}

// ---- the image widget's setting groups ------------------------------------------------------

namespace {

TDImage& ImageOf(TPropertyHost& h)
{
    return static_cast<TImageWidgetVal&>(h).Image();
}

const TDImage& ImageOf(const TPropertyHost& h)
{
    return static_cast<const TImageWidgetVal&>(h).Image();
}

// The image widget's rows, reached from its value objects.
struct TOnImageWidget {
    static TDControl& Of(TPropertyHost& h) { return ImageOf(h); }
    static const TDControl& Of(const TPropertyHost& h) { return ImageOf(h); }
};

template<int Bit> TPropValue FlagGet(const TPropertyHost& h)
{
    return int64_t(ImageOf(h).ItemShowFlag(Bit) ? 1 : 0);
}

template<int Bit> bool FlagSet(TPropertyHost& h, const TPropValue& v)
{
    bool b = false;
    if (!FromValue(v, b))
        return false;
    ImageOf(h).SetItemShowFlag(Bit, b);
    return true;
}

template<int Bit> TPropertyDescriptor ItemFlag(std::string_view name)
{
    return TPropertyDescriptor {name, TPropKind::Boolean, "Boolean",     nullptr, "ItemShowFlags",
                                {},   &FlagGet<Bit>,      &FlagSet<Bit>, nullptr};
}

// An integer read and written through a getter and a setter of the image widget.
template<int32_t (TDImage::*Getter)() const, void (TDImage::*Setter)(int32_t)>
TPropertyDescriptor ImgAccessor(std::string_view name, std::string_view field, std::string_view sideEffect)
{
    return TPropertyDescriptor {name,
                                TPropKind::Integer,
                                "Integer",
                                nullptr,
                                field,
                                sideEffect,
                                [](const TPropertyHost& h) -> TPropValue { return int64_t((ImageOf(h).*Getter)()); },
                                [](TPropertyHost& h, const TPropValue& v) {
                                    int32_t x = 0;
                                    if (!FromValue(v, x))
                                        return false;
                                    (ImageOf(h).*Setter)(x);
                                    return true;
                                },
                                nullptr};
}

} // namespace

const TPropertyTable& TImgFrames::ClassProperties()
{
    static const TPropertyDescriptor own[] = {
        props::RowOperation<TDImageFields::FrameStart, &TDImage::SetFrameStart, TOnImageWidget>(
            "AIndex", "sizes the image to an existing picture; the passes start again"),
        props::RowOperation<TDImageFields::FrameCount, &TDImage::SetFrameCount, TOnImageWidget>(
            "BCount", "the passes start again"),
        props::RowOperation<TDImageFields::FrameTime, &TDImage::SetFrameTime, TOnImageWidget>("CTime",
                                                                                              "the passes start again"),
        props::RowOperation<TDImageFields::LoopCount, &TDImage::SetLoop, TOnImageWidget>("DLoop", "also sets Loop"),
        props::RowField<TDImageFields::HideWhenDone, TOnImageWidget>("EHide"),
    };
    static const TPropertyTable table("TImgFrames", nullptr, own);
    return table;
}

const TPropertyTable& TImgItemShow::ClassProperties()
{
    static const TPropertyDescriptor own[] = {
        props::RowField<TDImageFields::FrameStart, TOnImageWidget>("ANIndex"),
        ItemFlag<0>("BBLook"),
        ItemFlag<1>("CBgVisible"),
        props::RowField<TDImageFields::FrameCount, TOnImageWidget>("DCount"),
        TPropertyDescriptor {"EColor",
                             TPropKind::Integer,
                             "Integer",
                             nullptr,
                             "Tag",
                             {},
                             [](const TPropertyHost& h) -> TPropValue { return int64_t(ImageOf(h).Tag); },
                             [](TPropertyHost& h, const TPropValue& v) {
                                 int32_t x = 0;
                                 if (!FromValue(v, x))
                                     return false;
                                 ImageOf(h).Tag = x;
                                 return true;
                             },
                             nullptr},
        ItemFlag<2>("FCheckPower"),
        ItemFlag<3>("GShowModelEffect"),
        ItemFlag<4>("HOnlyShowSFX"),
    };
    static const TPropertyTable table("TImgItemShow", nullptr, own);
    return table;
}

const TPropertyTable& TImgArtText::ClassProperties()
{
    static const TPropertyDescriptor own[] = {
        props::RowOperation<TDImageFields::ArtText, &TDImage::SetArtText, TOnImageWidget>("ASValue",
                                                                                          "Width := BWidth x length"),
        ImgAccessor<&TDImage::ArtCharWidth, &TDImage::SetArtCharWidth>(
            "BWidth", "Tag", "low 16 bits of Tag; Width := value x length of the art text"),
        ImgAccessor<&TDImage::ArtCharHeight, &TDImage::SetArtCharHeight>("CHeight", "Tag",
                                                                         "high 16 bits of Tag; Height := value"),
        // One character, kept as 48 - its code.
        TPropertyDescriptor {
            "DStartChar", TPropKind::Text, "Char", nullptr, "ArtStart", "stores 48 - code",
            [](const TPropertyHost& h) -> TPropValue { return std::string(1, ImageOf(h).ArtStartChar()); },
            [](TPropertyHost& h, const TPropValue& v) {
                const auto* s = std::get_if<std::string>(&v);
                if (s == nullptr || s->size() != 1)
                    return false;
                ImageOf(h).SetArtStartChar((*s)[0]);
                return true;
            },
            nullptr},
    };
    static const TPropertyTable table("TImgArtText", nullptr, own);
    return table;
}

// ---- the character preview cell's figures ------------------------------------------------------

namespace {

template<int N> TPropertyHost* FigureLayer(TPropertyHost& h)
{
    return static_cast<TAniImage_ChrInfo&>(h).Layer(N);
}

template<int N> TPropertyDescriptor FigureLayerProperty(std::string_view name)
{
    return TPropertyDescriptor {name, TPropKind::Object, "TImageVal", nullptr,        name,
                                {},   nullptr,           nullptr,     &FigureLayer<N>};
}

TPropertyDescriptor PlayStoneProperty()
{
    return TPropertyDescriptor {"boPlayStone",
                                TPropKind::Boolean,
                                "Boolean",
                                nullptr,
                                "boPlayStone",
                                {},
                                [](const TPropertyHost& h) -> TPropValue {
                                    return int64_t(static_cast<const TAniImage_ChrInfo&>(h).PlayStone() ? 1 : 0);
                                },
                                [](TPropertyHost& h, const TPropValue& v) {
                                    bool b = false;
                                    if (!FromValue(v, b))
                                        return false;
                                    static_cast<TAniImage_ChrInfo&>(h).SetPlayStone(b);
                                    return true;
                                },
                                nullptr};
}

std::span<const TPropertyDescriptor> FigureProperties()
{
    static const TPropertyDescriptor own[] = {
        FigureLayerProperty<1>("ImageVal1_ChrInfo"),
        FigureLayerProperty<2>("ImageVal2_ChrInfo"),
        FigureLayerProperty<3>("ImageVal3_ChrInfo"),
        FigureLayerProperty<4>("ImageVal4_ChrInfo"),
        PlayStoneProperty(),
    };
    return own;
}

} // namespace

const TPropertyTable& TAniImage_ChrInfo::ClassProperties()
{
    static const TPropertyTable table("TAniImage_ChrInfo", nullptr, FigureProperties());
    return table;
}

const TPropertyTable& TAniImage1_ChrInfo::ClassProperties()
{
    static const TPropertyTable table("TAniImage1_ChrInfo", nullptr, FigureProperties());
    return table;
}

} // namespace uiforge
