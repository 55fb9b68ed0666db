#pragma once
// TDGrid: a rectangle divided into equal cells with gaps between them. It draws nothing itself:
// screens paint each cell through OnGridPaint and react to cell selection and hovering. In design
// mode it frames its cells so that the designer sees the layout.

#include <cstdint>
#include <functional>

#include "designer/widgets/d_control.h"

namespace uiforge {

// Cell states handed to OnGridPaint.
using TGridDrawState = uint8_t;
constexpr TGridDrawState gdSelected = 1 << 0;

using TOnGridSelect =
    std::function<void(TDControl* sender, int32_t x, int32_t y, int32_t aCol, int32_t aRow, TShiftState shift)>;
using TOnGridPaint = std::function<void(TDControl* sender, int32_t aCol, int32_t aRow, const TRect& rect,
                                        TGridDrawState state, TDXDrawCanvas& canvas)>;

// The fields of TDGrid, in the columns of UIFORGE_TDCONTROL_FIELDS (d_control.h).
// clang-format off
#define UIFORGE_TDGRID_FIELDS(F)                                                                                      \
    F(AnchorX,     int32_t, 0,     Plain, SetAnchorX,     NoSlot,          (),        "")            \
    F(AnchorY,     int32_t, 0,     Plain, SetAnchorY,     NoSlot,          (),        "")            \
    F(ColCount,    int32_t, 8,     Plain, SetColCount,    Kind(ColCount),  (GUI0700), "ColCount")    \
    F(RowCount,    int32_t, 5,     Plain, SetRowCount,    Kind(RowCount),  (GUI0710), "RowCount")    \
    F(ColWidth,    int32_t, 36,    Plain, SetColWidth,    Kind(ColWidth),  (GUI0720), "ColWidth")    \
    F(RowHeight,   int32_t, 32,    Plain, SetRowHeight,   Kind(RowHeight), (GUI0730), "RowHeight")   \
    F(Coloffset,   int32_t, 0,     Plain, SetColoffset,   Kind(Coloffset), (GUI0740), "Coloffset")   \
    F(Rowoffset,   int32_t, 0,     Plain, SetRowoffset,   Kind(Rowoffset), (GUI0750), "Rowoffset")   \
    F(ViewTopLine, int32_t, 0,     Plain, SetViewTopLine, NoSlot,          (),        "ViewTopLine") \
    F(DownCol,     int32_t, -1,    Plain, SetDownCol,     NoSlot,          (),        "")            \
    F(DownRow,     int32_t, -1,    Plain, SetDownRow,     NoSlot,          (),        "")            \
    F(DownX,       int32_t, 0,     Plain, SetDownX,       NoSlot,          (),        "")            \
    F(DownY,       int32_t, 0,     Plain, SetDownY,       NoSlot,          (),        "")            \
    F(nCount,      int32_t, 40,    Plain, SetnCount,      NoSlot,          (),        "nCount")      \
    F(SelectedCol, int32_t, 0,     Plain, SetSelectedCol, NoSlot,          (),        "")            \
    F(SelectedRow, int32_t, 0,     Plain, SetSelectedRow, NoSlot,          (),        "")            \
    F(Pressed,     bool,    false, Plain, SetPressed,     NoSlot,          (),        "")
// clang-format on

class TDGrid : public TDControl {
public:
    explicit TDGrid(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool Click(int32_t x, int32_t y) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // The cell under a point of the parent's coordinates; false outside the grid, in a gap, or
    // when a column or row step (size plus gap) is not positive. Cells are not limited to
    // ColCount and RowCount: the grid's rectangle decides.
    bool GetCell(int32_t x, int32_t y, int32_t& aCol, int32_t& aRow);

    TOnGridSelect OnGridSelect;
    TOnGridSelect OnGridMouseMove;
    TOnGridPaint OnGridPaint;

    using TFieldOwner = TDGrid;
    UIFORGE_TDGRID_FIELDS(UIFORGE_FIELD_MEMBER)

private:
    // The class's answer once the event was taken (`accepted`) by it or by a child, or refused.
    bool FollowMouseDown(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
};

} // namespace uiforge
