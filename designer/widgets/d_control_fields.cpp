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

// The record's common part, in the order it is applied, and the control's own properties. The
// fields of the common part are published by the classes that show them.
constexpr auto kFields =
    std::tuple(Row(TComponentFields::Name).BindOnly(), Row(TComponentFields::Tag).BindOnly(),
               layout::Step<TDControl>(
                   [](const TDControl& c, ByteWriter& w) {
                       S::DParentName.Write(w, 0, c.DParent != nullptr ? c.DParent->Name : std::string());
                   },
                   nullptr),
               Row(F::Left).BindOnly(), Row(F::Top).BindOnly(), Row(F::Width).BindOnly(), Row(F::Height).BindOnly(),
               Row(F::ParentName).BindOnly(), Row(F::ShowName).BindOnly(), Row(F::Caption).BindOnly(),
               Row(F::DFColor).BindOnly(), Row(F::DFMoveColor).BindOnly(), Row(F::DFEnabledColor).BindOnly(),
               Row(F::DFDownColor).BindOnly(), Row(F::DFBackColor).BindOnly(), Row(F::OffSetX).BindOnly(),
               Row(F::OffSetY).BindOnly(), Row(F::ControlKind).BindOnly(), Row(F::ImageLib).BindOnly(),
               Row(F::FaceIndex).BindOnly(), Row(F::DownIndex).BindOnly(), Row(F::MoveIndex).BindOnly(),
               Row(F::EnaIndex).BindOnly(), Row(F::Floating).BindOnly(), Row(F::GameVisible).BindOnly(),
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
               // ---- published ----
               CodeOf(TPropCode::GUI0100), Row(F::EnableFocus), Row(F::HaveSrcImage), Row(F::ControlStyle),
               Special([] { return ObjectProperty<&TDControl::BaseImage>("BaseImage", "TBaseImage"); }),
               Special([] { return ObjectProperty<&TDControl::AniImage>("AniImage", "TAniImage"); }),
               Special([] { return ObjectProperty<&TDControl::SizeGrid>("SizeGrid", "TSizeGrid"); }),
               Special([] { return ObjectProperty<&TDControl::Slice9>("Slice9", "TSlice9"); }),
               Special([] { return ObjectProperty<&TDControl::LuaBase>("LuaBase", "TLuaBaseVal"); }),
               CodeOf(TPropCode::GUI3020), CodeOf(TPropCode::GUI3030), CodeOf(TPropCode::GUI3040));

// The control's fields under their GUI codes; each class shows the codes it publishes.
constexpr auto kCodedFields = std::tuple(
    Row(F::Caption).CodesOnly(), Row(F::DFColor).CodesOnly(), Row(F::DFMoveColor).CodesOnly(),
    Row(F::DFEnabledColor).CodesOnly(), Row(F::DFDownColor).CodesOnly(), Row(F::DFBackColor).CodesOnly(),
    Row(F::OffSetX).CodesOnly(), Row(F::OffSetY).CodesOnly(), Row(F::ImageLib).CodesOnly(),
    Row(F::FaceIndex).CodesOnly(), Row(F::DownIndex).CodesOnly(), Row(F::MoveIndex).CodesOnly(),
    Row(F::EnaIndex).CodesOnly(), Row(F::Floating).CodesOnly(), Row(F::OverSpread).CodesOnly(),
    Row(F::GameVisible).CodesOnly(), Row(F::ItemTipSection).CodesOnly(), Row(F::SliceL).CodesOnly(),
    Row(F::SliceR).CodesOnly(), Row(F::SliceT).CodesOnly(), Row(F::SliceB).CodesOnly(), Row(F::Visible).CodesOnly());

} // namespace

std::span<const TPropertyDescriptor> TDControl::FieldCodeProperties()
{
    return OwnProperties<kCodedFields>();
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
