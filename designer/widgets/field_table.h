#pragma once
// A widget class's field table: one list, beside the class, of the fields (rows, field_row.h) the
// class stores, inspects or publishes, each once, and of what a row cannot say. The class's
// property table (its published names and GUI codes, hence the inspector's rows) and its layout
// binding (its slots in the layout record) are both made from this one list:
//
//   constexpr auto kFields = std::tuple(
//       Row(TDControlFields::FaceIndex),                     // a base class's field: "Image", GUI0410
//       Row(TDEditFields::FrameColor),                       // name, codes and slot as the row says
//       Row(TDEditFields::boTransparent).AppliedThrough(&TDEdit::SetboTransparent),
//       Row(TDLabelFields::CapAlignment).CodesEditedThrough(&TDLabel::SetCodeAlignment, "..."),
//       Special(&TextProperty),                              // a property no row describes
//       layout::Step<TDEdit>(nullptr, &AfterApply));         // what applying does besides storing
//   const TPropertyTable& TDEdit::ClassProperties()
//   {
//       static const TPropertyTable table("TDEdit", &TDCustomEdit::ClassProperties(), OwnProperties<kFields>());
//       return table;
//   }
//   constexpr TLayoutBinding TDEdit::kLayoutBinding =
//       BindFields<TDEdit, kFields>("TDEdit", &TDCustomEdit::kLayoutBinding, layout::Kinds(ControlKinds::Edit));
//
// A row entry publishes the row's name and codes (or those the entry names) and binds its slot.
// The list's order is the order the record is applied in and the order of the published names;
// the codes are published in numeric order, the inspector's (an entry shown last after the others). A row of the record's common part is
// bound only by the base control's table, so that a subclass can publish it without applying it
// twice.

#include <algorithm>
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

// One field as a class lists it: the names and codes it is published under and, when the row has
// a slot outside the record's common part, its binding. `Apply` is the operation the layout
// applies through instead of the row's store; `Edit` the one the properties write through instead
// of the row's edit (for its codes only when `EditCodesOnly`).
template<class R, class Apply = std::nullptr_t, class Edit = std::nullptr_t> struct TRowEntry {
    using TRow = R;
    R Row;
    std::string_view Name; // the published name; empty: none
    std::string_view SecondName; // a second name of the field; empty: none
    TCodeList CodeList;
    bool Published = true;
    layout::TDirection Direction = layout::kBoth;
    bool PlainEdit = false; // the properties store without what the row's edit does
    bool EditCodesOnly = false;
    bool CodesLast = false; // the inspector shows its codes after the class's other codes
    Apply ApplyOp {};
    Edit EditOp {};
    std::string_view SideEffect {}; // what the edit does besides storing; empty: the row's

    // Published under its codes only, or under its name only.
    constexpr TRowEntry NoName() const
    {
        return With([](TRowEntry& e) { e.Name = {}; });
    }
    constexpr TRowEntry NoCodes() const
    {
        return With([](TRowEntry& e) { e.CodeList = {}; });
    }
    // Published under these codes in place of the row's (a class may show a field under a code of
    // its own).
    template<class... P> constexpr TRowEntry Codes(P... codes) const
    {
        static_assert(sizeof...(P) >= 1 && sizeof...(P) <= 2);
        return With([=](TRowEntry& e) { e.CodeList = TCodeList {{codes...}, sizeof...(P)}; });
    }
    // Published under another name (a second name of the field), with no code.
    constexpr TRowEntry As(std::string_view name) const
    {
        return With([name](TRowEntry& e) {
            e.Name = name;
            e.CodeList = {};
        });
    }
    // Published under this name as well.
    constexpr TRowEntry AlsoAs(std::string_view name) const
    {
        return With([name](TRowEntry& e) { e.SecondName = name; });
    }
    // Not published by this class (a base class publishes it, or none does).
    constexpr TRowEntry Unpublished() const
    {
        return With([](TRowEntry& e) { e.Published = false; });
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
        return {Row,       Name,          SecondName, CodeList, Published, Direction,
                PlainEdit, EditCodesOnly, CodesLast,  op,       EditOp,    SideEffect};
    }
    // The properties write the field through an operation of their own, and store it plainly
    // (without what the row's edit does).
    template<class F> constexpr TRowEntry<R, Apply, F> EditedThrough(F op, std::string_view sideEffect) const
    {
        return {Row,       Name,  SecondName, CodeList, Published, Direction,
                PlainEdit, false, CodesLast,  ApplyOp,  op,        sideEffect};
    }
    // The same for the field's codes only; its name writes as the row does.
    template<class F> constexpr TRowEntry<R, Apply, F> CodesEditedThrough(F op, std::string_view sideEffect) const
    {
        return {Row,       Name, SecondName, CodeList, Published, Direction,
                PlainEdit, true, CodesLast,  ApplyOp,  op,        sideEffect};
    }
    // Shown after the class's other codes in the inspector.
    constexpr TRowEntry ShownLast() const
    {
        return With([](TRowEntry& e) { e.CodesLast = true; });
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
    return TRowEntry<R> {row, row.Published, {}, row.CodeList};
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
    bool Last = false;

    constexpr TCodeEntry ShownLast() const { return {Code, true}; }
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

// `ViaOp`: the write goes through the entry's edit operation.
template<const auto& List, std::size_t I, class Host, bool ViaOp> bool Set(TPropertyHost& h, const TPropValue& value)
{
    constexpr const auto& e = At<List, I>();
    typename std::remove_cvref_t<decltype(e)>::TRow::Type v {};
    if (!props::FromValue(value, v))
        return false;
    auto& object = ObjectOf<List, I, Host>(h);
    using Edit = std::remove_cvref_t<decltype(e.EditOp)>;
    if constexpr (ViaOp && !std::is_null_pointer_v<Edit>)
        (static_cast<typename OperationClass<Edit>::Type&>(Host::Of(h)).*e.EditOp)(std::move(v));
    else if (e.PlainEdit)
        e.Row.Store(object, std::move(v));
    else
        e.Row.Edited(object, std::move(v));
    return true;
}

// A class's descriptors: its names in list order, then its codes in numeric order (the order the
// inspector lists them in), those shown last after the others.
struct TDescriptorLists {
    struct TCoded {
        bool Last;
        TPropCode Code;
        TPropertyDescriptor Descriptor;
    };
    std::vector<TPropertyDescriptor> Named;
    std::vector<TCoded> Coded;

    void Add(TPropertyDescriptor d)
    {
        if (const TPropCodeInfo* code = FindPropertyCode(d.Name))
            Coded.push_back({false, code->Code, d});
        else
            Named.push_back(d);
    }
};

// `AllCodes`: only the codes of every row, published by the class or not.
template<const auto& List, std::size_t I, class Host, bool AllCodes = false> void AddDescriptors(TDescriptorLists& out)
{
    constexpr const auto& e = At<List, I>();
    using E = std::remove_cvref_t<decltype(e)>;
    if constexpr (AllCodes && !IsRowEntry<E>::value) {
        return;
    } else if constexpr (std::is_same_v<E, TSpecialEntry>) {
        out.Add(e.Make());
    } else if constexpr (std::is_same_v<E, TCodeEntry>) {
        out.Coded.push_back({e.Last, e.Code, CodeProperty(e.Code)});
    } else if constexpr (IsRowEntry<E>::value) {
        if (!e.Published && !AllCodes)
            return;
        using T = typename E::TRow::Type;
        const TEnumNames* names = props::EnumOf<T>();
        const TPropKind kind = e.Row.IsColor ? TPropKind::Color : props::KindOf<T>();
        const std::string_view type = e.Row.IsColor      ? std::string_view("TColor")
                                      : names != nullptr ? names->TypeName
                                                         : props::TypeNameOf<T>();
        using Edit = std::remove_cvref_t<decltype(e.EditOp)>;
        constexpr bool hasOp = !std::is_null_pointer_v<Edit>;
        const auto effect = [&](bool viaOp) {
            if (e.PlainEdit)
                return std::string_view();
            if (!viaOp)
                return e.Row.SideEffect;
            return !e.SideEffect.empty() ? e.SideEffect : hasOp ? std::string_view() : e.Row.SideEffect;
        };
        const auto make = [&](std::string_view name, bool viaOp) {
            return TPropertyDescriptor {name,
                                        kind,
                                        type,
                                        names,
                                        e.Row.Name,
                                        effect(viaOp),
                                        &Get<List, I, Host>,
                                        viaOp ? &Set<List, I, Host, true> : &Set<List, I, Host, false>,
                                        nullptr};
        };
        for (std::string_view name : {e.Name, e.SecondName})
            if (!name.empty() && !AllCodes)
                out.Named.push_back(make(name, !e.EditCodesOnly));
        for (TPropCode code : e.CodeList)
            out.Coded.push_back({e.CodesLast, code, make(PropertyCodeInfo(code).Name, true)});
    }
}

template<const auto& List, class Host, bool AllCodes = false> std::vector<TPropertyDescriptor> MakeDescriptors()
{
    TDescriptorLists lists;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (AddDescriptors<List, I, Host, AllCodes>(lists), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(List)>>>());
    std::stable_sort(lists.Coded.begin(), lists.Coded.end(), [](const auto& a, const auto& b) {
        return std::pair(a.Last, a.Code) < std::pair(b.Last, b.Code);
    });
    std::vector<TPropertyDescriptor> out = std::move(lists.Named);
    for (const auto& coded : lists.Coded)
        out.push_back(coded.Descriptor);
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
            if (e.Row.CommonPart == Common && e.Direction != layout::kApplyOnly)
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
            if (e.Row.CommonPart != Common || e.Direction == layout::kWriteOnly)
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

// The descriptors of every code of the list's rows, whether the class publishes it or not (the base
// control's fields under the codes its subclasses show).
template<const auto& List, class Host = TOnControl> std::span<const TPropertyDescriptor> RowCodeProperties()
{
    static const std::vector<TPropertyDescriptor> codes = fields_detail::MakeDescriptors<List, Host, true>();
    return codes;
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
