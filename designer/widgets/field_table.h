#pragma once
// A widget class's field table: one list, beside the class, of the rows (field_row.h) the class
// stores, inspects or publishes, and of what a row cannot say. Both the class's property table
// (its published names and GUI codes, hence the inspector's rows) and its layout binding (its
// slots in the layout record) are made from this one list, in its order:
//
//   constexpr auto kFields = std::tuple(
//       Row(TDControlFields::FaceIndex).CodesOnly(),          // a base class's field, by its code
//       Row(TDEditFields::FrameColor),                        // name, codes and slot as the row says
//       Row(TDEditFields::boTransparent).AppliedAsEdited(),   // the layout applies what an edit does
//       Special(&TextProperty),                               // a property no row describes
//       layout::Step<TDEdit>(nullptr, &AfterApply));          // what applying does besides storing
//   const TPropertyTable& TDEdit::ClassProperties()
//   {
//       static const TPropertyTable table("TDEdit", &TDCustomEdit::ClassProperties(), OwnProperties<kFields>());
//       return table;
//   }
//   constexpr TLayoutBinding TDEdit::kLayoutBinding =
//       BindFields<TDEdit, kFields>("TDEdit", &TDCustomEdit::kLayoutBinding, layout::Kinds(ControlKinds::Edit));
//
// A row entry publishes the row's name and codes and binds its slot; a row of the record's common
// part is bound only by the base control's table, so that a subclass can publish it without
// applying it twice. Where the inspector's order and the order of applying differ, the row is
// listed twice, once Unbound() and once BindOnly().

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "designer/widgets/d_control.h"
#include "designer/widgets/field_row.h"
#include "designer/widgets/layout_binding.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

// How a property reaches the row's object from its host: the control itself, or the control of
// a value object (val_unit.h defines those hosts).
struct TOnControl {
    static TDControl& Of(TPropertyHost& h) { return static_cast<TDControl&>(h); }
    static const TDControl& Of(const TPropertyHost& h) { return static_cast<const TDControl&>(h); }
};
// The host is the row's object (a value object's own fields).
struct TOnSelf {
    static TPropertyHost& Of(TPropertyHost& h) { return h; }
    static const TPropertyHost& Of(const TPropertyHost& h) { return h; }
};

// One row as a class lists it. `Apply` is the operation the layout applies through instead of
// the row's store; `Edit` the one the properties write through instead of the row's edit.
template<class R, class Apply = std::nullptr_t, class Edit = std::nullptr_t> struct TRowEntry {
    using TRow = R;
    R Row;
    std::string_view Name; // the published name; empty: none
    TCodeList Codes;
    bool Bound = true;
    bool Published = true;
    layout::TDirection Direction = layout::kBoth;
    bool PlainEdit = false; // the properties store without what the row's edit does
    Apply ApplyOp {};
    Edit EditOp {};
    std::string_view SideEffect {}; // what the edit does besides storing; empty: the row's

    // Published under its codes only, or under its name only.
    constexpr TRowEntry CodesOnly() const
    {
        return With([](TRowEntry& e) { e.Name = {}; });
    }
    constexpr TRowEntry NameOnly() const
    {
        return With([](TRowEntry& e) { e.Codes = {}; });
    }
    // Published under one of its codes only.
    constexpr TRowEntry Code(TPropCode code) const
    {
        return With([code](TRowEntry& e) {
            e.Name = {};
            e.Codes = TCodeList {{code}, 1};
        });
    }
    // Published under another name (a second name of the field), with no code.
    constexpr TRowEntry As(std::string_view name) const
    {
        return With([name](TRowEntry& e) {
            e.Name = name;
            e.Codes = {};
        });
    }
    // Not published, only bound; or published, not bound.
    constexpr TRowEntry BindOnly() const
    {
        return With([](TRowEntry& e) { e.Published = false; });
    }
    constexpr TRowEntry Unbound() const
    {
        return With([](TRowEntry& e) { e.Bound = false; });
    }
    // Written to the record, never applied from it; or the other way round.
    constexpr TRowEntry WriteOnly() const
    {
        return With([](TRowEntry& e) { e.Direction = layout::kWriteOnly; });
    }
    constexpr TRowEntry ApplyOnly() const
    {
        return With([](TRowEntry& e) { e.Direction = layout::kApplyOnly; });
    }
    // The layout applies the field through an operation that does more than the row's store.
    template<class F> constexpr TRowEntry<R, F, Edit> AppliedThrough(F op) const
    {
        return {Row, Name, Codes, Bound, Published, Direction, PlainEdit, op, EditOp, SideEffect};
    }
    // The properties write the field through an operation of their own, and store it plainly
    // (without what the row's edit does).
    template<class F> constexpr TRowEntry<R, Apply, F> EditedThrough(F op, std::string_view sideEffect) const
    {
        return {Row, Name, Codes, Bound, Published, Direction, PlainEdit, ApplyOp, op, sideEffect};
    }
    // What the row's own setter does, in this class's words.
    constexpr TRowEntry Says(std::string_view sideEffect) const
    {
        return With([sideEffect](TRowEntry& e) { e.SideEffect = sideEffect; });
    }
    constexpr TRowEntry StoredPlainly() const
    {
        return With([](TRowEntry& e) { e.PlainEdit = true; });
    }

private:
    template<class F> constexpr TRowEntry With(F change) const
    {
        TRowEntry e = *this;
        change(e);
        return e;
    }
};

template<class R> constexpr TRowEntry<R> Row(const R& row)
{
    return TRowEntry<R> {row, row.Published, row.CodeList};
}

// A property no row describes (a value made of several fields, an object, an operation).
struct TSpecialEntry {
    TPropertyDescriptor (*Make)();
};
constexpr TSpecialEntry Special(TPropertyDescriptor (*make)())
{
    return {make};
}

// A property code whose descriptor the base control defines without a row (an object, a byte
// of a field, a value kept in another field's place).
struct TCodeEntry {
    TPropCode Code;
};
constexpr TCodeEntry CodeOf(TPropCode code)
{
    return {code};
}

namespace fields_detail {

template<class E> struct IsRowEntry : std::false_type {};
template<class R, class A, class E> struct IsRowEntry<TRowEntry<R, A, E>> : std::true_type {};

template<const auto& List, std::size_t I> constexpr const auto& At()
{
    return std::get<I>(List);
}

template<const auto& List, std::size_t I, class Host> auto& ObjectOf(TPropertyHost& h)
{
    using C = typename std::remove_cvref_t<decltype(At<List, I>())>::TRow::Class;
    return static_cast<C&>(Host::Of(h));
}
template<const auto& List, std::size_t I, class Host> const auto& ObjectOf(const TPropertyHost& h)
{
    using C = typename std::remove_cvref_t<decltype(At<List, I>())>::TRow::Class;
    return static_cast<const C&>(Host::Of(h));
}

template<const auto& List, std::size_t I, class Host> TPropValue Get(const TPropertyHost& h)
{
    return props::ToValue(At<List, I>().Row.Read(ObjectOf<List, I, Host>(h)));
}

template<class F> struct OperationClass;
template<class C, class V> struct OperationClass<void (C::*)(V)> {
    using Type = C;
};

template<const auto& List, std::size_t I, class Host> bool Set(TPropertyHost& h, const TPropValue& value)
{
    constexpr const auto& e = At<List, I>();
    typename std::remove_cvref_t<decltype(e)>::TRow::Type v {};
    if (!props::FromValue(value, v))
        return false;
    auto& object = ObjectOf<List, I, Host>(h);
    using Edit = std::remove_cvref_t<decltype(e.EditOp)>;
    if constexpr (!std::is_null_pointer_v<Edit>)
        (static_cast<typename OperationClass<Edit>::Type&>(Host::Of(h)).*e.EditOp)(std::move(v));
    else if (e.PlainEdit)
        e.Row.Store(object, std::move(v));
    else
        e.Row.Edited(object, std::move(v));
    return true;
}

template<const auto& List, std::size_t I, class Host> void AddDescriptors(std::vector<TPropertyDescriptor>& out)
{
    constexpr const auto& e = At<List, I>();
    using E = std::remove_cvref_t<decltype(e)>;
    if constexpr (std::is_same_v<E, TSpecialEntry>) {
        out.push_back(e.Make());
    } else if constexpr (std::is_same_v<E, TCodeEntry>) {
        out.push_back(CodeProperty(e.Code));
    } else if constexpr (IsRowEntry<E>::value) {
        if (!e.Published)
            return;
        using T = typename E::TRow::Type;
        const TEnumNames* names = props::EnumOf<T>();
        const TPropKind kind = e.Row.IsColor ? TPropKind::Color : props::KindOf<T>();
        const std::string_view type = e.Row.IsColor      ? std::string_view("TColor")
                                      : names != nullptr ? names->TypeName
                                                         : props::TypeNameOf<T>();
        using Edit = std::remove_cvref_t<decltype(e.EditOp)>;
        const std::string_view effect = e.PlainEdit                    ? std::string_view()
                                        : !e.SideEffect.empty()        ? e.SideEffect
                                        : std::is_null_pointer_v<Edit> ? e.Row.SideEffect
                                                                       : std::string_view();
        const auto add = [&](std::string_view name) {
            out.push_back(TPropertyDescriptor {name, kind, type, names, e.Row.Name, effect, &Get<List, I, Host>,
                                               &Set<List, I, Host>, nullptr});
        };
        if (!e.Name.empty())
            add(e.Name);
        for (TPropCode code : e.Codes)
            add(PropertyCodeInfo(code).Name);
    }
}

template<const auto& List, class Host> std::vector<TPropertyDescriptor> MakeDescriptors()
{
    std::vector<TPropertyDescriptor> out;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (AddDescriptors<List, I, Host>(out), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(List)>>>());
    return out;
}

// ---- binding ----

template<class E> constexpr bool HasSlot()
{
    return !std::is_same_v<std::remove_cvref_t<decltype(E::TRow::LayoutSlot)>, TNoSlot>;
}

template<bool Common, class C, class E> void WriteEntry(const E& e, common::ByteWriter& w, const C& c)
{
    if constexpr (IsRowEntry<E>::value) {
        if constexpr (HasSlot<E>()) {
            if (e.Bound && e.Row.CommonPart == Common && e.Direction != layout::kApplyOnly)
                e.Row.Write(w, 0, c);
        }
    } else if constexpr (requires { e.Write(w, 0, c); }) {
        e.Write(w, 0, c);
    }
}

template<bool Common, class C, class E> void ApplyEntry(const E& e, const common::ByteReader& r, C& c)
{
    if constexpr (IsRowEntry<E>::value) {
        if constexpr (HasSlot<E>()) {
            if (!e.Bound || e.Row.CommonPart != Common || e.Direction == layout::kWriteOnly)
                return;
            if constexpr (!std::is_null_pointer_v<std::remove_cvref_t<decltype(e.ApplyOp)>>)
                (c.*e.ApplyOp)(e.Row.ReadSlot(r, 0));
            else
                e.Row.ReadInto(r, 0, c);
        }
    } else if constexpr (requires { e.ReadInto(r, 0, c); }) {
        e.ReadInto(r, 0, c);
    }
}

template<class C, const auto& List, bool Common> void WriteAll(const TDControl& control, common::ByteWriter& w)
{
    const C& c = static_cast<const C&>(control);
    std::apply([&](const auto&... e) { (WriteEntry<Common>(e, w, c), ...); }, List);
}

template<class C, const auto& List, bool Common> void ApplyAll(TDControl& control, const common::ByteReader& r)
{
    C& c = static_cast<C&>(control);
    std::apply([&](const auto&... e) { (ApplyEntry<Common>(e, r, c), ...); }, List);
}

} // namespace fields_detail

// The class's own published properties, made once from its field table.
template<const auto& List, class Host = TOnControl> std::span<const TPropertyDescriptor> OwnProperties()
{
    static const std::vector<TPropertyDescriptor> own = fields_detail::MakeDescriptors<List, Host>();
    return own;
}

// The class's layout binding, made from the slots of its field table. `commonPart`: the table
// of the record's common part (the base control's), whose rows every kind has.
template<class C, const auto& List>
constexpr TLayoutBinding BindFields(std::string_view className, const TLayoutBinding* base, TKindSet kinds,
                                    bool commonPart = false)
{
    return commonPart ? TLayoutBinding(className, base, kinds, &fields_detail::WriteAll<C, List, true>,
                                       &fields_detail::ApplyAll<C, List, true>)
                      : TLayoutBinding(className, base, kinds, &fields_detail::WriteAll<C, List, false>,
                                       &fields_detail::ApplyAll<C, List, false>);
}

} // namespace uiforge
