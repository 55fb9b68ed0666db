#pragma once
// The layout record: the 1,828 bytes that describe one control of the game client's interface,
// the same in memory and in a layout file. Every field is reached through an accessor at its
// fixed offset; texts are GBK bytes in length-prefixed fields of 100 bytes.
//
// The common part holds what every control kind has. The kind areas (bytes 508-523, 528-529,
// 760-791, the ten kind texts at 792 and the bytes from 1804 on) mean different things per
// control kind; their accessors are named after the kind that uses them, and several names can
// share one offset. Decoding rules that belong to the byte itself (a flag stored inverted, an
// alignment stored plus one) are done here; what applying a field does to a control is the
// layout manager's business.
#include "common/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace uiforge {

// Control kind codes stored in the first byte of a record.
namespace ControlKindCode {
inline constexpr uint8_t Control = 0;
inline constexpr uint8_t Button = 1;
inline constexpr uint8_t Label = 2;
inline constexpr uint8_t Image = 3;
inline constexpr uint8_t Grid = 4;
inline constexpr uint8_t Window = 5; // also progress bars
inline constexpr uint8_t CheckBox = 6;
inline constexpr uint8_t UpDown = 7;
inline constexpr uint8_t Edit = 9;
inline constexpr uint8_t ComboBox = 11;
inline constexpr uint8_t Memo = 13;
inline constexpr uint8_t PopUpMenu = 14;
inline constexpr uint8_t Bottom = 18;
inline constexpr uint8_t PageControl = 20;
inline constexpr uint8_t BloodCell = 21;
inline constexpr uint8_t ChatBotGrid = 23;
inline constexpr uint8_t BotWindow = 24;
inline constexpr uint8_t BotBelWindow = 25;
inline constexpr uint8_t Blood = 26;
inline constexpr uint8_t SelChrInfo = 28;
inline constexpr uint8_t WindowSlice = 29;
} // namespace ControlKindCode

// One animation layer (32 bytes in a record; the first 31 of them in a character block).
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
    static constexpr std::size_t kSize = 1828;
    static constexpr std::size_t kTextCapacity = 100; // bytes after the length byte
    static constexpr int kLayerCount = 3;
    static constexpr int kKindTextCount = 10;
    static constexpr int kChrBlockCount = 8;

    TLayoutRecord() : buf_(kSize) {}
    // A record from exactly kSize bytes; shorter input is zero-filled, longer input cut.
    static TLayoutRecord FromBytes(std::span<const uint8_t> bytes);
    static TLayoutRecord FromBytes(std::string_view bytes);

    std::span<const uint8_t> Bytes() const { return buf_.Buffer(); }
    bool operator==(const TLayoutRecord& other) const { return buf_.Buffer() == other.buf_.Buffer(); }

    // Raw typed access at any offset inside the record (out-of-range reads give 0, writes are
    // ignored), for fields that have no named accessor of their own.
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

    // ---- Common part -------------------------------------------------------------------------
    uint8_t ControlKind() const { return U8At(0); }
    void SetControlKind(uint8_t v) { SetU8At(0, v); }
    std::string ParentName() const { return TextAt(1); }
    void SetParentName(std::string_view v) { SetTextAt(1, v); }
    std::string ShowName() const { return TextAt(102); }
    void SetShowName(std::string_view v) { SetTextAt(102, v); }
    std::string DParentName() const { return TextAt(203); }
    void SetDParentName(std::string_view v) { SetTextAt(203, v); }
    std::string Name() const { return TextAt(kNameOffset); }
    void SetName(std::string_view v) { SetTextAt(kNameOffset, v); }
    std::string Caption() const { return TextAt(405); }
    void SetCaption(std::string_view v) { SetTextAt(405, v); }
    int32_t Tag() const { return I32At(524); }
    void SetTag(int32_t v) { SetI32At(524, v); }
    int32_t FaceIndex() const { return I32At(532); }
    void SetFaceIndex(int32_t v) { SetI32At(532, v); }
    int32_t DownIndex() const { return I32At(536); }
    void SetDownIndex(int32_t v) { SetI32At(536, v); }
    int32_t MoveIndex() const { return I32At(540); }
    void SetMoveIndex(int32_t v) { SetI32At(540, v); }
    int32_t EnaIndex() const { return I32At(544); }
    void SetEnaIndex(int32_t v) { SetI32At(544, v); }
    uint8_t ImageLib() const { return U8At(548); }
    void SetImageLib(uint8_t v) { SetU8At(548, v); }
    int32_t Left() const { return I32At(552); }
    void SetLeft(int32_t v) { SetI32At(552, v); }
    int32_t Top() const { return I32At(556); }
    void SetTop(int32_t v) { SetI32At(556, v); }
    int32_t Width() const { return I32At(560); }
    void SetWidth(int32_t v) { SetI32At(560, v); }
    int32_t Height() const { return I32At(564); }
    void SetHeight(int32_t v) { SetI32At(564, v); }
    int16_t OffSetX() const { return I16At(568); }
    void SetOffSetX(int16_t v) { SetI16At(568, v); }
    int16_t OffSetY() const { return I16At(570); }
    void SetOffSetY(int16_t v) { SetI16At(570, v); }
    bool Floating() const { return Flag(572); }
    void SetFloating(bool v) { SetFlag(572, v); }
    bool GameVisible() const { return Flag(573); }
    void SetGameVisible(bool v) { SetFlag(573, v); }
    int32_t DFColor() const { return I32At(576); }
    void SetDFColor(int32_t v) { SetI32At(576, v); }
    int32_t DFEnabledColor() const { return I32At(580); }
    void SetDFEnabledColor(int32_t v) { SetI32At(580, v); }
    int32_t DFMoveColor() const { return I32At(584); }
    void SetDFMoveColor(int32_t v) { SetI32At(584, v); }
    int32_t DFDownColor() const { return I32At(588); }
    void SetDFDownColor(int32_t v) { SetI32At(588, v); }
    int32_t DFBackColor() const { return I32At(592); }
    void SetDFBackColor(int32_t v) { SetI32At(592, v); }

    // Animation layers ImageVal, ImageVal1, ImageVal2 (index 0 to 2); other indexes read empty.
    TLayoutImageLayer Layer(int index) const;
    void SetLayer(int index, const TLayoutImageLayer& layer);

    TLayoutSizeGrid SizeGrid() const;
    void SetSizeGrid(const TLayoutSizeGrid& grid);

    // Kind texts 0 to 9 at 792 + 101 x j (page-control tab names); other indexes read empty.
    std::string KindText(int j) const;
    void SetKindText(int j, std::string_view gbk);

    // ---- Buttons (kind 1) --------------------------------------------------------------------
    bool ShowCaption() const { return Flag(528); }
    void SetShowCaption(bool v) { SetFlag(528, v); }
    int32_t CaptionOffsetX() const { return I32At(512); } // GUI0630
    void SetCaptionOffsetX(int32_t v) { SetI32At(512, v); }
    // CapAlignment is stored plus one; a stored 0 reads as centre (2).
    uint8_t ButtonCapAlignment() const
    {
        uint8_t b = U8At(1805);
        return b == 0 ? 2 : uint8_t(b - 1);
    }
    void SetButtonCapAlignment(uint8_t v) { SetU8At(1805, uint8_t(v + 1)); }
    bool AdaptiveWidthFlag() const { return Flag(1825); } // GUI3012, a Boolean
    void SetAdaptiveWidthFlag(bool v) { SetFlag(1825, v); }
    uint8_t ItemTipAlignment() const { return U8At(1826); } // GUI3013
    void SetItemTipAlignment(uint8_t v) { SetU8At(1826, v); }

    // ---- Buttons and labels (kinds 1, 2) -----------------------------------------------------
    int32_t ItemTipSection() const { return I32At(760); } // GUI3014; applied as its low byte
    void SetItemTipSection(int32_t v) { SetI32At(760, v); }
    int32_t ItemTipGap() const { return I32At(764); }
    void SetItemTipGap(int32_t v) { SetI32At(764, v); }
    uint8_t FontType() const { return U8At(1804); }
    void SetFontType(uint8_t v) { SetU8At(1804, v); }

    // ---- Labels (kind 2) ---------------------------------------------------------------------
    uint8_t LabelCapAlignment() const { return U8At(1805); } // 0 left, 1 right, 2 centre
    void SetLabelCapAlignment(uint8_t v) { SetU8At(1805, v); }
    bool DrawBackRct() const { return Flag(1806); }
    void SetDrawBackRct(bool v) { SetFlag(1806, v); }

    // ---- Labels and nine-slice windows (kinds 2, 29) -----------------------------------------
    uint8_t BackAlpha() const { return U8At(1825); }
    void SetBackAlpha(uint8_t v) { SetU8At(1825, v); }

    // ---- Buttons, images, windows (kinds 1, 3, 5) ---------------------------------------------
    bool OverSpread() const { return Flag(1827); } // GUI3011
    void SetOverSpread(bool v) { SetFlag(1827, v); }

    // ---- Grids (kind 4) ----------------------------------------------------------------------
    int32_t ColCount() const { return I32At(508); }
    void SetColCount(int32_t v) { SetI32At(508, v); }
    int32_t ColWidth() const { return I32At(512); }
    void SetColWidth(int32_t v) { SetI32At(512, v); }
    int32_t RowCount() const { return I32At(516); }
    void SetRowCount(int32_t v) { SetI32At(516, v); }
    int32_t RowHeight() const { return I32At(520); }
    void SetRowHeight(int32_t v) { SetI32At(520, v); }
    int16_t Coloffset() const { return OffSetX(); } // stored over OffSetX
    void SetColoffset(int16_t v) { SetOffSetX(v); }
    int16_t Rowoffset() const { return OffSetY(); } // stored over OffSetY
    void SetRowoffset(int16_t v) { SetOffSetY(v); }

    // ---- Windows, chat frames, bottom windows, belt windows (kinds 5, 23, 24, 25) ------------
    bool IsCenter() const { return Flag(529); }
    void SetIsCenter(bool v) { SetFlag(529, v); }

    // ---- Check boxes (kind 6) ----------------------------------------------------------------
    bool Checked() const { return Flag(1806); }
    void SetChecked(bool v) { SetFlag(1806, v); }
    int32_t OffsetLeft() const { return I32At(512); }
    void SetOffsetLeft(int32_t v) { SetI32At(512, v); }
    int32_t OffsetTop() const { return I32At(520); }
    void SetOffsetTop(int32_t v) { SetI32At(520, v); }

    // ---- Edits and combo boxes (kinds 9, 11) --------------------------------------------------
    // Stored as 1 when opaque; only a 0 byte reads as transparent.
    bool Transparent() const { return U8At(1806) == 0; }
    void SetTransparent(bool v) { SetU8At(1806, v ? 0 : 1); }
    int32_t FrameColor() const { return DFDownColor(); } // stored over DFDownColor
    void SetFrameColor(int32_t v) { SetDFDownColor(v); }

    // ---- Page controls (kind 20) -------------------------------------------------------------
    int32_t TabNameLeftForLeftTabs() const { return I32At(508); }
    void SetTabNameLeftForLeftTabs(int32_t v) { SetI32At(508, v); }
    int32_t TabNameTopForLeftTabs() const { return I32At(512); }
    void SetTabNameTopForLeftTabs(int32_t v) { SetI32At(512, v); }
    int32_t TabNameLeftForTopTabs() const { return I32At(516); }
    void SetTabNameLeftForTopTabs(int32_t v) { SetI32At(516, v); }
    int32_t TabNameTopForTopTabs() const { return I32At(520); }
    void SetTabNameTopForTopTabs(int32_t v) { SetI32At(520, v); }
    int32_t TabNameIncForTopTabs() const { return I32At(760); }
    void SetTabNameIncForTopTabs(int32_t v) { SetI32At(760, v); }
    int32_t TabNameIncForLeftTabs() const { return I32At(764); }
    void SetTabNameIncForLeftTabs(int32_t v) { SetI32At(764, v); }
    int32_t TabIndex() const { return I32At(768); }
    void SetTabIndex(int32_t v) { SetI32At(768, v); }
    uint8_t TabCount() const { return U8At(772); }
    void SetTabCount(uint8_t v) { SetU8At(772, v); }
    uint8_t TabType() const { return U8At(773); } // 0 top, 1 left
    void SetTabType(uint8_t v) { SetU8At(773, v); }
    int32_t PanelX() const { return I32At(776); }
    void SetPanelX(int32_t v) { SetI32At(776, v); }
    int32_t PanelY() const { return I32At(780); }
    void SetPanelY(int32_t v) { SetI32At(780, v); }
    int32_t PanelWidth() const { return I32At(784); }
    void SetPanelWidth(int32_t v) { SetI32At(784, v); }
    int32_t PanelHeight() const { return I32At(788); }
    void SetPanelHeight(int32_t v) { SetI32At(788, v); }
    std::string TabName(int j) const { return KindText(j); }
    void SetTabName(int j, std::string_view gbk) { SetKindText(j, gbk); }
    // Stored as 1 when the names are hidden.
    bool ShowTabName() const { return U8At(1806) == 0; }
    void SetShowTabName(bool v) { SetU8At(1806, v ? 0 : 1); }

    // ---- Blood cells and blood bars (kinds 21, 26) -------------------------------------------
    uint8_t ShowType() const { return U8At(1804); } // blood cells
    void SetShowType(uint8_t v) { SetU8At(1804, v); }
    bool boFollowHP() const { return Flag(1825); }
    void SetboFollowHP(bool v) { SetFlag(1825, v); }
    bool boFollowMP() const { return Flag(1826); }
    void SetboFollowMP(bool v) { SetFlag(1826, v); }
    bool bohorizontal() const { return Flag(1806); }
    void Setbohorizontal(bool v) { SetFlag(1806, v); }
    bool boStopDPChg() const { return Flag(528); } // blood cells
    void SetboStopDPChg(bool v) { SetFlag(528, v); }

    // ---- Chat frames, bottom windows, belt windows, blood bars (kinds 23 to 26) --------------
    bool boFixBottom() const { return Flag(1812); }
    void SetboFixBottom(bool v) { SetFlag(1812, v); }
    bool boFixRight() const { return Flag(1813); }
    void SetboFixRight(bool v) { SetFlag(1813, v); }
    int32_t nFixBottom() const { return I32At(1816); }
    void SetnFixBottom(int32_t v) { SetI32At(1816, v); }
    int32_t nFixRight() const { return I32At(1820); }
    void SetnFixRight(int32_t v) { SetI32At(1820, v); }
    uint8_t BottomSlot() const { return U8At(1826); } // 1 to 4, 0 = none (kinds 23 to 25)
    void SetBottomSlot(uint8_t v) { SetU8At(1826, v); }
    uint8_t DParentType() const { return U8At(1824); } // kinds 25, 26
    void SetDParentType(uint8_t v) { SetU8At(1824, v); }

    // ---- Chat frames (kind 23) ---------------------------------------------------------------
    uint8_t WidthType() const { return U8At(1807); }
    void SetWidthType(uint8_t v) { SetU8At(1807, v); }
    int32_t AdaptiveWidth() const { return I32At(1808); }
    void SetAdaptiveWidth(int32_t v) { SetI32At(1808, v); }
    // Stored as 1 when the frame cannot be moved.
    bool CanMove() const { return U8At(1806) == 0; }
    void SetCanMove(bool v) { SetU8At(1806, v ? 0 : 1); }
    uint8_t CCAlpha() const { return U8At(1825); }
    void SetCCAlpha(uint8_t v) { SetU8At(1825, v); }
    uint8_t CCTop() const { return U8At(760); }
    void SetCCTop(uint8_t v) { SetU8At(760, v); }
    uint8_t CCBottom() const { return U8At(761); }
    void SetCCBottom(uint8_t v) { SetU8At(761, v); }
    uint8_t CCLeft() const { return U8At(762); }
    void SetCCLeft(uint8_t v) { SetU8At(762, v); }
    uint8_t CCRight() const { return U8At(763); }
    void SetCCRight(uint8_t v) { SetU8At(763, v); }

    // ---- Belt windows (kind 25) --------------------------------------------------------------
    // Stored as 1 when the window does not follow the chat box.
    bool boFlowChatBot() const { return U8At(1825) == 0; }
    void SetboFlowChatBot(bool v) { SetU8At(1825, v ? 0 : 1); }

    // ---- Character previews (kind 28) --------------------------------------------------------
    // Blocks 0 to 3: the male figure's layers, 4 to 7 the female figure's; 40 bytes each at
    // 792 + 101 x j: layer bytes 0-30, zeros, and a flag byte at 39 (boPlayStone in blocks 2 and
    // 6, 1 in the others).
    TLayoutImageLayer ChrLayer(int block) const;
    uint8_t ChrBlockFlag(int block) const;
    void SetChrBlock(int block, const TLayoutImageLayer& layer, uint8_t flag);
    bool MaleboPlayStone() const { return ChrBlockFlag(2) == 1; }
    bool FemaleboPlayStone() const { return ChrBlockFlag(6) == 1; }

    // ---- Nine-slice windows (kind 29) --------------------------------------------------------
    bool HaveBGColor() const { return Flag(1806); }
    void SetHaveBGColor(bool v) { SetFlag(1806, v); }
    int32_t SliceL() const { return I32At(508); }
    void SetSliceL(int32_t v) { SetI32At(508, v); }
    int32_t SliceR() const { return I32At(512); }
    void SetSliceR(int32_t v) { SetI32At(512, v); }
    int32_t SliceT() const { return I32At(516); }
    void SetSliceT(int32_t v) { SetI32At(516, v); }
    int32_t SliceB() const { return I32At(520); }
    void SetSliceB(int32_t v) { SetI32At(520, v); }

    static constexpr std::size_t kNameOffset = 304;

private:
    static constexpr std::size_t kLayerOffset = 596;
    static constexpr std::size_t kLayerSize = 32;
    static constexpr std::size_t kSizeGridOffset = 724;
    static constexpr std::size_t kKindTextOffset = 792;
    static constexpr std::size_t kKindTextStride = 101;
    static constexpr std::size_t kChrBlockSize = 40;

    common::ByteReader Reader() const { return common::ByteReader(buf_.Buffer().data(), kSize); }
    static bool Fits(std::size_t off, std::size_t n) { return off <= kSize && n <= kSize - off; }
    bool Flag(std::size_t off) const { return U8At(off) == 1; }
    void SetFlag(std::size_t off, bool v) { SetU8At(off, v ? 1 : 0); }
    TLayoutImageLayer LayerAt(std::size_t off) const;
    void SetLayerAt(std::size_t off, const TLayoutImageLayer& layer);

    common::ByteWriter buf_; // always kSize bytes
};

} // namespace uiforge
