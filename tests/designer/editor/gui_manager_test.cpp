/*
 * Exercises the GUI manager, which builds each registered screen under a background control, keeps
 * a default layout record per control, lets loaded records override those defaults by name,
 * collects records for saving and wires click, selection and image-library hooks onto the built
 * controls. The fixture registers a dialog screen and a side screen, and Built() calls
 * SetupBackground and then BuildAllScreens. Loaded records must be supplied before BuildAllScreens
 * to take effect, and a failed collection must leave both the file and the loaded records
 * untouched. Each test works in its own temporary directory.
 */
#include "designer/editor/gui_manager.h"
#include "designer/editor/screen_table.h"
#include "designer/widgets/d_bottom_windows.h"
#include "tests/designer/editor/table_screen.h"

#include "common/paths.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace uiforge;

namespace {

// A coordinate rule evaluated against the owner control: DTestWin is 300 wide, so DTestOk's Left
// resolves to 300 / 2 = 150, which the first test checks.
int32_t HalfOfOwner(const TDControl& owner)
{
    return owner.Width / 2;
}

// Three rows: a window and two children attached to it through Parent. The button's size and
// colours come from its preset, and the text row asks for face 7 of wzl_ui1, which its default
// record keeps.
std::vector<TScreenRow> DialogRows()
{
    std::vector<TScreenRow> rows(3);
    rows[0].Name = "DTestWin";
    rows[0].Class = "TDControl";
    rows[0].ShowName = "测试窗口";
    rows[0].L = TCoord::Val(10);
    rows[0].T = TCoord::Val(20);
    rows[0].W = TCoord::Val(300);
    rows[0].H = TCoord::Val(200);
    rows[1].Name = "DTestOk";
    rows[1].Class = "TDControl";
    rows[1].Parent = "DTestWin";
    rows[1].ShowName = "确定";
    // No W is given, so the width of 80 and the DF colours that the first test expects come from
    // the preset.
    rows[1].Preset = PresetDialogButton;
    rows[1].L = TCoord::By(HalfOfOwner);
    rows[1].T = TCoord::Val(150);
    rows[1].Caption = "确定";
    rows[2].Name = "DTestText";
    rows[2].Class = "TDControl";
    rows[2].Parent = "DTestWin";
    rows[2].ShowName = "文本";
    // SetImage together with ImageLib and Face shows up in the default record as ImageLib() and
    // FaceIndex().
    rows[2].SetImage = true;
    rows[2].ImageLib = TImageLib::wzl_ui1;
    rows[2].Face = 7;
    return rows;
}

// A second screen, built inside a grouping window.
std::vector<TScreenRow> SideRows()
{
    // DRankUser's clicks step its Tag in ClickOnAModelControlStepsItsFrame, while clicks on
    // DSideWin leave its Tag at 0.
    std::vector<TScreenRow> rows(2);
    rows[0].Name = "DSideWin";
    rows[0].Class = "TDControl";
    rows[0].ShowName = "侧栏";
    rows[1].Name = "DRankUser";
    rows[1].Class = "TDControl";
    rows[1].Parent = "DSideWin";
    rows[1].ShowName = "模型";
    return rows;
}

// A screen outside the fixed collect order whose collection can be made to fail.
class TBrokenScreen : public TTableScreen {
public:
    explicit TBrokenScreen(TDControl* container) : TTableScreen(container, Rows()) {}
    static std::vector<TScreenRow> Rows()
    {
        std::vector<TScreenRow> rows(1);
        rows[0].Name = "DBrokenWin";
        rows[0].Class = "TDControl";
        rows[0].ShowName = "坏";
        return rows;
    }
    // Throws while failCollect is set, so the save's collection stops part way; otherwise it
    // collects exactly as a plain table screen does.
    std::vector<TDControl*> CollectRoots() const override
    {
        if (failCollect)
            throw std::runtime_error("broken screen");
        return TTableScreen::CollectRoots();
    }
    // Static, so it is shared by every instance; SetUp resets it so a test that sets it cannot
    // affect the next one.
    static inline bool failCollect = false;
};

class GuiManagerTest : public ::testing::Test {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override
    {
        // The screen size is set before any manager builds its background.
        WinManager.SetScreenSize(1024, 768);
        TBrokenScreen::failCollect = false;
        // Screens are keyed by class name; TDPaiMai ends up inside the grouping window FGUITEMP7,
        // as the first test checks.
        registry.Add({"TDialogScreen", "", test::TableScreen(DialogRows)});
        registry.Add({"TDPaiMai", "", test::TableScreen(SideRows)});
        // Each test gets a fresh directory, and TearDown removes it with everything saved in it.
        dir = fixtures::FreshTempDir("gui_manager");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Background first, then the screens; a test that needs loaded records builds its manager by
    // hand so it can set them between construction and BuildAllScreens.
    std::unique_ptr<TGuiManager> Built()
    {
        auto m = std::make_unique<TGuiManager>(registry, &WinManager);
        m->SetupBackground();
        m->BuildAllScreens();
        return m;
    }
    TScreenRegistry registry;
    std::filesystem::path dir;
};

TEST_F(GuiManagerTest, RegistrationGivesDefaultsTreeAndHooks)
{
    auto m = Built();
    TDControl* win = m->Screen("TDialogScreen")->Control("DTestWin");
    // A lower-case name still finds DTestOk, so control lookup ignores letter case.
    TDControl* ok = m->Screen("TDialogScreen")->Control("dtestok");
    ASSERT_NE(win, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Left, 150); // the rule over the owner's width
    EXPECT_EQ(ok->Width, 80); // the preset
    EXPECT_EQ(ok->DFColor, 0xADD6EFu);
    EXPECT_EQ(ok->DFEnabledColor, 0x848C8Cu);
    EXPECT_EQ(ok->DParent, win);

    // The default record is found by an upper-case name as well.
    const TLayoutRecord* rec = m->FindDefaultRecord("DTESTOK");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->Left(), 150);
    EXPECT_EQ(rec->DParentName(), "DTestWin");
    // The record stores the caption GBK-encoded, not as the UTF-8 source text.
    EXPECT_EQ(rec->Caption(), common::Utf8ToGbk("确定"));
    EXPECT_EQ(m->FindDefaultRecord("DTestText")->ImageLib(), uint8_t(TImageLib::wzl_ui1));
    EXPECT_EQ(m->FindDefaultRecord("DTestText")->FaceIndex(), 7);

    // Roots in reverse registration order; the dialog's children under its node in build order.
    std::vector<std::string> roots;
    for (const auto& n : m->Tree().Roots())
        roots.push_back(n->Control->Name);
    ASSERT_GE(roots.size(), 3u);
    EXPECT_EQ(roots[0], "DTestWin"); // outside the fixed order: built last
    const TDesignTreeNode* winNode = m->Tree().FindByControl(win);
    ASSERT_NE(winNode, nullptr);
    // Only DTestOk and DTestText hang under the window, in the order they were built.
    ASSERT_EQ(winNode->Children.size(), 2u);
    EXPECT_EQ(winNode->Children[0]->Control, ok);
    EXPECT_EQ(winNode->Children[0]->Text, common::Utf8ToGbk("确定"));

    // The side screen went under its grouping window, whose node holds it.
    TDControl* group = m->GroupWindow("FGUITEMP7");
    ASSERT_NE(group, nullptr);
    TDControl* side = m->Screen("TDPaiMai")->Control("DSideWin");
    EXPECT_EQ(side->DParent, group);
    EXPECT_EQ(group->DParent, m->Background());
    EXPECT_EQ(m->Tree().FindByControl(side)->Parent->Control, group);
    EXPECT_EQ(roots[1], "FGUITEMP7");

    // Building installs an OnClick on each control; clicking selects that control's node in the
    // design tree.
    ASSERT_TRUE(ok->OnClick);
    ok->OnClick(ok, 0, 0);
    EXPECT_EQ(m->Tree().Selected, winNode->Children[0].get());
}

TEST_F(GuiManagerTest, LoadedRecordsOverrideByNameIgnoringCase)
{
    // A throwaway manager, built only to copy DTestOk's default record as a starting point for the
    // loaded one.
    TGuiManager probe(registry, &WinManager);
    probe.SetupBackground();
    probe.BuildAllScreens();
    TLayoutRecord loaded = *probe.FindDefaultRecord("DTestOk");
    // The name differs from DTestOk only in letter case, yet it still matches; the control then
    // takes this spelling.
    loaded.SetName("dtestOK");
    loaded.SetLeft(5);
    loaded.SetCaption("Go");
    TLayoutRecord dup = loaded;
    dup.SetLeft(99); // a second record of the same name: the first one wins

    auto m = std::make_unique<TGuiManager>(registry, &WinManager);
    // Set before BuildAllScreens, because the records are applied while the controls are built.
    m->SetLoadedRecords({loaded, dup});
    m->SetupBackground();
    m->BuildAllScreens();
    TDControl* ok = m->Screen("TDialogScreen")->Control("DTestOk");
    EXPECT_EQ(ok->Left, 5);
    EXPECT_EQ(ok->Caption, "Go");
    EXPECT_EQ(ok->Name, "dtestOK"); // only the letter case can change
    // Controls the file does not name keep their defaults.
    EXPECT_EQ(m->Screen("TDialogScreen")->Control("DTestWin")->Left, 10);

    // Restoring the defaults ignores the loaded records.
    m->RestoreDefaults(nullptr);
    // RestoreDefaults brings back the rule-computed 150, not the loaded 5.
    EXPECT_EQ(ok->Left, 150);
    EXPECT_EQ(ok->Caption, common::Utf8ToGbk("确定"));
    // An unknown control has no record and is left alone.
    TDControl stray(nullptr);
    stray.Name = "DNobody";
    Set(stray, TDControlFields::Left, 3);
    // ApplyRecord returns false when no record matches the name, and the control keeps Left 3.
    EXPECT_FALSE(m->ApplyRecord(&stray, true, false));
    EXPECT_EQ(stray.Left, 3);
}

TEST_F(GuiManagerTest, SaveLoadSaveGivesTheSameBytes)
{
    const std::filesystem::path first = dir / "a.jui";
    const std::filesystem::path second = dir / "b.jui";
    {
        auto m = Built();
        m->Screen("TDialogScreen")->Control("DTestWin")->SetLeft(77);
        TSaveOutcome out = m->SaveLayoutFile(first, "pass", "");
        ASSERT_EQ(out.status, LayoutSaveStatus::Saved) << out.message;
        // Five records, the same number as the controls the two screens define; the grouping
        // window gets none.
        EXPECT_EQ(m->LoadedRecords().Size(), 5u);
    }
    auto m = std::make_unique<TGuiManager>(registry, &WinManager);
    // Loading happens before building, so BuildAllScreens applies the loaded Left of 77 to
    // DTestWin.
    LayoutReadResult read = m->LoadLayoutFile(first, "pass");
    ASSERT_EQ(read.status, LayoutReadStatus::Loaded);
    EXPECT_TRUE(m->Loaded());
    m->SetupBackground();
    m->BuildAllScreens();
    EXPECT_EQ(m->Screen("TDialogScreen")->Control("DTestWin")->Left, 77);
    ASSERT_EQ(m->SaveLayoutFile(second, "pass", "").status, LayoutSaveStatus::Saved);
    // The save time sits in the header; the records must match byte for byte.
    EXPECT_EQ(ReadLayoutFile(first, "pass").records, ReadLayoutFile(second, "pass").records);
    EXPECT_EQ(ReadLayoutFile(second, "pass").records.size(), 5u);
}

TEST_F(GuiManagerTest, FailedCollectionKeepsTheOldFileAndRecords)
{
    const std::filesystem::path file = dir / "keep.jui";
    // Registered after SetUp, so it lies outside the fixed collect order and is collected with the
    // other screens.
    registry.Add({"TDBroken", "", [](TDControl* c) { return std::make_unique<TBrokenScreen>(c); }});
    auto m = Built();
    ASSERT_EQ(m->SaveLayoutFile(file, "pass", "").status, LayoutSaveStatus::Saved);
    // The file's bytes and the loaded records are captured so the failed save can be compared
    // against both.
    const std::optional<std::string> before = common::ReadWholeFile(file);
    const std::vector<TLayoutRecord> recordsBefore = m->LoadedRecords().Copy();

    // A change that a successful save would have written, so an unchanged file proves that nothing
    // was written.
    m->Screen("TDialogScreen")->Control("DTestWin")->SetLeft(1);
    TBrokenScreen::failCollect = true;
    TSaveOutcome out = m->SaveLayoutFile(file, "pass", "");
    EXPECT_NE(out.status, LayoutSaveStatus::Saved);
    EXPECT_FALSE(out.message.empty());
    EXPECT_EQ(common::ReadWholeFile(file), before);
    EXPECT_EQ(m->LoadedRecords().Copy(), recordsBefore);

    // Nothing built: nothing collected, nothing written.
    TGuiManager idle(registry, &WinManager);
    // Before BuildAllScreens there are no controls, so collection reports NotBuilt and the save
    // creates no file.
    EXPECT_EQ(idle.CollectAllRecords(), TCollectStatus::NotBuilt);
    EXPECT_NE(idle.SaveLayoutFile(dir / "none.jui", "pass", "").status, LayoutSaveStatus::Saved);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.jui"));
}

TEST_F(GuiManagerTest, FreeAndRebuildKeepTheFirstDefaults)
{
    auto m = Built();
    const std::size_t defaults = m->DefaultRecords().Size();
    const TLayoutRecord* first = m->FindDefaultRecord("DTestWin");
    TDControl* win = m->Screen("TDialogScreen")->Control("DTestWin");
    win->SetLeft(400);
    // The grouping windows go first and take the side screen's controls with them; the side
    // screen must not free them again (the sanitizer build catches a double free).
    m->FreeScreens();
    EXPECT_FALSE(m->Built());
    EXPECT_TRUE(m->Tree().Roots().empty());
    EXPECT_EQ(m->Screen("TDPaiMai"), nullptr);

    m->BuildAllScreens();
    // Rebuilding adds a second set of defaults, doubling the count. Lookup still returns the first
    // record (the same pointer), so DTestWin gets 10 again rather than the 400 set before freeing.
    EXPECT_EQ(m->DefaultRecords().Size(), 2 * defaults);
    EXPECT_EQ(m->Screen("TDialogScreen")->Control("DTestWin")->Left, 10);
    EXPECT_EQ(m->FindDefaultRecord("DTestWin"), first);
}

TEST_F(GuiManagerTest, ClickOnAModelControlStepsItsFrame)
{
    auto m = Built();
    TDControl* model = m->Screen("TDPaiMai")->Control("DRankUser");
    TDControl* win = m->Screen("TDPaiMai")->Control("DSideWin");
    int selections = 0;
    // Counts the selection callbacks, which fire only when a click changes the tree's selection.
    m->OnTreeSelect = [&](TDesignTreeNode*) { ++selections; };
    model->OnClick(model, 0, 0);
    model->OnClick(model, 0, 0);
    // Each click on DRankUser raises its Tag by one, so two clicks give 2.
    EXPECT_EQ(model->Tag, 2);
    EXPECT_EQ(selections, 1); // the second click finds its node selected already
    win->OnClick(win, 0, 0);
    // A click on the window selects its node but leaves its Tag unchanged.
    EXPECT_EQ(win->Tag, 0);
    EXPECT_EQ(selections, 2);
}

TEST_F(GuiManagerTest, ImageLibraryHookPassesOnlyOneToSeventeen)
{
    auto m = Built();
    std::vector<int32_t> asked;
    // Records every library number that reaches the hook; returning nullptr means no image source
    // is supplied.
    m->ImageLibraries = [&](int32_t n) -> TImageSource* {
        asked.push_back(n);
        return nullptr;
    };
    TDControl* ok = m->Screen("TDialogScreen")->Control("DTestOk");
    // 0, 18 and -1 lie outside 1..17, so OnGetImageLib drops them before calling the hook.
    for (int32_t n : {0, 1, 17, 18, -1})
        ok->OnGetImageLib(n);
    EXPECT_EQ(asked, (std::vector<int32_t> {1, 17}));
}

// ---- collect order, record fields, bottom bar, preview, captions --------------------------------

// A screen from (Name, parent) pairs; an empty parent is the container.
class TPlainScreen : public TTableScreen {
public:
    TPlainScreen(TDControl* container, std::vector<std::pair<const char*, const char*>> names)
        : TTableScreen(container, RowsOf(names))
    {}
    // Each pair becomes a TDControl row whose ShowName is its Name; rows keep the order of the
    // pairs.
    static std::vector<TScreenRow> RowsOf(const std::vector<std::pair<const char*, const char*>>& names)
    {
        std::vector<TScreenRow> rows;
        for (const auto& [name, parent] : names) {
            TScreenRow row;
            row.Name = name;
            row.Class = "TDControl";
            row.Parent = parent;
            row.ShowName = name;
            rows.push_back(row);
        }
        return rows;
    }
};

// The names are captured by value, so every build of the entry makes its own screen from the same
// list.
TScreenEntry PlainEntry(const char* cls, std::vector<std::pair<const char*, const char*>> names)
{
    return {cls, "", [names](TDControl* c) { return std::make_unique<TPlainScreen>(c, names); }};
}

std::vector<std::string> NamesOf(const TRecordList& list)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.Size(); ++i)
        out.push_back(list.At(i).Name());
    return out;
}

TEST_F(GuiManagerTest, CollectWalksTheFixedRootsToTheirDepthsThenTheOtherScreens)
{
    // A registry of its own, without the fixture's side screen, so the collect order depends only
    // on these four entries.
    TScreenRegistry fixed;
    fixed.Add(
        PlainEntry("TDStorage", {{"DStorage", ""}, {"DStorageGrid", "DStorage"}, {"DStorageCell", "DStorageGrid"}}));
    fixed.Add(PlainEntry("TDRank", {{"DRank", ""}, {"DRankA", "DRank"}, {"DRankB", "DRankA"}}));
    fixed.Add(PlainEntry("TDDeal", {{"DDeal", ""}, {"DDealBtn", "DDeal"}, {"DDealIcon", "DDealBtn"}}));
    fixed.Add({"TDialogScreen", "", test::TableScreen(DialogRows)});
    TGuiManager m(fixed, &WinManager);
    m.SetupBackground();
    m.BuildAllScreens();
    // The expected list below shows how deep each fixed root is walked: DStorageCell, two levels
    // under DStorage, is left out, and so is DDealIcon.
    ASSERT_EQ(m.CollectAllRecords(), TCollectStatus::Collected);
    // The rank window whole, the trade group two levels below itself (the group gets no record),
    // the storage window and one level, then the screen outside the order whole.
    EXPECT_EQ(NamesOf(m.LoadedRecords()),
              (std::vector<std::string> {"DRank", "DRankA", "DRankB", "DDeal", "DDealBtn", "DStorage", "DStorageGrid",
                                         "DTestWin", "DTestOk", "DTestText"}));
}

TEST_F(GuiManagerTest, AnimationLayersAndSizeGridMakeTheRoundTrip)
{
    TComponent owner(nullptr);
    TDControl* source = CreateControl<TDControl>(&owner);
    source->Name = "DLayers";
    // The three layers get distinct values from i; for example, layer 2 gets ALeft 5, BTop -6,
    // ImageIdx 200 and ImageLib 13.
    TImageVal* layers[] = {source->ImageVal.get(), source->ImageVal1.get(), source->ImageVal2.get()};
    for (int i = 0; i < 3; ++i) {
        TImageVal& v = *layers[i];
        v.ALeft = 3 + i;
        v.BTop = -4 - i;
        v.ImageIdx = 100 * i;
        v.ImageCount = 5;
        v.OffSetX = 7;
        v.OffSetY = -8;
        v.ImageTime = 120;
        v.Blend = i == 1;
        v.DrawMode = TDrawMode::HGE_SrcAlpha;
        v.ImageLib = TImageLib(11 + i);
    }
    TSizeGrid& g = *source->SizeGrid;
    g.LImage = 1510;
    g.CImage = 1511;
    g.RImage = 1512;
    g.LCImage = 1513;
    g.CColor = 0xF8FCF8;
    g.RCImage = 1514;
    g.DLImage = 1515;
    g.DCImage = 1516;
    g.DRImage = 1517;

    TLayoutRecord written;
    // Static, so no manager is needed to turn a control into a record.
    TGuiManager::RecordFromControl(*source, written);
    EXPECT_EQ(written.Layer(1).Blend, true);
    EXPECT_EQ(written.Layer(2).ImageLib, 13);
    EXPECT_EQ(written.SizeGrid().DRImage, 1517);

    TGuiManager m(registry, &WinManager);
    // The record is added directly as a default, without building any screen, so ApplyRecord can
    // find it under the name DLayers.
    m.AddDefaultRecord(std::make_unique<TLayoutRecord>(written));
    TDControl* fresh = CreateControl<TDControl>(&owner);
    fresh->Name = "DLayers";
    ASSERT_TRUE(m.ApplyRecord(fresh, false, true));
    TLayoutRecord again;
    TGuiManager::RecordFromControl(*fresh, again);
    // The whole record compares equal, so every layer field and size-grid field survives the trip
    // through a control.
    EXPECT_EQ(again, written);
    EXPECT_EQ(fresh->ImageVal2->ImageLib, TImageLib(13));
    EXPECT_EQ(fresh->SizeGrid->CColor, 0xF8FCF8u);

    // A draw mode or library byte no build knows falls back instead of reaching the painter.
    TLayoutRecord foreign = written;
    // Layer 0 is given a draw mode of 200 and a library of 99; applying it gives HGE_Add and
    // csNone instead.
    TLayoutImageLayer bad = foreign.Layer(0);
    bad.DrawMode = 200;
    bad.ImageLib = 99;
    foreign.SetLayer(0, bad);
    // A second manager, so the altered record is the only one named DLayers.
    TGuiManager other(registry, &WinManager);
    other.AddDefaultRecord(std::make_unique<TLayoutRecord>(foreign));
    ASSERT_TRUE(other.ApplyRecord(fresh, false, true));
    EXPECT_EQ(fresh->ImageVal->DrawMode, TDrawMode::HGE_Add);
    EXPECT_EQ(fresh->ImageVal->ImageLib, TImageLib::csNone);
}

TEST_F(GuiManagerTest, BottomSlotsTakeTheirNumberOrTheFirstFreeOne)
{
    TGuiManager m(registry, &WinManager);
    TComponent owner(nullptr);
    std::vector<TDControl*> parts;
    for (int i = 0; i < 6; ++i)
        parts.push_back(CreateControl<TDControl>(&owner));
    struct TCase {
        const char* what;
        int part;
        uint8_t slotByte;
        std::vector<int> expected; // part in slot 1..4, -1 empty
    };
    // The cases run in order on one manager, and each expectation includes what earlier cases left
    // in the slots.
    const std::vector<TCase> cases = {
        {"slot 0 fills the first free", 0, 0, {0, -1, -1, -1}},
        {"slot 2 is taken as named", 1, 2, {0, 1, -1, -1}},
        {"slot 2 again replaces its occupant", 2, 2, {0, 2, -1, -1}},
        {"a part placed again keeps its one slot", 0, 0, {0, 2, -1, -1}},
        {"a number moves a part out of its old slot", 0, 4, {-1, 2, -1, 0}},
        {"out-of-range numbers fill the first free", 3, 9, {3, 2, -1, 0}},
        {"the last free slot", 4, 0, {3, 2, 4, 0}},
        {"a fifth part is not placed", 5, 0, {3, 2, 4, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        m.PlaceInBottomSlot(parts[std::size_t(c.part)], c.slotByte);
        for (int slot = 0; slot < 4; ++slot) {
            const int want = c.expected[std::size_t(slot)];
            // BottomSlot takes a 0-based index, while the slot byte and the failure message count
            // from 1.
            EXPECT_EQ(m.BottomSlot(slot), want < 0 ? nullptr : parts[std::size_t(want)]) << "slot " << slot + 1;
        }
    }
    // Part 0 was last moved to slot 4; a part that was never placed reports 0.
    EXPECT_EQ(m.BottomSlotNumber(parts[0]), 4);
    EXPECT_EQ(m.BottomSlotNumber(parts[5]), 0);
}

// The bottom bar with its chat box, whose BackMChgTop (the bar's shift of the chat parts) is
// recorded.
std::vector<TScreenRow> ChatRows()
{
    std::vector<TScreenRow> rows = TPlainScreen::RowsOf({{"DBottom", ""}, {"DBotGrid", "DBottom"}});
    // Only the second row becomes a chat grid; AfterBuild relies on this when it casts DBotGrid.
    rows[1].Class = "TDChatBotGrid";
    return rows;
}

class TChatScreen : public TTableScreen {
public:
    explicit TChatScreen(TDControl* container) : TTableScreen(container, ChatRows()) {}
    // Runs after the screen is built and hooks BackMChgTop, so each shift of the chat parts is
    // recorded in shifts.
    void AfterBuild(TGuiManager&) override
    {
        static_cast<TDChatBotGrid*>(Control("DBotGrid"))->BackMChgTop = [this](int32_t delta, bool children) {
            shifts.emplace_back(delta, children);
        };
    }
    std::vector<std::pair<int32_t, bool>> shifts;
};

TEST_F(GuiManagerTest, LeavingThePreviewPutsTheChatBoxBack)
{
    TScreenRegistry bottom;
    bottom.Add({"TBottomDlg", "", [](TDControl* c) { return std::make_unique<TChatScreen>(c); }});
    TGuiManager m(bottom, &WinManager);
    m.SetupBackground();
    m.BuildAllScreens();
    auto* screen = static_cast<TChatScreen*>(m.Screen("TBottomDlg"));
    auto* chat = static_cast<TDChatBotGrid*>(screen->Control("DBotGrid"));
    // The position and height that preview mode will remember: Left 200, Top 600, Height 167.
    chat->SetLeft(200);
    chat->SetTop(600);
    chat->SetHeight(167);

    m.SetPreviewState(false); // preview on: the place and height are remembered
    EXPECT_EQ(chat->MinChgH, 167);
    chat->SetTop(550); // grown upwards in game mode
    chat->SetHeight(217);
    chat->SetLeft(230);
    m.SetPreviewState(true);
    // Top went from 600 to 550, so leaving preview reports a single shift of 550 - 600 = -50 with
    // the children flag set, and restores the remembered height, left and top.
    EXPECT_EQ(screen->shifts, (std::vector<std::pair<int32_t, bool>> {{-50, true}}));
    EXPECT_EQ(chat->Height, 167);
    EXPECT_EQ(chat->Left, 200);
    EXPECT_EQ(chat->Top, 600);

    // Without a bottom bar nothing happens.
    TGuiManager empty(registry, &WinManager);
    // Neither call asserts anything; they only have to run on a manager whose registry has no
    // bottom bar.
    empty.SetPreviewState(false);
    empty.SetPreviewState(true);
}
} // namespace
