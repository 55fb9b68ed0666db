#pragma once
// Layout bindings: how a widget class's members map to the slots of the layout record.
//
// Each widget class that has fields in the record declares one binding, a constexpr table of
// entries built on common/record_fields.h and chained to its base class's binding the way its
// property table chains. One walker writes a record from a control and applies a record to a
// control: it goes down the chain base first, and a class's own entries take part only when the
// control's ControlKind is one of the kinds the class binds (the kind areas of the record mean
// different things per kind).
//
// Entries (in namespace uiforge::layout):
//   Field(&C::m, slot)        member <-> slot, both ways; integers of other widths and colours
//                             are converted as a store would
//     .Checked(fallback, what)  an enumerated member: an unknown ordinal becomes `fallback`
//     .Through(&C::SetM)        applied through a setter that has side effects
//     .WriteOnly() / .ApplyOnly()
//   FieldOf<Row>()            a row of a class's field table: the row's slot, applied through the
//                             row's setter (field_row.h)
//     .Through<&C::Op>()        applied through an operation instead
//     .WriteOnly() / .ApplyOnly()
//   Owned(&C::ptr, offset, table)  a value object the control owns, laid out by its own table
//   Step<C>(write, apply)     what a table cannot say: a value made from several members, or what
//                             applying does besides storing (either may be nullptr)
//   a FieldTable              entries shared by several classes, spliced in place
//
// Example (in a .cpp, inside the class's scope so that private members are reachable):
//   constexpr TLayoutBinding TDGrid::kLayoutBinding = layout::Bind<TDGrid>(
//       "TDGrid", &TDControl::kLayoutBinding, layout::Kinds(ControlKinds::Grid),
//       [] { return common::fields::Table(layout::Field(&TDGrid::ColCount, LayoutSlots::ColCount)); });
#include "common/byte_io.h"
#include "common/record_fields.h"
#include "designer/widgets/field_value.h"
#include "designer/widgets/layout_slots.h"
#include "designer/widgets/widget_types.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace uiforge {

class TDControl;

// The control kinds whose records a class's own entries describe.
struct TKindSet {
    uint32_t mask = 0;
    bool every = false;

    constexpr bool Holds(uint8_t kind) const { return every || (kind < 32 && ((mask >> kind) & 1u) != 0); }
};

class TLayoutBinding {
public:
    using TWriteOwn = void (*)(const TDControl&, common::ByteWriter&);
    using TApplyOwn = void (*)(TDControl&, const common::ByteReader&);

    constexpr TLayoutBinding(std::string_view className, const TLayoutBinding* base, TKindSet kinds, TWriteOwn write,
                             TApplyOwn apply)
        : className_(className), base_(base), kinds_(kinds), write_(write), apply_(apply)
    {}

    std::string_view ClassName() const { return className_; }
    const TLayoutBinding* Base() const { return base_; }
    TKindSet Kinds() const { return kinds_; }

    // Base class first; each class's entries when the control's kind is one of its kinds.
    void Write(const TDControl& control, common::ByteWriter& w) const;
    // Base class first, from the class after `after` on (nullptr: the whole chain).
    void Apply(TDControl& control, const common::ByteReader& r, const TLayoutBinding* after = nullptr) const;

private:
    std::string_view className_;
    const TLayoutBinding* base_;
    TKindSet kinds_;
    TWriteOwn write_;
    TApplyOwn apply_;
};

// The walker. The common part is TDControl's own binding; the kind part is the rest of the chain.
void WriteLayoutFields(const TDControl& control, common::ByteWriter& w);
void ApplyCommonLayoutFields(TDControl& control, const common::ByteReader& r);
void ApplyKindLayoutFields(TDControl& control, const common::ByteReader& r);

namespace layout {

template<typename... K> constexpr TKindSet Kinds(K... kinds)
{
    return TKindSet {((uint32_t {1} << kinds) | ...), false};
}
inline constexpr TKindSet kEveryKind {0, true};

using LayoutSlots::SlotValue;

enum TDirection : uint8_t { kBoth, kWriteOnly, kApplyOnly };

template<typename C, typename M, typename Slot> struct TField {
    using TFallback = std::conditional_t<std::is_enum_v<M>, M, uint8_t>; // used by enumerated members only

    M C::*member;
    Slot slot;
    void (C::*setter)(M) = nullptr;
    TFallback fallback {};
    std::string_view what {};
    TDirection direction = kBoth;

    constexpr TField Checked(TFallback fb, std::string_view name) const
    {
        TField f = *this;
        f.fallback = fb;
        f.what = name;
        return f;
    }
    constexpr TField Through(void (C::*set)(M)) const
    {
        TField f = *this;
        f.setter = set;
        return f;
    }
    constexpr TField WriteOnly() const
    {
        TField f = *this;
        f.direction = kWriteOnly;
        return f;
    }
    constexpr TField ApplyOnly() const
    {
        TField f = *this;
        f.direction = kApplyOnly;
        return f;
    }

    constexpr std::size_t End() const { return slot.End(); }
    void ReadInto(const common::ByteReader& r, std::size_t base, C& c) const
    {
        if (direction == kWriteOnly)
            return;
        M v;
        if constexpr (std::is_enum_v<M>)
            v = CheckedEnum<M>(static_cast<uint8_t>(slot.Read(r, base)), fallback, what);
        else
            v = static_cast<M>(slot.Read(r, base));
        if (setter != nullptr)
            (c.*setter)(std::move(v));
        else
            c.*member = std::move(v);
    }
    void Write(common::ByteWriter& w, std::size_t base, const C& c) const
    {
        if (direction == kApplyOnly)
            return;
        if constexpr (std::is_enum_v<M> || std::is_arithmetic_v<M>)
            slot.Write(w, base, static_cast<SlotValue<Slot>>(c.*member));
        else
            slot.Write(w, base, c.*member);
    }
};

template<typename C, typename M, typename Slot> constexpr TField<C, M, Slot> Field(M C::*member, Slot slot)
{
    return TField<C, M, Slot> {member, slot};
}

// A row of a widget class's fields (field_row.h): its slot, applied through the
// field's setter (or through an operation named with Through); an enumerated field falls back to
// its initial value.
template<const auto& Row, TDirection Direction = kBoth, auto Operation = nullptr> struct TRowField {
    using TRow = std::remove_cvref_t<decltype(Row)>;
    using M = typename TRow::Type;

    // Written to the record, never applied from it; or the other way round.
    constexpr TRowField<Row, kWriteOnly, Operation> WriteOnly() const { return {}; }
    constexpr TRowField<Row, kApplyOnly, Operation> ApplyOnly() const { return {}; }
    // Applied through an operation that does more than the field's setter.
    template<auto Op> constexpr TRowField<Row, Direction, Op> Through() const { return {}; }

    constexpr std::size_t End() const { return Row.LayoutSlot.End(); }
    template<typename C> void ReadInto(const common::ByteReader& r, std::size_t base, C& c) const
    {
        if constexpr (Direction == kWriteOnly)
            return;
        M v;
        if constexpr (std::is_enum_v<M>)
            v = CheckedEnum<M>(static_cast<uint8_t>(Row.LayoutSlot.Read(r, base)), Row.Fallback, Row.Name);
        else
            v = static_cast<M>(Row.LayoutSlot.Read(r, base));
        if constexpr (std::is_null_pointer_v<decltype(Operation)>)
            Row.Store(c, std::move(v));
        else
            (c.*Operation)(std::move(v));
    }
    template<typename C> void Write(common::ByteWriter& w, std::size_t base, const C& c) const
    {
        if constexpr (Direction == kApplyOnly)
            return;
        using Slot = decltype(Row.LayoutSlot);
        if constexpr (std::is_enum_v<M> || std::is_arithmetic_v<M>)
            Row.LayoutSlot.Write(w, base, static_cast<SlotValue<Slot>>(Row.Read(c)));
        else
            Row.LayoutSlot.Write(w, base, Row.Read(c));
    }
};

template<const auto& Row> constexpr TRowField<Row> FieldOf()
{
    return {};
}

// A value object owned through a unique_ptr member (plain or a declared field); nothing when the
// control has none.
template<typename C, typename M, typename Table> struct TOwned {
    M C::*member;
    std::size_t offset;
    Table table;

    constexpr std::size_t End() const { return offset + table.End(); }
    void ReadInto(const common::ByteReader& r, std::size_t base, C& c) const
    {
        if (const auto& p = Ptr(c.*member))
            table.ReadInto(r, base + offset, *p);
    }
    void Write(common::ByteWriter& w, std::size_t base, const C& c) const
    {
        if (const auto& p = Ptr(c.*member))
            table.Write(w, base + offset, *p);
    }

private:
    template<typename P> static const std::unique_ptr<P>& Ptr(const std::unique_ptr<P>& p) { return p; }
    template<typename P, typename O> static const std::unique_ptr<P>& Ptr(const TFieldValue<std::unique_ptr<P>, O>& p)
    {
        return p.Get();
    }
};

template<typename C, typename M, typename Table>
constexpr TOwned<C, M, Table> Owned(M C::*member, std::size_t offset, Table table)
{
    return TOwned<C, M, Table> {member, offset, table};
}

template<typename C> struct TStep {
    void (*write)(const C&, common::ByteWriter&);
    void (*apply)(C&, const common::ByteReader&);

    constexpr std::size_t End() const { return 0; }
    void ReadInto(const common::ByteReader& r, std::size_t /*base*/, C& c) const
    {
        if (apply != nullptr)
            apply(c, r);
    }
    void Write(common::ByteWriter& w, std::size_t /*base*/, const C& c) const
    {
        if (write != nullptr)
            write(c, w);
    }
};

template<typename C>
constexpr TStep<C> Step(void (*write)(const C&, common::ByteWriter&), void (*apply)(C&, const common::ByteReader&))
{
    return TStep<C> {write, apply};
}

template<typename C, typename MakeTable> void WriteOwn(const TDControl& control, common::ByteWriter& w)
{
    static constexpr auto table = MakeTable {}();
    table.Write(w, 0, static_cast<const C&>(control));
}

template<typename C, typename MakeTable> void ApplyOwn(TDControl& control, const common::ByteReader& r)
{
    static constexpr auto table = MakeTable {}();
    table.ReadInto(r, 0, static_cast<C&>(control));
}

// The binding of class C: `makeTable` is a captureless lambda that returns the class's own table.
template<typename C, typename MakeTable>
constexpr TLayoutBinding Bind(std::string_view className, const TLayoutBinding* base, TKindSet kinds, MakeTable)
{
    static_assert(MakeTable {}().End() <= LayoutSlots::kRecordSize, "a slot lies past the end of the record");
    return TLayoutBinding(className, base, kinds, &WriteOwn<C, MakeTable>, &ApplyOwn<C, MakeTable>);
}

} // namespace layout

} // namespace uiforge
