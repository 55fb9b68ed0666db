// The single-line edit field: typing GBK text byte by byte, caret and selection by whole
// characters, clipboard, class filters, numeric clamps, read-only, and its painting.

#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_memo.h"
#include "designer/widgets/property_table.h"
#include "widget_harness.h"

namespace uiforge::test {
namespace {

// GBK bytes of two Chinese characters and the full-width space.
const std::string kZhong = "\xD6\xD0"; // 中
const std::string kWen = "\xCE\xC4"; // 文
const std::string kFullSpace = "\xA1\xA1";

// Each test owns one edit field as a focused top-level window of the fixture's manager, so keys
// played through the router reach it without a click first; Changes counts its OnChange calls.
class EditTest : public ClipboardFixture {
protected:
    void SetUp() override
    {
        ClipboardFixture::SetUp();
        Edit = Make<TDEdit>(nullptr, "Edit", 10, 10, 80, 24);
        Edit->OnChange = [this](TDControl*) { ++Changes; };
        Manager->AddWindow(Edit, true);
        Edit->SetFocused();
    }

    // A key pressed and released through the input router, as the render panel delivers it.
    void Key(uint16_t key, TShiftState shift = 0, std::string_view text = {})
    {
        Router->KeyPressed(key, shift, text);
        Router->KeyReleased(key, shift);
    }

    // Plays a key script through the input router: "<L>", "<R>", "<SL>", "<SR>" (with Shift),
    // "<SU>" (Shift released), "<DEL>", "<BS>", "<^X>", "<^C>", "<^V>", "<^A>"; any other byte is
    // typed as text (as an input method commits it).
    void Play(const std::string& script)
    {
        // The index moves inside the loop, past the closing '>' for a key token or by one byte for
        // text, so a double-byte GBK character arrives as two separate one-byte commits; that
        // split is what leaves a lead byte pending between calls.
        for (size_t i = 0; i < script.size();) {
            if (script[i] == '<') {
                const size_t end = script.find('>', i);
                const std::string k = script.substr(i + 1, end - i - 1);
                i = end + 1;
                if (k == "L" || k == "R")
                    Key(k == "L" ? 37 : 39);
                else if (k == "SL" || k == "SR")
                    Key(k == "SL" ? 37 : 39, ssShift);
                else if (k == "SU")
                    Router->KeyReleased(VK_SHIFT, 0);
                else if (k == "DEL")
                    Key(46);
                else if (k == "BS")
                    Key(8, 0, "\b");
                else if (k.size() == 2 && k[0] == '^')
                    Key(static_cast<uint16_t>(k[1]), ssCtrl);
                else
                    ADD_FAILURE() << "unknown key " << k;
                continue;
            }
            // Text bytes go through KeyPressed only, with key code 0 and no matching release.
            Router->KeyPressed(0, 0, script.substr(i++, 1));
        }
    }

    TDEdit* Edit = nullptr;
    int Changes = 0;
};

// Every case starts from the same state: its class and MaxLength set, read-only cleared, text
// empty (or "ab" for the read-only cases), and the caret moved to the end with no selection.
TEST_F(EditTest, KeyScripts)
{
    struct Case {
        const char* name;
        TDEditClass cls;
        int32_t maxLength;
        bool readOnly;
        std::string script;
        std::string text;
        // The caret is one-based in characters, not bytes: at the end it is character count + 1,
        // so "abc" gives 4 and "a", a double-byte character, "b" and another double-byte character
        // give 5.
        int32_t caret;
        std::string clipboard;
    };
    const Case cases[] = {
        {"plain typing", TDEditClass::deNone, 0, false, "abc", "abc", 4, ""},
        {"double-byte characters", TDEditClass::deNone, 0, false, "a" + kZhong + "b" + kWen, "a" + kZhong + "b" + kWen,
         5, ""},
        {"insert between double-byte", TDEditClass::deNone, 0, false, kZhong + kWen + "<L>x", kZhong + "x" + kWen, 3,
         ""},
        {"caret over whole characters", TDEditClass::deNone, 0, false, kZhong + kWen + "<L><L><DEL>", kWen, 1, ""},
        {"backspace a double-byte char", TDEditClass::deNone, 0, false, "a" + kZhong + "<BS>", "a", 2, ""},
        {"full-width space is one space", TDEditClass::deNone, 0, false, "a" + kFullSpace + "b", "a b", 4, ""},
        {"shift-left selects last char", TDEditClass::deNone, 0, false, "ab" + kZhong + "<SL><SU><^C>", "ab" + kZhong,
         3, kZhong},
        {"cut a selection", TDEditClass::deNone, 0, false, "ab" + kZhong + "<SL><SL><SU><^X>", "a", 2, "b" + kZhong},
        {"select all, type replaces", TDEditClass::deNone, 4, false, "abcd<^A>x", "x", 2, ""},
        {"max length refuses", TDEditClass::deNone, 2, false, "ab" + kZhong + "c", "ab", 3, ""},
        {"paste at the caret", TDEditClass::deNone, 0, false, "ab<L><^V>", "a" + kZhong + "\xA3\xA1" + "b", 4,
         kZhong + "\r\n\xA3\xA1"},
        {"integer filter", TDEditClass::deInteger, 0, false, "1a2" + kZhong, "12", 3, ""},
        {"chinese refuses single bytes", TDEditClass::deChinese, 0, false, "a1" + kZhong, kZhong, 2, ""},
        {"standard refuses punctuation", TDEditClass::deStandard, 0, false, "a1-!" + kZhong, "a1" + kZhong, 4, ""},
        {"cd key", TDEditClass::deCDKey, 0, false, "A_b-9", "A_b9", 5, ""},
        {"mono case", TDEditClass::deMonoCase, 0, false, "a b" + kZhong, "ab", 3, ""},
        {"read-only refuses typing", TDEditClass::deNone, 0, true, "x<BS>", "ab", 3, ""},
        {"read-only keeps text on delete", TDEditClass::deNone, 0, true, "<SL><SU><DEL>", "ab", 2, ""},
        {"read-only cut only copies", TDEditClass::deNone, 0, true, "<SL><SU><^X>", "ab", 2, "b"},
        {"read-only refuses paste", TDEditClass::deNone, 0, true, "<^V>", "ab", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(*Edit, TDCustomEditFields::EditClass, c.cls);
        Set(*Edit, TDEditFields::MaxLength, c.maxLength);
        Edit->SetReadOnly(false);
        Edit->SetText(c.readOnly ? "ab" : "");
        Play("<R>"); // the caret at the end, no selection
        EXPECT_FALSE(Edit->HasSelection());
        EXPECT_EQ(Edit->FCaretPos, int32_t(Edit->FText.size()) + 1);
        // Read-only is applied only after the seed text and caret are in place, so each read-only
        // case runs from "ab" with the caret at 3.
        Edit->SetReadOnly(c.readOnly);
        // Only the paste case seeds the clipboard; every other case starts it empty, so an
        // expected "" means nothing was copied or cut.
        Clipboard.Text = c.name == std::string("paste at the caret") ? kZhong + "\r\n\xA3\xA1" : "";
        Play(c.script);
        EXPECT_EQ(Edit->GetText(), c.text);
        EXPECT_EQ(Edit->FCaretPos, c.caret);
        EXPECT_EQ(Clipboard.Text, c.clipboard);
        // After any script no lead byte may be left waiting for its trail byte.
        EXPECT_FALSE(Edit->FDBCSPending);
    }
}

// Of the typed bytes only "abc" is kept, and copy, cut and paste all leave both the text and the
// clipboard's "zz" untouched.
TEST_F(EditTest, PasswordFieldMasksAndBlocksClipboard)
{
    Set(*Edit, TDCustomEditFields::PasswordChar, '*');
    Clipboard.Text = "zz";
    Play("ab c\x7F<^A><^C><^X><^V>");
    EXPECT_EQ(Edit->GetText(), "abc");
    EXPECT_EQ(Clipboard.Text, "zz");
    // The mask follows the GBK width: the double-byte character gives two stars and "a" one, three
    // in all.
    EXPECT_EQ(Edit->MaskText(GbkToWide(kZhong + "a")), "***");
}

// With the fake clipboard failing, cut must not delete the selection and paste must not change the
// text.
TEST_F(EditTest, ClipboardFailureKeepsState)
{
    Edit->SetText("ab");
    Edit->SetFocus();
    Clipboard.Fail = true;
    Play("<^X>");
    EXPECT_EQ(Edit->GetText(), "ab");
    Play("<^V>");
    EXPECT_EQ(Edit->GetText(), "ab");
}

// MaxNum is enforced after the change events: OnChange sees "7", "70" and "700" unclamped, and
// only the final text is cut to 500.
TEST_F(EditTest, IntegerClamps)
{
    Set(*Edit, TDCustomEditFields::EditClass, TDEditClass::deInteger);
    Set(*Edit, TDEditFields::MaxNum, 500);
    std::vector<std::string> seen;
    Edit->OnChange = [&](TDControl*) { seen.push_back(Edit->GetText()); };
    Play("700");
    EXPECT_EQ(Edit->GetText(), "500");
    EXPECT_EQ(seen, (std::vector<std::string> {"7", "70", "700"}));

    // MinNum is checked when focus is lost, not on SetText: "3" becomes "10" at ClearFocus.
    Set(*Edit, TDEditFields::MaxNum, 0);
    Set(*Edit, TDEditFields::MinNum, 10);
    Edit->SetText("3");
    Manager->ClearFocus();
    EXPECT_EQ(Edit->GetText(), "10");

    // With MinNum back at 0 the field is focused again, so the following ClearFocus is a real loss
    // of focus, and "3" then stays as it is.
    Set(*Edit, TDEditFields::MinNum, 0);
    Edit->SetText("3");
    Edit->SetFocused();
    Manager->ClearFocus();
    EXPECT_EQ(Edit->GetText(), "3");
}

// Setting Text through the property table still applies the class filter ("12ab" keeps "12") on a
// read-only field, fires no OnChange and leaves ReadOnly set.
TEST_F(EditTest, SetTextFiltersWithoutChangeEvents)
{
    Set(*Edit, TDCustomEditFields::EditClass, TDEditClass::deInteger);
    Edit->SetReadOnly(true);
    ASSERT_TRUE(SetProperty(*Edit, "Text", TPropValue {std::string("12ab")}));
    EXPECT_EQ(Edit->GetText(), "12");
    EXPECT_EQ(Changes, 0);
    EXPECT_TRUE(Edit->ReadOnly);
    // A trailing lone lead byte is not kept waiting.
    Set(*Edit, TDCustomEditFields::EditClass, TDEditClass::deNone);
    // The lone lead byte after "a" is dropped at once rather than kept for a trail byte that
    // SetText will never send.
    Edit->SetText("a\xD6");
    EXPECT_EQ(Edit->GetText(), "a");
    EXPECT_FALSE(Edit->FDBCSPending);
}

// Backspace with the caret at position 1 removes nothing, yet still counts as one change; SetText
// itself fired none.
TEST_F(EditTest, BackspaceAtStartStillFiresChange)
{
    Edit->SetText("ab");
    Play("<L><L>");
    ASSERT_EQ(Edit->FCaretPos, 1);
    ASSERT_FALSE(Edit->HasSelection());
    Play("<BS>");
    EXPECT_EQ(Edit->GetText(), "ab");
    EXPECT_EQ(Changes, 1);
}

// Fourteen characters do not fit, so the view aligns to the tail: characters 3 to 14 are shown and
// the caret sits after them at 15.
TEST_F(EditTest, ScrollsOneCharacterPerStep)
{
    // 80 wide, margin 2: 76 usable pixels hold 12 single-byte characters of 6 pixels.
    Play("abcdefghijklmn");
    EXPECT_TRUE(Edit->FTailAligned);
    EXPECT_EQ(Edit->FFirstPos, 3);
    EXPECT_EQ(Edit->FLastPos, 15);
    for (int i = 0; i < 12; ++i)
        Play("<L>");
    // Twelve left steps bring the caret from 15 to 3; reaching the first visible position scrolls
    // back one character, keeping one character before the caret, so FFirstPos is 2 and the view
    // is no longer tail-aligned.
    EXPECT_EQ(Edit->FCaretPos, 3);
    EXPECT_EQ(Edit->FFirstPos, 2);
    EXPECT_FALSE(Edit->FTailAligned);
    // One more step repeats the rule: caret 2, first visible 1, and the first visible position
    // never passes the caret.
    Play("<L>");
    EXPECT_EQ(Edit->FCaretPos, 2);
    EXPECT_EQ(Edit->FFirstPos, 1);
    EXPECT_LE(Edit->FFirstPos, Edit->FCaretPos);
}

// Manager calls are used directly here, so the host's Click step is not part of this sequence.
TEST_F(EditTest, MouseClickPlacesCaretAndDragSelects)
{
    Edit->SetText("abc" + kZhong);
    PaintFrame(); // lays out the clip rectangles that hit tests read
    // Inside the second character (x 6..11) puts the caret before it.
    Manager->MouseDown(TMouseButton::mbLeft, 0, 10 + 8, 20);
    EXPECT_EQ(Edit->FCaretPos, 2);
    // Dragging to x 40 passes the double-byte character, moving the caret to 5, so the selection
    // runs from caret 2 to 5 and covers "bc" and that character.
    Manager->MouseMove(ssLeft, 10 + 30, 20);
    EXPECT_EQ(Edit->FCaretPos, 5);
    Manager->MouseUp(TMouseButton::mbLeft, 0, 10 + 30, 20);
    EXPECT_FALSE(Edit->FMouseSelecting);
    EXPECT_EQ(Edit->GetSelText(), "bc" + kZhong);
}

// The host sends Click and then MouseUp for one release; the click reaches OnClick once, for the
// edit field and the memo alike, and a right button (no Click) fires nothing.
TEST_F(EditTest, OneClickThroughTheHostFiresOnClickOnce)
{
    // The memo is a second top-level window below the edit; the paint before the clicks lays out
    // both for hit testing.
    auto* memo = Make<TDMemo>(nullptr, "memo", 10, 50, 100, 40);
    Manager->AddWindow(memo, true);
    PaintFrame();
    for (TDControl* c : {static_cast<TDControl*>(Edit), static_cast<TDControl*>(memo)}) {
        SCOPED_TRACE(c->Name);
        int clicks = 0;
        c->OnClick = [&clicks](TDControl*, int32_t, int32_t) { ++clicks; };
        // Left and Top plus 5 lands inside each control, since both are top-level windows placed
        // at those positions.
        const int32_t x = c->Left + 5, y = c->Top + 5;
        Router->MousePressed(TMouseButton::mbLeft, ssLeft, x, y, false);
        Router->MouseReleased(TMouseButton::mbLeft, 0, x, y);
        EXPECT_EQ(clicks, 1);
        // The right-button press and release must leave the count at one.
        Router->MousePressed(TMouseButton::mbRight, ssRight, x, y, false);
        Router->MouseReleased(TMouseButton::mbRight, 0, x, y);
        EXPECT_EQ(clicks, 1);
        c->OnClick = nullptr;
    }
}

// Setting GUI0800 to 0 clears both transparency flags together; EditClass takes 1 as deInteger and
// refuses 7 by returning false.
TEST_F(EditTest, PropertiesAndTransparencyLink)
{
    ASSERT_TRUE(SetProperty(*Edit, "GUI0800", TPropValue {int64_t(0)}));
    EXPECT_FALSE(Edit->boTransparent);
    EXPECT_FALSE(Edit->boFrameTransparent);
    ASSERT_TRUE(SetProperty(*Edit, "EditClass", TPropValue {int64_t(1)}));
    EXPECT_EQ(Edit->EditClass, TDEditClass::deInteger);
    EXPECT_FALSE(SetProperty(*Edit, "EditClass", TPropValue {int64_t(7)}));
    EXPECT_EQ(Edit->ControlKind, 9);
    EXPECT_EQ(Edit->DFColor, 0xFFFFFFu);
}

TEST_F(EditTest, PaintsTextSelectionCaretAndHint)
{
    Edit->SetboTransparent(false);
    Set(*Edit, TDControlFields::DFBackColor, 0x202020);
    Set(*Edit, TDControlFields::DFColor, 0x00FFFF);
    // The text holds five characters, so the caret starts at 6; four left steps bring it to 2, and
    // two Shift-right steps select "b" and the double-byte character, ending at 4.
    Edit->SetText("ab" + kZhong + "cd");
    // "b" and the double-byte character selected from the left, the caret at the selection's end.
    Play("<L><L><L><L><SR><SR><SU>");
    ASSERT_EQ(Edit->FCaretPos, 4);
    ASSERT_EQ(Edit->GetSelText(), "b" + kZhong);
    // Caret visibility is decided at paint time from the tick, so it stays hidden until the first
    // frame.
    ASSERT_FALSE(Edit->FCaretShown); // no frame painted yet
    gFakeTick = 1000 + 501; // the blink shows the caret on this frame
    // A second opaque field has ShowHint on and the hint "name", so the golden frame also covers
    // hint drawing.
    TDEdit* hint = Make<TDEdit>(nullptr, "Hint", 10, 50, 80, 24);
    Set(*hint, TDEditFields::ShowHint, true);
    Set(*hint, TDEditFields::Hint, "name");
    hint->SetboTransparent(false);
    Manager->AddWindow(hint, true);
    PaintFrame();
    EXPECT_TRUE(Edit->FCaretShown);
    ExpectGolden("edit_text_selection_caret_hint");
}

} // namespace
} // namespace uiforge::test
