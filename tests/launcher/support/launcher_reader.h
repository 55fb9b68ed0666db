#pragma once
// Takes a generated launcher apart the way the launcher template on a player's machine would:
// deciphers the configuration record, checks its magic and brand word, walks the part table over
// the payload, opens the patch archive and deciphers the file-list sections. Written from the file
// layouts alone, apart from the generator's code (only the cipher primitives are shared).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct ZipEntry {
    std::string name;
    bool utf8Flag = false; // general purpose bit 11
    std::uint16_t method = 0;
    std::string data; // unpacked
};

struct LauncherParts {
    std::string plainRecord; // the 1136 deciphered bytes
    std::uint32_t magic = 0;
    std::uint32_t brandWord = 0;
    std::uint16_t brand = 0; // low half xor high half of the brand word
    std::int32_t random = 0;
    std::array<std::pair<std::uint32_t, std::uint32_t>, 7> table {}; // (end, size)
    std::array<std::optional<std::string>, 7> parts; // bytes of each written part
    // Filled when the patch part is present.
    std::vector<ZipEntry> patchEntries;
    // Filled when the file-list part is present: the zlib header's level bits, and per section the
    // marker and the deciphered lines (section 1: "name|password"), as UTF-8.
    int fileListLevelBits = -1;
    std::vector<std::pair<std::string, std::vector<std::string>>> fileList;
    // The enciphered lines as stored, per section.
    std::vector<std::vector<std::string>> fileListCipherLines;
};

// `payload`: the bytes the part offsets count from; `record`: the 1136 enciphered record bytes.
// Nothing, with `error`, when anything does not fit.
std::optional<LauncherParts> TakeApart(std::string_view payload, std::string_view record, std::string_view passPhrase,
                                       std::string* error);
// A file whose last 1136 bytes are the record and whose payload is everything before.
std::optional<LauncherParts> TakeApartFile(std::string_view fileBytes, std::string_view passPhrase, std::string* error);

// The entries of a ZIP archive, from its central directory.
std::optional<std::vector<ZipEntry>> ReadZip(std::string_view archive, std::string* error);

} // namespace testsupport
