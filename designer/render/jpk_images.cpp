/*
 * Opens a JPK package once a password is set and decodes its pictures on demand. The stored
 * password is deciphered with a key text built from the CRC of the package's file name. The shared
 * JPK reader checks that pass string and supplies the header, the index record size and the offset
 * list, and the base class's cache is then sized from that list. On the first request for a
 * picture, LoadImage derives the pass string again, deciphers the picture with Rijndael for
 * version 2 or with RC4 otherwise, inflates it when it is zipped, and converts its bottom-up rows
 * into an A8R8G8B8 texture. Path lookup works only in version-2 packages whose password was
 * accepted.
 */
#include "designer/render/jpk_images.h"

#include <cstring>

#include "common/block_ciphers.h"
#include "common/digests.h"
#include "common/rc4.h"
#include "common/text_codec.h"
#include "designer/render/default_palette.h"
#include "designer/render/jpk_key_text.h"
#include "designer/render/kv_v2_zip_images.h"
#include "designer/render/picture_inflate.h"

namespace uiforge {

namespace {

// Largest accepted width or height; LoadImage marks a larger picture broken before it allocates
// anything.
constexpr int kMaxSide = 2048;

} // namespace

const std::array<uint32_t, 256>& JpkLookup8()
{
    // Built once on first call; entry 0 stays 0, a fully transparent pixel, and every other index
    // gets alpha 0xFF over its default palette colour.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t {};
        for (int i = 1; i < 256; ++i)
            t[i] = 0xFF000000u | DefaultPalette()[i];
        return t;
    }();
    return table;
}

const std::array<uint32_t, 65536>& JpkLookup16()
{
    static const std::array<uint32_t, 65536> table = [] {
        std::array<uint32_t, 65536> t {};
        // Starts at 1 so that the value 0 maps to a transparent 0.
        for (uint32_t p = 1; p < 65536; ++p)
            t[p] = RGB565ToARGB(static_cast<uint16_t>(p), 255);
        return t;
    }();
    return table;
}

std::string TJpkImages::PathKey(std::string_view path)
{
    std::string p(path);
    if (p.empty() || p[0] != '\\')
        p.insert(p.begin(), '\\');
    if (p.compare(0, 4, "\\res") != 0)
        p.insert(0, "\\res");
    for (char& c : p) {
        if (c == '/')
            c = '\\';
    }
    return common::MD5DigestToHex(common::MD5OfString(p));
}

// Triple DES under the key text of FNameCrc, so the result is only right once Initialize has set
// FNameCrc; `ok` is passed straight through to the decipher call.
std::string TJpkImages::PassString(bool* ok) const
{
    return common::TripleDesDecryptText(FPassword, JpkKeyText(FNameCrc), ok);
}

bool TJpkImages::Initialize()
{
    // An empty password leaves the file opened but with no index, so FImageCount stays 0 and every
    // picture request returns nil.
    const bool opened = TKVBaseImages::Initialize();
    if (!opened || FPassword.empty())
        return opened;
    // The CRC is taken over the folder-less file name converted from UTF-8 to GBK, so a non-ASCII
    // name hashes by its GBK bytes.
    FNameCrc = PackageNameCrc(common::Utf8ToGbk(PathFileName(FFileName)));
    bool ok = false;
    const std::string pass = PassString(&ok);
    package_.SetFileName(ResolvedFileName());
    package_.SetPassWord(pass);
    package_.Initialize();
    // The pass string is cleared from the reader once it has opened; LoadImage derives it again
    // for each picture.
    package_.SetPassWord({});
    // A wrong password still reports the file as opened, with PasswordOk false and no index.
    if (!ok || !package_.PasswordOk())
        return opened;
    FHeader = package_.Header();
    // Only the Vel2Jpkv2 mode counts as version 2; it selects Rijndael in LoadImage and enables
    // path lookup.
    FVersion2 = package_.ImageMode() == common::TImageMode::Vel2Jpkv2 ? 1 : 0;
    FIndexRecordSize = package_.IndexLength();
    FPasswordOk = true;
    FOffsets = package_.IndexList();
    FImageCount = static_cast<int32_t>(FOffsets.size());
    // Sizes the cache to one entry per offset.
    InitCache();
    return opened;
}

// Resets the JPK fields to their defaults after the base class has freed the textures and closed
// the stream, so a later Initialize starts clean.
void TJpkImages::Finalize()
{
    TKVBaseImages::Finalize();
    package_.Finalize();
    FPasswordOk = false;
    FVersion2 = 0;
    FIndexRecordSize = 4;
    FOffsets.clear();
    FImageCount = 0;
}

int32_t TJpkImages::IndexOfPath(std::string_view path)
{
    if (!FPasswordOk || FVersion2 != 1)
        return -1;
    const std::optional<uint32_t> i = package_.IndexOfImageKey(PathKey(path));
    return i ? static_cast<int32_t>(*i) : -1;
}

TDXImageTexture* TJpkImages::GetImageByPath(std::string_view path, int32_t& value, int32_t& px, int32_t& py)
{
    const int32_t i = IndexOfPath(path);
    if (i < 0)
        return nullptr;
    // `value` is set to 0 only on a hit; a path that is not found leaves it untouched.
    value = 0;
    return GetCachedImage(i, px, py);
}

// At 24 and 32 bits a zero pixel is skipped and keeps whatever dest held (LoadImage zeroes the
// surface first), so it stays transparent unless an alpha plane sets its alpha.
void TJpkImages::ConvertRowToARGB(const uint8_t* row, uint32_t* dest, int32_t width, const uint8_t* alpha,
                                  int32_t bitCount)
{
    switch (bitCount) {
    case 8: {
        const auto& lut = JpkLookup8();
        for (int32_t i = 0; i < width; ++i)
            dest[i] = lut[row[i]];
        break;
    }
    case 16: {
        const auto& lut = JpkLookup16();
        for (int32_t i = 0; i < width; ++i)
            dest[i] = lut[uint16_t(row[2 * i] | row[2 * i + 1] << 8)];
        break;
    }
    case 24:
        for (int32_t i = 0; i < width; ++i) {
            const uint8_t* p = row + 3 * i;
            // Bytes are stored B, G, R: 0x10, 0x20, 0x30 become 0xFF302010.
            if (p[0] | p[1] | p[2])
                dest[i] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
        break;
    case 32:
        for (int32_t i = 0; i < width; ++i) {
            uint32_t v;
            std::memcpy(&v, row + 4 * i, 4);
            // Any non-zero pixel has its alpha byte forced to 0xFF, so the stored alpha byte is
            // discarded.
            if (v != 0)
                dest[i] = v | 0xFF000000u;
        }
        break;
    default: break;
    }
    // The alpha plane overrides every pixel's alpha, including pixels left at 0, which then take
    // the plane's alpha over black.
    if (alpha != nullptr) {
        for (int32_t i = 0; i < width; ++i)
            dest[i] = (dest[i] & 0x00FFFFFFu) | uint32_t(alpha[i]) << 24;
    }
}

void TJpkImages::LoadImage(int32_t index, uint32_t offset, TImageCacheEntry& entry)
{
    FreeEntryTexture(entry);
    // Failed is set first so that every early return leaves the entry failed, and GetCachedImage
    // never tries it again.
    entry.Failed = true;
    // Offsets in front of the first picture mark empty slots: nothing to show, nothing broken.
    if (static_cast<int64_t>(static_cast<int32_t>(offset)) < common::kJpkFirstImageOffset)
        return;
    std::optional<common::TWClientImage> stored = package_.GetWClientImage(index);
    if (!stored) {
        LogBroken(index, "picture outside the file");
        return;
    }
    const common::TJpkImageInfo& info = stored->Record.JpkInfo;
    const int32_t w = info.nWidth, h = info.nHeight;
    // Sides of 0 or 1 pixel are rejected, as well as sides over kMaxSide.
    if (w < 2 || w > kMaxSide || h < 2 || h > kMaxSide) {
        LogBroken(index, "picture size out of range");
        return;
    }
    // A bit count of 0 is read as 8-bit palette data.
    const int32_t bits = info.BitCount == 0 ? 8 : info.BitCount;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        LogBroken(index, "unknown bit count");
        return;
    }
    const std::size_t rowBytes = std::size_t(WidthBytes(bits, w));
    const std::size_t alphaRowBytes = std::size_t(WidthBytes(8, w));
    // Example: a 10x4 picture at 24 bits has 32-byte rows (30 bytes padded to a multiple of 4)
    // and, with alpha, 12-byte alpha rows, so need is 32*4 + 12*4 = 176.
    const std::size_t need = rowBytes * h + (info.HasAlpha() ? alphaRowBytes * h : 0);

    bool ok = false;
    const std::string key = common::Utf8ToGbk(PassString(&ok));
    // A failed or empty key leaves the picture failed without a log line.
    if (!ok || key.empty())
        return;
    std::string& data = stored->Buffer;
    // Version 2 is deciphered in place over the whole buffer; otherwise RC4 yields a new buffer,
    // and an RC4 failure fails the picture silently.
    if (FVersion2 == 1) {
        common::RijndaelDecryptBuf(data.data(), data.data(), data.size(), key);
    } else {
        std::optional<std::string> plain = common::Rc4DecryptBuffer(key, data);
        if (!plain)
            return;
        data = std::move(*plain);
    }
    const uint8_t* pixels = reinterpret_cast<const uint8_t*>(data.data());
    std::size_t size = data.size();
    TInflated unpacked;
    // After inflating, `pixels` points into `unpacked`, which must outlive the row loop below.
    if (info.Zip != 0) {
        // Longer data than the picture needs is accepted, up to twice that (and no more).
        unpacked = InflatePicture(data, need * 2);
        pixels = unpacked.Bytes.get();
        size = unpacked.Size;
    }
    // A null buffer from a failed inflate also ends here, reported as too short.
    if (pixels == nullptr || size < need) {
        LogBroken(index, "picture data shorter than the picture");
        return;
    }

    std::unique_ptr<TDXImageTexture> tex = CreateImageTexture(w, h, kImageFormatA8R8G8B8);
    TLockInfo lock;
    // A texture that cannot be made or locked fails the picture without logging.
    if (!tex || !tex->Lock(0, lock))
        return;
    const TSurface* s = tex->Texture()->GetD3DTexture();
    // The whole surface, including pitch padding and any rows beyond the picture, is zeroed so
    // that skipped pixels stay transparent.
    std::memset(lock.Bits, 0, std::size_t(lock.Pitch) * s->Height);
    const uint8_t* alphaPlane = info.HasAlpha() ? pixels + rowBytes * h : nullptr;
    for (int32_t y = 0; y < h; ++y) {
        // Texture row 0 reads stored row h-1, so with h=4 the stored rows are read in the order 3,
        // 2, 1, 0.
        const std::size_t dibRow = std::size_t(h - 1 - y);
        ConvertRowToARGB(pixels + dibRow * rowBytes,
                         reinterpret_cast<uint32_t*>(lock.Bits + std::size_t(y) * lock.Pitch), w,
                         alphaPlane ? alphaPlane + dibRow * alphaRowBytes : nullptr, bits);
    }
    tex->Unlock();
    // GetCachedImage adds this texture's bytes and count to the totals, so they are not added
    // here.
    entry.Texture = std::move(tex);
    entry.PX = info.Px;
    entry.PY = info.Py;
    entry.Failed = false;
}

} // namespace uiforge
