/*
 * Builds the inspector's property tables for the value objects. Each ClassProperties builds its
 * TPropertyTable once, on first call, from a compile-time tuple of rows and Special descriptors,
 * passed through OwnProperties with an accessor policy. The policy says whose fields the rows
 * touch: TOnValueControl reaches the value object's control, TOnImageWidget the image widget, and
 * TOnSelf the value object itself. Special descriptors carry their own getter and setter lambdas
 * for values that need conversion, bit packing or a routing call. Object-kind descriptors have no
 * getter or setter and instead hand the inspector a nested host, such as an animation layer.
 */
#include "designer/widgets/val_unit.h"

#include "designer/widgets/d_control.h"
#include "designer/widgets/field_table.h"
#include "designer/widgets/d_image.h"

namespace uiforge {

namespace {

using props::FromValue;
using props::ToValue;

// The value objects reach the fields of their control.
struct TOnValueControl {
    // The static_cast is valid only when the host really is a TControlVal subclass, which holds
    // for every table built with this policy.
    static TDControl& Of(TPropertyHost& h) { return static_cast<TControlVal&>(h).Control(); }
    static const TDControl& Of(const TPropertyHost& h) { return static_cast<const TControlVal&>(h).Control(); }
};

// The control's image library under one of a value object's names.
TPropertyDescriptor ControlImageLib(std::string_view name)
{
    // Built under TOnValueControl, so this descriptor reads the control's ImageLib even when it
    // sits in a TOnSelf table such as TSizeGrid's.
    static constexpr auto kImageLib = std::tuple(Row(TDControlFields::ImageLib).NoCodes());
    // OwnProperties yields one descriptor for the single row, and only its name is replaced.
    // "AImageLib", "ImageLib" and "ZA_ImageLib" therefore share one getter and setter.
    TPropertyDescriptor d = OwnProperties<kImageLib, TOnValueControl>()[0];
    d.Name = name;
    return d;
}

// Layer is a pointer to a TDControl member (ImageVal, ImageVal1 or ImageVal2); the raw pointer it
// holds becomes the nested host.
template<auto Layer> TPropertyHost* LayerOf(TPropertyHost& h)
{
    return (static_cast<TControlVal&>(h).Control().*Layer).Get().get();
}

// An Object descriptor typed TImageVal with no getter or setter; its last member, LayerOf<Layer>,
// returns the child host the inspector expands.
template<auto Layer> TPropertyDescriptor LayerProperty(std::string_view name, std::string_view field)
{
    return TPropertyDescriptor {name, TPropKind::Object, "TImageVal", nullptr,        field,
                                {},   nullptr,           nullptr,     &LayerOf<Layer>};
}

} // namespace

namespace {
namespace TBaseValTable {
// Writes the control's Left, Top, Width and Height fields directly under letter-prefixed names.
constexpr auto kFields =
    std::tuple(Row(TDControlFields::Left).As("ALeft"), Row(TDControlFields::Top).As("BTop"),
               Row(TDControlFields::Width).As("CWidth"), Row(TDControlFields::Height).As("DHeight"));
} // namespace TBaseValTable
} // namespace

// The table has no parent (nullptr), so only these four rows appear for TBaseVal.
const TPropertyTable& TBaseVal::ClassProperties()
{
    static const TPropertyTable table("TBaseVal", nullptr, OwnProperties<TBaseValTable::kFields, TOnValueControl>());
    return table;
}

// The step clock starts from the control's tick when there is a control, otherwise from
// MonotonicTick, so LastTick is never left at zero by this constructor.
TImageVal::TImageVal(TDControl* control) : LastTick(control != nullptr ? control->Tick() : MonotonicTick()) {}

namespace {
namespace TImageValTable {
// Every field except DrawMode is published twice: once under its own name and once under a
// prefixed alias (ImageIdx also as E_FaceIndex). Both names read and write the same member.
constexpr auto kFields =
    std::tuple(Row(TImageValFields::ALeft), Row(TImageValFields::BTop), Row(TImageValFields::ImageIdx),
               Row(TImageValFields::ImageCount), Row(TImageValFields::OffSetX), Row(TImageValFields::OffSetY),
               Row(TImageValFields::ImageTime), Row(TImageValFields::Blend), Row(TImageValFields::DrawMode),
               Row(TImageValFields::ImageLib), Row(TImageValFields::ImageLib).As("D_ImageLib"),
               Row(TImageValFields::ImageIdx).As("E_FaceIndex"), Row(TImageValFields::ImageCount).As("F_ImageCount"),
               Row(TImageValFields::OffSetX).As("G_OffSetX"), Row(TImageValFields::OffSetY).As("H_OffSetY"),
               Row(TImageValFields::ImageTime).As("I_ImageTime"), Row(TImageValFields::Blend).As("J_Blend"));
} // namespace TImageValTable
} // namespace

const TPropertyTable& TImageVal::ClassProperties()
{
    // TOnSelf: the rows address this TImageVal's own members, not a control's.
    static const TPropertyTable table("TImageVal", nullptr, OwnProperties<TImageValTable::kFields, TOnSelf>());
    return table;
}

namespace {
namespace TBaseImageTable {
// The image library comes from the control through ControlImageLib. BImage is the only row here
// marked StoredPlainly, and both offsets carry the F prefix.
constexpr auto kFields = std::tuple(
    Special([] { return ControlImageLib("AImageLib"); }), Row(TDControlFields::FaceIndex).As("BImage").StoredPlainly(),
    Row(TDControlFields::MoveIndex).As("CMoveImage"), Row(TDControlFields::DownIndex).As("DDownImage"),
    Row(TDControlFields::EnaIndex).As("EEnaImage"), Row(TDControlFields::OffSetX).As("FOffSetX"),
    Row(TDControlFields::OffSetY).As("FOffSetY"));
} // namespace TBaseImageTable
} // namespace

const TPropertyTable& TBaseImage::ClassProperties()
{
    // Uses TOnValueControl, so the face, move, down and enabled indices are the control's own
    // fields.
    static const TPropertyTable table("TBaseImage", nullptr,
                                      OwnProperties<TBaseImageTable::kFields, TOnValueControl>());
    return table;
}

namespace {
namespace TAniImageTable {
// The three layers appear as nested objects whose property name equals the control field they come
// from.
constexpr auto kFields =
    std::tuple(Special([] { return LayerProperty<&TDControl::ImageVal>("ImageVal", "ImageVal"); }),
               Special([] { return LayerProperty<&TDControl::ImageVal1>("ImageVal1", "ImageVal1"); }),
               Special([] { return LayerProperty<&TDControl::ImageVal2>("ImageVal2", "ImageVal2"); }));
} // namespace TAniImageTable
} // namespace

const TPropertyTable& TAniImage::ClassProperties()
{
    // TOnSelf is never used on these rows, since each is a Special descriptor reaching the control
    // through LayerOf.
    static const TPropertyTable table("TAniImage", nullptr, OwnProperties<TAniImageTable::kFields, TOnSelf>());
    return table;
}

namespace {
namespace TSizeGridTable {
// TSizeGrid's own fields appear under plain and prefixed names. The control's image library
// appears twice, as ImageLib and ZA_ImageLib. Per the header, the CC rows also map to layout
// slots.
constexpr auto kFields =
    std::tuple(Row(TSizeGridFields::LImage), Row(TSizeGridFields::CImage), Row(TSizeGridFields::RImage),
               Row(TSizeGridFields::LCImage), Row(TSizeGridFields::CColor), Row(TSizeGridFields::RCImage),
               Row(TSizeGridFields::DLImage), Row(TSizeGridFields::DCImage), Row(TSizeGridFields::DRImage),
               Special([] { return ControlImageLib("ImageLib"); }), Row(TSizeGridFields::CCAlpha),
               Row(TSizeGridFields::CCTop), Row(TSizeGridFields::CCBottom), Row(TSizeGridFields::CCLeft),
               Row(TSizeGridFields::CCRight), Row(TSizeGridFields::LImage).As("A_LImage"),
               Row(TSizeGridFields::CImage).As("B_CImage"), Row(TSizeGridFields::RImage).As("C_RImage"),
               Row(TSizeGridFields::RCImage).As("D_RCImage"), Row(TSizeGridFields::DRImage).As("E_DRImage"),
               Row(TSizeGridFields::DCImage).As("F_DCImage"), Row(TSizeGridFields::DLImage).As("G_DLImage"),
               Row(TSizeGridFields::LCImage).As("H_LCImage"), Row(TSizeGridFields::CColor).As("I_CColor"),
               Row(TSizeGridFields::CCAlpha).As("J_CCAlpha"), Row(TSizeGridFields::CCTop).As("K_CCTop"),
               Row(TSizeGridFields::CCBottom).As("L_CCBottom"), Row(TSizeGridFields::CCLeft).As("M_CCLeft"),
               Row(TSizeGridFields::CCRight).As("N_CCRight"), Special([] { return ControlImageLib("ZA_ImageLib"); }));
} // namespace TSizeGridTable
} // namespace

const TPropertyTable& TSizeGrid::ClassProperties()
{
    static const TPropertyTable table("TSizeGrid", nullptr, OwnProperties<TSizeGridTable::kFields, TOnSelf>());
    return table;
}

namespace {
namespace TSlice9Table {
// ASliceFlag and ASliceL share the A prefix; the other edges follow with B to D.
constexpr auto kFields =
    std::tuple(Row(TDControlFields::SliceFlag).As("ASliceFlag"), Row(TDControlFields::SliceL).As("ASliceL"),
               Row(TDControlFields::SliceR).As("BSliceR"), Row(TDControlFields::SliceT).As("CSliceT"),
               Row(TDControlFields::SliceB).As("DSliceB"));
} // namespace TSlice9Table
} // namespace

const TPropertyTable& TSlice9::ClassProperties()
{
    static const TPropertyTable table("TSlice9", nullptr, OwnProperties<TSlice9Table::kFields, TOnValueControl>());
    return table;
}

namespace {
namespace TLuaBaseValTable {
// ALuaX is not a plain row: it goes through the control's GetLuaX and SetLuaX, and "Left" names
// the field that ends up stored.
constexpr auto kFields = std::tuple(
    Special([] {
        return TPropertyDescriptor {"ALuaX",
                                    TPropKind::Integer,
                                    "Integer",
                                    nullptr,
                                    "Left",
                                    "through SetLuaX (SetLeft)",
                                    [](const TPropertyHost& h) -> TPropValue {
                                        // The int32_t result is widened to int64_t, the integer
                                        // form every getter in this file returns.
                                        return int64_t(static_cast<const TControlVal&>(h).Control().GetLuaX());
                                    },
                                    [](TPropertyHost& h, const TPropValue& v) {
                                        int32_t x = 0;
                                        // If the value does not convert to int32_t, the setter
                                        // reports failure and the control is left untouched.
                                        if (!FromValue(v, x))
                                            return false;
                                        static_cast<TControlVal&>(h).Control().SetLuaX(x);
                                        return true;
                                    },
                                    nullptr};
    }),
    Special([] {
        // BLuaY counts from the bottom. Per the side-effect text, SetLuaY derives Top from the
        // parent's height, so the result depends on that parent.
        return TPropertyDescriptor {"BLuaY",
                                    TPropKind::Integer,
                                    "Integer",
                                    nullptr,
                                    "Top",
                                    "through SetLuaY (SetTop from the parent's height)",
                                    [](const TPropertyHost& h) -> TPropValue {
                                        return int64_t(static_cast<const TControlVal&>(h).Control().GetLuaY());
                                    },
                                    [](TPropertyHost& h, const TPropValue& v) {
                                        int32_t y = 0;
                                        // Same contract as ALuaX: a failed conversion returns
                                        // false before SetLuaY runs.
                                        if (!FromValue(v, y))
                                            return false;
                                        static_cast<TControlVal&>(h).Control().SetLuaY(y);
                                        return true;
                                    },
                                    nullptr};
    }),
    Row(TDControlFields::Width).As("CWidth"), Row(TDControlFields::Height).As("DHeight"));
} // namespace TLuaBaseValTable
} // namespace

const TPropertyTable& TLuaBaseVal::ClassProperties()
{
    static const TPropertyTable table("TLuaBaseVal", nullptr,
                                      OwnProperties<TLuaBaseValTable::kFields, TOnValueControl>());
    return table;
}

// ---- the image widget's setting groups ------------------------------------------------------

namespace {

// Assumes the host is a TImageWidgetVal; only the image widget's three tables call it.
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

// Bit selects one of the widget's item show flags; the Boolean is reported as 0 or 1 in int64_t
// form.
template<int Bit> TPropValue FlagGet(const TPropertyHost& h)
{
    return int64_t(ImageOf(h).ItemShowFlag(Bit) ? 1 : 0);
}

// A value that does not convert to bool is refused, and the flag keeps its old state.
template<int Bit> bool FlagSet(TPropertyHost& h, const TPropValue& v)
{
    bool b = false;
    if (!FromValue(v, b))
        return false;
    ImageOf(h).SetItemShowFlag(Bit, b);
    return true;
}

// One Boolean descriptor per bit, all naming the ItemShowFlags field; getter and setter are
// instantiated for that bit.
template<int Bit> TPropertyDescriptor ItemFlag(std::string_view name)
{
    return TPropertyDescriptor {name, TPropKind::Boolean, "Boolean",     nullptr, "ItemShowFlags",
                                {},   &FlagGet<Bit>,      &FlagSet<Bit>, nullptr};
}

// A character size read and written through a getter and a setter of the image widget: it lives in
// one unsigned 16-bit half of the Tag, so a number beyond that half is refused.
template<int32_t (TDImage::*Getter)() const, void (TDImage::*Setter)(int32_t)>
TPropertyDescriptor ArtCharSize(std::string_view name, std::string_view field, std::string_view sideEffect)
{
    return TPropertyDescriptor {name,
                                TPropKind::Integer,
                                "Integer",
                                nullptr,
                                field,
                                sideEffect,
                                [](const TPropertyHost& h) -> TPropValue { return int64_t((ImageOf(h).*Getter)()); },
                                [](TPropertyHost& h, const TPropValue& v) {
                                    // The value is parsed as uint16_t, then widened to int32_t for
                                    // the setter. For example, 12 passes through as 12.
                                    uint16_t x = 0;
                                    if (!FromValue(v, x))
                                        return false;
                                    (ImageOf(h).*Setter)(x);
                                    return true;
                                },
                                nullptr};
}

} // namespace

namespace {
namespace TImgFramesTable {
// Edits go through TDImage setters, whose listed side effects (resizing, restarting the passes,
// setting Loop) a direct field write would skip. EHide is written directly.
constexpr auto kFields = std::tuple(
    Row(TDImageFields::FrameStart)
        .As("AIndex")
        .EditedThrough(&TDImage::SetFrameStart, "sizes the image to an existing picture; the passes start again"),
    Row(TDImageFields::FrameCount).As("BCount").EditedThrough(&TDImage::SetFrameCount, "the passes start again"),
    Row(TDImageFields::FrameTime).As("CTime").EditedThrough(&TDImage::SetFrameTime, "the passes start again"),
    Row(TDImageFields::LoopCount).As("DLoop").EditedThrough(&TDImage::SetLoop, "also sets Loop"),
    Row(TDImageFields::HideWhenDone).As("EHide"));
} // namespace TImgFramesTable
} // namespace

const TPropertyTable& TImgFrames::ClassProperties()
{
    static const TPropertyTable table("TImgFrames", nullptr, OwnProperties<TImgFramesTable::kFields, TOnImageWidget>());
    return table;
}

namespace {
namespace TImgItemShowTable {
// ANIndex and DCount reuse FrameStart and FrameCount, and flag bits 0 to 4 are mixed in with them.
constexpr auto kFields = std::tuple(
    Row(TDImageFields::FrameStart).As("ANIndex"), Special([] { return ItemFlag<0>("BBLook"); }),
    Special([] { return ItemFlag<1>("CBgVisible"); }), Row(TDImageFields::FrameCount).As("DCount"), Special([] {
        // EColor reads and writes the whole Tag. TImgArtText keeps its character sizes in the
        // Tag's two halves, so editing one group changes what the other shows.
        return TPropertyDescriptor {"EColor",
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
                                        // The full 32-bit value replaces the Tag; no half is
                                        // preserved.
                                        ImageOf(h).Tag = x;
                                        return true;
                                    },
                                    nullptr};
    }),
    Special([] { return ItemFlag<2>("FCheckPower"); }), Special([] { return ItemFlag<3>("GShowModelEffect"); }),
    Special([] { return ItemFlag<4>("HOnlyShowSFX"); }));
} // namespace TImgItemShowTable
} // namespace

const TPropertyTable& TImgItemShow::ClassProperties()
{
    static const TPropertyTable table("TImgItemShow", nullptr,
                                      OwnProperties<TImgItemShowTable::kFields, TOnImageWidget>());
    return table;
}

namespace {
namespace TImgArtTextTable {
// SetArtText also resizes the widget: a BWidth of 12 with a five-character text gives Width 60.
constexpr auto kFields = std::tuple(
    Row(TDImageFields::ArtText).As("ASValue").EditedThrough(&TDImage::SetArtText, "Width := BWidth x length"),
    Special([] {
        // Width lives in the low half of the Tag; a write also recomputes Width from the current
        // text length.
        return ArtCharSize<&TDImage::ArtCharWidth, &TDImage::SetArtCharWidth>(
            "BWidth", "Tag", "low 16 bits of Tag; Width := value x length of the art text");
    }),
    Special([] {
        // Height lives in the high half; a write sets the widget's Height to the value.
        return ArtCharSize<&TDImage::ArtCharHeight, &TDImage::SetArtCharHeight>("CHeight", "Tag",
                                                                                "high 16 bits of Tag; Height := value");
    }),
    // One character, kept as 48 - its code.
    Special([] {
        // Per the side-effect text, the start character is stored as 48 minus its code: '0' (48)
        // stores 0, and 'A' (65) stores -17.
        return TPropertyDescriptor {
            "DStartChar",
            TPropKind::Text,
            "Char",
            nullptr,
            "ArtStart",
            "stores 48 - code",
            [](const TPropertyHost& h) -> TPropValue { return std::string(1, ImageOf(h).ArtStartChar()); },
            [](TPropertyHost& h, const TPropValue& v) {
                // Only a string variant holding exactly one byte is accepted; an empty or longer
                // string, or a non-text value, returns false.
                const auto* s = std::get_if<std::string>(&v);
                if (s == nullptr || s->size() != 1)
                    return false;
                ImageOf(h).SetArtStartChar((*s)[0]);
                return true;
            },
            nullptr};
    }));
} // namespace TImgArtTextTable
} // namespace

const TPropertyTable& TImgArtText::ClassProperties()
{
    static const TPropertyTable table("TImgArtText", nullptr,
                                      OwnProperties<TImgArtTextTable::kFields, TOnImageWidget>());
    return table;
}

// ---- the character preview cell's figures ------------------------------------------------------

namespace {

// N runs from 1 to 4. Layer indexes the array with at(N - 1), so any other N throws
// std::out_of_range.
template<int N> TPropertyHost* FigureLayer(TPropertyHost& h)
{
    return static_cast<TAniImage_ChrInfo&>(h).Layer(N);
}

template<int N> TPropertyDescriptor FigureLayerProperty(std::string_view name)
{
    // The property name doubles as the field name, and FigureLayer<N> supplies the nested
    // TImageVal host.
    return TPropertyDescriptor {name, TPropKind::Object, "TImageVal", nullptr,        name,
                                {},   nullptr,           nullptr,     &FigureLayer<N>};
}

TPropertyDescriptor PlayStoneProperty()
{
    // boPlayStone has no field of its own here; it goes through the std::function pair the cell
    // handed to the figure.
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
                                    // A value that does not convert to bool leaves the cell's flag
                                    // unchanged.
                                    if (!FromValue(v, b))
                                        return false;
                                    static_cast<TAniImage_ChrInfo&>(h).SetPlayStone(b);
                                    return true;
                                },
                                nullptr};
}

// The array is built once with static storage, so the returned span stays valid for the program's
// life.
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
    // TAniImage_ChrInfo and TAniImage1_ChrInfo share FigureProperties; their tables differ only in
    // class name.
    static const TPropertyTable table("TAniImage_ChrInfo", nullptr, FigureProperties());
    return table;
}

const TPropertyTable& TAniImage1_ChrInfo::ClassProperties()
{
    static const TPropertyTable table("TAniImage1_ChrInfo", nullptr, FigureProperties());
    return table;
}

} // namespace uiforge
