#pragma once
// Settings bundles shared by the screens of the items and social folder.
#include "designer/screens/screen_rows.h"
#include "designer/widgets/d_control.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace uiforge {

class TDButton;
class TDComboBox;
class TDLabel;
class TDPageControl;

// The control as a button; a row of the wrong class is a fault of the table (std::logic_error).
TDButton& AsButton(TDControl& control);
TDLabel& AsLabel(TDControl& control);
TDComboBox& AsCombo(TDControl& control);
void SetColours(TDControl& control, uint32_t colour); // DFColor, DFMoveColor and DFDownColor
// A caption stored straight into the field (no setter), from UTF-8.
void StoreCaption(TDControl& control, std::string_view utf8);
// The tab captions of a page control, from UTF-8, in tab order.
void SetTabNames(TDPageControl& pageControl, std::initializer_list<std::string_view> utf8);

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
// Tab button of wzl_ui_common 91/91/90, 60 x 26, caption shown in Colour (DownColour when pressed).
void SetCommonTab(TDControl& control, uint32_t colour, uint32_t downColour);
template<uint32_t Colour, uint32_t DownColour> void CommonTab(TDControl& control)
{
    SetCommonTab(control, Colour, DownColour);
}
// Columns and rows of an item grid, through its published settings.
void SetGridCells(TDControl& grid, int cols, int colWidth, int rows, int rowHeight);
template<int Cols, int ColWidth, int Rows, int RowHeight> void GridCells(TDControl& grid)
{
    SetGridCells(grid, Cols, ColWidth, Rows, RowHeight);
}
void ShowButtonCaption(TDControl& control);
// Caption centred through the published setting, on any class that has one.
void CentredCaption(TDControl& control);
// Centred caption in one colour (DFColor, DFMoveColor and DFDownColor).
template<uint32_t Colour> void CentredColours(TDControl& control)
{
    SetColours(control, Colour);
    CentredCaption(control);
}
// A label's caption centred.
void CentredLabel(TDControl& control);
// The small white-captioned button of Jpk_NewopUI 1431 to 1433, 58 x 35.
void PresetSmallButton(TDControl& control);

} // namespace uiforge
