/*
 * Keeps two record lists per control name: defaults taken from each control as its screen builds
 * it, and loaded records read from a layout file or collected from the live controls. Applying a
 * record prefers the loaded one and falls back to the default. LoadLayoutFile must therefore run
 * before BuildAllScreens for a file's values to reach the controls. BuildAllScreens creates the
 * screens in a fixed order, under grouping windows hung on one background control, and applying
 * records also grows the design tree. A save walks the controls in a second fixed order, replaces
 * the loaded list only when the whole walk succeeds, and then writes it; clicks reach
 * SelectControlInTree through the hooks every applied control gets.
 */
#include "designer/editor/gui_manager.h"

#include "common/text_codec.h"
#include "designer/render/dx_canvas.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_bottom_windows.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_page_control.h"
#include "designer/widgets/d_win_manager.h"
#include "designer/widgets/layout_binding.h"
#include "designer/widgets/outlined_text.h"
#include "designer/widgets/property_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace uiforge {

// ---- names -----------------------------------------------------------------------------------

std::string AsciiLower(std::string_view text)
{
    // Only the bytes A to Z change, so bytes of 0x80 and above (GBK characters) compare exactly as
    // stored; "DBot" becomes "dbot".
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

bool SameNameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Lowering keeps the length, so a size mismatch can never match and is rejected before either
    // copy is made.
    return a.size() == b.size() && AsciiLower(a) == AsciiLower(b);
}

// ---- tree ------------------------------------------------------------------------------------

TDesignTreeNode* TDesignTree::InsertRoot(std::string text, TDControl* control)
{
    // A new root goes to the front, so roots_ holds them newest first. The returned pointer stays
    // valid until Clear, because moving the unique_ptr does not move the node.
    auto node = std::make_unique<TDesignTreeNode>();
    node->Text = std::move(text);
    node->Control = control;
    TDesignTreeNode* raw = node.get();
    roots_.insert(roots_.begin(), std::move(node));
    return raw;
}

// `parent` must be a node of this tree and not null; it is dereferenced with no check.
TDesignTreeNode* TDesignTree::AddChild(TDesignTreeNode* parent, std::string text, TDControl* control)
{
    auto node = std::make_unique<TDesignTreeNode>();
    node->Text = std::move(text);
    node->Control = control;
    node->Parent = parent;
    TDesignTreeNode* raw = node.get();
    parent->Children.push_back(std::move(node));
    return raw;
}

void TDesignTree::Clear()
{
    // Selected is dropped before the nodes are freed, so it never points at a freed node.
    Selected = nullptr;
    roots_.clear();
}

namespace {
// Pre-order depth first: a node is tested before its children, and the first hit wins. Among roots
// with the same name that means the one inserted last, since InsertRoot puts it first.
template<class Pred> TDesignTreeNode* FindNode(const std::vector<std::unique_ptr<TDesignTreeNode>>& nodes, Pred pred)
{
    for (const auto& n : nodes) {
        if (pred(*n))
            return n.get();
        if (TDesignTreeNode* hit = FindNode(n->Children, pred))
            return hit;
    }
    return nullptr;
}
} // namespace

TDesignTreeNode* TDesignTree::FindByName(std::string_view name) const
{
    return FindNode(roots_, [&](const TDesignTreeNode& n) {
        // Nodes without a control never match; the name comparison ignores ASCII case only.
        return n.Control != nullptr && SameNameIgnoringAsciiCase(n.Control->Name, name);
    });
}

TDesignTreeNode* TDesignTree::FindByControl(const TDControl* control) const
{
    // Matches by pointer identity, not by name.
    return FindNode(roots_, [&](const TDesignTreeNode& n) { return n.Control == control; });
}

// ---- record lists ----------------------------------------------------------------------------

void TRecordList::Add(std::unique_ptr<TLayoutRecord> record)
{
    // try_emplace keeps the index of the first record with a given lowercased name. A later
    // duplicate is still stored and copied, but Find never returns it: after adding "DBag" then
    // "dbag", Find("DBAG") gives the first.
    first_.try_emplace(AsciiLower(record->Name()), records_.size());
    records_.push_back(std::move(record));
}

const TLayoutRecord* TRecordList::Find(std::string_view name) const
{
    auto it = first_.find(AsciiLower(name));
    // The index stays in range because records_ only grows until Clear, which empties both
    // containers together.
    return it == first_.end() ? nullptr : records_[it->second].get();
}

void TRecordList::Clear()
{
    records_.clear();
    first_.clear();
}

std::vector<TLayoutRecord> TRecordList::Copy() const
{
    // Values in the order they were added, duplicates included; this is what a save writes.
    std::vector<TLayoutRecord> out;
    out.reserve(records_.size());
    for (const auto& r : records_)
        out.push_back(*r);
    return out;
}

// ---- screens ---------------------------------------------------------------------------------

TScreen::~TScreen()
{
    // A grouping window freed first has taken these controls with it: their references read
    // empty then, and nothing is freed twice.
    for (auto it = tops_.rbegin(); it != tops_.rend(); ++it)
        if (TDControl* top = it->Get())
            FreeControl(top);
}

// References that read empty (controls already freed) are skipped; the order is the order of Keep.
std::vector<TDControl*> TScreen::CollectRoots() const
{
    std::vector<TDControl*> out;
    for (const TControlRef& ref : tops_)
        if (TDControl* top = ref.Get())
            out.push_back(top);
    return out;
}

TDControl* TScreen::Control(std::string_view name) const
{
    // Looks up by lowercased name; a name never kept, or whose control is gone, gives nullptr.
    auto it = byName_.find(AsciiLower(name));
    return it == byName_.end() ? nullptr : it->second.Get();
}

// Every kept control is findable by name, but only those marked top are freed and collected as
// roots by the screen. Keeping a second control under an existing name leaves the first in the
// map.
void TScreen::Keep(TDControl* control, bool top)
{
    if (top)
        tops_.emplace_back(control);
    byName_.try_emplace(AsciiLower(control->Name), control);
}

// Registration order counts: BuildAllScreens builds entries matching a class in this order, and
// builds the unlisted ones last in this order.
void TScreenRegistry::Add(TScreenEntry entry)
{
    entries_.push_back(std::move(entry));
}

// ---- manager ---------------------------------------------------------------------------------

namespace {

// One step of the build: the screens listed are created under a grouping window named `group`,
// whose tree text is groupShowName.
struct TBuildStep {
    const char* group; // empty: built under the background
    const char* groupShowName; // UTF-8
    std::vector<const char*> screens;
};

// The fixed order in which the game client's screens are built, with their grouping windows.
const std::vector<TBuildStep>& BuildSteps()
{
    // The order of this list is the order in which screens are created and registered. A listed
    // class with no registry entry is simply skipped.
    static const std::vector<TBuildStep> steps = {
        {"", "", {"TDGameConfig", "TDSocial"}},
        {"FGUITEMP200", "英雄UI", {"TDHeroLogo", "TDHeroState", "TDUHeroState", "TDHBagDlg"}},
        {"FGUITEMP100", "悬浮框", {"TDItemTips"}},
        {"",
         "",
         {"TDAbility", "TLoginScene_13_800", "TLoginScene_13_1024", "TSelChrScene_13_800", "TSelChrScene_13_1024",
          "TBottomDlg", "TDBagDlg"}},
        {"FGUITEMP2", "生肖盒,首饰盒", {"TDUserStateEx", "TDStateDlg"}},
        {"FGUITEMP1", "私聊,好友,组队", {"TDGroup", "TDFriend", "TDPrivateChat"}},
        {"", "", {"TDRank"}},
        {"FGUITEMP3", "交易,摆摊,NPC", {"TDDeal", "TDStall", "TDUserStall", "TDMerchant", "TDMerMenu", "TDSell"}},
        {"FGUITEMP4", "游戏公告,系统弹窗", {"TDMsgDlg"}},
        {"FGUITEMP8", "商城,充值", {"TDShop_TE"}},
        {"FGUITEMP5", "行会窗口", {"TDGuildDlg_TE", "TDGuildWar_TE", "TDGuildAlliance_TE", "TDGuildAllianceApply_TE"}},
        {"FGUITEMP6", "创建行会,编辑封号,申请", {"TDGuildCreate_TE", "TDGuildSetRank_TE", "TDGuildJoin_TE"}},
        {"", "", {"TDStorage"}},
        {"FGUITEMP7", "拍卖行", {"TDPaiMai"}},
    };
    return steps;
}

// Controls whose Tag SelectControlInTree increments on each selection that reaches it.
constexpr const char* kModelControls[] = {"DSNoDress", "DFSNoDress", "DNoDressUS1", "DFNoDressUS1", "DRankUser"};

// The three bottom-bar kinds whose records carry a slot number.
bool IsBottomPartKind(uint8_t kind)
{
    return kind == ControlKinds::ChatBotGrid || kind == ControlKinds::BotWindow || kind == ControlKinds::BotBelWindow;
}

} // namespace

// Without a window manager passed in, the manager makes and owns one. The background is created
// here, before any screen, so every later build can hang under it.
TGuiManager::TGuiManager(const TScreenRegistry& registry, TDWinManager* windowManager)
    : registry_(registry), windowManager_(windowManager)
{
    if (windowManager_ == nullptr)
        ownWinManager_ = std::make_unique<TDWinManager>();
    backgroundOwner_.SetManager(&WinManager());
    background_ = CreateControl<TDControl>(&backgroundOwner_);
    WinManager().Adopt(background_);
}

TGuiManager::~TGuiManager()
{
    // Records first, then screens and grouping windows, and the background they hang under last.
    ClearLoadedRecords();
    FreeScreens();
    FreeControl(background_);
}

void TGuiManager::SetupBackground()
{
    // Only a window manager passed in is cleared and gets the background as a window; an owned one
    // is only used for its screen size.
    if (windowManager_ != nullptr)
        windowManager_->ClearAll();
    background_->Name = "DBackground";
    Set(*background_, TDControlFields::ShowName, "DBackground");
    background_->SetLeft(0);
    background_->SetTop(0);
    // The background covers the whole screen of the window manager, starting at 0,0.
    background_->SetWidth(WinManager().ScreenWidth());
    background_->SetHeight(WinManager().ScreenHeight());
    background_->SetIsBackground(true);
    if (windowManager_ != nullptr)
        windowManager_->AddWindow(background_, true);
}

// The default record is filled from the control as built, before any record is applied; filling it
// afterwards would capture loaded values as defaults. ApplyRecord then prefers a loaded record of
// the same name and adds the control to the tree.
void TGuiManager::Register(TDControl* control)
{
    auto record = std::make_unique<TLayoutRecord>();
    FillRecord(*control, *record);
    AddDefaultRecord(std::move(record));
    ApplyRecord(control, true, false);
}

void TGuiManager::RecordFromControl(const TDControl& c, TLayoutRecord& r)
{
    WriteLayoutFields(c, r.Writer());
}

void TGuiManager::FillRecord(const TDControl& c, TLayoutRecord& r) const
{
    // A centred bottom-bar part also stores its current slot, 1 to 4, or 0 when it holds none.
    RecordFromControl(c, r);
    if (IsBottomPartKind(c.ControlKind) && r.IsCenter())
        r.SetBottomSlot(BottomSlotNumber(&c));
}

bool TGuiManager::ApplyRecord(TDControl* control, bool addToTree, bool defaultsOnly)
{
    // With neither record the control is left as built: no tree node, no hooks, no fields, and
    // false is returned.
    const TLayoutRecord* r = defaultsOnly ? nullptr : FindLoadedRecord(control->Name);
    if (r == nullptr)
        r = FindDefaultRecord(control->Name);
    if (r == nullptr)
        return false;

    // Tree nodes are added only on a full apply. A child of the background becomes a root; any
    // other control goes under the node found by its parent's name, so it gets no node unless its
    // parent was applied earlier.
    if (addToTree && !defaultsOnly && control->DParent != nullptr) {
        if (control->DParent == background_)
            tree_.InsertRoot(control->ShowName, control);
        else if (TDesignTreeNode* parent = tree_.FindByName(control->DParent->Name))
            tree_.AddChild(parent, control->ShowName, control);
    }

    // Common fields, then the click and image hooks, then the kind's own fields and its bottom
    // slot.
    ApplyCommonLayoutFields(*control, r->Reader());
    HookControl(control);
    ApplyKindFields(*control, *r);
    return true;
}

void TGuiManager::ApplyKindFields(TDControl& control, const TLayoutRecord& r)
{
    ApplyKindLayoutFields(control, r.Reader());
    // A centred bottom-bar part takes the slot its record names; a belt window only while it is
    // bound to the bar.
    bool takesSlot = false;
    // A control whose cast fails takes no slot. When takesSlot is false nothing is removed, so a
    // part placed earlier keeps its slot.
    switch (control.ControlKind) {
    case ControlKinds::ChatBotGrid:
        if (const auto* g = dynamic_cast<const TDChatBotGrid*>(&control))
            takesSlot = g->IsCenter;
        break;
    case ControlKinds::BotWindow:
        if (const auto* w = dynamic_cast<const TDBotWindow*>(&control))
            takesSlot = w->IsCenter;
        break;
    case ControlKinds::BotBelWindow:
        if (const auto* w = dynamic_cast<const TDBotBelWindow*>(&control))
            takesSlot = w->IsCenter && w->DParentType == TDParentControl::dpBottom;
        break;
    default: break;
    }
    if (takesSlot)
        PlaceInBottomSlot(&control, r.BottomSlot());
}

void TGuiManager::HookControl(TDControl* control)
{
    // Replaces any click handler the control had: a click in the designer selects the control in
    // the tree.
    control->OnClick = [this](TDControl* sender, int32_t, int32_t) { SelectControlInTree(sender); };
    // Library numbers 1 to 17 go to ImageLibraries when it is set; any other number, or no
    // callback, gives no image source.
    control->OnGetImageLib = [this](int32_t n) -> TImageSource* {
        return (n >= 1 && n <= 17 && ImageLibraries) ? ImageLibraries(n) : nullptr;
    };
}

void TGuiManager::RestoreDefaults(TDControl* window)
{
    // A null window resets everything under the background.
    if (window == nullptr)
        window = background_;
    // The defaults show every page of a page control: each one met goes back to its first tab,
    // so that it shows exactly one page.
    std::vector<TDPageControl*> pages;
    // The walk goes from depth 0 (the window) to depth 4 and does not descend further, so controls
    // five or more ownership levels down keep their values. Page controls are noted at every depth
    // the walk reaches.
    std::function<void(TComponent*, int)> walk = [&](TComponent* c, int depth) {
        auto* control = dynamic_cast<TDControl*>(c);
        if (auto* p = dynamic_cast<TDPageControl*>(control))
            pages.push_back(p);
        // Only the default record is applied: loaded values are ignored and no tree nodes are
        // added.
        if (control != nullptr && FindDefaultRecord(control->Name))
            ApplyRecord(control, false, true);
        if (depth == 4)
            return;
        const std::vector<TComponent*> owned = c->Components();
        for (TComponent* child : owned)
            walk(child, depth + 1);
    };
    walk(window, 0);
    // Tabs are switched after all records are applied, so no later default can show every page
    // again.
    for (TDPageControl* p : pages)
        p->SwitchToTab(0);
}

void TGuiManager::BuildAllScreens()
{
    TDWinManager& winManager = WinManager();
    // The old mode is restored once all screens are built.
    const bool oldCreateAsChild = winManager.CreateAsChild();
    winManager.SetCreateAsChild(true); // a control joins its owner's children: the tree follows ownership
    // `done` makes each registry entry build once, even if its class matches in several steps.
    std::vector<bool> done(registry_.Entries().size(), false);
    auto build = [&](std::size_t i, TDControl* container) {
        const TScreenEntry& e = registry_.Entries()[i];
        done[i] = true;
        // screens_ and screenClasses_ are parallel: entry i of one belongs to entry i of the
        // other, which Screen relies on.
        screens_.push_back(e.Create(container));
        screenClasses_.push_back(e.ClassName);
        screens_.back()->BuildControls(*this);
    };
    for (const TBuildStep& step : BuildSteps()) {
        TDControl* container = background_;
        // A grouping window is set to 0,0 with size 0 before Register, so its default record holds
        // those values; a loaded record of its name can still override them.
        if (*step.group != '\0') {
            auto* group = CreateControl<TDControl>(background_);
            Set(*group, TDControlFields::ShowName, common::Utf8ToGbk(step.groupShowName));
            group->Name = step.group;
            group->SetLeft(0);
            group->SetTop(0);
            group->SetWidth(0);
            group->SetHeight(0);
            Register(group);
            groups_.emplace_back(step.group, group);
            container = group;
        }
        // Every not-yet-built entry with the class is built, in registration order.
        for (const char* cls : step.screens)
            for (std::size_t i = 0; i < registry_.Entries().size(); ++i)
                if (!done[i] && registry_.Entries()[i].ClassName == cls)
                    build(i, container);
    }
    // Screens outside the fixed order come last, in registration order.
    for (std::size_t i = 0; i < registry_.Entries().size(); ++i)
        if (!done[i]) {
            // An unlisted screen goes under the grouping window its entry names; an unknown or
            // never-made group means the background.
            TDControl* group = GroupWindow(registry_.Entries()[i].Group);
            build(i, group != nullptr ? group : background_);
        }
    winManager.SetCreateAsChild(oldCreateAsChild);
    // Only now do saves and CollectAllRecords treat the layout as built.
    built_ = true;
}

void TGuiManager::FreeScreens()
{
    // The tree and the selection are cleared before anything is freed, so neither points at a
    // freed control.
    tree_.Clear();
    WinManager().Select(nullptr);
    // Grouping windows are freed before the screens; the controls they took with them read as
    // empty references to their screens afterwards.
    for (auto& [name, ref] : groups_)
        if (TDControl* group = ref.Get())
            FreeControl(group);
    groups_.clear();
    screens_.clear(); // each screen frees whatever of its own is still alive
    screenClasses_.clear();
    // Slot references are emptied so no slot still names a freed part.
    for (TControlRef& slot : bottomSlots_)
        slot = TControlRef();
    built_ = false;
}

// Linear search; with two screens of one class the first built wins.
TScreen* TGuiManager::Screen(std::string_view className) const
{
    for (std::size_t i = 0; i < screens_.size(); ++i)
        if (screenClasses_[i] == className)
            return screens_[i].get();
    return nullptr;
}

// Null for an unknown name, or when the window is already freed.
TDControl* TGuiManager::GroupWindow(std::string_view name) const
{
    for (const auto& [n, ref] : groups_)
        if (n == name)
            return ref.Get();
    return nullptr;
}

// Replaces the whole list; duplicates in `records` keep the first for Find.
void TGuiManager::SetLoadedRecords(std::vector<TLayoutRecord> records)
{
    loaded_.Clear();
    for (TLayoutRecord& r : records)
        loaded_.Add(std::make_unique<TLayoutRecord>(std::move(r)));
}

void TGuiManager::CollectTree(TDControl* control, std::vector<TLayoutRecord>& out) const
{
    // Levels -1 records the control and its whole subtree.
    CollectLevels(control, true, -1, out);
}

// Pre-order: a control's record comes before those of its children. `levels` 0 stops at the root,
// n goes n levels down, and a negative value has no limit. With recordRoot false and levels 1,
// only the direct child controls are recorded. Owned components that are not controls are skipped
// with all they own.
void TGuiManager::CollectLevels(TDControl* root, bool recordRoot, int levels, std::vector<TLayoutRecord>& out) const
{
    if (recordRoot) {
        TLayoutRecord r;
        FillRecord(*root, r);
        out.push_back(std::move(r));
    }
    if (levels == 0)
        return;
    const std::vector<TComponent*> owned = root->Components();
    for (TComponent* c : owned)
        if (auto* child = dynamic_cast<TDControl*>(c))
            CollectLevels(child, true, levels < 0 ? -1 : levels - 1, out);
}

namespace {

// One root of the fixed collect order: a control of a screen (by class and Name) or a grouping
// window; `each` takes every window that root owns instead of the root itself.
struct TCollectRoot {
    const char* screen; // empty: `name` is a grouping window
    const char* name;
    bool recordRoot;
    int levels; // -1: the whole subtree
    // One records from the root itself; Each treats every owned control as a root; TabPages treats
    // every page of a page control as one.
    enum { One, Each, TabPages } what = One;
};

// The order in which a save walks the screens; screens outside it come after, whole.
const std::vector<TCollectRoot>& CollectOrder()
{
    // Its order is the order of records in the saved file. For example, {"TBottomDlg",
    // "DBottom_LPan", false, 2} records the two levels below DBottom_LPan but not DBottom_LPan
    // itself.
    static const std::vector<TCollectRoot> order = {
        {"TLoginScene_13_800", "DLogInBG_13_800", true, 2},
        {"TLoginScene_13_1024", "DLogInBG_13_1024", true, 2},
        {"TSelChrScene_13_800", "DSelChrBG_13_800", true, 2},
        {"TSelChrScene_13_1024", "DSelChrBG_13_1024", true, 2},
        {"TBottomDlg", "DBottom", true, 1},
        {"TBottomDlg", "DBottom_LPan", false, 2},
        {"TBottomDlg", "DBottom_RPan", false, 2},
        {"TBottomDlg", "DBotGrid", false, 1},
        {"TBottomDlg", "DBotDChatMove", true, 0},
        {"TBottomDlg", "DBotDChatUp", true, 0},
        {"TBottomDlg", "DBotDChatDown", true, 0},
        {"TBottomDlg", "DBeltBg", false, 1},
        {"TDBagDlg", "DBagDlg", false, 2},
        {"TDStateDlg", "DStateWin", true, 1},
        {"TDStateDlg", "StatePageControl", false, 1},
        {"TDStateDlg", "StatePageControl", false, 3, TCollectRoot::TabPages},
        {"TDStateDlg", "DSWBrxa", true, 1},
        {"TDStateDlg", "DSWBrxaEx", true, 1},
        {"TDStateDlg", "DKeySelDlg", true, 1},
        {"TDUserStateEx", "DUserState1", true, 1},
        {"TDUserStateEx", "UserControl", false, 1},
        {"TDUserStateEx", "UserControl", false, 1, TCollectRoot::TabPages},
        {"TDUserStateEx", "DSWBrxaUS1", true, 1},
        {"TDUserStateEx", "DSWBrxaUS1Ex", true, 1},
        {"TDRank", "DRank", true, -1},
        {"", "FGUITEMP8", true, -1, TCollectRoot::Each},
        {"", "FGUITEMP1", false, 3},
        {"", "FGUITEMP3", false, 2},
        {"", "FGUITEMP4", false, 2},
        {"", "FGUITEMP5", false, 5},
        {"", "FGUITEMP6", false, 4},
        {"TDStorage", "DStorage", true, 1},
        {"", "FGUITEMP7", true, -1, TCollectRoot::Each},
        {"TDAbility", "DAdjustAbility", true, -1},
        {"", "FGUITEMP100", true, -1, TCollectRoot::Each},
        {"", "FGUITEMP200", true, -1, TCollectRoot::Each},
        {"TDSocial", "DSocial_TE", true, -1},
        {"TDSocial", "DApplyWin_TE", true, -1},
        {"TDSocial", "DInviteWin_TE", true, -1},
        {"TDGameConfig", "DGameConfig", true, -1},
    };
    return order;
}

// Checks the build steps' classes. A class listed there is never collected whole; only the roots
// named in CollectOrder are saved for it.
bool InCollectOrder(std::string_view screenClass)
{
    for (const TBuildStep& step : BuildSteps())
        for (const char* cls : step.screens)
            if (screenClass == cls)
                return true;
    return false;
}

// The control's directly owned components that are controls, in owner order.
std::vector<TDControl*> OwnedControls(TDControl* c)
{
    std::vector<TDControl*> out;
    for (TComponent* owned : c->Components())
        if (auto* child = dynamic_cast<TDControl*>(owned))
            out.push_back(child);
    return out;
}

} // namespace

void TGuiManager::CollectFixedRoots(std::vector<TLayoutRecord>& out) const
{
    for (const TCollectRoot& root : CollectOrder()) {
        TDControl* c = nullptr;
        // An empty screen name means `name` is a grouping window.
        if (*root.screen == '\0') {
            c = GroupWindow(root.name);
        } else if (const TScreen* screen = Screen(root.screen)) {
            c = screen->Control(root.name);
        }
        if (c == nullptr)
            continue; // a screen not built here
        switch (root.what) {
        case TCollectRoot::One: CollectLevels(c, root.recordRoot, root.levels, out); break;
        case TCollectRoot::Each:
            for (TDControl* child : OwnedControls(c))
                CollectLevels(child, root.recordRoot, root.levels, out);
            break;
        case TCollectRoot::TabPages:
            // A root that is not a page control adds nothing; null pages are skipped.
            if (auto* pageControl = dynamic_cast<TDPageControl*>(c))
                for (int32_t tab = 0; tab < int32_t(pageControl->TabCount); ++tab)
                    if (TDControl* page = pageControl->GetPage(tab))
                        CollectLevels(page, root.recordRoot, root.levels, out);
            break;
        }
    }
}

TCollectStatus TGuiManager::CollectAllRecords()
{
    // Nothing is built: the loaded records stay as they are.
    if (!built_)
        return TCollectStatus::NotBuilt;
    std::vector<TLayoutRecord> out;
    // Any std::exception while walking discards the partial list, so loaded_ is never half
    // replaced.
    try {
        CollectFixedRoots(out);
        // Screens outside the build steps follow, each whole from its top controls, in build
        // order.
        for (std::size_t i = 0; i < screens_.size(); ++i)
            if (!InCollectOrder(screenClasses_[i]))
                for (TDControl* root : screens_[i]->CollectRoots())
                    CollectTree(root, out);
    } catch (const std::exception&) {
        // Half a layout is worse than the old one: keep the records as they were.
        return TCollectStatus::Failed;
    }
    // Replaced only after the whole walk succeeded, and before any write; a write that then fails
    // still leaves these records loaded.
    SetLoadedRecords(std::move(out));
    return TCollectStatus::Collected;
}

// ---- bottom bar and preview -------------------------------------------------------------------

void TGuiManager::PlaceInBottomSlot(TDControl* control, uint8_t slotByte)
{
    // A part is in one slot at most: applying its record again must not place it twice.
    const uint8_t current = BottomSlotNumber(control);
    // A named slot of 1 to 4 moves the part there and overwrites whatever held it. A part in slot
    // 2 whose record says 4 frees slot 2 and takes slot 4. Any other number keeps the current
    // slot, or else takes the first empty one; with all four full the part gets none.
    if (slotByte >= 1 && slotByte <= 4) {
        if (current != 0)
            bottomSlots_[current - 1] = TControlRef();
        bottomSlots_[slotByte - 1] = control;
        return;
    }
    if (current != 0)
        return;
    for (TControlRef& slot : bottomSlots_)
        if (!slot) {
            slot = control;
            return;
        }
}

uint8_t TGuiManager::BottomSlotNumber(const TDControl* control) const
{
    // Zero means the control is null or in no slot.
    for (uint8_t i = 0; i < 4; ++i)
        if (control != nullptr && bottomSlots_[i].Get() == control)
            return uint8_t(i + 1);
    return 0;
}

// design false stores the chat grid's current height and place as its floor and home. design true
// first reports the offset from home through BackMChgTop, then puts the grid back. For example, a
// home top of 600 dragged to 560 reports -40, then the top returns to 600 and the height to
// MinChgH.
void TGuiManager::SetPreviewState(bool design)
{
    TScreen* bottom = Screen("TBottomDlg");
    auto* chat = bottom != nullptr ? dynamic_cast<TDChatBotGrid*>(bottom->Control("DBotGrid")) : nullptr;
    // Nothing happens without the bottom screen or a chat grid named DBotGrid.
    if (chat == nullptr)
        return;
    if (!design) {
        // The game-mode height drag may not go below the height the layout gives.
        Set(*chat, TDChatBotGridFields::MinChgH, chat->Height);
        chat->SetHomeLeft(chat->Left);
        chat->SetHomeTop(chat->Top);
        return;
    }
    if (chat->BackMChgTop)
        chat->BackMChgTop(chat->Top - chat->HomeTop, true);
    chat->SetHeight(chat->MinChgH);
    chat->SetLeft(chat->HomeLeft);
    chat->SetTop(chat->HomeTop);
}

void TGuiManager::DrawRecordCaption(TDXDrawCanvas& canvas, const TLayoutRecord& r, int32_t x, int32_t y,
                                    const TRect& screen)
{
    const std::string caption = r.Caption();
    if (caption.empty())
        return;
    // Font types 1 and 2 draw the GBK bytes as outlined text when the canvas has it; any other
    // type converts the caption to UTF-16 for plain text.
    const uint32_t color = uint32_t(r.DFColor());
    const uint8_t fontType = r.FontType();
    const bool imageFont = (fontType == 1 || fontType == 2) && HaveOutlinedText(canvas);
    const std::u16string wide = imageFont ? std::u16string() : GbkToU16(caption);
    const int32_t w = imageFont ? OutlinedTextWidth(canvas, caption, fontType) : canvas.TextWidth(wide);
    const int32_t h = imageFont ? OutlinedTextHeight(canvas, caption, fontType) : canvas.TextHeight(wide);
    int32_t left = x + r.Left() + r.OffSetX();
    // Alignment 1 is right, 2 is centre, anything else is left. With Width 100 and a text width of
    // 40, right adds 60 and centre adds 30. Height 20 with a text height of 12 adds 4 to the top.
    if (r.LabelCapAlignment() == 1)
        left += r.Width() - w;
    else if (r.LabelCapAlignment() == 2)
        left += (r.Width() - w) / 2;
    const int32_t top = y + r.Top() + r.OffSetY() + (r.Height() - h) / 2;
    if (imageFont)
        OutlinedTextOut(canvas, caption, left, top, color, screen, fontType);
    else
        canvas.TextOut(left, top, wide, color);
}

TSaveOutcome TGuiManager::SaveLayoutFile(const std::filesystem::path& path, std::string_view passPhraseGbk,
                                         std::string_view packageListGbk)
{
    // Collecting comes first; when it fails nothing is written and the file stays as it was.
    // modified_ clears only when the write succeeds.
    switch (CollectAllRecords()) {
    case TCollectStatus::NotBuilt: return {LayoutSaveStatus::WriteFailed, "界面尚未生成，未保存", {}};
    case TCollectStatus::Failed: return {LayoutSaveStatus::WriteFailed, "收集控件失败，未保存，原文件保持不变", {}};
    case TCollectStatus::Collected: break;
    }
    TSaveOutcome out = WriteRecords(path, loaded_.Copy(), passPhraseGbk, packageListGbk);
    if (out.status == LayoutSaveStatus::Saved)
        modified_ = false;
    return out;
}

// Like SaveLayoutFile, but the result also decides whether the manager counts a layout as loaded.
TSaveOutcome TGuiManager::AdoptBuiltLayout(const std::filesystem::path& path, std::string_view passPhraseGbk,
                                           std::string_view packageListGbk)
{
    switch (CollectAllRecords()) {
    case TCollectStatus::NotBuilt: return {LayoutSaveStatus::WriteFailed, "界面尚未生成，未保存", {}};
    case TCollectStatus::Failed: return {LayoutSaveStatus::WriteFailed, "收集控件失败，未保存，原文件保持不变", {}};
    case TCollectStatus::Collected: break;
    }
    TSaveOutcome out = WriteRecords(path, loaded_.Copy(), passPhraseGbk, packageListGbk);
    // Loaded only when the file now holds these records, as a read of it would have given them.
    loaded_flag_ = out.status == LayoutSaveStatus::Saved;
    if (loaded_flag_)
        modified_ = false;
    return out;
}

// Nothing is collected: the records as last loaded or collected are written, with the pass phrase
// given. It is refused while nothing counts as loaded.
TSaveOutcome TGuiManager::WriteLoadedRecords(const std::filesystem::path& path, std::string_view passPhraseGbk,
                                             std::string_view packageListGbk)
{
    if (!loaded_flag_)
        return {LayoutSaveStatus::WriteFailed, "客户端GUI界面文件打开失败！", {}};
    return WriteRecords(path, loaded_.Copy(), passPhraseGbk, packageListGbk);
}

TDControl* TGuiManager::GetLoginDialogWindow() const
{
    // Only with the 1024 login screen built, and only if its login control got a tree node.
    if (Screen("TLoginScene_13_1024") == nullptr)
        return nullptr;
    TDesignTreeNode* node = tree_.FindByName("DLogIn_13_1024");
    return node != nullptr ? node->Control : nullptr;
}

TSaveOutcome TGuiManager::WriteRecords(const std::filesystem::path& path, const std::vector<TLayoutRecord>& records,
                                       std::string_view passPhraseGbk, std::string_view packageListGbk)
{
    // Saved and any status not listed here give no message.
    LayoutSaveResult res = WriteLayoutFile(path, records, passPhraseGbk, packageListGbk);
    TSaveOutcome out {res.status, {}, std::move(res.written)};
    if (res.status == LayoutSaveStatus::NoRecords)
        out.message = LayoutSaveMessage(res.status);
    else if (res.status == LayoutSaveStatus::NoPassPhrase)
        out.message = "界面密码为空，未保存";
    else if (res.status == LayoutSaveStatus::WriteFailed)
        out.message = "保存失败: " + res.error;
    return out;
}

LayoutReadResult TGuiManager::LoadLayoutFile(const std::filesystem::path& path, std::string_view passPhraseGbk)
{
    // Cleared before the read, so a failed read counts as not loaded. loaded_ still holds its
    // previous records then.
    loaded_flag_ = false;
    LayoutReadResult res = ReadLayoutFile(path, passPhraseGbk);
    if (res.status == LayoutReadStatus::Loaded) {
        SetLoadedRecords(res.records);
        loaded_flag_ = true;
        modified_ = false;
    }
    return res;
}

void TGuiManager::DesignKey(bool down, uint16_t key, TShiftState shift)
{
    // Every screen gets each key, in build order.
    for (const auto& screen : screens_)
        screen->DesignKey(down, key, shift);
}

void TGuiManager::SelectControlInTree(TDControl* sender)
{
    if (sender == nullptr)
        return;
    // The Tag is bumped before the tree lookup, so it counts even when the control has no node or
    // is already selected.
    for (const char* name : kModelControls)
        if (sender->Name == name) {
            ++sender->Tag;
            break;
        }
    TDesignTreeNode* node = tree_.FindByControl(sender);
    // Selecting the node already selected does not fire OnTreeSelect again.
    if (node == nullptr || node == tree_.Selected)
        return;
    tree_.Selected = node;
    if (OnTreeSelect)
        OnTreeSelect(node);
}

} // namespace uiforge
