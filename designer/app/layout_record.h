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
#include "common/record_fields.h"
#include "designer/widgets/control_kinds.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace uiforge {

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
    uint8_t ControlKind() const { return Get(kControlKind); }
    void SetControlKind(uint8_t v) { Set(kControlKind, v); }
    std::string ParentName() const { return Get(kParentName); }
    void SetParentName(std::string_view v) { Set(kParentName, v); }
    std::string ShowName() const { return Get(kShowName); }
    void SetShowName(std::string_view v) { Set(kShowName, v); }
    std::string DParentName() const { return Get(kDParentName); }
    void SetDParentName(std::string_view v) { Set(kDParentName, v); }
    std::string Name() const { return Get(kName); }
    void SetName(std::string_view v) { Set(kName, v); }
    std::string Caption() const { return Get(kCaption); }
    void SetCaption(std::string_view v) { Set(kCaption, v); }
    int32_t Tag() const { return Get(kTag); }
    void SetTag(int32_t v) { Set(kTag, v); }
    int32_t FaceIndex() const { return Get(kFaceIndex); }
    void SetFaceIndex(int32_t v) { Set(kFaceIndex, v); }
    int32_t DownIndex() const { return Get(kDownIndex); }
    void SetDownIndex(int32_t v) { Set(kDownIndex, v); }
    int32_t MoveIndex() const { return Get(kMoveIndex); }
    void SetMoveIndex(int32_t v) { Set(kMoveIndex, v); }
    int32_t EnaIndex() const { return Get(kEnaIndex); }
    void SetEnaIndex(int32_t v) { Set(kEnaIndex, v); }
    uint8_t ImageLib() const { return Get(kImageLib); }
    void SetImageLib(uint8_t v) { Set(kImageLib, v); }
    int32_t Left() const { return Get(kLeft); }
    void SetLeft(int32_t v) { Set(kLeft, v); }
    int32_t Top() const { return Get(kTop); }
    void SetTop(int32_t v) { Set(kTop, v); }
    int32_t Width() const { return Get(kWidth); }
    void SetWidth(int32_t v) { Set(kWidth, v); }
    int32_t Height() const { return Get(kHeight); }
    void SetHeight(int32_t v) { Set(kHeight, v); }
    int16_t OffSetX() const { return Get(kOffSetX); }
    void SetOffSetX(int16_t v) { Set(kOffSetX, v); }
    int16_t OffSetY() const { return Get(kOffSetY); }
    void SetOffSetY(int16_t v) { Set(kOffSetY, v); }
    bool Floating() const { return Get(kFloating); }
    void SetFloating(bool v) { Set(kFloating, v); }
    bool GameVisible() const { return Get(kGameVisible); }
    void SetGameVisible(bool v) { Set(kGameVisible, v); }
    int32_t DFColor() const { return Get(kDFColor); }
    void SetDFColor(int32_t v) { Set(kDFColor, v); }
    int32_t DFEnabledColor() const { return Get(kDFEnabledColor); }
    void SetDFEnabledColor(int32_t v) { Set(kDFEnabledColor, v); }
    int32_t DFMoveColor() const { return Get(kDFMoveColor); }
    void SetDFMoveColor(int32_t v) { Set(kDFMoveColor, v); }
    int32_t DFDownColor() const { return Get(kDFDownColor); }
    void SetDFDownColor(int32_t v) { Set(kDFDownColor, v); }
    int32_t DFBackColor() const { return Get(kDFBackColor); }
    void SetDFBackColor(int32_t v) { Set(kDFBackColor, v); }

    // Animation layers ImageVal, ImageVal1, ImageVal2 (index 0 to 2); other indexes read empty.
    TLayoutImageLayer Layer(int index) const;
    void SetLayer(int index, const TLayoutImageLayer& layer);

    TLayoutSizeGrid SizeGrid() const;
    void SetSizeGrid(const TLayoutSizeGrid& grid);

    // Kind texts 0 to 9 at 792 + 101 x j (page-control tab names); other indexes read empty.
    std::string KindText(int j) const;
    void SetKindText(int j, std::string_view gbk);

    // ---- Buttons (kind 1) --------------------------------------------------------------------
    bool ShowCaption() const { return Get(kShowCaption); }
    void SetShowCaption(bool v) { Set(kShowCaption, v); }
    int32_t CaptionOffsetX() const { return Get(kCaptionOffsetX); } // GUI0630
    void SetCaptionOffsetX(int32_t v) { Set(kCaptionOffsetX, v); }
    // CapAlignment is stored plus one; a stored 0 reads as centre (2).
    uint8_t ButtonCapAlignment() const
    {
        uint8_t b = Get(kButtonCapAlignment);
        return b == 0 ? 2 : uint8_t(b - 1);
    }
    void SetButtonCapAlignment(uint8_t v) { Set(kButtonCapAlignment, uint8_t(v + 1)); }
    bool AdaptiveWidthFlag() const { return Get(kAdaptiveWidthFlag); } // GUI3012, a Boolean
    void SetAdaptiveWidthFlag(bool v) { Set(kAdaptiveWidthFlag, v); }
    uint8_t ItemTipAlignment() const { return Get(kItemTipAlignment); } // GUI3013
    void SetItemTipAlignment(uint8_t v) { Set(kItemTipAlignment, v); }

    // ---- Buttons and labels (kinds 1, 2) -----------------------------------------------------
    int32_t ItemTipSection() const { return Get(kItemTipSection); } // GUI3014; applied as its low byte
    void SetItemTipSection(int32_t v) { Set(kItemTipSection, v); }
    int32_t ItemTipGap() const { return Get(kItemTipGap); }
    void SetItemTipGap(int32_t v) { Set(kItemTipGap, v); }
    uint8_t FontType() const { return Get(kFontType); }
    void SetFontType(uint8_t v) { Set(kFontType, v); }

    // ---- Labels (kind 2) ---------------------------------------------------------------------
    uint8_t LabelCapAlignment() const { return Get(kLabelCapAlignment); } // 0 left, 1 right, 2 centre
    void SetLabelCapAlignment(uint8_t v) { Set(kLabelCapAlignment, v); }
    bool DrawBackRct() const { return Get(kDrawBackRct); }
    void SetDrawBackRct(bool v) { Set(kDrawBackRct, v); }

    // ---- Labels and nine-slice windows (kinds 2, 29) -----------------------------------------
    uint8_t BackAlpha() const { return Get(kBackAlpha); }
    void SetBackAlpha(uint8_t v) { Set(kBackAlpha, v); }

    // ---- Buttons, images, windows (kinds 1, 3, 5) ---------------------------------------------
    bool OverSpread() const { return Get(kOverSpread); } // GUI3011
    void SetOverSpread(bool v) { Set(kOverSpread, v); }

    // ---- Grids (kind 4) ----------------------------------------------------------------------
    int32_t ColCount() const { return Get(kColCount); }
    void SetColCount(int32_t v) { Set(kColCount, v); }
    int32_t ColWidth() const { return Get(kColWidth); }
    void SetColWidth(int32_t v) { Set(kColWidth, v); }
    int32_t RowCount() const { return Get(kRowCount); }
    void SetRowCount(int32_t v) { Set(kRowCount, v); }
    int32_t RowHeight() const { return Get(kRowHeight); }
    void SetRowHeight(int32_t v) { Set(kRowHeight, v); }
    int16_t Coloffset() const { return OffSetX(); } // stored over OffSetX
    void SetColoffset(int16_t v) { SetOffSetX(v); }
    int16_t Rowoffset() const { return OffSetY(); } // stored over OffSetY
    void SetRowoffset(int16_t v) { SetOffSetY(v); }

    // ---- Windows, chat frames, bottom windows, belt windows (kinds 5, 23, 24, 25) ------------
    bool IsCenter() const { return Get(kIsCenter); }
    void SetIsCenter(bool v) { Set(kIsCenter, v); }

    // ---- Check boxes (kind 6) ----------------------------------------------------------------
    bool Checked() const { return Get(kChecked); }
    void SetChecked(bool v) { Set(kChecked, v); }
    int32_t OffsetLeft() const { return Get(kOffsetLeft); }
    void SetOffsetLeft(int32_t v) { Set(kOffsetLeft, v); }
    int32_t OffsetTop() const { return Get(kOffsetTop); }
    void SetOffsetTop(int32_t v) { Set(kOffsetTop, v); }

    // ---- Edits and combo boxes (kinds 9, 11) --------------------------------------------------
    // Stored as 1 when opaque; only a 0 byte reads as transparent.
    bool Transparent() const { return Get(kTransparent) == 0; }
    void SetTransparent(bool v) { Set(kTransparent, uint8_t(v ? 0 : 1)); }
    int32_t FrameColor() const { return DFDownColor(); } // stored over DFDownColor
    void SetFrameColor(int32_t v) { SetDFDownColor(v); }

    // ---- Page controls (kind 20) -------------------------------------------------------------
    int32_t TabNameLeftForLeftTabs() const { return Get(kTabNameLeftForLeftTabs); }
    void SetTabNameLeftForLeftTabs(int32_t v) { Set(kTabNameLeftForLeftTabs, v); }
    int32_t TabNameTopForLeftTabs() const { return Get(kTabNameTopForLeftTabs); }
    void SetTabNameTopForLeftTabs(int32_t v) { Set(kTabNameTopForLeftTabs, v); }
    int32_t TabNameLeftForTopTabs() const { return Get(kTabNameLeftForTopTabs); }
    void SetTabNameLeftForTopTabs(int32_t v) { Set(kTabNameLeftForTopTabs, v); }
    int32_t TabNameTopForTopTabs() const { return Get(kTabNameTopForTopTabs); }
    void SetTabNameTopForTopTabs(int32_t v) { Set(kTabNameTopForTopTabs, v); }
    int32_t TabNameIncForTopTabs() const { return Get(kTabNameIncForTopTabs); }
    void SetTabNameIncForTopTabs(int32_t v) { Set(kTabNameIncForTopTabs, v); }
    int32_t TabNameIncForLeftTabs() const { return Get(kTabNameIncForLeftTabs); }
    void SetTabNameIncForLeftTabs(int32_t v) { Set(kTabNameIncForLeftTabs, v); }
    int32_t TabIndex() const { return Get(kTabIndex); }
    void SetTabIndex(int32_t v) { Set(kTabIndex, v); }
    uint8_t TabCount() const { return Get(kTabCount); }
    void SetTabCount(uint8_t v) { Set(kTabCount, v); }
    uint8_t TabType() const { return Get(kTabType); } // 0 top, 1 left
    void SetTabType(uint8_t v) { Set(kTabType, v); }
    int32_t PanelX() const { return Get(kPanelX); }
    void SetPanelX(int32_t v) { Set(kPanelX, v); }
    int32_t PanelY() const { return Get(kPanelY); }
    void SetPanelY(int32_t v) { Set(kPanelY, v); }
    int32_t PanelWidth() const { return Get(kPanelWidth); }
    void SetPanelWidth(int32_t v) { Set(kPanelWidth, v); }
    int32_t PanelHeight() const { return Get(kPanelHeight); }
    void SetPanelHeight(int32_t v) { Set(kPanelHeight, v); }
    std::string TabName(int j) const { return KindText(j); }
    void SetTabName(int j, std::string_view gbk) { SetKindText(j, gbk); }
    // Stored as 1 when the names are hidden.
    bool ShowTabName() const { return Get(kShowTabName) == 0; }
    void SetShowTabName(bool v) { Set(kShowTabName, uint8_t(v ? 0 : 1)); }

    // ---- Blood cells and blood bars (kinds 21, 26) -------------------------------------------
    uint8_t ShowType() const { return Get(kShowType); } // blood cells
    void SetShowType(uint8_t v) { Set(kShowType, v); }
    bool boFollowHP() const { return Get(kboFollowHP); }
    void SetboFollowHP(bool v) { Set(kboFollowHP, v); }
    bool boFollowMP() const { return Get(kboFollowMP); }
    void SetboFollowMP(bool v) { Set(kboFollowMP, v); }
    bool bohorizontal() const { return Get(kbohorizontal); }
    void Setbohorizontal(bool v) { Set(kbohorizontal, v); }
    bool boStopDPChg() const { return Get(kboStopDPChg); } // blood cells
    void SetboStopDPChg(bool v) { Set(kboStopDPChg, v); }

    // ---- Chat frames, bottom windows, belt windows, blood bars (kinds 23 to 26) --------------
    bool boFixBottom() const { return Get(kboFixBottom); }
    void SetboFixBottom(bool v) { Set(kboFixBottom, v); }
    bool boFixRight() const { return Get(kboFixRight); }
    void SetboFixRight(bool v) { Set(kboFixRight, v); }
    int32_t nFixBottom() const { return Get(knFixBottom); }
    void SetnFixBottom(int32_t v) { Set(knFixBottom, v); }
    int32_t nFixRight() const { return Get(knFixRight); }
    void SetnFixRight(int32_t v) { Set(knFixRight, v); }
    uint8_t BottomSlot() const { return Get(kBottomSlot); } // 1 to 4, 0 = none (kinds 23 to 25)
    void SetBottomSlot(uint8_t v) { Set(kBottomSlot, v); }
    uint8_t DParentType() const { return Get(kDParentType); } // kinds 25, 26
    void SetDParentType(uint8_t v) { Set(kDParentType, v); }

    // ---- Chat frames (kind 23) ---------------------------------------------------------------
    uint8_t WidthType() const { return Get(kWidthType); }
    void SetWidthType(uint8_t v) { Set(kWidthType, v); }
    int32_t AdaptiveWidth() const { return Get(kAdaptiveWidth); }
    void SetAdaptiveWidth(int32_t v) { Set(kAdaptiveWidth, v); }
    // Stored as 1 when the frame cannot be moved.
    bool CanMove() const { return Get(kCanMove) == 0; }
    void SetCanMove(bool v) { Set(kCanMove, uint8_t(v ? 0 : 1)); }
    uint8_t CCAlpha() const { return Get(kCCAlpha); }
    void SetCCAlpha(uint8_t v) { Set(kCCAlpha, v); }
    uint8_t CCTop() const { return Get(kCCTop); }
    void SetCCTop(uint8_t v) { Set(kCCTop, v); }
    uint8_t CCBottom() const { return Get(kCCBottom); }
    void SetCCBottom(uint8_t v) { Set(kCCBottom, v); }
    uint8_t CCLeft() const { return Get(kCCLeft); }
    void SetCCLeft(uint8_t v) { Set(kCCLeft, v); }
    uint8_t CCRight() const { return Get(kCCRight); }
    void SetCCRight(uint8_t v) { Set(kCCRight, v); }

    // ---- Belt windows (kind 25) --------------------------------------------------------------
    // Stored as 1 when the window does not follow the chat box.
    bool boFlowChatBot() const { return Get(kboFlowChatBot) == 0; }
    void SetboFlowChatBot(bool v) { Set(kboFlowChatBot, uint8_t(v ? 0 : 1)); }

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
    bool HaveBGColor() const { return Get(kHaveBGColor); }
    void SetHaveBGColor(bool v) { Set(kHaveBGColor, v); }
    int32_t SliceL() const { return Get(kSliceL); }
    void SetSliceL(int32_t v) { Set(kSliceL, v); }
    int32_t SliceR() const { return Get(kSliceR); }
    void SetSliceR(int32_t v) { Set(kSliceR, v); }
    int32_t SliceT() const { return Get(kSliceT); }
    void SetSliceT(int32_t v) { Set(kSliceT, v); }
    int32_t SliceB() const { return Get(kSliceB); }
    void SetSliceB(int32_t v) { Set(kSliceB, v); }

    static constexpr std::size_t kNameOffset = 304;

private:
    // The fields behind the named accessors, each offset written here only; names of different
    // kinds may share an offset.
    static constexpr common::IntAt<uint8_t> kControlKind {0};
    static constexpr common::TextAt kParentName {1, kTextCapacity};
    static constexpr common::TextAt kShowName {102, kTextCapacity};
    static constexpr common::TextAt kDParentName {203, kTextCapacity};
    static constexpr common::TextAt kName {kNameOffset, kTextCapacity};
    static constexpr common::TextAt kCaption {405, kTextCapacity};
    static constexpr common::IntAt<int32_t> kTag {524};
    static constexpr common::IntAt<int32_t> kFaceIndex {532};
    static constexpr common::IntAt<int32_t> kDownIndex {536};
    static constexpr common::IntAt<int32_t> kMoveIndex {540};
    static constexpr common::IntAt<int32_t> kEnaIndex {544};
    static constexpr common::IntAt<uint8_t> kImageLib {548};
    static constexpr common::IntAt<int32_t> kLeft {552};
    static constexpr common::IntAt<int32_t> kTop {556};
    static constexpr common::IntAt<int32_t> kWidth {560};
    static constexpr common::IntAt<int32_t> kHeight {564};
    static constexpr common::IntAt<int16_t> kOffSetX {568};
    static constexpr common::IntAt<int16_t> kOffSetY {570};
    static constexpr common::BoolAt kFloating {572};
    static constexpr common::BoolAt kGameVisible {573};
    static constexpr common::IntAt<int32_t> kDFColor {576};
    static constexpr common::IntAt<int32_t> kDFEnabledColor {580};
    static constexpr common::IntAt<int32_t> kDFMoveColor {584};
    static constexpr common::IntAt<int32_t> kDFDownColor {588};
    static constexpr common::IntAt<int32_t> kDFBackColor {592};
    static constexpr common::BoolAt kShowCaption {528};
    static constexpr common::IntAt<int32_t> kCaptionOffsetX {512};
    static constexpr common::BoolAt kAdaptiveWidthFlag {1825};
    static constexpr common::IntAt<uint8_t> kItemTipAlignment {1826};
    static constexpr common::IntAt<int32_t> kItemTipSection {760};
    static constexpr common::IntAt<int32_t> kItemTipGap {764};
    static constexpr common::IntAt<uint8_t> kFontType {1804};
    static constexpr common::IntAt<uint8_t> kLabelCapAlignment {1805};
    static constexpr common::BoolAt kDrawBackRct {1806};
    static constexpr common::IntAt<uint8_t> kBackAlpha {1825};
    static constexpr common::BoolAt kOverSpread {1827};
    static constexpr common::IntAt<int32_t> kColCount {508};
    static constexpr common::IntAt<int32_t> kColWidth {512};
    static constexpr common::IntAt<int32_t> kRowCount {516};
    static constexpr common::IntAt<int32_t> kRowHeight {520};
    static constexpr common::BoolAt kIsCenter {529};
    static constexpr common::BoolAt kChecked {1806};
    static constexpr common::IntAt<int32_t> kOffsetLeft {512};
    static constexpr common::IntAt<int32_t> kOffsetTop {520};
    static constexpr common::IntAt<int32_t> kTabNameLeftForLeftTabs {508};
    static constexpr common::IntAt<int32_t> kTabNameTopForLeftTabs {512};
    static constexpr common::IntAt<int32_t> kTabNameLeftForTopTabs {516};
    static constexpr common::IntAt<int32_t> kTabNameTopForTopTabs {520};
    static constexpr common::IntAt<int32_t> kTabNameIncForTopTabs {760};
    static constexpr common::IntAt<int32_t> kTabNameIncForLeftTabs {764};
    static constexpr common::IntAt<int32_t> kTabIndex {768};
    static constexpr common::IntAt<uint8_t> kTabCount {772};
    static constexpr common::IntAt<uint8_t> kTabType {773};
    static constexpr common::IntAt<int32_t> kPanelX {776};
    static constexpr common::IntAt<int32_t> kPanelY {780};
    static constexpr common::IntAt<int32_t> kPanelWidth {784};
    static constexpr common::IntAt<int32_t> kPanelHeight {788};
    static constexpr common::IntAt<uint8_t> kShowType {1804};
    static constexpr common::BoolAt kboFollowHP {1825};
    static constexpr common::BoolAt kboFollowMP {1826};
    static constexpr common::BoolAt kbohorizontal {1806};
    static constexpr common::BoolAt kboStopDPChg {528};
    static constexpr common::BoolAt kboFixBottom {1812};
    static constexpr common::BoolAt kboFixRight {1813};
    static constexpr common::IntAt<int32_t> knFixBottom {1816};
    static constexpr common::IntAt<int32_t> knFixRight {1820};
    static constexpr common::IntAt<uint8_t> kBottomSlot {1826};
    static constexpr common::IntAt<uint8_t> kDParentType {1824};
    static constexpr common::IntAt<uint8_t> kWidthType {1807};
    static constexpr common::IntAt<int32_t> kAdaptiveWidth {1808};
    static constexpr common::IntAt<uint8_t> kCCAlpha {1825};
    static constexpr common::IntAt<uint8_t> kCCTop {760};
    static constexpr common::IntAt<uint8_t> kCCBottom {761};
    static constexpr common::IntAt<uint8_t> kCCLeft {762};
    static constexpr common::IntAt<uint8_t> kCCRight {763};
    static constexpr common::BoolAt kHaveBGColor {1806};
    static constexpr common::IntAt<int32_t> kSliceL {508};
    static constexpr common::IntAt<int32_t> kSliceR {512};
    static constexpr common::IntAt<int32_t> kSliceT {516};
    static constexpr common::IntAt<int32_t> kSliceB {520};
    static constexpr common::IntAt<uint8_t> kButtonCapAlignment {1805}; // stored plus one
    static constexpr common::IntAt<uint8_t> kTransparent {1806}; // stored inverted
    static constexpr common::IntAt<uint8_t> kShowTabName {1806}; // stored inverted
    static constexpr common::IntAt<uint8_t> kCanMove {1806}; // stored inverted
    static constexpr common::IntAt<uint8_t> kboFlowChatBot {1825}; // stored inverted

    static constexpr std::size_t kLayerOffset = 596;
    static constexpr std::size_t kLayerSize = 32;
    static constexpr std::size_t kSizeGridOffset = 724;
    static constexpr std::size_t kKindTextOffset = 792;
    static constexpr std::size_t kKindTextStride = 101;
    static constexpr std::size_t kChrBlockSize = 40;

    common::ByteReader Reader() const { return common::ByteReader(buf_.Buffer().data(), kSize); }
    static bool Fits(std::size_t off, std::size_t n) { return off <= kSize && n <= kSize - off; }
    template<typename T> T Get(common::IntAt<T> f) const { return f.Read(Reader()); }
    bool Get(common::BoolAt f) const { return f.Read(Reader()); }
    std::string Get(common::TextAt f) const { return f.Read(Reader()); }
    template<typename T> void Set(common::IntAt<T> f, T v)
    {
        if (Fits(f.offset, sizeof(T)))
            f.Write(buf_, 0, v);
    }
    void Set(common::BoolAt f, bool v) { SetU8At(f.offset, v ? 1 : 0); }
    void Set(common::TextAt f, std::string_view gbk) { SetTextAt(f.offset, gbk); }
    TLayoutImageLayer LayerAt(std::size_t off) const;
    void SetLayerAt(std::size_t off, const TLayoutImageLayer& layer);

    common::ByteWriter buf_; // always kSize bytes
};

} // namespace uiforge
