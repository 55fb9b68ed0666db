#pragma once
// TFieldRow: one field of a widget class that is stored in the layout record, shown in the
// inspector or published by name. A class declares its fields as members and lists these fields
// once, as constexpr rows beside the class (namespace <Class>Fields):
//
//   inline constexpr auto FrameColor =
//       FieldRow(&TDEdit::FrameColor, "FrameColor").At(S::FrameColor).Codes(GUI0590).Publish().Color();
//
// The layout binding (layout_binding.h), the property codes and the property tables
// (row_properties.h) build their entries from the rows. Everything else a class keeps is a plain
// member.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "designer/widgets/field_value.h"
#include "designer/widgets/layout_slots.h"
#include "designer/widgets/property_codes.h"

namespace uiforge {

// A field that has no place in the layout record.
struct TNoSlot {
    constexpr std::size_t End() const { return 0; }
};

struct TCodeList {
    std::array<TPropCode, 2> Codes {};
    std::size_t Count = 0;

    constexpr const TPropCode* begin() const { return Codes.data(); }
    constexpr const TPropCode* end() const { return Codes.data() + Count; }
    constexpr bool Holds(TPropCode code) const
    {
        for (TPropCode c : *this)
            if (c == code)
                return true;
        return false;
    }
};

template<class C, class T, class Slot = TNoSlot, class Setter = std::nullptr_t, class Edit = std::nullptr_t>
struct TFieldRow {
    using Class = C;
    using Type = T;
    // An enumerated field's value for an unknown stored ordinal.
    using TFallback = std::conditional_t<std::is_enum_v<T>, T, uint8_t>;

    std::string_view Name;
    TFieldValue<T, C> C::*Member;
    Slot LayoutSlot {};
    bool CommonPart = false; // in the record's common part (else bound by its kinds' classes)
    TCodeList CodeList {};
    std::string_view Published {}; // the name scripts and the property tables use; empty: none
    bool IsColor = false;
    TFallback Fallback {};
    // The class's setter, when storing the field has an effect (every writer goes through it).
    Setter Set {};
    // What the inspector and the published name write through instead (the layout stores plainly).
    Edit EditOp {};
    std::string_view SideEffect {};

    const T& Read(const C& c) const { return (c.*Member).Get(); }
    // Every write of a row: the class's setter, or a plain store.
    template<class V> void Store(C& c, V&& v) const
    {
        if constexpr (std::is_null_pointer_v<Setter>)
            c.*Member = T(std::forward<V>(v));
        else
            (c.*Set)(std::forward<V>(v));
    }
    // A write from the inspector or a published name.
    template<class V> void Edited(C& c, V&& v) const
    {
        if constexpr (std::is_null_pointer_v<Edit>)
            Store(c, std::forward<V>(v));
        else
            (c.*EditOp)(std::forward<V>(v));
    }

    // ---- building a row ----
    template<class S> constexpr TFieldRow<C, T, S, Setter, Edit> At(S slot, TFallback fallback = {}) const
    {
        return {Name, Member, slot, false, CodeList, Published, IsColor, fallback, Set, EditOp, SideEffect};
    }
    template<class S> constexpr TFieldRow<C, T, S, Setter, Edit> AtCommon(S slot, TFallback fallback = {}) const
    {
        return {Name, Member, slot, true, CodeList, Published, IsColor, fallback, Set, EditOp, SideEffect};
    }
    template<class... P> constexpr TFieldRow Codes(P... codes) const
    {
        static_assert(sizeof...(P) <= 2);
        TFieldRow r = *this;
        r.CodeList = TCodeList {{codes...}, sizeof...(P)};
        return r;
    }
    // Published under its own name, or under another one.
    constexpr TFieldRow Publish(std::string_view name = {}) const
    {
        TFieldRow r = *this;
        r.Published = name.empty() ? Name : name;
        return r;
    }
    constexpr TFieldRow Color() const
    {
        TFieldRow r = *this;
        r.IsColor = true;
        return r;
    }
    template<class F> constexpr TFieldRow<C, T, Slot, F, Edit> Through(F setter, std::string_view sideEffect = {}) const
    {
        return {Name,
                Member,
                LayoutSlot,
                CommonPart,
                CodeList,
                Published,
                IsColor,
                Fallback,
                setter,
                EditOp,
                sideEffect.empty() ? SideEffect : sideEffect};
    }
    template<class F> constexpr TFieldRow<C, T, Slot, Setter, F> EditedThrough(F op, std::string_view sideEffect) const
    {
        return {Name, Member, LayoutSlot, CommonPart, CodeList, Published, IsColor, Fallback, Set, op, sideEffect};
    }
};

template<class C, class T> constexpr TFieldRow<C, T> FieldRow(TFieldValue<T, C> C::*member, std::string_view name)
{
    return TFieldRow<C, T> {name, member};
}

} // namespace uiforge
