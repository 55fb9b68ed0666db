#pragma once
// Cutting the first token off a text at a set of divider bytes, and extracting the text between
// two markers. These run inside parsing loops and on request paths: the *View forms answer views
// into the source and never allocate; the string forms are the classic "token out, rest back" calls.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// A set of divider bytes, compared by exact byte value. Build it once outside a hot loop.
class DividerSet {
public:
    constexpr DividerSet() = default;
    // Implicit on purpose: SplitToken(s, token, ",") reads as the classic call does.
    constexpr DividerSet(const char* dividers) : DividerSet(std::string_view(dividers)) {}
    DividerSet(const std::string& dividers) : DividerSet(std::string_view(dividers)) {}
    constexpr DividerSet(std::string_view dividers)
    {
        for (char c : dividers) {
            const auto b = static_cast<unsigned char>(c);
            if (!Contains(b))
                ++count_;
            bits_[b >> 6] |= std::uint64_t(1) << (b & 63);
            last_ = b;
        }
    }
    constexpr bool Contains(unsigned char b) const { return (bits_[b >> 6] >> (b & 63)) & 1; }
    // The divider byte when the set holds exactly one, else -1.
    constexpr int Single() const { return count_ == 1 ? last_ : -1; }

private:
    std::array<std::uint64_t, 4> bits_ {};
    int count_ = 0;
    unsigned char last_ = 0;
};

// How a text is walked when looking for markers: UTF-8 is self-synchronising, so a byte search is
// exact; in GBK a marker may only match where a character starts (an ASCII byte can be the second
// half of a double-byte character).
enum class Charset { Utf8, Gbk };

// How a member of the splitter family treats its input.
struct TokenRule {
    std::size_t limit; // inputs of this many bytes or more give an empty token and rest
    bool skipEveryLeading; // false: only TAB and blank are skipped in leading position
    // The limit counts bytes of the GBK text: a UTF-8 text is measured by its length in GBK.
    Charset charset = Charset::Utf8;
};

inline constexpr std::size_t kSplitTokenLimit = 204799;
inline constexpr std::size_t kUiForgeSplitTokenLimit = 153599;
inline constexpr std::size_t kCutTokenLimit = 32766;

inline constexpr TokenRule kSplitTokenRule {kSplitTokenLimit, false};
inline constexpr TokenRule kSplitTokenSkipEmptyRule {kSplitTokenLimit, true};
inline constexpr TokenRule kCutTokenRule {kCutTokenLimit, true, Charset::Gbk};

struct TokenCut {
    std::string_view token;
    std::string_view rest;
};

// The one splitting algorithm; `token` and `rest` point into `source`.
TokenCut CutFirstToken(std::string_view source, const DividerSet& dividers, TokenRule rule);

inline TokenCut SplitTokenView(std::string_view source, const DividerSet& dividers)
{
    return CutFirstToken(source, dividers, kSplitTokenRule);
}
inline TokenCut SplitTokenSkipEmptyView(std::string_view source, const DividerSet& dividers,
                                        std::size_t limit = kSplitTokenLimit, Charset charset = Charset::Utf8)
{
    return CutFirstToken(source, dividers, TokenRule {limit, true, charset});
}

// The classic calls copy the rest out each time; a loop over a long text should walk it with the
// *View forms instead.
//
// Leading TAB and blank dividers are skipped; any other leading divider gives an empty token and
// the text after it as the rest.
std::string SplitToken(std::string_view source, std::string& token, const DividerSet& dividers);
// Every leading divider is skipped. The designer passes kUiForgeSplitTokenLimit and Charset::Gbk.
std::string SplitTokenSkipEmpty(std::string_view source, std::string& token, const DividerSet& dividers,
                                std::size_t limit = kSplitTokenLimit, Charset charset = Charset::Utf8);
// The widget toolkit's splitter (GBK texts): every leading divider skipped, smaller input limit.
std::string CutToken(std::string_view source, std::string& token, const DividerSet& dividers);

struct Between {
    std::string_view inner;
    std::string_view rest;
};

// Finds the first `left`, then the first `right` after it: `inner` is the text between them and
// `rest` what follows the first character of `right`. When `right` is missing, `inner` is empty and
// `rest` runs from `left` to the end; when `left` is missing, both are empty. With `nested`, inner
// pairs of single-character markers are kept inside `inner`.
Between ExtractBetweenView(std::string_view source, std::string_view left, std::string_view right, bool nested = false,
                           Charset charset = Charset::Utf8);

// The launcher's form (UTF-8 texts).
std::string ExtractBetween(std::string_view source, std::string_view left, std::string_view right, std::string& inner);
// The designer's form: GBK texts, optional nesting.
std::string ExtractBetweenGbk(std::string_view source, std::string_view left, std::string_view right,
                              std::string& inner, bool nested);

// Last segment of a URL or path, split at "/" and "\" as SplitToken does, cut before any "?".
std::string UrlFileName(std::string_view url);

} // namespace common
