// Focus, capture, key routing and modality through the window manager.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widget_harness.h"

namespace uiforge {
namespace {

using Events = std::vector<std::string>;

class FocusCaptureTest : public test::WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        Window = Make(nullptr, "win", 10, 10, 100, 80);
        Edit1 = Make<test::TTestEdit>(Window, "e1", 5, 5, 40, 12);
        Edit2 = Make<test::TTestEdit>(Window, "e2", 5, 25, 40, 12);
        Edit3 = Make<test::TTestEdit>(Window, "e3", 5, 45, 40, 12);
        Button = Make(Window, "btn", 60, 5, 30, 20);
        Manager->AddWindow(Window, true);
        for (TDControl* c : {Window, Edit1, Edit2, Edit3, Button})
            Watch(c);
        // A new control counts as hidden by its parent until a visibility change shows it, and
        // the hit test reads the clip rectangles of the last paint.
        Window->SetVisible(false);
        Window->SetVisible(true);
        PaintFrame();
    }

    TDControl* Window = nullptr;
    TDControl* Edit1 = nullptr;
    TDControl* Edit2 = nullptr;
    TDControl* Edit3 = nullptr;
    TDControl* Button = nullptr;
};

TEST_F(FocusCaptureTest, PressOnAnEditGivesMouseAndKeyFocusAndAnotherPressTakesTheKeyFocusAway)
{
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 20, 20, false); // e1 at surface (15..55, 15..27)
    Router->MouseReleased(TMouseButton::mbLeft, 0, 20, 20);
    EXPECT_EQ(Manager->MouseFocus(), Edit1);
    EXPECT_EQ(Manager->Focused(), Edit1);
    Log.clear();
    // The button takes the mouse focus; the edit loses the key focus (LoseFocusOnClick).
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 75, 20, false);
    EXPECT_EQ(Manager->MouseFocus(), Button);
    EXPECT_EQ(Manager->Focused(), nullptr);
    EXPECT_EQ(Log, (Events {"btn:MouseDown(65,10)", "e1:Leave"}));
}

TEST_F(FocusCaptureTest, TabMovesTheFocusThroughTheVisibleEditsAndTheTabStillArrives)
{
    Edit1->SetFocused();
    Edit2->SetVisible(false);
    Log.clear();
    Router->KeyPressed(VK_TAB, 0, "\t");
    EXPECT_EQ(Manager->Focused(), Edit3);
    // The Tab character goes to the key-down control e1, whose base KeyPress takes keys only
    // while it holds the focus.
    EXPECT_EQ(Log, (Events {"e1:KeyDown(9)", "e1:Leave", "e3:Enter"}));
    Router->KeyReleased(VK_TAB, 0);
    EXPECT_EQ(Manager->KeyDownControl(), nullptr);
    Log.clear();
    Router->KeyPressed(VK_TAB, 0, "\t"); // wraps to the first visible edit
    EXPECT_EQ(Manager->Focused(), Edit1);
    EXPECT_EQ(Log, (Events {"e3:KeyDown(9)", "e3:Leave", "e1:Enter"}));
    Router->KeyReleased(VK_TAB, 0);
    // Without a key-down control the character goes to the focus control.
    Log.clear();
    char c = 'x';
    EXPECT_TRUE(Manager->KeyPress(c));
    EXPECT_EQ(Log, Events {"e1:KeyPress(120)"});
}

TEST_F(FocusCaptureTest, KeysReachOnlyAUsableFocusControl)
{
    Edit1->SetFocused();
    Edit1->SetEnabled(false);
    Log.clear();
    uint16_t key = 'A';
    EXPECT_FALSE(Manager->KeyDown(key, 0));
    EXPECT_EQ(Manager->Focused(), nullptr); // an unusable focus is cleared when a key arrives
    EXPECT_EQ(Log, Events {"e1:Leave"});
    char c = 'a';
    EXPECT_FALSE(Manager->KeyPress(c));
}

TEST_F(FocusCaptureTest, EscAfterTheEditsKeyDownClosesTheFirstClosingWindow)
{
    struct TClosing : test::TTestWindow {
        using TTestWindow::TTestWindow;
        bool EscClose() override
        {
            SetVisible(false);
            return true;
        }
    };
    auto* closing = Make<TClosing>(nullptr, "closing", 0, 0, 10, 10);
    Manager->AddWindow(closing, true);
    Edit1->SetFocused();
    Log.clear();
    uint16_t key = VK_ESCAPE;
    EXPECT_TRUE(Manager->KeyDown(key, 0));
    EXPECT_EQ(Log, Events {"e1:KeyDown(27)"});
    EXPECT_TRUE(Window->Visible); // its EscClose closes nothing
    EXPECT_FALSE(closing->Visible);
}

TEST_F(FocusCaptureTest, CapturedControlGetsEveryMoveInItsParentsCoordinates)
{
    std::vector<std::pair<int, int>> moves;
    Button->OnMouseMove = [&](TDControl*, TShiftState, int32_t x, int32_t y) { moves.emplace_back(x, y); };
    Manager->MouseDown(TMouseButton::mbLeft, ssLeft, 75, 20);
    ASSERT_EQ(Manager->Capture(), Button);
    EXPECT_EQ(Manager->Selected(), Button);
    EXPECT_TRUE(Manager->MouseMove(ssLeft, 150, 110)); // far outside every window
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>> {{140, 100}}));
    Manager->MouseUp(TMouseButton::mbLeft, 0, 150, 110);
    EXPECT_EQ(Manager->Capture(), nullptr);
    EXPECT_EQ(Manager->Selected(), Button); // the selection outlives the capture
}

TEST_F(FocusCaptureTest, CaptureThatStopsAnsweringMovesIsDropped)
{
    struct TDeaf : test::TTestWindow {
        using TTestWindow::TTestWindow;
        bool MouseMove(const TMouseEvent&) override { return false; }
    };
    auto* deaf = Make<TDeaf>(Window, "deaf", 0, 60, 10, 10);
    deaf->CaptureMouse();
    EXPECT_TRUE(Manager->MouseMove(0, 50, 50));
    EXPECT_EQ(Manager->Capture(), nullptr);
}

TEST_F(FocusCaptureTest, NothingUnderThePointer)
{
    EXPECT_FALSE(Manager->MouseDown(TMouseButton::mbLeft, ssLeft, 150, 115));
    EXPECT_TRUE(Manager->MouseUp(TMouseButton::mbLeft, 0, 150, 115));
    EXPECT_FALSE(Manager->MouseMove(0, 150, 115));
}

TEST_F(FocusCaptureTest, HiddenWindowStaysListedButIsNeitherPaintedNorOffered)
{
    TDControl* hidden = Make(nullptr, "hidden", 0, 0, 160, 120);
    Watch(hidden);
    Set(*hidden, TDControlFields::FaceIndex, 1);
    Set(*hidden, TDControlFields::OverSpread, true);
    Manager->ClearAll();
    Manager->AddWindow(hidden, false);
    EXPECT_EQ(Manager->Windows().size(), 1u);
    Log.clear();
    EXPECT_FALSE(Manager->MouseDown(TMouseButton::mbLeft, ssLeft, 5, 5));
    PaintFrame();
    for (uint32_t p : Engine->CopyFrame())
        ASSERT_EQ(p, kBackdrop);
    EXPECT_TRUE(Log.empty());
}

// Two window managers side by side: a press through one of them captures, selects and focuses in
// that manager's state only, which the controls reach through their root window.
TEST_F(FocusCaptureTest, EachWindowManagerKeepsItsOwnStateReachedThroughTheRoot)
{
    auto other = std::make_unique<TDWinManager>();
    EXPECT_EQ(Button->Manager(), Manager.get());
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 20, 20, false); // e1
    Router->MouseReleased(TMouseButton::mbLeft, 0, 20, 20);
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 75, 20, false); // the button takes the capture
    EXPECT_EQ(Manager->Capture(), Button);
    EXPECT_EQ(Manager->Selected(), Button);
    EXPECT_EQ(Manager->MouseFocus(), Button);
    for (TDControl* slot : {other->Capture(), other->Selected(), other->MouseFocus(), other->Focused()})
        EXPECT_EQ(slot, nullptr);
    // Freed with the capture held: the window leaves its manager's list and the slots of its state.
    FreeControl(Window);
    EXPECT_TRUE(Manager->Windows().empty());
    EXPECT_EQ(Manager->Capture(), nullptr);
    EXPECT_EQ(Manager->Selected(), nullptr);
}

} // namespace
} // namespace uiforge
