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

    bool MouseMove(const TMouseEvent& e) override;
    bool MouseDown(const TMouseEvent& e) override;
    bool MouseUp(const TMouseEvent& e) override;
    bool Click(int32_t x, int32_t y) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // The cell under a point of the parent's coordinates; false outside the grid, in a gap, or
    // when a column or row step (size plus gap) is not positive. Cells are not limited to
    // ColCount and RowCount: the grid's rectangle decides.
    bool GetCell(int32_t x, int32_t y, int32_t& aCol, int32_t& aRow);

    TOnGridSelect OnGridSelect;
    TOnGridSelect OnGridMouseMove;
    TOnGridPaint OnGridPaint;

    // ---- fields: read by everyone, written by the class; TDGridFields lists the stored, inspected
    // and published ones ----
    TFieldValue<int32_t, TDGrid> ColCount {8};
    TFieldValue<int32_t, TDGrid> RowCount {5};
    TFieldValue<int32_t, TDGrid> ColWidth {36};
    TFieldValue<int32_t, TDGrid> RowHeight {32};
    TFieldValue<int32_t, TDGrid> Coloffset {0};
    TFieldValue<int32_t, TDGrid> Rowoffset {0};
    TFieldValue<int32_t, TDGrid> ViewTopLine {0};
    TFieldValue<int32_t, TDGrid> DownCol {-1};
    void SetDownCol(int32_t value) { DownCol = std::move(value); }
    TFieldValue<int32_t, TDGrid> DownRow {-1};
    void SetDownRow(int32_t value) { DownRow = std::move(value); }
    TFieldValue<int32_t, TDGrid> DownX {0};
    TFieldValue<int32_t, TDGrid> DownY {0};
    TFieldValue<int32_t, TDGrid> nCount {40};
    TFieldValue<int32_t, TDGrid> SelectedCol {0};
    TFieldValue<int32_t, TDGrid> SelectedRow {0};
    TFieldValue<bool, TDGrid> Pressed {false};
    void SetPressed(bool value) { Pressed = std::move(value); }

private:
    TFieldValue<int32_t, TDGrid> AnchorX {0};
    TFieldValue<int32_t, TDGrid> AnchorY {0};
};

namespace TDGridFields {
inline constexpr auto ColCount =
    FieldRow(&TDGrid::ColCount, "ColCount").At(LayoutSlots::ColCount).Codes(TPropCode::GUI0700).Publish();
inline constexpr auto RowCount =
    FieldRow(&TDGrid::RowCount, "RowCount").At(LayoutSlots::RowCount).Codes(TPropCode::GUI0710).Publish();
inline constexpr auto ColWidth =
    FieldRow(&TDGrid::ColWidth, "ColWidth").At(LayoutSlots::ColWidth).Codes(TPropCode::GUI0720).Publish();
inline constexpr auto RowHeight =
    FieldRow(&TDGrid::RowHeight, "RowHeight").At(LayoutSlots::RowHeight).Codes(TPropCode::GUI0730).Publish();
inline constexpr auto Coloffset =
    FieldRow(&TDGrid::Coloffset, "Coloffset").At(LayoutSlots::Coloffset).Codes(TPropCode::GUI0740).Publish();
inline constexpr auto Rowoffset =
    FieldRow(&TDGrid::Rowoffset, "Rowoffset").At(LayoutSlots::Rowoffset).Codes(TPropCode::GUI0750).Publish();
inline constexpr auto ViewTopLine = FieldRow(&TDGrid::ViewTopLine, "ViewTopLine").Publish();
inline constexpr auto nCount = FieldRow(&TDGrid::nCount, "nCount").Publish();
} // namespace TDGridFields

} // namespace uiforge
