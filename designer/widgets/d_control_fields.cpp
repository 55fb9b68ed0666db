// The base control's field table: the record's common part, the control's own published
// properties, and its fields under their GUI codes.
#include "designer/widgets/d_control.h"

#include "designer/widgets/field_table.h"
#include "designer/widgets/val_unit.h"

namespace uiforge {

namespace {

template<auto Member> TPropertyHost* ObjectOf(TPropertyHost& h)
{
    return (static_cast<TDControl&>(h).*Member).Get().get();
}

template<auto Member> TPropertyDescriptor ObjectProperty(std::string_view name, std::string_view typeName)
{
    return TPropertyDescriptor {name, TPropKind::Object, typeName, nullptr,          name,
                                {},   nullptr,           nullptr,  &ObjectOf<Member>};
}

} // namespace

namespace {

namespace S = LayoutSlots;
namespace F = TDControlFields;
using common::ByteReader;
using common::ByteWriter;

// The record's common part, in the order it is applied, the control's own properties, and the
// fields whose codes the subclasses show (the control itself publishes none of those).
// clang-format off
constexpr auto kFields = std::tuple(
    Row(TComponentFields::Name).Unpublished(),
    Row(TComponentFields::Tag).Unpublished(),
    layout::Step<TDControl>(
        [](const TDControl& c, ByteWriter& w) {
            S::DParentName.Write(w, 0, c.DParent != nullptr ? c.DParent->Name : std::string());
        },
        nullptr),
    Row(F::Left),
    Row(F::Top),
    Row(F::Width),
    Row(F::Height),
    Row(F::ParentName),
    Row(F::ShowName),
    Row(F::Caption).Unpublished(),
    Row(F::DFColor).Unpublished(),
    Row(F::DFMoveColor).Unpublished(),
    Row(F::DFEnabledColor).Unpublished(),
    Row(F::DFDownColor).Unpublished(),
    Row(F::DFBackColor).Unpublished(),
    Row(F::OffSetX).Unpublished(),
    Row(F::OffSetY).Unpublished(),
    Row(F::ControlKind),
    Row(F::ImageLib).Unpublished(),
    Row(F::FaceIndex).Unpublished(),
    Row(F::DownIndex).Unpublished(),
    Row(F::MoveIndex).Unpublished(),
    Row(F::EnaIndex).Unpublished(),
    Row(F::Floating).Unpublished(),
    Row(F::GameVisible),
    // After the image library: showing a control may resolve its images.
    layout::Step<TDControl>(nullptr,
                            [](TDControl& c, const ByteReader&) {
                                if (c.GameVisible)
                                    c.SetVisible(true);
                            }),
    layout::Owned(&TDControl::ImageVal, S::LayerOffset(0), S::LayerFields<TImageVal>()),
    layout::Owned(&TDControl::ImageVal1, S::LayerOffset(1), S::LayerFields<TImageVal>()),
    layout::Owned(&TDControl::ImageVal2, S::LayerOffset(2), S::LayerFields<TImageVal>()),
    layout::Owned(&TDControl::SizeGrid, 0, S::SizeGridFields<TSizeGrid>()),
    CodeOf(TPropCode::GUI0100),
    Row(F::EnableFocus),
    Row(F::HaveSrcImage),
    Row(F::ControlStyle),
    Special([] { return ObjectProperty<&TDControl::BaseImage>("BaseImage", "TBaseImage"); }),
    Special([] { return ObjectProperty<&TDControl::AniImage>("AniImage", "TAniImage"); }),
    Special([] { return ObjectProperty<&TDControl::SizeGrid>("SizeGrid", "TSizeGrid"); }),
    Special([] { return ObjectProperty<&TDControl::Slice9>("Slice9", "TSlice9"); }),
    Special([] { return ObjectProperty<&TDControl::LuaBase>("LuaBase", "TLuaBaseVal"); }),
    Row(F::Visible).NoName(),
    CodeOf(TPropCode::GUI3040),
    // The kind-part fields of the record, bound by the kinds' classes.
    Row(F::OverSpread).Unpublished(),
    Row(F::ItemTipSection).Unpublished(),
    Row(F::SliceL).Unpublished(),
    Row(F::SliceR).Unpublished(),
    Row(F::SliceT).Unpublished(),
    Row(F::SliceB).Unpublished());
// clang-format on

} // namespace

std::span<const TPropertyDescriptor> TDControl::FieldCodeProperties()
{
    return RowCodeProperties<kFields>();
}

const TPropertyTable& TDControl::ClassProperties()
{
    static const TPropertyTable table("TDControl", &TComponent::ClassProperties(), OwnProperties<kFields>());
    return table;
}

constexpr TLayoutBinding TDControl::kLayoutBinding =
    BindFields<TDControl, kFields>("TDControl", nullptr, layout::kEveryKind, /*commonPart=*/true);

const TLayoutBinding& TDControl::LayoutBinding() const
{
    return kLayoutBinding;
}

} // namespace uiforge
