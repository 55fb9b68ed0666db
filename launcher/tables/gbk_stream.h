#pragma once
// A data-table file's bytes: UTF-8 text converted to GBK and zlib-compressed in one pass over
// slices, so a large document needs neither a GBK copy nor an output buffer of its own size.
#include <string>
#include <string_view>

namespace launchsmith {

// UTF-8 to GBK ("?" for what GBK lacks); runs of ASCII are copied as they are.
void AppendGbk(std::string_view utf8, std::string& out);

// The zlib stream (header, deflate data, Adler-32) at `level` of the GBK form of the text.
std::string CompressAsGbk(std::string_view utf8, int level);

} // namespace launchsmith
