#pragma once
// The published properties of the toolkit's classes, without run-time type information: each
// class has one table of descriptors (name, type, field, setter side effect, accessors), and a
// class's table chains to its base class's. The inspector and the tests read and write properties
// through these tables. The layout record does not: each class's slots in the record are its
// layout binding (layout_binding.h), a second table chained the same way.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "designer/widgets/field_value.h"
#include "designer/widgets/widget_types.h"

namespace uiforge {

class TPropertyTable;

// Anything with published properties: controls and the inspector's value objects.
class TPropertyHost {
public:
    virtual ~TPropertyHost() = default;
    virtual const TPropertyTable& Properties() const = 0;
};

enum class TPropKind : uint8_t { Integer, Boolean, Double, Text, Color, Enum, Object };

// A property value: integers, Booleans (0/1), colours and enumerated ordinals as int64; texts
// as bytes (GBK in the designer).
using TPropValue = std::variant<int64_t, double, std::string>;

struct TPropertyDescriptor {
    std::string_view Name;
    TPropKind Kind;
    std::string_view TypeName; // "Integer", "TImageLib", "TBaseVal", ...
    const TEnumNames* Enum; // names of an enumerated type; nullptr otherwise
    std::string_view Field; // the field the property reads and writes
    std::string_view SideEffect; // what the setter does besides storing; empty for a plain store
    TPropValue (*Get)(const TPropertyHost&);
    // False when the value does not fit the property (wrong kind, out of range); nullptr for an
    // object-typed property, whose object is edited in place.
    bool (*Set)(TPropertyHost&, const TPropValue&);
    TPropertyHost* (*Object)(TPropertyHost&); // object-typed properties only
};

// The pressed state a class publishes as "Downed": the inspector shows it, nothing writes it.
template<class C> TPropertyDescriptor DownedProperty()
{
    return TPropertyDescriptor {"Downed",
                                TPropKind::Boolean,
                                "Boolean",
                                nullptr,
                                "Downed",
                                "read-only",
                                [](const TPropertyHost& h) -> TPropValue {
                                    const C& c = static_cast<const C&>(h);
                                    bool downed;
                                    if constexpr (requires { c.Downed(); })
                                        downed = c.Downed();
                                    else
                                        downed = c.Downed;
                                    return int64_t(downed ? 1 : 0);
                                },
                                [](TPropertyHost&, const TPropValue&) { return false; },
                                nullptr};
}

class TPropertyTable {
public:
    constexpr TPropertyTable(std::string_view className, const TPropertyTable* parent,
                             std::span<const TPropertyDescriptor> own)
        : className_(className), parent_(parent), own_(own)
    {}

    std::string_view ClassName() const { return className_; }
    const TPropertyTable* Parent() const { return parent_; }
    std::span<const TPropertyDescriptor> Own() const { return own_; }
    // Case-insensitive; the class's own descriptors before its base class's.
    const TPropertyDescriptor* Find(std::string_view name) const;
    // Base class first, in publishing order.
    void ForEach(const std::function<void(const TPropertyDescriptor&)>& visit) const;
    bool InheritsFrom(std::string_view className) const;

private:
    std::string_view className_;
    const TPropertyTable* parent_;
    std::span<const TPropertyDescriptor> own_;
};

// Properties by path: "GUI0410", or through value objects "GUI0100.CWidth", "AniImage.ImageVal1.ImageIdx".
const TPropertyDescriptor* FindProperty(TPropertyHost& host, std::string_view path, TPropertyHost** owner = nullptr);
std::optional<TPropValue> GetProperty(TPropertyHost& host, std::string_view path);
bool SetProperty(TPropertyHost& host, std::string_view path, const TPropValue& value);

// ---- building descriptors ------------------------------------------------------------------

namespace props {

template<class T> TPropValue ToValue(const T& v);
template<class T, class O> TPropValue ToValue(const TFieldValue<T, O>& v)
{
    return ToValue(v.Get());
}
template<class T> TPropValue ToValue(const T& v)
{
    if constexpr (std::is_same_v<T, bool>)
        return int64_t(v ? 1 : 0);
    else if constexpr (std::is_enum_v<T>)
        return int64_t(static_cast<std::underlying_type_t<T>>(v));
    else if constexpr (std::is_floating_point_v<T>)
        return double(v);
    else if constexpr (std::is_same_v<T, std::string>)
        return v;
    else
        return int64_t(v);
}

// Converts a value for a field of type T; false when it does not fit (a number out of T's range too).
template<class T> bool FromValue(const TPropValue& value, T& out)
{
    if constexpr (std::is_same_v<T, std::string>) {
        if (const auto* s = std::get_if<std::string>(&value)) {
            out = *s;
            return true;
        }
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (const auto* d = std::get_if<double>(&value)) {
            out = T(*d);
            return true;
        }
        if (const auto* i = std::get_if<int64_t>(&value)) {
            out = T(*i);
            return true;
        }
        return false;
    } else {
        const auto* i = std::get_if<int64_t>(&value);
        if (i == nullptr)
            return false;
        if constexpr (std::is_same_v<T, bool>) {
            out = *i != 0;
        } else if constexpr (std::is_enum_v<T>) {
            if (*i < 0 || *i >= EnumNamesOf<T>().Count)
                return false;
            out = static_cast<T>(*i);
        } else {
            // A number the field cannot hold is refused: a store would keep other bits, another number.
            using Limits = std::numeric_limits<T>;
            const bool fits = std::is_signed_v<T> ? *i >= int64_t(Limits::min()) && *i <= int64_t(Limits::max())
                                                  : *i >= 0 && uint64_t(*i) <= uint64_t(Limits::max());
            if (!fits)
                return false;
            out = static_cast<T>(*i);
        }
        return true;
    }
}

template<class T> constexpr TPropKind KindOf()
{
    if constexpr (std::is_same_v<T, bool>)
        return TPropKind::Boolean;
    else if constexpr (std::is_enum_v<T>)
        return TPropKind::Enum;
    else if constexpr (std::is_floating_point_v<T>)
        return TPropKind::Double;
    else if constexpr (std::is_same_v<T, std::string>)
        return TPropKind::Text;
    else
        return TPropKind::Integer;
}

template<class T> const TEnumNames* EnumOf()
{
    if constexpr (std::is_enum_v<T>)
        return &EnumNamesOf<T>();
    else
        return nullptr;
}

template<class T> constexpr std::string_view TypeNameOf()
{
    if constexpr (std::is_same_v<T, bool>)
        return "Boolean";
    else if constexpr (std::is_floating_point_v<T>)
        return "Double";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, uint8_t>)
        return "Byte";
    else if constexpr (std::is_same_v<T, int8_t>)
        return "ShortInt";
    else
        return "Integer";
}

} // namespace props

} // namespace uiforge
