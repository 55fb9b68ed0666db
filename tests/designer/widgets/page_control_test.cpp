// Page controls: pages made and freed by the tab count, the tab under a press for top and left
// tabs, the caption geometry of each tab type, presses handled by the screen, the strip and
// captions in their states, Esc and the game-mode drag.

#include <gtest/gtest.h>

#include "designer/editor/gui_manager.h"
#include "designer/editor/layout_record.h"
#include "designer/render/ei_image_draw.h"
#include "designer/widgets/d_page_control.h"
#include "designer/widgets/property_table.h"
#include "widget_harness.h"

namespace uiforge {
namespace {

// Registers the strip pictures before each test. MakeDesk, MakePages and Shown build and inspect
// page controls on top of WidgetFixture.
class PageControlTest : public test::WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // Strip pictures 10..12 (top tabs) and 13, 14 (left tabs), one per selected tab: the
        // selected tab's cell is lighter.
        for (int32_t tab = 0; tab < 3; ++tab) {
            // Each top picture is 120 by 20: three 40-pixel cells, with column 39 of each cell
            // black. In picture 11, x = 50 gives cell 50 / 40 = 1, which equals tab 1, so that
            // pixel takes the lighter colour.
            AddImage(10 + tab, 120, 20, [tab](int x, int) {
                const int cell = x / 40;
                if (x % 40 == 39)
                    return 0xFF000000u;
                return cell == tab ? 0xFFC0A060u : 0xFF604830u;
            });
        }
        for (int32_t tab = 0; tab < 2; ++tab) {
            // Each left picture is 30 by 40: two 20-pixel rows, with row 19 of each black. In
            // picture 14, y = 25 falls in row 1, the lighter one.
            AddImage(13 + tab, 30, 40, [tab](int, int y) {
                if (y % 20 == 19)
                    return 0xFF000000u;
                return y / 20 == tab ? 0xFF60C0A0u : 0xFF306048u;
            });
        }
    }

    TDControl* MakeDesk()
    {
        // The desk is registered as a window so that presses routed through Router reach its
        // children.
        TDControl* desk = Make(nullptr, "desk", 0, 0, 160, 120);
        Manager->AddWindow(desk, true);
        return desk;
    }

    TDPageControl* MakePages(TDControl* parent, const std::string& name, int32_t left, int32_t top, uint8_t tabs)
    {
        // Makes a 120 by 20 strip using picture 10, with the pages below it. The panel starts at y
        // 20 and is 120 by 30, so each page covers 0..120 by 20..50 inside the control.
        auto* pc = Make<TDPageControl>(parent, name, left, top, 120, 20);
        Set(*pc, TDControlFields::FaceIndex, 10);
        Set(*pc, TDPageControlFields::PanelX, 0);
        Set(*pc, TDPageControlFields::PanelY, 20);
        Set(*pc, TDPageControlFields::PanelWidth, 120);
        Set(*pc, TDPageControlFields::PanelHeight, 30);
        // The tab count is set last, so the pages are made with the panel geometry already in
        // place.
        pc->SetTabCount(tabs);
        return pc;
    }

    static std::vector<bool> Shown(const TDPageControl& pc)
    {
        // Collects the visibility of each page in tab order, for comparing with a vector literal.
        std::vector<bool> shown;
        for (int32_t i = 0; i < pc.TabCount; ++i)
            shown.push_back(pc.GetPage(i)->Visible);
        return shown;
    }
};

TEST_F(PageControlTest, NewControlDefaults)
{
    // A control made bare through CreateControl, with no name, position or tabs, shows the class
    // defaults.
    auto* pc = CreateControl<TDPageControl>(Root.get());
    EXPECT_EQ(pc->ControlKind, 20);
    EXPECT_FALSE(pc->Floating);
    EXPECT_EQ(pc->Width, 120);
    EXPECT_EQ(pc->Height, 120);
    EXPECT_EQ(pc->PanelX, 120);
    EXPECT_EQ(pc->PanelY, 0);
    EXPECT_EQ(pc->PanelWidth, 288);
    EXPECT_EQ(pc->PanelHeight, 120);
    EXPECT_TRUE(pc->ShowTabName);
    EXPECT_EQ(pc->TabCount, 0);
    // With no tabs there is no page 0.
    EXPECT_EQ(pc->GetPage(0), nullptr);
    EXPECT_EQ(pc->GetTabNameInc(), 44);
}

TEST_F(PageControlTest, TabCountMakesNamedPagesAndShowsTheFirst)
{
    TDControl* desk = MakeDesk();
    auto* pc = Make<TDPageControl>(desk, "Bag", 10, 10, 120, 20);
    Set(*pc, TDPageControlFields::PanelX, 5);
    Set(*pc, TDPageControlFields::PanelY, 25);
    Set(*pc, TDPageControlFields::PanelWidth, 90);
    Set(*pc, TDPageControlFields::PanelHeight, 40);
    // Counts 11 and 0 are both refused: TabCount stays 0 and no page is made.
    for (uint8_t ignored : {uint8_t(11), uint8_t(0)}) {
        pc->SetTabCount(ignored);
        EXPECT_EQ(pc->TabCount, 0) << int(ignored);
        EXPECT_TRUE(pc->Children.empty());
    }

    pc->SetTabCount(3);
    ASSERT_EQ(pc->TabCount, 3);
    ASSERT_EQ(pc->Children.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        TDControl* page = pc->GetPage(i);
        ASSERT_NE(page, nullptr);
        // Pages are named after the control plus an underscore and their index, so the first is
        // Bag_0. Both the display parent and the owner of each page are the page control.
        EXPECT_EQ(page->Name, "Bag_" + std::to_string(i));
        EXPECT_EQ(page->DParent, pc);
        EXPECT_EQ(page->Owner(), pc);
        // The page rectangle is the panel: left 5, top 25, right 5 + 90 = 95, bottom 25 + 40 = 65.
        EXPECT_EQ(page->GetBoundsRect(), (TRect {5, 25, 95, 65}));
    }
    // Only the first page starts visible.
    EXPECT_EQ(Shown(*pc), (std::vector<bool> {true, false, false}));
    EXPECT_EQ(pc->GetPage(3), nullptr);
    EXPECT_EQ(pc->GetPage(-1), nullptr);

    // The same count again keeps the pages; a new count makes them anew.
    TDControl* first = pc->GetPage(0);
    pc->ShowPage(2);
    // Repeating the count 3 changes nothing: page 0 is the same object and page 2 stays shown.
    pc->SetTabCount(3);
    EXPECT_EQ(pc->GetPage(0), first);
    EXPECT_EQ(Shown(*pc), (std::vector<bool> {false, false, true}));
    // A different count rebuilds the pages. Only two components remain, so the old three were
    // freed, and the first page is shown again.
    pc->SetTabCount(2);
    EXPECT_EQ(pc->TabCount, 2);
    EXPECT_EQ(pc->Children.size(), 2u);
    EXPECT_EQ(pc->Components().size(), 2u);
    EXPECT_EQ(Shown(*pc), (std::vector<bool> {true, false}));
    EXPECT_EQ(pc->GetPage(2), nullptr);

    // ShowPage leaves TabIndex alone and ignores tabs that do not exist.
    Set(*pc, TDPageControlFields::TabIndex, 0);
    // ShowPage changes which page is visible but not TabIndex, which stays 0.
    pc->ShowPage(1);
    EXPECT_EQ(pc->TabIndex, 0);
    // Indices 5 and -1 are out of range and change nothing.
    pc->ShowPage(5);
    pc->ShowPage(-1);
    EXPECT_EQ(Shown(*pc), (std::vector<bool> {false, true}));
    // SwitchToTab, unlike ShowPage, is tested here only for the page it shows.
    pc->SwitchToTab(0);
    EXPECT_EQ(Shown(*pc), (std::vector<bool> {true, false}));
}

TEST_F(PageControlTest, PressSelectsTheTabUnderThePointer)
{
    TDControl* desk = MakeDesk();
    // The control spans x 4..154 and y 6..106. The panel sits at x 145 and is 5 wide, so the pages
    // stay away from the press points.
    auto* pc = Make<TDPageControl>(desk, "pc", 4, 6, 150, 100);
    // The pages lie beside the presses.
    Set(*pc, TDPageControlFields::PanelX, 145);
    Set(*pc, TDPageControlFields::PanelY, 0);
    Set(*pc, TDPageControlFields::PanelWidth, 5);
    Set(*pc, TDPageControlFields::PanelHeight, 5);
    pc->SetTabCount(3);
    PaintFrame();
    struct TCase {
        TTabType Type;
        int32_t NameOrigin; // name left for top tabs, name top for left tabs
        int32_t Spacing;
        int32_t Offset; // X - Left for top tabs, Y - Top for left tabs
        int32_t Expected; // -1: the tab stays
    };
    // The rows fit tab = (d - s) / spacing for a press with d > s. For left tabs with s = 8,
    // offset 52 gives 44 / 44 = 1 and offset 51 gives 43 / 44 = 0. For top tabs with s = 0, offset
    // 140 gives 3, past the three tabs.
    const TCase cases[] = {
        // Top tabs, name left 6, spacing 44: s = 0.
        {TTabType::tpTop, 6, 44, 50, 1},
        {TTabType::tpTop, 6, 44, 1, 0},
        {TTabType::tpTop, 6, 44, 0, -1}, // d must exceed s
        {TTabType::tpTop, 6, 44, 131, 2},
        {TTabType::tpTop, 6, 44, 140, -1}, // past the last tab
        // Left tabs, name top 30, spacing 44: s = 8.
        {TTabType::tpLeft, 30, 44, 9, 0},
        {TTabType::tpLeft, 30, 44, 51, 0},
        {TTabType::tpLeft, 30, 44, 52, 1},
        {TTabType::tpLeft, 30, 44, 8, -1},
        {TTabType::tpLeft, 30, 44, 99, 2},
        // No spacing: no tab has a width, and nothing divides by it.
        {TTabType::tpTop, 6, 0, 5, -1},
        {TTabType::tpLeft, 6, 0, 5, -1},
        {TTabType::tpTop, 6, -44, 5, -1},
    };
    for (const TCase& c : cases) {
        // Each row sets the type first, then the spacing and the origin that belong to that type.
        Set(*pc, TDPageControlFields::TabType, c.Type);
        pc->SetTabNameInc(c.Spacing);
        if (c.Type == TTabType::tpTop)
            pc->SetTabNameLeft(c.NameOrigin);
        else
            pc->SetTabNameTop(c.NameOrigin);
        pc->SwitchToTab(0);
        if (c.Expected == 0)
            pc->SwitchToTab(2); // so that a switch to 0 shows
        // before is the tab that must stay when the press hits no tab.
        const int32_t before = pc->TabIndex;
        // Top-tab presses run along the strip at y 10, offset from the control's left at 4.
        // Left-tab presses run down x 10, offset from its top at 6.
        const int32_t x = c.Type == TTabType::tpTop ? 4 + c.Offset : 10;
        const int32_t y = c.Type == TTabType::tpTop ? 10 : 6 + c.Offset;
        Router->MousePressed(TMouseButton::mbLeft, ssLeft, x, y, false);
        // Every press captures the mouse and sets Downed, even one that hits no tab; the release
        // drops both.
        EXPECT_TRUE(pc->Downed);
        EXPECT_EQ(Manager->Capture(), pc);
        Router->MouseReleased(TMouseButton::mbLeft, 0, x, y);
        EXPECT_FALSE(pc->Downed);
        EXPECT_EQ(Manager->Capture(), nullptr);
        const int32_t expected = c.Expected < 0 ? before : c.Expected;
        EXPECT_EQ(pc->TabIndex, expected) << int(c.Type) << " offset " << c.Offset << " spacing " << c.Spacing;
        // Only the page of the expected tab is visible.
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(pc->GetPage(i)->Visible, i == expected) << "offset " << c.Offset << " page " << i;
    }
}

TEST_F(PageControlTest, ScreenHandlerReplacesTheTabSwitch)
{
    TDControl* desk = MakeDesk();
    TDPageControl* pc = MakePages(desk, "pc", 0, 0, 3);
    int presses = 0;
    // With a handler assigned, the handler takes the presses in place of the tab switch. One press
    // and release call it twice, and the tab at x 60 is not selected.
    pc->OnMouseDown = [&](TDControl*, TMouseButton, TShiftState, int32_t, int32_t) { ++presses; };
    PaintFrame();
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 60, 5, false);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 60, 5);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(pc->TabIndex, 0);
    EXPECT_EQ(Shown(*pc), (std::vector<bool> {true, false, false}));
    // A disabled control takes no press.
    pc->OnMouseDown = nullptr;
    // When disabled and without a handler, the control stays on tab 0 after the press.
    pc->SetEnabled(false);
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 60, 5, false);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 60, 5);
    EXPECT_EQ(pc->TabIndex, 0);
}

TEST_F(PageControlTest, CaptionGeometryFollowsTheTabType)
{
    auto* pc = CreateControl<TDPageControl>(Root.get());
    // TabNameLeft and GUI1003 write the top-tab fields while TabType is top.
    ASSERT_TRUE(SetProperty(*pc, "TabNameLeft", int64_t(20)));
    ASSERT_TRUE(SetProperty(*pc, "GUI1003", int64_t(50)));
    EXPECT_EQ(pc->TopTabNameLeft, 20);
    EXPECT_EQ(pc->TopTabNameInc, 50);
    // After GUI1004 = 1 switches to left tabs, the same two properties read the left-tab values 6
    // and 44, while the top-tab fields keep 20 and 50.
    ASSERT_TRUE(SetProperty(*pc, "GUI1004", int64_t(1)));
    EXPECT_EQ(pc->TabType, TTabType::tpLeft);
    EXPECT_EQ(std::get<int64_t>(*GetProperty(*pc, "TabNameLeft")), 6);
    EXPECT_EQ(std::get<int64_t>(*GetProperty(*pc, "GUI1003")), 44);
    // GUI1002 writes the left-tab name top and leaves the top-tab one at 6.
    ASSERT_TRUE(SetProperty(*pc, "GUI1002", int64_t(30)));
    EXPECT_EQ(pc->LeftTabNameTop, 30);
    EXPECT_EQ(pc->TopTabNameTop, 6);
    // Tab type 2 is refused.
    EXPECT_FALSE(SetProperty(*pc, "GUI1004", int64_t(2)));

    // Tab count through the property: the setter's rules apply.
    ASSERT_TRUE(SetProperty(*pc, "TabCount", int64_t(4)));
    EXPECT_EQ(pc->Children.size(), 4u);
    // The property reports success for 11, yet the setter refuses that count and it stays 4.
    ASSERT_TRUE(SetProperty(*pc, "TabCount", int64_t(11)));
    EXPECT_EQ(pc->TabCount, 4);
    // The captions as lines; Downed is read-only.
    ASSERT_TRUE(SetProperty(*pc, "TabName", std::string("a\r\nbb\nc")));
    EXPECT_EQ(pc->TabName, (std::vector<std::string> {"a", "bb", "c"}));
    EXPECT_EQ(std::get<std::string>(*GetProperty(*pc, "TabName")), "a\r\nbb\r\nc\r\n");
    EXPECT_FALSE(SetProperty(*pc, "Downed", int64_t(1)));
    // GUI1000 is ShowTabName: writing 0 turns it off.
    ASSERT_TRUE(SetProperty(*pc, "GUI1000", int64_t(0)));
    EXPECT_FALSE(pc->ShowTabName);
}

TEST_F(PageControlTest, EscHidesOnlyWithEscExit)
{
    TDControl* desk = MakeDesk();
    TDPageControl* pc = MakePages(desk, "pc", 0, 0, 2);
    int closes = 0;
    pc->OnEscClose = [&] { ++closes; };
    // Without EscExit the control neither closes nor hides.
    EXPECT_FALSE(pc->EscClose());
    EXPECT_TRUE(pc->Visible);
    Set(*pc, TDPageControlFields::EscExit, true);
    // Mouse focus is taken first so the test can see the close drop it.
    pc->SetMouseFocus();
    // With EscExit, Esc hides the control, calls OnEscClose once and drops the mouse focus;
    // showing the control again gives the focus back.
    EXPECT_TRUE(pc->EscClose());
    EXPECT_FALSE(pc->Visible);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Manager->MouseFocus(), nullptr);
    pc->SetVisible(true);
    EXPECT_EQ(Manager->MouseFocus(), pc);
}

TEST_F(PageControlTest, DragsOnlyWhenFloating)
{
    TDControl* desk = MakeDesk();
    TDPageControl* pc = MakePages(desk, "pc", 10, 10, 2);
    // Presses at (100, 15), inside the strip spanning 10..130 by 10..30, then moves by (6, 4) and
    // releases.
    const auto drag = [&] {
        Router->MousePressed(TMouseButton::mbLeft, ssLeft, 100, 15, false);
        Router->MouseMoved(ssLeft, 106, 19);
        Router->MouseReleased(TMouseButton::mbLeft, 0, 106, 19);
    };
    PaintFrame();
    // A control that is not floating does not move.
    drag();
    EXPECT_EQ(pc->GetBoundsRect().Left, 10);
    // Design mode alone does not drag a page control.
    Manager->SetDesignMode(true);
    drag();
    EXPECT_EQ(pc->GetBoundsRect().Left, 10);
    Manager->SetDesignMode(false);
    // A floating control moves by the pointer's (6, 4), so {10, 10, 130, 30} becomes {16, 14, 136,
    // 34}, and LastX keeps the last pointer x, 106.
    Set(*pc, TDControlFields::Floating, true);
    drag();
    EXPECT_EQ(pc->GetBoundsRect(), (TRect {16, 14, 136, 34}));
    EXPECT_EQ(pc->LastX, 106);
}

TEST_F(PageControlTest, StripCaptionsAndPagesInTheirStates)
{
    // The text drawer takes the canvas textures and a callback that returns 0.
    TEiImageDraw draw(Canvas->Textures(), [] { return 0u; });
    draw.Initialize();
    Canvas->SetOutlinedText(&draw); // the captions come with the canvas
    TDControl* desk = MakeDesk();
    // Top tabs on tab 1, with a marker on each page.
    TDPageControl* top = MakePages(desk, "top", 2, 2, 3);
    top->SetTabName({"A", "B", "C"});
    top->SetTabNameLeft(14);
    top->SetTabNameTop(3);
    top->SetTabNameInc(40);
    for (int32_t i = 0; i < 3; ++i) {
        // Marks at x 10, 40 and 70 on pages 0, 1 and 2 let the golden image show which page is
        // visible.
        auto* mark = Make(top->GetPage(i), "mark", 10 + 30 * i, 5, 12, 12);
        Set(*mark, TDControlFields::FaceIndex, 1);
    }
    top->SwitchToTab(1);
    // Left tabs over a vertical strip (pictures 13, 14), on tab 1.
    TDPageControl* left = MakePages(desk, "left", 126, 2, 2);
    left->SetWidth(30);
    left->SetHeight(40);
    Set(*left, TDControlFields::FaceIndex, 13);
    Set(*left, TDPageControlFields::TabType, TTabType::tpLeft);
    left->SetTabName({"X", "Y"});
    left->SetTabNameLeft(10);
    left->SetTabNameTop(4);
    left->SetTabNameInc(20);
    left->SwitchToTab(1);
    // Captions hidden.
    TDPageControl* hidden = MakePages(desk, "hidden", 2, 56, 2);
    // This control has two tabs but one caption, with captions switched off.
    hidden->SetTabName({"Z"});
    Set(*hidden, TDPageControlFields::ShowTabName, false);
    hidden->SwitchToTab(1);
    PaintFrame();
    ExpectGolden("page_control_states");

    // The design-mode frame adds the selection of left and hides hidden from the game view.
    Manager->SetDesignMode(true);
    Manager->Select(left);
    Set(*hidden, TDControlFields::GameVisible, false);
    PaintFrame();
    ExpectGolden("page_control_design");
    // Clears the pointer to draw that was handed to the canvas above, before draw goes out of
    // scope.
    Canvas->SetOutlinedText(nullptr);
}

TEST_F(PageControlTest, LayoutRecordKeepsTheTabGeometryAndEndsOnTheFirstTab)
{
    // A GUI manager over an empty screen registry supplies the record writer and reader.
    TScreenRegistry registry;
    TGuiManager manager(registry);
    // What the screen makes: the count and the captions.
    const auto make = [&] {
        auto* pc = CreateControl<TDPageControl>(Root.get());
        pc->Name = "pc";
        pc->SetTabCount(3);
        pc->SetTabName({"\xBC\xD7", "B", "C"}); // GBK first caption
        return pc;
    };
    TDPageControl* fresh = make();
    TLayoutRecord defaults;
    // defaults is the record of an untouched control, and written must differ from it.
    TGuiManager::RecordFromControl(*fresh, defaults);
    TDPageControl* source = make();
    Set(*source, TDPageControlFields::LeftTabNameLeft, 1);
    Set(*source, TDPageControlFields::LeftTabNameTop, 2);
    Set(*source, TDPageControlFields::TopTabNameLeft, 3);
    Set(*source, TDPageControlFields::TopTabNameTop, 4);
    Set(*source, TDPageControlFields::TopTabNameInc, 50);
    Set(*source, TDPageControlFields::LeftTabNameInc, 60);
    Set(*source, TDPageControlFields::TabType, TTabType::tpLeft);
    Set(*source, TDPageControlFields::PanelX, -5);
    Set(*source, TDPageControlFields::PanelY, 7);
    Set(*source, TDPageControlFields::PanelWidth, 200);
    Set(*source, TDPageControlFields::PanelHeight, 90);
    Set(*source, TDPageControlFields::ShowTabName, false);
    TLayoutRecord written;
    TGuiManager::RecordFromControl(*source, written);
    EXPECT_FALSE(written == defaults);
    // Byte 772 holds the tab count, 3, and byte 773 the tab type, 1 for left tabs.
    EXPECT_EQ(written.U8At(772), 3);
    EXPECT_EQ(written.U8At(773), 1);
    EXPECT_EQ(written.U8At(1806), 1); // names hidden
    // The top and left caption spacings are 32-bit values at 760 and 764.
    EXPECT_EQ(written.I32At(760), 50);
    EXPECT_EQ(written.I32At(764), 60);
    // Captions lie 101 bytes apart from 792, so caption 2 starts at 792 + 202 = 994. Caption 3 is
    // empty because there are only three captions.
    EXPECT_EQ(written.TextAt(792), "\xBC\xD7");
    EXPECT_EQ(written.TextAt(792 + 2 * 101), "C");
    EXPECT_EQ(written.TextAt(792 + 3 * 101), "");

    // Page 2 is shown before the apply, so showing the first page afterwards comes from
    // ApplyKindFields itself.
    fresh->ShowPage(2);
    manager.ApplyKindFields(*fresh, written);
    TLayoutRecord again;
    TGuiManager::RecordFromControl(*fresh, again);
    // Writing, applying and writing again gives the same record.
    EXPECT_TRUE(again == written);
    EXPECT_EQ(Shown(*fresh), (std::vector<bool> {true, false, false}));

    // The tab index is applied and then reset; the count and the captions are never applied;
    // an unknown tab type becomes top tabs.
    TLayoutRecord other = written;
    // Tab index 2 is applied and then reset to 0. The count 5 and caption Q are ignored, and type
    // byte 9 becomes top tabs.
    other.SetTabIndex(2);
    other.SetTabCount(5);
    other.SetTabName(0, "Q");
    other.SetU8At(773, 9);
    Set(*fresh, TDPageControlFields::TabIndex, 1);
    fresh->ShowPage(1);
    manager.ApplyKindFields(*fresh, other);
    EXPECT_EQ(fresh->TabIndex, 0);
    EXPECT_EQ(Shown(*fresh), (std::vector<bool> {true, false, false}));
    EXPECT_EQ(fresh->TabCount, 3);
    EXPECT_EQ(fresh->TabName[0], "\xBC\xD7");
    EXPECT_EQ(fresh->TabType, TTabType::tpTop);

    // Restoring the defaults of a window brings its page control back to the first tab.
    TDControl* window = Make(nullptr, "win", 0, 0, 100, 100);
    auto* inner = CreateControl<TDPageControl>(window);
    inner->Name = "inner";
    inner->SetTabCount(4);
    // Both controls are registered so that RestoreDefaults on the window reaches the page control
    // inside it.
    manager.Register(window);
    manager.Register(inner);
    inner->SwitchToTab(3);
    manager.RestoreDefaults(window);
    EXPECT_EQ(inner->TabIndex, 0);
    EXPECT_EQ(Shown(*inner), (std::vector<bool> {true, false, false, false}));

    // Only the first ten captions have room in the record.
    std::vector<std::string> names(12, "t");
    names[9] = "ten";
    source->SetTabName(names);
    TLayoutRecord many;
    TGuiManager::RecordFromControl(*source, many);
    EXPECT_EQ(many.TabName(9), "ten");
    EXPECT_EQ(many.U8At(1804), 0);
}

} // namespace
} // namespace uiforge
