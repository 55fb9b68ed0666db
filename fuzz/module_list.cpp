// Module lists as they are fetched: the bytes handed to the module reader (UTF-8, GBK or the
// look-alike form). The first byte chooses the bytes as they are or disguised in look-alike
// characters (so that the second reading is reached with valid documents), the rest is the
// document. Size cap: the reader refuses documents over kMaxOutsideJsonBytes and nesting deeper
// than kMaxJsonDepth before parsing.
// fuzz-max-len: 65536
#include "common/client_text_keys.h"
#include "common/text_codec.h"
#include "fuzz/fuzz_input.h"
#include "launcher/configurator/modinfo.h"

namespace {

// Every character that has a look-alike group becomes the group's member `member`.
std::string Disguise(std::string_view utf8, std::size_t member)
{
    const std::string le = common::Utf8ToUtf16Le(utf8);
    std::string out;
    for (std::size_t i = 0; i + 1 < le.size(); i += 2) {
        char16_t c =
            static_cast<char16_t>(static_cast<unsigned char>(le[i]) | (static_cast<unsigned char>(le[i + 1]) << 8));
        for (const auto& g : common::kLookAlikeGroups)
            if (g.symbol == c)
                c = g.chars[member % 4];
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return common::Utf16LeToUtf8(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::InputCursor in(data, size);
    const std::uint8_t mode = in.Byte();
    const std::string bytes = (mode & 0x80) ? Disguise(in.Rest(), mode) : std::string(in.Rest());
    launchsmith::TModinfo m;
    if (m.InitModinfo(bytes)) {
        (void)m.UpgradeSettings();
        (void)m.GameType();
        (void)m.FindItem(1);
    }
    return 0;
}
