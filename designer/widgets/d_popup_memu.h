#pragma once
// TDPopUpMemu: a self-drawn popup menu of text items and separators ("-"). Each item carries an
// object that marks its state: none = disabled, -1 = marked, any other value = normal; only
// normal items can be chosen. The menu is meant to be top-level: it draws at its own Left, Top.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "designer/widgets/d_control.h"

namespace uiforge {

class TImageSource;

using TOnPopIndex =
    std::function<void(TDControl* sender, TDControl* control, int32_t itemIndex, const std::string& userName)>;

struct TPopMenuItem {
    std::string Text; // GBK
    intptr_t Object = 0;
};

class TDPopUpMemu : public TDControl {
public:
    static constexpr intptr_t kDisabled = 0;
    static constexpr intptr_t kMarked = -1;
    static constexpr intptr_t kNormal = 1;

    // One piece of the frame: parts 0-3 stretch into their rectangle, 4-7 draw at its top-left.
    struct TFramePart {
        int32_t Left = 0;
        int32_t Top = 0;
        int32_t Right = 0;
        int32_t Bottom = 0;
        TImageSource* Library = nullptr;
        int32_t Image = 0;
    };

    explicit TDPopUpMemu(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }

    bool HitTest(int32_t x, int32_t y) override;
    bool MouseMove(const TMouseEvent& e) override;
    bool MouseUp(const TMouseEvent& e) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;
    void SetVisible(bool value) override;

    const std::vector<TPopMenuItem>& Item() const { return items_; }
    // Takes over the items' texts and objects; nothing is under the pointer afterwards.
    void SetItem(const std::vector<TPopMenuItem>& items);
    // The inspector's form: one text per line, each item without object (disabled).
    std::string ItemText() const;
    void SetItemText(const std::string& text);

    int32_t HoverIndex() const { return hoverIndex_; }
    int32_t SelectedIndex() const { return selectedIndex_; }

    TOnPopIndex OnPopIndex;

    using TFrameParts = std::array<TFramePart, 8>;
    // ---- fields: read by everyone, written by the class; TDPopUpMemuFields lists the stored, inspected
    // and published ones ----
    TFieldValue<int32_t, TDPopUpMemu> HeightOffset {16};
    TFieldValue<int32_t, TDPopUpMemu> Alpha {220};
    TFieldValue<int32_t, TDPopUpMemu> MenuHeight {0};
    void SetMenuHeight(int32_t value) { MenuHeight = std::move(value); }
    TFieldValue<int32_t, TDPopUpMemu> MenuWidth {0};
    void SetMenuWidth(int32_t value) { MenuWidth = std::move(value); }
    TFieldValue<TDPopUpMemu::TFrameParts, TDPopUpMemu> FrameParts {TDPopUpMemu::TFrameParts()};
    void SetFrameParts(TDPopUpMemu::TFrameParts value) { FrameParts = std::move(value); }
    TFieldValue<std::string, TDPopUpMemu> UserName {std::string()};
    void SetUserName(std::string value) { UserName = std::move(value); }

private:
    TFieldValue<int32_t, TDPopUpMemu> LeftMargin {6};
    TFieldValue<int32_t, TDPopUpMemu> TopMargin {6};
    TFieldValue<int32_t, TDPopUpMemu> SeparatorHeight {6};
    TFieldValue<int32_t, TDPopUpMemu> IconWidth {24};

private:
    std::vector<TPopMenuItem> items_;
    int32_t hoverIndex_ = -1;
    int32_t selectedIndex_ = -1;
};

namespace TDPopUpMemuFields {
inline constexpr auto HeightOffset = FieldRow(&TDPopUpMemu::HeightOffset, "HeightOffset").Publish();
inline constexpr auto Alpha = FieldRow(&TDPopUpMemu::Alpha, "Alpha").Publish();
} // namespace TDPopUpMemuFields

} // namespace uiforge
