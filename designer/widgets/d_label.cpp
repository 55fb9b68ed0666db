/*
 * Draws a label control whose caption can span several lines. GetDisplayText expands "$STM(...)"
 * macros in the caption through the window manager's macro lookup. SplitLabelLines cuts the result
 * into byte-limited lines without splitting a GBK double-byte character. DirectPaint draws each
 * line aligned in the control's rectangle, one fixed step below the previous line. The mouse
 * handlers run the base control first and then let the shared press helpers update Pressed, which
 * picks the text colour unless FixedColor is set. A property table and a layout binding register
 * the label's fields on top of the base control's.
 */
#include "designer/widgets/d_label.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include <algorithm>
#include <cctype>

#include "common/text_codec.h"
#include "common/token_split.h"
#include "designer/render/dx_canvas.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/outlined_text.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

namespace {

// SetCodeAlignment leaves CapAlignment unchanged while the control's Tag equals this value.
constexpr int32_t kKeepAlignmentTag = 10520;
// Expansions per paint: a macro table whose texts hold macros again cannot loop for ever.
constexpr int kMaxMacros = 1000;

} // namespace

// Each pass takes at most maxLength bytes, stepping one or two bytes per character. For example,
// maxLength 3 over lead, trail, lead, trail takes 2 bytes, because a third byte would split the
// second character.
std::vector<std::string_view> SplitLabelLines(std::string_view text, int32_t maxLength)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t take = text.size();
        if (maxLength > 0 && static_cast<size_t>(maxLength) < text.size()) {
            // Walk whole characters so a trail byte is never taken for a lead byte.
            size_t end = 0;
            while (end < static_cast<size_t>(maxLength)) {
                const size_t width =
                    common::IsGbkLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
                if (end + width > static_cast<size_t>(maxLength))
                    break;
                end += width;
            }
            if (end == 0) // a limit of one byte before a double-byte character
                end = common::IsGbkLeadByte(static_cast<unsigned char>(text[0])) && text.size() > 1 ? 2 : 1;
            take = end;
        }
        lines.push_back(text.substr(0, take));
        text.remove_prefix(take);
    }
    return lines;
}

TDLabel::TDLabel(TComponent* owner) : TDControl(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::Label);
    SetPressRule(TPressRule::Held);
    Set(*this, TDControlFields::EnableFocus, true);
    Set(*this, TDControlFields::Floating, false);
    Set(*this, TDControlFields::DFColor, 0xFFFFFF);
    Set(*this, TDControlFields::DFMoveColor, 0xFFFFFF);
    Set(*this, TDControlFields::OffSetX, 0);
    Set(*this, TDControlFields::OffSetY, 0);
    Set(*this, TDControlFields::DFBackColor, 0x000000);
}

void TDLabel::SetCodeAlignment(TAlignment value)
{
    if (Tag != kKeepAlignmentTag)
        CapAlignment = value;
}

// The control's bounds in screen coordinates. DirectPaint uses it as the area of the background
// fill.
TRect TDLabel::GetScreenRect() const
{
    const int32_t x = ToScreenX(Left), y = ToScreenY(Top);
    return TRect {x, y, x + Width, y + Height};
}

// Each pass replaces the first "$STM" and its bracketed part with the lookup result. The
// replacement is empty when there is no manager, no lookup or no match. Scanning restarts at the
// replacement, so replacement text holding "$STM" is expanded again, for at most kMaxMacros
// passes.
std::string TDLabel::GetDisplayText() const
{
    std::string text = Caption;
    for (int n = 0; n < kMaxMacros; ++n) {
        const size_t at = text.find("$STM");
        if (at == std::string::npos)
            break;
        const std::string before = text.substr(0, at);
        std::string inner;
        // The four bytes of "$STM" are skipped. The helper fills inner from the brackets and
        // returns the text after them.
        const std::string rest =
            common::ExtractBetweenGbk(std::string_view(text).substr(at + 4), "(", ")", inner, true);
        std::string name = inner, arg;
        // Inner text containing '_' is split by CutToken into a name and an argument; otherwise
        // the whole inner text is the name.
        if (inner.find('_') != std::string::npos)
            arg = common::CutToken(inner, name, "_");
        // Upper-casing the name makes the lookup ignore ASCII case.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        std::string replacement;
        if (const TDWinManager* m = Manager(); m != nullptr && m->LabelMacros()) {
            const TLabelMacroLookup& macros = m->LabelMacros();
            if (std::optional<std::string> found = macros(name, arg))
                replacement = *found;
        }
        // The text before the macro is kept as it was. The next pass searches from the start
        // again, so the replacement text is examined too.
        text = before + replacement + rest;
    }
    return text;
}

bool TDLabel::MouseDown(const TMouseEvent& e)
{
    const bool accepted = TDControl::MouseDown(e);
    // The base result and the mutable Pressed field go to PressLook, and its answer is returned.
    return PressLook(e, *this, Pressed.Mutable(), accepted);
}

bool TDLabel::MouseMove(const TMouseEvent& e)
{
    const bool result = TDControl::MouseMove(e);
    MoveLook(e, *this, Pressed.Mutable(), result);
    return result;
}

bool TDLabel::MouseUp(const TMouseEvent& e)
{
    const bool result = TDControl::MouseUp(e);
    // ReleaseClick receives the label's own OnClick and OnClickSound, not the base control's click
    // event.
    return ReleaseClick(e, *this, Pressed.Mutable(), result, OnClickSound, OnClick);
}

// A set OnDirectPaint replaces the caption drawing entirely. Children, OnEndDirectPaint and the
// design overlay are drawn in either case.
void TDLabel::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    // Refreshed first, because both the background fill and the text are clipped to ClipRect.
    UpdateClipRect();
    if (OnDirectPaint) {
        OnDirectPaint(this, canvas);
    } else if (!Caption.empty()) {
        // FixedColor pins the text to DFColor; otherwise StateColor chooses the colour from
        // Pressed.
        const uint32_t color = FixedColor ? DFColor.Get() : StateColor(Pressed);
        const bool small = FontType == TFontType::ftSize9;
        const int32_t type = static_cast<int32_t>(FontType.Get());
        const std::string text = GetDisplayText();
        // Line spacing: the outlined face's height of "A"; the canvas font's without that drawer.
        int32_t step = OutlinedTextHeight(canvas, "A", small ? 0 : type);
        if (!HaveOutlinedText(canvas))
            step = canvas.TextHeight(u"A");
        int32_t offset = 0;
        for (std::string_view line : SplitLabelLines(text, MaxLength)) {
            // The fill covers the whole control rectangle and is repeated once for each line.
            if (DrawBackRct)
                canvas.FillRectAlphaClip(GetScreenRect(), DFBackColor, BackAlpha, ClipRect);
            const TCaptionFace face(line, FontType);
            const int32_t lw = face.Width(canvas);
            const int32_t lh = face.Height(canvas);
            int32_t x = ToScreenX(Left + OffSetX);
            if (CapAlignment == TAlignment::taRightJustify)
                x += Width - lw;
            else if (CapAlignment == TAlignment::taCenter)
                x += (Width - lw) / 2;
            // Each line is centred vertically by its own height and then moved down by step for
            // every earlier line.
            const int32_t y = ToScreenY(Top + OffSetY) + (Height - lh) / 2 + offset;
            face.Draw(canvas, x, y, color, ClipRect);
            offset += step;
        }
    }
    PaintChildren(canvas, clip);
    if (OnEndDirectPaint)
        OnEndDirectPaint(this, canvas);
    PaintDesignOverlay(canvas);
}

namespace {
namespace TDLabelTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
using C = TPropCode;
// clang-format off
constexpr auto kFields = std::tuple(
    Row(TDLabelFields::FontType),
    Row(TDLabelFields::CapAlignment).CodesEditedThrough(&TDLabel::SetCodeAlignment, "ignored when Tag is 10520"),
    Row(TDLabelFields::DrawBackRct),
    Row(TDLabelFields::BackAlpha),
    Row(TDControlFields::ItemTipSection).Unpublished(),
    Row(TDControlFields::ItemTipGap),
    Row(TDControlFields::DFColor),
    Row(TDControlFields::DFEnabledColor).Codes(C::GUI0580),
    Row(TDControlFields::DFMoveColor),
    Row(TDControlFields::DFDownColor),
    Row(TDControlFields::DFBackColor).Codes(C::GUI0609),
    Row(TDControlFields::Caption),
    Row(TDControlFields::ClickSound),
    Row(TDLabelFields::MaxLength),
    Row(TDControlFields::OffSetX).NoName().Codes(C::GUI0630),
    Row(TDControlFields::OffSetY).NoName().Codes(C::GUI0631),
    Row(TDControlFields::Floating).NoName());
// clang-format on
} // namespace TDLabelTable
} // namespace

const TPropertyTable& TDLabel::ClassProperties()
{
    // Built once on first use and chained to the base control's table.
    static const TPropertyTable table("TDLabel", &TDControl::ClassProperties(), OwnProperties<TDLabelTable::kFields>());
    return table;
}

// Binds the same field rows to layout slots for the Label control kind, chained to the base
// binding.
constexpr TLayoutBinding TDLabel::kLayoutBinding = BindFields<TDLabel, TDLabelTable::kFields>(
    "TDLabel", &TDControl::kLayoutBinding, layout::Kinds(ControlKinds::Label));

} // namespace uiforge
