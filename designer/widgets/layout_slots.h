#pragma once
// The slots of the layout record: the 1,828 bytes that describe one control of the game client's
// interface, the same in memory and in a layout file. Every offset of the record is written here
// once; the record's accessors (TLayoutRecord) and the widget classes' layout bindings
// (layout_binding.h) both name these slots.
//
// The common part holds what every control kind has. The kind areas (bytes 508-523, 528-529,
// 760-791, the ten kind texts at 792 and the bytes from 1804 on) mean different things per
// control kind; their slots are named after the kind that uses them, and several slots can share
// one offset. Decoding rules that belong to the byte itself (a flag stored inverted, an alignment
// stored plus one) are slot types here; what applying a field does to a control is the binding's
// business.
#include "common/byte_io.h"
#include "common/record_fields.h"
#include "designer/render/hge_types.h"
#include "designer/widgets/widget_types.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace uiforge {

namespace LayoutSlots {

inline constexpr std::size_t kRecordSize = 1828;
inline constexpr std::size_t kTextCapacity = 100; // bytes after the length byte

// A flag stored inverted: written as 0 when true and 1 when false; only a 0 reads as true.
struct InvertedBoolAt {
    std::size_t offset;

    constexpr std::size_t End() const { return offset + 1; }
    bool Read(const common::ByteReader& r, std::size_t base = 0) const { return r.U8At(base + offset) == 0; }
    void Write(common::ByteWriter& w, std::size_t base, bool v) const { w.U8At(base + offset, v ? 0 : 1); }
};

// An ordinal stored plus one; a stored 0 reads as `unset`.
struct PlusOneAt {
    std::size_t offset;
    uint8_t unset;

    constexpr std::size_t End() const { return offset + 1; }
    uint8_t Read(const common::ByteReader& r, std::size_t base = 0) const
    {
        const uint8_t b = r.U8At(base + offset);
        return b == 0 ? unset : uint8_t(b - 1);
    }
    void Write(common::ByteWriter& w, std::size_t base, uint8_t v) const { w.U8At(base + offset, uint8_t(v + 1)); }
};

using I32 = common::IntAt<int32_t>;
using I16 = common::IntAt<int16_t>;
using U8 = common::IntAt<uint8_t>;
using Flag = common::BoolAt;
using Text = common::TextAt;

// The record's single-valued slots: name, slot type, and the slot's offset (and capacity).
// clang-format off
#define UIFORGE_LAYOUT_SLOTS(X)                                                                    \
    /* ---- common part ---- */                                                                    \
    X(ControlKind, U8, 0)                                                                          \
    X(ParentName, Text, 1, kTextCapacity)                                                          \
    X(ShowName, Text, 102, kTextCapacity)                                                          \
    X(DParentName, Text, 203, kTextCapacity)                                                       \
    X(Name, Text, 304, kTextCapacity)                                                              \
    X(Caption, Text, 405, kTextCapacity)                                                           \
    X(Tag, I32, 524)                                                                               \
    X(FaceIndex, I32, 532)                                                                         \
    X(DownIndex, I32, 536)                                                                         \
    X(MoveIndex, I32, 540)                                                                         \
    X(EnaIndex, I32, 544)                                                                          \
    X(ImageLib, U8, 548)                                                                           \
    X(Left, I32, 552)                                                                              \
    X(Top, I32, 556)                                                                               \
    X(Width, I32, 560)                                                                             \
    X(Height, I32, 564)                                                                            \
    X(OffSetX, I16, 568)                                                                           \
    X(OffSetY, I16, 570)                                                                           \
    X(Floating, Flag, 572)                                                                         \
    X(GameVisible, Flag, 573)                                                                      \
    X(DFColor, I32, 576)                                                                           \
    X(DFEnabledColor, I32, 580)                                                                    \
    X(DFMoveColor, I32, 584)                                                                       \
    X(DFDownColor, I32, 588)                                                                       \
    X(DFBackColor, I32, 592)                                                                       \
    /* ---- buttons (kind 1) ---- */                                                              \
    X(ShowCaption, Flag, 528)                                                                      \
    X(CaptionOffsetX, I32, 512)                  /* GUI0630 */                                     \
    X(ButtonCapAlignment, PlusOneAt, 1805, 2)    /* a stored 0 reads as centre */                  \
    X(AdaptiveWidthFlag, Flag, 1825)             /* GUI3012 */                                     \
    X(ItemTipAlignment, U8, 1826)                /* GUI3013 */                                     \
    /* ---- buttons and labels (kinds 1, 2) ---- */                                               \
    X(ItemTipSection, I32, 760)                  /* GUI3014; applied as its low byte */            \
    X(ItemTipGap, I32, 764)                                                                        \
    X(FontType, U8, 1804)                                                                          \
    /* ---- labels (kind 2) ---- */                                                               \
    X(LabelCapAlignment, U8, 1805)               /* 0 left, 1 right, 2 centre */                   \
    X(DrawBackRct, Flag, 1806)                                                                     \
    /* ---- labels and nine-slice windows (kinds 2, 29) ---- */                                   \
    X(BackAlpha, U8, 1825)                                                                         \
    /* ---- buttons, images, windows (kinds 1, 3, 5) ---- */                                      \
    X(OverSpread, Flag, 1827)                    /* GUI3011 */                                     \
    /* ---- grids (kind 4) ---- */                                                                \
    X(ColCount, I32, 508)                                                                          \
    X(ColWidth, I32, 512)                                                                          \
    X(RowCount, I32, 516)                                                                          \
    X(RowHeight, I32, 520)                                                                         \
    /* ---- windows, chat frames, bottom windows, belt windows (kinds 5, 23, 24, 25) ---- */      \
    X(IsCenter, Flag, 529)                                                                         \
    /* ---- check boxes (kind 6) ---- */                                                          \
    X(Checked, Flag, 1806)                                                                         \
    X(OffsetLeft, I32, 512)                                                                        \
    X(OffsetTop, I32, 520)                                                                         \
    /* ---- edits and combo boxes (kinds 9, 11) ---- */                                           \
    X(Transparent, InvertedBoolAt, 1806)         /* stored as 1 when opaque */                     \
    /* ---- page controls (kind 20) ---- */                                                       \
    X(TabNameLeftForLeftTabs, I32, 508)                                                            \
    X(TabNameTopForLeftTabs, I32, 512)                                                             \
    X(TabNameLeftForTopTabs, I32, 516)                                                             \
    X(TabNameTopForTopTabs, I32, 520)                                                              \
    X(TabNameIncForTopTabs, I32, 760)                                                              \
    X(TabNameIncForLeftTabs, I32, 764)                                                             \
    X(TabIndex, I32, 768)                                                                          \
    X(TabCount, U8, 772)                                                                           \
    X(TabType, U8, 773)                          /* 0 top, 1 left */                               \
    X(PanelX, I32, 776)                                                                            \
    X(PanelY, I32, 780)                                                                            \
    X(PanelWidth, I32, 784)                                                                        \
    X(PanelHeight, I32, 788)                                                                       \
    X(ShowTabName, InvertedBoolAt, 1806)         /* stored as 1 when the names are hidden */       \
    /* ---- blood cells and blood bars (kinds 21, 26) ---- */                                     \
    X(ShowType, U8, 1804)                        /* blood cells */                                 \
    X(boFollowHP, Flag, 1825)                                                                      \
    X(boFollowMP, Flag, 1826)                                                                      \
    X(bohorizontal, Flag, 1806)                                                                    \
    X(boStopDPChg, Flag, 528)                    /* blood cells */                                 \
    /* ---- chat frames, bottom windows, belt windows, blood bars (kinds 23 to 26) ---- */        \
    X(boFixBottom, Flag, 1812)                                                                     \
    X(boFixRight, Flag, 1813)                                                                      \
    X(nFixBottom, I32, 1816)                                                                       \
    X(nFixRight, I32, 1820)                                                                        \
    X(BottomSlot, U8, 1826)                      /* 1 to 4, 0 = none (kinds 23 to 25) */           \
    X(DParentType, U8, 1824)                     /* kinds 25, 26 */                                \
    /* ---- chat frames (kind 23) ---- */                                                         \
    X(WidthType, U8, 1807)                                                                         \
    X(AdaptiveWidth, I32, 1808)                                                                    \
    X(CanMove, InvertedBoolAt, 1806)             /* stored as 1 when the frame cannot move */      \
    X(CCAlpha, U8, 1825)                                                                           \
    X(CCTop, U8, 760)                                                                              \
    X(CCBottom, U8, 761)                                                                           \
    X(CCLeft, U8, 762)                                                                             \
    X(CCRight, U8, 763)                                                                            \
    /* ---- belt windows (kind 25) ---- */                                                        \
    X(boFlowChatBot, InvertedBoolAt, 1825)       /* stored as 1 when not following the chat */    \
    /* ---- nine-slice windows (kind 29) ---- */                                                  \
    X(HaveBGColor, Flag, 1806)                                                                     \
    X(SliceL, I32, 508)                                                                            \
    X(SliceR, I32, 512)                                                                            \
    X(SliceT, I32, 516)                                                                            \
    X(SliceB, I32, 520)
// clang-format on

#define UIFORGE_LAYOUT_SLOT_CONSTANT(name, type, ...)                                                                  \
    inline constexpr type name {__VA_ARGS__};                                                                          \
    static_assert(name.End() <= kRecordSize);
UIFORGE_LAYOUT_SLOTS(UIFORGE_LAYOUT_SLOT_CONSTANT)
#undef UIFORGE_LAYOUT_SLOT_CONSTANT

// The value a slot reads and writes.
template<typename Slot>
using SlotValue =
    std::remove_cvref_t<decltype(std::declval<const Slot&>().Read(std::declval<const common::ByteReader&>(), 0))>;

// Kind fields stored over common ones.
inline constexpr I16 Coloffset = OffSetX; // grid gaps over the image offsets
inline constexpr I16 Rowoffset = OffSetY;
inline constexpr I32 FrameColor = DFDownColor; // an edit's frame colour over the pressed colour

// ---- Blocks --------------------------------------------------------------------------------

// Three animation layers of 32 bytes (ImageVal, ImageVal1, ImageVal2); 31 of them are fields.
inline constexpr int kLayerCount = 3;
inline constexpr std::size_t kLayerOffset = 596;
inline constexpr std::size_t kLayerStride = 32;
constexpr std::size_t LayerOffset(int index)
{
    return kLayerOffset + kLayerStride * static_cast<std::size_t>(index);
}

// Ten kind texts, 101 bytes apart (the page control's tab names).
inline constexpr int kKindTextCount = 10;
inline constexpr std::size_t kKindTextOffset = 792;
inline constexpr std::size_t kKindTextStride = 101;
constexpr Text KindText(int j)
{
    return Text {kKindTextOffset + kKindTextStride * static_cast<std::size_t>(j), kTextCapacity};
}

// A character preview's eight figure blocks over the kind texts: blocks 0 to 3 the male
// figure's layers, 4 to 7 the female's. A block is a layer's 31 bytes, zeros, and a flag byte at
// 39 (the petrification flag in blocks 2 and 6, 1 in the others).
inline constexpr int kChrBlockCount = 8;
inline constexpr std::size_t kChrBlockSize = 40;
constexpr std::size_t ChrBlockOffset(int block)
{
    return kKindTextOffset + kKindTextStride * static_cast<std::size_t>(block);
}
constexpr U8 ChrBlockFlag(int block)
{
    return U8 {ChrBlockOffset(block) + kChrBlockSize - 1};
}

// An ordinal byte bound to a member: an enumerated member is checked on read (an unknown value
// becomes `fallback` and is logged under `what`); a plain byte member is taken as it is.
template<typename R, typename M> struct OrdinalField {
    M R::*member;
    std::size_t offset;
    M fallback;
    std::string_view what;

    constexpr std::size_t End() const { return offset + 1; }
    void ReadInto(const common::ByteReader& r, std::size_t base, R& rec) const
    {
        const uint8_t b = r.U8At(base + offset);
        if constexpr (std::is_enum_v<M>)
            rec.*member = CheckedEnum<M>(b, fallback, what);
        else
            rec.*member = b;
    }
    void Write(common::ByteWriter& w, std::size_t base, const R& rec) const
    {
        w.U8At(base + offset, static_cast<uint8_t>(rec.*member));
    }
};

template<typename R, typename M>
constexpr OrdinalField<R, M> Ordinal(M R::*member, std::size_t offset, M fallback, std::string_view what)
{
    return {member, offset, fallback, what};
}

// The fields of one layer, relative to where it starts, for any type with a layer's members:
// the record's own view (TLayoutImageLayer) and the control's (TImageVal) alike.
template<typename L> constexpr auto LayerFields()
{
    using namespace common::fields;
    using DM = decltype(L::DrawMode);
    using IL = decltype(L::ImageLib);
    return Table(Int(&L::ALeft, 0), Int(&L::BTop, 4), Int(&L::ImageIdx, 8), Int(&L::ImageCount, 12),
                 Int(&L::OffSetX, 16), Int(&L::OffSetY, 20), Int(&L::ImageTime, 24), Bool(&L::Blend, 28),
                 Ordinal(&L::DrawMode, 29, DM(TDrawMode::HGE_Add), "DrawMode"),
                 Ordinal(&L::ImageLib, 30, IL(TImageLib::csNone), "ImageLib"));
}

// The nine-image frame, in the order the record stores it, for the record's view
// (TLayoutSizeGrid) and the control's (TSizeGrid).
template<typename G> constexpr auto SizeGridFields()
{
    using namespace common::fields;
    return Table(Int(&G::LImage, 724), Int(&G::CImage, 728), Int(&G::RImage, 732), Int(&G::LCImage, 736),
                 Int(&G::CColor, 740), Int(&G::RCImage, 744), Int(&G::DLImage, 748), Int(&G::DCImage, 752),
                 Int(&G::DRImage, 756));
}

// Writes a figure block: the layer, zeros up to the flag, and the flag.
template<typename L> void WriteChrBlock(common::ByteWriter& w, int block, const L& layer, uint8_t flag)
{
    constexpr auto fields = LayerFields<L>();
    const std::size_t off = ChrBlockOffset(block);
    fields.Write(w, off, layer);
    for (std::size_t i = fields.End(); i < kChrBlockSize - 1; ++i)
        w.U8At(off + i, 0);
    ChrBlockFlag(block).Write(w, 0, flag);
}

template<typename L> void ReadChrLayer(const common::ByteReader& r, int block, L& layer)
{
    LayerFields<L>().ReadInto(r, ChrBlockOffset(block), layer);
}

} // namespace LayoutSlots

} // namespace uiforge
