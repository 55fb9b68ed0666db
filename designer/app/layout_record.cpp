/*
 * Implements the record accessors that span more than one field: building a record from raw bytes,
 * length-prefixed texts, the three animation layers, the nine-image frame, and the indexed kind
 * texts and character blocks. Layers and the frame go through field tables that give each member's
 * offset inside its block. For an index out of range, the index-taking accessors read an empty
 * value or write nothing.
 */
#include "designer/app/layout_record.h"

#include "common/record_fields.h"

#include <algorithm>

namespace uiforge {
namespace {

using namespace common::fields;
using L = TLayoutImageLayer;
using G = TLayoutSizeGrid;

// clang-format off
// 31 bytes of a layer; the 32nd is left as it is.
constexpr auto kLayerFields = Table(
    Int(&L::ALeft, 0),
    Int(&L::BTop, 4),
    Int(&L::ImageIdx, 8),
    Int(&L::ImageCount, 12),
    Int(&L::OffSetX, 16),
    Int(&L::OffSetY, 20),
    Int(&L::ImageTime, 24),
    Bool(&L::Blend, 28),
    Int(&L::DrawMode, 29),
    Int(&L::ImageLib, 30));

// Nine int32 values from byte 724, 36 bytes in all, ending just before the kind area at 760.
constexpr auto kSizeGridFields = Table(
    Int(&G::LImage, 0),
    Int(&G::CImage, 4),
    Int(&G::RImage, 8),
    Int(&G::LCImage, 12),
    Int(&G::CColor, 16),
    Int(&G::RCImage, 20),
    Int(&G::DLImage, 24),
    Int(&G::DCImage, 28),
    Int(&G::DRImage, 32));
// clang-format on

} // namespace

TLayoutRecord TLayoutRecord::FromBytes(std::span<const uint8_t> bytes)
{
    TLayoutRecord r;
    // Copies at most kSize bytes: 1,000 input bytes leave bytes 1000 to 1827 zero, and 2,000 input
    // bytes are cut to 1,828.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), r.buf_.Buffer().begin());
    return r;
}

TLayoutRecord TLayoutRecord::FromBytes(std::string_view bytes)
{
    return FromBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void TLayoutRecord::SetTextAt(std::size_t off, std::string_view gbk)
{
    // The field needs its length byte plus 100 text bytes, so a field starting after byte 1727 is
    // skipped whole.
    if (Fits(off, 1 + kTextCapacity))
        common::TextAt {off, kTextCapacity}.Write(buf_, 0, gbk);
}

TLayoutImageLayer TLayoutRecord::LayerAt(std::size_t off) const
{
    return kLayerFields.Read<TLayoutImageLayer>(Reader(), off);
}

void TLayoutRecord::SetLayerAt(std::size_t off, const TLayoutImageLayer& l)
{
    if (Fits(off, kLayerFields.End()))
        kLayerFields.Write(buf_, off, l);
}

TLayoutImageLayer TLayoutRecord::Layer(int index) const
{
    if (index < 0 || index >= kLayerCount)
        return {};
    // Layer 2 starts at 596 + 32 × 2 = 660, and the three layers end at 692.
    return LayerAt(kLayerOffset + kLayerSize * static_cast<std::size_t>(index));
}

void TLayoutRecord::SetLayer(int index, const TLayoutImageLayer& layer)
{
    if (index >= 0 && index < kLayerCount)
        SetLayerAt(kLayerOffset + kLayerSize * static_cast<std::size_t>(index), layer);
}

TLayoutSizeGrid TLayoutRecord::SizeGrid() const
{
    return kSizeGridFields.Read<TLayoutSizeGrid>(Reader(), kSizeGridOffset);
}

void TLayoutRecord::SetSizeGrid(const TLayoutSizeGrid& g)
{
    kSizeGridFields.Write(buf_, kSizeGridOffset, g);
}

std::string TLayoutRecord::KindText(int j) const
{
    if (j < 0 || j >= kKindTextCount)
        return {};
    // Text 9 starts at 792 + 101 × 9 = 1701 and ends at byte 1801, before the kind bytes from
    // 1804.
    return TextAt(kKindTextOffset + kKindTextStride * static_cast<std::size_t>(j));
}

void TLayoutRecord::SetKindText(int j, std::string_view gbk)
{
    if (j >= 0 && j < kKindTextCount)
        SetTextAt(kKindTextOffset + kKindTextStride * static_cast<std::size_t>(j), gbk);
}

TLayoutImageLayer TLayoutRecord::ChrLayer(int block) const
{
    if (block < 0 || block >= kChrBlockCount)
        return {};
    // Block j starts where kind text j does; block 7, for example, starts at 792 + 101 × 7 = 1499.
    return LayerAt(kKindTextOffset + kKindTextStride * static_cast<std::size_t>(block));
}

uint8_t TLayoutRecord::ChrBlockFlag(int block) const
{
    if (block < 0 || block >= kChrBlockCount)
        return 0;
    return U8At(kKindTextOffset + kKindTextStride * static_cast<std::size_t>(block) + kChrBlockSize - 1);
}

void TLayoutRecord::SetChrBlock(int block, const TLayoutImageLayer& layer, uint8_t flag)
{
    if (block < 0 || block >= kChrBlockCount)
        return;
    const std::size_t off = kKindTextOffset + kKindTextStride * static_cast<std::size_t>(block);
    SetLayerAt(off, layer);
    // Zeroes bytes 31 to 38 of the block, including the layer's 32nd byte, so only the layer and
    // the flag can be nonzero.
    for (std::size_t i = kLayerSize - 1; i < kChrBlockSize - 1; ++i)
        SetU8At(off + i, 0);
    SetU8At(off + kChrBlockSize - 1, flag);
}

} // namespace uiforge
