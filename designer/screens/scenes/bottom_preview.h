#pragma once
// The bottom bar's preview in the designer: sample values for the globes, bars and clock, the
// painters of the level digits, map labels and belt slots, the row of centred bottom parts and
// the anchoring texts of the selected part. The layout rules themselves belong to the client;
// these only show the operator what the client will do.
#include "designer/render/hge_types.h"
#include "designer/widgets/d_control.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace uiforge {

class TDButton;
class TDLabel;
class TImageSource;

// A counter that runs 0 .. Max and back; it shows Max twice at the top and 0 once at the bottom.
struct TPingPong {
    int32_t Value = 0;
    int32_t Max = 0;
    bool Falling = false;
    int32_t Step();
};

// The four places of the centred row of bottom parts.
using TBottomSlots = std::span<TControlRef, 4>;
// True puts the part into the first empty place unless it holds one already; false takes it out
// and closes the gap behind it.
void RegisterBottomPart(TBottomSlots slots, TDControl* part, bool value);
// Left of each filled place in the row centred on a surface of the width; -1 for an empty one.
std::array<int32_t, 4> CentredRowLefts(TBottomSlots slots, int32_t surfaceWidth);

// A text or outline to draw on the preview (GBK text; canvas colours $BBGGRR).
struct TPreviewText {
    std::string Gbk;
    int32_t X = 0, Y = 0;
    uint32_t Color = 0;
};
struct TPreviewFrame {
    TRect Rect;
    uint32_t Color = 0;
};
struct TPreviewMarks {
    std::vector<TPreviewText> Texts;
    std::vector<TPreviewFrame> Frames;
};

// What the anchoring texts need to know of the selected part.
struct TAnchorSubject {
    TRect Surface; // its rectangle on the surface
    bool FixRight = false, FixBottom = false;
    bool Anchored = false; // a panel, the chat box, the belt in the centred row, a blood bar
    bool ChatBox = false;
    TWidthType WidthType = TWidthType::wfill;
};
using TTextMeasure = std::function<int32_t(std::string_view gbk)>;

// A point for a text of the width, kept on the surface: X in 0 .. w - width, Y in yMin .. yMax.
TPoint ClampTextPoint(int32_t x, int32_t y, int32_t textWidth, int32_t surfaceWidth, int32_t yMin, int32_t yMax);
// The chat box's width rule as the preview writes it (UTF-8).
std::string WidthRuleText(TWidthType type, int32_t width, int32_t surfaceWidth);
// The gap texts and outlines, then the chat box's width rule, for a surface of w x h; `lineHeight`
// is the height of "A" in the face the texts use.
TPreviewMarks AnchorMarks(const TAnchorSubject& s, int32_t w, int32_t h, const TTextMeasure& measure,
                          int32_t lineHeight, uint32_t color);
// The order marks "居中①".."居中④" over the placed parts.
TPreviewMarks CentredRowMarks(TBottomSlots slots, int32_t w, int32_t h, const TTextMeasure& measure, uint32_t color);

// The level digits: "0".."9" draw pictures 30..39 and "-" picture 40 of the library, each
// character in its own 8 pixels.
void DrawImageDigits(TDXDrawCanvas& canvas, TImageSource* library, int32_t x, int32_t y, std::string_view text);
// A belt slot: the button's state picture, then the slot number picture Tag + 31 of `prguse`.
void PaintBeltSlot(TDXDrawCanvas& canvas, TDButton& slot, TImageSource* prguse);
// "HH:MM:SS".
std::string ClockText(int hours, int minutes, int seconds);
// A level caption that does not read as an integer, or "-1111", becomes "123".
bool LevelCaptionNeedsReset(std::string_view caption);

} // namespace uiforge
