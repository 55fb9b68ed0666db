#pragma once
// The layout record: the 1,828 bytes that describe one control of the game client's interface,
// the same in memory and in a layout file. Its slots (offsets, widths and stored encodings) are
// listed once in designer/widgets/layout_slots.h; this class reads and writes them by name for
// code that handles records without a control (the layout file, picture needs, captions drawn
// from records). Controls go to and from records through their classes' layout bindings.
#include "common/byte_io.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/layout_slots.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace uiforge {

// One animation layer as the record stores it (32 bytes; the first 31 of them in a figure block).
struct TLayoutImageLayer {
    int32_t ALeft = 0;
    int32_t BTop = 0;
    int32_t ImageIdx = 0; // first frame; -1 = none
    int32_t ImageCount = 0;
    int32_t OffSetX = 0;
    int32_t OffSetY = 0;
    int32_t ImageTime = 0; // milliseconds per frame
    bool Blend = false; // stored as one byte, true only when 1
    uint8_t DrawMode = 0; // draw mode ordinal
    uint8_t ImageLib = 0; // image library value
    bool operator==(const TLayoutImageLayer&) const = default;
};

// The nine-image frame, in the order the record stores it.
struct TLayoutSizeGrid {
    int32_t LImage = 0;
    int32_t CImage = 0;
    int32_t RImage = 0;
    int32_t LCImage = 0;
    int32_t CColor = 0;
    int32_t RCImage = 0;
    int32_t DLImage = 0;
    int32_t DCImage = 0;
    int32_t DRImage = 0;
    bool operator==(const TLayoutSizeGrid&) const = default;
};

class TLayoutRecord {
public:
    static constexpr std::size_t kSize = LayoutSlots::kRecordSize;
    static constexpr std::size_t kTextCapacity = LayoutSlots::kTextCapacity;
    static constexpr int kLayerCount = LayoutSlots::kLayerCount;
    static constexpr int kKindTextCount = LayoutSlots::kKindTextCount;
    static constexpr int kChrBlockCount = LayoutSlots::kChrBlockCount;

    TLayoutRecord() : buf_(kSize) {}
    // A record from exactly kSize bytes; shorter input is zero-filled, longer input cut.
    static TLayoutRecord FromBytes(std::span<const uint8_t> bytes);
    static TLayoutRecord FromBytes(std::string_view bytes);

    std::span<const uint8_t> Bytes() const { return buf_.Buffer(); }
    bool operator==(const TLayoutRecord& other) const { return buf_.Buffer() == other.buf_.Buffer(); }

    // The bytes for the layout bindings' walker. The writer is always kSize bytes long, and every
    // slot lies inside it.
    common::ByteReader Reader() const { return common::ByteReader(buf_.Buffer().data(), kSize); }
    common::ByteWriter& Writer() { return buf_; }

    // Raw typed access at any offset inside the record (out-of-range reads give 0, writes are
    // ignored), for bytes that have no slot of their own.
    uint8_t U8At(std::size_t off) const { return Reader().U8At(off); }
    int16_t I16At(std::size_t off) const { return Reader().I16At(off); }
    int32_t I32At(std::size_t off) const { return Reader().I32At(off); }
    std::string TextAt(std::size_t off) const { return Reader().ShortStringAt(off, kTextCapacity); }
    void SetU8At(std::size_t off, uint8_t v)
    {
        if (Fits(off, 1))
            buf_.U8At(off, v);
    }
    void SetI16At(std::size_t off, int16_t v)
    {
        if (Fits(off, 2))
            buf_.I16At(off, v);
    }
    void SetI32At(std::size_t off, int32_t v)
    {
        if (Fits(off, 4))
            buf_.I32At(off, v);
    }
    // Cuts the GBK text to 100 bytes at a character boundary and zeroes the rest of the field.
    void SetTextAt(std::size_t off, std::string_view gbk);

    // A slot of layout_slots.h.
    template<typename Slot> LayoutSlots::SlotValue<Slot> Get(const Slot& slot) const { return slot.Read(Reader()); }
    template<typename Slot, typename V> void Set(const Slot& slot, const V& v) { slot.Write(buf_, 0, v); }

    template<typename Slot>
    using SetArg =
        std::conditional_t<std::is_same_v<Slot, common::TextAt>, std::string_view, LayoutSlots::SlotValue<Slot>>;

    // Kind fields stored over common ones.
    int16_t Coloffset() const { return Get(LayoutSlots::Coloffset); }
    void SetColoffset(int16_t v) { Set(LayoutSlots::Coloffset, v); }
    int16_t Rowoffset() const { return Get(LayoutSlots::Rowoffset); }
    void SetRowoffset(int16_t v) { Set(LayoutSlots::Rowoffset, v); }
    int32_t FrameColor() const { return Get(LayoutSlots::FrameColor); }
    void SetFrameColor(int32_t v) { Set(LayoutSlots::FrameColor, v); }

    // Animation layers ImageVal, ImageVal1, ImageVal2 (index 0 to 2); other indexes read empty.
    TLayoutImageLayer Layer(int index) const;
    void SetLayer(int index, const TLayoutImageLayer& layer);

    TLayoutSizeGrid SizeGrid() const;
    void SetSizeGrid(const TLayoutSizeGrid& grid);

    // Kind texts 0 to 9 (page-control tab names); other indexes read empty.
    std::string KindText(int j) const;
    void SetKindText(int j, std::string_view gbk);
    std::string TabName(int j) const { return KindText(j); }
    void SetTabName(int j, std::string_view gbk) { SetKindText(j, gbk); }

    // A character preview's figure blocks 0 to 7 (layout_slots.h); other blocks read empty.
    TLayoutImageLayer ChrLayer(int block) const;
    uint8_t ChrBlockFlag(int block) const;
    void SetChrBlock(int block, const TLayoutImageLayer& layer, uint8_t flag);
    bool MaleboPlayStone() const { return ChrBlockFlag(2) == 1; }
    bool FemaleboPlayStone() const { return ChrBlockFlag(6) == 1; }

    // Every named slot as a getter and a setter: `Name()` and `SetName(v)`.
    // clang-format off
#define UIFORGE_LAYOUT_RECORD_ACCESSORS(name, type, ...)                                          \
    LayoutSlots::SlotValue<LayoutSlots::type> name() const { return Get(LayoutSlots::name); }     \
    void Set##name(SetArg<LayoutSlots::type> v) { Set(LayoutSlots::name, v); }
    UIFORGE_LAYOUT_SLOTS(UIFORGE_LAYOUT_RECORD_ACCESSORS)
#undef UIFORGE_LAYOUT_RECORD_ACCESSORS

private:
    static bool Fits(std::size_t off, std::size_t n) { return off <= kSize && n <= kSize - off; }

    common::ByteWriter buf_; // always kSize bytes
};
// clang-format on

} // namespace uiforge
