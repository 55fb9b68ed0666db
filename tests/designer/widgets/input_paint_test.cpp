// The base operations: clip rectangles, the hit test, the background, Esc, animation layers and
// nine-slice faces, with frames compared with the golden images.

#include <gtest/gtest.h>

#include "widget_harness.h"

namespace uiforge {
namespace {

class InputPaintTest : public test::WidgetFixture {};

TEST_F(InputPaintTest, ClipRectanglesFollowTheParentChain)
{
    TDControl* window = Make(nullptr, "w", 20, 10, 100, 80);
    Set(*window, TDControlFields::OffSetX, 3);
    Set(*window, TDControlFields::OffSetY, 4);
    TDControl* clipper = Make(window, "clipper", 10, 10, 50, 40);
    Set(*clipper, TDControlFields::IsClip, true);
    Set(*clipper, TDControlFields::OffSetX, 2);
    TDControl* inside = Make(clipper, "inside", 40, 30, 30, 30);
    TDControl* outside = Make(clipper, "outside", 60, 5, 10, 10);
    TDControl* plain = Make(window, "plain", 90, 70, 30, 30);
    Manager->AddWindow(window, true);
    PaintFrame();
    EXPECT_EQ(window->ClipRect, (TRect {23, 14, 123, 94}));
    EXPECT_EQ(window->ChildClipRect(), window->ClipRect);
    EXPECT_EQ(clipper->ChildClipRect(), (TRect {30, 20, 80, 60}));
    // Children of a clipping parent: the parent's rectangle shifted by its offsets, cut to its
    // visible part.
    EXPECT_EQ(inside->ClipRect, (TRect {32, 20, 80, 60}));
    EXPECT_EQ(inside->ChildClipRect(), (TRect {70, 50, 80, 60}));
    EXPECT_EQ(outside->ChildClipRect(), (TRect {})); // wholly outside: nothing, never hits
    EXPECT_FALSE(outside->HitTest(65, 10));
    EXPECT_EQ(plain->ClipRect, window->ClipRect);
    EXPECT_EQ(plain->ChildClipRect(), (TRect {110, 80, 123, 94}));
}

TEST_F(InputPaintTest, HitTestReadsTheFacePixelOutsideDesignMode)
{
    TDControl* w = Make(nullptr, "w", 10, 10, 40, 30);
    Set(*w, TDControlFields::FaceIndex, 0); // transparent 10 x 10 at its top-left corner
    Manager->AddWindow(w, true);
    PaintFrame();
    EXPECT_FALSE(w->HitTest(12, 12));
    EXPECT_TRUE(w->HitTest(25, 25));
    EXPECT_FALSE(w->HitTest(50, 25)); // right edge exclusive
    Manager->SetDesignMode(true);
    EXPECT_TRUE(w->HitTest(12, 12));
    w->SetPenetrate(true);
    EXPECT_FALSE(w->HitTest(25, 25));
    w->SetPenetrate(false);
    Manager->SetDesignMode(false);
    // A stretched face is sampled at the scaled point; a real-area handler decides alone.
    w->SetWidth(80);
    w->SetHeight(60);
    Set(*w, TDControlFields::OverSpread, true);
    PaintFrame();
    EXPECT_FALSE(w->HitTest(10 + 18, 10 + 18)); // image pixel (9, 9)
    EXPECT_TRUE(w->HitTest(10 + 22, 10 + 22));
    w->OnInRealArea = [](TDControl*, int32_t x, int32_t, bool& real) { real = x > 70; };
    EXPECT_FALSE(w->HitTest(40, 40));
    EXPECT_TRUE(w->HitTest(85, 12));
}

TEST_F(InputPaintTest, BackgroundClearsTheMouseFocusAndNeverTakesAMove)
{
    TDControl* bg = Make(nullptr, "bg", 0, 0, 160, 120);
    bg->SetIsBackground(true);
    TDControl* w = Make(bg, "w", 10, 10, 20, 20);
    Manager->AddWindow(bg, true);
    PaintFrame();
    w->SetMouseFocus();
    EXPECT_FALSE(Manager->MouseDown(TMouseButton::mbLeft, ssLeft, 100, 100));
    EXPECT_EQ(Manager->MouseFocus(), nullptr);
    bool handled = false;
    bg->OnBackgroundClick = [&](TDControl* sender) {
        handled = true;
        sender->SetBackgroundHandled(true);
    };
    EXPECT_TRUE(Manager->MouseDown(TMouseButton::mbLeft, ssLeft, 100, 100));
    EXPECT_TRUE(handled);
    // Moves: the background becomes the mouse-entry control without consuming the move; a
    // control under the pointer takes over.
    std::vector<std::string> entries;
    for (TDControl* c : {bg, w})
        c->OnMouseEntry = [&entries](TDControl* s, TMouseEntry e) {
            entries.push_back(s->Name + (e == TMouseEntry::msIn ? " in" : " out"));
        };
    EXPECT_FALSE(Manager->MouseMove(0, 100, 100));
    EXPECT_TRUE(Manager->MouseMove(0, 15, 15));
    EXPECT_EQ(entries, (std::vector<std::string> {"bg in", "bg out", "w in"}));
    EXPECT_FALSE(w->IsMouseOut);
    EXPECT_TRUE(bg->IsMouseOut);
}

TEST_F(InputPaintTest, EscOffersEveryVisibleChild)
{
    struct TEscWindow : test::TTestWindow {
        using TTestWindow::TTestWindow;
        bool EscClose() override
        {
            if (TDControl::EscClose())
                return true;
            SetVisible(false);
            return true;
        }
    };
    TDControl* parent = Make(nullptr, "p", 0, 0, 100, 100);
    TDControl* a = Make<TEscWindow>(parent, "a", 0, 0, 10, 10);
    TDControl* b = Make<TEscWindow>(parent, "b", 20, 0, 10, 10);
    EXPECT_TRUE(parent->EscClose());
    EXPECT_FALSE(a->Visible);
    EXPECT_FALSE(b->Visible);
}

TEST_F(InputPaintTest, ClickAndDblClickGoOnlyToTheCaptureHolder)
{
    TDControl* w = Make(nullptr, "w", 0, 0, 100, 100);
    TDControl* a = Make(w, "a", 10, 10, 20, 20);
    TDControl* b = Make(w, "b", 50, 10, 20, 20);
    Manager->AddWindow(w, true);
    PaintFrame();
    for (TDControl* c : {w, a, b})
        Watch(c);
    b->CaptureMouse();
    EXPECT_TRUE(Manager->Click(15, 15)); // over a, but b holds the capture
    EXPECT_TRUE(Manager->DblClick(15, 15));
    EXPECT_EQ(Log, (std::vector<std::string> {"b:Click(15,15)", "b:DblClick"}));
}

// Frame: a window with a nine-slice child, a stretched face, three animation layers (frame
// numbers stepping with the injected clock) and the design overlay with a veiled control.
TEST_F(InputPaintTest, PaintsFacesLayersSlicesAndOverlay)
{
    TDControl* w = Make(nullptr, "w", 8, 8, 144, 104);
    Set(*w, TDControlFields::FaceIndex, 0);
    TDControl* slice = Make(w, "slice", 4, 40, 60, 50);
    Set(*slice, TDControlFields::FaceIndex, 2);
    Set(*slice, TDControlFields::SliceFlag, true);
    Set(*slice, TDControlFields::SliceL, 6);
    Set(*slice, TDControlFields::SliceT, 6);
    Set(*slice, TDControlFields::SliceR, 6);
    Set(*slice, TDControlFields::SliceB, 6);
    TDControl* anim = Make(w, "anim", 80, 10, 40, 40);
    anim->ImageVal->ImageLib = TImageLib::Jpk_NewopUI;
    anim->ImageVal->ImageIdx = 3;
    anim->ImageVal->ImageCount = 3;
    anim->ImageVal->ImageTime = 100;
    anim->ImageVal1->ImageLib = TImageLib::Jpk_NewopUI;
    anim->ImageVal1->ImageIdx = 1;
    anim->ImageVal1->ALeft = 20;
    anim->ImageVal1->Blend = true;
    anim->ImageVal1->DrawMode = TDrawMode::HGE_SrcAlphaAdd;
    anim->ImageVal2->ImageIdx = -1; // off
    TDControl* veiled = Make(w, "veiled", 80, 60, 50, 30);
    Set(*veiled, TDControlFields::GameVisible, false);
    Manager->AddWindow(w, true);
    PaintFrame();
    EXPECT_EQ(anim->ImageVal->Frame, 0); // no step before ImageTime passed
    gFakeTick += 100;
    PaintFrame();
    EXPECT_EQ(anim->ImageVal->Frame, 1); // frame 4 (green) has offsets 2, 1
    ExpectGolden("widgets_paint_game");
    Manager->SetDesignMode(true);
    Manager->Select(slice);
    PaintFrame();
    ExpectGolden("widgets_paint_design");
    gFakeTick += 100;
    PaintFrame();
    gFakeTick += 100;
    PaintFrame();
    EXPECT_EQ(anim->ImageVal->Frame, 0); // wrapped at ImageCount
}

} // namespace
} // namespace uiforge
