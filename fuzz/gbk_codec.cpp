// The text codecs: every encoding's detection, decoding and encoding on any bytes; any bytes come
// back whole through the GBK and UTF-8 readings, and well-formed UTF-8 through the UTF-16 forms.
#include "common/text_codec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)common::GbkToUtf8(bytes);
    (void)common::Utf8ToGbk(bytes);
    (void)common::Utf16LeToUtf8(bytes);
    (void)common::Utf16BeToUtf8(bytes);
    (void)common::GbkPrefixLength(bytes, size / 2);
    const std::string text = common::DecodeTextBytes(bytes);
    for (auto e : {common::TextEncoding::Gbk, common::TextEncoding::Utf8})
        if (common::EncodeText(common::DecodeText(bytes, e), e) != bytes)
            std::abort();
    if (common::IsValidUtf8(bytes)) {
        for (auto e : {common::TextEncoding::Utf8, common::TextEncoding::Utf8Bom, common::TextEncoding::Utf16LeBom,
                       common::TextEncoding::Utf16BeBom}) {
            if (common::DecodeText(common::EncodeText(bytes, e), e) != bytes)
                std::abort();
        }
    }
    (void)text;
    return 0;
}
