/*
 * Reads WIL libraries. Initialize reads the library header from the data file, takes the depth and
 * layout from it, and loads the offset list from the ".WIX" index beside the file. LoadImage reads
 * one picture at its offset, using a 12-byte picture header for the new layout and an 8-byte one
 * otherwise. It then fills an A1R5G5B5 texture by passing the padded, bottom-up rows through the
 * base class's row converters.
 */
#include "designer/render/kv_v2_def_images.h"

#include <cstring>
#include <filesystem>

#include "common/paths.h"

namespace uiforge {

std::string SiblingIndexPath(const std::string& dataFile, std::string_view ext)
{
    const std::filesystem::path p(dataFile);
    const std::filesystem::path index = p.parent_path() / (p.stem().string() + std::string(ext));
    std::error_code ec;
    // When no existing file matches, the built path is returned unchanged.
    if (auto found = common::FindExisting(std::filesystem::current_path(ec), index.string()))
        return found->string();
    return index.string();
}

bool FillFromBottomUpRows(TDXImageTexture& texture, std::string_view rows, int32_t width, int32_t height, bool bit16)
{
    TLockInfo info;
    if (!texture.Lock(0, info))
        return false;
    const TSurface* s = texture.Texture()->GetD3DTexture();
    // The whole locked surface is zeroed first, so pitch padding and any extra surface rows stay
    // transparent.
    std::memset(info.Bits, 0, static_cast<std::size_t>(info.Pitch) * s->Height);
    const int32_t stride = TKVBaseImages::WidthBytes(bit16 ? 16 : 8, width);
    for (int32_t y = 0; y < height; ++y) {
        // Texture row y reads stored row height-1-y; with width 10 at 16 bits, the stride is 20
        // bytes.
        const char* src = rows.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        auto* dst = reinterpret_cast<uint16_t*>(info.Bits + static_cast<std::size_t>(y) * info.Pitch);
        if (bit16)
            TKVBaseImages::Convert16BitRow(reinterpret_cast<const uint16_t*>(src), dst, width);
        else
            TKVBaseImages::Convert8BitRow(reinterpret_cast<const uint8_t*>(src), dst, width);
    }
    texture.Unlock();
    return true;
}

bool TKVV2DefImages::Initialize()
{
    if (!TKVBaseImages::Initialize())
        return false;
    const std::optional<common::TWilHeader> header = common::ReadWilHeader(FStream);
    FOffsets.clear();
    FImageCount = 0;
    // A header too short to read still leaves the library opened, with no pictures, and Initialize
    // returns true.
    if (header) {
        FHeader = *header;
        F16Bit = FHeader.Is16Bit();
        FNewLayout = FHeader.NewLayout();
        // The index is looked for beside the file that was actually opened.
        FIndexFile = SiblingIndexPath(FStream.IsOpen() ? ResolvedFileName() : FFileName, ".WIX");
        FOffsets = common::ReadWixOffsets(FIndexFile, FHeader.IndexHeaderSize());
        FImageCount = static_cast<int32_t>(FOffsets.size());
    } else {
        LogBroken(-1, "file shorter than the library header");
    }
    InitCache();
    return true;
}

void TKVV2DefImages::LoadImage(int32_t index, uint32_t offset, TImageCacheEntry& entry)
{
    FreeEntryTexture(entry);
    // Marked failed first, so that every early return leaves a failed entry.
    entry.Failed = true;
    const std::optional<common::TStoredPicture> pic =
        common::ReadWilPicture(FStream, offset, FNewLayout ? 12 : 8, F16Bit ? 16 : 8);
    if (!pic) {
        LogBroken(index, "picture header or rows outside the file, or size out of range");
        return;
    }
    std::unique_ptr<TDXImageTexture> tex = CreateImageTexture(pic->Width, pic->Height, kImageFormatA1R5G5B5);
    // A texture that cannot be made or filled fails the picture without a log line.
    if (!tex || !FillFromBottomUpRows(*tex, pic->Data, pic->Width, pic->Height, F16Bit))
        return;
    entry.Texture = std::move(tex);
    entry.PX = pic->Px;
    entry.PY = pic->Py;
    entry.Failed = false;
}

} // namespace uiforge
