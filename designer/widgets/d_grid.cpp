/*
 * Maps mouse points to grid cells and hands each cell to the screen's paint callback. GetCell
 * holds the geometry the other methods share. MouseDown records the pressed cell and takes
 * capture. MouseUp selects only when a left release lands on that same cell, while a right release
 * selects at once. MouseMove reports the hovered cell. DirectPaint walks at most 256 columns and
 * rows and, in design mode only, frames the cells and paints the children and the overlay.
 */
#include "designer/widgets/d_grid.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include <algorithm>

#include "designer/render/dx_canvas.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

namespace {

// Colour of the cell outlines, which are drawn only in design mode.
constexpr uint32_t kCellFrameColor = 0xBCE672;
// Columns and rows painted at most: counts come from layout files, and a paint must end.
constexpr int32_t kMaxPaintedLines = 256;

} // namespace

TDGrid::TDGrid(TComponent* owner) : TDControl(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::Grid);
    Set(*this, TDControlFields::Floating, false);
    SetDecidesPointer();
}

bool TDGrid::GetCell(int32_t x, int32_t y, int32_t& aCol, int32_t& aRow)
{
    if (!HitTest(x, y))
        return false;
    // Steps are computed in 64 bits so that size plus gap cannot overflow; ColWidth 36 with
    // Coloffset 4 gives a step of 40.
    const int64_t stepX = int64_t(ColWidth) + Coloffset, stepY = int64_t(RowHeight) + Rowoffset;
    // A step of zero or less has no cells: never divide by it.
    if (stepX <= 0 || stepY <= 0)
        return false;
    const int64_t lx = int64_t(x) - Left, ly = int64_t(y) - Top;
    // Example with a step of 40 and ColWidth 36: lx 85 gives col 2 and remainder 5, which is
    // inside the cell; lx 118 gives remainder 38, which is in the gap. A gap still writes aCol and
    // aRow but returns false. A remainder equal to ColWidth counts as inside the cell.
    const int64_t col = lx / stepX, row = ly / stepY;
    aCol = static_cast<int32_t>(col);
    aRow = static_cast<int32_t>(row);
    return lx - col * stepX <= ColWidth && ly - row * stepY <= RowHeight;
}

bool TDGrid::MouseDown(const TMouseEvent& e)
{
    const bool accepted = TDControl::MouseDown(e);
    const TMouseButton button = e.Button;
    const int32_t x = e.X, y = e.Y;
    // The base handler runs first, and its refusal ends the press.
    if (!accepted || IsBackground || !e.CaptureFree() || button != TMouseButton::mbLeft)
        return false;
    // Pressed is set even when the press lands in a gap, but capture and the down cell are
    // recorded only for a real cell.
    Pressed = true;
    bool result = false;
    int32_t col = 0, row = 0;
    if (GetCell(x, y, col, row)) {
        DownCol = col;
        DownRow = row;
        DownX = x;
        DownY = y;
        e.Manager.SetCapture(this);
        result = true;
    }
    // The anchor is recorded on every accepted left press, gap or cell.
    AnchorX = x;
    AnchorY = y;
    return result;
}

bool TDGrid::MouseMove(const TMouseEvent& e)
{
    if (e.ChildTook)
        return true;
    const TShiftState shift = e.Shift;
    const int32_t x = e.X, y = e.Y;
    if (!HitTest(x, y))
        return false;
    if (e.Manager.MouseEntry() != this)
        e.Manager.LeaveMouseEntry();
    int32_t col = 0, row = 0;
    // Gaps raise no hover event, yet the move still counts as handled inside the grid.
    if (GetCell(x, y, col, row) && OnGridMouseMove)
        OnGridMouseMove(this, x, y, col, row, shift);
    return true;
}

bool TDGrid::MouseUp(const TMouseEvent& e)
{
    if (e.ChildTook)
        return true;
    const TMouseButton button = e.Button;
    const TShiftState shift = e.Shift;
    const int32_t x = e.X, y = e.Y;
    // Other buttons are refused without releasing capture.
    if (button != TMouseButton::mbLeft && button != TMouseButton::mbRight)
        return false;
    bool result = false;
    int32_t col = 0, row = 0;
    if (GetCell(x, y, col, row)) {
        result = true;
        if (button == TMouseButton::mbRight) {
            // A right click selects without a matching press.
            if (OnGridSelect)
                OnGridSelect(this, x, y, col, row, ssRight);
        } else if (col == DownCol && row == DownRow) {
            // A left release selects only on the pressed cell: a press on (2,1) followed by a
            // release on (3,1) selects nothing.
            SelectedCol = col;
            SelectedRow = row;
            if (OnGridSelect)
                OnGridSelect(this, x, y, col, row, shift);
        }
    }
    // Only our own capture: another control's press is not ours to end.
    if (e.Captured(*this))
        e.Manager.ReleaseCapture();
    Pressed = false;
    // Only a left release clears the down cell, so a right release leaves a pending left press in
    // place.
    if (button == TMouseButton::mbLeft) {
        DownCol = -1;
        DownRow = -1;
    }
    return result;
}

bool TDGrid::Click(int32_t x, int32_t y)
{
    TDispatchScope scope(*this);
    // The base click event fires only in design mode, and the grid never claims the click.
    if (InDesignMode() && HitTest(x, y) && TDControl::OnClick)
        TDControl::OnClick(this, x, y);
    return false;
}

void TDGrid::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    UpdateClipRect();
    const int64_t stepX = int64_t(ColWidth) + Coloffset, stepY = int64_t(RowHeight) + Rowoffset;
    // Counts from a layout file are capped: a ColCount of 1000 paints 256 columns, and a negative
    // count paints none.
    const int32_t cols = std::min(ColCount.Get(), kMaxPaintedLines), rows = std::min(RowCount.Get(), kMaxPaintedLines);
    const bool design = InDesignMode();
    // Cells of a step of zero or less are not drawn.
    if (stepX > 0 && stepY > 0 && (OnGridPaint || design)) {
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < cols; ++c) {
                // Callback rectangles stay in the parent's coordinates and exclude the gap; Left
                // 10 with step 40 gives column 2 a span from 90 to 126.
                const int32_t left = static_cast<int32_t>(int64_t(Left) + c * stepX);
                const int32_t top = static_cast<int32_t>(int64_t(Top) + r * stepY);
                const TRect cell {left, top, Add32(left, ColWidth), Add32(top, RowHeight)};
                if (OnGridPaint)
                    OnGridPaint(this, c, r, cell, c == DownCol && r == DownRow ? gdSelected : 0, canvas);
            }
        }
    }
    // Outside design mode the grid paints nothing further, not even its children.
    if (!design)
        return;
    if (stepX > 0 && stepY > 0) {
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < cols; ++c) {
                // Design frames, unlike the callback rectangles, are converted to screen
                // coordinates.
                const int32_t left = ToScreenX(static_cast<int32_t>(int64_t(Left) + c * stepX));
                const int32_t top = ToScreenY(static_cast<int32_t>(int64_t(Top) + r * stepY));
                canvas.FrameRect(left, top, Add32(left, ColWidth), Add32(top, RowHeight), kCellFrameColor);
            }
        }
    }
    PaintChildren(canvas, clip);
    PaintDesignOverlay(canvas);
}

namespace {
namespace TDGridTable {
using C = TPropCode;
// Each row as its declaration says: published under its name and code, and bound to its slot.
// clang-format off
constexpr auto kFields = std::tuple(
    CodeOf(C::GUI0200),
    Row(TDGridFields::ColCount),
    Row(TDGridFields::RowCount),
    Row(TDGridFields::ColWidth),
    Row(TDGridFields::RowHeight),
    Row(TDGridFields::Coloffset),
    Row(TDGridFields::Rowoffset),
    Row(TDGridFields::ViewTopLine),
    Row(TDGridFields::nCount));
// clang-format on
} // namespace TDGridTable
} // namespace

const TPropertyTable& TDGrid::ClassProperties()
{
    // Built once on first use and chained to the control's table.
    static const TPropertyTable table("TDGrid", &TDControl::ClassProperties(), OwnProperties<TDGridTable::kFields>());
    return table;
}

constexpr TLayoutBinding TDGrid::kLayoutBinding =
    BindFields<TDGrid, TDGridTable::kFields>("TDGrid", &TDControl::kLayoutBinding, layout::Kinds(ControlKinds::Grid));

} // namespace uiforge
