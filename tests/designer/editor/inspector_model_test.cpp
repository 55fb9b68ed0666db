// The inspector's rows of a control and the rules for a typed value.
#include "designer/editor/inspector_model.h"
#include "designer/widgets/d_button.h"

#include "common/text_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace uiforge {
namespace {

// Each test starts from a TDButton named DTestOk, owned by owner and selected in the window
// manager.
class InspectorModelTest : public ::testing::Test {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override
    {
        button = CreateControl<TDButton>(&owner);
        button->Name = "DTestOk";
        WinManager.Select(button);
    }

    // Finds a row by its Path, such as "GUI0100.ALeft" for a child of the group GUI0100, or
    // returns nullptr when none matches.
    const TInspectorRow* Row(const std::vector<TInspectorRow>& rows, const std::string& path)
    {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const TInspectorRow& r) { return r.Path == path; });
        return it == rows.end() ? nullptr : &*it;
    }

    // Declared after WinManager, so it is destroyed before the window manager; button is a plain
    // pointer into what owner holds.
    TComponent owner {nullptr};
    TDButton* button = nullptr;
};

TEST_F(InspectorModelTest, RowsAreTheListedPropertiesWithTheirCaptions)
{
    button->SetLeft(12);
    Set(*button, TDControlFields::DFColor, 0x00ADD6EF);
    const std::vector<TInspectorRow> rows = InspectorRows(*button);
    // A group row that has children, with a caption instead of a value; its child rows sit one
    // level deeper.
    const TInspectorRow* base = Row(rows, "GUI0100");
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->HasChildren);
    EXPECT_EQ(base->Caption, "基本属性");
    const TInspectorRow* left = Row(rows, "GUI0100.ALeft");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Depth, 1);
    EXPECT_EQ(left->Value, "12");
    // Name colours differ by row: the geometry fields are blue, the image library row is red.
    EXPECT_EQ(left->Colour, TNameColour::Blue);
    const TInspectorRow* lib = Row(rows, "GUI0400");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->Colour, TNameColour::Red);
    EXPECT_EQ(lib->Value, "csNone");
    // The library row offers 18 choices, and its value is shown by name.
    EXPECT_EQ(lib->Choices.size(), 18u);
    const TInspectorRow* colour = Row(rows, "GUI0550");
    ASSERT_NE(colour, nullptr);
    // Colours are shown as "$" followed by eight hex digits; the named choices begin with clBlack.
    EXPECT_EQ(colour->Value, "$00ADD6EF");
    ASSERT_FALSE(colour->Choices.empty());
    EXPECT_EQ(colour->Choices.front(), "clBlack");
    // Properties outside the filter never show.
    for (const char* hidden : {"Name", "Tag", "Left", "Caption"})
        EXPECT_EQ(Row(rows, hidden), nullptr) << hidden;

    // Grouping windows show nothing at all.
    button->Name = "FGUITEMP3";
    // A control whose name is that of a grouping window gets no rows at all.
    EXPECT_TRUE(InspectorRows(*button).empty());
}

TEST_F(InspectorModelTest, TypedValuesFollowTheInspectorsRules)
{
    // accepted is compared with SetInspectorValue's return, and check always runs afterwards, even
    // when the text was refused.
    struct TCase {
        const char* path;
        const char* text;
        bool accepted;
        std::function<bool(const TDButton&)> check;
    };
    // The cases share one button, so a refused case's check expects whatever the case before it
    // left behind, e.g. Left stays -1 after "x1".
    const std::vector<TCase> cases = {
        {"GUI0100.CWidth", "120", true, [](const TDButton& b) { return b.Width == 120; }},
        {"GUI0100.CWidth", "abc", true, [](const TDButton& b) { return b.Width == 0; }},
        {"GUI0100.DHeight", "-5", true, [](const TDButton& b) { return b.Height == 0; }},
        {"GUI0100.ALeft", "-1", true, [](const TDButton& b) { return b.Left == -1; }},
        {"GUI0100.ALeft", "x1", false, [](const TDButton& b) { return b.Left == -1; }},
        {"GUI0420", "1510", true, [](const TDButton& b) { return b.MoveIndex == 1510; }},
        // The face goes through its setter, which needs a library to size the control.
        {"GUI0410", "1510", true, [](const TDButton& b) { return b.FaceIndex == -1; }},
        {"GUI0550", "$0000FF", true, [](const TDButton& b) { return b.DFColor == 0xFFu; }},
        // A colour takes one of the offered names too, in any letter case; other words are refused.
        {"GUI0550", "clCream", true, [](const TDButton& b) { return b.DFColor == 0xF0FBFFu; }},
        {"GUI0550", "CLNAVY", true, [](const TDButton& b) { return b.DFColor == 0x800000u; }},
        {"GUI0550", "clNoSuch", false, [](const TDButton& b) { return b.DFColor == 0x800000u; }},
        {"GUI0400", "wzl_ui_common", true, [](const TDButton& b) { return b.ImageLib == TImageLib::wzl_ui_common; }},
        {"GUI0400", "no such library", false, [](const TDButton& b) { return b.ImageLib == TImageLib::wzl_ui_common; }},
        {"GUI0500", "确定", true, [](const TDButton& b) { return b.Caption == common::Utf8ToGbk("确定"); }},
        // An enumerated value by the label it is offered under, or by its own name.
        {"GUI0530", "宋体9粗", true, [](const TDButton& b) { return b.FontType == TFontType::ftSize9b; }},
        {"GUI0530", "ftSize12b", true, [](const TDButton& b) { return b.FontType == TFontType::ftSize12b; }},
        {"GUI3014", "物品名", true, [](const TDButton& b) { return b.ItemTipSection == TGuiItemTip::tipName; }},
        {"GUI3020", "False", true, [](const TDButton& b) { return !b.GameVisible; }},
        {"GUI3020", "maybe", false, [](const TDButton& b) { return !b.GameVisible; }},
        {"NoSuchProperty", "1", false, [](const TDButton&) { return true; }},
    };
    // The trace names the path and text of the failing case.
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " = " + c.text);
        EXPECT_EQ(SetInspectorValue(*button, c.path, c.text), c.accepted);
        EXPECT_TRUE(c.check(*button));
    }
}

} // namespace
} // namespace uiforge
