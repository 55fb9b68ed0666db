/*
 * Serves a WZL data file and its WZX index to micro-clients as raw records. Initialize must run
 * first. It reads the data file's header, derives the index path from the data file's folder and
 * stem, and calls LoadIndex, which fills m_IndexList with offsets and records their MD5.
 * GetWClientHeader and GetWClientImage then read from disk on each call. The header needs
 * FHeaderRead and the image lookup needs m_IndexList, so both answer nothing before a successful
 * Initialize.
 */
#include "common/vel2_wzl.h"

#include "common/digests.h"
#include "common/image_file_reads.h"
#include "common/paths.h"

#include <limits>
#include <stdexcept>

namespace common {

void TVel2Wzl::Initialize()
{
    if (FFileName.empty())
        throw std::runtime_error(std::string(kFileNameNotAssigned));
    lastError_.clear();
    // Reset before opening, so a failed re-initialisation leaves no earlier header flag or offsets
    // in place.
    FHeaderRead = false;
    m_IndexList.clear();
    if (auto path = FindFile(FFileName)) {
        // An already open stream is reused as it is; only a closed one is opened, with any failure
        // written to lastError_.
        if (m_FileStream.IsOpen() || m_FileStream.Open(*path, &lastError_)) {
            char raw[TWzlHeader::kSize];
            if (m_FileStream.ReadAt(0, sizeof raw, raw)) {
                imageMode_ = TImageMode::Vel2Wzl;
                FHeader = TWzlHeader::Read(ByteReader(raw, sizeof raw));
                FHeaderRead = true;
                FImageCount = FHeader.ImageCount;
                // For example, "Data/Prguse.wzl" gives "Data/Prguse.wzx".
                indexFileName_ = (path->parent_path() / (path->stem().string() + ".wzx")).string();
                LoadIndex();
            } else {
                lastError_ = "file shorter than the library header";
                m_FileStream.Close();
            }
        }
    }
    // Set even when the file is missing or too short, so callers get an initialised library that
    // answers nothing.
    FInitized = true;
}

bool TVel2Wzl::LoadIndex()
{
    m_IndexList.clear();
    auto path = FindFile(indexFileName_);
    ReadOnlyFile index;
    if (!path || !index.Open(*path))
        return false;

    // Take the offsets that the file holds whole, up to the data file's count.
    const uint64_t wanted = FHeader.ImageCount > 0 ? static_cast<uint64_t>(FHeader.ImageCount) : 0;
    // With the 48-byte header, a 58-byte file gives (58 - 48) / 4 = 2 offsets, and the trailing 2
    // bytes are dropped.
    const uint64_t present = index.Size() > TWzxHeader::kSize ? (index.Size() - TWzxHeader::kSize) / 4 : 0;
    const uint64_t count = std::min(wanted, present);
    std::string bytes;
    if (!index.ReadAt(TWzxHeader::kSize, static_cast<std::size_t>(count * 4), bytes))
        return false;
    // A short index is still loaded; the shortfall is only noted in lastError_.
    if (count < wanted)
        lastError_ = "index file holds fewer offsets than the library header counts";
    ByteReader r(bytes);
    m_IndexList.reserve(static_cast<std::size_t>(count));
    for (uint64_t i = 0; i < count; ++i)
        m_IndexList.push_back(r.U32At(static_cast<std::size_t>(i * 4)));
    indexesHash_ = BufferMD5Hex(bytes);
    return true;
}

std::optional<std::string> TVel2Wzl::GetWClientHeader() const
{
    if (!FHeaderRead)
        return std::nullopt;
    auto path = FindFile(indexFileName_);
    if (!path)
        return std::nullopt;
    std::optional<std::string> wzx = ReadWholeFile(*path, kMaxWzxFileSize);
    if (!wzx)
        return std::nullopt;
    ByteWriter w(kWzlClientHeaderSize);
    // Bytes 0-3 hold the image mode and bytes 4-7 the version. The data file's header follows from
    // byte 8, and the WZX file follows unchanged from kWzlClientHeaderSize.
    w.I32At(0, static_cast<int32_t>(imageMode_));
    w.I32At(4, kWClientHeaderVersion);
    FHeader.Write(w, 8);
    w.BytesAt(kWzlClientHeaderSize, *wzx);
    return w.ToString();
}

std::optional<TWClientImage> TVel2Wzl::GetWClientImage(int64_t nIndex) const
{
    if (nIndex < 0 || static_cast<uint64_t>(nIndex) >= m_IndexList.size())
        return std::nullopt;
    TWClientImage answer;
    TWImage& rec = answer.Record;
    rec.nType = static_cast<int32_t>(imageMode_);
    rec.nIndex = static_cast<int32_t>(nIndex);
    // A slot whose offset is under kWzlFirstImageOffset is answered, not refused, with only nType
    // and nIndex set.
    const uint32_t offset = m_IndexList[static_cast<std::size_t>(nIndex)];
    // Offsets are signed in the format: those from 2 GiB on count as empty like the small ones.
    if (static_cast<int32_t>(offset) < kWzlFirstImageOffset)
        return answer;

    std::optional<TWzlImageInfo> info = ReadWzlImageInfo(m_FileStream, offset);
    if (!info)
        return std::nullopt;
    rec.WzlInfo = *info;
    rec.nOffSet = offset;
    // A zero-area image is answered with its info and offset but no data.
    if (static_cast<int32_t>(rec.WzlInfo.nWidth) * rec.WzlInfo.nHeight == 0)
        return answer;
    std::optional<std::string> data = ReadWzlImageData(m_FileStream, offset, rec.WzlInfo);
    if (!data)
        return std::nullopt;
    answer.Buffer = std::move(*data);
    const int64_t length = static_cast<int64_t>(answer.Buffer.size());
    // nSize is the length of the stored data exactly as read, with no decoding.
    rec.nSize = static_cast<int32_t>(length);
    return answer;
}

} // namespace common
