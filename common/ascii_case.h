#pragma once
// Case-insensitive text handling of ASCII letters only: "A"-"Z" meet "a"-"z", every other byte
// (GBK and UTF-8 bytes included) stands for itself. File names, keys and list entries compare so.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace common {

constexpr char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
constexpr char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

inline bool SameCharNoCase(char a, char b)
{
    return AsciiLower(a) == AsciiLower(b);
}

inline bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameCharNoCase);
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Position of the first occurrence of `pattern` in `text`; npos when absent, 0 for an empty pattern.
inline std::size_t FindNoCase(std::string_view text, std::string_view pattern)
{
    const auto it = std::search(text.begin(), text.end(), pattern.begin(), pattern.end(), SameCharNoCase);
    return it == text.end() && !pattern.empty() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

inline std::string ToLowerAscii(std::string_view text)
{
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), AsciiLower);
    return s;
}

inline std::string ToUpperAscii(std::string_view text)
{
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), AsciiUpper);
    return s;
}

} // namespace common
