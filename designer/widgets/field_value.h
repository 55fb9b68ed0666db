#pragma once
// TFieldValue: the storage of one field of a widget class (`Owner`). Everyone reads it as the value it holds
// (it converts to `const T&`, compares like T, and `->` reaches into pointers and objects); only
// the class that declares it writes it, so every change goes through the class's setter, which is
// named in the class's field table.

#include <compare>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace uiforge {

class TDControl;
template<class C, class T, class Slot, class Setter, class Edit, class M> struct TFieldRow;

template<class T, class Owner> class TFieldValue;
template<class U> struct IsFieldValue : std::false_type {};
template<class T, class Owner> struct IsFieldValue<TFieldValue<T, Owner>> : std::true_type {};

template<class T, class Owner = TDControl> class TFieldValue {
public:
    TFieldValue() = default;
    TFieldValue(T value) : value_(std::move(value)) {} // NOLINT: the declaration's initial value
    // Copies are snapshots; user-provided so that a field never slips unconverted into `...`.
    TFieldValue(const TFieldValue& other) : value_(other.value_) {}

    operator const T&() const noexcept { return value_; } // NOLINT: read like the value itself
    // Texts also read as views.
    operator std::string_view() const noexcept // NOLINT
        requires std::is_same_v<T, std::string>
    {
        return value_;
    }
    const T& Get() const noexcept { return value_; }

    // Pointers and owning pointers hand on their target; other objects expose their members.
    decltype(auto) operator->() const noexcept
    {
        if constexpr (std::is_pointer_v<T>)
            return value_;
        else if constexpr (requires(const T& v) { v.operator->(); })
            return (value_);
        else
            return &value_;
    }
    decltype(auto) operator*() const noexcept requires(std::is_pointer_v<T> || requires(const T& v) { *v; })
    {
        return *value_;
    }
    explicit operator bool() const noexcept
        requires(!std::is_arithmetic_v<T> && !std::is_enum_v<T> && std::is_constructible_v<bool, const T&>)
    {
        return static_cast<bool>(value_);
    }

    // Read access to texts and lists without spelling Get().
    auto begin() const requires requires(const T& v) { v.begin(); }
    {
        return value_.begin();
    }
    auto end() const requires requires(const T& v) { v.end(); }
    {
        return value_.end();
    }
    auto rbegin() const requires requires(const T& v) { v.rbegin(); }
    {
        return value_.rbegin();
    }
    auto rend() const requires requires(const T& v) { v.rend(); }
    {
        return value_.rend();
    }
    decltype(auto) front() const requires requires(const T& v) { v.front(); }
    {
        return value_.front();
    }
    decltype(auto) back() const requires requires(const T& v) { v.back(); }
    {
        return value_.back();
    }
    auto size() const requires requires(const T& v) { v.size(); }
    {
        return value_.size();
    }
    bool empty() const requires requires(const T& v) { v.empty(); }
    {
        return value_.empty();
    }
    auto get() const requires requires(const T& v) { v.get(); }
    {
        return value_.get();
    }
    decltype(auto) operator[](std::size_t i) const requires requires(const T& v) { v[i]; }
    {
        return value_[i];
    }

    // Equality with anything T compares with, taken exactly as given: a template matches the other
    // operand without a conversion, so it always beats the built-in operators reached through the
    // conversion to T (which would otherwise tie with it, e.g. `int64 != TFieldValue<int32>`).
    // Numbers meet in their common type, as the built-in comparison would have them.
    template<class U>
    requires(!IsFieldValue<U>::value && requires(const T& t, const U& u) { t == u; }) friend bool
    operator==(const TFieldValue& a, const U& b)
    {
        if constexpr (std::is_arithmetic_v<T> && std::is_arithmetic_v<U>) {
            using C = std::common_type_t<T, U>;
            return static_cast<C>(a.value_) == static_cast<C>(b);
        } else {
            return a.value_ == b;
        }
    }
    template<class U, class O>
    requires requires(const T& t, const U& u) { t == u; }
    friend bool operator==(const TFieldValue& a, const TFieldValue<U, O>& b) { return a == b.Get(); }

private:
    // The declaring class writes its fields as plain values, and so do the rows it declares for
    // its stored, inspected and published fields (field_row.h); nobody else can.
    friend Owner;
    template<class C, class U, class Slot, class Setter, class Edit, class M> friend struct TFieldRow;
    TFieldValue& operator=(const TFieldValue& other)
    {
        value_ = other.value_;
        return *this;
    }
    TFieldValue& operator=(T value)
    {
        value_ = std::move(value);
        return *this;
    }
    T& Mutable() noexcept { return value_; }

    T value_ {};
};

} // namespace uiforge
