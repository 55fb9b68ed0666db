// Check boxes and grids: their painting in every state, toggling by clicks on box or caption, the
// cell arithmetic with gaps, cell selection and hovering through the host's event path, and the
// published properties.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "designer/widgets/d_check_box.h"
#include "designer/widgets/d_grid.h"
#include "designer/widgets/d_image.h"
#include "designer/widgets/property_table.h"
#include "widget_harness.h"

namespace uiforge {
namespace {

// Fixture that gives each test a 160 x 120 desk registered with the manager, plus factories for a
// fully styled check box and a gapped grid on that desk.
class CheckGridTest : public test::WidgetFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first, since the desk is made with its helpers and registered with
        // its Manager.
        test::WidgetFixture::SetUp();
        // The desk sits at the origin, so a child's Left and Top equal the screen coordinates that
        // the router receives.
        desk_ = Make(nullptr, "desk", 0, 0, 160, 120);
        Manager->AddWindow(desk_, true);
    }

    // An 8 x 8 box: 3 red normal, 4 green hover, 5 blue checked, 1 orange disabled.
    TDCheckBox* MakeBox(const std::string& name, int32_t left, int32_t top, const std::string& caption)
    {
        auto* box = Make<TDCheckBox>(desk_, name, left, top, 8, 8);
        Set(*box, TDControlFields::FaceIndex, 3);
        Set(*box, TDControlFields::MoveIndex, 4);
        Set(*box, TDControlFields::DownIndex, 5);
        Set(*box, TDControlFields::EnaIndex, 1);
        box->SetCaption(caption);
        // Caption colours for the same four states, so the golden image also tells the states
        // apart by their captions.
        Set(*box, TDControlFields::DFColor, 0x00FFFF);
        Set(*box, TDControlFields::DFMoveColor, 0xFF00FF);
        Set(*box, TDControlFields::DFDownColor, 0xFFFFFF);
        Set(*box, TDControlFields::DFEnabledColor, 0x808080);
        return box;
    }

    // Cells filled by the screen's paint event: grey, the pressed cell white.
    TDGrid* MakeGrid(const std::string& name, int32_t left, int32_t top)
    {
        // The size fits the cells exactly: columns step 12 + 4 = 16, so 3 columns end at 32 + 12 =
        // 44, and rows step 9 + 3 = 12, so 2 rows end at 12 + 9 = 21, inside the 24 height.
        auto* grid = Make<TDGrid>(desk_, name, left, top, 44, 24);
        Set(*grid, TDGridFields::ColCount, 3);
        Set(*grid, TDGridFields::RowCount, 2);
        Set(*grid, TDGridFields::ColWidth, 12);
        Set(*grid, TDGridFields::RowHeight, 9);
        Set(*grid, TDGridFields::Coloffset, 4);
        Set(*grid, TDGridFields::Rowoffset, 3);
        grid->OnGridPaint = [](TDControl* sender, int32_t, int32_t, const TRect& r, TGridDrawState state,
                               TDXDrawCanvas& canvas) {
            // The cell rectangle arrives in the grid's own coordinates; ToScreenX/Y move its
            // corner onto the canvas and keep its width and height.
            const int32_t x = sender->ToScreenX(r.Left), y = sender->ToScreenY(r.Top);
            // Only the selected state paints white, so a golden image or a frame shows which cell
            // the grid treats as pressed.
            canvas.FillRectAlpha({x, y, x + r.Right - r.Left, y + r.Bottom - r.Top},
                                 (state & gdSelected) ? 0xFFFFFF : 0x606060, 255);
        };
        return grid;
    }

    // Set in SetUp and used as the parent of every control the tests make, so they all share its
    // origin.
    TDControl* desk_ = nullptr;
};

TEST_F(CheckGridTest, BoxesAndGridsInTheirStates)
{
    MakeBox("normal", 4, 4, "Ab");
    // Clearing IsMouseOut puts the box into its hover state without routing a mouse move.
    MakeBox("hover", 44, 4, "Ab")->SetIsMouseOut(false);
    Set(*MakeBox("checked", 84, 4, "Ab"), TDCheckBoxFields::Checked, true);
    MakeBox("disabled", 124, 4, "Ab")->SetEnabled(false);
    // Checked and disabled together, so the golden image records which picture wins when both
    // states apply.
    TDCheckBox* both = MakeBox("checkedOff", 4, 20, "Ab");
    Set(*both, TDCheckBoxFields::Checked, true);
    both->SetEnabled(false);
    TDCheckBox* shifted = MakeBox("shifted", 44, 20, "Ab");
    Set(*shifted, TDCheckBoxFields::FontSpace, 0);
    Set(*shifted, TDCheckBoxFields::OffsetLeft, 6);
    Set(*shifted, TDCheckBoxFields::OffsetTop, 4);
    Set(*shifted, TDControlFields::OffSetX, 2);
    // No face picture: neither box nor caption.
    Set(*MakeBox("nothing", 84, 20, "Ab"), TDControlFields::FaceIndex, 9);
    // Design mode: the box's frame over it.
    TDCheckBox* designBox = MakeBox("designBox", 124, 20, "Ab");
    designBox->SetDesignMarked(true);
    Set(*designBox, TDCheckBoxFields::Checked, true);
    // Wider than its 8-pixel picture, so the design frame is drawn to the control's own width.
    designBox->SetWidth(10);

    TDGrid* game = MakeGrid("game", 4, 40);
    // Cell (1, 1) is held down, so the paint callback receives gdSelected for it and fills it
    // white.
    game->SetDownCol(1);
    game->SetDownRow(1);
    // In design mode the cells are framed and the grid's overlay is drawn.
    TDGrid* design = MakeGrid("design", 60, 40);
    design->SetDesignMarked(true);
    Manager->SetMarkedDesign(true);
    // Zero steps draw no cells.
    TDGrid* empty = MakeGrid("empty", 4, 80);
    // A width of 0 with a gap of 0 gives a column step of 0, the case in which the grid must draw
    // no cells.
    Set(*empty, TDGridFields::ColWidth, 0);
    Set(*empty, TDGridFields::Coloffset, 0);
    PaintFrame();
    ExpectGolden("check_grid_states");
}

TEST_F(CheckGridTest, CheckBoxTogglesOnBoxAndCaption)
{
    TDCheckBox* box = MakeBox("box", 20, 20, "Caption");
    box->OnClick = [this](TDControl*, int32_t x, int32_t y) {
        Log.push_back("Click(" + std::to_string(x) + "," + std::to_string(y) + ")");
    };
    box->OnChange = [this](TDControl*) { Log.push_back("Change"); };
    // Painting measures the caption, so CaptionWidth and CaptionHeight are read only after the
    // first frame.
    PaintFrame();
    ASSERT_GT(box->CaptionWidth, 0);
    EXPECT_EQ(box->CaptionHeight, 12);
    // The caption starts after the 8-pixel picture and the default FontSpace of 3, so its midpoint
    // is 31 + CaptionWidth / 2.
    const int32_t captionX = 20 + 8 + 3 + box->CaptionWidth / 2;
    const int32_t end = 20 + 8 + 3 + box->CaptionWidth; // first point right of the hit rectangle
    struct TCase {
        int32_t DownX, DownY, UpX, UpY;
        bool Enabled;
        bool Toggles;
    };
    // The hit area runs from x 20 to end - 1, and from y 20 down to 20 + max(8, 12) - 1 = 31, so y
    // 30 hits and y 32 misses.
    const TCase cases[] = {
        {22, 22, 23, 23, true, true}, // on the box
        {captionX, 30, captionX, 30, true, true}, // on the caption, below the box but inside its height
        {end - 1, 20, end - 1, 20, true, true},
        {end, 20, end, 20, true, false},
        {22, 32, 22, 32, true, false}, // below the caption height
        {22, 22, 100, 100, true, false}, // released outside
        {22, 22, 22, 22, false, false},
    };
    // Checked is reset to false before each case, so Toggles simply means that it became true.
    for (const TCase& c : cases) {
        Log.clear();
        Set(*box, TDCheckBoxFields::Checked, false);
        box->SetEnabled(c.Enabled);
        // The press carries ssLeft and the release carries 0, as the host sends them.
        Router->MousePressed(TMouseButton::mbLeft, ssLeft, c.DownX, c.DownY, false);
        Router->MouseReleased(TMouseButton::mbLeft, 0, c.UpX, c.UpY);
        EXPECT_EQ(box->Checked, c.Toggles) << c.DownX << "," << c.DownY;
        // A toggle must log the click at the release point, followed by Change, in that order.
        const std::vector<std::string> expected =
            c.Toggles ? std::vector<std::string> {"Click(" + std::to_string(c.UpX) + "," + std::to_string(c.UpY) + ")",
                                                  "Change"}
                      : std::vector<std::string> {};
        EXPECT_EQ(Log, expected) << c.DownX << "," << c.DownY;
        // The capture is released after every case, including a release outside the box and a
        // disabled box.
        EXPECT_EQ(Manager->Capture(), nullptr);
    }
    // A second click clears it again.
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 22, 22, false);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 22, 22);
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 22, 22, false);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 22, 22);
    EXPECT_FALSE(box->Checked);
}

TEST_F(CheckGridTest, CheckBoxHitRectangle)
{
    TDCheckBox* box = MakeBox("box", 10, 10, "");
    Set(*box, TDCheckBoxFields::FontSpace, 5);
    Set(*box, TDCheckBoxFields::OffsetLeft, 7);
    PaintFrame();
    // An empty caption: Width + FontSpace + OffsetLeft wide; as high as the box or the caption.
    const int32_t bottom = 10 + std::max(8, box->CaptionHeight.Get());
    struct TCase {
        int32_t X, Y;
        bool Hit;
    };
    // Every edge is tried from both sides: left 9/10, right 29/30, top 9/10 and bottom
    // bottom-1/bottom.
    for (const TCase& c : {TCase {10, 10, true}, TCase {29, bottom - 1, true}, TCase {30, 10, false},
                           TCase {9, 10, false}, TCase {10, bottom, false}, TCase {10, 9, false}}) {
        EXPECT_EQ(box->HitTest(c.X, c.Y), c.Hit) << c.X << "," << c.Y;
    }
    // Inside a clipping parent the face picture, cut to the parent, bounds the hit.
    auto* clip = Make(desk_, "clip", 60, 60, 30, 30);
    // Marks the parent as clipping, so its 30 x 30 area cuts the hit areas of its children.
    Set(*clip, TDControlFields::IsClip, true);
    // At Left 26 the 8-pixel picture would reach column 33, but the clip stops at column 29;
    // HitTest takes coordinates in the parent's space.
    auto* inner = Make<TDCheckBox>(clip, "inner", 26, 0, 8, 8);
    Set(*inner, TDControlFields::FaceIndex, 3);
    inner->SetCaption("x");
    PaintFrame();
    EXPECT_TRUE(inner->HitTest(29, 2));
    EXPECT_FALSE(inner->HitTest(30, 2)); // outside the parent's clip
    EXPECT_TRUE(inner->HitTest(27, 8));
    EXPECT_FALSE(inner->HitTest(27, 9)); // below the picture, though inside the caption's height
}

TEST_F(CheckGridTest, GridCellsWithGaps)
{
    auto* grid = Make<TDGrid>(desk_, "grid", 0, 0, 150, 100);
    // The column step is 36 + 2 = 38 and the row step 32 + 4 = 36; a point hits when its remainder
    // is at most the cell size.
    Set(*grid, TDGridFields::ColWidth, 36);
    Set(*grid, TDGridFields::RowHeight, 32);
    Set(*grid, TDGridFields::Coloffset, 2);
    Set(*grid, TDGridFields::Rowoffset, 4);
    PaintFrame();
    struct TCase {
        int32_t X, Y;
        bool Found;
        int32_t Col, Row;
    };
    // Column x 37 is the only gap column, since 37 mod 38 = 37 > 36. The point (149, 99) gives 149
    // = 3 * 38 + 35 and 99 = 2 * 36 + 27, which is cell (3, 2). A point at x 150 or x -1 lies
    // outside the 150-wide grid.
    const TCase cases[] = {
        {38, 0, true, 1, 0}, {37, 0, false, 0, 0},  {36, 0, true, 0, 0},   {0, 32, true, 0, 0},  {0, 33, false, 0, 0},
        {0, 36, true, 0, 1}, {149, 99, true, 3, 2}, {150, 0, false, 0, 0}, {-1, 0, false, 0, 0},
    };
    for (const TCase& c : cases) {
        // Sentinel values; col and row are checked only when a cell is found.
        int32_t col = -9, row = -9;
        ASSERT_EQ(grid->GetCell(c.X, c.Y, col, row), c.Found) << c.X << "," << c.Y;
        if (c.Found) {
            EXPECT_EQ(col, c.Col) << c.X << "," << c.Y;
            EXPECT_EQ(row, c.Row) << c.X << "," << c.Y;
        }
    }
    // Steps of zero or less have no cells and are never divided by.
    for (const auto& [width, offset] : {std::pair {0, 0}, std::pair {2, -2}, std::pair {1, -5}}) {
        Set(*grid, TDGridFields::ColWidth, width);
        Set(*grid, TDGridFields::Coloffset, offset);
        int32_t col = 0, row = 0;
        EXPECT_FALSE(grid->GetCell(10, 10, col, row)) << width << "," << offset;
    }
}

TEST_F(CheckGridTest, GridSelectionAndHoverThroughTheHost)
{
    TDGrid* grid = MakeGrid("grid", 10, 10);
    // One slot per cell of the 3 x 2 grid, at index r * 3 + c; each paint overwrites its slot, so
    // the vector holds the state from the last frame.
    std::vector<TGridDrawState> states(6, 0);
    // The original painter is kept and chained, so the screen still draws while the states are
    // recorded.
    const auto paint = grid->OnGridPaint;
    grid->OnGridPaint = [&](TDControl* s, int32_t c, int32_t r, const TRect& rect, TGridDrawState st,
                            TDXDrawCanvas& canvas) {
        states[static_cast<size_t>(r * 3 + c)] = st;
        paint(s, c, r, rect, st, canvas);
    };
    grid->OnGridSelect = [this](TDControl*, int32_t, int32_t, int32_t c, int32_t r, TShiftState shift) {
        Log.push_back("Select(" + std::to_string(c) + "," + std::to_string(r) + "," + std::to_string(shift) + ")");
    };
    grid->OnGridMouseMove = [this](TDControl*, int32_t, int32_t, int32_t c, int32_t r, TShiftState) {
        Log.push_back("Move(" + std::to_string(c) + "," + std::to_string(r) + ")");
    };
    PaintFrame();
    // Cells are 12 x 9 with gaps 4 and 3: cell (c, r) starts at 10 + 16c, 10 + 12r.
    const auto at = [](int32_t c, int32_t r) { return std::pair {10 + 16 * c + 2, 10 + 12 * r + 2}; };

    // Held on (2, 1): that cell paints selected, and a release elsewhere selects nothing.
    auto [dx, dy] = at(2, 1);
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, dx, dy, false);
    EXPECT_EQ(Manager->Capture(), grid);
    EXPECT_TRUE(grid->Pressed);
    PaintFrame();
    // Only slot 5, which is cell (2, 1), paints selected while the press is held.
    EXPECT_EQ(states, (std::vector<TGridDrawState> {0, 0, 0, 0, 0, gdSelected}));
    auto [ux, uy] = at(1, 1);
    // The release lands on a different cell, so nothing is selected, the capture is dropped and
    // DownCol returns to -1.
    Router->MouseReleased(TMouseButton::mbLeft, 0, ux, uy);
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(Manager->Capture(), nullptr);
    EXPECT_EQ(grid->DownCol, -1);

    // Released on the pressed cell: one selection.
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, dx, dy, false);
    // One pixel further right is still inside the same 12-wide cell, so the press and release
    // match and the release's shift of 0 is reported.
    Router->MouseReleased(TMouseButton::mbLeft, 0, dx + 1, dy);
    EXPECT_EQ(Log, (std::vector<std::string> {"Select(2,1,0)"}));
    EXPECT_EQ(grid->SelectedCol, 2);
    EXPECT_EQ(grid->SelectedRow, 1);
    EXPECT_FALSE(grid->Pressed);

    // A right-button release selects without a matching press.
    Log.clear();
    auto [rx, ry] = at(0, 0);
    // The reported shift is ssRight even though the release passes 0, so the grid sets it from the
    // button.
    Router->MouseReleased(TMouseButton::mbRight, 0, rx, ry);
    EXPECT_EQ(Log, (std::vector<std::string> {"Select(0,0," + std::to_string(ssRight) + ")"}));

    // A press in a gap takes no capture.
    Log.clear();
    // Relative x 14 falls between column 0, which covers 0..12, and column 1, which starts at 16,
    // so no cell is under the press.
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 10 + 14, 12, false);
    EXPECT_NE(Manager->Capture(), grid);
    EXPECT_EQ(grid->DownCol, -1);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 10 + 14, 12);
    EXPECT_TRUE(Log.empty());

    // Hovering reports the cell and leaves another control's mouse entry.
    auto* other = Make(desk_, "other", 100, 100, 10, 10);
    PaintFrame();
    Router->MouseMoved(0, 105, 105);
    EXPECT_EQ(Manager->MouseEntry(), other);
    // Moving onto cell (0, 0) reports the cell, clears the manager's mouse entry and marks the
    // control left behind as mouse-out.
    Router->MouseMoved(0, rx, ry);
    EXPECT_EQ(Log, (std::vector<std::string> {"Move(0,0)"}));
    EXPECT_EQ(Manager->MouseEntry(), nullptr);
    EXPECT_TRUE(other->IsMouseOut);
}

TEST_F(CheckGridTest, GridClickSelectsOnlyInDesignMode)
{
    TDGrid* grid = MakeGrid("grid", 10, 10);
    // The handler is set on the TDControl base class, and it is the one that Click drives.
    grid->TDControl::OnClick = [this](TDControl*, int32_t x, int32_t y) {
        Log.push_back("Click(" + std::to_string(x) + "," + std::to_string(y) + ")");
    };
    for (const bool design : {false, true}) {
        Log.clear();
        Manager->SetDesignMode(design);
        // Click returns false in both modes, and the base handler runs only in design mode.
        EXPECT_FALSE(grid->Click(12, 12));
        EXPECT_EQ(Log, design ? std::vector<std::string> {"Click(12,12)"} : std::vector<std::string> {});
    }
}

TEST_F(CheckGridTest, GridPaintIsBoundedForHugeCounts)
{
    TDGrid* grid = MakeGrid("grid", 0, 0);
    Set(*grid, TDGridFields::ColCount, INT_MAX);
    Set(*grid, TDGridFields::RowCount, 2);
    int64_t calls = 0;
    grid->OnGridPaint = [&](TDControl*, int32_t, int32_t, const TRect&, TGridDrawState, TDXDrawCanvas&) { ++calls; };
    PaintFrame();
    // INT_MAX columns paint only 256 per row, so a frame costs at most 256 cells on each axis.
    EXPECT_EQ(calls, 2 * 256);
    Set(*grid, TDGridFields::ColCount, -3);
    calls = 0;
    PaintFrame();
    EXPECT_EQ(calls, 0);

    // Extreme sizes from a layout file paint (design mode, frames included) and hit-test without
    // overflowing; only a positive step has cells.
    Manager->SetDesignMode(true);
    struct TCase {
        int32_t ColWidth, Coloffset, RowHeight, Rowoffset;
        bool HasCells;
    };
    // The step sums are INT_MAX + INT_MAX, which overflows 32 bits, then INT_MIN + INT_MIN, then
    // INT_MAX + INT_MIN = -1, and for rows INT_MIN + INT_MAX = -1. Only the first case is
    // positive.
    const TCase cases[] = {
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, true},
        {INT_MIN, INT_MIN, 9, 3, false},
        {INT_MAX, INT_MIN, 9, 3, false},
        {12, 4, INT_MIN, INT_MAX, false},
    };
    for (const TCase& c : cases) {
        // Counts of 300 are capped at 256 on each axis, so a grid with cells paints 256 * 256
        // times.
        Set(*grid, TDGridFields::ColCount, 300);
        Set(*grid, TDGridFields::RowCount, 300);
        Set(*grid, TDGridFields::ColWidth, c.ColWidth);
        Set(*grid, TDGridFields::Coloffset, c.Coloffset);
        Set(*grid, TDGridFields::RowHeight, c.RowHeight);
        Set(*grid, TDGridFields::Rowoffset, c.Rowoffset);
        calls = 0;
        PaintFrame();
        EXPECT_EQ(calls, c.HasCells ? 256 * 256 : 0) << c.ColWidth << "," << c.Coloffset;
        int32_t col = -1, row = -1;
        EXPECT_EQ(grid->GetCell(5, 5, col, row), c.HasCells) << c.ColWidth << "," << c.Coloffset;
        if (c.HasCells) {
            EXPECT_EQ(col, 0);
            EXPECT_EQ(row, 0);
        }
    }
}

TEST_F(CheckGridTest, DesignModeDragMovesBoxesAndImagesButNotGrids)
{
    Manager->SetDesignMode(true);
    TDCheckBox* box = MakeBox("box", 10, 10, "");
    auto* image = Make<TDImage>(desk_, "image", 10, 40, 12, 12);
    Set(*image, TDControlFields::FaceIndex, 1);
    TDGrid* grid = MakeGrid("grid", 10, 70);
    PaintFrame();
    struct TCase {
        TDControl* Control;
        int32_t ExpectedLeft;
    };
    // Each is pressed 2 pixels inside its top-left corner and moved 15 pixels right.
    for (const TCase& c : {TCase {box, 25}, TCase {image, 25}, TCase {grid, 10}}) {
        // Left and Top are desk-relative, which is the same as screen space on this desk.
        const int32_t x = c.Control->Left + 2, y = c.Control->Top + 2;
        Router->MousePressed(TMouseButton::mbLeft, ssLeft, x, y, false);
        EXPECT_EQ(Manager->Selected(), c.Control) << c.Control->Name;
        Router->MouseMoved(ssLeft, x + 15, y);
        Router->MouseReleased(TMouseButton::mbLeft, 0, x + 15, y);
        // The box and the image move from 10 to 25, while the grid stays at 10.
        EXPECT_EQ(c.Control->Left, c.ExpectedLeft) << c.Control->Name;
        EXPECT_EQ(Manager->Capture(), nullptr) << c.Control->Name;
    }
}

TEST_F(CheckGridTest, PublishedProperties)
{
    auto* box = CreateControl<TDCheckBox>(Root.get());
    EXPECT_EQ(box->ControlKind, 6);
    EXPECT_FALSE(box->Floating);
    EXPECT_TRUE(box->CaptionChanged);
    EXPECT_EQ(box->DFColor, 0xC4C9BAu);
    EXPECT_EQ(box->FontSpace, 3);
    // The code GUI0900 writes Checked; a value of 1 turns it on.
    ASSERT_TRUE(SetProperty(*box, "GUI0900", int64_t(1)));
    EXPECT_TRUE(box->Checked);
    ASSERT_TRUE(SetProperty(*box, "GUI0630", int64_t(4)));
    ASSERT_TRUE(SetProperty(*box, "GUI0631", int64_t(-3)));
    EXPECT_EQ(box->OffsetLeft, 4);
    EXPECT_EQ(box->OffsetTop, -3);
    // Caption and ImageLib go through their setters under both names: a new caption is measured
    // again, the library resolved before is dropped.
    for (const char* name : {"Caption", "GUI0500"}) {
        // CaptionChanged is cleared first, so seeing it true afterwards proves that the property
        // path set it.
        box->SetCaptionChanged(false);
        ASSERT_TRUE(SetProperty(*box, name, std::string(name))) << name;
        EXPECT_EQ(box->Caption, std::string(name));
        EXPECT_TRUE(box->CaptionChanged) << name;
    }
    for (const char* name : {"ImageLib", "GUI0400"}) {
        // Images is set beforehand, so the test can see the property write drop it to nullptr.
        box->SetImages(&Images);
        ASSERT_TRUE(SetProperty(*box, name, int64_t(7))) << name;
        EXPECT_EQ(box->ImageLib, TImageLib::wzl_Prguse) << name;
        EXPECT_EQ(box->Images, nullptr) << name;
    }

    auto* grid = CreateControl<TDGrid>(Root.get());
    EXPECT_EQ(grid->ControlKind, 4);
    EXPECT_FALSE(grid->Floating);
    EXPECT_EQ(grid->ColCount, 8);
    EXPECT_EQ(grid->RowCount, 5);
    EXPECT_EQ(grid->ColWidth, 36);
    EXPECT_EQ(grid->RowHeight, 32);
    // For these defaults, 40 equals 8 columns times 5 rows.
    EXPECT_EQ(grid->nCount, 40);
    struct TCase {
        const char* Code;
        // A pointer to the member lets one loop check that each of the six codes writes its own
        // field.
        TFieldValue<int32_t, TDGrid> TDGrid::*Field;
    };
    const TCase codes[] = {
        {"GUI0700", &TDGrid::ColCount},  {"GUI0710", &TDGrid::RowCount},  {"GUI0720", &TDGrid::ColWidth},
        {"GUI0730", &TDGrid::RowHeight}, {"GUI0740", &TDGrid::Coloffset}, {"GUI0750", &TDGrid::Rowoffset},
    };
    // Each code gets a distinct value from 11 to 16, so a code mapped to the wrong field would
    // fail.
    int64_t value = 11;
    for (const TCase& c : codes) {
        ASSERT_TRUE(SetProperty(*grid, c.Code, value)) << c.Code;
        EXPECT_EQ((grid->*c.Field).Get(), value) << c.Code;
        ++value;
    }
}

} // namespace
} // namespace uiforge
