/*
 * Implements a drop-down combo box on top of a read-only edit. The closed field shows the selected
 * item and an arrow image. While the combo holds the mouse focus, a list of up to ShowCount rows
 * of ShowHeight pixels is drawn under the field, with a child TDUpDown as its scroll bar.
 * MouseDownBegins records, before any child sees the press, whether it lands on the field of an
 * open list; MouseDown then closes the list, picks a row or opens the list. DirectPaint recomputes
 * FListHeight and FListWidth on every frame, and HitTest uses them for the list area. The items
 * and their object integers are kept in two parallel vectors.
 */
#include "designer/widgets/d_combo_box.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include <algorithm>

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_up_down.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

namespace {

constexpr uint32_t kListFrameColor = 0x737D73;
constexpr uint32_t kHoverColor = 0xA062625A;
// Blend value passed with the hover fill of a row.
constexpr int32_t kHoverBlend = 123;
// An open list is drawn at least this tall, so a list with no rows still shows its background and
// frame.
constexpr int32_t kMinListHeight = 10;

int32_t Clamp32(int64_t v)
{
    // Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// rows x height without overflow, for sizes an inspector or a screen may set to anything.
int32_t ListHeightOf(int64_t rows, int64_t height)
{
    return Clamp32(rows * height);
}

// count - ShowCount, the scroll range, for any ShowCount an inspector may set.
int32_t ScrollRange(int32_t count, int32_t showCount)
{
    // For example 12 items with ShowCount 5 give a scroll range of 7.
    return Clamp32(int64_t(count) - showCount);
}

} // namespace

TDComboBox::TDComboBox(TComponent* owner) : TDEdit(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::ComboBox);
    Set(*this, TDControlFields::Floating, false);
    // The scroll bar starts hidden and 0 wide. It and its three buttons have their mouse-focus
    // flag cleared, so a press on them leaves the focus, and with it the open list, with the
    // combo.
    FUpDown = new TDUpDown(this);
    FUpDown->SetDParent(this);
    FUpDown->SetVisible(false);
    Set(*FUpDown, TDUpDownFields::Offset, 0);
    Set(*FUpDown, TDUpDownFields::MoveShow, true);
    FUpDown->SetMouseFocusFlag(false);
    for (TDButton* part : {FUpDown->UpButton(), FUpDown->DownButton(), FUpDown->MoveButton()})
        part->SetMouseFocusFlag(false);
    FUpDown->SetWidth(0);
    AddChild(this, FUpDown);
    // Read-only, so typing cannot change the shown text.
    SetReadOnly(true);
    Set(*this, TDControlFields::DFColor, 0xDEDBDE);
}

TDComboBox::~TDComboBox()
{
    // The scroll bar dies with its owner.
    FUpDown = nullptr;
}

int32_t TDComboBox::ItemObject(int32_t index) const
{
    // An index outside the items yields 0, the same as an unset object slot.
    return index >= 0 && index < Count() ? objects_[index] : 0;
}

void TDComboBox::SetItem(const std::vector<std::string>& items)
{
    item_ = items;
    // Every object slot is reset to 0, keeping objects_ as long as item_.
    objects_.assign(items.size(), 0);
    // With more items than ShowCount, the scroll range becomes Count - ShowCount and a position
    // past it goes back to 0; otherwise the scroll bar is hidden. ItemIndex is left as it is; an
    // index past the new end is reset when read or painted.
    if (Count() > ShowCount) {
        FUpDown->SetMaxPosition(ScrollRange(Count(), ShowCount));
        if (FUpDown->Position > FUpDown->MaxPosition)
            FUpDown->SetPosition(0);
    } else {
        FUpDown->SetVisible(false);
    }
}

void TDComboBox::AddItem(const std::string& text, int32_t object)
{
    // The scroll range is not updated here; MouseDown recomputes it when the list opens.
    item_.push_back(text);
    objects_.push_back(object);
}

std::string TDComboBox::GetItemText() const
{
    std::string text;
    // Every item is followed by CR LF, the last one included, so "a" and "b" give "a\r\nb\r\n".
    for (const std::string& s : item_)
        text += s + "\r\n";
    return text;
}

void TDComboBox::SetItemText(const std::string& text)
{
    std::vector<std::string> items;
    size_t start = 0;
    // A trailing terminator adds no empty item, because the loop stops at the end of the text. An
    // empty line between terminators does: "a\n\nb" gives "a", "" and "b". An empty text gives no
    // items.
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        items.push_back(text.substr(start, end - start));
        // CR LF, a lone CR or a lone LF each end one line.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    SetItem(items);
}

int32_t TDComboBox::GetItemIndex()
{
    // Only an index at or past Count is reset; negative values are returned as they are.
    if (ItemIndex >= Count()) {
        ItemIndex = -1;
        return -1;
    }
    return ItemIndex;
}

void TDComboBox::SetItemIndex(int32_t value)
{
    // Any value below Count is kept, negatives included: with 3 items, 2 stays and 3 becomes -1.
    ItemIndex = value < Count() ? value : -1;
}

void TDComboBox::SetShowCount(int32_t value)
{
    ShowCount = value;
    UpdateListHeight();
}

void TDComboBox::SetShowHeight(int32_t value)
{
    ShowHeight = value;
    UpdateListHeight();
}

void TDComboBox::UpdateListHeight()
{
    // For example 5 rows of 18 give 90. The value is saturated, so inspector values of any size
    // cannot overflow.
    FListHeight = ListHeightOf(ShowCount, ShowHeight);
}

void TDComboBox::CloseList()
{
    // Giving the mouse focus back to the parent is what ends ListOpen.
    if (TDWinManager* m = Manager())
        m->ReturnMouseFocus(DParent);
    FUpDown->SetVisible(false);
}

bool TDComboBox::HitTest(int32_t x, int32_t y)
{
    const bool inField = x >= Left && x < Left + Width && y >= Top && y < Top + Height;
    // The list area uses FListWidth and FListHeight from the last paint, and its width leaves out
    // a visible scroll bar.
    const bool inList = ListOpen() && x >= Left && x < Left + FListWidth && y >= Top &&
                        int64_t(y) < int64_t(Top) + Height + FListHeight;
    if (!inField && !inList)
        return false;
    if (OnInRealArea) {
        bool real = true;
        OnInRealArea(this, x - Left, y - Top, real);
        return real;
    }
    // Under a clipping parent, only the field part is also bounded by the parent's width and
    // height.
    if (DParent != nullptr && DParent->IsClip && inField) {
        const int32_t right = Left + std::min(DParent->Width - Left, Width.Get());
        const int32_t bottom = Top + std::min(DParent->Height - Top, Height.Get());
        if (x < 0 || x >= right || y < 0 || y >= bottom)
            return false;
    }
    return true;
}

void TDComboBox::MouseDownBegins(const TMouseEvent& e)
{
    // Decided before the up-down (a child) sees the press, which may take the mouse focus.
    pressOnField_ = ListOpen() && HitTest(e.X, e.Y) && e.Y < Top + Height;
}

bool TDComboBox::MouseDown(const TMouseEvent& e)
{
    const bool handled = TDEdit::MouseDown(e);
    const int32_t x = e.X, y = e.Y;
    // 1. A press on the field of an open list closes it.
    if (pressOnField_) {
        CloseList();
        return handled;
    }
    // 2. The edit has taken the press and the mouse focus.
    if (!handled || !ListOpen())
        return handled;
    // 3. The list draws over the siblings.
    BringToFront();
    // 4. A press on a row chooses it. A row height of 0 or less has no rows to hit.
    if (HitTest(x, y) && y > Top + Height) {
        // Row example: Top 0, Height 20, ShowHeight 18, y 50 and scroll position 2 give (50 - 20)
        // / 18 + 2 = row 3.
        if (ShowHeight > 0) {
            const int64_t row = (int64_t(y) - Top - Height) / ShowHeight + FUpDown->Position;
            // Picking the row that is already selected does not fire OnChange.
            if (row >= 0 && row < Count() && row != ItemIndex) {
                ItemIndex = static_cast<int32_t>(row);
                if (OnChange)
                    OnChange(this);
            }
        }
        // The list closes even when the press lands on the list below the last row.
        CloseList();
        return handled;
    }
    // 5. Opening.
    FUpDown->SetMaxPosition(ScrollRange(Count(), ShowCount));
    if (FUpDown->Position > FUpDown->MaxPosition)
        FUpDown->SetPosition(0);
    FUpDown->SetVisible(true);
    return handled;
}

bool TDComboBox::MouseMove(const TMouseEvent& e)
{
    const bool handled = TDEdit::MouseMove(e);
    const int32_t x = e.X, y = e.Y;
    // The hover point is kept only while the list is open. It is stored in the combo's parent
    // coordinates and converted to screen coordinates at paint.
    if (handled && ListOpen()) {
        FHoverX = x;
        FHoverY = y;
    }
    return handled;
}

void TDComboBox::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    ResolveImages();
    // 1. Clip rectangles; a paint event replaces the combo's own drawing.
    UpdateClipRect();
    const int32_t left = ToScreenX(Left), top = ToScreenY(Top);
    if (OnDirectPaint) {
        OnDirectPaint(this, canvas);
    } else {
        // 2. Background and frame of the field.
        if (!boTransparent) {
            const TRect field {left, top, left + Width, top + Height};
            // Under a clipping parent the combo's own ClipRect bounds the field; otherwise the
            // clip passed in by the caller does.
            const TRect paintClip = DParent != nullptr && DParent->IsClip ? ClipRect.Get() : clip;
            canvas.FillRectAlphaClip(field, DFBackColor, 0xFF, paintClip);
            canvas.FrameRectClip(field.Left, field.Top, field.Right, field.Bottom, FrameColor, paintClip);
        }
        // 3. The arrow image at the right edge, centred vertically.
        if (Images != nullptr) {
            if (TDXTexture* arrow = Images->GetImage(FaceIndex)) {
                // Right-aligned in the field and centred vertically: field Height 24 and an image
                // 16 high give top + 4.
                const int32_t ax = left + Width - arrow->GetWidth();
                const int32_t ay = top + (Height - arrow->GetHeight()) / 2;
                canvas.Draw(ax, ay, arrow->GetClientRect(), arrow, true);
            }
        }
        // 4. The selected item.
        if (ItemIndex >= Count())
            ItemIndex = -1;
        if (ItemIndex >= 0) {
            const TRect textRect {left + FTextMargin + OffSetX, top + OffSetY, left + Width - 2 * FTextMargin,
                                  top + Height};
            canvas.TextRectClip(textRect, clip, GbkToWide(item_[ItemIndex]), DFColor, 0x14100);
        }
        // 5. The open list.
        if (ListOpen()) {
            const int32_t listTop = top + Height;
            canvas.FillRectAlpha(TRect {left, listTop, left + Width,
                                        Clamp32(int64_t(listTop) + std::max(kMinListHeight, FListHeight.Get()))},
                                 DFBackColor, 0xFF);
            // Only rows that have items are counted: 3 items with ShowCount 5 give 3 rows, so
            // FListHeight is 3 x 18 = 54.
            const int32_t rows = std::max(0, std::min(ShowCount.Get(), Count()));
            FListHeight = ListHeightOf(rows, ShowHeight);
            // Rows end before the scroll bar when it is shown.
            FListWidth = FUpDown->Visible ? Width - FUpDown->Width : Width.Get();
            canvas.FrameRect(left, listTop, left + Width,
                             Clamp32(int64_t(listTop) + std::max(kMinListHeight, FListHeight.Get())), kListFrameColor);
            // The scroll bar is placed in the combo's own coordinates: just under the field,
            // against the list's right edge, and 2 shorter than the list.
            FUpDown->SetHeight(FListHeight - 2);
            FUpDown->SetTop(Height + 1);
            FUpDown->SetLeft(Width - FUpDown->Width);
            // A row height of 0 or less leaves no rows to draw.
            for (int32_t k = 0; ShowHeight > 0 && k < rows; ++k) {
                const int32_t i = FUpDown->Position + k;
                // A scroll position left past the items after they shrank goes back to 0, and row
                // drawing stops for this frame.
                if (i >= Count()) {
                    FUpDown->SetPosition(0);
                    break;
                }
                TRect row;
                row.Left = left + 2;
                row.Right = left + FListWidth - 1;
                // The first row starts 2 below the list top and later rows at k x ShowHeight + 1.
                // With listTop 100 and ShowHeight 18, row 0 spans 102 to 117 and row 1 spans 119
                // to 135.
                if (k == 0) {
                    row.Top = listTop + 2;
                    row.Bottom = Clamp32(int64_t(row.Top) + ShowHeight - 3);
                } else {
                    row.Top = Clamp32(int64_t(listTop) + int64_t(k) * ShowHeight + 1);
                    row.Bottom = Clamp32(int64_t(row.Top) + ShowHeight - 2);
                }
                // The stored hover point is in parent coordinates, so it is converted before it is
                // compared with the screen-space row.
                const int32_t hx = ToScreenX(FHoverX), hy = ToScreenY(FHoverY);
                if (hx >= row.Left && hx < row.Right && hy >= row.Top && hy < row.Bottom)
                    canvas.FillRect(row, TColor4 {{kHoverColor, kHoverColor, kHoverColor, kHoverColor}}, kHoverBlend);
                const TRect textRect {row.Left + OffSetX, row.Top + OffSetY, row.Right + OffSetX, row.Bottom + OffSetY};
                canvas.TextRect(textRect, GbkToWide(item_[i]), DFColor, 0x4100);
            }
        } else {
            // Once the list is closed, the scroll bar is hidden so it neither paints nor takes
            // presses.
            FUpDown->SetVisible(false);
        }
        // 6. The scroll bar.
        if (FUpDown->Visible)
            FUpDown->DirectPaint(canvas, clip);
    }
    // 7. The design overlay.
    PaintDesignOverlay(canvas);
}

namespace {

TPropValue GetItemProp(const TPropertyHost& h)
{
    // The inspector reads the items as one text with a CR LF after each line.
    return static_cast<const TDComboBox&>(h).GetItemText();
}
bool SetItemProp(TPropertyHost& h, const TPropValue& v)
{
    // Anything but a string value is refused and leaves the items as they are.
    const auto* s = std::get_if<std::string>(&v);
    if (s == nullptr)
        return false;
    static_cast<TDComboBox&>(h).SetItemText(*s);
    return true;
}
TPropValue GetItemIndexProp(const TPropertyHost& h)
{
    // Reading resets an index beyond the items, as the combo's own read does.
    return int64_t(const_cast<TDComboBox&>(static_cast<const TDComboBox&>(h)).GetItemIndex());
}
TPropertyDescriptor ItemIndexProperty()
{
    static constexpr auto kItemIndex =
        std::tuple(Row(TDComboBoxFields::ItemIndex).Says("-1 when not below the item count"));
    // The descriptor is built from the ItemIndex field row; only its getter is replaced, so a read
    // goes through GetItemIndex.
    TPropertyDescriptor d = OwnProperties<kItemIndex>()[0];
    d.Get = &GetItemIndexProp;
    return d;
}

} // namespace

namespace {
namespace TDComboBoxTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
namespace F = TDComboBoxFields;
using C = TPropCode;
// clang-format off
constexpr auto kFields = std::tuple(
    // The edit publishes it.
    Row(TDEditFields::boTransparent).Unpublished().AppliedThrough(&TDEdit::SetboTransparent),
    Row(F::ShowCount).Says("sets FListHeight"),
    Row(F::ShowHeight).EditedThrough(&TDComboBox::SetShowHeight, "sets FListHeight"),
    Special([] {
        // The item list is not a field, so its descriptor is written out by hand with the text
        // getter and setter.
        return TPropertyDescriptor {"Item",       TPropKind::Text, "TStrings",
                                    nullptr,      "Item",          "one item per line; sizes the scroll bar",
                                    &GetItemProp, &SetItemProp,    nullptr};
    }),
    Special([] { return ItemIndexProperty(); }),
    Row(TDControlFields::DFBackColor).NoName().Codes(C::GUI0609),
    Row(TDControlFields::OffSetX).NoName().Codes(C::GUI0630),
    Row(TDControlFields::OffSetY).NoName().Codes(C::GUI0631));
// clang-format on
} // namespace TDComboBoxTable
} // namespace

const TPropertyTable& TDComboBox::ClassProperties()
{
    // Built once and chained to TDEdit's table, so the combo's rows come on top of the edit's.
    static const TPropertyTable table("TDComboBox", &TDEdit::ClassProperties(),
                                      OwnProperties<TDComboBoxTable::kFields>());
    return table;
}

// A combo box keeps only its transparency; its items and index are set by the screens.
constexpr TLayoutBinding TDComboBox::kLayoutBinding = BindFields<TDComboBox, TDComboBoxTable::kFields>(
    "TDComboBox", &TDEdit::kLayoutBinding, layout::Kinds(ControlKinds::ComboBox));

} // namespace uiforge
