/*
 * Reads a generated launcher back into its parts. TakeApartFile splits a file into the payload and
 * the trailing 1136-byte record, then hands both to TakeApart. TakeApart deciphers the record with
 * the pass phrase, checks its magic and reads the part table over the payload. It then opens part
 * 2 as a ZIP archive through ReadZip and part 6 as a zlib-packed file list whose lines are
 * deciphered section by section. Every failure goes through Fail, which stores the reason when
 * `error` is given and returns nothing, so the first check that fails ends the read.
 */
#include "tests/launcher/support/launcher_reader.h"

#include "common/block_ciphers.h"
#include "common/byte_io.h"
#include "common/text_codec.h"
#include "common/zlib_util.h"

#include <zlib.h>

namespace testsupport {
namespace {

constexpr std::size_t kRecordSize = 1136;
constexpr std::uint32_t kMagic = 0x00778899;
// The part table is seven (end, size) pairs of 8 bytes each starting at 1076, so it ends at 1076 +
// 56 = 1132, four bytes short of the record's end.
constexpr std::size_t kOffRandom = 1068, kOffBrandWord = 1072, kOffPartTable = 1076;
// Section k of the file list starts at the line equal to kMarkers[k], and the markers are only
// recognised in this order.
constexpr std::string_view kMarkers[4] = {";583V2_clientdat1", ";583V2_clientdat2", ";583V2_clientdat3",
                                          ";583V2_clientdat4"};
// kSectionKeys[k] keys the cipher for section k; a new cipher is made at each marker.
constexpr std::string_view kSectionKeys[4] = {"Kq3Zt_BuildIdx1", "Kq3Zt_BuildIdx2", "Kq3Zt_BuildIdx3",
                                              "Kq3Zt_BuildIdx4"};

// `error` may be null. The template argument only picks the optional type to return, so each
// caller writes Fail<ItsResult>.
template<typename T> std::optional<T> Fail(std::string* error, std::string what)
{
    if (error)
        *error = std::move(what);
    return std::nullopt;
}

// Window bits of -15 select raw deflate with no zlib header or trailer, as ZIP method 8 stores it.
// The output buffer is exactly `size` bytes and a single Z_FINISH call must end the stream. Data
// that would unpack to more than `size` fills the buffer without reaching the end, so inflate does
// not return Z_STREAM_END and the result is refused.
std::optional<std::string> InflateRaw(std::string_view packed, std::size_t size)
{
    std::string out(size, '\0');
    z_stream z {};
    if (inflateInit2(&z, -15) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&z, Z_FINISH);
    // Taken before inflateEnd, while z still holds the count of output space left.
    std::size_t produced = size - z.avail_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END || produced != size)
        return std::nullopt;
    return out;
}

// Splits on CR LF. A tail without CR LF is still kept as a line but clears `wellFormed`. Examples:
// "a\r\n\r\n" gives {"a", ""} and stays well formed; "a\r\nb" gives {"a", "b"} and is not well
// formed. Empty text gives no lines and stays well formed.
std::vector<std::string> SplitCrLf(std::string_view text, bool* wellFormed)
{
    std::vector<std::string> lines;
    *wellFormed = true;
    while (!text.empty()) {
        std::size_t end = text.find("\r\n");
        if (end == std::string_view::npos) {
            *wellFormed = false; // every line must be followed by CR LF
            lines.emplace_back(text);
            break;
        }
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    return lines;
}

} // namespace

std::optional<std::vector<ZipEntry>> ReadZip(std::string_view archive, std::string* error)
{
    using R = std::vector<ZipEntry>;
    common::ByteReader r(archive);
    if (archive.size() < 22)
        return Fail<R>(error, "archive shorter than its end record");
    std::size_t eocd = std::string_view::npos;
    // Scans backward from the last offset where a 22-byte end record fits. In a 100-byte archive,
    // `at` runs from 78 down to 0, and the match nearest the end wins.
    for (std::size_t at = archive.size() - 22 + 1; at-- > 0;)
        if (r.U32At(at) == 0x06054b50) {
            eocd = at;
            break;
        }
    if (eocd == std::string_view::npos)
        return Fail<R>(error, "no end of central directory");
    // Uses the total entry count at +10 and the directory's start offset at +16 of the end record.
    const std::size_t count = r.U16At(eocd + 10);
    std::size_t at = r.U32At(eocd + 16);
    R entries;
    for (std::size_t i = 0; i < count; ++i) {
        if (!r.Has(at, 46) || r.U32At(at) != 0x02014b50)
            return Fail<R>(error, "bad central directory entry");
        ZipEntry e;
        const std::uint16_t flags = r.U16At(at + 8);
        e.utf8Flag = (flags & 0x0800) != 0;
        e.method = r.U16At(at + 10);
        const std::uint32_t packedSize = r.U32At(at + 20), size = r.U32At(at + 24);
        const std::size_t nameLen = r.U16At(at + 28), extraLen = r.U16At(at + 30), commentLen = r.U16At(at + 32);
        // The central entry gives the local header's offset at +42. Its CRC is read later at +16.
        const std::size_t local = r.U32At(at + 42);
        if (!r.Has(at + 46, nameLen))
            return Fail<R>(error, "entry name past the end");
        e.name = r.BytesAt(at + 46, nameLen);
        if (!r.Has(local, 30) || r.U32At(local) != 0x04034b50)
            return Fail<R>(error, "bad local header of " + e.name);
        // Data starts after the local header's 30 fixed bytes plus its own name and extra lengths,
        // which need not equal the central entry's.
        const std::size_t data = local + 30 + r.U16At(local + 26) + r.U16At(local + 28);
        if (!r.Has(data, packedSize))
            return Fail<R>(error, "data of " + e.name + " past the end");
        std::string_view packed = archive.substr(data, packedSize);
        // Only stored (0) and deflated (8) entries are unpacked; any other method fails the whole
        // read.
        if (e.method == 0) {
            e.data = std::string(packed);
        } else if (e.method == 8) {
            auto unpacked = InflateRaw(packed, size);
            if (!unpacked)
                return Fail<R>(error, "cannot inflate " + e.name);
            e.data = std::move(*unpacked);
        } else {
            return Fail<R>(error, "unknown method of " + e.name);
        }
        // The CRC is checked over the unpacked bytes, so it covers both the data and the inflate
        // step.
        if (crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())) !=
            r.U32At(at + 16))
            return Fail<R>(error, "CRC of " + e.name);
        entries.push_back(std::move(e));
        // Each central entry is 46 fixed bytes followed by its name, extra field and comment.
        at += 46 + nameLen + extraLen + commentLen;
    }
    return entries;
}

std::optional<LauncherParts> TakeApart(std::string_view payload, std::string_view record, std::string_view passPhrase,
                                       std::string* error)
{
    using R = LauncherParts;
    if (record.size() != kRecordSize)
        return Fail<R>(error, "record is not 1136 bytes");
    LauncherParts out;
    out.plainRecord.assign(kRecordSize, '\0');
    // The whole record is deciphered in one call, keyed by the pass phrase converted to UTF-16LE.
    common::MarsDecryptBuf(record.data(), out.plainRecord.data(), kRecordSize, common::Utf8ToUtf16Le(passPhrase));
    common::ByteReader rec(out.plainRecord);
    out.magic = rec.U32At(0);
    if (out.magic != kMagic)
        return Fail<R>(error, "wrong magic");
    out.random = rec.I32At(kOffRandom);
    out.brandWord = rec.U32At(kOffBrandWord);
    // For example, a brand word of 0x12345678 gives 0x5678 ^ 0x1234 = 0x444C.
    out.brand = static_cast<std::uint16_t>((out.brandWord & 0xFFFF) ^ (out.brandWord >> 16));

    // The parts lie one after another in table order, without gaps, and fill the payload.
    std::uint64_t expectedStart = 0;
    // A (0,0) entry is unused and does not move expectedStart. Checking size > end first keeps end
    // - size from wrapping. For example, (100,100), (0,0), (160,60) place part 0 at bytes 0..99
    // and part 2 at 100..159, so the payload must be exactly 160 bytes.
    for (int i = 0; i < 7; ++i) {
        const std::uint32_t end = rec.U32At(kOffPartTable + 8 * i), size = rec.U32At(kOffPartTable + 8 * i + 4);
        out.table[i] = {end, size};
        if (end == 0 && size == 0)
            continue;
        if (size > end || end > payload.size())
            return Fail<R>(error, "part " + std::to_string(i) + " outside the payload");
        if (end - size != expectedStart)
            return Fail<R>(error, "part " + std::to_string(i) + " does not follow the part before it");
        expectedStart = end;
        // A zero-size part is kept as an empty string, except entry 6, which is kept only when it
        // has a block.
        if (size > 0 || i != 6)
            out.parts[i] = std::string(payload.substr(end - size, size));
    }
    if (expectedStart != payload.size())
        return Fail<R>(error, "payload holds bytes after the last part");
    // An unused (0,0) entry 6 passes this check only when the payload is empty.
    if (!(out.table[6].second > 0 || out.table[6].first == payload.size()))
        return Fail<R>(error, "file-list entry without a block must mark the end of the payload");

    if (out.parts[2]) {
        // ReadZip writes its own reason into `error`, so the result is only passed on here.
        auto entries = ReadZip(*out.parts[2], error);
        if (!entries)
            return std::nullopt;
        out.patchEntries = std::move(*entries);
    }
    if (out.parts[6]) {
        const std::string& block = *out.parts[6];
        // 0x78 is the zlib header's first byte for deflate with a 32 KiB window. The top two bits
        // of the second byte are the level bits, so 0x5E gives 1.
        if (block.size() < 2 || static_cast<unsigned char>(block[0]) != 0x78)
            return Fail<R>(error, "file-list block is not a zlib stream");
        out.fileListLevelBits = static_cast<unsigned char>(block[1]) >> 6;
        // Inflation is bounded at 64 MiB (64 << 20 = 67108864 bytes).
        auto text = common::ZlibInflate(block, 64u << 20);
        if (!text)
            return Fail<R>(error, "file-list block does not inflate");
        bool wellFormed = false;
        std::vector<std::string> lines = SplitCrLf(*text, &wellFormed);
        if (!wellFormed)
            return Fail<R>(error, "file-list line without CR LF");
        std::optional<common::Cfb8Stream> cipher;
        int section = -1;
        for (const std::string& line : lines) {
            // A marker that arrives out of order, or any marker line after section 3, is treated
            // as an ordinary enciphered line.
            if (section + 1 < 4 && line == kMarkers[section + 1]) {
                ++section;
                cipher.emplace(common::CipherKind::Mars, kSectionKeys[section]);
                out.fileList.push_back({line, {}});
                // The marker line itself goes only into fileList. fileListCipherLines gets an
                // empty vector here so its sections stay aligned with fileList.
                out.fileListCipherLines.emplace_back();
                continue;
            }
            if (section < 0)
                return Fail<R>(error, "file-list line before the first marker");
            out.fileListCipherLines.back().push_back(line);
            bool ok = true;
            std::string plain;
            // A package line is split at its first '|'. The name is deciphered before the password
            // by the same cipher object, and both parts are converted from GBK.
            if (section == 0) {
                std::size_t bar = line.find('|');
                if (bar == std::string::npos)
                    return Fail<R>(error, "package line without '|'");
                bool ok2 = true;
                std::string name = cipher->DecryptText(line.substr(0, bar), &ok);
                std::string password = cipher->DecryptText(line.substr(bar + 1), &ok2);
                ok = ok && ok2;
                plain = common::GbkToUtf8(name) + "|" + common::GbkToUtf8(password);
            } else {
                plain = common::GbkToUtf8(cipher->DecryptText(line, &ok));
            }
            if (!ok)
                return Fail<R>(error, "file-list line is not Base64");
            out.fileList.back().second.push_back(std::move(plain));
        }
        // All four markers must have been seen, in order.
        if (section != 3)
            return Fail<R>(error, "file-list block without its four sections");
    }
    return out;
}

// For a 5000-byte file, the payload is bytes 0..3863 and the record is bytes 3864..4999. A file of
// exactly 1136 bytes has an empty payload.
std::optional<LauncherParts> TakeApartFile(std::string_view fileBytes, std::string_view passPhrase, std::string* error)
{
    if (fileBytes.size() < kRecordSize)
        return Fail<LauncherParts>(error, "file shorter than a record");
    return TakeApart(fileBytes.substr(0, fileBytes.size() - kRecordSize),
                     fileBytes.substr(fileBytes.size() - kRecordSize), passPhrase, error);
}

} // namespace testsupport
