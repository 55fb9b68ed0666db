/*
 * Implements a self-drawn popup menu whose rows are laid out top-down from TopMargin, with
 * separators at SeparatorHeight and the other items at HeightOffset. MouseMove turns the pointer
 * height into a row index by summing those heights. MouseUp hides the menu and reports a normal
 * row through OnPopIndex, and DirectPaint walks the same heights to draw the rows. The inspector
 * reaches the items as CR LF text that SetItemText splits back into items. hoverIndex_ and
 * selectedIndex_ are shared by the mouse handlers and the paint.
 */
#include "designer/widgets/d_popup_memu.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

namespace {
constexpr std::string_view kSeparator = "-";
constexpr uint32_t kMenuFill = 0xDC080808;
constexpr uint32_t kIconColumnFill = 0xDC303030;
constexpr uint32_t kHighlightFill = 0xA062625A;
// Height of the menu's text face.
constexpr int32_t kTextHeight = 12;
} // namespace

// The menu starts hidden, and its kind code is set before anything else.
TDPopUpMemu::TDPopUpMemu(TComponent* owner) : TDControl(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::PopUpMemu);
    SetVisible(false);
    hiddenByParent_ = true;
}

void TDPopUpMemu::SetVisible(bool value)
{
    // The mouse is released before each visibility change, whether the menu is shown or hidden.
    ReleaseMouse();
    TDControl::SetVisible(value);
}

void TDPopUpMemu::SetItem(const std::vector<TPopMenuItem>& items)
{
    items_ = items;
    // Only the hover index is cleared here; selectedIndex_ keeps its value until the next
    // MouseMove.
    hoverIndex_ = -1;
}

std::string TDPopUpMemu::ItemText() const
{
    std::string text;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += items_[i].Text;
    }
    return text;
}

// A lone CR, a lone LF and a CR LF pair each end one line, so "a\r\n\nb" gives "a", "" and "b". A
// trailing break adds no empty item, and an empty text gives no items. Every item made here is
// disabled, and a line of "-" becomes a separator.
void TDPopUpMemu::SetItemText(const std::string& text)
{
    std::vector<TPopMenuItem> items;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        items.push_back(TPopMenuItem {text.substr(start, end - start), kDisabled});
        // This swallows the LF of a CR LF pair so that the pair does not yield an empty item.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    SetItem(items);
}

bool TDPopUpMemu::HitTest(int32_t x, int32_t y)
{
    // The hit area is half-open and uses the menu's own size fields, not Width or Height.
    return x >= Left && x < Add32(Left, MenuWidth) && y >= Top && y < Add32(Top, MenuHeight);
}

bool TDPopUpMemu::MouseMove(const TMouseEvent& e)
{
    const bool result = TDControl::MouseMove(e);
    const int32_t y = e.Y;
    if (!result || e.Manager.MouseEntry() != this)
        return result;
    // Both indices are cleared first, so a pointer in the top margin or below the last row selects
    // nothing.
    hoverIndex_ = selectedIndex_ = -1;
    const int32_t ly = Sub32(y, Top);
    if (ly < TopMargin)
        return result;
    int32_t bottom = TopMargin;
    // Each row's bottom edge counts as inside it. With TopMargin 6, HeightOffset 16 and items
    // "Open", "-", "Quit", the bottoms are 22, 28 and 44. ly 22 picks 0, ly 25 picks the separator
    // 1, and ly 45 picks none.
    for (size_t i = 0; i < items_.size(); ++i) {
        bottom = Add32(bottom, items_[i].Text == kSeparator ? SeparatorHeight : HeightOffset);
        if (bottom >= ly) {
            hoverIndex_ = selectedIndex_ = static_cast<int32_t>(i);
            break;
        }
    }
    return result;
}

bool TDPopUpMemu::MouseUp(const TMouseEvent& e)
{
    const bool result = TDControl::MouseUp(e);
    // A choice counts only while this menu holds the mouse focus and the hover index names an
    // existing item.
    if (!result || e.Manager.MouseFocus() != this || hoverIndex_ < 0 ||
        hoverIndex_ >= static_cast<int32_t>(items_.size()))
        return result;
    const TPopMenuItem& item = items_[static_cast<size_t>(hoverIndex_)];
    if (item.Text == kSeparator || item.Object == kDisabled || item.Object == kMarked)
        return result;
    const int32_t index = hoverIndex_;
    // The target is whatever AppendData holds. The menu hides only for a visible target, but the
    // callback runs even when the target is null.
    auto* target = static_cast<TDControl*>(AppendData.Get());
    if (target != nullptr && target->Visible)
        SetVisible(false);
    if (OnPopIndex)
        OnPopIndex(this, target, index, UserName);
    return result;
}

void TDPopUpMemu::DirectPaint(TDXDrawCanvas& canvas, const TRect&)
{
    TDispatchScope scope(*this);
    // 1. the library at every paint
    SetImages(GetImageLib(static_cast<int32_t>(ImageLib.Get())));
    // 2. the body
    canvas.FillRect(Add32(Left, 2), Add32(Top, 2), Sub32(MenuWidth, 4), Sub32(MenuHeight, 4), kMenuFill);
    // 3. the frame
    for (int i = 0; i < 8; ++i) {
        // Frame offsets are relative to the menu's Left and Top. Parts with no library or no image
        // are skipped.
        const TFramePart& p = FrameParts[i];
        if (p.Library == nullptr)
            continue;
        TDXTexture* image = p.Library->GetImage(p.Image);
        if (image == nullptr)
            continue;
        if (i < 4)
            canvas.StretchDraw({Add32(p.Left, Left), Add32(p.Top, Top), Add32(p.Right, Left), Add32(p.Bottom, Top)},
                               image->GetClientRect(), image, true);
        else
            canvas.Draw(Add32(p.Left, Left), Add32(p.Top, Top), image->GetClientRect(), image, true);
    }
    // 4. the icon column
    canvas.FillRect(Add32(Left, LeftMargin), Add32(Top, TopMargin), IconWidth, Sub32(MenuHeight, 2 * TopMargin),
                    kIconColumnFill);
    // 5. the items
    int32_t y = TopMargin;
    // With the defaults this is 6 + 24 + 4 = 34, the text column to the right of the icon column.
    const int32_t x = Add32(Add32(LeftMargin, IconWidth), 4);
    for (size_t i = 0; i < items_.size(); ++i) {
        const TPopMenuItem& item = items_[i];
        if (item.Text == kSeparator) {
            // The line sits (SeparatorHeight - 2) / 2 pixels below the row top, which is 2 with
            // the default height of 6. It spans from two pixels left of the text to LeftMargin + 2
            // short of the right edge.
            const int32_t ys = Add32(Add32(Top, y), Sub32(SeparatorHeight, 2) / 2);
            canvas.MoveTo(float(Add32(Left, x) - 2), float(ys));
            canvas.LineTo(DFEnabledColor, float(Add32(Left, MenuWidth) - LeftMargin - 2), float(ys));
            y = Add32(y, SeparatorHeight);
            continue;
        }
        const int32_t index = static_cast<int32_t>(i);
        uint32_t color = DFColor;
        if (item.Object == kDisabled) {
            color = DFEnabledColor;
        } else if (item.Object == kMarked) {
            color = DFDownColor;
        } else {
            // The highlight starts one pixel inside the left margin and is MenuWidth - 2 *
            // LeftMargin - 2 wide; only Left and Top of row are read.
            const TRect row {Add32(Add32(Left, LeftMargin), 1), Add32(Top, y), 0, 0};
            const int32_t w = Sub32(Sub32(MenuWidth, 2 * LeftMargin), 2);
            for (int32_t named : {hoverIndex_, selectedIndex_}) {
                if (named == index)
                    canvas.FillRect(row.Left, row.Top, w, HeightOffset, kHighlightFill);
            }
        }
        // The text is centred in its row, (16 - 12) / 2 = 2 pixels down with the default
        // HeightOffset.
        canvas.TextOut(Add32(Left, x), Add32(Add32(Top, y), Sub32(HeightOffset, kTextHeight) / 2), GbkToU16(item.Text),
                       color);
        y = Add32(y, HeightOffset);
    }
    // 6. the design frame
    PaintDesignOverlay(canvas);
}

// ---- published properties --------------------------------------------------------------

namespace {
namespace TDPopUpMemuTable {
// The Item property reads and writes the items as one line per item. Those texts carry no objects,
// so every item set from the inspector is disabled.
constexpr auto kFields =
    std::tuple(Row(TDControlFields::FaceIndex).NoCodes(), Row(TDControlFields::ImageLib).NoCodes(), Special([] {
                   return TPropertyDescriptor {"Item",
                                               TPropKind::Text,
                                               "TStrings",
                                               nullptr,
                                               "Item",
                                               "one item per line; the hover index becomes -1",
                                               [](const TPropertyHost& h) -> TPropValue {
                                                   return static_cast<const TDPopUpMemu&>(h).ItemText();
                                               },
                                               [](TPropertyHost& h, const TPropValue& v) {
                                                   // Any value that is not a string is refused and
                                                   // leaves the items unchanged.
                                                   const auto* s = std::get_if<std::string>(&v);
                                                   if (s == nullptr)
                                                       return false;
                                                   static_cast<TDPopUpMemu&>(h).SetItemText(*s);
                                                   return true;
                                               },
                                               nullptr};
               }),
               Row(TDPopUpMemuFields::HeightOffset).NoCodes(), Row(TDPopUpMemuFields::Alpha).NoCodes());
} // namespace TDPopUpMemuTable
} // namespace

const TPropertyTable& TDPopUpMemu::ClassProperties()
{
    // The table is built once on first use and chained to the base control's table.
    static const TPropertyTable table("TDPopUpMemu", &TDControl::ClassProperties(),
                                      OwnProperties<TDPopUpMemuTable::kFields>());
    return table;
}

} // namespace uiforge
