// The server list file and its two other forms. First byte: 0 the list file (its byte-order
// mark or GBK; lines after the marker line enciphered under the list key), 1 the SDK back-end
// text (CAST-256 Base64 under the list-marker key, read back to lines), 2 the crypt tool on the
// lines (enciphering or deciphering, then the result read as a list). Size cap: the fuzzer's
// -max_len; the readers take any number of lines.
// fuzz-max-len: 16384
#include "common/text_lines.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/seeds.h"
#include "launcher/configurator/game_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace launchsmith;
    fuzzing::InputCursor in(data, size);
    const std::uint8_t mode = in.Byte() % 3;
    const std::string_view key = fuzzing::kSeedListKey;
    switch (mode) {
    case 0: {
        const common::TextLines file = common::DecodeTextLines(in.Rest());
        (void)LoadGameList(file.lines, key);
        break;
    }
    case 1: {
        const std::string plain = DecodeSdkBackendText(in.Rest());
        (void)LoadGameList(common::SplitLines(plain), key);
        break;
    }
    default: {
        const common::TextLines file = common::DecodeTextLines(in.Rest());
        const TListCryptResult once = CryptGameListLines(file.lines, key);
        (void)LoadGameList(once.Lines, key);
        (void)CryptGameListLines(once.Lines, key);
        break;
    }
    }
    return 0;
}
