/*
 * Reads and writes the layout file: a header followed by fixed-size records, each part ciphered
 * with RC4 under the GBK pass phrase. Decode deciphers the old-size header first to check the
 * magic. When that header reports the current version, Decode deciphers the longer header from the
 * start, then the counted records. Each outcome is a status, which LayoutReadMessage and
 * LayoutSaveMessage turn into user texts. Writing builds the bytes with EncodeLayoutFile and saves
 * them atomically.
 */
#include "designer/editor/layout_file.h"

#include "common/atomic_file.h"
#include "common/byte_io.h"
#include "common/file_at_name.h"
#include "common/rc4.h"

#include <exception>

namespace uiforge {

namespace {

constexpr std::string_view kReadErrorText = "GUI文件错误或密码不正确！";
constexpr std::string_view kNoRecordsText = "GUI界面文件保存失败，没有找到原件信息！";

LayoutReadResult Status(LayoutReadStatus s)
{
    LayoutReadResult r;
    r.status = s;
    return r;
}

// Each part of the file runs the key stream from its start.
std::optional<std::string> Cipher(std::string_view passPhraseGbk, std::string_view bytes)
{
    return common::Rc4EncryptBuffer(passPhraseGbk, bytes);
}

LayoutReadResult Decode(std::string_view file, std::string_view pass)
{
    // An empty pass phrase is reported as a wrong password, without deciphering anything.
    if (pass.empty())
        return Status(LayoutReadStatus::WrongMagicOrPassword);
    if (file.size() < TLayoutFileHeader::kOldSize)
        return Status(LayoutReadStatus::TooShort);

    // The key stream restarts for each part, so the first kOldSize deciphered bytes match the
    // start of either header; this lets the magic be checked before the version is known.
    std::optional<std::string> plain = Cipher(pass, file.substr(0, TLayoutFileHeader::kOldSize));
    if (!plain)
        return Status(LayoutReadStatus::WrongMagicOrPassword);
    TLayoutFileHeader header = TLayoutFileHeader::FromBytes(*plain);
    if (!header.HasMagic())
        return Status(LayoutReadStatus::WrongMagicOrPassword);

    std::size_t headerSize = TLayoutFileHeader::kOldSize;
    if (header.HasCurrentVersion()) {
        if (file.size() < TLayoutFileHeader::kSize)
            return Status(LayoutReadStatus::TooShort);
        headerSize = TLayoutFileHeader::kSize;
        // Deciphered again from byte 0 over the full header size, not continued from the old-size
        // bytes.
        plain = Cipher(pass, file.substr(0, headerSize));
        if (!plain)
            return Status(LayoutReadStatus::WrongMagicOrPassword);
        header = TLayoutFileHeader::FromBytes(*plain);
    }

    // A body needs one whole record at least, and as many as the header counts.
    const int32_t count = header.RecordCount();
    // If 2.5 records' worth of bytes follow the header, wholeRecords is 2 and a count of 3 is
    // TooShort. A count of 0 passes when at least one whole record is present, and yields no
    // records.
    const std::size_t wholeRecords = (file.size() - headerSize) / TLayoutRecord::kSize;
    if (wholeRecords == 0 || count < 0 || static_cast<std::size_t>(count) > wholeRecords)
        return Status(LayoutReadStatus::TooShort);

    // Only the counted records are deciphered; further records or a partial tail are ignored.
    const std::size_t used = static_cast<std::size_t>(count) * TLayoutRecord::kSize;
    const std::optional<std::string> body = Cipher(pass, file.substr(headerSize, used));
    if (!body)
        return Status(LayoutReadStatus::WrongMagicOrPassword);

    LayoutReadResult result;
    result.header = header;
    // Tells the caller the file had the shorter, older header.
    result.oldHeader = headerSize == TLayoutFileHeader::kOldSize;
    result.records.reserve(static_cast<std::size_t>(count));
    for (std::size_t off = 0; off < used; off += TLayoutRecord::kSize)
        result.records.push_back(TLayoutRecord::FromBytes(std::string_view(*body).substr(off, TLayoutRecord::kSize)));
    result.status = LayoutReadStatus::Loaded;
    return result;
}

} // namespace

std::string LayoutReadMessage(LayoutReadStatus status)
{
    switch (status) {
    // Each read failure gets the same text with its own code; Loaded and Missing give an empty
    // string.
    case LayoutReadStatus::Failed: return std::string(kReadErrorText) + "Code 1";
    case LayoutReadStatus::WrongMagicOrPassword: return std::string(kReadErrorText) + "Code 2";
    case LayoutReadStatus::TooShort: return std::string(kReadErrorText) + "Code 3";
    case LayoutReadStatus::Loaded:
    case LayoutReadStatus::Missing: break;
    }
    return {};
}

LayoutReadResult DecodeLayoutFile(std::string_view fileBytes, std::string_view passPhraseGbk)
{
    try {
        return Decode(fileBytes, passPhraseGbk);
    } catch (const std::exception&) {
        // Any std::exception raised while decoding becomes Failed instead of escaping.
        return Status(LayoutReadStatus::Failed);
    }
}

LayoutReadResult ReadLayoutFile(const std::filesystem::path& path, std::string_view passPhraseGbk)
{
    // The read is capped at kMaxLayoutFileBytes.
    common::FileRead read = common::ReadFileAtName(path, kMaxLayoutFileBytes);
    if (read.Holds == common::NameHolds::Nothing)
        return Status(LayoutReadStatus::Missing);
    if (read.Holds == common::NameHolds::Unusable) {
        LayoutReadResult result = Status(LayoutReadStatus::Failed);
        result.why = std::move(read.Why);
        return result;
    }
    LayoutReadResult result = DecodeLayoutFile(read.Bytes, passPhraseGbk);
    // The file's bytes are kept on the result whatever the decode status.
    result.fileBytes = std::move(read.Bytes);
    return result;
}

std::string LayoutSaveMessage(LayoutSaveStatus status)
{
    return status == LayoutSaveStatus::NoRecords ? std::string(kNoRecordsText) : std::string();
}

std::optional<std::string> EncodeLayoutFile(std::span<const TLayoutRecord> records, std::string_view passPhraseGbk,
                                            std::string_view packageListGbk, double saveTime)
{
    // WriteLayoutFile reports every nullopt from here as NoPassPhrase.
    if (passPhraseGbk.empty())
        return std::nullopt;
    const TLayoutFileHeader header =
        TLayoutFileHeader::ForSave(static_cast<int32_t>(records.size()), saveTime, packageListGbk);
    common::ByteWriter body;
    body.Buffer().reserve(records.size() * TLayoutRecord::kSize);
    for (const TLayoutRecord& r : records)
        body.Buffer().insert(body.Buffer().end(), r.Bytes().begin(), r.Bytes().end());

    const auto headerBytes = header.Bytes();
    // Header and body are ciphered separately, each from the key stream's start, matching Decode.
    std::optional<std::string> out =
        Cipher(passPhraseGbk, std::string_view(reinterpret_cast<const char*>(headerBytes.data()), headerBytes.size()));
    std::optional<std::string> cipheredBody = Cipher(
        passPhraseGbk, std::string_view(reinterpret_cast<const char*>(body.Buffer().data()), body.Buffer().size()));
    if (!out || !cipheredBody)
        return std::nullopt;
    out->append(*cipheredBody);
    return out;
}

LayoutSaveResult WriteLayoutFile(const std::filesystem::path& path, std::span<const TLayoutRecord> records,
                                 std::string_view passPhraseGbk, std::string_view packageListGbk, double saveTime)
{
    LayoutSaveResult result;
    // Checked before the pass phrase, so an empty layout reports NoRecords even without a phrase.
    if (records.empty()) {
        result.status = LayoutSaveStatus::NoRecords;
        return result;
    }
    std::optional<std::string> bytes = EncodeLayoutFile(records, passPhraseGbk, packageListGbk, saveTime);
    if (!bytes) {
        result.status = LayoutSaveStatus::NoPassPhrase;
        return result;
    }
    // On a failed save the status keeps LayoutSaveResult's default and error holds the reason.
    if (!common::SaveFileAtomic(path, *bytes, common::FileAccess::Normal, &result.error))
        return result;
    result.status = LayoutSaveStatus::Saved;
    // written holds the ciphered bytes exactly as saved.
    result.written = std::move(*bytes);
    return result;
}

std::string CommaText(std::span<const std::string> entries)
{
    // A single empty entry is written as "", while {"", ""} gives ",".
    if (entries.size() == 1 && entries[0].empty())
        return "\"\"";
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& e = entries[i];
        bool quote = false;
        for (char c : e) {
            const auto u = static_cast<unsigned char>(c);
            if (u == 0)
                break; // the scan ends at a terminator, as the list's text form does
            // Quotes, commas, spaces and control bytes force quoting; bytes from 0x80 up, as in
            // GBK text, do not.
            if (c == '"' || c == ',' || u <= ' ') {
                quote = true;
                break;
            }
        }
        if (i > 0)
            out += ',';
        if (!quote) {
            out += e;
            continue;
        }
        out += '"';
        // Inner quotes are doubled: He said "x" becomes "He said ""x""". The copy runs over the
        // whole entry, past any terminator.
        for (char c : e) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

} // namespace uiforge
