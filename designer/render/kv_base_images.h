#pragma once
// Base of the designer's image-library readers: opens the data file, keeps the offset list and
// one cache entry per picture, decodes a picture into a texture on its first request and frees
// textures that have not been requested or drawn for a minute. Each format's reader overrides
// LoadImage; CreateKVImages makes a reader by type number.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/kv_images.h"
#include "common/read_only_file.h"
#include "designer/render/dx_texture.h"
#include "designer/render/tick_source.h"

namespace uiforge {

// Type numbers of CreateKVImages.
enum : uint8_t {
    kLibTypeWil = 0,
    kLibTypeWil16 = 1,
    kLibTypeWis = 2,
    kLibTypeJpk = 3,
    kLibTypeWzl = 7,
};

// Texture format indexes of decoded pictures.
enum : uint8_t {
    kImageFormatA4R4G4B4 = 0,
    kImageFormatA1R5G5B5 = 1,
    kImageFormatR5G6B5 = 2,
    kImageFormatA8R8G8B8 = 3,
};

constexpr int32_t kSweepInterval = 10000; // ms between two sweeps of one library
constexpr int32_t kIdleLimit = 60000; // ms a texture may stay unrequested
constexpr uint32_t kFirstSweepDelay = 600000; // ms from creation to the first sweep
// Loaded texture bytes one library keeps at most; past it the least recently requested textures
// that were neither requested in the last second nor drawn since they were last looked at go.
constexpr uint64_t kTextureBudgetBytes = uint64_t(96) << 20;
constexpr uint32_t kBudgetMinAge = 1000;

// Where the readers report a broken picture (one line each); stderr unless set.
void SetImageLog(std::function<void(std::string_view)> sink);
void ImageLog(std::string_view line);

struct TImageCacheEntry {
    int16_t PX = 0;
    int16_t PY = 0;
    std::unique_ptr<TDXImageTexture> Texture;
    uint32_t LastUse = 0;
    bool Failed = false;
};

class TKVBaseImages {
public:
    explicit TKVBaseImages(TTickSource tick = MonotonicTick);
    virtual ~TKVBaseImages();
    TKVBaseImages(const TKVBaseImages&) = delete;
    TKVBaseImages& operator=(const TKVBaseImages&) = delete;

    // Opens the data file; readers extend it to read their index and end with InitCache.
    virtual bool Initialize();
    virtual void Finalize();
    bool InitCache();
    void FreeAllTextures();
    void FreeOldTextures();

    // Texture of a picture (loaded on first use) and its draw offsets; nil outside the library,
    // when it is closed, or for a picture that failed (never tried again).
    TDXImageTexture* GetCachedImage(int32_t index, int32_t& px, int32_t& py);
    TDXImageTexture* GetImage(int32_t index);
    // Resource paths name pictures in version-2 JPK packages only; -1 / nil elsewhere.
    virtual int32_t IndexOfPath(std::string_view path);
    virtual TDXImageTexture* GetImageByPath(std::string_view path, int32_t& value, int32_t& px, int32_t& py);

    uint8_t LibType() const { return FLibType; }
    void SetLibType(uint8_t type) { FLibType = type; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(std::string name) { FFileName = std::move(name); }
    const std::string& Password() const { return FPassword; }
    void SetPassword(std::string password) { FPassword = std::move(password); }
    bool Opened() const { return FOpened; }
    int32_t ImageCount() const { return FImageCount; }
    int32_t LoadedCount() const { return FLoadedCount; }
    // Bytes of the surfaces of the loaded textures.
    uint64_t LoadedBytes() const { return loadedBytes_; }
    void SetTextureBudget(uint64_t bytes) { budget_ = bytes; }
    // The unit pictures are decoded into (it outlives the library); none: every picture fails.
    TTextureUnit* Textures() const { return textures_; }
    void SetTextures(TTextureUnit* textures) { textures_ = textures; }
    const std::vector<TImageCacheEntry>& Cache() const { return FCache; }

    // The texture of a decoded picture, active, with no canvas; nil when the engine refuses it or
    // the library has no texture unit.
    std::unique_ptr<TDXImageTexture> CreateImageTexture(int32_t width, int32_t height, uint8_t formatIndex) const;
    // Row length of a bitmap row padded to 4 bytes.
    static int32_t WidthBytes(int32_t bits, int32_t width);
    // Palette indexes to A1R5G5B5 (index 0 transparent) through the default palette.
    static void Convert8BitRow(const uint8_t* source, uint16_t* dest, int32_t count);
    // R5G6B5 to A1R5G5B5 (0 transparent).
    static void Convert16BitRow(const uint16_t* source, uint16_t* dest, int32_t count);

protected:
    // Decodes one picture into the entry (reader contract: failed first, a texture and the
    // offsets on success).
    virtual void LoadImage(int32_t index, uint32_t offset, TImageCacheEntry& entry);
    // The data file as it exists on disk, or empty.
    std::string ResolvedFileName() const;
    void FreeEntryTexture(TImageCacheEntry& entry);
    // Logs a broken picture of this library.
    void LogBroken(int32_t index, std::string_view why) const;

    common::TMyLock FLock {"TKVBaseImages"};
    bool FSweepEnabled = true;
    int32_t FSweepInterval = kSweepInterval;
    uint32_t FNextSweep = 0;
    int32_t FIdleLimit = kIdleLimit;
    uint8_t FLibType = 0;
    int32_t FLoadedCount = 0;
    std::string FFileName;
    std::string FPassword;
    bool FOpened = false;
    int32_t FImageCount = 0;
    common::ReadOnlyFile FStream;
    std::vector<TImageCacheEntry> FCache;
    std::vector<uint32_t> FOffsets;

    TTickSource tick_;

private:
    void KeepWithinBudget(uint32_t now);

    uint64_t loadedBytes_ = 0;
    uint64_t budget_ = kTextureBudgetBytes;
    TTextureUnit* textures_ = nullptr;
};

// A reader of the type (nil for an unknown type), its FLibType set, decoding into `textures`.
std::unique_ptr<TKVBaseImages> CreateKVImages(uint8_t type, TTextureUnit* textures, TTickSource tick = MonotonicTick);

// Surface bytes of a texture (its allocated size).
uint64_t TextureBytes(const TDXTexture& texture);

} // namespace uiforge
