#pragma once
// A server's answer read as text, for judging a download that is no file at all and for naming
// what came instead of what was asked for. A text may open with a byte-order mark (UTF-8, UTF-16
// LE or BE); blanks are space, tab, CR and LF, in UTF-16 as whole two-byte units.
#include "common/text_codec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace launchsmith {

// Reads the start of a body as it arrives, in pieces of any size: its byte-order mark, then the
// blanks after it, up to the first unit that is no blank. What follows that unit is not looked at.
class TLeadingBlanks {
public:
    void Feed(std::string_view piece) { Scan(piece, false); }
    // The body is whole: a mark left unfinished and half a unit at the end are bytes of content.
    void End() { Scan({}, true); }
    // Something other than a mark and blanks has come.
    bool ContentSeen() const { return contentAt_ != kNone; }
    // Byte offset of the first unit that is no blank, in the body (mark included).
    std::uint64_t ContentAt() const { return contentAt_; }
    // The encoding the mark names; Gbk when there is none (or it is not read yet).
    common::TextEncoding Encoding() const { return encoding_; }

private:
    static constexpr std::uint64_t kNone = ~std::uint64_t(0);
    void Scan(std::string_view piece, bool last);

    std::string pending_; // not judged yet: the start of what may be a mark, or half a unit
    std::uint64_t pendingAt_ = 0; // its offset in the body
    bool markRead_ = false;
    bool ended_ = false;
    common::TextEncoding encoding_ = common::TextEncoding::Gbk;
    std::uint64_t contentAt_ = kNone;
};

// True when the body is nothing but a byte-order mark and blanks (or nothing at all): what a
// download script sends when it fails with its warnings switched off.
bool IsMarkAndBlanks(std::string_view body);

// True when the first character after the mark and blanks is "<": markup, whatever its encoding.
bool BeginsWithMarkup(std::string_view body);

// The first `maxChars` characters of a body from its first unit that is no blank (from its start
// when all is blank), readable in a status line, "…" when more follows. A marked body is read in
// the mark's encoding. An unmarked one is read as the update server's texts are: UTF-8 when it is
// well-formed, GBK otherwise; bytes that no text holds (control characters, bytes GBK cannot read)
// show it to be no text, and it is then shown byte by byte.
std::string AnswerHead(std::string_view body, std::size_t maxChars);

} // namespace launchsmith
