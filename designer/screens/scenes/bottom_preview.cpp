/*
 * Builds the bottom bar's preview pieces as free functions: a bouncing sample counter, the
 * four-place centred row with its registration and left positions, clamped text points, and the
 * anchoring and centring marks. It also holds painters for image digits and belt slots, and the
 * clock and level caption helpers. The mark builders only collect texts and frames for the caller
 * to draw, and each text is converted to GBK before the caller's measure sees it, so widths match
 * the bytes drawn. Insertion fills the first empty place and removal closes the gap, so a row
 * changed only through RegisterBottomPart stays packed at the front for CentredRowLefts and
 * CentredRowMarks.
 */
#include "designer/screens/scenes/bottom_preview.h"

#include "common/text_codec.h"
#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/image_source.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace uiforge {

// With Max 2 and starting from 0, the calls return 1, 2, 2, 1, 0, 1, 2, 2 and so on. The call that
// reaches the top only flips direction, while at the bottom the second test sees the cleared flag
// and rises in the same call. Max 0 always returns 0.
int32_t TPingPong::Step()
{
    if (Falling) {
        if (Value > 0)
            --Value;
        else
            Falling = false;
    }
    if (!Falling) {
        if (Value < Max)
            ++Value;
        else
            Falling = true;
    }
    return Value;
}

// The span writes straight into the caller's array. A null part changes nothing, and a part added
// to a full row is silently left out.
void RegisterBottomPart(TBottomSlots slots, TDControl* part, bool value)
{
    if (part == nullptr)
        return;
    if (value) {
        // The setters fire on every assignment: a part already in the row keeps its one place.
        for (const TControlRef& s : slots)
            if (s.Get() == part)
                return;
        for (TControlRef& s : slots)
            if (!s) {
                s = part;
                return;
            }
        return;
    }
    // Removing B from A,B,C,D leaves A,C,D and an empty last place. If the part is not found,
    // first stays at size and the shifting loop does not run.
    std::size_t first = slots.size();
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].Get() == part) {
            slots[i] = TControlRef();
            first = std::min(first, i);
        }
    // Each following filled place moves one place toward the front.
    for (std::size_t i = first + 1; i < slots.size(); ++i)
        if (TDControl* c = slots[i].Get()) {
            slots[i - 1] = c;
            slots[i] = TControlRef();
        }
}

std::array<int32_t, 4> CentredRowLefts(TBottomSlots slots, int32_t surfaceWidth)
{
    // The sum is kept in 64 bits so that several wide parts cannot overflow it. The start is
    // negative when the parts are wider than the surface.
    int64_t sum = 0;
    for (const TControlRef& s : slots)
        if (TDControl* c = s.Get())
            sum += c->Width;
    // Widths 100 and 200 on an 800-wide surface start at 250, giving lefts 250, 450, -1, -1. Empty
    // places neither get a left nor advance x.
    int64_t x = (int64_t(surfaceWidth) - sum) / 2;
    std::array<int32_t, 4> lefts {-1, -1, -1, -1};
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (TDControl* c = slots[i].Get()) {
            lefts[i] = int32_t(x);
            x += c->Width;
        }
    return lefts;
}

TPoint ClampTextPoint(int32_t x, int32_t y, int32_t textWidth, int32_t surfaceWidth, int32_t yMin, int32_t yMax)
{
    // The max is applied after the min, so a text wider than the surface lands at 0; for example x
    // 780 with width 50 on 800 becomes 750. Likewise yMin wins if yMax is below it.
    x = std::max(std::min(x, surfaceWidth - textWidth), 0);
    y = std::max(std::min(y, yMax), yMin);
    return {x, y};
}

std::string WidthRuleText(TWidthType type, int32_t width, int32_t surfaceWidth)
{
    char buf[64];
    switch (type) {
    case TWidthType::wfix: return "固定宽度: " + std::to_string(width);
    case TWidthType::wAdaptive:
        // 400 wide on an 800 surface prints 0.5, and a zero surface prints 0 instead of dividing.
        std::snprintf(buf, sizeof buf, "%.2g", surfaceWidth != 0 ? double(width) / double(surfaceWidth) : 0.0);
        return std::string("自适应宽度: 屏幕宽度 * ") + buf;
    case TWidthType::wfill: break;
    }
    // wfill and any value outside the enum reach this text; the difference is taken in 64 bits.
    return "填充宽度: 屏幕宽度 - " + std::to_string(int64_t(surfaceWidth) - width);
}

TPreviewMarks AnchorMarks(const TAnchorSubject& s, int32_t w, int32_t h, const TTextMeasure& measure,
                          int32_t lineHeight, uint32_t color)
{
    TPreviewMarks out;
    const int32_t xr = s.Surface.Right, yt = s.Surface.Top, yb = s.Surface.Bottom;
    // Every text is placed 2 pixels below its clamped point.
    const auto text = [&](const std::string& utf8, int32_t x, int32_t y, int32_t yMin, int32_t yMax) {
        std::string gbk = common::Utf8ToGbk(utf8);
        const TPoint p = ClampTextPoint(x, y, measure(gbk), w, yMin, yMax);
        out.Texts.push_back({std::move(gbk), p.X, p.Y + 2, color});
    };
    if (s.Anchored) {
        if (s.FixRight) {
            // With the surface 800 wide and the part's right edge at 700, the gap is 100 and the
            // frame is a 20-pixel strip from 700 to 800 along the part's top.
            const int32_t gap = w - xr;
            out.Frames.push_back({{xr, yt, xr + gap, yt + 20}, color});
            text("到屏幕右侧距离固定: " + std::to_string(gap) + "px", xr, yt, 0, h - 20);
        }
        if (s.FixBottom) {
            const int32_t gap = h - yb;
            out.Frames.push_back({{xr - 20, yb, xr, yb + gap}, color});
            text("到屏幕底部距离固定: " + std::to_string(gap) + "px", xr, yb, 0, h - 20);
        }
    }
    if (s.ChatBox) {
        // The rule is centred on the part and kept 40 pixels from the top and bottom edges. The
        // fixed second line is drawn 20 pixels below it.
        const std::string rule = common::Utf8ToGbk(WidthRuleText(s.WidthType, s.Surface.Width(), w));
        const int32_t tw = measure(rule);
        const TPoint p = ClampTextPoint(s.Surface.Left + (s.Surface.Width() - tw) / 2,
                                        s.Surface.Top + (s.Surface.Height() - lineHeight) / 2, tw, w, 40, h - 40);
        out.Texts.push_back({rule, p.X, p.Y + 2, color});
        out.Texts.push_back({common::Utf8ToGbk("预览模式修改聊天框基本属性无效"), p.X, p.Y + 22, color});
    }
    return out;
}

TPreviewMarks CentredRowMarks(TBottomSlots slots, int32_t w, int32_t h, const TTextMeasure& measure, uint32_t color)
{
    static constexpr std::string_view marks[] = {"居中①", "居中②", "居中③", "居中④"};
    TPreviewMarks out;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        TDControl* c = slots[i].Get();
        if (c == nullptr)
            continue;
        std::string gbk = common::Utf8ToGbk(marks[i]);
        // Only the direct parent's offset is added, and the mark goes 20 pixels above the part.
        // Marks follow the place index, so a hole in the row skips its number.
        const int32_t px = c->DParent != nullptr ? c->DParent->Left.Get() : 0;
        const int32_t py = c->DParent != nullptr ? c->DParent->Top.Get() : 0;
        const TPoint p = ClampTextPoint(px + c->Left, py + c->Top - 20, measure(gbk), w, 0, h - 20);
        out.Texts.push_back({std::move(gbk), p.X, p.Y + 2, color});
    }
    return out;
}

void DrawImageDigits(TDXDrawCanvas& canvas, TImageSource* library, int32_t x, int32_t y, std::string_view text)
{
    if (library == nullptr)
        return;
    // Each character advances 8 pixels by its position in the text, and skipped characters still
    // leave their gap. For "-12", pictures 40, 31 and 32 go to x, x+8 and x+16.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        int32_t index = -1;
        if (ch >= '0' && ch <= '9')
            index = 30 + (ch - '0');
        else if (ch == '-')
            index = 40;
        if (index < 0)
            continue;
        if (TDXTexture* t = library->GetImage(index))
            canvas.Draw(x + 8 * int32_t(i), y, t->GetClientRect(), t, true);
    }
}

void PaintBeltSlot(TDXDrawCanvas& canvas, TDButton& slot, TImageSource* prguse)
{
    const int32_t x = slot.ToScreenX(slot.Left + slot.OffSetX);
    const int32_t y = slot.ToScreenY(slot.Top + slot.OffSetY);
    // Images is read only after ResolveImages. A disabled slot takes EnaIndex first, then a held
    // or pressed one DownIndex, then a pointer outside FaceIndex, otherwise MoveIndex.
    slot.ResolveImages();
    if (slot.Images != nullptr) {
        int32_t index = slot.MoveIndex;
        if (!slot.Enabled)
            index = slot.EnaIndex;
        else if (slot.StayDown || slot.Pressed)
            index = slot.DownIndex;
        else if (slot.IsMouseOut)
            index = slot.FaceIndex;
        // An index outside the library has no picture and draws nothing.
        if (TDXTexture* t = index >= 0 ? slot.Images->GetImage(index) : nullptr)
            canvas.Draw(x, y, t->GetClientRect(), t, true);
    }
    // A Tag from a layout file may be anything: only the six slot numbers have a picture.
    if (prguse != nullptr && slot.Tag >= 0 && slot.Tag <= 5)
        if (TDXTexture* t = prguse->GetImage(slot.Tag + 31))
            canvas.Draw(x, y, t->GetClientRect(), t, true);
}

// 9, 5, 3 gives 09:05:03. The buffer holds 15 characters, so wider numbers still fit until then.
std::string ClockText(int hours, int minutes, int seconds)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours, minutes, seconds);
    return buf;
}

bool LevelCaptionNeedsReset(std::string_view caption)
{
    // "12" keeps its caption. "12a", "", "+", a leading space, values outside 32 bits and "-1111"
    // all return true. from_chars accepts '-' but not '+', which is why '+' is stripped by hand.
    int64_t value = 0;
    std::string_view t = caption;
    // Integer text as the client reads it: optional sign, digits, nothing else.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || value < INT32_MIN || value > INT32_MAX)
        return true;
    return value == -1111;
}

} // namespace uiforge
