#include "designer/app/layout_record.h"

#include <algorithm>

namespace uiforge {

TLayoutRecord TLayoutRecord::FromBytes(std::span<const uint8_t> bytes)
{
    TLayoutRecord r;
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), r.buf_.Buffer().begin());
    return r;
}

TLayoutRecord TLayoutRecord::FromBytes(std::string_view bytes)
{
    return FromBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void TLayoutRecord::SetTextAt(std::size_t off, std::string_view gbk)
{
    if (!Fits(off, 1 + kTextCapacity))
        return;
    auto& b = buf_.Buffer();
    std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(off), 1 + kTextCapacity, uint8_t {0});
    buf_.ShortStringAt(off, kTextCapacity, gbk, true);
}

TLayoutImageLayer TLayoutRecord::LayerAt(std::size_t off) const
{
    const common::ByteReader r = Reader();
    TLayoutImageLayer l;
    l.ALeft = r.I32At(off);
    l.BTop = r.I32At(off + 4);
    l.ImageIdx = r.I32At(off + 8);
    l.ImageCount = r.I32At(off + 12);
    l.OffSetX = r.I32At(off + 16);
    l.OffSetY = r.I32At(off + 20);
    l.ImageTime = r.I32At(off + 24);
    l.Blend = r.U8At(off + 28) == 1;
    l.DrawMode = r.U8At(off + 29);
    l.ImageLib = r.U8At(off + 30);
    return l;
}

void TLayoutRecord::SetLayerAt(std::size_t off, const TLayoutImageLayer& l)
{
    SetI32At(off, l.ALeft);
    SetI32At(off + 4, l.BTop);
    SetI32At(off + 8, l.ImageIdx);
    SetI32At(off + 12, l.ImageCount);
    SetI32At(off + 16, l.OffSetX);
    SetI32At(off + 20, l.OffSetY);
    SetI32At(off + 24, l.ImageTime);
    SetU8At(off + 28, l.Blend ? 1 : 0);
    SetU8At(off + 29, l.DrawMode);
    SetU8At(off + 30, l.ImageLib);
}

TLayoutImageLayer TLayoutRecord::Layer(int index) const
{
    if (index < 0 || index >= kLayerCount)
        return {};
    return LayerAt(kLayerOffset + kLayerSize * static_cast<std::size_t>(index));
}

void TLayoutRecord::SetLayer(int index, const TLayoutImageLayer& layer)
{
    if (index >= 0 && index < kLayerCount)
        SetLayerAt(kLayerOffset + kLayerSize * static_cast<std::size_t>(index), layer);
}

TLayoutSizeGrid TLayoutRecord::SizeGrid() const
{
    const std::size_t o = kSizeGridOffset;
    return {I32At(o),      I32At(o + 4),  I32At(o + 8),  I32At(o + 12), I32At(o + 16),
            I32At(o + 20), I32At(o + 24), I32At(o + 28), I32At(o + 32)};
}

void TLayoutRecord::SetSizeGrid(const TLayoutSizeGrid& g)
{
    const int32_t values[] = {g.LImage,  g.CImage,  g.RImage,  g.LCImage, g.CColor,
                              g.RCImage, g.DLImage, g.DCImage, g.DRImage};
    for (std::size_t i = 0; i < std::size(values); ++i)
        SetI32At(kSizeGridOffset + 4 * i, values[i]);
}

std::string TLayoutRecord::KindText(int j) const
{
    if (j < 0 || j >= kKindTextCount)
        return {};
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
    for (std::size_t i = kLayerSize - 1; i < kChrBlockSize - 1; ++i)
        SetU8At(off + i, 0);
    SetU8At(off + kChrBlockSize - 1, flag);
}

} // namespace uiforge
