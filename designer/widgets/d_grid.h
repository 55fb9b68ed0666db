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

class TDGrid : public TDControl {
public:
    explicit TDGrid(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool Click(int32_t x, int32_t y) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // The cell under a point of the parent's coordinates; false outside the grid, in a gap, or
    // when a column or row step (size plus gap) is not positive. Cells are not limited to
    // ColCount and RowCount: the grid's rectangle decides.
    bool GetCell(int32_t x, int32_t y, int32_t& aCol, int32_t& aRow);

    int32_t AnchorX = 0;
    int32_t AnchorY = 0;
    int32_t ColCount = 8;
    int32_t RowCount = 5;
    int32_t ColWidth = 36;
    int32_t RowHeight = 32;
    int32_t Coloffset = 0;
    int32_t Rowoffset = 0;
    int32_t ViewTopLine = 0;
    int32_t DownCol = -1;
    int32_t DownRow = -1;
    int32_t DownX = 0;
    int32_t DownY = 0;
    TOnGridSelect OnGridSelect;
    TOnGridSelect OnGridMouseMove;
    TOnGridPaint OnGridPaint;
    int32_t nCount = 40;
    int32_t SelectedCol = 0;
    int32_t SelectedRow = 0;
    bool Pressed = false;
};

} // namespace uiforge
