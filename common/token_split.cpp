#include "common/token_split.h"

#include "common/text_codec.h"

#include <cstring>

namespace common {

namespace {

// True when the text reaches the limit counted in GBK bytes. A UTF-8 text is never longer in GBK,
// so only a text whose UTF-8 length reaches the limit needs converting. A failure counts as reached,
// which gives the empty results of a failed split.
bool ReachesLimit(std::string_view source, const TokenRule& rule)
{
    if (source.size() < rule.limit)
        return false;
    if (rule.charset == Charset::Gbk)
        return true;
    try {
        return Utf8ToGbk(source).size() >= rule.limit;
    } catch (...) {
        return true;
    }
}

} // namespace

TokenCut CutFirstToken(std::string_view source, const DividerSet& dividers, TokenRule rule)
{
    const std::size_t n = source.size();
    const std::string_view none = source.substr(n);
    if (ReachesLimit(source, rule))
        return {none, none};

    std::size_t i = 0;
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(source[i]);
        if (!dividers.Contains(c))
            break;
        if (!rule.skipEveryLeading && c != '\t' && c != ' ')
            return {source.substr(i, 0), source.substr(i + 1)};
    }
    if (i == n)
        return {none, none};

    const std::size_t start = i;
    if (const int single = dividers.Single(); single >= 0) {
        const void* hit = std::memchr(source.data() + i, single, n - i);
        i = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - source.data()) : n;
    } else {
        while (i < n && !dividers.Contains(static_cast<unsigned char>(source[i])))
            ++i;
    }
    std::string_view token = source.substr(start, i - start);
    // The token ends at a NUL byte, as a C buffer would.
    if (const std::size_t nul = token.find('\0'); nul != std::string_view::npos)
        token = token.substr(0, nul);
    return {token, i < n ? source.substr(i + 1) : none};
}

namespace {

// Copies the two parts out; the first part goes to `first`, the rest is answered. The rest is
// copied before `first` changes, since the caller may pass one string as both. A failure (out of
// memory) leaves both empty.
std::string Finish(std::string_view firstPart, std::string_view restPart, std::string& first)
{
    try {
        std::string rest(restPart);
        first.assign(firstPart);
        return rest;
    } catch (...) {
        first.clear();
        return {};
    }
}

// Byte length of the character that starts `text`.
std::size_t FirstCharLength(std::string_view text, Charset charset)
{
    if (text.empty())
        return 0;
    const auto b = static_cast<unsigned char>(text[0]);
    std::size_t len = 1;
    if (charset == Charset::Gbk)
        len = IsGbkLeadByte(b) ? 2 : 1;
    else if (b >= 0xF0)
        len = 4;
    else if (b >= 0xE0)
        len = 3;
    else if (b >= 0xC0)
        len = 2;
    return len < text.size() ? len : text.size();
}

// First occurrence of `needle` at or after `from` (a character boundary); npos when absent.
// An empty needle is never found.
std::size_t FindText(std::string_view hay, std::string_view needle, std::size_t from, Charset charset)
{
    if (needle.empty() || from > hay.size())
        return std::string_view::npos;
    if (charset == Charset::Utf8)
        return hay.find(needle, from);
    const std::size_t n = hay.size();
    for (std::size_t i = from; i + needle.size() <= n;) {
        if (hay[i] == needle[0] && hay.compare(i, needle.size(), needle) == 0)
            return i;
        i += (IsGbkLeadByte(static_cast<unsigned char>(hay[i])) && i + 1 < n) ? 2 : 1;
    }
    return std::string_view::npos;
}

} // namespace

std::string SplitToken(std::string_view source, std::string& token, const DividerSet& dividers)
{
    const TokenCut cut = CutFirstToken(source, dividers, kSplitTokenRule);
    return Finish(cut.token, cut.rest, token);
}

std::string SplitTokenSkipEmpty(std::string_view source, std::string& token, const DividerSet& dividers,
                                std::size_t limit, Charset charset)
{
    const TokenCut cut = CutFirstToken(source, dividers, TokenRule {limit, true, charset});
    return Finish(cut.token, cut.rest, token);
}

std::string CutToken(std::string_view source, std::string& token, const DividerSet& dividers)
{
    const TokenCut cut = CutFirstToken(source, dividers, kCutTokenRule);
    return Finish(cut.token, cut.rest, token);
}

Between ExtractBetweenView(std::string_view source, std::string_view left, std::string_view right, bool nested,
                           Charset charset)
{
    constexpr auto npos = std::string_view::npos;
    const std::string_view none = source.substr(source.size());
    const std::size_t leftAt = FindText(source, left, 0, charset);
    if (leftAt == npos)
        return {none, none};

    const std::string_view s = source.substr(leftAt + left.size());
    const std::size_t firstRight = FindText(s, right, 0, charset);
    if (firstRight == npos)
        return {none, source.substr(leftAt)};

    // 1-based positions from here on, so the nesting walk reads as the marker counting it is.
    std::size_t n = firstRight + 1;
    if (nested) {
        std::string_view t = s.substr(0, n - 1);
        std::size_t m = n;
        std::size_t sum = 0;
        for (std::size_t p; (p = FindText(t, left, 0, charset)) != npos;) {
            sum += p + 1;
            const std::size_t next = FindText(s, right, m + right.size() - 1, charset);
            m = next == npos ? 0 : next + 1;
            const std::size_t from = sum + left.size() - 1; // 0-based start of the next span
            t = (m != 0 && from < m - 1) ? s.substr(from, m - 1 - from) : std::string_view();
        }
        if (m > n)
            n = m;
    }
    const std::size_t restAt = n - 1 + FirstCharLength(s.substr(n - 1), charset);
    return {s.substr(0, n - 1), s.substr(restAt)};
}

std::string ExtractBetween(std::string_view source, std::string_view left, std::string_view right, std::string& inner)
{
    const Between b = ExtractBetweenView(source, left, right, false, Charset::Utf8);
    return Finish(b.inner, b.rest, inner);
}

std::string ExtractBetweenGbk(std::string_view source, std::string_view left, std::string_view right,
                              std::string& inner, bool nested)
{
    const Between b = ExtractBetweenView(source, left, right, nested, Charset::Gbk);
    return Finish(b.inner, b.rest, inner);
}

std::string UrlFileName(std::string_view url)
{
    static constexpr DividerSet kSeparators("/\\");
    std::string_view rest = url;
    std::string_view last;
    do {
        const TokenCut cut = SplitTokenView(rest, kSeparators);
        last = cut.token;
        rest = cut.rest;
    } while (!rest.empty());
    return std::string(last.substr(0, last.find('?')));
}

} // namespace common
