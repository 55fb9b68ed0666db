#pragma once
// Property descriptors made from the rows of a widget class's fields (field_row.h): the
// descriptor of a row under its published name or under one of its GUI codes, with the row's
// type, setter and side effect.

#include <string_view>
#include <type_traits>
#include <utility>

#include "designer/widgets/d_control.h"
#include "designer/widgets/field_row.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

namespace props {

// How a descriptor reaches the control from its host: the control itself, or the control of a
// value object.
struct TOnControl {
    static TDControl& Of(TPropertyHost& h) { return static_cast<TDControl&>(h); }
    static const TDControl& Of(const TPropertyHost& h) { return static_cast<const TDControl&>(h); }
};

template<const auto& Row, class Host> auto& RowObject(TPropertyHost& h)
{
    return static_cast<typename std::remove_cvref_t<decltype(Row)>::Class&>(Host::Of(h));
}

template<const auto& Row, class Host> TPropValue GetRow(const TPropertyHost& h)
{
    return ToValue(Row.Read(static_cast<const typename std::remove_cvref_t<decltype(Row)>::Class&>(Host::Of(h))));
}

template<const auto& Row, class Host> bool SetRow(TPropertyHost& h, const TPropValue& value)
{
    typename std::remove_cvref_t<decltype(Row)>::Type v {};
    if (!FromValue(value, v))
        return false;
    Row.Edited(RowObject<Row, Host>(h), std::move(v));
    return true;
}

// The descriptor of a field under `name` (its published name when none is given).
template<const auto& Row, class Host = TOnControl> TPropertyDescriptor RowField(std::string_view name = {})
{
    using T = typename std::remove_cvref_t<decltype(Row)>::Type;
    const TEnumNames* e = EnumOf<T>();
    const TPropKind kind = Row.IsColor ? TPropKind::Color : KindOf<T>();
    const std::string_view type = Row.IsColor ? std::string_view("TColor") : e ? e->TypeName : TypeNameOf<T>();
    return TPropertyDescriptor {name.empty() ? Row.Published : name,
                                kind,
                                type,
                                e,
                                Row.Name,
                                Row.SideEffect,
                                &GetRow<Row, Host>,
                                &SetRow<Row, Host>,
                                nullptr};
}

template<const auto& Row, class Host> bool StoreRow(TPropertyHost& h, const TPropValue& value)
{
    typename std::remove_cvref_t<decltype(Row)>::Type v {};
    if (!FromValue(value, v))
        return false;
    Row.Store(RowObject<Row, Host>(h), std::move(v));
    return true;
}

// The descriptor of a field under `name` that stores as the layout does, without the operation
// the row's published name and codes write through.
template<const auto& Row, class Host = TOnControl> TPropertyDescriptor RowStoredField(std::string_view name)
{
    TPropertyDescriptor d = RowField<Row, Host>(name);
    d.SideEffect = {};
    d.Set = &StoreRow<Row, Host>;
    return d;
}

// The descriptor of a field whose own setter (named in its row) does more than store.
template<const auto& Row, class Host = TOnControl> TPropertyDescriptor RowSetter(std::string_view sideEffect)
{
    TPropertyDescriptor d = RowField<Row, Host>();
    d.SideEffect = sideEffect;
    return d;
}

// A property that reads a field and writes it through an operation with more effect than the
// field's setter (SetFaceImage fits the control to the image).
template<const auto& Row, auto Operation, class Host = TOnControl>
TPropertyDescriptor RowOperation(std::string_view name, std::string_view sideEffect)
{
    TPropertyDescriptor d = RowField<Row, Host>(name);
    d.SideEffect = sideEffect;
    d.Set = [](TPropertyHost& h, const TPropValue& value) {
        typename std::remove_cvref_t<decltype(Row)>::Type v {};
        if (!FromValue(value, v))
            return false;
        (RowObject<Row, Host>(h).*Operation)(std::move(v));
        return true;
    };
    return d;
}

// The descriptor of a field under one of the GUI codes its row names (with the side effect of the
// row's own setter, if it has one).
template<const auto& Row, TPropCode Code, class Host = TOnControl>
TPropertyDescriptor RowCode(std::string_view sideEffect = {})
{
    static_assert(Row.CodeList.Holds(Code), "the field's row does not name this code");
    TPropertyDescriptor d = RowField<Row, Host>(PropertyCodeInfo(Code).Name);
    if (!sideEffect.empty())
        d.SideEffect = sideEffect;
    return d;
}

} // namespace props

} // namespace uiforge
