#pragma once
// Records of the game client's image libraries that cross programs: the per-image record that
// micro-clients receive, the JPK package header and image info, the WZL/WZX headers and image
// info. Each record is read and written field by field at its offsets; every byte of a record
// is represented, so reading and writing it again gives the same bytes.
#include "common/byte_io.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// Kind of an image library (or resource file); stored as a 32-bit integer wherever written.
enum class TImageMode : int32_t {
    Vel2Wil = 0,
    Vel2Wzl = 1,
    Vel2Wis = 2,
    Vel2Jpk = 3, // JPK, header title "GameLib"
    Vel2Jpkv2 = 4, // JPK, header title "GameLib v2.0"
    VelMap = 5,
    VelWav = 6,
};

// Format marker of the client header blocks that libraries hand to micro-clients.
inline constexpr int32_t kWClientHeaderVersion = 220112;

// Bytes of one pixel row, padded to 4 bytes: ((w * bits + 31) div 32) * 4, with the truncating
// division of the file formats (so negative widths give what the formula gives).
constexpr int64_t RowStrideBytes(int64_t width, int64_t bits)
{
    return ((width * bits + 31) / 32) * 4;
}

// A length byte and up to 43 bytes of text in a 44-byte field; the raw field is kept whole.
struct TTitleField {
    static constexpr std::size_t kSize = 44;
    std::array<uint8_t, kSize> Bytes {};

    // The length-prefixed text, its length clamped to 43.
    std::string Text() const;
    // Sets the length byte and the text (cut to 43 bytes); the rest of the field becomes 0.
    void SetText(std::string_view bytes);
};

// 80 bytes, stored RC4-enciphered at the start of a JPK package.
struct TJpkHeader {
    static constexpr std::size_t kSize = 80;
    TTitleField Title; // 0
    uint32_t Size = 0; // 44
    uint32_t ImageCount = 0; // 48
    uint32_t IndexOffSet = 0; // 52
    double CreateDate = 0; // 56: days since 1899-12-30
    std::array<uint8_t, 16> PassWord {}; // 64

    static TJpkHeader Read(const ByteReader& r, std::size_t off = 0);
    void Write(ByteWriter& w, std::size_t off = 0) const;
    std::string ToBytes() const;
};

// 20 bytes in front of each image's stored bytes in a JPK package.
struct TJpkImageInfo {
    static constexpr std::size_t kSize = 20;
    uint8_t BitCount = 0; // 0
    uint8_t Zip = 0; // 1
    int16_t nWidth = 0; // 2
    int16_t nHeight = 0; // 4
    int16_t Px = 0; // 6
    int16_t Py = 0; // 8
    uint16_t Reserved1 = 0; // 10
    int32_t nSize = 0; // 12
    uint8_t boAlpha = 0; // 16 (true only when 1)
    std::array<uint8_t, 3> Reserved2 {}; // 17

    bool HasAlpha() const { return boAlpha == 1; }
    static TJpkImageInfo Read(const ByteReader& r, std::size_t off = 0);
    void Write(ByteWriter& w, std::size_t off = 0) const;
    std::string ToBytes() const;
};

// 16 bytes in front of each image's data in a WZL data file.
struct TWzlImageInfo {
    static constexpr std::size_t kSize = 16;
    uint8_t BitMode = 0; // 0: 5 = 16 bits per pixel, otherwise 8
    std::array<uint8_t, 3> unKnow1 {}; // 1
    int16_t nWidth = 0; // 4
    int16_t nHeight = 0; // 6
    int16_t wPx = 0; // 8
    int16_t wPy = 0; // 10
    uint32_t nZipSize = 0; // 12: 0 = raw rows follow

    int BitsPerPixel() const { return BitMode == 5 ? 16 : 8; }
    // nZipSize when not 0, else the padded rows of the picture (may be negative for negative sizes).
    int64_t DataLength() const;
    static TWzlImageInfo Read(const ByteReader& r, std::size_t off = 0);
    void Write(ByteWriter& w, std::size_t off = 0) const;
    std::string ToBytes() const;
};

// 12 bytes; `bits` is a memory reference in the original and 0 in every record sent.
struct TKVImageInfo {
    static constexpr std::size_t kSize = 12;
    int16_t nWidth = 0;
    int16_t nHeight = 0;
    int16_t px = 0;
    int16_t py = 0;
    uint32_t bits = 0;

    static TKVImageInfo Read(const ByteReader& r, std::size_t off = 0);
    void Write(ByteWriter& w, std::size_t off = 0) const;
};

// 64 bytes: the per-image record of the micro-client protocol, sent before the stored bytes.
struct TWImage {
    static constexpr std::size_t kSize = 64;
    int32_t nType = 0; // 0: TImageMode of the library
    int32_t nIndex = 0; // 4
    TWzlImageInfo WzlInfo; // 8
    TJpkImageInfo JpkInfo; // 24
    TKVImageInfo WilInfo; // 44
    uint32_t nOffSet = 0; // 56
    int32_t nSize = 0; // 60

    static TWImage Read(const ByteReader& r, std::size_t off = 0);
    void Write(ByteWriter& w, std::size_t off = 0) const;
    std::string ToBytes() const;
};

// 64 bytes at the start of a WZL data file.
struct TWzlHeader {
    static constexpr std::size_t kSize = 64;
    TTitleField sTitle; // 0: not interpreted
    int32_t ImageCount = 0; // 44
    int32_t i1 = 0; // 48
    int32_t i2 = 0; // 52
    int32_t i3 = 0; // 56
    int32_t i4 = 0; // 60

    static TWzlHeader Read(const ByteReader& r, std::size_t off = 0);
    void Write(ByteWriter& w, std::size_t off = 0) const;
    std::string ToBytes() const;
};

// 48 bytes at the start of a WZX index file; the offsets (4 bytes each) follow.
struct TWzxHeader {
    static constexpr std::size_t kSize = 48;
    TTitleField sTitle; // 0
    int32_t ImageCount = 0; // 44

    static TWzxHeader Read(const ByteReader& r, std::size_t off = 0);
    void Write(ByteWriter& w, std::size_t off = 0) const;
    std::string ToBytes() const;
};

} // namespace common
