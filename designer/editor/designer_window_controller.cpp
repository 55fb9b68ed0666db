/*
 * Drives the designer window's editing actions over a TGuiManager: rotating tips, frame pacing,
 * keyboard nudges, which properties the inspector lists for a control, and what a tree click shows
 * and selects. A tree click hides scene windows by the rules in TreeClicked, brings the chosen
 * control's chain into view through ShowControlChain, selects it in the window manager and lets
 * the owning screen react. Menu actions pass MenuCheck or SelectionCheck first and return a
 * TMenuResult whose text is the message to show when they refuse.
 */
#include "designer/editor/designer_window_controller.h"

#include "designer/widgets/design_mode.h"

#include "designer/editor/property_filter.h"
#include "designer/editor/layout_record.h"

#include "common/text_codec.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <initializer_list>

namespace uiforge {

// The tips TipAt shows in turn, in this order.
const std::array<std::string_view, 15> kDesignerTips = {
    "[点我切换]   CTRL + 键盘方向按钮可以微调选中组件坐标.",
    "[点我切换]   F2 可以根据资源修改当前UI宽高.",
    "[点我切换]   修改属性按回车确定",
    "[点我切换]   双击颜色属性可以设置自定义颜色",
    "[点我切换]   游戏内可见控制游戏内是否显示,部分UI显示由引擎控制",
    "[点我切换]   GUI可见仅在工具内有效",
    "[点我切换]   血条,蓝条可以实现异形红蓝血球",
    "[点我切换]   设置动画跟随HP,MP实现魔血球",
    "[点我切换]   右键预览UI效果",
    "[点我切换]   装备裸模和时装裸模是分开的",
    "[点我切换]   资源编辑工具内观偏移功能调整好剑甲时装内观偏移坐标,GUI调整裸模位置就能控制游戏内剑甲时装位置",
    "[点我切换]   称号6是否显示控制称号6格",
    "[点我切换]   角色动画取消播放石化可以只显示选中角色",
    "[点我切换]   游戏内会显示背包货币UI的文本",
    "[点我切换]   悬浮框选中标题按住Ctrl同时移动鼠标可以同时移动选中标题下面的所有标题",
};

namespace {

bool SameTextPrefix(std::string_view text, std::string_view name, std::size_t n)
{
    // Compares the first n characters ignoring ASCII case; n of zero or a text shorter than n
    // never matches, while "dbighpbg2" against "DBigHpBg" with n of 8 does.
    return n > 0 && text.size() >= n && name.size() >= n &&
           AsciiLower(text.substr(0, n)) == AsciiLower(name.substr(0, n));
}

bool HasAncestorNamed(const TDControl& c, std::string_view name)
{
    // Walks the parents up to the root; the control itself is not checked.
    for (const TDControl* p = c.DParent; p != nullptr; p = p->DParent)
        if (p->Name == name)
            return true;
    return false;
}

bool OneOf(std::string_view n, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), n) != names.end();
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// Each listed property code (lower-cased by the caller) has its own rule over the control's name,
// kind, parent or ancestors, and that rule decides alone; any other code falls through to the
// general inspector filter.
bool ListedByRule(const TDControl& c, const std::string& p)
{
    const std::string& n = c.Name;
    const std::string parent = c.DParent != nullptr ? c.DParent->Name : std::string();
    if (p == "gui0100")
        return n != "DItemTipDlg";
    if (p == "gui0900")
        return n != "chbShowShiZhuang" && n != "HShowSZ";
    if (p == "gui3010")
        return !HasAncestorNamed(c, "DItemTipDlg");
    if (p == "gui3012")
        return n != "DItemTipBg" && parent == "DItemTipDlg";
    if (p == "gui3013")
        return parent == "DItemTipDlg";
    if (p == "gui3015")
        return OneOf(n, {"DSWDress", "DSWWeapon", "DSWHelmet", "DSWDunPai", "DFSWDress", "DFSWWeapon", "DFSWHelmet",
                         "DDressUS1", "DWeaponUS1", "DHelmetUS1", "DDunPaiUS1", "DFDressUS1", "DFWeaponUS1",
                         "DFHelmetUS1"});
    if (p == "gui3020") {
        if (OneOf(n, {"DButtonRecallHero", "DButtonHeroState", "DButtonHeroBag", "DHeroEnergyPowerBg", "DBotShop",
                      "DBStall", "DBotFriend", "DBotMyMsg", "DMerchantDlgHelp", "cbChannelPublicOff",
                      "cbChannelShoutOff", "cbChannelPrivateOff", "cbChannelGuildOff", "cbAutoSayOff", "BSWBrxa",
                      "BSWBrxaEx", "BSWBrxaUS1", "BSWBrxaUS1Ex"}))
            return false;
        // This check comes before the DItemTipDlg one, so a control under both ancestors is
        // listed.
        if (HasAncestorNamed(c, "DItemTipSource"))
            return true;
        if (HasAncestorNamed(c, "DItemTipDlg"))
            return n == "DItemTipBg" || Contains(n, "DItemTipLine_");
        return !(HasAncestorNamed(c, "DWBoxShape15") || HasAncestorNamed(c, "DWBoxShape19") ||
                 HasAncestorNamed(c, "DWBoxBKGnd"));
    }
    if (p == "gui3030")
        return n != "DItemTipBg";
    if (p == "gui0630")
        return c.ControlKind == ControlKinds::Label || c.ControlKind == ControlKinds::CheckBox ||
               HasAncestorNamed(c, "DItemTipDlg") || HasAncestorNamed(c, "DMTitle");
    if (p == "gui3000")
        return !SameTextPrefix(n, "DBigHpBg", 8);
    if (p == "gui0461")
        return SameTextPrefix(n, "DBigHpBg", 8);
    if (p == "gui0450" || p == "gui0460")
        return n != "DBloodCell1" && n != "DBloodCell2";
    if (p == "gui1110" || p == "gui1111" || p == "gui1114")
        return !SameTextPrefix(n, "DBigHpBar", 9);
    // Besides gui1115 this covers every seven-character code starting "gui112", such as "gui1123".
    if (p == "gui1115" || (p.size() == 7 && p.starts_with("gui112")))
        return SameTextPrefix(n, "DBigHpBar", 9);
    if (p == "gui9000" || p == "gui9001")
        return OneOf(n, {"DSNoDress", "DFSNoDress", "DNoDressUS1", "DFNoDressUS1"});
    return InspectorPropertyFilter().IsShown(p, &c);
}

} // namespace

TDesignerWindowController::TDesignerWindowController(TGuiManager& manager) : manager_(manager) {}

std::string_view TDesignerWindowController::TipAt(uint32_t nowMs)
{
    // The first call only records the time, so the first tip stays up for a full interval.
    if (!tipStarted_) {
        tipStarted_ = true;
        tipTick_ = nowMs;
    } else if (nowMs - tipTick_ > kTipIntervalMs) {
        // After more than kTipIntervalMs the next tip comes up, wrapping from the fifteenth back
        // to the first.
        tip_ = (tip_ + 1) % kDesignerTips.size();
        tipTick_ = nowMs;
    }
    return kDesignerTips[tip_];
}

bool TDesignerWindowController::FrameDue(uint32_t nowMs)
{
    // lastFrame_ moves only when a frame is granted, so gaps are measured from the last drawn
    // frame.
    if (nowMs - lastFrame_ <= kMinFrameGapMs)
        return false;
    lastFrame_ = nowMs;
    return true;
}

bool TDesignerWindowController::Nudge(TNudgeKey key)
{
    return manager_.WinManager().DesignTool().Nudge(key);
}

bool TDesignerWindowController::InspectorLists(const TDControl& control, std::string_view property)
{
    // After the per-property rule, controls whose name contains "FGUITEMP" and the one named
    // DBottom are never listed.
    if (!ListedByRule(control, AsciiLower(property)))
        return false;
    return !Contains(control.Name, "FGUITEMP") && control.Name != "DBottom";
}

void TDesignerWindowController::ShowControlChain(TDControl* control)
{
    // The page containers whose screens bring a page into view, each with its screen.
    static constexpr std::pair<std::string_view, std::string_view> kPageOwners[] = {
        {"DGuildPage_TE", "TDGuildDlg_TE"},
        {"StatePageControl", "TDStateDlg"},
        {"UserControl", "TDUserStateEx"},
        {"DAuction", "TDPaiMai"},
        {"DShopPageCtrl", "TDShop_TE"},
        {"DGameConfig", "TDGameConfig"},
        {"DJobPage", "TDGameConfig"},
        {"DProtectPage", "TDGameConfig"},
        {"HeroStatePageControl", "TDHeroState"},
        {"UHeroStatePageControl", "TDUHeroState"},
    };
    // The chain runs from the control upwards and stops at the window whose parent is the
    // background or that has no parent; the background itself is never added.
    std::vector<TDControl*> chain;
    for (TDControl* link = control; link != nullptr; link = link->DParent) {
        chain.push_back(link);
        if (link->DParent == nullptr || link->DParent == manager_.Background())
            break;
    }
    // The top window is made visible; walking down from it, each link whose parent is a known page
    // container is selected on that container's screen, so a control on an inner page brings its
    // page forward, and a missing screen is skipped.
    chain.back()->SetVisible(true);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        TDControl* link = *it;
        if (link->DParent == nullptr)
            continue;
        for (const auto& [container, screenClass] : kPageOwners)
            if (link->DParent->Name == container) {
                if (TScreen* screen = manager_.Screen(screenClass))
                    screen->SelectControl(link);
                break;
            }
    }
}

void TDesignerWindowController::TreeClicked(TDesignTreeNode* node)
{
    // With an empty tree the click is ignored and the tree's selection stays.
    if (manager_.Tree().Roots().empty())
        return;
    manager_.Tree().Selected = node;
    // The scene and window names are converted to GBK to match the tree nodes' texts.
    static const std::string loginScene = common::Utf8ToGbk("登录场景");
    static const std::string chrScene = common::Utf8ToGbk("角色场景");
    static const std::string bagScene = common::Utf8ToGbk("背包场景");
    static const std::string chrWindows[] = {common::Utf8ToGbk("创建角色窗口"), common::Utf8ToGbk("恢复角色窗口"),
                                             common::Utf8ToGbk("切换角色窗口")};
    // Hides the control of every root node; under a login scene, every node unless the clicked
    // node is that scene or either text contains "Logo"; under a character scene, the create,
    // restore and switch windows other than the clicked one; under a bag scene, every child unless
    // the scene was clicked. With a null node only roots and bag-scene children are hidden.
    std::function<void(TDesignTreeNode*)> hide = [&](TDesignTreeNode* n) {
        if (n->Control != nullptr) {
            bool off = n->Parent == nullptr;
            if (n->Parent != nullptr && Contains(n->Parent->Text, loginScene) && node != nullptr && node != n->Parent &&
                !Contains(node->Text, "Logo") && !Contains(n->Text, "Logo"))
                off = true;
            if (n->Parent != nullptr && Contains(n->Parent->Text, chrScene) && node != nullptr && n != node &&
                std::find(std::begin(chrWindows), std::end(chrWindows), n->Text) != std::end(chrWindows))
                off = true;
            if (n->Parent != nullptr && Contains(n->Parent->Text, bagScene) && n->Parent != node)
                off = true;
            if (off)
                n->Control->SetVisible(false);
        }
        for (const auto& child : n->Children)
            hide(child.get());
    };
    for (const auto& root : manager_.Tree().Roots())
        hide(root.get());

    TDControl* c = node != nullptr ? node->Control : nullptr;
    if (c == nullptr)
        return;
    // The top window below the background comes into view, then the parent and the control.
    ShowControlChain(c);
    // The parent is shown too unless it is the background, which is told by the name
    // "DBackground".
    if (c->DParent != nullptr && c->DParent->Name != "DBackground")
        c->DParent->SetVisible(true);
    c->SetVisible(true);
    manager_.WinManager().Select(c);
    // The screen that owns the control's parent reacts; a screen's top window (whose parent is
    // the background or a grouping window) is answered for by its own screen.
    TScreen* owner = nullptr;
    // The screen owning the parent is asked first; a top window falls back to the screen owning
    // the control itself.
    if (c->DParent != nullptr)
        owner = ScreenOwning(c->DParent);
    if (owner == nullptr)
        owner = ScreenOwning(c);
    if (owner != nullptr)
        owner->SelectControl(c);
}

TScreen* TDesignerWindowController::ScreenOwning(TDControl* control) const
{
    // A screen owns the control only when its lookup by name returns this very pointer, so equal
    // names in different screens are told apart; the first such screen wins.
    for (const auto& screen : manager_.Screens())
        if (screen->Control(control->Name) == control)
            return screen.get();
    return nullptr;
}

TMenuResult TDesignerWindowController::MenuCheck() const
{
    // Every menu action refuses until a layout is loaded, with the message asking to open a GUI
    // file first.
    if (!manager_.Loaded())
        return {false, "请先打开GUI文件！"};
    return {true, {}};
}

TMenuResult TDesignerWindowController::SelectionCheck() const
{
    TMenuResult r = MenuCheck();
    // The selection requirement is checked only after the load check passes, so the load message
    // wins when both fail.
    if (r.ok && manager_.WinManager().Selected() == nullptr)
        r = {false, "请先选择UI！"};
    return r;
}

TMenuResult TDesignerWindowController::TogglePreview()
{
    TMenuResult r = MenuCheck();
    if (!r.ok)
        return r;
    // preview_ flips and the manager's preview state and design mode both get its opposite, so
    // design mode is on exactly when preview is off.
    preview_ = !preview_;
    manager_.SetPreviewState(!preview_);
    manager_.WinManager().SetDesignMode(!preview_);
    return r;
}

TMenuResult TDesignerWindowController::RevertSelected()
{
    TMenuResult r = SelectionCheck();
    // This and InitSelected make the same ApplyRecord call on the selection except for the third
    // argument: false here, true there.
    if (r.ok)
        manager_.ApplyRecord(manager_.WinManager().Selected(), false, false);
    return r;
}

TMenuResult TDesignerWindowController::InitSelected()
{
    TMenuResult r = SelectionCheck();
    if (r.ok)
        manager_.ApplyRecord(manager_.WinManager().Selected(), false, true);
    return r;
}

TMenuResult TDesignerWindowController::InitSelectedTree()
{
    TMenuResult r = SelectionCheck();
    if (r.ok)
        manager_.RestoreDefaults(manager_.WinManager().Selected());
    return r;
}

} // namespace uiforge
