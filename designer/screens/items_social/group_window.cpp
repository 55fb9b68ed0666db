/*
 * Builds the group window's rows: a floating window, a bottom-styled text area that paints sample
 * lines, a close button, the allow-group check box and three action buttons made by the Action
 * helper.
 */
#include "designer/screens/items_social/group_window.h"

#include "designer/screens/items_social/items_presets.h"
#include "designer/screens/items_social/published_setting.h"
#include "designer/screens/items_social/text_list_paint.h"
#include "designer/widgets/d_button.h"

namespace uiforge {

namespace {

// All actions share the image, y 294, height 35 and preset; only the left edge and width vary
// (44/59, 129/58 and 210/58).
TScreenRow Action(std::string_view name, std::string_view text, int32_t l, int32_t w)
{
    return TRow(name, "TDButton", "DGroup", text)
        .Image(TImageLib::wzl_ui_common, 48, 49, 50)
        .Box(l, 294, w, 35)
        .Caption(text)
        .Preset(&PresetActionButton);
}

std::vector<TScreenRow> Rows()
{
    return {
        TRow("DGroup", "TDWindow", "", "组队窗口")
            .Image(TImageLib::wzl_ui_n, 20)
            .Box(546, 20, 314, 347)
            .Other([](TDControl& c) { Set(c, TDControlFields::Floating, true); }),
        TRow("DGroupText", "TDWindow", "DGroup", "组队信息").Box(40, 126, 245, 160).Other([](TDControl& c) {
            Set(c, TDControlFields::ControlStyle, TDControlStyle::dsBottom);
            c.OnDirectPaint = [](TDControl* s, TDXDrawCanvas& canvas) { PaintSampleLines(s, canvas, "角色", 4); };
        }),
        TRow("DGroupClose", "TDButton", "DGroup", "关闭").Box(266, 26, 25, 25).Preset(&PresetCloseButton),
        TRow("chbAllowGroup", "TDCheckBox", "DGroup", "允许组队")
            .Box(42, 79, 22, 22)
            .Preset(&PresetOptionBox)
            .Other([](TDControl& c) {
                StoreCaption(c, "允许组队");
                // The font type is written through SetPublished by name, so the enum is passed as
                // an int64_t value.
                SetPublished(c, "FontType", static_cast<int64_t>(TFontType::ftSize9b));
                SetColours(c, 0xA8D4E8);
            }),
        Action("DBCreateGroup", "新建", 44, 59),
        Action("DBJoinGroup", "添加", 129, 58),
        Action("DBDelGroup", "删除", 210, 58),
    };
}

} // namespace

TDGroup::TDGroup(TDControl* container) : TTableScreen(container, Rows()) {}

} // namespace uiforge
