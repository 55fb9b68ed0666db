// The character window: pages by the tree's selection, the hot-key radio group, page turning,
// the guild label tied to the equipment page and the model painter.
#include "tests/designer/screens/character_fixture.h"

#include "../render/canvas_fixture.h"
#include "../widgets/widget_harness.h"
#include "designer/editor/designer_window_controller.h"
#include "designer/screens/character/character_common.h"
#include "designer/screens/character/state_dlg.h"
#include "designer/screens/character/user_state_ex.h"

namespace uiforge::test {
namespace {

// Builds only the character window. A missing widget class fails the test rather than skipping it.
class CharacterWindow : public CharacterScreenFixture {
protected:
    void SetUp() override
    {
        CharacterScreenFixture::SetUp();
        const std::string missing = MissingClass({"TDStateDlg"});
        if (!missing.empty())
            GTEST_FAIL() << "widget class not registered: " << missing;
        Build({"TDStateDlg"});
        Dlg = Screen<TDStateDlg>("TDStateDlg");
    }
    // The designer's walk: every link of the chain whose parent is the page control.
    void SelectInTree(std::string_view name)
    {
        // Walks from the named control up the DParent chain. Only the ancestor whose parent is
        // StatePageControl, which is the page tab holding the control, is selected. Controls
        // outside the pages select nothing.
        for (TDControl* c = Find("TDStateDlg", name); c != nullptr; c = c->DParent)
            if (c->DParent == Find("TDStateDlg", "StatePageControl"))
                Dlg->SelectControl(c);
    }
    // Returns the index of the one visible page among StatePageControl_0 to _5, -1 when none is
    // visible, and 99 as soon as a second visible page is found. For example, pages 2 and 4
    // visible gives 99.
    int ShownPage() const
    {
        int shown = -1;
        for (int i = 0; i < 6; ++i)
            if (Find("TDStateDlg", "StatePageControl_" + std::to_string(i))->Visible)
                shown = shown == -1 ? i : 99; // more than one page shown is a fault
        return shown;
    }
    TDStateDlg* Dlg = nullptr;
};

// After building, page 0 is shown, DKsF1 is the only hot key held down, and no DKsConF key is
// down. The window and the key-selection dialog sit at their default places.
TEST_F(CharacterWindow, StartsOnTheEquipmentPageWithF1Pressed)
{
    EXPECT_EQ(ShownPage(), 0);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(Button("TDStateDlg", "DKsF" + std::to_string(k))->StayDown, k == 1);
        EXPECT_FALSE(Button("TDStateDlg", "DKsConF" + std::to_string(k))->StayDown);
    }
    EXPECT_EQ(Find("TDStateDlg", "DStateWin")->Left, 329);
    EXPECT_EQ(Find("TDStateDlg", "DStateWin")->Top, 169);
    EXPECT_EQ(Find("TDStateDlg", "DKeySelDlg")->Left, 296);
    EXPECT_EQ(Find("TDStateDlg", "DKeySelDlg")->Top, 283);
}

TEST_F(CharacterWindow, SlotTagsAndGameVisibility)
{
    // Expected Tag and GameVisible value for one named control.
    struct TCase {
        const char* Name;
        int32_t Tag;
        bool InGame;
    };
    // God-bless tags run 29 plus the number (DBGodBless1 30, DBGodBless12 41), while DBGodBless6Ex
    // carries 0. Controls marked false are not visible in the game.
    const TCase cases[] = {
        {"DSWWeapon", 0, true},  {"DSWFace", 55, true},     {"DSWArmRingR", 5, true},   {"DFSWArmRingL", 6, true},
        {"DSWHorse", 15, true},  {"DBGodBless1", 30, true}, {"DBGodBless12", 41, true}, {"DBGodBless6Ex", 0, true},
        {"DMyTitle", 6, true},   {"DTitle6", 5, false},     {"DStMag6", 5, true},       {"Hum_DButton_9", 0, false},
        {"DPrevPage", 0, false}, {"DNextPage", 0, false},
    };
    for (const TCase& c : cases) {
        TDControl* control = Find("TDStateDlg", c.Name);
        ASSERT_NE(control, nullptr) << c.Name;
        EXPECT_EQ(control->Tag, c.Tag) << c.Name;
        EXPECT_EQ(control->GameVisible, c.InGame) << c.Name;
    }
    // The page arrows are hidden in the preview as well.
    EXPECT_FALSE(Find("TDStateDlg", "DPrevPage")->Visible);
    // The custom buttons stand right of the page, partly outside the window.
    EXPECT_EQ(Find("TDStateDlg", "Hum_DButton_3")->Left, 329);
    EXPECT_EQ(Find("TDStateDlg", "Hum_DButton_3")->Top, 105);
}

TEST_F(CharacterWindow, SelectingAControlShowsItsPage)
{
    // Runs in order. The last case leaves page 3 shown, which the check after the loop relies on.
    const std::pair<const char*, int> cases[] = {
        {"PG2_HPV", 2},     {"DSWRingL", 0},         {"DTitle3", 4},
        {"DStPageInfo", 5}, {"chbShowShiZhuang", 1}, {"AttValControlInfo", 3},
    };
    for (auto [name, page] : cases) {
        SelectInTree(name);
        EXPECT_EQ(ShownPage(), page) << name;
    }
    // Controls outside the pages change nothing.
    Dlg->SelectControl(Find("TDStateDlg", "DCloseState"));
    Dlg->SelectControl(nullptr);
    EXPECT_EQ(ShownPage(), 3);
}

// Goes through the window controller as a tree-view click does. Selecting a hot-key node holds
// that button down and releases DKsF1.
TEST_F(CharacterWindow, TreeSelectionShowsThePageAndPressesTheHotKey)
{
    TDesignerWindowController controller(*Manager);
    controller.TreeClicked(Manager->Tree().FindByName("PG2_HPV"));
    EXPECT_EQ(ShownPage(), 2);
    controller.TreeClicked(Manager->Tree().FindByName("DSWRingL"));
    EXPECT_EQ(ShownPage(), 0);
    controller.TreeClicked(Manager->Tree().FindByName("DKsF5"));
    EXPECT_TRUE(Button("TDStateDlg", "DKsF5")->StayDown);
    EXPECT_FALSE(Button("TDStateDlg", "DKsF1")->StayDown);
}

TEST_F(CharacterWindow, AHotKeyButtonIsTheOnlyOnePressed)
{
    // The DKsF and DKsConF buttons form one radio group across both rows. Selecting DKsConF3 twice
    // leaves it the only button down, and the page stays 0.
    Dlg->SelectControl(Find("TDStateDlg", "DKsConF3"));
    Dlg->SelectControl(Find("TDStateDlg", "DKsConF3"));
    for (int k = 1; k <= 8; ++k) {
        EXPECT_FALSE(Button("TDStateDlg", "DKsF" + std::to_string(k))->StayDown);
        EXPECT_EQ(Button("TDStateDlg", "DKsConF" + std::to_string(k))->StayDown, k == 3);
    }
    EXPECT_EQ(ShownPage(), 0);
}

// Page turning wraps: PrevPage from page 0 shows page 5, and NextPage from page 5 shows page 0.
TEST_F(CharacterWindow, ArrowsTurnPagesAroundBothEnds)
{
    Dlg->PrevPage();
    EXPECT_EQ(ShownPage(), 5);
    Dlg->NextPage();
    EXPECT_EQ(ShownPage(), 0);
    Dlg->NextPage();
    EXPECT_EQ(ShownPage(), 1);
}

// Adds a software canvas of 1024x768 and two white 8x8 textures at image indexes 2490 and 2491.
class CharacterPainters : public CharacterWindow {
protected:
    void SetUp() override
    {
        CharacterWindow::SetUp();
        // Returns early when the base set-up skipped the test, so no canvas is started for it.
        if (IsSkipped())
            return;
        canvas_.Start(1024, 768);
        for (int index : {2490, 2491})
            images_.Entries[index].Texture =
                canvas_.MakeTexture(8, 8, D3DFMT_A8R8G8B8, [](int, int) { return 0xFFFFFFFFu; });
        // The lambda ignores the library number, so every library lookup resolves to these test
        // images.
        Manager->ImageLibraries = [this](int32_t) -> TImageSource* { return &images_; };
    }
    void TearDown() override
    {
        // Stops the canvas before the base fixture tears down the screens, the reverse of the
        // set-up order.
        canvas_.Stop();
        CharacterWindow::TearDown();
    }
    // Paints the model window alone; gives the surface x of the picture drawn, or -1.
    int PaintModelAt(TDControl* model)
    {
        // Clears the engine's record first so only this paint's quads are seen. The result is the
        // x of the first vertex of the last quad.
        canvas_.Engine->ClearRecord();
        model->OnDirectPaint(model, *canvas_.Canvas);
        return canvas_.Engine->Quads.empty() ? -1 : int(canvas_.Engine->Quads.back().v[0].x);
    }

    TCanvasHost canvas_;
    TTestImages images_;
};

// Each selection of the model window flips its Tag between 0 and 1. Frame 1 is drawn 2 pixels
// right of frame 0: at x, then x + 2, then x again.
TEST_F(CharacterPainters, ModelWindowAlternatesTwoFramesByItsTag)
{
    TDControl* model = Find("TDStateDlg", "DSNoDress");
    const int x = model->ToScreenX(model->Left);
    EXPECT_EQ(PaintModelAt(model), x);
    Manager->SelectControlInTree(model); // a click in the preview
    EXPECT_EQ(model->Tag, 1);
    EXPECT_EQ(PaintModelAt(model), x + 2);
    Manager->SelectControlInTree(model);
    EXPECT_EQ(PaintModelAt(model), x);
    EXPECT_EQ(model->Tag, 0);
}

TEST_F(CharacterPainters, ModelTagsFromAFileFallBackToTheFirstFrame)
{
    TDControl* model = Find("TDStateDlg", "DFSNoDress");
    // Out-of-range tags, including both int32 extremes, are reset to 0 by the paint itself.
    for (int32_t tag : {7, -3, INT32_MAX, INT32_MIN}) {
        model->Tag = tag;
        PaintModelAt(model);
        EXPECT_EQ(model->Tag, 0) << tag;
    }
    // A face index with no picture draws nothing.
    Set(*model, TDControlFields::FaceIndex, 100000);
    EXPECT_EQ(PaintModelAt(model), -1);
}

// Painting DStateWin sets the guild-rank label's visibility from the current page. On page 1 it
// hides the label even after the label was shown, and back on page 0 it shows it again.
TEST_F(CharacterPainters, GuildRankLabelFollowsTheEquipmentPage)
{
    TDControl* win = Find("TDStateDlg", "DStateWin");
    TDControl* label = Find("TDStateDlg", "DLGuildRank1");
    Dlg->NextPage();
    label->SetVisible(true); // the operator shows it
    win->OnDirectPaint(win, *canvas_.Canvas);
    EXPECT_FALSE(label->Visible);
    Dlg->PrevPage();
    win->OnDirectPaint(win, *canvas_.Canvas);
    EXPECT_TRUE(label->Visible);
}

// A loaded record moves DStateWin to (12, 34). DKeySelDlg keeps its default left of 296, so it
// does not follow the window.
TEST_F(CharacterWindow, ALoadedPlaceOfTheWindowIsKept)
{
    TLayoutRecord moved = *Manager->FindDefaultRecord("DStateWin");
    moved.SetLeft(12);
    moved.SetTop(34);
    Build({"TDStateDlg"}, {moved});
    EXPECT_EQ(Find("TDStateDlg", "DStateWin")->Left, 12);
    EXPECT_EQ(Find("TDStateDlg", "DStateWin")->Top, 34);
    EXPECT_EQ(Find("TDStateDlg", "DKeySelDlg")->Left, 296);
}

// ---- the other player's equipment window ----

class EquipmentWindow : public CharacterScreenFixture {
protected:
    // Builds only the other player's equipment window. A missing widget class fails the test
    // rather than skipping it.
    void SetUp() override
    {
        CharacterScreenFixture::SetUp();
        const std::string missing = MissingClass({"TDUserStateEx"});
        if (!missing.empty())
            GTEST_FAIL() << "widget class not registered: " << missing;
        Build({"TDUserStateEx"});
        Win = Screen<TDUserStateEx>("TDUserStateEx");
    }
    // Same walk as the character window's, but the pages hang under UserControl.
    void SelectInTree(std::string_view name)
    {
        for (TDControl* c = Find("TDUserStateEx", name); c != nullptr; c = c->DParent)
            if (c->DParent == Find("TDUserStateEx", "UserControl"))
                Win->SelectControl(c);
    }
    TDUserStateEx* Win = nullptr;
};

// Selecting a helmet on page 1 hides page 0 and the guild label. Selecting the weapon on page 0
// brings both back.
TEST_F(EquipmentWindow, SelectionShowsThePageAndTheGuildLabelFollowsPageZero)
{
    TDControl* label = Find("TDUserStateEx", "DLGuildRank2");
    SelectInTree("DFHelmetUS1");
    EXPECT_TRUE(Find("TDUserStateEx", "UserControl_1")->Visible);
    EXPECT_FALSE(Find("TDUserStateEx", "UserControl_0")->Visible);
    EXPECT_FALSE(label->Visible);
    SelectInTree("DWeaponUS1");
    EXPECT_TRUE(Find("TDUserStateEx", "UserControl_0")->Visible);
    EXPECT_TRUE(label->Visible);
}

// GetModelWindow gives the bare model on tab 0, the fashion model on tab 1 and the bare one again
// on tab 2. Turning wraps at both ends: tab 2 to 0, and 0 to 2.
TEST_F(EquipmentWindow, ModelWindowInViewFollowsTheActiveTab)
{
    TDControl* bare = Find("TDUserStateEx", "DNoDressUS1");
    TDControl* fashion = Find("TDUserStateEx", "DFNoDressUS1");
    EXPECT_EQ(Win->GetModelWindow(), bare);
    Win->NextPage();
    EXPECT_EQ(Win->GetModelWindow(), fashion);
    Win->NextPage();
    EXPECT_EQ(Win->GetModelWindow(), bare);
    Win->NextPage(); // from the last tab back to the first
    EXPECT_TRUE(Find("TDUserStateEx", "UserControl_0")->Visible);
    Win->PrevPage();
    EXPECT_TRUE(Find("TDUserStateEx", "UserControl_2")->Visible);
}

// These tags differ from the character window: the weapon is 1 instead of 0, and the arm rings are
// swapped (R 6, L 5 here against 5 and 6 there).
TEST_F(EquipmentWindow, SlotTagsDifferFromTheCharacterWindow)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"DWeaponUS1", 1},   {"DDressUS1", 0}, {"DHelmetUS1", 4}, {"DDunPaiUS1", 16},      {"DArmRingRUS1", 6},
        {"DArmRingLUS1", 5}, {"DRingRUS1", 8}, {"DFRingLUS1", 7}, {"DBGodBless12US1", 41}, {"DTitle6US1", 5},
    };
    for (auto [name, tag] : cases)
        EXPECT_EQ(Find("TDUserStateEx", name)->Tag, tag) << name;
}

// DUserState1 sits at (292, 0). DSWBrxaUS1 hangs under the grouping window FGUITEMP2, and
// DSWBrxaUS1Ex starts at left 640.
TEST_F(EquipmentWindow, DefaultPlacesOnTheWidePreview)
{
    EXPECT_EQ(Find("TDUserStateEx", "DUserState1")->Left, 292);
    EXPECT_EQ(Find("TDUserStateEx", "DUserState1")->Top, 0);
    EXPECT_EQ(Find("TDUserStateEx", "DSWBrxaUS1")->DParent->Name, "FGUITEMP2");
    EXPECT_EQ(Find("TDUserStateEx", "DSWBrxaUS1Ex")->Left, 640);
}

} // namespace
} // namespace uiforge::test
