// Character preview cells: the two figures' layers and flags through the inspector's paths, the
// design frame as the only thing a cell draws, and the press and drag through the host.

#include <gtest/gtest.h>

#include "designer/editor/gui_manager.h"
#include "designer/editor/layout_record.h"
#include "designer/widgets/d_sel_chr_info.h"
#include "designer/widgets/property_table.h"
#include "designer/widgets/val_unit.h"
#include "widget_harness.h"

namespace uiforge {
namespace {

// Fixture whose desk draws nothing, so a frame holds only what the cells and their callbacks
// paint.
class ChrCellTest : public test::WidgetFixture {
protected:
    TDControl* MakeDesk()
    {
        TDControl* desk = Make(nullptr, "desk", 0, 0, 160, 120);
        // With FaceIndex -1 the desk paints nothing; the hand-built frame in
        // DrawsOnlyItsFrameAndOnlyInDesignMode relies on this.
        Set(*desk, TDControlFields::FaceIndex, -1);
        Manager->AddWindow(desk, true);
        return desk;
    }
};

TEST_F(ChrCellTest, NewCellHoldsTwoFiguresAtTheirDefaults)
{
    auto* cell = CreateControl<TDSelChrInfo>(Root.get());
    EXPECT_EQ(cell->ControlKind, 28);
    EXPECT_EQ(cell->Width, 70);
    EXPECT_EQ(cell->Height, 20);
    EXPECT_FALSE(cell->IsClip);
    EXPECT_TRUE(cell->MalePlayStone);
    EXPECT_TRUE(cell->FemalePlayStone);
    // All eight layers, four for each figure, start out empty with no library and no blending.
    for (bool female : {false, true}) {
        for (int i = 0; i < 4; ++i) {
            const TImageVal& layer = cell->Layer(female, i);
            EXPECT_EQ(layer.ImageIdx, 0);
            EXPECT_EQ(layer.ImageCount, 0);
            EXPECT_EQ(layer.ImageLib, TImageLib::csNone);
            EXPECT_FALSE(layer.Blend);
        }
    }
    // Eight separate layers.
    EXPECT_NE(&cell->Layer(false, 0), &cell->Layer(true, 0));
    EXPECT_NE(&cell->Layer(false, 0), &cell->Layer(false, 1));
}

TEST_F(ChrCellTest, FiguresAreReachedThroughTheirCodes)
{
    auto* cell = CreateControl<TDSelChrInfo>(Root.get());
    struct TCase {
        const char* Path;
        bool Female;
        int Layer;
    };
    const TCase cases[] = {
        {"GUI0201.ImageVal1_ChrInfo", false, 0},
        {"GUI0201.ImageVal4_ChrInfo", false, 3},
        {"GUI0202.ImageVal2_ChrInfo", true, 1},
        {"GUI0202.ImageVal3_ChrInfo", true, 2},
    };
    int64_t value = 100;
    for (const TCase& c : cases) {
        // The value is raised before use, so the four cases write the distinct indices 101 to 104.
        ++value;
        ASSERT_TRUE(SetProperty(*cell, std::string(c.Path) + ".E_FaceIndex", value)) << c.Path;
        ASSERT_TRUE(SetProperty(*cell, std::string(c.Path) + ".D_ImageLib", int64_t(3))) << c.Path;
        EXPECT_EQ(cell->Layer(c.Female, c.Layer).ImageIdx, value) << c.Path;
        EXPECT_EQ(cell->Layer(c.Female, c.Layer).ImageLib, TImageLib::Jpk_NewUI2) << c.Path;
    }
    // Turning off the second figure's flag leaves the first figure's flag on, and reading it back
    // returns the integer 1.
    ASSERT_TRUE(SetProperty(*cell, "GUI0202.boPlayStone", int64_t(0)));
    EXPECT_FALSE(cell->FemalePlayStone);
    EXPECT_TRUE(cell->MalePlayStone);
    EXPECT_EQ(std::get<int64_t>(*GetProperty(*cell, "GUI0201.boPlayStone")), 1);
    EXPECT_EQ(FindProperty(*cell, "GUI0201")->TypeName, "TAniImage_ChrInfo");
    EXPECT_EQ(FindProperty(*cell, "GUI0202")->TypeName, "TAniImage1_ChrInfo");
    // Only two figures exist, so a third code finds no property.
    EXPECT_EQ(FindProperty(*cell, "GUI0203"), nullptr);
    // Visible goes through the mouse-focus rule.
    cell->SetMouseFocus();
    ASSERT_TRUE(SetProperty(*cell, "Visible", int64_t(0)));
    EXPECT_EQ(Manager->MouseFocus(), nullptr);
    ASSERT_TRUE(SetProperty(*cell, "Visible", int64_t(1)));
    EXPECT_EQ(Manager->MouseFocus(), cell);
}

TEST_F(ChrCellTest, DrawsOnlyItsFrameAndOnlyInDesignMode)
{
    TDControl* desk = MakeDesk();
    // A cell draws neither its face, its layers nor its children.
    auto* plain = Make<TDSelChrInfo>(desk, "plain", 6, 6, 60, 30);
    Set(*plain, TDControlFields::FaceIndex, 0);
    // A layer is given a picture here to show that the cell still does not draw it.
    plain->ImageVal->ImageIdx = 1;
    plain->ImageVal->ImageLib = TImageLib::Jpk_NewopUI;
    Set(*Make(plain, "child", 2, 2, 12, 12), TDControlFields::FaceIndex, 1);
    auto* selected = Make<TDSelChrInfo>(desk, "selected", 80, 6, 60, 30);
    auto* hidden = Make<TDSelChrInfo>(desk, "hidden", 6, 50, 60, 30);
    Set(*hidden, TDControlFields::GameVisible, false);
    auto* painted = Make<TDSelChrInfo>(desk, "painted", 80, 50, 60, 30);
    int paints = 0;
    // The callback draws at the surface corner offset by (10, 5); for the cell at (80, 50) that
    // gives the rectangle 90, 55 to 110, 75.
    painted->OnDirectPaint = [&](TDControl* c, TDXDrawCanvas& canvas) {
        ++paints;
        const TRect r = c->SurfaceRect();
        canvas.FillRectAlpha({r.Left + 10, r.Top + 5, r.Left + 30, r.Top + 25}, 0x00C0FF, 255);
    };

    // Game mode: only the screen's own drawing, and the child is not painted.
    PaintFrame();
    // The expected frame is rebuilt by hand from the backdrop and that one rectangle, so an equal
    // frame means nothing else was drawn.
    const std::vector<uint32_t> game = Engine->CopyFrame();
    Engine->BeginScene();
    Engine->Clear(kBackdrop);
    Canvas->FillRectAlpha({90, 55, 110, 75}, 0x00C0FF, 255);
    Engine->EndScene();
    EXPECT_TRUE(game == Engine->CopyFrame());
    EXPECT_EQ(paints, 1);

    Manager->SetDesignMode(true);
    Manager->Select(selected);
    PaintFrame();
    ExpectGolden("chr_cell_design");
}

TEST_F(ChrCellTest, PressAndDragThroughTheHost)
{
    TDControl* desk = MakeDesk();
    auto* cell = Make<TDSelChrInfo>(desk, "cell", 20, 20, 70, 20);
    // Watch logs the cell's events into Log as "cell:" entries.
    Watch(cell);
    PaintFrame();
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 30, 25, false);
    EXPECT_TRUE(cell->Pressed);
    EXPECT_EQ(Manager->Capture(), cell);
    // A move far outside drops Pressed and leaves the cell where it was.
    Router->MouseMoved(ssLeft, 150, 110);
    EXPECT_FALSE(cell->Pressed);
    // A cell floats like a plain control: the game drag steps only inside the margins.
    EXPECT_EQ(cell->GetBoundsRect().Left, 20);
    // Moving back 1 pixel from the press shifts the bounds by (1, 1), from 20, 20 to 21, 21, and
    // updates LastX.
    Router->MouseMoved(ssLeft, 31, 26);
    EXPECT_TRUE(cell->Pressed);
    EXPECT_EQ(cell->GetBoundsRect(), (TRect {21, 21, 91, 41}));
    EXPECT_EQ(cell->LastX, 31);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 31, 26);
    EXPECT_FALSE(cell->Pressed);
    EXPECT_EQ(Manager->Capture(), nullptr);
    // Click is logged before MouseUp.
    EXPECT_EQ(Log, (std::vector<std::string> {"cell:MouseDown(30,25)", "cell:Click(31,26)", "cell:MouseUp(31,26)"}));

    // Design mode drags it freely.
    Manager->SetDesignMode(true);
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 30, 25, false);
    Router->MouseMoved(ssLeft, 40, 20);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 40, 20);
    // From (21, 21), the design drag of (+10, -5) moves the cell to (31, 16).
    EXPECT_EQ(cell->GetBoundsRect(), (TRect {31, 16, 101, 36}));
    EXPECT_EQ(Manager->Selected(), cell);

    // A disabled cell takes no press.
    Manager->SetDesignMode(false);
    // Checks that a disabled cell does not become pressed; the release afterwards leaves no press
    // behind.
    cell->SetEnabled(false);
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 40, 20, false);
    EXPECT_FALSE(cell->Pressed);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 40, 20);
}

TEST_F(ChrCellTest, LayoutRecordCarriesBothFigures)
{
    TScreenRegistry registry;
    // ApplyKindFields needs a manager instance, while RecordFromControl is static.
    TGuiManager manager(registry);
    auto* fresh = CreateControl<TDSelChrInfo>(Root.get());
    TLayoutRecord defaults;
    // A record written from an untouched cell serves as the baseline that a changed cell must
    // differ from.
    TGuiManager::RecordFromControl(*fresh, defaults);
    auto* source = CreateControl<TDSelChrInfo>(Root.get());
    for (bool female : {false, true}) {
        for (int i = 0; i < 4; ++i) {
            TImageVal& l = source->Layer(female, i);
            // A distinct number per layer: 0 to 3 for the first figure and 10 to 13 for the
            // second.
            const int32_t n = (female ? 10 : 0) + i;
            l.ALeft = n;
            l.BTop = -n;
            l.ImageIdx = 100 + n;
            l.ImageCount = 8;
            l.OffSetX = 2;
            l.OffSetY = 3;
            l.ImageTime = 120;
            l.Blend = i % 2 == 1;
            l.DrawMode = TDrawMode::HGE_SrcAlpha;
            l.ImageLib = TImageLib::Wzl_ChrSel;
        }
    }
    source->SetMalePlayStone(false);
    TLayoutRecord written;
    TGuiManager::RecordFromControl(*source, written);
    EXPECT_FALSE(written == defaults);
    // Block j at 792 + 101 j: the layer's 31 bytes, eight zero bytes, the flag.
    const size_t femaleSecond = 792 + 5 * 101;
    EXPECT_EQ(written.I32At(femaleSecond + 8), 111);
    EXPECT_EQ(written.U8At(femaleSecond + 28), 1);
    for (size_t i = 31; i < 39; ++i)
        EXPECT_EQ(written.U8At(femaleSecond + i), 0) << i;
    for (int block = 0; block < 8; ++block)
        EXPECT_EQ(written.ChrBlockFlag(block), block == 2 ? 0 : 1) << block;

    // Applying the record to the fresh cell must restore both flags and every layer, and writing
    // it again must reproduce the same bytes.
    manager.ApplyKindFields(*fresh, written);
    EXPECT_FALSE(fresh->MalePlayStone);
    EXPECT_TRUE(fresh->FemalePlayStone);
    EXPECT_EQ(fresh->Layer(true, 3).ImageIdx, 113);
    EXPECT_EQ(fresh->Layer(true, 3).ImageLib, TImageLib::Wzl_ChrSel);
    TLayoutRecord again;
    TGuiManager::RecordFromControl(*fresh, again);
    EXPECT_TRUE(again == written);

    // Unknown library and draw-mode bytes become none and the first mode.
    TLayoutImageLayer odd = written.ChrLayer(0);
    odd.ImageLib = 200;
    odd.DrawMode = 250;
    // Block 0 is written back with its flag set to 1, so only the library and draw-mode bytes
    // differ.
    written.SetChrBlock(0, odd, 1);
    manager.ApplyKindFields(*fresh, written);
    EXPECT_EQ(fresh->Layer(false, 0).ImageLib, TImageLib::csNone);
    EXPECT_EQ(fresh->Layer(false, 0).DrawMode, TDrawMode::HGE_Add);
}

} // namespace
} // namespace uiforge
