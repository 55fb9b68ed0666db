#pragma once
// Layout bindings: how a widget class's members map to the slots of the layout record.
//
// Each widget class that has fields in the record has one binding, made from its field table
// (field_table.h) and chained to its base class's binding the way its property table chains. One
// walker writes a record from a control and applies a record to a control: it goes down the chain
// base first, and a class's own entries take part only when the control's ControlKind is one of
// the kinds the class binds (the kind areas of the record mean different things per kind).
//
// Besides the rows, a field table holds what a row cannot say:
//   Owned(&C::ptr, offset, table)  a value object the control owns, laid out by its own table
//   Step<C>(write, apply)          a value made from several members, or what applying does
//                                  besides storing (either may be nullptr)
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

// A step of the window kind: a centred window is centred in its parent when its record is applied.
void CentreInParent(TDControl& control, const common::ByteReader& r);

namespace layout {

template<typename... K> constexpr TKindSet Kinds(K... kinds)
{
    return TKindSet {((uint32_t {1} << kinds) | ...), false};
}
inline constexpr TKindSet kEveryKind {0, true};

using LayoutSlots::SlotValue;

enum TDirection : uint8_t { kBoth, kWriteOnly, kApplyOnly };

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

} // namespace layout

} // namespace uiforge
