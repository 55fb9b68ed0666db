#pragma once
// The skin object: a .JSkin file in memory. The file is one zlib stream whose body is the 56-byte
// header, CompCount 72-byte component records and ImageCount picture entries (8-byte head, then a
// complete picture file).
#include "launcher/skin_editor/png_picture.h"
#include "launcher/skin_editor/skin_picture.h"
#include "launcher/skin_editor/skin_types.h"

#include "common/hashed_string_list.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

// Caps on what a skin file may make us allocate: its compressed size and its unpacked body.
inline constexpr std::uintmax_t kMaxSkinFileBytes = 64u << 20;
inline constexpr std::size_t kMaxSkinBodyBytes = 256u << 20;

// Why a skin file was refused (shown to the user after the editor's own prefix).
inline constexpr std::string_view kMsgSkinUnreadable = "无法读取皮肤文件";
inline constexpr std::string_view kMsgSkinNotAFile = "皮肤文件不是普通文件（可能是文件夹）：";
inline constexpr std::string_view kMsgSkinInflate = "皮肤文件已损坏，无法解压";
inline constexpr std::string_view kMsgSkinTooLarge = "皮肤文件过大";
inline constexpr std::string_view kMsgSkinTruncated = "皮肤文件数据不完整";
inline constexpr std::string_view kMsgSkinPicture = "皮肤图片无法识别";
inline constexpr std::string_view kMsgSkinWrite = "皮肤文件写入失败";

class TJSkin {
public:
    // Bound to a skin file; nothing is read until Initialize.
    static std::unique_ptr<TJSkin> FromFile(std::filesystem::path fileName, TPictureDecoder decoder = DecodePngPicture);
    // Bound to a compressed skin held in memory (a copy is kept).
    static std::unique_ptr<TJSkin> FromMemory(std::string compressed, TPictureDecoder decoder = DecodePngPicture);

    TJSkin(const TJSkin&) = delete;
    TJSkin& operator=(const TJSkin&) = delete;

    // Loads the skin. A missing file or a wrong title leaves the object empty. A body that cannot be
    // inflated, counts or sizes that overrun the data, or a picture that cannot be decoded throw
    // TSkinError, and the object then holds nothing of the file.
    void Initialize();

    // Records in load or add order, each filed under the identifier of its kind; a look-up by
    // identifier finds the last one filed.
    const common::THStringList2& CompList() const { return compList_; }
    int CompCount() const { return static_cast<int>(records_.size()); }
    TCompInfo& Comp(int index) { return *records_.at(static_cast<std::size_t>(index)); }
    const TCompInfo& Comp(int index) const { return *records_.at(static_cast<std::size_t>(index)); }
    // Index of the last record filed under the kind's identifier; -1 when there is none.
    int IndexOfKind(std::uint8_t kind) const;

    const std::vector<TImageBuffer>& ImageList() const { return imageList_; }
    const TKVImageHeader& Header() const { return header_; }
    const std::filesystem::path& FileName() const { return fileName_; }
    const TPictureDecoder& Decoder() const { return decoder_; }

    // File name of the skin with its extension replaced by ".JSkin".
    std::string GetJSkin() const;
    // The first background record; none when the skin has no background.
    const TCompInfo* GetBackInfo() const;
    // The decoded picture of the first entry of this kind and state; none when there is no such entry.
    TSkinPicturePtr GetImage(std::uint8_t kind, std::uint8_t state) const;

    // Decodes the entry into picture slot `index`, replacing what was there; an index not below the
    // header's ImageCount is ignored.
    void LoadImage(int index, const TImageBuffer& entry);
    // Releases every record and entry; the header and the decoded pictures stay.
    void Clear();
    // Writes the skin to `path` through a temporary file; throws TSkinError when it cannot be
    // compressed or written, and the file on disk is then unchanged.
    void WriteImage(const std::filesystem::path& path);
    // The compressor WriteImage uses; empty: zlib at its default level.
    std::function<std::string(std::string_view)> Compress;
    // The uncompressed body that WriteImage would write (header counts taken from the lists).
    std::string BuildBody() const;

    void AddComp(TCompInfo rec);
    // Raises the header's ImageCount and returns the new value.
    std::int32_t AddImageCount(std::int32_t count);
    // Appends an entry holding a copy of `bytes`; returns its index, or -1 when there are no bytes.
    int AddImage(std::uint8_t kind, std::uint8_t state, std::string_view bytes);

private:
    friend void AddSkinGraphic(TJSkin&, std::uint8_t, std::uint8_t, const TSkinPicturePtr&, bool);
    TJSkin(std::filesystem::path fileName, std::string buffer, bool fromMemory, TPictureDecoder decoder);

    std::vector<std::unique_ptr<TCompInfo>> records_;
    common::THStringList2 compList_; // the records' identifiers; objects point into records_
    std::vector<TImageBuffer> imageList_;
    std::vector<TSkinPicturePtr> images_; // decoded pictures, indexed like imageList_
    TKVImageHeader header_;
    std::filesystem::path fileName_;
    std::string buffer_;
    bool fromMemory_;
    TPictureDecoder decoder_;
};

// Adds a picture to the skin in its own format. With `load` set and the entry landing at the end of
// the decoded pictures, ImageCount grows by one and the picture is decoded at once, so that
// GetImage finds it. Nothing happens without a picture.
void AddSkinGraphic(TJSkin& skin, std::uint8_t kind, std::uint8_t state, const TSkinPicturePtr& picture, bool load);

// Adds a record built from its arguments (name cut to 30 bytes, caption to 19 when written).
void AddSkinComp(TJSkin& skin, std::string_view name, std::string_view text, std::uint8_t kind, std::int32_t left,
                 std::int32_t top, std::int32_t width, std::int32_t height, bool visible, bool disabled, bool ticked);

} // namespace launchsmith
