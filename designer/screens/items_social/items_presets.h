#pragma once
// Settings bundles shared by the screens of the items and social folder.
#include "designer/app/screen_table.h"
#include "designer/widgets/d_control.h"

#include <cstdint>
#include <string_view>

namespace uiforge {

class TDButton;

// One row of a control table, written as a chain: Row(name, class, parent, label).Box(...)...
class TRow {
public:
    TRow(std::string_view name, std::string_view cls, std::string_view parent, std::string_view showName)
    {
        row_.Name = name;
        row_.Class = cls;
        row_.Parent = parent;
        row_.ShowName = showName;
    }
    TRow& Image(TImageLib lib, int32_t face, int32_t move = -1, int32_t down = -1, int32_t ena = -1)
    {
        row_.SetImage = true;
        row_.ImageLib = lib;
        row_.Face = face;
        row_.Move = move;
        row_.Down = down;
        row_.Ena = ena;
        return *this;
    }
    TRow& Box(int32_t l, int32_t t, int32_t w, int32_t h)
    {
        row_.L = TCoord::Val(l);
        row_.T = TCoord::Val(t);
        row_.W = TCoord::Val(w);
        row_.H = TCoord::Val(h);
        return *this;
    }
    TRow& Left(TCoord l)
    {
        row_.L = l;
        return *this;
    }
    TRow& Top(TCoord t)
    {
        row_.T = t;
        return *this;
    }
    TRow& Caption(std::string_view utf8)
    {
        row_.Caption = utf8;
        return *this;
    }
    TRow& Preset(TPreset preset)
    {
        row_.Preset = preset;
        return *this;
    }
    TRow& Other(TPreset settings)
    {
        row_.Other = settings;
        return *this;
    }
    operator TScreenRow() const { return row_; } // NOLINT: rows read as table entries

private:
    TScreenRow row_;
};

// The control as a button; a row of the wrong class is a fault of the table (std::logic_error).
TDButton& AsButton(TDControl& control);
void SetColours(TDControl& control, uint32_t colour); // DFColor, DFMoveColor and DFDownColor
// A caption stored straight into the field (no setter), from UTF-8.
void StoreCaption(TDControl& control, std::string_view utf8);

// Action button: wzl_ui_common, caption shown in 0xADD6EF.
void PresetActionButton(TDControl& control);
// Option box: a check box on wzl_ui_common 41/41/42, 22 x 22, its image library stored directly.
void PresetOptionBox(TDControl& control);
// Close button of the common frame.
void PresetCloseButton(TDControl& control);
// DFColor, DFMoveColor and DFDownColor of one colour, as a table's setting.
template<uint32_t Colour> void Colours(TDControl& control)
{
    SetColours(control, Colour);
}
// Columns and rows of an item grid, through its published settings.
void SetGridCells(TDControl& grid, int cols, int colWidth, int rows, int rowHeight);
template<int Cols, int ColWidth, int Rows, int RowHeight> void GridCells(TDControl& grid)
{
    SetGridCells(grid, Cols, ColWidth, Rows, RowHeight);
}
void ShowButtonCaption(TDControl& control);

} // namespace uiforge
