/*
 * Holds the state every image-library reader shares: the opened data file, one cache entry per
 * picture and the byte total of the loaded textures. GetCachedImage is the path to a picture. It
 * calls the reader's LoadImage once per entry and records a failure so the picture is not tried
 * again. Memory is trimmed in two ways: against a byte budget after each hit, and by a periodic
 * sweep of textures idle past FIdleLimit. Both spare a texture whose FDrawCount has moved since
 * FSweepCount was last set, and ticks are 32-bit milliseconds compared by signed difference so
 * they may wrap.
 */
#include "designer/render/kv_base_images.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "common/paths.h"
#include "designer/render/default_palette.h"
#include "designer/render/hge_utils.h"

namespace uiforge {

namespace {

std::function<void(std::string_view)>& LogSink()
{
    // A function-local static, so the sink exists before any library logs; an empty sink sends
    // lines to stderr.
    static std::function<void(std::string_view)> sink;
    return sink;
}

// Indexed by the kImageFormat constants; CreateImageTexture rejects any index past the last entry.
constexpr uint32_t kFormatOfIndex[4] = {D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_R5G6B5, D3DFMT_A8R8G8B8};

// A1R5G5B5 value of each palette index (index 0 transparent).
const std::array<uint16_t, 256>& Palette15()
{
    static const std::array<uint16_t, 256> table = [] {
        std::array<uint16_t, 256> t {};
        const auto& pal = DefaultPalette();
        for (int i = 1; i < 256; ++i) {
            const uint32_t c = pal[i];
            const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            // Each channel keeps its top 5 bits and bit 15 is set: colour 0xFF8040 gives 0x8000 +
            // 31*1024 + 16*32 + 8 = 0xFE08.
            t[i] = static_cast<uint16_t>(0x8000 + (r / 8) * 1024 + (g / 8) * 32 + b / 8);
        }
        return t;
    }();
    return table;
}

// Signed distance of two ticks, so that the 32-bit tick may wrap.
int32_t TickDiff(uint32_t later, uint32_t earlier)
{
    // Example: later = 5 and earlier = 0xFFFFFFFB give 10 rather than a huge unsigned gap.
    return static_cast<int32_t>(later - earlier);
}

} // namespace

uint32_t MonotonicTick()
{
    using namespace std::chrono;
    // Steady-clock milliseconds cut to 32 bits wrap about every 49.7 days, which TickDiff
    // tolerates.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetImageLog(std::function<void(std::string_view)> sink)
{
    LogSink() = std::move(sink);
}

void ImageLog(std::string_view line)
{
    if (LogSink())
        LogSink()(line);
    else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

uint64_t TextureBytes(const TDXTexture& texture)
{
    const TEngineTexture* t = texture.Texture();
    if (t == nullptr || t->GetD3DTexture() == nullptr)
        return 0;
    const TSurface* s = t->GetD3DTexture();
    // Counts the allocated surface, pitch times height, which can exceed width times pixel size.
    return uint64_t(s->Pitch) * uint64_t(s->Height);
}

TKVBaseImages::TKVBaseImages(TTickSource tick) : tick_(std::move(tick))
{
    // The first sweep waits kFirstSweepDelay after creation.
    FNextSweep = tick_() + kFirstSweepDelay;
}

TKVBaseImages::~TKVBaseImages()
{
    Finalize();
}

std::string TKVBaseImages::ResolvedFileName() const
{
    std::error_code ec;
    // The stored name is looked up relative to the working directory; filesystem errors go to `ec`
    // instead of throwing, and a missing or non-regular file gives an empty result.
    auto found = common::FindExisting(std::filesystem::current_path(ec), FFileName);
    if (!found || !std::filesystem::is_regular_file(*found, ec))
        return {};
    return found->string();
}

// An empty name, a library that is already opened or an open stream all return false, so a second
// open is refused.
bool TKVBaseImages::Initialize()
{
    // The file's attributes are left alone: the library is only ever read.
    if (FFileName.empty() || FOpened || FStream.IsOpen())
        return false;
    const std::string path = ResolvedFileName();
    if (path.empty())
        return false;
    FOpened = FStream.Open(path);
    // The cache is emptied here and rebuilt by the reader's InitCache once the index has been
    // read.
    FreeAllTextures();
    FCache.clear();
    FLoadedCount = 0;
    return FOpened;
}

void TKVBaseImages::Finalize()
{
    FOpened = false;
    FreeAllTextures();
    FCache.clear();
    FLoadedCount = 0;
    FStream.Close();
}

bool TKVBaseImages::InitCache()
{
    FreeAllTextures();
    FCache.clear();
    // With nothing opened or no pictures, the cache stays empty and GetCachedImage finds no entry.
    if (!FOpened || FImageCount <= 0)
        return false;
    FCache.resize(static_cast<std::size_t>(FImageCount));
    return true;
}

void TKVBaseImages::FreeEntryTexture(TImageCacheEntry& entry)
{
    if (entry.Texture) {
        const uint64_t bytes = TextureBytes(*entry.Texture);
        // Clamped so the total cannot wrap below zero.
        loadedBytes_ -= std::min(loadedBytes_, bytes);
        entry.Texture.reset();
    }
}

void TKVBaseImages::FreeAllTextures()
{
    for (TImageCacheEntry& e : FCache)
        FreeEntryTexture(e);
    FLoadedCount = 0;
    loadedBytes_ = 0;
}

void TKVBaseImages::FreeOldTextures()
{
    const uint32_t now = tick_();
    for (TImageCacheEntry& e : FCache) {
        // Only textures idle longer than FIdleLimit are looked at.
        if (!e.Texture || TickDiff(now, e.LastUse) <= FIdleLimit)
            continue;
        // An unchanged draw count means the texture was not drawn, so it is freed; otherwise the
        // count is recorded and its idle clock restarts, so a texture that is drawn but not
        // requested survives another FIdleLimit.
        if (e.Texture->FDrawCount == e.Texture->FSweepCount) {
            FreeEntryTexture(e);
            if (FLoadedCount > 0)
                --FLoadedCount;
        } else {
            e.Texture->FSweepCount = e.Texture->FDrawCount;
            e.LastUse = now;
        }
    }
}

void TKVBaseImages::KeepWithinBudget(uint32_t now)
{
    if (loadedBytes_ <= budget_)
        return;
    std::vector<TImageCacheEntry*> candidates;
    for (TImageCacheEntry& e : FCache) {
        // Textures requested within kBudgetMinAge ms are never candidates, so the texture
        // GetCachedImage has just stamped is always kept.
        if (e.Texture && TickDiff(now, e.LastUse) > int32_t(kBudgetMinAge))
            candidates.push_back(&e);
    }
    // The oldest request comes first.
    std::sort(candidates.begin(), candidates.end(), [now](const TImageCacheEntry* a, const TImageCacheEntry* b) {
        return TickDiff(now, a->LastUse) > TickDiff(now, b->LastUse);
    });
    // Down to three quarters, so that a long scroll evicts in batches rather than per picture.
    const uint64_t target = budget_ / 4 * 3;
    for (TImageCacheEntry* e : candidates) {
        if (loadedBytes_ <= target)
            break;
        if (e->Texture->FDrawCount != e->Texture->FSweepCount) {
            e->Texture->FSweepCount = e->Texture->FDrawCount; // drawn lately: kept this time
            continue;
        }
        FreeEntryTexture(*e);
        if (FLoadedCount > 0)
            --FLoadedCount;
    }
}

TDXImageTexture* TKVBaseImages::GetCachedImage(int32_t index, int32_t& px, int32_t& py)
{
    // These checks run before the tick is read, so an out-of-range request updates no use time and
    // triggers no sweep.
    if (index < 0 || index >= FImageCount || !FOpened)
        return nullptr;
    const uint32_t now = tick_();
    TDXImageTexture* result = nullptr;
    if (static_cast<std::size_t>(index) < FOffsets.size() && static_cast<std::size_t>(index) < FCache.size()) {
        TImageCacheEntry& entry = FCache[static_cast<std::size_t>(index)];
        // A failed entry is never retried and a loaded one is reused.
        if (!entry.Texture && !entry.Failed) {
            // A reader's exception becomes a failed entry and a log line, so one bad picture does
            // not end the request.
            try {
                LoadImage(index, FOffsets[static_cast<std::size_t>(index)], entry);
            } catch (const std::exception& e) {
                FreeEntryTexture(entry);
                entry.Failed = true;
                LogBroken(index, e.what());
            } catch (...) {
                FreeEntryTexture(entry);
                entry.Failed = true;
                LogBroken(index, "unknown error");
            }
            // The count and the bytes are added here for every reader.
            if (entry.Texture) {
                ++FLoadedCount;
                loadedBytes_ += TextureBytes(*entry.Texture);
            }
        }
        result = entry.Texture.get();
        px = entry.PX;
        py = entry.PY;
        // The use time is refreshed even for a failed entry.
        entry.LastUse = now;
        if (result != nullptr)
            KeepWithinBudget(now);
    }
    // The sweep is driven by requests rather than a timer and runs at most once per
    // FSweepInterval.
    if (FSweepEnabled && TickDiff(now, FNextSweep) > 0) {
        FNextSweep = now + static_cast<uint32_t>(FSweepInterval);
        FreeOldTextures();
    }
    return result;
}

TDXImageTexture* TKVBaseImages::GetImage(int32_t index)
{
    int32_t px = 0, py = 0;
    return GetCachedImage(index, px, py);
}

int32_t TKVBaseImages::IndexOfPath(std::string_view)
{
    return -1;
}

TDXImageTexture* TKVBaseImages::GetImageByPath(std::string_view, int32_t&, int32_t&, int32_t&)
{
    return nullptr;
}

void TKVBaseImages::LoadImage(int32_t, uint32_t, TImageCacheEntry& entry)
{
    FreeEntryTexture(entry);
    entry.Failed = true;
}

void TKVBaseImages::LogBroken(int32_t index, std::string_view why) const
{
    ImageLog("picture " + std::to_string(index) + " of " + FFileName + ": " + std::string(why));
}

std::unique_ptr<TDXImageTexture> TKVBaseImages::CreateImageTexture(int32_t width, int32_t height,
                                                                   uint8_t formatIndex) const
{
    // An index past A8R8G8B8 or a missing texture unit gives nil, which the readers treat as a
    // failed picture.
    if (formatIndex > kImageFormatA8R8G8B8 || textures_ == nullptr)
        return nullptr;
    auto tex = std::make_unique<TDXImageTexture>(*textures_);
    // Sides are narrowed to 16 bits.
    const TPoint size {static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    tex->SetSize(size);
    tex->SetPatternSize(size);
    tex->SetFormat(kFormatOfIndex[formatIndex]);
    if (!tex->SetActive(true))
        return nullptr;
    return tex;
}

int32_t TKVBaseImages::WidthBytes(int32_t bits, int32_t width)
{
    // Example: 8 bits by 10 pixels is 80 bits, rounded up to 96, which gives 12 bytes.
    return ((bits * width + 31) / 32) * 4;
}

void TKVBaseImages::Convert8BitRow(const uint8_t* source, uint16_t* dest, int32_t count)
{
    const auto& table = Palette15();
    for (int32_t i = 0; i < count; ++i)
        dest[i] = table[source[i]];
}

void TKVBaseImages::Convert16BitRow(const uint16_t* source, uint16_t* dest, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t p = source[i];
        // Green drops its lowest bit and bit 15 is set: 0xFFFF stays 0xFFFF and 0x0001 becomes
        // 0x8001.
        dest[i] = p == 0 ? 0 : static_cast<uint16_t>(0x8000 | ((p >> 11) << 10) | (((p >> 6) & 31) << 5) | (p & 31));
    }
}

} // namespace uiforge
