/*
 * Builds the friend window's rows and makes its three tabs act as one group in the designer. The
 * DBFriend row starts pressed, and SelectControl moves the pressed state to whichever tab is
 * selected. Action and Tab give every button of a kind the same image, row and preset, so the
 * buttons differ only in name, text and left edge.
 */
#include "designer/screens/items_social/friend_window.h"

#include "designer/screens/items_social/items_presets.h"
#include "designer/screens/items_social/text_list_paint.h"
#include "designer/widgets/d_button.h"

namespace uiforge {

namespace {

// The tab names in left-to-right order; SelectControl checks and updates exactly these three.
constexpr std::string_view kTabs[] = {"DBFriend", "DBTarget", "DBBlack"};

// Action buttons share one image set, y 315 and an 80 x 35 box; DBAdd is at left 41 and DBDel at
// left 126.
TScreenRow Action(std::string_view name, std::string_view text, int32_t l)
{
    return TRow(name, "TDButton", "DFriend", text)
        .Image(TImageLib::wzl_ui_common, 51, 52, 53)
        .Box(l, 315, 80, 35)
        .Caption(text)
        .Preset(&PresetActionButton);
}

// Tabs sit 64 pixels apart (27, 91, 155) and are 60 wide, leaving a 4-pixel gap between them.
TRow Tab(std::string_view name, std::string_view text, int32_t l)
{
    return TRow(name, "TDButton", "DFriend", text)
        .Box(l, 50, 60, 26)
        .Caption(text)
        .Preset(&CommonTab<0xB8D2E2, 0x86A8C9>);
}

std::vector<TScreenRow> Rows()
{
    return {
        TRow("DFriend", "TDWindow", "", "好友窗口")
            .Image(TImageLib::wzl_ui_n, 990)
            .Box(108, 20, 244, 367)
            .Other([](TDControl& c) { Set(c, TDControlFields::Floating, true); }),
        TRow("DFriendText", "TDWindow", "DFriend", "文本信息").Box(45, 95, 160, 210).Other([](TDControl& c) {
            Set(c, TDControlFields::ControlStyle, TDControlStyle::dsBottom);
            c.OnDirectPaint = [](TDControl* s, TDXDrawCanvas& canvas) { PaintSampleLines(s, canvas, "角色名", 15); };
        }),
        Action("DBAdd", "增加", 41),
        Action("DBDel", "删除", 126),
        Tab("DBFriend", "好友", 27).Other([](TDControl& c) { Set(AsButton(c), TDButtonFields::StayDown, true); }),
        Tab("DBTarget", "目标", 91),
        Tab("DBBlack", "黑名单", 155),
        TRow("DFriendClose", "TDButton", "DFriend", "关闭").Box(196, 25, 25, 25).Preset(&PresetCloseButton),
    };
}

} // namespace

TDFriend::TDFriend(TDControl* container) : TTableScreen(container, Rows()) {}

void TDFriend::SelectControl(TDControl* control)
{
    // A null control, or one that is not a tab, returns before any StayDown change, so selecting
    // other controls keeps the current tab pressed.
    bool isTab = false;
    for (std::string_view name : kTabs)
        isTab = isTab || (control != nullptr && Control(name) == control);
    if (!isTab)
        return;
    // Each tab found gets StayDown true only when it is the selected control, so only that tab
    // stays pressed. A name whose control is missing or is not a TDButton is skipped.
    for (std::string_view name : kTabs)
        if (auto* tab = dynamic_cast<TDButton*>(Control(name)))
            Set(*tab, TDButtonFields::StayDown, tab == control);
}

} // namespace uiforge
