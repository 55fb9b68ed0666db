/*
 * Opens a JPK package and serves its stored records. Initialize finds and opens the file,
 * deciphers the header with the password and takes the version from the title. LoadIndex then
 * reads the offset table, and in version 2 also builds the digest map, after which CreateCache
 * sizes the cache. GetWClientHeader and GetWClientImage read only from the loaded index and the
 * open file, so they answer nothing useful before a successful Initialize. CheckJpkPassword
 * repeats the header step alone, on a file it opens itself.
 */
#include "common/jpk_lib.h"

#include "common/ascii_case.h"
#include "common/digests.h"
#include "common/cipher_keys.h"
#include "common/paths.h"
#include "common/rc4.h"
#include "common/text_codec.h"

#include <limits>
#include <stdexcept>

namespace common {

TJpkLib::TJpkLib()
{
    FsPassWord = std::string(kDefaultJpkPassword);
    FIndexLength = 4;
    imageMode_ = TImageMode::Vel2Jpk;
}

TJpkHeader TJpkLib::DecipherHeader(std::string_view raw80, std::string_view password)
{
    // The password is turned into GBK bytes before it keys RC4. Any bytes that decipher are parsed
    // as a header even when the password was wrong, and the caller's title check tells the two
    // cases apart.
    std::optional<std::string> plain = Rc4DecryptBuffer(Utf8ToGbk(password), raw80);
    // An empty password keys nothing and deciphers nothing: the header stays empty, so no package
    // opens with it (not even one whose header was stored without encipherment).
    if (!plain)
        return TJpkHeader {};
    return TJpkHeader::Read(ByteReader(*plain));
}

std::optional<TImageMode> TJpkLib::ModeOfTitle(std::string_view title)
{
    // The version 2 title is tested first because it contains the version 1 title: "GameLib v2.0"
    // would also match "GameLib".
    if (title.find(kJpkTitleV2) != std::string_view::npos)
        return TImageMode::Vel2Jpkv2;
    if (title.find(kJpkTitleV1) != std::string_view::npos)
        return TImageMode::Vel2Jpk;
    return std::nullopt;
}

void TJpkLib::Initialize()
{
    // A second call on an open library closes it rather than reopening it.
    if (FInitized) {
        Finalize();
        return;
    }
    if (FFileName.empty())
        throw std::runtime_error(std::string(kFileNameNotAssigned));
    lastError_.clear();
    auto path = FindFile(FFileName);
    if (!path)
        return;
    // A stream that is already open is reused, so a call after an earlier failed one does not open
    // the file again.
    if (!m_FileStream.IsOpen() && !m_FileStream.Open(*path, &lastError_))
        return;

    std::string raw;
    if (!m_FileStream.ReadAt(0, TJpkHeader::kSize, raw)) {
        FboPasswordOk = false;
        lastError_ = "file shorter than the package header";
        return;
    }
    FHeader = DecipherHeader(raw, FsPassWord);
    std::optional<TImageMode> mode = ModeOfTitle(FHeader.Title.Text());
    if (!mode) {
        FboPasswordOk = false;
        return;
    }
    imageMode_ = *mode;
    FboPasswordOk = true;
    // ImageCount is unsigned in the header, and a value above INT32_MAX would turn negative in
    // FImageCount. Such a value is rejected while PasswordOk stays true.
    if (FHeader.ImageCount > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        lastError_ = "image count out of range";
        return;
    }
    FImageCount = static_cast<int32_t>(FHeader.ImageCount);
    // LoadIndex has already set LastError, and the library stays uninitialised with no images.
    if (!LoadIndex()) {
        FImageCount = 0;
        return;
    }
    CreateCache();
    FInitized = true;
}

bool TJpkLib::LoadIndex()
{
    m_IndexList.clear();
    FListStream.clear();
    FHashTable.clear();
    indexLoaded_ = false;
    // Example: 3 version 2 entries take 3 × 20 = 60 bytes, each a 4-byte offset followed by a
    // 16-byte digest; version 1 needs 3 × 4 = 12.
    FIndexLength = imageMode_ == TImageMode::Vel2Jpkv2 ? 20 : 4;

    const uint64_t count = FHeader.ImageCount;
    const uint64_t bytes = count * static_cast<uint64_t>(FIndexLength);
    // This is checked in 64 bits before any read, so a count or offset from the header cannot make
    // the read run past the real file.
    if (!m_FileStream.Contains(FHeader.IndexOffSet, bytes)) {
        lastError_ = "index lies outside the file";
        return false;
    }
    if (count > 0) {
        if (!m_FileStream.ReadAt(FHeader.IndexOffSet, static_cast<std::size_t>(bytes), FListStream)) {
            lastError_ = "index could not be read";
            return false;
        }
        ByteReader r(FListStream);
        m_IndexList.reserve(static_cast<std::size_t>(count));
        for (uint64_t i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(FIndexLength);
            const uint32_t offset = r.U32At(at);
            m_IndexList.push_back(offset);
            if (FIndexLength == 20) {
                // The 16 digest bytes after each offset become the map key in hex; IndexOfImageKey
                // lowers its input to match these keys.
                std::string key = BytesToHex(FListStream.data() + at + 4, 16, false);
                FHashTable.insert_or_assign(std::move(key),
                                            static_cast<uint32_t>(i)); // a repeated digest: the later entry
            }
        }
        indexesHash_ = BufferMD5Hex(FListStream);
    }
    indexLoaded_ = true;
    return true;
}

std::optional<uint32_t> TJpkLib::IndexOfImageKey(std::string_view hexDigest) const
{
    auto it = FHashTable.find(ToLowerAscii(hexDigest));
    if (it == FHashTable.end())
        return std::nullopt;
    return it->second;
}

std::optional<uint32_t> TJpkLib::OffsetOfImageKey(std::string_view hexDigest) const
{
    std::optional<uint32_t> index = IndexOfImageKey(hexDigest);
    if (!index)
        return std::nullopt;
    // The map only holds positions below the count, so the index always lies within m_IndexList.
    return m_IndexList[*index];
}

std::optional<std::string> TJpkLib::GetWClientHeader() const
{
    if (!indexLoaded_)
        return std::nullopt;
    // The block holds the mode at 0, the version at 4 and the 80 deciphered header bytes at 8,
    // with the raw index bytes from kJpkClientHeaderSize on.
    ByteWriter w(kJpkClientHeaderSize);
    w.I32At(0, static_cast<int32_t>(imageMode_));
    w.I32At(4, kWClientHeaderVersion);
    FHeader.Write(w, 8);
    w.BytesAt(kJpkClientHeaderSize, FListStream);
    return w.ToString();
}

std::optional<TWClientImage> TJpkLib::GetWClientImage(int64_t nIndex) const
{
    // Negative numbers are rejected before the cast, so they cannot wrap to a large unsigned
    // index.
    if (nIndex < 0 || static_cast<uint64_t>(nIndex) >= m_IndexList.size())
        return std::nullopt;
    TWClientImage answer;
    TWImage& rec = answer.Record;
    const uint32_t offset = m_IndexList[static_cast<std::size_t>(nIndex)];
    // Type, index and offset are filled in first, so an empty slot still comes back as a record
    // without bytes.
    rec.nType = static_cast<int32_t>(imageMode_);
    rec.nIndex = static_cast<int32_t>(nIndex);
    rec.nOffSet = offset;
    // Offsets are signed in the format: those from 2 GiB on count as empty like the small ones.
    if (static_cast<int64_t>(static_cast<int32_t>(offset)) < kJpkFirstImageOffset)
        return answer;

    char info[TJpkImageInfo::kSize];
    if (!m_FileStream.ReadAt(offset, sizeof info, info))
        return std::nullopt;
    rec.JpkInfo = TJpkImageInfo::Read(ByteReader(info, sizeof info));
    // An image of zero width or height has no stored bytes, so the record carries only its info.
    if (static_cast<int32_t>(rec.JpkInfo.nWidth) * rec.JpkInfo.nHeight == 0)
        return answer;
    const int32_t size = rec.JpkInfo.nSize;
    if (size < 0)
        return std::nullopt;
    // nSize is set only after the bytes were read whole, so a record never claims more bytes than
    // Buffer holds.
    if (size > 0 &&
        !m_FileStream.ReadAt(uint64_t(offset) + TJpkImageInfo::kSize, static_cast<std::size_t>(size), answer.Buffer))
        return std::nullopt;
    rec.nSize = size;
    return answer;
}

bool CheckJpkPassword(const std::string& fileName, std::string_view password)
{
    ReadOnlyFile file;
    std::error_code ec;
    auto path = FindExisting(std::filesystem::current_path(ec), fileName);
    if (!path || !file.Open(*path))
        return false;
    std::string raw;
    if (!file.ReadAt(0, TJpkHeader::kSize, raw))
        return false;
    TJpkHeader header = TJpkLib::DecipherHeader(raw, password);
    // The version 1 title is part of the version 2 title, so this single test accepts both
    // versions.
    return header.Title.Text().find(kJpkTitleV1) != std::string::npos;
}

} // namespace common
