/*
 * TJSkin reads and writes the .JSkin format. A factory binds it to a file or to a compressed
 * buffer; Initialize inflates the body, checks every count and size against the bytes present,
 * decodes the pictures, and keeps the result only once the whole file has been read. records_ owns
 * the component records, and compList_ files raw pointers to them by kind identifier. images_
 * holds decoded pictures indexed like imageList_. WriteImage rebuilds the body with BuildBody,
 * compresses it and saves it atomically, while AddSkinGraphic and AddSkinComp append to a loaded
 * skin.
 */
#include "launcher/skin_editor/jskin.h"

#include "launcher/skin_editor/skin_records.h"

#include "common/atomic_file.h"
#include "common/byte_io.h"
#include "common/file_at_name.h"
#include "common/paths.h"
#include "common/read_only_file.h"
#include "common/system_error_words.h"
#include "common/zlib_util.h"

#include <cerrno>
#include <system_error>

namespace launchsmith {

std::unique_ptr<TJSkin> TJSkin::FromFile(std::filesystem::path fileName, TPictureDecoder decoder)
{
    return std::unique_ptr<TJSkin>(new TJSkin(std::move(fileName), {}, false, std::move(decoder)));
}

std::unique_ptr<TJSkin> TJSkin::FromMemory(std::string compressed, TPictureDecoder decoder)
{
    return std::unique_ptr<TJSkin>(new TJSkin({}, std::move(compressed), true, std::move(decoder)));
}

// An empty decoder passed in explicitly is replaced by DecodePngPicture, so decoder_ is never
// empty.
TJSkin::TJSkin(std::filesystem::path fileName, std::string buffer, bool fromMemory, TPictureDecoder decoder)
    : fileName_(std::move(fileName)),
      buffer_(std::move(buffer)),
      fromMemory_(fromMemory),
      decoder_(decoder ? std::move(decoder) : TPictureDecoder(DecodePngPicture))
{}

void TJSkin::Initialize()
{
    // 1. The compressed bytes: the memory buffer, or the whole file when there is one.
    std::string compressed;
    if (fromMemory_) {
        // A copy, so buffer_ survives and Initialize can read the same bytes again.
        compressed = buffer_;
    } else {
        // Only a name with nothing at it is a new skin. A folder (or a link to nothing) under the
        // skin's name would otherwise open as an empty editor without a word.
        common::FileRead read = common::ReadFileAtName(fileName_, kMaxSkinFileBytes);
        if (read.Holds == common::NameHolds::Nothing)
            return;
        // The header is reset before any refusal below, so a file that cannot be read leaves no
        // earlier header behind.
        header_ = {};
        if (read.Holds == common::NameHolds::Unusable) {
            // The read reports its reason as words, so the message is chosen by comparing them
            // with the system's words for EFBIG and EISDIR.
            if (read.Why == common::SystemErrorWords(EFBIG))
                throw TSkinError(std::string(kMsgSkinTooLarge));
            if (read.Why == common::SystemErrorWords(EISDIR) || read.Why == common::kNotARegularFile)
                throw TSkinError(std::string(kMsgSkinNotAFile) + fileName_.string());
            throw TSkinError(std::string(kMsgSkinUnreadable) + "（" + read.Why + "）");
        }
        compressed = std::move(read.Bytes);
    }

    // 2. One zlib stream, unpacked to at most the body cap.
    common::InflateError inflateError = common::InflateError::None;
    // The unpacked body is capped at kMaxSkinBodyBytes; exceeding the cap gives the too-large
    // message, and any other inflate failure gives the damaged-file message.
    std::optional<std::string> body = common::ZlibInflate(compressed, kMaxSkinBodyBytes, 0, &inflateError);
    if (!body) {
        throw TSkinError(
            std::string(inflateError == common::InflateError::TooLarge ? kMsgSkinTooLarge : kMsgSkinInflate));
    }
    const common::ByteReader reader(*body);
    TKVImageHeader header = ReadSkinHeader(reader);

    // 3. Another title: nothing is loaded, and that is no error.
    if (!HasSkinTitle(header)) {
        // The header is kept so the found title can be inspected; records and pictures are left as
        // they were.
        header_ = header;
        return;
    }
    // This check comes after the title test, so a short body carrying another title is not an
    // error.
    if (body->size() < TKVImageHeader::kSize)
        throw TSkinError(std::string(kMsgSkinTruncated));

    // 4. Records, each count and size checked against the bytes that are there before anything is
    //    taken; everything is built aside and only kept when the whole file has been read.
    std::size_t pos = TKVImageHeader::kSize;
    // Negative counts count as zero.
    const std::size_t compCount = header.CompCount > 0 ? static_cast<std::size_t>(header.CompCount) : 0;
    // Dividing the remaining bytes instead of multiplying the count cannot overflow. For example,
    // a 200-byte body leaves 144 bytes after the 56-byte header, which is room for 144 / 72 = 2
    // records, so a CompCount of 3 throws.
    if (compCount > (body->size() - pos) / TCompInfo::kSize)
        throw TSkinError(std::string(kMsgSkinTruncated));
    std::vector<TCompInfo> records;
    records.reserve(compCount);
    for (std::size_t i = 0; i < compCount; ++i, pos += TCompInfo::kSize)
        records.push_back(ReadCompInfo(reader, pos));

    // 5. and 6. Picture entries, each decoded into its slot.
    const std::size_t imageCount = header.ImageCount > 0 ? static_cast<std::size_t>(header.ImageCount) : 0;
    // Each entry needs at least its 8-byte head, so this bounds the count before anything is
    // reserved; each entry's data is checked again inside the loop.
    if (imageCount > (body->size() - pos) / TImageBuffer::kHeadSize)
        throw TSkinError(std::string(kMsgSkinTruncated));
    std::vector<TImageBuffer> entries;
    std::vector<TSkinPicturePtr> pictures;
    entries.reserve(imageCount);
    pictures.reserve(imageCount);
    for (std::size_t i = 0; i < imageCount; ++i) {
        if (!reader.Has(pos, TImageBuffer::kHeadSize))
            throw TSkinError(std::string(kMsgSkinTruncated));
        TImageBuffer entry;
        entry.ComType = reader.U8At(pos);
        entry.nIndex = reader.U8At(pos + 1);
        // Bytes 2 and 3 of the head are the padding that BuildBody writes as zero.
        entry.Size = reader.I32At(pos + 4);
        pos += TImageBuffer::kHeadSize;
        // A negative size is refused before the cast, which would otherwise turn it into a huge
        // unsigned length.
        if (entry.Size < 0 || !reader.Has(pos, static_cast<std::size_t>(entry.Size)))
            throw TSkinError(std::string(kMsgSkinTruncated));
        entry.Buffer = reader.BytesAt(pos, static_cast<std::size_t>(entry.Size));
        pos += static_cast<std::size_t>(entry.Size);
        // Any exception from the decoder becomes a TSkinError, so callers catch a single type.
        try {
            pictures.push_back(decoder_(entry.Buffer));
        } catch (const std::exception&) {
            throw TSkinError(std::string(kMsgSkinPicture));
        }
        entries.push_back(std::move(entry));
    }

    // 7. The whole file was read: keep it.
    Clear();
    for (TCompInfo& rec : records)
        AddComp(std::move(rec));
    imageList_ = std::move(entries);
    images_ = std::move(pictures);
    header_ = header;
}

int TJSkin::IndexOfKind(std::uint8_t kind) const
{
    // AddComp and Clear change records_ and compList_ together, so this index is also a valid
    // index into records_.
    return compList_.IndexOf(GetCompTypeName(kind));
}

std::string TJSkin::GetJSkin() const
{
    std::filesystem::path name = fileName_.filename();
    // A name without an extension gets one: "Login" becomes "Login.JSkin".
    name.replace_extension(".JSkin");
    return name.string();
}

const TCompInfo* TJSkin::GetBackInfo() const
{
    for (const auto& rec : records_) {
        if (rec->ComType == lcBack)
            return rec.get();
    }
    return nullptr;
}

TSkinPicturePtr TJSkin::GetImage(std::uint8_t kind, std::uint8_t state) const
{
    for (std::size_t i = 0; i < imageList_.size(); ++i) {
        if (imageList_[i].ComType == kind && imageList_[i].nIndex == state)
            return i < images_.size() ? images_[i] : nullptr;
    }
    return nullptr;
}

void TJSkin::LoadImage(int index, const TImageBuffer& entry)
{
    // Out-of-range indexes return silently; both the header's count and the number of slots bound
    // the index.
    if (index < 0 || index >= header_.ImageCount || static_cast<std::size_t>(index) >= images_.size())
        return;
    try {
        images_[static_cast<std::size_t>(index)] = decoder_(entry.Buffer);
    } catch (const std::exception&) {
        throw TSkinError(std::string(kMsgSkinPicture));
    }
}

void TJSkin::Clear()
{
    compList_.Clear();
    records_.clear();
    imageList_.clear();
}

std::string TJSkin::BuildBody() const
{
    common::ByteWriter writer;
    // The counts come from the lists rather than header_, so the written header always matches the
    // records and entries that follow it.
    WriteSkinHeader(writer, static_cast<std::int32_t>(records_.size()), static_cast<std::int32_t>(imageList_.size()));
    for (const auto& rec : records_)
        WriteCompInfo(writer, *rec);
    for (const TImageBuffer& entry : imageList_) {
        writer.U8(entry.ComType);
        writer.U8(entry.nIndex);
        // Two padding bytes make the head 8 bytes, matching the offset 4 that Initialize reads the
        // size from.
        writer.U16(0);
        writer.I32(static_cast<std::int32_t>(entry.Buffer.size()));
        writer.Bytes(entry.Buffer);
    }
    return writer.ToString();
}

void TJSkin::WriteImage(const std::filesystem::path& path)
{
    const std::string body = BuildBody();
    // header_ is re-read from the written body, so its counts match the file.
    header_ = ReadSkinHeader(common::ByteReader(body));
    // A failed compression is an error like a failed write: the file on disk stays as it was.
    std::string compressed;
    try {
        compressed = Compress ? Compress(body) : common::ZlibCompress(body, -1);
    } catch (const std::exception&) {
        // A throwing compressor and an empty result are handled alike: nothing is written.
        compressed.clear();
    }
    if (compressed.empty())
        throw TSkinError(std::string(kMsgSkinWrite) + "：压缩失败");
    std::string error;
    if (!common::SaveFileAtomic(path, compressed, common::FileAccess::Normal, &error))
        throw TSkinError(std::string(kMsgSkinWrite) + "：" + error);
}

void TJSkin::AddComp(TCompInfo rec)
{
    // Each record lives on the heap, so its address stays fixed as records_ grows and the pointer
    // filed in compList_ stays valid.
    records_.push_back(std::make_unique<TCompInfo>(std::move(rec)));
    compList_.AddObject(GetCompTypeName(records_.back()->ComType), records_.back().get());
}

std::int32_t TJSkin::AddImageCount(std::int32_t count)
{
    header_.ImageCount += count;
    return header_.ImageCount;
}

int TJSkin::AddImage(std::uint8_t kind, std::uint8_t state, std::string_view bytes)
{
    if (bytes.empty())
        return -1;
    TImageBuffer entry;
    entry.ComType = kind;
    entry.nIndex = state;
    entry.Buffer = std::string(bytes);
    entry.Size = static_cast<std::int32_t>(bytes.size());
    imageList_.push_back(std::move(entry));
    return static_cast<int>(imageList_.size()) - 1;
}

void AddSkinGraphic(TJSkin& skin, std::uint8_t kind, std::uint8_t state, const TSkinPicturePtr& picture, bool load)
{
    if (!picture)
        return;
    const int index = skin.AddImage(kind, state, picture->Bytes());
    // Decoding happens only when the new entry sits just past the last slot. For example, with 3
    // slots and index 3, a count of 3 grows to 4, images_ is resized to max(4, 4) = 4, and
    // LoadImage decodes slot 3.
    if (load && index >= 0 && static_cast<std::size_t>(index) == skin.images_.size()) {
        const std::int32_t count = skin.AddImageCount(1);
        skin.images_.resize(static_cast<std::size_t>(std::max(count, index + 1)));
        skin.LoadImage(index, skin.imageList_[static_cast<std::size_t>(index)]);
    }
}

void AddSkinComp(TJSkin& skin, std::string_view name, std::string_view text, std::uint8_t kind, std::int32_t left,
                 std::int32_t top, std::int32_t width, std::int32_t height, bool visible, bool disabled, bool ticked)
{
    TCompInfo rec;
    rec.ComType = kind;
    rec.sName = std::string(name);
    rec.sText = std::string(text);
    rec.Left = left;
    rec.Top = top;
    rec.Width = width;
    rec.Height = height;
    rec.Visible = visible;
    rec.MyEna = disabled;
    rec.Checked = ticked;
    skin.AddComp(std::move(rec));
}

} // namespace launchsmith
