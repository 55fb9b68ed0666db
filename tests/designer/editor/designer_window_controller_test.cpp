/*
 * Drives TDesignerWindowController against two screens built from tables: a login scene with three
 * child windows, and a second top window with one button. Each test gets a new TDWinManager and a
 * TGuiManager that has set up its background and built every screen, so selection and visibility
 * start fresh. The tests check when the tips change with time and with clicks, how far apart
 * frames are drawn, how arrow keys move the selection, which properties the inspector lists for a
 * control, what a tree click shows, and that the menu actions first need a loaded layout and a
 * selection.
 */
#include "designer/editor/designer_window_controller.h"
#include "designer/editor/screen_table.h"
#include "tests/designer/editor/table_screen.h"

#include "common/text_codec.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace uiforge;

namespace {

std::vector<TScreenRow> SceneRows()
{
    std::vector<TScreenRow> rows(4);
    // The background window is the parent of three dialogs; DLogo stays visible when one dialog is
    // picked.
    rows[0] = {.Name = "DLogInBG", .Class = "TDControl", .ShowName = "登录场景"};
    rows[1] = {.Name = "DLogIn", .Class = "TDControl", .Parent = "DLogInBG", .ShowName = "登录窗口"};
    rows[2] = {.Name = "DReg", .Class = "TDControl", .Parent = "DLogInBG", .ShowName = "注册窗口"};
    rows[3] = {.Name = "DLogo", .Class = "TDControl", .Parent = "DLogInBG", .ShowName = "Logo区域"};
    return rows;
}

std::vector<TScreenRow> OtherRows()
{
    std::vector<TScreenRow> rows(2);
    rows[0] = {.Name = "DOther", .Class = "TDControl", .ShowName = "其他"};
    rows[1] = {.Name = "DOtherBtn", .Class = "TDControl", .Parent = "DOther", .ShowName = "按钮"};
    return rows;
}

class DesignerWindowTest : public ::testing::Test {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override
    {
        registry.Add({"TScene", "", test::TableScreen(SceneRows)});
        registry.Add({"TOther", "", test::TableScreen(OtherRows)});
        // The manager works on this test's WinManager. The background is set up before the screens
        // are built.
        manager = std::make_unique<TGuiManager>(registry, &WinManager);
        manager->SetupBackground();
        manager->BuildAllScreens();
    }
    void TearDown() override { manager.reset(); }
    TDControl* C(std::string_view screen, std::string_view name) { return manager->Screen(screen)->Control(name); }
    TScreenRegistry registry;
    std::unique_ptr<TGuiManager> manager;
};

TEST_F(DesignerWindowTest, TipsTurnAfterTenSecondsOrAClick)
{
    TDesignerWindowController w(*manager);
    EXPECT_EQ(w.TipAt(1000), kDesignerTips[0]);
    // The tip stays until more than 10000 ms have passed since the first call at 1000: 11000 keeps
    // tip 0, 11001 moves to tip 1.
    EXPECT_EQ(w.TipAt(11000), kDesignerTips[0]); // exactly 10 s: not yet
    EXPECT_EQ(w.TipAt(11001), kDesignerTips[1]);
    w.TipClicked();
    // A click moves on at once, without waiting for the time to pass.
    EXPECT_EQ(w.TipAt(11002), kDesignerTips[2]);
    for (int i = 0; i < 12; ++i)
        w.TipClicked(), w.TipAt(20000u + uint32_t(i));
    // After enough clicks and one long wait, the tip wraps around to the first.
    EXPECT_EQ(w.TipAt(1u << 30), kDesignerTips[0]); // after the last comes the first
}

TEST_F(DesignerWindowTest, FramesAreAtLeast36MsApart)
{
    TDesignerWindowController w(*manager);
    std::vector<uint32_t> drawn;
    // Polls every 10 ms. With frames at least 36 ms apart, two drawn frames are at least 40 ms
    // apart.
    for (uint32_t t = 100; t < 300; t += 10)
        if (w.FrameDue(t))
            drawn.push_back(t);
    ASSERT_GE(drawn.size(), 2u);
    for (std::size_t i = 1; i < drawn.size(); ++i)
        EXPECT_GE(drawn[i] - drawn[i - 1], 36u);
}

TEST_F(DesignerWindowTest, NudgeKeysMoveTheSelectionButNotGroupsOrNothing)
{
    TDesignerWindowController w(*manager);
    // With no selection, Nudge does nothing and reports false.
    EXPECT_FALSE(w.Nudge(TNudgeKey::Left));
    TDControl* btn = C("TOther", "DOtherBtn");
    WinManager.Select(btn);
    ASSERT_EQ(btn->Left, 0);
    EXPECT_TRUE(w.Nudge(TNudgeKey::Left));
    // Each key moves the control by one pixel, and Left may go below zero.
    EXPECT_EQ(btn->Left, -1);
    w.Nudge(TNudgeKey::Down);
    w.Nudge(TNudgeKey::Down);
    w.Nudge(TNudgeKey::Up);
    // Two Downs and one Up leave Top at 1.
    EXPECT_EQ(btn->Top, 1);
    // A control named FGUITEMP9 is not moved, and Nudge reports false.
    btn->Name = "FGUITEMP9";
    EXPECT_FALSE(w.Nudge(TNudgeKey::Right));
    EXPECT_EQ(btn->Left, -1);
}

TEST_F(DesignerWindowTest, InspectorListsByRuleThenByFilter)
{
    TDControl* btn = C("TOther", "DOtherBtn");
    struct Case {
        const char* control;
        const char* property;
        bool listed;
    };
    // Each case gives a control name, a property and whether the inspector lists it. The same
    // property is listed for one name and withheld for another, so the control's name and the
    // property id decide together.
    const Case cases[] = {
        {"DOtherBtn", "GUI0100", true},  {"DItemTipDlg", "GUI0100", false}, {"DOtherBtn", "Left", false},
        {"DOtherBtn", "GUI3000", true},  {"DBigHpBg1", "GUI3000", false},   {"dbighpbgX", "GUI0461", true},
        {"DOtherBtn", "GUI0461", false}, {"DBigHpBar2", "GUI1123", true},   {"DBigHpBar2", "GUI1110", false},
        {"DSNoDress", "GUI9000", true},  {"DOtherBtn", "GUI9001", false},   {"DBottom", "GUI0100", false},
        {"DBotShop", "GUI3020", false},  {"DOtherBtn", "GUI3020", true},    {"DOtherBtn", "GUI0630", false},
    };
    for (const Case& c : cases) {
        btn->Name = c.control;
        EXPECT_EQ(TDesignerWindowController::InspectorLists(*btn, c.property), c.listed)
            << c.control << " " << c.property;
    }
    btn->Name = "DOtherBtn";
    Set(*btn, TDControlFields::ControlKind, ControlKinds::Label);
    // Setting the control kind to Label makes GUI0630 listed, which the plain button did not have.
    EXPECT_TRUE(TDesignerWindowController::InspectorLists(*btn, "GUI0630"));
    // Under a hidden-box ancestor the in-game visibility is withheld.
    C("TOther", "DOther")->Name = "DWBoxBKGnd";
    Set(*btn, TDControlFields::ControlKind, 0);
    EXPECT_FALSE(TDesignerWindowController::InspectorLists(*btn, "GUI3020"));
}

TEST_F(DesignerWindowTest, TreeClickShowsTheChainAndHidesOtherScreens)
{
    TDesignerWindowController w(*manager);
    TDControl* reg = C("TScene", "DReg");
    w.TreeClicked(manager->Tree().FindByControl(C("TScene", "DLogIn")));
    EXPECT_EQ(WinManager.Selected(), C("TScene", "DLogIn"));
    EXPECT_TRUE(C("TScene", "DLogInBG")->Visible);
    EXPECT_TRUE(C("TScene", "DLogIn")->Visible);
    EXPECT_FALSE(reg->Visible); // another dialog of the login scene
    EXPECT_TRUE(C("TScene", "DLogo")->Visible); // logos stay
    EXPECT_FALSE(C("TOther", "DOther")->Visible); // other top windows are hidden
}

TEST_F(DesignerWindowTest, MenuActionsNeedALoadedFileAndASelection)
{
    TDesignerWindowController w(*manager);
    // Until a layout file is loaded, each action answers with the same message.
    EXPECT_EQ(w.TogglePreview().message, "请先打开GUI文件！");
    EXPECT_EQ(w.InitSelected().message, "请先打开GUI文件！");
    // A loaded layout whose record moves the button.
    TLayoutRecord moved = *manager->FindDefaultRecord("DOtherBtn");
    moved.SetLeft(40);
    // The screens are freed before the loaded records are set and built again, so the rebuilt
    // button takes Left 40.
    manager->FreeScreens();
    manager->SetLoadedRecords({moved});
    // Mark as loaded through a real file round trip.
    const auto dir = std::filesystem::temp_directory_path() / ("dwc_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_EQ(WriteLayoutFile(dir / "l.jui", std::vector<TLayoutRecord> {moved}, "pw", "").status,
              LayoutSaveStatus::Saved);
    ASSERT_EQ(manager->LoadLayoutFile(dir / "l.jui", "pw").status, LayoutReadStatus::Loaded);
    std::filesystem::remove_all(dir);
    manager->SetupBackground();
    manager->BuildAllScreens();
    WinManager.Select(nullptr);
    // Once a layout is loaded, the missing selection gives a different message.
    EXPECT_EQ(w.RevertSelected().message, "请先选择UI！");

    TDControl* btn = C("TOther", "DOtherBtn");
    EXPECT_EQ(btn->Left, 40);
    WinManager.Select(btn);
    // InitSelected puts the table default (0) back, and RevertSelected restores the loaded 40.
    EXPECT_TRUE(w.InitSelected().ok);
    EXPECT_EQ(btn->Left, 0);
    EXPECT_TRUE(w.RevertSelected().ok);
    EXPECT_EQ(btn->Left, 40);
    WinManager.SetDesignMode(true);
    // Each toggle flips design mode, so two toggles turn it off and on again.
    EXPECT_TRUE(w.TogglePreview().ok);
    EXPECT_FALSE(WinManager.DesignMode());
    w.TogglePreview();
    EXPECT_TRUE(WinManager.DesignMode());
}

} // namespace
