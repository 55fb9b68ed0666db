#pragma once
// TFieldRow: one field of a widget class that is stored in the layout record, shown in the
// inspector or published by name. A class declares its fields as members and lists these fields
// once, as constexpr rows beside the class (namespace <Class>Fields):
//
//   inline constexpr auto FrameColor =
//       FieldRow(&TDEdit::FrameColor, "FrameColor").At(S::FrameColor).Codes(GUI0590).Publish().Color();
//
// The layout binding (layout_binding.h), the property codes and the property tables
// (field_table.h) build their entries from the rows. Everything else a class keeps is a plain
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

template<class C, class T, class Slot = TNoSlot, class Setter = std::nullptr_t, class Edit = std::nullptr_t,
         class M = TFieldValue<T, C>>
struct TFieldRow {
    using Class = C;
    using Type = T;
    // An enumerated field's value for an unknown stored ordinal.
    using TFallback = std::conditional_t<std::is_enum_v<T>, T, uint8_t>;

    std::string_view Name;
    M C::*Member; // a declared field, or a plain member of a value object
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

    const T& Read(const C& c) const
    {
        if constexpr (IsFieldValue<M>::value)
            return (c.*Member).Get();
        else
            return c.*Member;
    }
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

    // A row with a slot reads and writes the record (common/record_fields.h's entry shape); an
    // enumerated field falls back to the row's value for an unknown ordinal.
    constexpr std::size_t End() const { return LayoutSlot.End(); }
    T ReadSlot(const common::ByteReader& r, std::size_t base) const
    {
        if constexpr (std::is_enum_v<T>)
            return CheckedEnum<T>(static_cast<uint8_t>(LayoutSlot.Read(r, base)), Fallback, Name);
        else
            return static_cast<T>(LayoutSlot.Read(r, base));
    }
    void Write(common::ByteWriter& w, std::size_t base, const C& c) const
    {
        using V = std::remove_cvref_t<decltype(LayoutSlot.Read(std::declval<const common::ByteReader&>(), 0))>;
        if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T>)
            LayoutSlot.Write(w, base, static_cast<V>(Read(c)));
        else
            LayoutSlot.Write(w, base, Read(c));
    }
    void ReadInto(const common::ByteReader& r, std::size_t base, C& c) const { Store(c, ReadSlot(r, base)); }

    // ---- building a row ----
    template<class S> constexpr TFieldRow<C, T, S, Setter, Edit, M> At(S slot, TFallback fallback = {}) const
    {
        return {Name, Member, slot, false, CodeList, Published, IsColor, fallback, Set, EditOp, SideEffect};
    }
    template<class S> constexpr TFieldRow<C, T, S, Setter, Edit, M> AtCommon(S slot, TFallback fallback = {}) const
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
    template<class F>
    constexpr TFieldRow<C, T, Slot, F, Edit, M> Through(F setter, std::string_view sideEffect = {}) const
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
    template<class F>
    constexpr TFieldRow<C, T, Slot, Setter, F, M> EditedThrough(F op, std::string_view sideEffect) const
    {
        return {Name, Member, LayoutSlot, CommonPart, CodeList, Published, IsColor, Fallback, Set, op, sideEffect};
    }
};

template<class C, class T> constexpr TFieldRow<C, T> FieldRow(TFieldValue<T, C> C::*member, std::string_view name)
{
    return TFieldRow<C, T> {name, member};
}
// A plain member of a value object.
template<class C, class T>
requires(!IsFieldValue<T>::value) constexpr TFieldRow<C, T, TNoSlot, std::nullptr_t, std::nullptr_t, T> FieldRow(
    T C::*member, std::string_view name)
{
    return {name, member};
}

// Every writer outside a class writes a listed field through its row: the class's setter when
// storing has an effect, a plain store otherwise.
template<class Obj, class R, class V>
requires std::is_base_of_v<typename R::Class, Obj>
void Set(Obj& object, const R& row, V&& value)
{
    row.Store(object, std::forward<V>(value));
}

} // namespace uiforge
