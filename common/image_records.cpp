#include "common/image_records.h"

#include <bit>
#include <cstring>

namespace common {
namespace {

template<typename T> std::string Serialise(const T& record)
{
    ByteWriter w(T::kSize);
    record.Write(w, 0);
    return w.ToString();
}

} // namespace

std::string TTitleField::Text() const
{
    std::size_t len = std::min<std::size_t>(Bytes[0], kSize - 1);
    return std::string(reinterpret_cast<const char*>(Bytes.data() + 1), len);
}

void TTitleField::SetText(std::string_view bytes)
{
    Bytes.fill(0);
    std::size_t len = std::min<std::size_t>(bytes.size(), kSize - 1);
    Bytes[0] = static_cast<uint8_t>(len);
    std::memcpy(Bytes.data() + 1, bytes.data(), len);
}

int64_t TWzlImageInfo::DataLength() const
{
    if (nZipSize != 0)
        return nZipSize;
    return RowStrideBytes(nWidth, BitsPerPixel()) * nHeight;
}

// --- TJpkHeader ---------------------------------------------------------------------------

TJpkHeader TJpkHeader::Read(const ByteReader& r, std::size_t off)
{
    TJpkHeader h;
    r.CopyAt(off, h.Title.Bytes);
    h.Size = r.U32At(off + 44);
    h.ImageCount = r.U32At(off + 48);
    h.IndexOffSet = r.U32At(off + 52);
    h.CreateDate = std::bit_cast<double>(r.U64At(off + 56));
    r.CopyAt(off + 64, h.PassWord);
    return h;
}

void TJpkHeader::Write(ByteWriter& w, std::size_t off) const
{
    w.BytesAt(off, Title.Bytes);
    w.U32At(off + 44, Size);
    w.U32At(off + 48, ImageCount);
    w.U32At(off + 52, IndexOffSet);
    w.U64At(off + 56, std::bit_cast<uint64_t>(CreateDate));
    w.BytesAt(off + 64, PassWord);
}

std::string TJpkHeader::ToBytes() const
{
    return Serialise(*this);
}

// --- TJpkImageInfo ------------------------------------------------------------------------

TJpkImageInfo TJpkImageInfo::Read(const ByteReader& r, std::size_t off)
{
    TJpkImageInfo i;
    i.BitCount = r.U8At(off + 0);
    i.Zip = r.U8At(off + 1);
    i.nWidth = r.I16At(off + 2);
    i.nHeight = r.I16At(off + 4);
    i.Px = r.I16At(off + 6);
    i.Py = r.I16At(off + 8);
    i.Reserved1 = r.U16At(off + 10);
    i.nSize = r.I32At(off + 12);
    i.boAlpha = r.U8At(off + 16);
    r.CopyAt(off + 17, i.Reserved2);
    return i;
}

void TJpkImageInfo::Write(ByteWriter& w, std::size_t off) const
{
    w.U8At(off + 0, BitCount);
    w.U8At(off + 1, Zip);
    w.I16At(off + 2, nWidth);
    w.I16At(off + 4, nHeight);
    w.I16At(off + 6, Px);
    w.I16At(off + 8, Py);
    w.U16At(off + 10, Reserved1);
    w.I32At(off + 12, nSize);
    w.U8At(off + 16, boAlpha);
    w.BytesAt(off + 17, Reserved2);
}

std::string TJpkImageInfo::ToBytes() const
{
    return Serialise(*this);
}

// --- TWzlImageInfo ------------------------------------------------------------------------

TWzlImageInfo TWzlImageInfo::Read(const ByteReader& r, std::size_t off)
{
    TWzlImageInfo i;
    i.BitMode = r.U8At(off + 0);
    r.CopyAt(off + 1, i.unKnow1);
    i.nWidth = r.I16At(off + 4);
    i.nHeight = r.I16At(off + 6);
    i.wPx = r.I16At(off + 8);
    i.wPy = r.I16At(off + 10);
    i.nZipSize = r.U32At(off + 12);
    return i;
}

void TWzlImageInfo::Write(ByteWriter& w, std::size_t off) const
{
    w.U8At(off + 0, BitMode);
    w.BytesAt(off + 1, unKnow1);
    w.I16At(off + 4, nWidth);
    w.I16At(off + 6, nHeight);
    w.I16At(off + 8, wPx);
    w.I16At(off + 10, wPy);
    w.U32At(off + 12, nZipSize);
}

std::string TWzlImageInfo::ToBytes() const
{
    return Serialise(*this);
}

// --- TKVImageInfo -------------------------------------------------------------------------

TKVImageInfo TKVImageInfo::Read(const ByteReader& r, std::size_t off)
{
    TKVImageInfo i;
    i.nWidth = r.I16At(off + 0);
    i.nHeight = r.I16At(off + 2);
    i.px = r.I16At(off + 4);
    i.py = r.I16At(off + 6);
    i.bits = r.U32At(off + 8);
    return i;
}

void TKVImageInfo::Write(ByteWriter& w, std::size_t off) const
{
    w.I16At(off + 0, nWidth);
    w.I16At(off + 2, nHeight);
    w.I16At(off + 4, px);
    w.I16At(off + 6, py);
    w.U32At(off + 8, bits);
}

// --- TWImage ------------------------------------------------------------------------------

TWImage TWImage::Read(const ByteReader& r, std::size_t off)
{
    TWImage m;
    m.nType = r.I32At(off + 0);
    m.nIndex = r.I32At(off + 4);
    m.WzlInfo = TWzlImageInfo::Read(r, off + 8);
    m.JpkInfo = TJpkImageInfo::Read(r, off + 24);
    m.WilInfo = TKVImageInfo::Read(r, off + 44);
    m.nOffSet = r.U32At(off + 56);
    m.nSize = r.I32At(off + 60);
    return m;
}

void TWImage::Write(ByteWriter& w, std::size_t off) const
{
    w.I32At(off + 0, nType);
    w.I32At(off + 4, nIndex);
    WzlInfo.Write(w, off + 8);
    JpkInfo.Write(w, off + 24);
    WilInfo.Write(w, off + 44);
    w.U32At(off + 56, nOffSet);
    w.I32At(off + 60, nSize);
}

std::string TWImage::ToBytes() const
{
    return Serialise(*this);
}

// --- TWzlHeader, TWzxHeader ---------------------------------------------------------------

TWzlHeader TWzlHeader::Read(const ByteReader& r, std::size_t off)
{
    TWzlHeader h;
    r.CopyAt(off, h.sTitle.Bytes);
    h.ImageCount = r.I32At(off + 44);
    h.i1 = r.I32At(off + 48);
    h.i2 = r.I32At(off + 52);
    h.i3 = r.I32At(off + 56);
    h.i4 = r.I32At(off + 60);
    return h;
}

void TWzlHeader::Write(ByteWriter& w, std::size_t off) const
{
    w.BytesAt(off, sTitle.Bytes);
    w.I32At(off + 44, ImageCount);
    w.I32At(off + 48, i1);
    w.I32At(off + 52, i2);
    w.I32At(off + 56, i3);
    w.I32At(off + 60, i4);
}

std::string TWzlHeader::ToBytes() const
{
    return Serialise(*this);
}

TWzxHeader TWzxHeader::Read(const ByteReader& r, std::size_t off)
{
    TWzxHeader h;
    r.CopyAt(off, h.sTitle.Bytes);
    h.ImageCount = r.I32At(off + 44);
    return h;
}

void TWzxHeader::Write(ByteWriter& w, std::size_t off) const
{
    w.BytesAt(off, sTitle.Bytes);
    w.I32At(off + 44, ImageCount);
}

std::string TWzxHeader::ToBytes() const
{
    return Serialise(*this);
}

} // namespace common
