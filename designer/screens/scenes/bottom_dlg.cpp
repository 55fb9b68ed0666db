/*
 * Lays out the main bottom interface as rows: a full-width strip at the bottom of the screen with
 * left and right panels, a resizable chat box with tabs and notices, a six-slot belt, and map
 * labels. AfterBuild must run before painting. It stores the manager, connects the preview value
 * and paint callbacks, and records the baseline sizes and positions. DBottomEndDirectPaint then
 * runs after each paint of DBottom. It compares the current state with those baselines, carries
 * size and move changes on to dependent controls, lays out the centred row, and draws the
 * anchoring marks of the selected part.
 */
#include "designer/screens/scenes/bottom_dlg.h"

#include "common/text_codec.h"
#include "designer/render/dx_canvas.h"
#include "designer/screens/scenes/scene_rows.h"
#include "designer/widgets/d_blood.h"
#include "designer/widgets/d_bottom_windows.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_check_box.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_progress_bar.h"
#include "designer/widgets/d_up_down.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/outlined_text.h"

#include <chrono>

namespace uiforge {

using namespace scenes;

namespace {

// This is the caption of both map labels. PaintMapPosition writes it back on every paint.
constexpr std::string_view kMapSample = "澜川省   333:333";
// This is the level label's caption. AfterBuild restores it when LevelCaptionNeedsReset rejects
// the loaded caption.
constexpr std::string_view kLevelSample = "123";

// The strip is 249 high and its top is 249 above the screen bottom, so it ends on the bottom edge.
// On a 768-high screen its top is 519.
int32_t BottomTop(const TDControl& owner)
{
    return owner.ScreenHeight() - 249;
}
int32_t ScreenWidthRule(const TDControl& owner)
{
    return owner.ScreenWidth();
}
// Returns the given control's Left plus its Width, minus the panel's 190 width. For a control at 0
// that is 1024 wide, the panel starts at 834 and ends on its right edge.
int32_t RightPanelLeft(const TDControl& bottom)
{
    return bottom.Left + bottom.Width - 190;
}
// The 96-wide label ends 24 pixels before the right edge of the screen.
int32_t RightMapLabelLeft(const TDControl& owner)
{
    return owner.ScreenWidth() - 120;
}

// A control its owner made, found by the name the owner gave it.
std::function<TDControl*(TDControl&)> MadeNamed(std::string_view name)
{
    // The name is kept as a view. Every caller here passes a string literal, so the text it refers
    // to stays valid.
    return [name](TDControl& owner) -> TDControl* {
        // Returns the first component that is a TDControl with exactly this name. It returns
        // nullptr when there is none, including when the only match by name is not a TDControl.
        for (TComponent* c : owner.Components())
            if (auto* control = dynamic_cast<TDControl*>(c); control != nullptr && control->Name == name)
                return control;
        return nullptr;
    };
}

// This preset is shared by the four menu buttons. Face and enabled indices are set to -1 here, and
// each row's Other then adds its own move and down indices.
void MenuButton(TDControl& c)
{
    c.SetImageLib(TImageLib::wzl_ui_n);
    Set(c, TDControlFields::FaceIndex, -1);
    Set(c, TDControlFields::EnaIndex, -1);
    c.SetWidth(28);
    c.SetHeight(28);
}
void ChatTab(TDControl& c)
{
    c.SetWidth(32);
    c.SetHeight(19);
    c.SetTop(5);
}
// The negative top places the notice buttons above their parent, the chat box.
void NoticeButton(TDControl& c)
{
    c.SetImageLib(TImageLib::Jpk_NewopUI);
    c.SetWidth(43);
    c.SetHeight(42);
    c.SetTop(-42);
}
// This is used for the hero buttons, the four function buttons and the bright button. They stay
// visible in the designer.
void HiddenInGame(TDControl& c)
{
    Set(c, TDControlFields::GameVisible, false);
}

std::vector<TScreenRow> Rows()
{
    std::vector<TScreenRow> rows;
    // ---- bottom window and left panel ----
    TScreenRow bottom = TRow("DBottom", "TDBottom", "", "主界面");
    // Val fixes a value, By computes one from a rule, and Keep leaves it as it is. The strip
    // starts at x 0 and spans the whole screen width.
    Bounds(bottom, TCoord::Val(0), TCoord::By(BottomTop), TCoord::By(ScreenWidthRule), TCoord::Val(249));
    rows.push_back(bottom);

    TScreenRow left = TRow("DBottom_LPan", "TDBotWindow", "DBottom", "底部左侧UI");
    // The panel row is matched to a control found by name among its owner's components, through
    // the Made hook.
    left.Made = MadeNamed("DBottom_LPan");
    Image(left, TImageLib::wzl_ui_n, 789);
    Bounds(left, 0, 7, 200, 243);
    left.Other = [](TDControl& c) { Set(As<TDBotWindow>(c), TDBarWindowBaseFields::boFixBottom, true); };
    rows.push_back(left);

    TScreenRow hp = TRow("DLabelHP", "TDLabel", "DBottom_LPan", "HP显示");
    Bounds(hp, TCoord::Val(41), TCoord::Val(206), TCoord::Keep(), TCoord::Val(16));
    hp.Caption = "HP/HP";
    rows.push_back(hp);
    TScreenRow mp = TRow("DLabelMP", "TDLabel", "DBottom_LPan", "MP显示");
    Bounds(mp, TCoord::Val(41), TCoord::Val(222), TCoord::Keep(), TCoord::Val(16));
    mp.Caption = "MP/MP";
    rows.push_back(mp);

    // Both globes occupy the same 115×115 box. One shows HP only and the other shows HP and MP.
    TScreenRow cell1 = TRow("DBloodCell1", "TDBloodCell", "DBottom_LPan", "红血球");
    Image(cell1, TImageLib::wzl_ui_n, 771);
    Bounds(cell1, 38, 76, 115, 115);
    cell1.Other = [](TDControl& c) { Set(As<TDBloodCell>(c), TDBloodCellFields::ShowType, TBloodCellType::bsHP); };
    rows.push_back(cell1);
    TScreenRow cell2 = TRow("DBloodCell2", "TDBloodCell", "DBottom_LPan", "红蓝血球");
    Image(cell2, TImageLib::wzl_ui_n, 772);
    Bounds(cell2, 38, 76, 115, 115);
    cell2.Other = [](TDControl& c) { Set(As<TDBloodCell>(c), TDBloodCellFields::ShowType, TBloodCellType::bsHPMP); };
    rows.push_back(cell2);

    // The three parts of DBloodCell2 tile its 115 width: the left bar is 0–55, the divider 55–61
    // and the right bar 61–115, so 55 + 6 + 54 = 115.
    TScreenRow lwin = TRow("DBloodCell2_LWin", "TDBlood", "DBloodCell2", "血条");
    Bounds(lwin, 0, 0, 55, 115);
    // The bar is marked as bound to the left panel and registered with its parent globe. This
    // requires DParent to be the TDBloodCell. In step 5 of DBottomEndDirectPaint, dpLPanl bars are
    // not moved.
    lwin.Other = [](TDControl& c) {
        auto& bar = As<TDBlood>(c);
        bar.SetDParentType(TDParentControl::dpLPanl);
        As<TDBloodCell>(*c.DParent).SetLWin(&bar);
    };
    rows.push_back(lwin);
    TScreenRow rwin = TRow("DBloodCell2_RWin", "TDBlood", "DBloodCell2", "蓝条");
    Bounds(rwin, 61, 0, 54, 115);
    rwin.Other = [](TDControl& c) {
        auto& bar = As<TDBlood>(c);
        bar.SetDParentType(TDParentControl::dpLPanl);
        As<TDBloodCell>(*c.DParent).SetRWin(&bar);
    };
    rows.push_back(rwin);
    TScreenRow mwin = TRow("DBloodCell2_MPan", "TDWindow", "DBloodCell2", "隔断条");
    Bounds(mwin, 55, 0, 6, 115);
    mwin.Other = [](TDControl& c) { As<TDBloodCell>(*c.DParent).SetMWin(&As<TDWindow>(c)); };
    rows.push_back(mwin);

    static constexpr std::pair<std::string_view, std::string_view> switches[] = {
        {"cbChannelPublicOff", "允许所有公聊消息"},
        {"cbChannelShoutOff", "允许所有喊话信息"},
        {"cbChannelPrivateOff", "允许所有私聊信息"},
        {"cbChannelGuildOff", "允许行会聊天信息"},
        {"cbAutoSayOff", "自动喊话开关"}};
    // The five check boxes are stacked 24 apart, at tops 106, 130, 154, 178 and 202.
    for (int32_t n = 0; n < 5; ++n) {
        TScreenRow row = TRow(switches[n].first, "TDCheckBox", "DBottom_LPan", switches[n].second);
        Bounds(row, 173, 106 + 24 * n, 24, 23);
        // Each box uses three consecutive images for face, move and down. For n = 0 these are
        // 713–715, and for n = 4 they are 725–727.
        const int32_t face = 713 + 3 * n;
        // The check box keeps its library without the setter.
        row.Other = [face](TDControl& c) {
            c.SetImageLib(TImageLib::wzl_ui_n);
            Set(c, TDControlFields::FaceIndex, face);
            Set(c, TDControlFields::MoveIndex, face + 1);
            Set(c, TDControlFields::DownIndex, face + 2);
        };
        rows.push_back(row);
    }

    TScreenRow paimai = TRow("DBPaiMai", "TDButton", "DBottom_LPan", "拍卖行");
    Image(paimai, TImageLib::Jpk_NewopUI, 2058, 2058, 2059, -1);
    Bounds(paimai, 172, 50, 32, 32);
    rows.push_back(paimai);

    // This label is hidden twice, in the game through GameVisible and in the designer through
    // SetVisible. It keeps its white enabled colour and the sample caption.
    TScreenRow mapL = TRow("DlbMapPosionL", "TDLabel", "DBottom_LPan", "左侧地图坐标标签");
    Bounds(mapL, 41, 190, 96, 12);
    mapL.Caption = kMapSample;
    mapL.Other = [](TDControl& c) {
        Set(c, TDControlFields::DFEnabledColor, 0xFFFFFF);
        Set(c, TDControlFields::GameVisible, false);
        c.SetVisible(false);
    };
    rows.push_back(mapL);

    // ---- right panel ----
    TScreenRow right = TRow("DBottom_RPan", "TDBotWindow", "DBottom", "底部右侧UI");
    right.Made = MadeNamed("DBottom_RPan");
    Image(right, TImageLib::wzl_ui_n, 787);
    // The left edge comes from RightPanelLeft, so the panel sits flush with the right end of the
    // strip. It is pinned to the right and bottom below.
    Bounds(right, TCoord::By(RightPanelLeft), TCoord::Val(12), TCoord::Val(190), TCoord::Val(238));
    right.Other = [](TDControl& c) {
        auto& w = As<TDBotWindow>(c);
        Set(w, TDBarWindowBaseFields::boFixBottom, true);
        Set(w, TDBarWindowBaseFields::boFixRight, true);
    };
    rows.push_back(right);

    // This captures rows by reference and appends to it directly. Each call adds one label under
    // the right panel with a centred caption.
    const auto centredLabel = [&](std::string_view name, std::string_view show, int32_t l, int32_t t, int32_t w,
                                  int32_t h, std::string_view caption) {
        TScreenRow row = TRow(name, "TDLabel", "DBottom_RPan", show);
        Bounds(row, l, t, w, h);
        row.Caption = caption;
        row.Other = [](TDControl& c) { Set(As<TDLabel>(c), TDLabelFields::CapAlignment, TAlignment::taCenter); };
        rows.push_back(row);
    };
    centredLabel("DLabelAttMode", "攻击模式", 24, 123, 100, 16, "攻击模式");
    centredLabel("DLabelRy", "荣誉值", 133, 123, 52, 16, "荣誉值");
    centredLabel("DLabelLevel", "等级显示", 59, 155, 32, 10, kLevelSample);

    // Each pair is a 76×8 background window with a progress bar filling it at 0,0. The bar's
    // parent is the background's name. The experience bar sits at top 176 and the weight bar at
    // top 197.
    for (auto [bg, bgShow, bar, barShow, top] :
         {std::tuple {"DProBarBgExp", "经验条背景", "DProBarExp", "经验条", 176},
          std::tuple {"DProBarBgWet", "负重条背景", "DProBarWet", "负重条", 197}}) {
        TScreenRow back = TRow(bg, "TDWindow", "DBottom_RPan", bgShow);
        Bounds(back, 59, top, 76, 8);
        rows.push_back(back);
        TScreenRow row = TRow(bar, "TDProgressBar", bg, barShow);
        Image(row, TImageLib::wzl_ui_n, 776);
        Bounds(row, 0, 0, 76, 8);
        rows.push_back(row);
    }

    // The caption is only a placeholder. PreviewHPMP replaces it with the clock text.
    TScreenRow time = TRow("DLabelTime", "TDLabel", "DBottom_RPan", "时间显示");
    Bounds(time, TCoord::Val(60), TCoord::Val(213), TCoord::Keep(), TCoord::Val(16));
    time.Caption = "时间显示";
    rows.push_back(time);

    struct TMenu {
        std::string_view name, show;
        int32_t move, left, top;
    };
    static constexpr TMenu menus[] = {{"DMyState", "装备", 630, 37, 74},
                                      {"DMyBag", "背包", 632, 73, 53},
                                      {"DMyMagic", "技能", 634, 113, 40},
                                      {"DOption", "设置", 636, 154, 34}};
    // The down index is always the move index plus one. DMyState gets 630/631 and DOption gets
    // 636/637.
    for (const TMenu& m : menus) {
        TScreenRow row = TRow(m.name, "TDButton", "DBottom_RPan", m.show);
        row.Preset = MenuButton;
        Bounds(row, m.left, m.top, 28, 28);
        const int32_t move = m.move;
        row.Other = [move](TDControl& c) {
            Set(c, TDControlFields::MoveIndex, move);
            Set(c, TDControlFields::DownIndex, move + 1);
        };
        rows.push_back(row);
    }

    TScreenRow shop = TRow("DBotShop", "TDButton", "DBottom_RPan", "商城");
    Image(shop, TImageLib::wzl_ui_n, -1, -1, 646, -1);
    Bounds(shop, 140, 182, 50, 56);
    rows.push_back(shop);
    TScreenRow stall = TRow("DBStall", "TDButton", "DBottom_RPan", "摆摊");
    Image(stall, TImageLib::Jpk_NewopUI, 18, 18, 19, -1);
    Bounds(stall, 0, 50, 32, 32);
    rows.push_back(stall);

    // Each hero button uses one image index for all three states, and all three buttons are hidden
    // in the game.
    for (auto [name, show, index, left] :
         {std::tuple {"DButtonRecallHero", "召唤英雄", 372, 119}, std::tuple {"DButtonHeroState", "英雄装备", 373, 143},
          std::tuple {"DButtonHeroBag", "英雄背包", 374, 166}}) {
        TScreenRow row = TRow(name, "TDButton", "DBottom_RPan", show);
        Image(row, TImageLib::wzl_Prguse3, index, index, index, -1);
        Bounds(row, left, 102, 20, 16);
        row.Other = HiddenInGame;
        rows.push_back(row);
    }

    TScreenRow powerBg = TRow("DHeroEnergyPowerBg", "TDWindow", "DBottom_RPan", "英雄怒气值背景");
    Image(powerBg, TImageLib::wzl_ui_n, 1072);
    Bounds(powerBg, 0, 100, 20, 136);
    rows.push_back(powerBg);
    // This bar fills its 20×136 background and runs vertically.
    TScreenRow power = TRow("DHeroEnergyPower", "TDProgressBar", "DHeroEnergyPowerBg", "英雄怒气值");
    Image(power, TImageLib::wzl_ui_n, 1070);
    Bounds(power, 0, 0, 20, 136);
    power.Other = [](TDControl& c) {
        Set(As<TDProgressBar>(c), TDProgressBarFields::Kind, TScrollBarKind::sbVertical);
    };
    rows.push_back(power);

    static constexpr std::pair<int32_t, int32_t> funcs[] = {{73, 93}, {101, 82}, {130, 74}, {160, 71}};
    static constexpr std::string_view funcNames[] = {"DButtonFunc1", "DButtonFunc2", "DButtonFunc3", "DButtonFunc4"};
    // The buttons leave the first index at -1 and take two consecutive images each. The first gets
    // 638/639 and the fourth gets 644/645. Their positions come from funcs.
    for (int32_t n = 0; n < 4; ++n) {
        TScreenRow row = TRow(funcNames[n], "TDButton", "DBottom_RPan", funcNames[n]);
        Image(row, TImageLib::wzl_ui_n, -1, 638 + 2 * n, 639 + 2 * n, -1);
        Bounds(row, funcs[n].first, funcs[n].second, 20, 20);
        row.Other = HiddenInGame;
        rows.push_back(row);
    }

    TScreenRow bright = TRow("DButtonBright", "TDButton", "DBottom_RPan", "光亮");
    Image(bright, TImageLib::wzl_Prguse, 12, 12, 12, 12);
    Bounds(bright, 148, 80, 32, 54);
    bright.Other = HiddenInGame;
    rows.push_back(bright);

    // ---- chat box ----
    TScreenRow grid = TRow("DBotGrid", "TDChatBotGrid", "DBottom", "聊天框");
    // Only the library is set, with no index. The chat box's images come from its SizeGrid.
    grid.SetImage = true;
    grid.ImageLib = TImageLib::wzl_ui_n;
    Bounds(grid, 200, 82, 634, 167);
    // SetMinChgH uses the grid's Height at the time Other runs as its minimum. The box is pinned
    // to the bottom and fills the width. The SizeGrid parts get consecutive images 1510–1517.
    grid.Other = [](TDControl& c) {
        auto& g = As<TDChatBotGrid>(c);
        g.SetMinChgH(g.Height);
        Set(g, TDBarWindowBaseFields::boFixBottom, true);
        Set(g, TDChatBotGridFields::WidthType, TWidthType::wfill);
        TSizeGrid& s = *g.SizeGrid;
        s.LImage = 1510;
        s.CImage = 1511;
        s.RImage = 1512;
        s.LCImage = 1513;
        s.CColor = 0xF8FCF8;
        s.CCAlpha = 255;
        s.CCLeft = s.CCTop = s.CCRight = s.CCBottom = 0;
        s.RCImage = 1514;
        s.DLImage = 1515;
        s.DCImage = 1516;
        s.DRImage = 1517;
        Set(g, TDChatBotGridFields::CanMove, true);
    };
    rows.push_back(grid);

    // The list spans tops 27–140 and the input 145–163, both inside the box's 167 height. Step 1
    // of DBottomEndDirectPaint widens both together.
    TScreenRow chat = TRow("DChatDlg", "TDWindow", "DBotGrid", "聊天内容显示");
    Bounds(chat, 5, 27, 625, 113);
    rows.push_back(chat);
    TScreenRow input = TRow("DEditChat", "TDEdit", "DBotGrid", "聊天输入框");
    Bounds(input, 6, 145, 625, 18);
    input.Other = [](TDControl& c) {
        auto& e = As<TDEdit>(c);
        Set(e, TDControlFields::DFColor, 0x000000);
        Set(e, TDControlFields::DFBackColor, 0xC0C0C0);
        Set(e, TDEditFields::CaretColor, 0x808080);
    };
    rows.push_back(input);

    TScreenRow scroller = TRow("DBotDChat", "TDUpDown", "DBotGrid", "聊天框滑块");
    Image(scroller, TImageLib::wzl_NewopUI, 20);
    Bounds(scroller, 624, 25, 16, 112);
    // The scroller takes wheel input for itself, starts at position 0, and steps by 1.
    scroller.Other = [](TDControl& c) {
        auto& u = As<TDUpDown>(c);
        u.SetWheelDControl(&u);
        u.SetMouseFocusFlag(true);
        u.SetPosition(0);
        Set(u, TDUpDownFields::Offset, 1);
        Set(u, TDUpDownFields::Normal, false);
        Set(u, TDUpDownFields::MovePosition, 1);
    };
    rows.push_back(scroller);

    // The scroller's parts keep the places it gives them.
    struct TPart {
        std::string_view name, show;
        int32_t face, height;
        TDButton* (TDUpDown::*part)() const;
    };
    static constexpr TPart parts[] = {{"DBotDChatMove", "滑块(中)", 27, 16, &TDUpDown::MoveButton},
                                      {"DBotDChatUp", "滑块(上)", 21, 10, &TDUpDown::UpButton},
                                      {"DBotDChatDown", "滑块(下)", 24, 10, &TDUpDown::DownButton}};
    for (const TPart& p : parts) {
        TScreenRow row = TRow(p.name, "TDButton", "DBotDChat", p.show);
        auto part = p.part;
        // A member-function pointer selects one of the up-down's own buttons. The row therefore
        // styles the button the scroller already holds, rather than a new control.
        row.Made = [part](TDControl& owner) -> TDControl* { return (As<TDUpDown>(owner).*part)(); };
        Image(row, TImageLib::wzl_NewopUI, p.face);
        Bounds(row, TCoord::Keep(), TCoord::Keep(), TCoord::Val(16), TCoord::Val(p.height));
        rows.push_back(row);
    }

    struct TTab {
        std::string_view name, show;
        TImageLib lib;
        int32_t face, move, down, left;
    };
    // This appends a chat-box tab at top 5 with a size of 32×19, matching the ChatTab preset.
    const auto tab = [&](const TTab& t) {
        TScreenRow row = TRow(t.name, "TDButton", "DBotGrid", t.show);
        Image(row, t.lib, t.face, t.move, t.down);
        row.Preset = ChatTab;
        Bounds(row, t.left, 5, 32, 19);
        rows.push_back(row);
    };
    static constexpr TTab tabs[] = {
        {"DBotMiniMap", "小地图", TImageLib::wzl_ui_n, 673, 676, 678, 10},
        {"DBotTrade", "交易", TImageLib::wzl_ui_n, 682, 683, 684, 47},
        {"DBotGuild", "行会", TImageLib::wzl_ui_n, 685, 686, 687, 84},
        {"DBotGroup", "队伍", TImageLib::wzl_ui_n, 688, 689, 690, 121},
        {"DBotFriend", "关系", TImageLib::wzl_ui_n, 691, 692, 693, 159},
        {"DBotMyMsg", "聊天", TImageLib::wzl_ui_n, 703, 704, 705, 197},
        {"DBotMail", "邮件", TImageLib::Jpk_NewopUI, 2082, 2083, 2084, 235},
    };
    for (const TTab& t : tabs)
        tab(t);

    struct TNotice {
        std::string_view name, show;
        int32_t face, move, down, left, height;
    };
    static constexpr TNotice notices[] = {
        {"DBotNewMail", "新邮件提示", 2080, 2080, 2081, 6, 42},
        {"DBotNewFriend", "好友提醒", 2096, 2096, 2097, 51, 42},
        {"DBotNewTeam", "组队提醒", 2086, 2086, 2087, 96, 42},
        {"DBotAllianceApply", "结盟提示", 2068, 2069, 2069, 141, 46},
    };
    // The four notices sit 45 apart (6, 51, 96, 141) at top -42, above the chat box.
    for (const TNotice& n : notices) {
        TScreenRow row = TRow(n.name, "TDButton", "DBotGrid", n.show);
        Image(row, TImageLib::Jpk_NewopUI, n.face, n.move, n.down);
        row.Preset = NoticeButton;
        Bounds(row, n.left, -42, 43, n.height);
        rows.push_back(row);
    }

    tab({"DBotRank", "排行", TImageLib::wzl_ui_n, 697, 698, 699, 273});
    TScreenRow plus = TRow("DBotPlusAbil", "TDButton", "DBotGrid", "属性");
    Image(plus, TImageLib::wzl_Prguse, 218, 219, 220);
    Bounds(plus, 311, 8, 28, 13);
    rows.push_back(plus);
    // Exit and logout sit near the right end of the chat box. Step 1 moves them by the width
    // change.
    tab({"DBotExit", "退出", TImageLib::wzl_ui_n, 679, 680, 681, 597});
    tab({"DBotLogout", "小退", TImageLib::wzl_ui_n, 674, 675, 677, 560});

    // ---- belt and right map label ----
    TScreenRow belt = TRow("DBeltBg", "TDBotBelWindow", "DBottom", "快捷栏背景");
    Image(belt, TImageLib::wzl_ui_n, 788);
    Bounds(belt, 379, 35, 276, 48);
    rows.push_back(belt);
    static constexpr std::string_view beltNames[] = {"DBelt1", "DBelt2", "DBelt3", "DBelt4", "DBelt5", "DBelt6"};
    static constexpr std::string_view beltShows[] = {"快捷栏1", "快捷栏2", "快捷栏3", "快捷栏4", "快捷栏5", "快捷栏6"};
    // The slots start 41 apart at 18, 59, … 223 and are 34 wide, so the last one ends at 257
    // inside the 276-wide belt. Tag numbers them from 0 to 5.
    for (int32_t n = 1; n <= 6; ++n) {
        TScreenRow row = TRow(beltNames[n - 1], "TDButton", "DBeltBg", beltShows[n - 1]);
        Bounds(row, 18 + 41 * (n - 1), 11, 34, 34);
        row.Other = [n](TDControl& c) { c.Tag = n - 1; };
        rows.push_back(row);
    }

    TScreenRow mapR = TRow("DlbMapPosionR", "TDLabel", "DBottom", "右侧地图坐标标签");
    // The top is negative relative to DBottom, so the label sits far above the strip. Its left
    // comes from RightMapLabelLeft.
    Bounds(mapR, TCoord::By(RightMapLabelLeft), TCoord::Val(-493), TCoord::Val(96), TCoord::Val(12));
    mapR.Caption = kMapSample;
    mapR.Other = [](TDControl& c) { Set(c, TDControlFields::DFEnabledColor, 0xFFFFFF); };
    rows.push_back(mapR);
    return rows;
}

// This is the default clock source, read through localtime_r. LocalTime can be replaced, and when
// it is empty PreviewHPMP uses a zeroed time.
std::tm SystemLocalTime()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm out {};
    localtime_r(&now, &out);
    return out;
}

// The control's rectangle in its parent's coordinates.
TRect BoundsOf(const TDControl* c)
{
    // A missing control gives the default rectangle. An anchor that was missing in AfterBuild and
    // is still missing therefore moves by zero.
    return c != nullptr ? c->GetBoundsRect() : TRect {};
}

} // namespace

// MeasureMark and DrawMark both pass 2 to the outlined-text routines. Their widths therefore match
// what is drawn, and DrawMark clips to the manager's screen rectangle.
TBottomDlg::TBottomDlg(TDControl* container) : TTableScreen(container, Rows())
{
    LocalTime = SystemLocalTime;
    MeasureMark = [](TDXDrawCanvas& canvas, std::string_view gbk) { return OutlinedTextWidth(canvas, gbk, 2); };
    DrawMark = [this](TDXDrawCanvas& canvas, const TPreviewText& t) {
        OutlinedTextOut(canvas, t.Gbk, t.X, t.Y, t.Color, WinManager().ScreenRect(), 2);
    };
}

// Returns the wzl_Prguse library as reached through the given control. The level digits and the
// belt slots use it.
TImageSource* TBottomDlg::Prguse(TDControl& via) const
{
    return via.GetImageLib(int32_t(TImageLib::wzl_Prguse));
}

void TBottomDlg::AfterBuild(TGuiManager& manager)
{
    // The stored manager is required by RegisterBottomPart and step 6. Before AfterBuild it is
    // null, and both of those then do nothing.
    manager_ = &manager;
    for (const char* name : {"DBloodCell1", "DBloodCell2"})
        if (auto* cell = dynamic_cast<TDBloodCell*>(Control(name)))
            cell->BackCallHPMP = [this](int64_t& hp, int64_t& maxHp, int64_t& mp, int64_t& maxMp) {
                return PreviewHPMP(hp, maxHp, mp, maxMp);
            };
    // All three bars share the one bars_ source. Each callback from any of them advances the same
    // value.
    for (const char* name : {"DProBarExp", "DProBarWet", "DHeroEnergyPower"})
        if (auto* bar = dynamic_cast<TDProgressBar*>(Control(name)))
            bar->BackCallProBar = [this](int64_t& value, int64_t& max) { return PreviewBarValue(value, max); };
    for (const char* name : {"DlbMapPosionL", "DlbMapPosionR"})
        if (TDControl* label = Control(name))
            label->OnDirectPaint = [this](TDControl* s, TDXDrawCanvas& c) { PaintMapPosition(s, c); };
    if (TDControl* level = Control("DLabelLevel")) {
        level->OnDirectPaint = [this](TDControl* s, TDXDrawCanvas& c) { PaintLevel(s, c); };
        // A loaded caption that is no level number shows the sample again.
        if (LevelCaptionNeedsReset(level->Caption))
            level->SetCaption(std::string(kLevelSample));
    }
    for (const char* name : {"DBelt1", "DBelt2", "DBelt3", "DBelt4", "DBelt5", "DBelt6"})
        if (TDControl* slot = Control(name))
            slot->OnDirectPaint = [this](TDControl* s, TDXDrawCanvas& c) { PaintBelt(s, c); };

    // Both panels, the belt and the chat box report their centring through this callback, into the
    // manager's bottom slots.
    const auto center = [this](TDControl* sender, bool value) { RegisterBottomPart(sender, value); };
    for (const char* name : {"DBottom_LPan", "DBottom_RPan"})
        if (auto* panel = dynamic_cast<TDBotWindow*>(Control(name)))
            panel->BackCallCenter = center;
    if (auto* belt = dynamic_cast<TDBotBelWindow*>(Control("DBeltBg")))
        belt->BackCallCenter = center;
    if (auto* grid = dynamic_cast<TDChatBotGrid*>(Control("DBotGrid"))) {
        grid->BackCallCenter = center;
        grid->BackMChgTop = [this](int32_t delta, bool children) { ShiftChatChildren(delta, children); };
        // These are the baselines for the width and height deltas in steps 1 and 2 of
        // DBottomEndDirectPaint.
        chatWidth_ = grid->Width;
        chatHeight_ = grid->Height;
    }
    if (TDControl* bottom = Control("DBottom"))
        bottom->OnEndDirectPaint = [this](TDControl* s, TDXDrawCanvas& c) { DBottomEndDirectPaint(s, c); };

    // The baselines are kept in the order chat box, left panel, right panel. That order matches
    // anchors[] and the indices that steps 4 and 5 use.
    last_[0] = BoundsOf(Control("DBotGrid"));
    last_[1] = BoundsOf(Control("DBottom_LPan"));
    last_[2] = BoundsOf(Control("DBottom_RPan"));
}

bool TBottomDlg::PreviewHPMP(int64_t& hp, int64_t& maxHp, int64_t& mp, int64_t& maxMp)
{
    // Both globes call this, so a call from either one advances hp_ and mp_. The HP and MP
    // captions and the clock label are refreshed on the same call.
    hp = hp_.Step();
    maxHp = hp_.Max;
    mp = mp_.Step();
    maxMp = mp_.Max;
    if (TDControl* l = Control("DLabelHP"))
        l->SetCaption(std::to_string(hp_.Value) + "/" + std::to_string(hp_.Max));
    if (TDControl* l = Control("DLabelMP"))
        l->SetCaption(std::to_string(mp_.Value) + "/" + std::to_string(mp_.Max));
    if (TDControl* l = Control("DLabelTime")) {
        // An empty LocalTime gives a zeroed std::tm, so the clock shows midnight.
        const std::tm t = LocalTime ? LocalTime() : std::tm {};
        l->SetCaption(ClockText(t.tm_hour, t.tm_min, t.tm_sec));
    }
    return true;
}

bool TBottomDlg::PreviewBarValue(int64_t& value, int64_t& max)
{
    value = bars_.Step();
    max = bars_.Max;
    return true;
}

void TBottomDlg::PaintMapPosition(TDControl* sender, TDXDrawCanvas& canvas)
{
    // A layout file cannot make this anything but a label; checked all the same.
    auto* label = dynamic_cast<TDLabel*>(sender);
    if (label == nullptr)
        return;
    // The caption is reset to the GBK sample on every paint, so a caption typed into the designer
    // does not survive drawing.
    label->SetCaption(common::Utf8ToGbk(kMapSample));
    PlainTextOut(canvas, label->Caption.Get(), label->ToScreenX(label->Left), label->ToScreenY(label->Top),
                 label->DFColor);
}

void TBottomDlg::PaintLevel(TDControl* sender, TDXDrawCanvas& canvas)
{
    if (sender == nullptr)
        return;
    // The caption is drawn as image digits from the Prguse library at the label's screen position.
    DrawImageDigits(canvas, Prguse(*sender), sender->ToScreenX(sender->Left), sender->ToScreenY(sender->Top),
                    sender->Caption);
}

void TBottomDlg::PaintBelt(TDControl* sender, TDXDrawCanvas& canvas)
{
    // A sender that is not a button is left unpainted.
    if (auto* slot = dynamic_cast<TDButton*>(sender))
        PaintBeltSlot(canvas, *slot, Prguse(*slot));
}

void TBottomDlg::RegisterBottomPart(TDControl* sender, bool value)
{
    if (manager_ != nullptr)
        uiforge::RegisterBottomPart(manager_->BottomSlots(), sender, value);
}

void TBottomDlg::ShiftChatChildren(int32_t delta, bool children)
{
    auto* belt = dynamic_cast<TDBotBelWindow*>(Control("DBeltBg"));
    // When the belt follows the chat box, a height change of +20 raises it by 20, from top 35 to
    // 15.
    if (belt != nullptr && belt->boFlowChatBot)
        belt->SetTop(belt->Top - delta);
    TDControl* grid = Control("DBotGrid");
    if (!children || grid == nullptr)
        return;
    // With children set, the input moves down by delta, while the list and the scroller grow by
    // the same delta.
    for (auto it = grid->Children.rbegin(); it != grid->Children.rend(); ++it) {
        TDControl* c = *it;
        if (c->Name == "DEditChat")
            c->SetTop(c->Top + delta);
        else if (c->Name == "DChatDlg" || c->Name == "DBotDChat")
            c->SetHeight(c->Height + delta);
    }
}

void TBottomDlg::DrawMarks(TDXDrawCanvas& canvas, const TPreviewMarks& marks)
{
    // All frames are drawn before the texts, and the texts are drawn only when DrawMark is set.
    for (const TPreviewFrame& f : marks.Frames)
        canvas.FrameRect(f.Rect.Left, f.Rect.Top, f.Rect.Right, f.Rect.Bottom, f.Color);
    if (DrawMark)
        for (const TPreviewText& t : marks.Texts)
            DrawMark(canvas, t);
}

void TBottomDlg::DBottomEndDirectPaint(TDControl* /*sender*/, TDXDrawCanvas& canvas)
{
    // The controls are looked up on every call. Without the chat box, nothing on this path runs,
    // not even the anchor marks.
    auto* grid = dynamic_cast<TDChatBotGrid*>(Control("DBotGrid"));
    TDControl* chat = Control("DChatDlg");
    TDControl* input = Control("DEditChat");
    TDControl* scroller = Control("DBotDChat");
    if (grid == nullptr)
        return;
    // 1. The chat box's width: list and input widen, the right-hand buttons follow.
    if (const int32_t dw = grid->Width - chatWidth_; dw != 0) {
        // If the width grows from 634 to 734, dw is 100. The list and input then widen to 725, and
        // exit moves from 597 to 697. The baseline is updated afterwards, so each change applies
        // once.
        for (TDControl* c : {chat, input})
            if (c != nullptr)
                c->SetWidth(c->Width + dw);
        for (const char* name : {"DBotDChat", "DBotNewMail", "DBotExit", "DBotLogout"})
            if (TDControl* c = Control(name))
                c->SetLeft(c->Left + dw);
        chatWidth_ = grid->Width;
    }
    // 2. Its height, in design mode only.
    if (WinManager().DesignMode())
        if (const int32_t dh = grid->Height - chatHeight_; dh != 0) {
            if (input != nullptr)
                input->SetTop(input->Top + dh);
            for (TDControl* c : {chat, scroller})
                if (c != nullptr)
                    c->SetHeight(c->Height + dh);
            chatHeight_ = grid->Height;
        }
    // 3. How far each anchor moved since the last frame.
    TDControl* anchors[3] = {grid, Control("DBottom_LPan"), Control("DBottom_RPan")};
    int32_t dx[3] = {}, dy[3] = {};
    // If the chat box's top goes from 82 to 62, dy[0] is -20. last_ then takes the new rectangle,
    // so the next frame measures from here.
    for (int i = 0; i < 3; ++i) {
        const TRect r = BoundsOf(anchors[i]);
        dx[i] = r.Left - last_[i].Left;
        dy[i] = r.Top - last_[i].Top;
        last_[i].Left = r.Left;
        last_[i].Top = r.Top;
        last_[i].Right = r.Right;
        last_[i].Bottom = r.Bottom;
    }
    // 4. The belt follows the part it is bound to.
    if (auto* belt = dynamic_cast<TDBotBelWindow*>(Control("DBeltBg"))) {
        switch (belt->DParentType) {
        case TDParentControl::dpChatBotGrid:
            // When centred on the chat box, the belt's Left becomes the box's left plus half the
            // spare width: 200 + (634 - 276) / 2 = 379. Its top is not changed.
            if (belt->IsCenter)
                belt->SetLeft(grid->Left + (grid->Width - belt->Width) / 2);
            else {
                belt->SetLeft(belt->Left + dx[0]);
                belt->SetTop(belt->Top + dy[0]);
            }
            break;
        case TDParentControl::dpLPanl:
        case TDParentControl::dpRPanl: {
            // The left panel uses index 1 and the right panel index 2. A centred belt skips the dx
            // move but always follows dy.
            const int i = belt->DParentType == TDParentControl::dpLPanl ? 1 : 2;
            if (belt->IsCenter && anchors[i] != nullptr)
                belt->SetLeft(anchors[i]->Left + (anchors[i]->Width - belt->Width) / 2);
            else
                belt->SetLeft(belt->Left + dx[i]);
            belt->SetTop(belt->Top + dy[i]);
            break;
        }
        case TDParentControl::dpBottom: break;
        }
    }
    // 5. The blood bars bound to the chat box or the right panel move with it.
    if (auto* cell = dynamic_cast<TDBloodCell*>(Control("DBloodCell2")))
        for (TDBlood* bar : {cell->LWin(), cell->RWin()}) {
            if (bar == nullptr)
                continue;
            // Only bars bound to the chat box or the right panel move. Bars marked dpLPanl, as
            // both are in Rows(), map to -1.
            const int i = bar->DParentType == TDParentControl::dpChatBotGrid ? 0
                          : bar->DParentType == TDParentControl::dpRPanl     ? 2
                                                                             : -1;
            if (i >= 0) {
                bar->SetLeft(bar->Left + dx[i]);
                bar->SetTop(bar->Top + dy[i]);
            }
        }
    // 6. The centred row with its order marks.
    if (manager_ != nullptr) {
        const TBottomSlots slots = manager_->BottomSlots();
        // Each registered part gets the left that CentredRowLefts computes for the current screen
        // width. Empty slots are skipped.
        const auto lefts = CentredRowLefts(slots, WinManager().ScreenWidth());
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (TDControl* part = slots[i].Get())
                part->SetLeft(lefts[i]);
        const TTextMeasure measure = [&](std::string_view gbk) { return MeasureMark ? MeasureMark(canvas, gbk) : 0; };
        DrawMarks(canvas, CentredRowMarks(slots, WinManager().ScreenWidth(), WinManager().ScreenHeight(), measure,
                                          WinManager().FrameColor()));
    }
    // 7. The anchoring texts of the selected part.
    TDControl* s = WinManager().Selected();
    if (s == nullptr)
        return;
    // Of the blood bars only the two of the red-and-blue globe take part in the layout rules.
    auto* cell2 = dynamic_cast<TDBloodCell*>(Control("DBloodCell2"));
    const auto IsCellBar = [cell2](const TDBlood* bar) {
        return cell2 != nullptr && (bar == cell2->LWin() || bar == cell2->RWin());
    };
    TAnchorSubject subject;
    subject.Surface = s->SurfaceRect();
    if (auto* panel = dynamic_cast<TDBotWindow*>(s)) {
        subject.Anchored = true;
        subject.FixRight = panel->boFixRight;
        subject.FixBottom = panel->boFixBottom;
    } else if (auto* g = dynamic_cast<TDChatBotGrid*>(s)) {
        subject.Anchored = subject.ChatBox = true;
        subject.FixRight = g->boFixRight;
        subject.FixBottom = g->boFixBottom;
        subject.WidthType = g->WidthType;
    } else if (auto* b = dynamic_cast<TDBotBelWindow*>(s)) {
        // The belt counts as anchored only while it is bound to dpBottom.
        subject.Anchored = b->DParentType == TDParentControl::dpBottom;
        subject.FixRight = b->boFixRight;
        subject.FixBottom = b->boFixBottom;
    } else if (auto* bar = dynamic_cast<TDBlood*>(s); bar != nullptr && IsCellBar(bar)) {
        subject.Anchored = true;
        subject.FixRight = bar->boFixRight;
        subject.FixBottom = bar->boFixBottom;
    } else {
        // No anchoring marks are drawn for a selection of any other type.
        return;
    }
    const TTextMeasure measure = [&](std::string_view gbk) { return MeasureMark ? MeasureMark(canvas, gbk) : 0; };
    // The line height is the outlined height of "A", or 16 when outlined text is unavailable.
    const int32_t lineHeight = HaveOutlinedText(canvas) ? OutlinedTextHeight(canvas, "A", 2) : 16;
    DrawMarks(canvas, AnchorMarks(subject, WinManager().ScreenWidth(), WinManager().ScreenHeight(), measure, lineHeight,
                                  WinManager().SelectedFrameColor()));
}

} // namespace uiforge
