#pragma once
// TDComboBox: a drop-down selector on the edit field. The closed field shows the selected item
// and an arrow image; a click opens a list of at most ShowCount rows under the field, scrolled by
// a child scroll bar. The list is open exactly while the combo holds the mouse focus.

#include <cstdint>
#include <string>
#include <vector>

#include "designer/widgets/d_edit.h"

namespace uiforge {

class TDUpDown;

class TDComboBox : public TDEdit {
public:
    explicit TDComboBox(TComponent* owner);
    ~TDComboBox() override;

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool HitTest(int32_t x, int32_t y) override;
    void MouseDownBegins(const TMouseEvent& e) override;
    bool MouseDown(const TMouseEvent& e) override;
    bool MouseMove(const TMouseEvent& e) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // The items (GBK), each with a small integer in its object slot.
    const std::vector<std::string>& Item() const { return item_; }
    int32_t ItemObject(int32_t index) const;
    void SetItem(const std::vector<std::string>& items);
    void AddItem(const std::string& text, int32_t object = 0);
    // The items as one text, one per line (CR LF), as the inspector edits them.
    std::string GetItemText() const;
    void SetItemText(const std::string& text);

    int32_t GetItemIndex();
    void SetItemIndex(int32_t value);

    void SetShowCount(int32_t value);
    void SetShowHeight(int32_t value);

    // Fired when a click selects a different item; typing never reaches it (the combo is
    // read-only, and the edit's own change event stays apart).
    TOnClick OnChange;

    bool ListOpen() const { return HoldsMouseFocus(); }
    TDUpDown* UpDown() const { return FUpDown; }

    // ---- fields: read by everyone, written by the class; TDComboBoxFields lists the stored, inspected
    // and published ones ----
    TFieldValue<int32_t, TDComboBox> ItemIndex {-1};
    TFieldValue<int32_t, TDComboBox> ShowCount {5};
    // a plain store; its published name sets FListHeight too (SetShowHeight)
    TFieldValue<int32_t, TDComboBox> ShowHeight {18};
    TFieldValue<int32_t, TDComboBox> FListHeight {0};
    TFieldValue<int32_t, TDComboBox> FListWidth {0};
    TFieldValue<int32_t, TDComboBox> FHoverX {0};
    TFieldValue<int32_t, TDComboBox> FHoverY {0};

private:
    // The class's answer once the edit (or the up-down) has answered `handled`.
    // The press now offered lands on the field of an open list.
    bool pressOnField_ = false;
    int32_t Count() const { return static_cast<int32_t>(item_.size()); }
    // The mouse focus passes to the parent; the scroll bar hides.
    void CloseList();
    void UpdateListHeight();

    TDUpDown* FUpDown = nullptr;
    std::vector<std::string> item_;
    std::vector<int32_t> objects_;
};

namespace TDComboBoxFields {
inline constexpr auto ItemIndex =
    FieldRow(&TDComboBox::ItemIndex, "ItemIndex").Publish().Through(&TDComboBox::SetItemIndex);
inline constexpr auto ShowCount =
    FieldRow(&TDComboBox::ShowCount, "ShowCount").Publish().Through(&TDComboBox::SetShowCount);
// a plain store; its published name sets FListHeight too (SetShowHeight)
inline constexpr auto ShowHeight = FieldRow(&TDComboBox::ShowHeight, "ShowHeight").Publish();
} // namespace TDComboBoxFields

} // namespace uiforge
