/*
 * Describes two top-level windows of the own street stall as a table of rows. DStall holds the
 * item grid, the stall and cancel buttons, the name and price labels, a close button and a
 * stall-name button. DStallPrice is where a price is typed and a currency is chosen. The
 * constructor hands the rows to TTableScreen. Styling that the row setters do not cover goes in
 * each row's Other callback, and AfterBuild adjusts the stall-name button once the controls exist.
 */
#include "designer/screens/items_social/stall_window.h"

#include "designer/screens/items_social/items_presets.h"
#include "designer/screens/items_social/published_setting.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_label.h"

#include <stdexcept>

namespace uiforge {

namespace {

// Each row gives a control's name, its class, its parent's name (empty for a top-level window) and
// the text shown in the designer, followed by chained setters. A parent's name must match the name
// of another row here.
std::vector<TScreenRow> Rows()
{
    // DStall and DStallPrice are separate roots. Moving one of them leaves the other where it is.
    return {
        TRow("DStall", "TDWindow", "", "摆摊窗口(主玩家)").Image(TImageLib::Jpk_NewopUI, 181).Box(275, 478, 208, 262),
        TRow("DStallGrid", "TDGrid", "DStall", "摆摊格子").Box(13, 35, 180, 128).Other(&GridCells<5, 36, 4, 32>),
        TRow("DStallOK", "TDButton", "DStall", "摆摊按钮")
            .Image(TImageLib::Jpk_NewopUI, 182, 182, 183)
            .Box(46, 235, 52, 19),
        TRow("DStallCancel", "TDButton", "DStall", "取消按钮")
            .Image(TImageLib::Jpk_NewopUI, 186, 186, 187)
            .Box(119, 235, 52, 19),
        TRow("DStalllbName", "TDLabel", "DStall", "物品名称").Box(87, 177, 96, 12).Caption("屠龙").Other(&CentredLabel),
        TRow("DStalllbPrice", "TDLabel", "DStall", "物品价格")
            .Box(87, 207, 96, 12)
            .Caption("1000元宝")
            .Other(&CentredLabel),
        TRow("DStallClose", "TDButton", "DStall", "关闭按钮")
            .Image(TImageLib::wzl_Prguse, -1, -1, 64)
            .Box(190, 3, 16, 23),
        TRow("DStallShout", "TDButton", "DStall", "摆摊名")
            .Image(TImageLib::Jpk_NewopUI, 103, 103, 103)
            .Box(230, 6, 127, 16)
            .Caption("只支持资源与文字颜色")
            .Other([](TDControl& c) {
                // The caption is drawn only because ShowCaption is switched on. The colour then
                // applies to that caption text.
                Set(AsButton(c), TDButtonFields::ShowCaption, true);
                SetColours(c, 0x7BA5BD);
            }),
        TRow("DStallPrice", "TDWindow", "", "摆摊上架窗口").Image(TImageLib::wzl_ui_n, 130).Box(526, 531, 432, 202),
        TRow("DStallPriceClose", "TDButton", "DStallPrice", "关闭按钮").Box(389, 17, 25, 25).Preset(&PresetCloseButton),
        TRow("DStallPriceTip", "TDLabel", "DStallPrice", "出售价格")
            .Box(63, 48, 80, 16)
            .Caption("出售价格:")
            .Other([](TDControl& c) {
                // The colour is set first and FixedColor after it, so the label keeps exactly this
                // colour.
                TDLabel& l = AsLabel(c);
                SetColours(l, 0x4AA5EF);
                Set(l, TDLabelFields::FontType, TFontType::ftSize12b);
                Set(l, TDLabelFields::CapAlignment, TAlignment::taLeftJustify);
                l.SetFixedColor(true);
            }),
        TRow("DStallPriceRateTip", "TDLabel", "DStallPrice", "手续费提示")
            .Box(263, 50, 80, 16)
            .Caption("手续费1金币")
            .Other([](TDControl& c) {
                // This is the same pattern as the price tip, with its own colour, for the fee hint
                // next to the edit box.
                SetColours(c, 0x0000FF);
                AsLabel(c).SetFixedColor(true);
            }),
        TRow("DStallPriceEdit", "TDEdit", "DStallPrice", "输入价格").Box(145, 46, 100, 20).Other([](TDControl& c) {
            // The other rows cast through AsLabel or AsButton. This row checks the type itself and
            // throws std::logic_error when the control with this name is not a TDEdit, so the
            // exception leaves the callback instead of styling a wrong control.
            auto* edit = dynamic_cast<TDEdit*>(&c);
            if (edit == nullptr)
                throw std::logic_error("DStallPriceEdit is not an edit field");
            // deInteger makes the price box an integer edit. boTransparent false gives it an
            // opaque background.
            Set(*edit, TDCustomEditFields::EditClass, TDEditClass::deInteger);
            Set(*edit, TDEditFields::boTransparent, false);
        }),
        TRow("DStallPriceOK", "TDButton", "DStallPrice", "确定")
            .Image(TImageLib::wzl_ui_common, 51, 52, 53)
            .Box(97, 130, 80, 34)
            .Caption("确 定")
            .Other(&ShowButtonCaption),
        TRow("DStallPriceCancel", "TDButton", "DStallPrice", "取消")
            .Image(TImageLib::wzl_ui_common, 51, 52, 53)
            .Box(250, 130, 80, 34)
            .Caption("取 消")
            .Other(&ShowButtonCaption),
        TRow("DMoneyTypeH_TE", "TDLabel", "DStallPrice", "出售货币").Box(145, 85, 50, 20).Caption("出售货币："),
        TRow("DMoneyType_TE", "TDComboBox", "DStallPrice", "选择货币").Box(205, 85, 80, 20).Other([](TDControl& c) {
            // The combo box gets boTransparent through the named, published-property setter with
            // the value 0, instead of a typed field setter like the one the edit box uses.
            SetPublished(c, "boTransparent", 0);
        }),
    };
}

} // namespace

// Rows() builds a fresh table for each screen, so two TDStall instances never share row objects.
TDStall::TDStall(TDControl* container) : TTableScreen(container, Rows()) {}

// This runs after every row has been applied. The Shout button's caption offset is therefore set
// last. If the control is missing or is not a button, nothing happens.
void TDStall::AfterBuild(TGuiManager& /*manager*/)
{
    if (auto* shout = dynamic_cast<TDButton*>(Control("DStallShout")))
        Set(*shout, TDButtonFields::CaptionShift, 0);
}

} // namespace uiforge
