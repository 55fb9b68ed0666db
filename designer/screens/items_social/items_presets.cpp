/*
 * Implements the setting bundles that the item and social screen tables apply to their rows. Typed
 * views of a control throw std::logic_error on a control of the wrong class, so a bad row fails
 * before any of its fields change. Captions and tab names arrive as UTF-8 and are converted to GBK
 * before they are stored. The button presets first pass through AsButton, then set the image
 * library, the face, hover and pressed indices, the size and the caption colours.
 */
#include "designer/screens/items_social/items_presets.h"

#include "common/text_codec.h"
#include "designer/editor/screen_table.h"
#include "designer/screens/items_social/published_setting.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_combo_box.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_page_control.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace uiforge {

namespace {
template<class T> T& As(TDControl& c, const char* kind)
{
    // The checked cast of a reference. A mismatch throws with a message built from the control's
    // name and the expected kind, such as "control DSellDlgOk is not a button".
    auto* typed = dynamic_cast<T*>(&c);
    if (typed == nullptr)
        throw std::logic_error("control " + c.Name + " is not a " + kind);
    return *typed;
}
} // namespace

TDButton& AsButton(TDControl& c)
{
    return As<TDButton>(c, "button");
}

TDLabel& AsLabel(TDControl& c)
{
    return As<TDLabel>(c, "label");
}

TDComboBox& AsCombo(TDControl& c)
{
    return As<TDComboBox>(c, "combo box");
}

void SetColours(TDControl& c, uint32_t colour)
{
    // All three states get one colour, so the caption keeps its colour on hover and when pressed.
    Set(c, TDControlFields::DFColor, colour);
    Set(c, TDControlFields::DFMoveColor, colour);
    Set(c, TDControlFields::DFDownColor, colour);
}

void StoreCaption(TDControl& c, std::string_view utf8)
{
    // The stored caption is GBK, not UTF-8, so callers pass UTF-8 literals and never convert them
    // themselves.
    c.SetCaption(common::Utf8ToGbk(utf8));
}

void SetTabNames(TDPageControl& pc, std::initializer_list<std::string_view> utf8)
{
    // The names are collected in the order given and handed to the page control in one call, so
    // tab k gets the k-th name.
    std::vector<std::string> names;
    names.reserve(utf8.size());
    for (std::string_view tab : utf8)
        names.push_back(common::Utf8ToGbk(tab));
    pc.SetTabName(std::move(names));
}

void PresetActionButton(TDControl& c)
{
    TDButton& b = AsButton(c);
    b.SetImageLib(TImageLib::wzl_ui_common);
    Set(b, TDButtonFields::ShowCaption, true);
    SetColours(b, 0xADD6EF);
}

void PresetOptionBox(TDControl& c)
{
    // There is no cast here, so this preset applies to a control of any class, not only to check
    // boxes.
    c.SetImageLib(TImageLib::wzl_ui_common);
    Set(c, TDControlFields::FaceIndex, 41);
    Set(c, TDControlFields::MoveIndex, 41);
    Set(c, TDControlFields::DownIndex, 42);
    c.SetWidth(22);
    c.SetHeight(22);
}

void SetCommonTab(TDControl& c, uint32_t colour, uint32_t downColour)
{
    TDButton& b = AsButton(c);
    b.SetImageLib(TImageLib::wzl_ui_common);
    // The normal and hover states share face 91 and the pressed state uses 90. DownColour is the
    // only colour that differs between states.
    Set(b, TDControlFields::FaceIndex, 91);
    Set(b, TDControlFields::MoveIndex, 91);
    Set(b, TDControlFields::DownIndex, 90);
    b.SetWidth(60);
    b.SetHeight(26);
    Set(b, TDButtonFields::ShowCaption, true);
    Set(b, TDControlFields::DFColor, colour);
    Set(b, TDControlFields::DFMoveColor, colour);
    Set(b, TDControlFields::DFDownColor, downColour);
}

void SetGridCells(TDControl& grid, int cols, int colWidth, int rows, int rowHeight)
{
    SetPublished(grid, "ColCount", cols);
    SetPublished(grid, "ColWidth", colWidth);
    SetPublished(grid, "RowCount", rows);
    SetPublished(grid, "RowHeight", rowHeight);
}

void ShowButtonCaption(TDControl& c)
{
    Set(AsButton(c), TDButtonFields::ShowCaption, true);
}

void CentredCaption(TDControl& c)
{
    // This works through the published CapAlignment property by name, so it fits any class that
    // publishes it. A class that does not publish it throws from SetPublished.
    SetPublished(c, "CapAlignment", static_cast<int64_t>(TAlignment::taCenter));
}

void CentredLabel(TDControl& c)
{
    // Unlike CentredCaption, this casts to a label and writes the field directly.
    Set(AsLabel(c), TDLabelFields::CapAlignment, TAlignment::taCenter);
}

void PresetSmallButton(TDControl& c)
{
    TDButton& b = AsButton(c);
    b.SetImageLib(TImageLib::Jpk_NewopUI);
    Set(b, TDControlFields::FaceIndex, 1431);
    Set(b, TDControlFields::MoveIndex, 1432);
    Set(b, TDControlFields::DownIndex, 1433);
    b.SetWidth(58);
    b.SetHeight(35);
    Set(b, TDButtonFields::ShowCaption, true);
    SetColours(b, 0xFFFFFF);
}

void PresetCloseButton(TDControl& c)
{
    // This forwards to the shared PresetClose, so every close button in these tables looks the
    // same.
    PresetClose(c);
}

} // namespace uiforge
