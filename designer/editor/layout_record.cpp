/*
 * Implements the record accessors that need more than one slot, over a byte buffer that always
 * stays kSize long. Each indexed accessor checks its index against the count from layout_slots.h.
 * A read out of range returns a default-built value, and a write out of range changes nothing.
 * FromBytes builds records from file bytes without changing the buffer's size.
 */
#include "designer/editor/layout_record.h"

#include <algorithm>

namespace uiforge {

TLayoutRecord TLayoutRecord::FromBytes(std::span<const uint8_t> bytes)
{
    TLayoutRecord r;
    // At most kSize bytes are copied into the zeroed buffer. Shorter input leaves the tail zero,
    // and longer input is cut.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), r.buf_.Buffer().begin());
    return r;
}

TLayoutRecord TLayoutRecord::FromBytes(std::string_view bytes)
{
    // The string's chars are read as bytes of the same count.
    return FromBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void TLayoutRecord::SetTextAt(std::size_t off, std::string_view gbk)
{
    // The text is written only when the length byte plus 100 text bytes lie inside the record. For
    // example, offset kSize - 100 is refused because 101 bytes are needed.
    if (Fits(off, 1 + kTextCapacity))
        common::TextAt {off, kTextCapacity}.Write(buf_, 0, gbk);
}

TLayoutImageLayer TLayoutRecord::Layer(int index) const
{
    if (index < 0 || index >= kLayerCount)
        return {};
    // Each layer has its own base from LayerOffset, and one field list reads all of them.
    return LayoutSlots::LayerFields<TLayoutImageLayer>().Read<TLayoutImageLayer>(Reader(),
                                                                                 LayoutSlots::LayerOffset(index));
}

void TLayoutRecord::SetLayer(int index, const TLayoutImageLayer& layer)
{
    if (index >= 0 && index < kLayerCount)
        LayoutSlots::LayerFields<TLayoutImageLayer>().Write(buf_, LayoutSlots::LayerOffset(index), layer);
}

TLayoutSizeGrid TLayoutRecord::SizeGrid() const
{
    return LayoutSlots::SizeGridFields<TLayoutSizeGrid>().Read<TLayoutSizeGrid>(Reader());
}

void TLayoutRecord::SetSizeGrid(const TLayoutSizeGrid& grid)
{
    // Base 0, so the grid's field offsets are record offsets.
    LayoutSlots::SizeGridFields<TLayoutSizeGrid>().Write(buf_, 0, grid);
}

std::string TLayoutRecord::KindText(int j) const
{
    if (j < 0 || j >= kKindTextCount)
        return {};
    return Get(LayoutSlots::KindText(j));
}

void TLayoutRecord::SetKindText(int j, std::string_view gbk)
{
    if (j >= 0 && j < kKindTextCount)
        Set(LayoutSlots::KindText(j), gbk);
}

TLayoutImageLayer TLayoutRecord::ChrLayer(int block) const
{
    TLayoutImageLayer layer;
    // A block out of range leaves the default layer, with ImageIdx and ImageLib both 0.
    if (block >= 0 && block < kChrBlockCount)
        LayoutSlots::ReadChrLayer(Reader(), block, layer);
    return layer;
}

uint8_t TLayoutRecord::ChrBlockFlag(int block) const
{
    if (block < 0 || block >= kChrBlockCount)
        return 0;
    return Get(LayoutSlots::ChrBlockFlag(block));
}

void TLayoutRecord::SetChrBlock(int block, const TLayoutImageLayer& layer, uint8_t flag)
{
    if (block >= 0 && block < kChrBlockCount)
        LayoutSlots::WriteChrBlock(buf_, block, layer, flag);
}

} // namespace uiforge
