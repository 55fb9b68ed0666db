// Design-mode editing through the host's event path: press to select, drag by the class's rule,
// release; the designer's nudge and resize keys; frames compared with the golden images.

#include <gtest/gtest.h>

#include "designer/widgets/d_button.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/design_mode.h"
#include "widget_harness.h"

namespace uiforge {
namespace {

class DesignModeTest : public test::WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        Manager->SetDesignMode(true);
        Background = Make(nullptr, "DBackground", 0, 0, 160, 120);
        Background->SetIsBackground(true);
        Manager->AddWindow(Background, true);
    }

    // Press, moves in steps of (dx, dy), release, as the panel would send them.
    void Drag(int32_t x, int32_t y, int32_t dx, int32_t dy, int steps, TShiftState held = ssLeft)
    {
        Router->MousePressed(TMouseButton::mbLeft, held, x, y, false);
        for (int i = 1; i <= steps; ++i)
            Router->MouseMoved(held, x + dx * i, y + dy * i);
        Router->MouseReleased(TMouseButton::mbLeft, 0, x + dx * steps, y + dy * steps);
    }

    TDControl* Background = nullptr;
};

TEST_F(DesignModeTest, PressSelectsTheTopmostControlAndDragMovesItsDrawingPosition)
{
    TDControl* window = Make(Background, "window", 20, 20, 100, 70);
    Set(*window, TDControlFields::FaceIndex, 0);
    Set(*window, TDControlFields::OverSpread, true);
    TDControl* child = Make(window, "child", 10, 10, 30, 20);
    Set(*child, TDControlFields::FaceIndex, 1);
    TDControl* later = Make(window, "later", 30, 20, 30, 30); // overlaps child, painted later
    Watch(later);
    PaintFrame();
    ExpectGolden("widgets_design_before");

    Drag(55, 45, 4, 3, 5); // on "later" (surface 50..80, 40..70)
    EXPECT_EQ(Manager->Selected(), later);
    EXPECT_EQ(Manager->Capture(), nullptr);
    EXPECT_EQ(later->Left, 50);
    EXPECT_EQ(later->Top, 35);
    EXPECT_EQ(later->AnchorLeft(), 30); // a drag leaves the anchor position as it was
    EXPECT_EQ(Log, (std::vector<std::string> {"later:MouseDown(35,25)", "later:Click(55,40)", "later:MouseUp(55,40)"}));
    Drag(40, 35, -2, 0, 5); // on "child": the window's first child
    EXPECT_EQ(Manager->Selected(), child);
    EXPECT_EQ(child->Left, 0);
    PaintFrame();
    ExpectGolden("widgets_design_after_drag");
}

TEST_F(DesignModeTest, DragRules)
{
    Manager->SetScreenSize(160, Manager->ScreenHeight());
    struct TCase {
        const char* Name;
        TDragRule Rule;
        bool Floating;
        bool Design;
        int32_t X, Y, Dx, Dy, Steps;
        TShiftState Held;
        int32_t Left, Top; // expected drawing position afterwards
        int32_t AnchorLeft; // expected requested position: 30 unless the rule moves it through the setters
    };
    const TCase cases[] = {
        // Capped: stops at the surface width - 60 but may go negative.
        {"capped right", TDragRule::Capped, false, true, 35, 35, 20, 0, 10, ssLeft, 100, 30, 30},
        {"capped left", TDragRule::Capped, false, true, 35, 35, -20, 0, 3, ssLeft, -30, 30, 30},
        // Page control: no design-mode drag unless floating with the left button.
        {"page fixed", TDragRule::Page, false, true, 35, 35, 5, 5, 3, ssLeft, 30, 30, 30},
        {"page floating", TDragRule::Page, true, true, 35, 35, 5, 5, 3, ssLeft, 45, 45, 45},
        // Game mode: a floating window does not follow within 10 px of the edge; the anchor stays,
        // so the window jumps by the whole distance once the pointer is back.
        {"free game edge", TDragRule::Free, true, false, 35, 35, -13, 0, 2, ssLeft, 17, 30, 30}, // x 22 moves, x 9 not
        {"free game", TDragRule::Free, true, false, 35, 35, 5, 2, 4, ssLeft, 50, 38, 30},
        {"free game no button", TDragRule::Free, true, false, 35, 35, 5, 2, 4, 0, 30, 30, 30},
        {"none", TDragRule::None, true, true, 35, 35, 5, 5, 3, ssLeft, 30, 30, 30},
        // Blood cells and bars: through the setters; in the game within 5 px of their bounds.
        {"anchored design", TDragRule::Anchored, false, true, 35, 35, -20, 0, 3, ssLeft, -30, 30, -30},
        {"anchored game edge", TDragRule::Anchored, true, false, 35, 35, -16, 0, 2, ssLeft, 14, 30, 14}, // x 3 not
        // Bottom-bar panels: through the setters, in the game within 10 px of the surface's edges.
        {"panel design", TDragRule::Panel, false, true, 35, 35, 5, 5, 3, ssLeft, 45, 45, 45},
        {"panel game edge", TDragRule::Panel, true, false, 35, 35, -13, 0, 2, ssLeft, 17, 30, 17},
        // The bottom bar: never the designer's drag, only the player's (in design mode too).
        {"bar design", TDragRule::Bar, false, true, 35, 35, 5, 5, 3, ssLeft, 30, 30, 30},
        {"bar floating", TDragRule::Bar, true, true, 35, 35, 5, 5, 3, ssLeft, 45, 45, 30},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        Manager->SetDesignMode(tc.Design);
        auto* c = CreateControl<test::TTestWindow>(Background);
        c->Rule = tc.Rule;
        c->Name = "c";
        c->SetLeft(30);
        c->SetTop(30);
        c->SetWidth(20);
        c->SetHeight(20);
        Set(*c, TDControlFields::Floating, tc.Floating);
        PaintFrame();
        Drag(tc.X, tc.Y, tc.Dx, tc.Dy, tc.Steps, tc.Held);
        EXPECT_EQ(c->Left, tc.Left);
        EXPECT_EQ(c->Top, tc.Top);
        EXPECT_EQ(c->AnchorLeft(), tc.AnchorLeft);
        FreeControl(c);
    }
}

TEST_F(DesignModeTest, FloatingWindowJumpsBackUnderThePointerAfterTheEdge)
{
    Manager->SetDesignMode(false);
    TDControl* w = Make(Background, "w", 30, 30, 20, 20);
    Set(*w, TDControlFields::Floating, true);
    PaintFrame();
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 35, 35, false);
    Router->MouseMoved(ssLeft, 5, 35); // within 10 px of the left edge: no step
    EXPECT_EQ(w->Left, 30);
    Router->MouseMoved(ssLeft, 25, 35); // back: the whole distance from the anchor at once
    EXPECT_EQ(w->Left, 20);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 25, 35);
}

TEST_F(DesignModeTest, ProgressBarDraggedBeyondItsParentDragsTheParent)
{
    TDControl* parent = Make(Background, "parent", 20, 20, 60, 40);
    auto* bar = Make<test::TTestWindow>(parent, "bar", 10, 10, 20, 10);
    bar->Rule = TDragRule::InsideParent;
    PaintFrame();
    Drag(35, 35, 5, 0, 2); // inside the parent: the bar moves
    EXPECT_EQ(bar->Left, 20);
    EXPECT_EQ(parent->Left, 20);
    Drag(45, 35, 10, 0, 3); // would leave the parent's right edge: the parent moves
    EXPECT_EQ(bar->Left, 30);
    EXPECT_GT(parent->Left, 20);
}

TEST_F(DesignModeTest, ButtonRuleHandsTheDragToItsHandler)
{
    auto* b = Make<test::TTestWindow>(Background, "b", 30, 30, 20, 20);
    b->Rule = TDragRule::Button;
    int calls = 0;
    b->OnGUIMove = [&](TDControl* sender, int32_t& x, int32_t&, int32_t& spotX, int32_t&) {
        ++calls;
        Set(*sender, TDControlFields::Left, sender->Left + (x - spotX) * 2); // moves twice as far, horizontally only
        spotX = x;
    };
    PaintFrame();
    Drag(35, 35, 3, 3, 2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(b->Left, 42);
    EXPECT_EQ(b->Top, 30);
}

TEST_F(DesignModeTest, PressReachesTheToolBeforeTheControlsHandlers)
{
    TDControl* w = Make<TDWindow>(Background, "w", 20, 20, 60, 60);
    auto* enabled = Make<TDButton>(w, "enabled", 0, 0, 20, 20);
    auto* disabled = Make<TDButton>(w, "disabled", 30, 0, 20, 20);
    disabled->SetEnabled(false);
    std::vector<std::string> seen;
    for (TDButton* b : {enabled, disabled})
        b->OnMouseDown = [&](TDControl* sender, TMouseButton, TShiftState, int32_t, int32_t) {
            seen.push_back(sender->Name + (Manager->Capture() == sender ? " held" : " free"));
        };
    PaintFrame();
    // The tool holds and selects the button before its own handler runs.
    Drag(25, 25, 4, 0, 2);
    EXPECT_EQ(seen, std::vector<std::string> {"enabled held"});
    EXPECT_EQ(Manager->Selected(), enabled);
    EXPECT_EQ(enabled->Left, 8);
    EXPECT_FALSE(enabled->Pressed);
    // A disabled button hears the press but refuses it: the window behind it is held and dragged.
    Drag(55, 25, 0, 5, 2);
    EXPECT_EQ(seen, (std::vector<std::string> {"enabled held", "disabled free"}));
    EXPECT_EQ(Manager->Selected(), w);
    EXPECT_EQ(w->Top, 30);
    EXPECT_EQ(disabled->Top, 0);
}

TEST_F(DesignModeTest, PenetratingControlCannotBeSelectedByPointing)
{
    TDControl* w = Make(Background, "w", 20, 20, 60, 60);
    TDControl* glass = Make(w, "glass", 0, 0, 60, 60);
    glass->SetPenetrate(true);
    PaintFrame();
    Drag(30, 30, 0, 0, 0);
    EXPECT_EQ(Manager->Selected(), w);
}

TEST_F(DesignModeTest, NudgesAndSizeToImageActOnTheSelection)
{
    TDControl* w = Make(Background, "w", 20, 20, 10, 10);
    Set(*w, TDControlFields::FaceIndex, 0);
    PaintFrame();
    TDesignTool& tool = Manager->DesignTool();
    EXPECT_FALSE(tool.Nudge(TNudgeKey::Up)); // nothing selected
    Drag(25, 25, 0, 0, 0);
    ASSERT_EQ(Manager->Selected(), w);
    for (TNudgeKey key : {TNudgeKey::Right, TNudgeKey::Right, TNudgeKey::Up})
        EXPECT_TRUE(tool.Nudge(key));
    EXPECT_EQ(w->Left, 22);
    EXPECT_EQ(w->AnchorLeft(), 22);
    EXPECT_EQ(w->Top, 19);
    // F2 sizes the control to its face image (the library is resolved by the last paint).
    EXPECT_TRUE(tool.Nudge(TNudgeKey::SizeToImage));
    EXPECT_EQ(w->Width, 40);
    EXPECT_EQ(w->Height, 30);
    PaintFrame();
    ExpectGolden("widgets_design_nudged");
    // The grouping windows and the bottom bar are never nudged.
    for (const char* name : {"FGUITEMP3", "DBottom"}) {
        w->Name = name;
        EXPECT_FALSE(tool.Nudge(TNudgeKey::Left));
        EXPECT_EQ(w->Left, 22);
    }
}

} // namespace
} // namespace uiforge
