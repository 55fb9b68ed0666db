// Resource list files (JpkList.txt and the one-path-per-line lists) and the address block lists.
#include "common/resource_lists.h"
#include "common/text_lines.h"
#include "resource_server/ip_filter.h"

// Decoding the whole input as a text file yields its lines and the encoding it was read in, and
// JoinLines later writes those same lines back in that encoding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const common::TextLines file = common::DecodeTextLines(bytes);
    // path and password are reused across lines, so a line that fails to parse may leave the
    // values of an earlier line in them.
    std::string path, password;
    // Every line goes to every parser, whether or not it has that parser's form, because one input
    // may be either a package list or an address list.
    for (const std::string& line : file.lines) {
        (void)common::ParseJpkListLine(line, path, password);
        (void)microdepot::ParseIPv4(line);
        (void)microdepot::ParsePeerAddress(line);
        (void)microdepot::ParseIPRange(line);
    }
    (void)common::JoinLines(file.lines, file.encoding);
    return 0;
}
