#pragma once
// Reader of JPK packages for the micro-client protocol: deciphers the 80-byte package header,
// loads the index and answers the library's client header and single image records with their
// stored (still enciphered) bytes. Pixels are not decoded here.
//
// Package layout: the header (RC4, keyed by the SHA-1 of the password's GBK bytes) at 0; the
// index at Header.IndexOffSet, ImageCount entries of 4 bytes (version 1: the offset) or 20 bytes
// (version 2: the offset and a 16-byte MD5 naming the image); at each offset >= 20 a
// TJpkImageInfo and its nSize stored bytes.
#include "common/kv_images.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace common {

inline constexpr std::string_view kJpkTitleV1 = "GameLib";
inline constexpr std::string_view kJpkTitleV2 = "GameLib v2.0";
// Offsets below this mark empty index slots.
inline constexpr int64_t kJpkFirstImageOffset = 20;
// Bytes of the client header block in front of the raw index.
inline constexpr std::size_t kJpkClientHeaderSize = 8 + TJpkHeader::kSize;

class TJpkLib : public TKVImages {
public:
    TJpkLib();

    // Closes an open library instead; otherwise opens the file (read-only), deciphers the header
    // with PassWord() and, when the title is a package title, loads the index. A missing file
    // or a wrong password leaves the library closed without error (PasswordOk() tells the
    // latter); an index that the file does not hold whole leaves it closed with LastError().
    // Throws std::runtime_error("FileName not assigned..") for an empty file name.
    void Initialize() override;
    bool LoadIndex() override;

    // ImageMode, 220112, the deciphered header and the raw index bytes; no value before the
    // index has been loaded.
    std::optional<std::string> GetWClientHeader() const override;
    std::optional<TWClientImage> GetWClientImage(int64_t nIndex) const override;

    // Password as UTF-8 text; its GBK bytes key the cipher.
    const std::string& PassWord() const { return FsPassWord; }
    void SetPassWord(std::string password) { FsPassWord = std::move(password); }
    bool PasswordOk() const { return FboPasswordOk; }
    const TJpkHeader& Header() const { return FHeader; }
    // Bytes per index entry: 4 or 20.
    int IndexLength() const { return FIndexLength; }
    // Raw index bytes exactly as read.
    const std::string& IndexBytes() const { return FListStream; }
    // Version 2: the offset of the image named by a 32-digit hex digest (any letter case); when
    // the index names an image twice, the later entry's offset.
    std::optional<uint32_t> OffsetOfImageKey(std::string_view hexDigest) const;
    // Version 2: the index of the image named by a digest, under the same rules.
    std::optional<uint32_t> IndexOfImageKey(std::string_view hexDigest) const;

    // The 80 header bytes of a package deciphered with `password` (UTF-8; GBK bytes key RC4).
    static TJpkHeader DecipherHeader(std::string_view raw80, std::string_view password);
    // Vel2Jpkv2 when the title contains "GameLib v2.0", Vel2Jpk when it contains "GameLib".
    static std::optional<TImageMode> ModeOfTitle(std::string_view title);

private:
    int FIndexLength = 4;
    std::string FsPassWord;
    bool FboPasswordOk = false;
    TJpkHeader FHeader;
    std::string FListStream;
    bool indexLoaded_ = false;
    std::unordered_map<std::string, uint32_t> FHashTable; // lower-case hex digest -> index
};

// True when the file is a JPK package whose header deciphers with `password` to a package
// title (either version). The file is only read.
bool CheckJpkPassword(const std::string& fileName, std::string_view password);

} // namespace common
