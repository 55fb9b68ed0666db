/*
 * Builds the private chat screen from one row table: a floating window, its text area, the
 * auto-reply check box and edit field, a scroll bar with its move, up and down parts, and a close
 * button. Settings that the row builder does not cover are applied by per-row lambdas passed to
 * Other. Those lambdas check the control's class and throw std::logic_error when a row builds the
 * wrong one.
 */
#include "designer/screens/items_social/private_chat.h"

#include "designer/screens/items_social/items_presets.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_up_down.h"

#include <stdexcept>

namespace uiforge {

namespace {

TDUpDown& AsUpDown(TComponent* owner)
{
    // The argument is the row's own control, cast to TDUpDown. Any other class throws.
    auto* bar = dynamic_cast<TDUpDown*>(owner);
    if (bar == nullptr)
        throw std::logic_error("a scroll bar part needs a scroll bar as its parent");
    return *bar;
}

TScreenRow Part(std::string_view name, std::string_view cls, std::string_view show, int32_t face, int32_t t, int32_t h)
{
    // Every scroll bar part sits at x 0 inside DUDPrivateChat and is 16 wide, with a single face
    // index from wzl_ui_common. Only top and height vary: PDMMove, for example, gets face 6 at top
    // 57 with height 43.
    return TRow(name, cls, "DUDPrivateChat", show).Image(TImageLib::wzl_ui_common, face).Box(0, t, 16, h);
}

std::vector<TScreenRow> Rows()
{
    return {
        TRow("DPrivateChat", "TDWindow", "", "私聊窗口")
            .Image(TImageLib::wzl_ui_n, 220)
            .Box(518, 440, 424, 301)
            .Other([](TDControl& c) { Set(c, TDControlFields::Floating, true); }),
        TRow("DPMTextDlg", "TDWindow", "DPrivateChat", "私聊文本框").Box(36, 72, 338, 166),
        TRow("cbAutoReply", "TDCheckBox", "DPrivateChat", "自动回复")
            .Box(31, 254, 22, 22)
            .Preset(&PresetOptionBox)
            .Other([](TDControl& c) {
                // The check box's caption is written straight into the field as GBK, and all three
                // states are cyan.
                StoreCaption(c, "自动回复");
                SetColours(c, 0x00FFFF);
            }),
        TRow("DAutoReplyEdit", "TDEdit", "DPrivateChat", "自动回复输入框")
            .Box(112, 257, 270, 18)
            .Other([](TDControl& c) {
                auto* edit = dynamic_cast<TDEdit*>(&c);
                if (edit == nullptr)
                    throw std::logic_error("DAutoReplyEdit is not an edit field");
                // SetboTransparent is used instead of writing the field directly, because the
                // setter also updates the frame's transparency.
                edit->SetboTransparent(false); // the setter clears the frame's transparency too
                Set(*edit, TDEditFields::FrameColor, 0x638CA5);
            }),
        TRow("DUDPrivateChat", "TDUpDown", "DPrivateChat", "私聊滑块")
            .Image(TImageLib::wzl_ui_common, 85)
            .Box(376, 63, 18, 181)
            .Other([](TDControl& c) {
                TDUpDown& bar = AsUpDown(&c);
                // Focus is enabled and the wheel target is the bar itself, so wheel input over the
                // bar moves it. The range starts at position 0 with a maximum of 1, and
                // MovePosition is 1.
                Set(bar, TDControlFields::EnableFocus, true);
                bar.SetWheelDControl(&bar);
                bar.SetPosition(0);
                bar.SetMaxPosition(1);
                Set(bar, TDUpDownFields::MovePosition, 1);
            }),
        Part("PDMMove", "TDUpDown.Move", "滑块(中)", 6, 57, 43),
        Part("PDUp", "TDUpDown.Up", "滑块(上)", 9, 42, 10),
        Part("PDMDown", "TDUpDown.Down", "滑块(下)", 12, 226, 10),
        TRow("DPrivateChatClose", "TDButton", "DPrivateChat", "关闭").Box(375, 24, 25, 25).Preset(&PresetCloseButton),
    };
}

} // namespace

TDPrivateChat::TDPrivateChat(TDControl* container) : TTableScreen(container, Rows()) {}

} // namespace uiforge
