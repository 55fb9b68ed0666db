#include "launcher/configurator/answer_text.h"

#include "common/text_helpers.h"

#include <algorithm>

namespace launchsmith {

namespace {

using common::TextEncoding;

std::size_t UnitWidth(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom ? 2 : 1;
}

// The unit at `at`: a byte, or a UTF-16 unit in the mark's byte order. The caller checks that it is
// whole.
char32_t UnitAt(std::string_view bytes, std::size_t at, TextEncoding encoding)
{
    const auto a = static_cast<unsigned char>(bytes[at]);
    if (UnitWidth(encoding) == 1)
        return a;
    const auto b = static_cast<unsigned char>(bytes[at + 1]);
    return encoding == TextEncoding::Utf16LeBom ? char32_t(a | b << 8) : char32_t(a << 8 | b);
}

bool IsBlankUnit(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Fewer bytes than the longest mark that could still become one.
bool MayOpenMark(std::string_view bytes)
{
    return bytes.size() < 3 &&
           (std::string_view("\xEF\xBB\xBF").starts_with(bytes) || bytes == "\xFF" || bytes == "\xFE");
}

// A body read as text: past its byte-order mark, UTF-16 by its units, anything else by bytes.
class TBodyText {
public:
    explicit TBodyText(std::string_view body)
    {
        TLeadingBlanks lead;
        lead.Feed(body);
        lead.End();
        encoding_ = lead.Encoding();
        const std::size_t mark = common::ByteOrderMark(encoding_).size();
        bytes_ = body.substr(mark);
        start_ = lead.ContentSeen() ? static_cast<std::size_t>(lead.ContentAt()) - mark : bytes_.size();
    }
    bool BeginsWithMarkup() const
    {
        return start_ + UnitWidth(encoding_) <= bytes_.size() && UnitAt(bytes_, start_, encoding_) == '<';
    }
    std::string Head(std::size_t maxChars) const
    {
        const std::string_view from = bytes_.substr(start_ < bytes_.size() ? start_ : 0);
        switch (encoding_) {
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Bom: return common::PrintableHead(from, maxChars);
        case TextEncoding::Utf16LeBom:
        case TextEncoding::Utf16BeBom: {
            // Enough units for one character more than is shown, so that "…" tells of the rest.
            const std::size_t take = std::min(from.size(), (maxChars + 1) * 4);
            return common::PrintableHead(common::DecodeText(from.substr(0, take), encoding_), maxChars);
        }
        case TextEncoding::Gbk: break;
        }
        return UnmarkedHead(from, maxChars);
    }

private:
    static std::string UnmarkedHead(std::string_view from, std::size_t maxChars)
    {
        // Bytes enough for one character more than is shown in either encoding; a character cut
        // at the end of them is never shown.
        const std::string_view window = from.substr(0, std::min(from.size(), (maxChars + 1) * 4));
        const bool cut = window.size() < from.size();
        if (WellFormedUtf8(window, cut))
            return common::PrintableHead(from, maxChars);
        const std::string gbk = common::GbkToUtf8(window);
        if (!ReadsAsText(window, gbk, cut))
            return common::PrintableHead(from, maxChars);
        return common::PrintableHead(gbk, maxChars);
    }
    static bool WellFormedUtf8(std::string_view window, bool cut)
    {
        const std::size_t mayDrop = cut ? std::min<std::size_t>(3, window.size()) : 0;
        for (std::size_t drop = 0; drop <= mayDrop; ++drop)
            if (common::IsValidUtf8(window.substr(0, window.size() - drop)))
                return true;
        return false;
    }
    // No control character but blanks, and every byte read as GBK: a byte it cannot read comes
    // back as an escape (ED B2 xx or ED B3 xx), allowed only as the pair cut at the window's end.
    static bool ReadsAsText(std::string_view window, std::string_view gbk, bool cut)
    {
        for (const char ch : window) {
            const auto c = static_cast<unsigned char>(ch);
            if ((c < 0x20 && !IsBlankUnit(c)) || c == 0x7F)
                return false;
        }
        const std::size_t escape = std::min(gbk.find("\xED\xB2"), gbk.find("\xED\xB3"));
        return escape == std::string_view::npos || (cut && escape + 3 == gbk.size());
    }

    TextEncoding encoding_ = TextEncoding::Gbk;
    std::string_view bytes_;
    std::size_t start_ = 0;
};

} // namespace

void TLeadingBlanks::Scan(std::string_view piece, bool last)
{
    if (ContentSeen() || ended_)
        return;
    ended_ = last;
    std::string joined;
    std::string_view bytes = piece;
    if (!pending_.empty()) {
        joined = pending_ + std::string(piece);
        bytes = joined;
    }
    std::size_t at = 0;
    if (!markRead_) {
        if (!last && MayOpenMark(bytes)) {
            pending_.assign(bytes);
            return;
        }
        encoding_ = common::DetectByteOrderMark(bytes);
        at = common::ByteOrderMark(encoding_).size();
        markRead_ = true;
    }
    const std::size_t width = UnitWidth(encoding_);
    for (; at + width <= bytes.size(); at += width)
        if (!IsBlankUnit(UnitAt(bytes, at, encoding_))) {
            contentAt_ = pendingAt_ + at;
            pending_.clear();
            return;
        }
    if (last && at < bytes.size()) {
        contentAt_ = pendingAt_ + at; // half a unit: a byte that is no blank
        pending_.clear();
        return;
    }
    pendingAt_ += at;
    pending_.assign(bytes.substr(at));
}

bool IsMarkAndBlanks(std::string_view body)
{
    TLeadingBlanks lead;
    lead.Feed(body);
    lead.End();
    return !lead.ContentSeen();
}

bool BeginsWithMarkup(std::string_view body)
{
    return TBodyText(body).BeginsWithMarkup();
}

std::string AnswerHead(std::string_view body, std::size_t maxChars)
{
    return TBodyText(body).Head(maxChars);
}

} // namespace launchsmith
