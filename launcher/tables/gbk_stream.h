#pragma once
// A data-table file's bytes: UTF-8 text converted to GBK and zlib-compressed in one pass over
// slices, so a large document needs no GBK copy; or GBK text compressed as it is.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace launchsmith {

// UTF-8 to GBK ("?" for what GBK lacks); runs of ASCII are copied as they are.
void AppendGbk(std::string_view utf8, std::string& out);

// The zlib stream (header, deflate data, Adler-32) at `level` of the GBK form of the text.
std::string CompressAsGbk(std::string_view utf8, int level);
// Compression level of the data-table files.
inline constexpr int kCfgDataZlibLevel = 2;

// A zlib stream at `level` of a head and a tail compressed apart, so that the tail can be
// compressed while it is still being written, before the head is known. The head's deflate data
// end at a sync point and the tail's start afresh; the stream inflates to head + tail.
class TSplitDeflater {
public:
    explicit TSplitDeflater(int level);
    ~TSplitDeflater();
    TSplitDeflater(const TSplitDeflater&) = delete;
    TSplitDeflater& operator=(const TSplitDeflater&) = delete;

    // The next bytes of the tail.
    void FeedTail(std::string_view bytes);
    // The whole stream; call once, after the last FeedTail.
    std::string Finish(std::string_view head);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace launchsmith
