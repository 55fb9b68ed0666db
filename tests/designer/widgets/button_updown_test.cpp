// Push buttons and scroll bars: their faces in every state, clicks through the host's event
// path, positions, the arrows' auto-repeat, thumb drags and the published properties.

#include <gtest/gtest.h>

#include "designer/widgets/d_button.h"
#include "designer/widgets/d_up_down.h"
#include "designer/widgets/property_table.h"
#include "widget_harness.h"

namespace uiforge {
namespace {

// Fixture for buttons and scroll bars. Their event callbacks append to the shared Log that the
// expectations compare.
class ButtonUpDownTest : public test::WidgetFixture {
protected:
    // A 30 x 16 button stretched from the 8 x 8 faces: 3 red normal, 4 green hover, 5 blue pressed,
    // 1 orange disabled.
    TDButton* MakeButton(TDControl* parent, const std::string& name, int32_t left, int32_t top)
    {
        // The four indexes pick the picture for each state, and OverSpread stretches the 8 x 8
        // picture to 30 x 16.
        auto* b = Make<TDButton>(parent, name, left, top, 30, 16);
        Set(*b, TDControlFields::FaceIndex, 3);
        Set(*b, TDControlFields::MoveIndex, 4);
        Set(*b, TDControlFields::DownIndex, 5);
        Set(*b, TDControlFields::EnaIndex, 1);
        Set(*b, TDControlFields::OverSpread, true);
        // Clicks log the coordinates passed to OnClick; the click tests expect the surface
        // position of the release.
        b->OnClick = [this, name](TDControl*, int32_t x, int32_t y) {
            Log.push_back(name + ":Click(" + std::to_string(x) + "," + std::to_string(y) + ")");
        };
        // The sound is logged as its enum's integer value, and it comes before the click in the
        // expected logs.
        b->OnClickSound = [this, name](TDControl*, TClickSound s) {
            Log.push_back(name + ":Sound(" + std::to_string(int(s)) + ")");
        };
        return b;
    }

    // A 12 x 80 scroll bar whose arrows are the 12 x 12 picture 1 and whose thumb is the 8 x 8
    // picture 3: track top 12, down arrow at 68, thumb travel 48.
    TDUpDown* MakeUpDown(TDControl* parent, const std::string& name, int32_t left, int32_t top)
    {
        // Face 0, Offset 0 and Normal set place the arrows at the very ends, with no inset.
        auto* ud = Make<TDUpDown>(parent, name, left, top, 12, 80);
        Set(*ud, TDControlFields::FaceIndex, 0);
        Set(*ud, TDUpDownFields::Offset, 0);
        Set(*ud, TDUpDownFields::Normal, true);
        // The up arrow, down arrow and thumb each get the bar's image library and callback so they
        // can find their pictures. Each starts as the 12 x 12 picture 1.
        for (TDButton* part : {ud->UpButton(), ud->DownButton(), ud->MoveButton()}) {
            part->SetImageLib(TImageLib::Jpk_NewopUI);
            part->OnGetImageLib = ud->OnGetImageLib;
            part->SetWidth(12);
            part->SetHeight(12);
            Set(*part, TDControlFields::FaceIndex, 1);
        }
        // The thumb is picture 3 at 8 x 8. The track from 12 to the down arrow at 68 is 56 pixels,
        // and less the thumb's 8 that leaves a travel of 48.
        Set(*ud->MoveButton(), TDControlFields::FaceIndex, 3);
        ud->MoveButton()->SetHeight(8);
        ud->MoveButton()->SetWidth(8);
        // Position changes report the old and new positions. The direct setters do not fire this
        // event, as PositionSettersClamp checks.
        ud->OnPositionChange = [this, name](TDControl*, int32_t old, int32_t pos) {
            Log.push_back(name + ":Pos(" + std::to_string(old) + "," + std::to_string(pos) + ")");
        };
        return ud;
    }

    TDControl* MakeDesk()
    {
        // The same 160 x 120 registered window as in the bar tests, so routed pointer events reach
        // the widgets.
        TDControl* desk = Make(nullptr, "desk", 0, 0, 160, 120);
        Manager->AddWindow(desk, true);
        return desk;
    }
};

TEST_F(ButtonUpDownTest, ButtonFacesAndCaptionsInEveryState)
{
    TDControl* desk = MakeDesk();
    struct TCase {
        const char* Name;
        int32_t Left, Top;
        std::function<void(TDButton&)> Setup;
    };
    // Each row gives a button position and a setup. Rows with Top 60 or more also show the caption
    // "Ab", with its colour for each state, set before Setup runs.
    const TCase cases[] = {
        {"normal", 4, 4, [](TDButton&) {}},
        {"hover", 40, 4, [](TDButton& b) { b.SetIsMouseOut(false); }},
        {"pressed", 76, 4,
         [](TDButton& b) {
             // Pressed with DownOff 2 offsets the face. The staydown row uses the same offset, but
             // its face is expected not to move.
             b.SetPressed(true);
             Set(b, TDButtonFields::DownOff, 2);
         }},
        {"disabled", 112, 4, [](TDButton& b) { b.SetEnabled(false); }},
        // Shown pressed, but the face does not move.
        {"staydown", 4, 30,
         [](TDButton& b) {
             Set(b, TDButtonFields::StayDown, true);
             Set(b, TDButtonFields::DownOff, 2);
         }},
        {"grey", 40, 30, [](TDButton& b) { Set(b, TDButtonFields::BoGrey, true); }},
        {"left", 4, 60,
         [](TDButton& b) {
             Set(b, TDButtonFields::CapAlignment, TAlignment::taLeftJustify);
             Set(b, TDButtonFields::CaptionOffsetX, 2);
         }},
        {"center", 40, 60, [](TDButton&) {}},
        {"right", 76, 60, [](TDButton& b) { Set(b, TDButtonFields::CapAlignment, TAlignment::taRightJustify); }},
        {"downcap", 112, 60,
         [](TDButton& b) {
             b.SetPressed(true);
             Set(b, TDButtonFields::CaptionShift, 3);
         }},
        {"discap", 4, 90,
         [](TDButton& b) {
             b.SetEnabled(false);
             Set(b, TDButtonFields::CaptionShift, 3);
         }},
        {"hovercap", 40, 90, [](TDButton& b) { b.SetIsMouseOut(false); }},
    };
    for (const TCase& c : cases) {
        TDButton* b = MakeButton(desk, c.Name, c.Left, c.Top);
        // The caption and its colours are applied before Setup, so each row's setup can still
        // change the alignment, the shift or the state.
        if (c.Top >= 60) {
            Set(*b, TDButtonFields::ShowCaption, true);
            b->SetCaption("Ab");
            Set(*b, TDControlFields::DFColor, 0x00FFFF);
            Set(*b, TDControlFields::DFMoveColor, 0xFF00FF);
            Set(*b, TDControlFields::DFDownColor, 0xFFFFFF);
            Set(*b, TDControlFields::DFEnabledColor, 0x808080);
        }
        c.Setup(*b);
    }
    // The larger faces draw nothing without the outlined-text drawer.
    TDButton* big = MakeButton(desk, "big", 76, 90);
    Set(*big, TDButtonFields::ShowCaption, true);
    big->SetCaption("Ab");
    Set(*big, TDButtonFields::FontType, TFontType::ftSize12b);
    PaintFrame();
    ExpectGolden("button_states");
}

TEST_F(ButtonUpDownTest, ButtonClicksOnlyWhenReleasedOverIt)
{
    TDControl* desk = MakeDesk();
    TDButton* b = MakeButton(desk, "b", 20, 20);
    // csGlass shows in the log as Sound(2).
    Set(*b, TDControlFields::ClickSound, TClickSound::csGlass);
    PaintFrame();
    struct TCase {
        int32_t DownX, DownY;
        std::vector<std::pair<int32_t, int32_t>> Moves;
        int32_t UpX, UpY;
        bool Enabled;
        std::vector<std::string> Expected;
    };
    // Each row gives the press point, moves while held, the release point, the enabled flag and
    // the expected log. The button spans x 20..50, so a move to x 100 leaves it and x 26 comes
    // back.
    const TCase cases[] = {
        {25, 25, {}, 30, 30, true, {"b:Sound(2)", "b:Click(30,30)"}},
        // Leaving clears the pressed state, coming back sets it again.
        {25, 25, {{100, 100}, {26, 26}}, 26, 26, true, {"b:Sound(2)", "b:Click(26,26)"}},
        {25, 25, {{100, 100}}, 100, 100, true, {}},
        {25, 25, {}, 100, 100, true, {}},
        {25, 25, {}, 30, 30, false, {}},
    };
    for (const TCase& c : cases) {
        Log.clear();
        // A disabled button neither takes the capture nor becomes pressed, and its release logs
        // nothing.
        b->SetEnabled(c.Enabled);
        Router->MousePressed(TMouseButton::mbLeft, ssLeft, c.DownX, c.DownY, false);
        EXPECT_EQ(Manager->Capture() == b, c.Enabled) << c.UpX;
        EXPECT_EQ(b->Pressed, c.Enabled);
        for (const auto& [x, y] : c.Moves) {
            Router->MouseMoved(ssLeft, x, y);
            // The pressed state follows whether the pointer is over the button.
            EXPECT_EQ(b->Pressed, x < 50) << x;
        }
        // Only a release over the pressed button logs the sound and then the click. Every release
        // drops both the capture and the pressed state.
        Router->MouseReleased(TMouseButton::mbLeft, 0, c.UpX, c.UpY);
        EXPECT_EQ(Log, c.Expected) << c.UpX << "," << c.UpY << " enabled " << c.Enabled;
        EXPECT_EQ(Manager->Capture(), nullptr);
        EXPECT_FALSE(b->Pressed);
    }
    // Game-mode drag of a floating button follows the pointer.
    b->SetEnabled(true);
    // A floating button dragged by (+10, +4) moves from (20, 20) to (30, 24).
    Set(*b, TDControlFields::Floating, true);
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 25, 25, false);
    Router->MouseMoved(ssLeft, 35, 29);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 35, 29);
    EXPECT_EQ(b->Left, 30);
    EXPECT_EQ(b->Top, 24);
}

TEST_F(ButtonUpDownTest, PositionSettersClamp)
{
    TDControl* desk = MakeDesk();
    TDUpDown* ud = MakeUpDown(desk, "ud", 100, 10);
    PaintFrame();
    // 12 comes from the up arrow's height, and 48 from the layout set in MakeUpDown.
    ASSERT_EQ(ud->TrackTop(), 12);
    ASSERT_EQ(ud->TrackLength(), 48);
    ud->SetMaxPosition(20);
    // The thumb offset is the position times the travel over the maximum: 15 * 48 / 20 = 36.
    ud->SetPosition(15);
    EXPECT_EQ(ud->ThumbOffset(), 36);
    // Lowering the maximum below the position pulls the position down to 10, which puts the thumb
    // at the full travel of 48.
    ud->SetMaxPosition(10);
    EXPECT_EQ(ud->Position, 10);
    EXPECT_EQ(ud->ThumbOffset(), 48);
    // Positions are clamped into 0..MaxPosition.
    ud->SetPosition(-4);
    EXPECT_EQ(ud->Position, 0);
    ud->SetPosition(99);
    EXPECT_EQ(ud->Position, 10);
    // A negative maximum is stored as 0, and the position follows it down.
    ud->SetMaxPosition(-3);
    EXPECT_EQ(ud->MaxPosition, 0);
    EXPECT_EQ(ud->Position, 0);
    EXPECT_TRUE(Log.empty()); // the setters fire no event
}

TEST_F(ButtonUpDownTest, ArrowsWheelAndAutoRepeat)
{
    TDControl* desk = MakeDesk();
    TDUpDown* ud = MakeUpDown(desk, "ud", 100, 10);
    PaintFrame();
    // Nothing to scroll: presses keep 0 but still report.
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 105, 85, false);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 105, 85);
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 105, 15, false);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 105, 15);
    EXPECT_EQ(Log, (std::vector<std::string> {"ud:Pos(0,0)", "ud:Pos(0,0)"}));
    Log.clear();

    ud->SetMaxPosition(10);
    // MovePosition is the step size. Wheel down adds it and wheel up subtracts it: 0 to 3 to 6 and
    // back to 3.
    Set(*ud, TDUpDownFields::MovePosition, 3);
    EXPECT_TRUE(ud->MouseWheel(0, TMouseWheel::mw_Down, 0, 0));
    EXPECT_TRUE(ud->MouseWheel(0, TMouseWheel::mw_Down, 0, 0));
    EXPECT_TRUE(ud->MouseWheel(0, TMouseWheel::mw_Up, 0, 0));
    EXPECT_EQ(Log, (std::vector<std::string> {"ud:Pos(0,3)", "ud:Pos(3,6)", "ud:Pos(6,3)"}));
    Log.clear();

    // Holding the down arrow: one step; moves over it repeat every 100 ms or more.
    Set(*ud, TDUpDownFields::MovePosition, 1);
    // From 3, the press steps once, to 4. A move less than 100 ms later does not step.
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 105, 85, false);
    EXPECT_EQ(ud->Position, 4);
    Router->MouseMoved(ssLeft, 106, 85);
    EXPECT_EQ(ud->Position, 4);
    // gFakeTick is the harness's clock. 101 ms after the last step a move steps to 5. Two 60 ms
    // waits then make 120 ms, and the next move steps to 6.
    gFakeTick += 101;
    Router->MouseMoved(ssLeft, 105, 85);
    EXPECT_EQ(ud->Position, 5);
    gFakeTick += 60;
    Router->MouseMoved(ssLeft, 106, 85);
    EXPECT_EQ(ud->Position, 5);
    gFakeTick += 60;
    Router->MouseMoved(ssLeft, 105, 85);
    EXPECT_EQ(ud->Position, 6);
    // The move that leaves the arrow still steps (the pressed state follows after the event);
    // off the arrow it no longer repeats.
    gFakeTick += 500;
    Router->MouseMoved(ssLeft, 20, 20);
    EXPECT_EQ(ud->Position, 7);
    gFakeTick += 500;
    Router->MouseMoved(ssLeft, 21, 20);
    EXPECT_EQ(ud->Position, 7);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 21, 20);
    // Down to the top end: stays at 0.
    for (int i = 0; i < 9; ++i)
        ud->MouseWheel(0, TMouseWheel::mw_Up, 0, 0);
    // Nine steps of 1 from 7 would reach -2, but the position stops at 0.
    EXPECT_EQ(ud->Position, 0);
    ud->SetPosition(9);
    // From 9, two down steps stop at the maximum of 10.
    ud->MouseWheel(0, TMouseWheel::mw_Down, 0, 0);
    ud->MouseWheel(0, TMouseWheel::mw_Down, 0, 0);
    EXPECT_EQ(ud->Position, 10);
}

TEST_F(ButtonUpDownTest, ThumbDragStopsAtTheEnds)
{
    TDControl* desk = MakeDesk();
    TDUpDown* ud = MakeUpDown(desk, "ud", 100, 10);
    ud->SetMaxPosition(10);
    PaintFrame();
    // At position 0 the thumb sits at the top of the track: y 12 inside the bar, y 22 on the
    // surface.
    ASSERT_EQ(ud->MoveButton()->Top, 12);
    // Thumb at surface (100, 22) .. (108, 30).
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 104, 25, false);
    // 24 pixels is half of the 48-pixel travel, so the position becomes 24 * 10 / 48 = 5.
    Router->MouseMoved(ssLeft, 104, 25 + 24); // half the travel
    EXPECT_EQ(ud->Position, 5);
    EXPECT_EQ(ud->ThumbOffset(), 24);
    // Far past the end, the position clamps at 10 and the thumb at 48. The next move keeps it at
    // 10 and reports nothing.
    Router->MouseMoved(ssLeft, 104, 119); // past the end
    EXPECT_EQ(ud->Position, 10);
    EXPECT_EQ(ud->ThumbOffset(), 48);
    Router->MouseMoved(ssLeft, 104, 118); // still past: no event
    Router->MouseMoved(ssLeft, 104, 0);
    EXPECT_EQ(ud->Position, 0);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 104, 0);
    EXPECT_EQ(Log, (std::vector<std::string> {"ud:Pos(0,5)", "ud:Pos(5,10)", "ud:Pos(10,0)"}));
    // The drag ended with the release.
    Log.clear();
    // Calling the thumb's move handler after the release changes nothing, which shows the release
    // ended the drag.
    ud->MoveButton()->OnMouseMove(ud->MoveButton(), ssLeft, 104, 60);
    EXPECT_TRUE(Log.empty());
    // Without travel the position stays 0.
    ud->SetPosition(4);
    // At height 20, the two 12-pixel arrows and the 8-pixel thumb leave no travel.
    ud->SetHeight(20);
    PaintFrame();
    EXPECT_LE(ud->TrackLength(), 0);
    // These handlers are called directly, bypassing the router. With no travel, the drag leaves
    // Position at 0.
    ud->MoveButton()->OnMouseDown(ud->MoveButton(), TMouseButton::mbLeft, ssLeft, 4, 10);
    ud->MoveButton()->OnMouseMove(ud->MoveButton(), ssLeft, 4, 30);
    EXPECT_EQ(ud->Position, 0);
}

TEST_F(ButtonUpDownTest, UpDownFacesInGameAndDesignMode)
{
    TDControl* desk = MakeDesk();
    // top, mid and end share MaxPosition 10. They are later given positions 0, 5 and 10, so their
    // thumbs sit at the start, middle and end of the track.
    TDUpDown* top = MakeUpDown(desk, "top", 4, 4);
    top->SetMaxPosition(10);
    TDUpDown* mid = MakeUpDown(desk, "mid", 24, 4);
    mid->SetMaxPosition(10);
    TDUpDown* end = MakeUpDown(desk, "end", 44, 4);
    end->SetMaxPosition(10);
    // Not Normal: arrows inset by Offset and one pixel.
    TDUpDown* inset = MakeUpDown(desk, "inset", 64, 4);
    Set(*inset, TDUpDownFields::Normal, false);
    Set(*inset, TDUpDownFields::Offset, 2);
    // MoveShow: hover (image + 1) and pressed (image + 2) pictures; nothing to scroll hides the thumb.
    TDUpDown* show = MakeUpDown(desk, "show", 84, 4);
    Set(*show, TDUpDownFields::MoveShow, true);
    // The arrows use face 3, so the hover and pressed pictures 4 and 5 differ from the normal one.
    Set(*show->UpButton(), TDControlFields::FaceIndex, 3);
    Set(*show->DownButton(), TDControlFields::FaceIndex, 3);
    TDUpDown* hidden = MakeUpDown(desk, "hidden", 104, 4);
    Set(*hidden, TDUpDownFields::MoveShow, true);
    // Two frames are painted. Only the second, after the positions, show's maximum and the arrow
    // states change, is compared.
    PaintFrame();
    mid->SetPosition(5);
    end->SetPosition(10);
    show->SetMaxPosition(10);
    show->UpButton()->SetIsMouseOut(false); // hover: picture 4
    show->DownButton()->SetPressed(true); // pressed: picture 5
    PaintFrame();
    ExpectGolden("updown_states");

    Manager->SetDesignMode(true);
    // The design-mode frame is compared with the mid bar's thumb selected.
    Manager->Select(mid->MoveButton());
    PaintFrame();
    ExpectGolden("updown_design");
}

TEST_F(ButtonUpDownTest, PublishedProperties)
{
    TDUpDown* ud = CreateControl<TDUpDown>(Root.get());
    EXPECT_EQ(ud->ControlKind, 7);
    // The scroll bar directs the wheel to itself and owns its three parts as children.
    EXPECT_EQ(ud->WheelDControl->Get(), ud);
    EXPECT_EQ(ud->UpButton()->DParent, ud);
    EXPECT_EQ(ud->Children.size(), 3u);
    TDButton* b = CreateControl<TDButton>(Root.get());
    // A plain button reports ControlKind 1 and does not float by default.
    EXPECT_EQ(b->ControlKind, 1);
    EXPECT_FALSE(b->Floating);
    // GUI3015 is the negation of GUI3012.
    ASSERT_TRUE(SetProperty(*b, "GUI3015", int64_t(1)));
    EXPECT_FALSE(b->AdaptiveWidthFlag);
    ASSERT_TRUE(SetProperty(*b, "GUI3012", int64_t(1)));
    EXPECT_EQ(std::get<int64_t>(*GetProperty(*b, "GUI3015")), 0);
    // The screens' names.
    ASSERT_TRUE(SetProperty(*b, "Pressed", int64_t(1)));
    EXPECT_TRUE(b->StayDown);
    ASSERT_TRUE(SetProperty(*b, "CaptionDownShift", int64_t(4)));
    EXPECT_EQ(b->CaptionShift, 4);
    // An alignment value outside the set is refused; 0 gives taLeftJustify.
    EXPECT_FALSE(SetProperty(*b, "GUI0520", int64_t(3))); // no such alignment
    ASSERT_TRUE(SetProperty(*b, "GUI0520", int64_t(0)));
    EXPECT_EQ(b->CapAlignment, TAlignment::taLeftJustify);
    // The scroll bar publishes the button's codes and its setters clamp.
    ASSERT_TRUE(SetProperty(*ud, "GUI0510", int64_t(1)));
    EXPECT_TRUE(ud->ShowCaption);
    // Property writes go through the clamping setters: a maximum of -5 becomes 0, and a position
    // of 12 with maximum 8 becomes 8.
    ASSERT_TRUE(SetProperty(*ud, "MaxPosition", int64_t(-5)));
    EXPECT_EQ(ud->MaxPosition, 0);
    ASSERT_TRUE(SetProperty(*ud, "MaxPosition", int64_t(8)));
    ASSERT_TRUE(SetProperty(*ud, "Position", int64_t(12)));
    EXPECT_EQ(ud->Position, 8);
}

} // namespace
} // namespace uiforge
