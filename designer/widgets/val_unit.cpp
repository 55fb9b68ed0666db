#include "designer/widgets/val_unit.h"

#include "designer/widgets/d_control.h"

namespace uiforge {

namespace {

using props::FromValue;
using props::MemberTraits;
using props::ToValue;

// A field of the value object's control.
template<auto Member> TPropValue CtlGet(const TPropertyHost& h)
{
    return ToValue(static_cast<const TControlVal&>(h).Control().*Member);
}

template<auto Member> bool CtlSet(TPropertyHost& h, const TPropValue& v)
{
    typename MemberTraits<decltype(Member)>::Type x {};
    if (!FromValue(v, x))
        return false;
    static_cast<TControlVal&>(h).Control().*Member = x;
    return true;
}

template<auto Member> TPropertyDescriptor CtlField(std::string_view name, std::string_view field)
{
    using T = typename MemberTraits<decltype(Member)>::Type;
    const TEnumNames* e = props::EnumOf<T>();
    return TPropertyDescriptor {name,
                                props::KindOf<T>(),
                                e ? e->TypeName : props::TypeNameOf<T>(),
                                e,
                                field,
                                {},
                                &CtlGet<Member>,
                                &CtlSet<Member>,
                                nullptr};
}

bool SetControlImageLib(TPropertyHost& h, const TPropValue& v)
{
    TImageLib lib {};
    if (!FromValue(v, lib))
        return false;
    static_cast<TControlVal&>(h).Control().SetImageLib(lib);
    return true;
}

TPropertyDescriptor ControlImageLib(std::string_view name)
{
    return TPropertyDescriptor {name,
                                TPropKind::Enum,
                                "TImageLib",
                                &EnumNamesOf<TImageLib>(),
                                "ImageLib",
                                "drops the resolved image library",
                                &CtlGet<&TDControl::ImageLib>,
                                &SetControlImageLib,
                                nullptr};
}

template<std::unique_ptr<TImageVal> TDControl::*Layer> TPropertyHost* LayerOf(TPropertyHost& h)
{
    return (static_cast<TControlVal&>(h).Control().*Layer).get();
}

template<std::unique_ptr<TImageVal> TDControl::*Layer>
TPropertyDescriptor LayerProperty(std::string_view name, std::string_view field)
{
    return TPropertyDescriptor {name, TPropKind::Object, "TImageVal", nullptr,        field,
                                {},   nullptr,           nullptr,     &LayerOf<Layer>};
}

} // namespace

const TPropertyTable& TBaseVal::ClassProperties()
{
    static const TPropertyDescriptor own[] = {
        CtlField<&TDControl::Left>("ALeft", "Left"),
        CtlField<&TDControl::Top>("BTop", "Top"),
        CtlField<&TDControl::Width>("CWidth", "Width"),
        CtlField<&TDControl::Height>("DHeight", "Height"),
    };
    static const TPropertyTable table("TBaseVal", nullptr, own);
    return table;
}

TImageVal::TImageVal(TDControl*) : LastTick(ToolkitTick()) {}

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
        CtlField<&TDControl::FaceIndex>("BImage", "FaceIndex"),
        CtlField<&TDControl::MoveIndex>("CMoveImage", "MoveIndex"),
        CtlField<&TDControl::DownIndex>("DDownImage", "DownIndex"),
        CtlField<&TDControl::EnaIndex>("EEnaImage", "EnaIndex"),
        CtlField<&TDControl::OffSetX>("FOffSetX", "OffSetX"),
        CtlField<&TDControl::OffSetY>("FOffSetY", "OffSetY"),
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
        CtlField<&TDControl::SliceFlag>("ASliceFlag", "SliceFlag"), CtlField<&TDControl::SliceL>("ASliceL", "SliceL"),
        CtlField<&TDControl::SliceR>("BSliceR", "SliceR"),          CtlField<&TDControl::SliceT>("CSliceT", "SliceT"),
        CtlField<&TDControl::SliceB>("DSliceB", "SliceB"),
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
        CtlField<&TDControl::Width>("CWidth", "Width"),
        CtlField<&TDControl::Height>("DHeight", "Height"),
    };
    static const TPropertyTable table("TLuaBaseVal", nullptr, own);
    return table;
}

} // namespace uiforge
