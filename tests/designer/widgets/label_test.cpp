// Labels: line cutting at byte lengths without splitting double-byte characters, text macros,
// colours by state over the translucent background, clicks, and the published properties.

#include <gtest/gtest.h>

#include "designer/widgets/d_label.h"
#include "designer/widgets/property_table.h"
#include "widget_harness.h"

namespace uiforge {
namespace {

// Each test's fixture brings a fresh toolkit state, so no lookup stays installed.
class LabelTest : public test::WidgetFixture {};

// Each case gives the text, the byte length a line may reach and the lines expected. In the first,
// "ab" and three double-byte characters make eight bytes; six fit exactly, so the last character
// makes the second line. A length of zero or below leaves the text as one line, and empty text
// yields no lines.
TEST(LabelLines, CutsWithoutSplittingDoubleByteCharacters)
{
    const std::string ni = "\xC4\xE3"; // a double-byte character
    struct TCase {
        std::string Text;
        int32_t MaxLength;
        std::vector<std::string> Lines;
    };
    const TCase cases[] = {
        {"ab" + ni + ni + ni, 6, {"ab" + ni + ni, ni}},
        {"a" + ni + ni + ni, 6, {"a" + ni + ni, ni}}, // byte 6 is a lead byte: 5 bytes
        {"abcdef", 0, {"abcdef"}},
        {"abcdef", 6, {"abcdef"}},
        {"abcdefg", 3, {"abc", "def", "g"}},
        {"abc", -5, {"abc"}},
        // One byte per line still takes a whole double-byte character.
        {ni + "a" + ni, 1, {ni, "a", ni}},
        {"a" + ni, 2, {"a", ni}},
        // A lead byte at the very end stands alone.
        {"ab\xC4", 2, {"ab", "\xC4"}},
        {"", 3, {}},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> got;
        // The lines are turned into std::string so the result compares by value against the
        // expected vector.
        for (std::string_view line : SplitLabelLines(c.Text, c.MaxLength))
            got.emplace_back(line);
        // The text and length go into the failure message to name the failing case, since the loop
        // sets no trace.
        EXPECT_EQ(got, c.Lines) << c.Text << " / " << c.MaxLength;
    }
}

// With no lookup installed, the unknown macro is dropped and the spaces around it stay, giving two
// spaces. Once a lookup is installed, the name reaches it in upper case ("level" is answered by
// "LEVEL"), the part after the first underscore arrives as the argument with its inner
// parentheses, and a name the lookup declines vanishes.
TEST_F(LabelTest, MacrosAreFilledFromTheTableOrVanish)
{
    auto* l = CreateControl<TDLabel>(Root.get());
    l->SetCaption("Lv $STM(level) up");
    EXPECT_EQ(l->GetDisplayText(), "Lv  up");
    Manager->SetLabelMacros([](std::string_view name, std::string_view arg) -> std::optional<std::string> {
        if (name == "LEVEL")
            return std::string("42");
        if (name == "ITEM")
            return "<" + std::string(arg) + ">";
        return std::nullopt;
    });
    // The caption is not set again: the display text reflects a lookup installed after SetCaption.
    EXPECT_EQ(l->GetDisplayText(), "Lv 42 up");
    l->SetCaption("$STM(item_sword)-$STM(nope)-$STM(Item_a(b)c)!");
    EXPECT_EQ(l->GetDisplayText(), "<sword>--<a(b)c>!");
    // A table whose replacement holds a macro again stops after a bounded number of rounds.
    Manager->SetLabelMacros(
        [](std::string_view, std::string_view) -> std::optional<std::string> { return std::string("$STM(x)"); });
    l->SetCaption("$STM(x)");
    // When the rounds run out, the last replacement stays in the text as it is.
    EXPECT_EQ(l->GetDisplayText(), "$STM(x)");
}

// Each label gets its own colour for normal, hover, pressed and disabled drawing, and is then put
// into one state; the fixed-colour label is also disabled. The golden image records the colour
// each state picks, along with alignment, line cutting and the translucent background.
TEST_F(LabelTest, LabelsInTheirStates)
{
    TDControl* desk = Make(nullptr, "desk", 0, 0, 160, 120);
    Manager->AddWindow(desk, true);
    const auto label = [&](const std::string& name, int32_t left, int32_t top, const std::string& text) {
        auto* l = Make<TDLabel>(desk, name, left, top, 70, 14);
        l->SetCaption(text);
        Set(*l, TDControlFields::DFColor, 0x00FFFF);
        Set(*l, TDControlFields::DFMoveColor, 0xFF00FF);
        Set(*l, TDControlFields::DFDownColor, 0x00FF00);
        Set(*l, TDControlFields::DFEnabledColor, 0x808080);
        return l;
    };
    label("normal", 4, 4, "Normal");
    label("hover", 84, 4, "Hover")->SetIsMouseOut(false);
    label("pressed", 4, 22, "Press")->SetPressed(true);
    label("disabled", 84, 22, "Off")->SetEnabled(false);
    TDLabel* fixed = label("fixed", 4, 40, "Fixed");
    fixed->SetFixedColor(true);
    fixed->SetEnabled(false);
    Set(*label("right", 84, 40, "Right"), TDLabelFields::CapAlignment, TAlignment::taRightJustify);
    Set(*label("center", 4, 58, "Mid"), TDLabelFields::CapAlignment, TAlignment::taCenter);
    // Three lines, the translucent background filled once per line.
    TDLabel* lines = label("lines", 84, 58, "abcdefghi");
    // A length of three cuts "abcdefghi" into three lines, and the height of 40 gives them room.
    Set(*lines, TDLabelFields::MaxLength, 3);
    lines->SetHeight(40);
    Set(*lines, TDLabelFields::DrawBackRct, true);
    Set(*lines, TDLabelFields::BackAlpha, 128);
    Set(*lines, TDControlFields::DFBackColor, 0x0000FF);
    TDLabel* back = label("back", 4, 76, "One");
    Set(*back, TDLabelFields::DrawBackRct, true);
    Set(*back, TDLabelFields::BackAlpha, 128);
    Set(*back, TDControlFields::DFBackColor, 0x0000FF);
    PaintFrame();
    ExpectGolden("label_states");
}

TEST_F(LabelTest, ClicksThroughTheHost)
{
    TDControl* desk = Make(nullptr, "desk", 0, 0, 160, 120);
    Manager->AddWindow(desk, true);
    auto* l = Make<TDLabel>(desk, "l", 20, 20, 40, 14);
    l->SetCaption("Click");
    Set(*l, TDControlFields::ClickSound, TClickSound::csNorm);
    // The press lands at (25, 25), inside the label. A release inside reports the click sound and
    // then the click with its position; a release outside reports nothing, and so does the last
    // case, whose flag is false.
    ExpectHostClicks(l, 25, 25,
                     {
                         {30, 25, true, {"Sound(3)", "Click(30,25)"}},
                         {100, 100, true, {}},
                         {30, 25, false, {}},
                     });
}

TEST_F(LabelTest, PublishedProperties)
{
    auto* l = CreateControl<TDLabel>(Root.get());
    EXPECT_EQ(l->ControlKind, 2);
    EXPECT_TRUE(l->EnableFocus);
    EXPECT_EQ(l->DFColor, 0xFFFFFFu);
    EXPECT_EQ(l->DFBackColor, 0u);
    // The caption goes through its setter under every name.
    ASSERT_TRUE(SetProperty(*l, "GUI0500", std::string("abc")));
    EXPECT_EQ(l->Caption, "abc");
    EXPECT_TRUE(l->CaptionChanged);
    // With this Tag, the write under the numbered name succeeds but leaves the alignment at
    // left-justify, while the same value under the plain name gives centre.
    l->Tag = 10520;
    ASSERT_TRUE(SetProperty(*l, "GUI0520", int64_t(2)));
    EXPECT_EQ(l->CapAlignment, TAlignment::taLeftJustify);
    ASSERT_TRUE(SetProperty(*l, "CapAlignment", int64_t(2)));
    EXPECT_EQ(l->CapAlignment, TAlignment::taCenter);
    // The two numbered names land on the horizontal and vertical offsets, and a negative value is
    // kept.
    ASSERT_TRUE(SetProperty(*l, "GUI0630", int64_t(5)));
    ASSERT_TRUE(SetProperty(*l, "GUI0631", int64_t(-2)));
    EXPECT_EQ(l->OffSetX, 5);
    EXPECT_EQ(l->OffSetY, -2);
    ASSERT_TRUE(SetProperty(*l, "MaxLength", int64_t(1)));
    EXPECT_EQ(l->MaxLength, 1);
}

} // namespace
} // namespace uiforge
