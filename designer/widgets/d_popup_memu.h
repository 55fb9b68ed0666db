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

// The fields of TDPopUpMemu, in the columns of UIFORGE_TDCONTROL_FIELDS (d_control.h).
// clang-format off
#define UIFORGE_TDPOPUPMEMU_FIELDS(F)                                                                                 \
    F(HeightOffset,    int32_t,                  16,                         Plain, SetHeightOffset,    NoSlot, (), "HeightOffset") \
    F(Alpha,           int32_t,                  220,                        Plain, SetAlpha,           NoSlot, (), "Alpha")        \
    F(MenuHeight,      int32_t,                  0,                          Plain, SetMenuHeight,      NoSlot, (), "")             \
    F(MenuWidth,       int32_t,                  0,                          Plain, SetMenuWidth,       NoSlot, (), "")             \
    F(LeftMargin,      int32_t,                  6,                          Plain, SetLeftMargin,      NoSlot, (), "")             \
    F(TopMargin,       int32_t,                  6,                          Plain, SetTopMargin,       NoSlot, (), "")             \
    F(SeparatorHeight, int32_t,                  6,                          Plain, SetSeparatorHeight, NoSlot, (), "")             \
    F(IconWidth,       int32_t,                  24,                         Plain, SetIconWidth,       NoSlot, (), "")             \
    F(FrameParts,      TDPopUpMemu::TFrameParts, TDPopUpMemu::TFrameParts(), Plain, SetFrameParts,      NoSlot, (), "")             \
    F(UserName,        std::string,              std::string(),              Plain, SetUserName,        NoSlot, (), "")
// clang-format on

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
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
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
    using TFieldOwner = TDPopUpMemu;
    UIFORGE_TDPOPUPMEMU_FIELDS(UIFORGE_FIELD_MEMBER)

private:
    // The class's answer once the event was taken (`accepted`) by it or by a child, or refused.
    bool FollowMouseMove(bool accepted, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseUp(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    std::vector<TPopMenuItem> items_;
    int32_t hoverIndex_ = -1;
    int32_t selectedIndex_ = -1;
};

} // namespace uiforge
