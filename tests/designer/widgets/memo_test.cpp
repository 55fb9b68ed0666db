// The memo: typing GBK text byte by byte through the host's key path, Enter, Backspace and
// Delete across line ends, selection, clipboard, read-only, the byte limit, word wrap, the line
// list and its files, scrolling with the scroll bar and by dragging, and its painting.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "designer/widgets/d_memo.h"
#include "designer/widgets/d_memo_notice.h"
#include "designer/widgets/d_up_down.h"
#include "widget_harness.h"

namespace uiforge::test {
namespace {

// Each of these characters is two bytes; in the cases below it takes one caret column and twelve
// pixels, against six for a single byte.
const std::string kZhong = "\xD6\xD0"; // 中
const std::string kWen = "\xCE\xC4"; // 文
const std::string kZi = "\xD7\xD6"; // 字

// Every test gets a focused memo on a desk window, with its change events counted; the fixture's
// fake Clipboard has a Text the tests read and set and a Fail flag that makes it unreadable.
class MemoTest : public ClipboardFixture {
protected:
    void SetUp() override
    {
        ClipboardFixture::SetUp();
        Desk = Make(nullptr, "desk", 0, 0, 160, 120);
        Manager->AddWindow(Desk, true);
        // 100 wide: lines wrap at 80 pixels, 13 single-byte characters; 5 lines visible.
        Memo = Make<TDMemo>(Desk, "memo", 10, 10, 100, 71);
        Memo->OnChange = [this](TDControl*) { ++Changes; };
        Memo->SetFocused();
    }

    // "<L>", "<R>", "<U>", "<D>" (arrows), "<SL>", "<SR>", "<SU>", "<SD>" (with Shift), "<CR>",
    // "<BS>", "<DEL>", "<^A>", "<^X>", "<^C>", "<^V>"; any other byte is typed as a character.
    void Play(const std::string& script)
    {
        for (size_t i = 0; i < script.size();) {
            if (script[i] == '<') {
                // Every "<" in a script needs its closing ">"; the name between them picks the
                // key.
                const size_t end = script.find('>', i);
                const std::string k = script.substr(i + 1, end - i - 1);
                i = end + 1;
                const std::string arrows = "LURD";
                if (k.size() == 1 && arrows.find(k[0]) != std::string::npos) {
                    // The index in "LURD" added to 37 gives the virtual-key codes 37 to 40 for
                    // left, up, right and down.
                    Router->KeyPressed(static_cast<uint16_t>(37 + arrows.find(k[0])), 0, "");
                } else if (k.size() == 2 && k[0] == 'S' && arrows.find(k[1]) != std::string::npos) {
                    Router->KeyPressed(static_cast<uint16_t>(37 + arrows.find(k[1])), ssShift, "");
                    // Shift is released after each shifted arrow, so the next key in the script
                    // goes in without it.
                    Router->KeyReleased(VK_SHIFT, 0);
                } else if (k == "CR") {
                    Router->KeyPressed(13, 0, "\r");
                } else if (k == "BS") {
                    Router->KeyPressed(8, 0, "\b");
                } else if (k == "DEL") {
                    Router->KeyPressed(46, 0, "");
                } else if (k.size() == 2 && k[0] == '^') {
                    Router->KeyPressed(static_cast<uint16_t>(k[1]), ssCtrl, "");
                } else {
                    ADD_FAILURE() << "unknown key " << k;
                }
                continue;
            }
            // A plain byte arrives as character text with key code 0. A double-byte character
            // therefore takes two such calls, which is why the cases check that no half character
            // is left pending.
            Router->KeyPressed(0, 0, std::string(1, script[i++]));
        }
    }

    TDControl* Desk = nullptr;
    TDMemo* Memo = nullptr;
    int Changes = 0;
};

// Each case runs a script on a cleared memo and checks the text, where a hard line end shows as
// "\r", along with the caret, the change events and the clipboard. In "byte limit counts line
// ends", a limit of 5 takes "ab", the end and "c"; with the last line's end that is five bytes, so
// "d" is refused without a change event, leaving four.
TEST_F(MemoTest, KeyScripts)
{
    struct TCase {
        const char* Name;
        std::string Script;
        std::string Text;
        int32_t Line, Col;
        int ChangeCount;
        std::string Clipboard = "";
        int32_t MaxLength = 0;
        std::string ReadOnlyScript = "";
    };
    // In the read-only case, the second script tries every editing key; only the Shift-left
    // selection and the copy act, so "pasted" is replaced by "b" while the text and the two
    // changes stay.
    const TCase cases[] = {
        {"typing", "abc", "abc\r", 0, 3, 3},
        {"one character stays soft-ended", "a", "a", 0, 1, 1},
        {"double-byte characters", "a" + kZhong + "b" + kWen, "a" + kZhong + "b" + kWen + "\r", 0, 4, 4},
        {"insert between double-byte", kZhong + kWen + "<L>x", kZhong + "x" + kWen + "\r", 0, 2, 3},
        {"caret over whole characters", kZhong + kWen + "<L><L><DEL>", kWen + "\r", 0, 0, 3},
        {"backspace a double-byte char", "a" + kZhong + "<BS>", "a\r", 0, 1, 3},
        {"full-width space is one space",
         "a\xA1\xA1"
         "b",
         "a b\r", 0, 3, 3},
        {"enter splits and fires change", "abcd<L><L><CR>", "ab\rcd\r", 1, 0, 5},
        {"enter at the end", "ab<CR>", "ab\r\r", 1, 0, 3},
        {"typing on the new line", "ab<CR>x", "ab\rx\r", 1, 1, 4},
        {"backspace empties a line", "ab<CR>x<BS>", "ab\r", 0, 2, 5},
        {"backspace on an empty line", "ab<CR><R><BS>", "ab\r", 0, 2, 4},
        {"backspace at column 0 softens the line end", "ab<CR>cd<L><L><BS>", "abcd\r", 1, 0, 6},
        {"second backspace joins", "ab<CR>cd<L><L><BS><BS>", "acd\r", 0, 1, 7},
        {"delete at a hard end joins paragraphs", "ab<CR>cd<U><DEL>", "abcd\r", 0, 2, 6},
        {"delete on an empty line removes it", "ab<CR><CR>cd<U><DEL>", "ab\rcd\r", 1, 0, 7},
        {"shift selection across lines copies", "ab<CR>cd<SL><SL><SL><^C>", "ab\rcd\r", 0, 2, 5, "\r\ncd"},
        {"cut across lines", "ab<CR>cd<SL><SL><SL><SL><^X>", "a\r", 0, 1, 6, "b\r\ncd"},
        {"select all, type replaces", "ab<CR>cd<^A>z", "z\r", 0, 1, 6},
        {"byte limit counts line ends", "ab<CR>cd", "ab\rc\r", 1, 1, 4, "", 5},
        {"double-byte needs two bytes of room", "a" + kZhong + kWen, "a" + kZhong + "\r", 0, 2, 2, "", 4},
        {"read-only", "ab", "ab\r", 0, 1, 2, "b", 0, "x<CR><BS><DEL><SL><^X><^V><^C>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Read-only and the limit are reset first, since the memo carries over from the case
        // before; a MaxLength of 0 leaves typing unlimited.
        Memo->SetReadOnly(false);
        Set(*Memo, TDMemoFields::MaxLength, c.MaxLength);
        Memo->Lines().Clear();
        Clipboard.Text.clear();
        Changes = 0;
        Play(c.Script);
        if (!c.ReadOnlyScript.empty()) {
            Memo->SetReadOnly(true);
            // The clipboard is preloaded so that a paste slipping through would show in the text,
            // and a copy has to overwrite it.
            Clipboard.Text = "pasted";
            Play(c.ReadOnlyScript);
        }
        EXPECT_EQ(Memo->Text(), c.Text);
        EXPECT_EQ(Memo->FCaretLine, c.Line);
        EXPECT_EQ(Memo->FCaretCol, c.Col);
        EXPECT_EQ(Changes, c.ChangeCount);
        EXPECT_EQ(Clipboard.Text, c.Clipboard);
        EXPECT_FALSE(Memo->FDBCSPending);
    }
}

// A key down makes a writable memo the key-down control, which then takes the key's characters;
// a read-only memo leaves the slot empty. The key's release clears it.
TEST_F(MemoTest, OnlyAWritableMemoTakesTheKeyDown)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        Memo->SetReadOnly(readOnly);
        // Key 37 is the left arrow, which edits nothing, so only the read-only flag decides the
        // slot.
        Router->KeyPressed(37, 0, "");
        EXPECT_EQ(Manager->KeyDownControl(), readOnly ? nullptr : Memo);
        Router->KeyReleased(37, 0);
        EXPECT_EQ(Manager->KeyDownControl(), nullptr);
    }
}

TEST_F(MemoTest, Paste)
{
    struct TCase {
        const char* Name;
        std::string Before, Clip;
        int32_t MaxLength;
        std::string Text;
        int32_t Line, Col;
    };
    const TCase cases[] = {
        {"two segments", "ab<L>", "x\r\ny", 0, "axb\ry\r", 1, 1},
        {"leading and repeated CRs give no lines", "", "\r\r\nx\r\r\ny\r", 0, "x\ry\r", 1, 1},
        {"over the limit stops at a whole character", "a", kZhong + kWen + kZi, 6, "a" + kZhong + kWen + "\r", 0, 3},
        {"a long segment wraps", "", std::string(30, 'q'), 0, std::string(30, 'q') + "\r", 2, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Set(*Memo, TDMemoFields::MaxLength, 0);
        Memo->Lines().Clear();
        Play(c.Before);
        Set(*Memo, TDMemoFields::MaxLength, c.MaxLength);
        Clipboard.Text = c.Clip;
        Changes = 0;
        Play("<^V>");
        EXPECT_EQ(Memo->Text(), c.Text);
        EXPECT_EQ(Memo->FCaretLine, c.Line);
        EXPECT_EQ(Memo->FCaretCol, c.Col);
        // Only a lower bound on change events per paste is checked.
        EXPECT_GE(Changes, 1);
    }
    // A clipboard that cannot be read leaves the selection in place.
    Set(*Memo, TDMemoFields::MaxLength, 0);
    Memo->Lines().Clear();
    Play("abc<SL>");
    // With reading failing, the paste does nothing, and the cut that follows leaves the text whole
    // as well.
    Clipboard.Fail = true;
    Play("<^V><^X>");
    EXPECT_EQ(Memo->Text(), "abc\r");
    EXPECT_TRUE(Memo->HasSelection());
}

TEST_F(MemoTest, ClassFiltersTyping)
{
    // The memo shares the edit field's filters, but a password character does not restrict it
    // and a Chinese memo still takes single bytes.
    struct TCase {
        const char* Name;
        TDEditClass Class;
        char PasswordChar;
        std::string Script;
        std::string Text;
        int32_t Col;
    };
    // In "cd key" the underscore passes and the dash is dropped; in "standard" the dash and "!"
    // are dropped but the double-byte character passes, so the caret ends at column 3.
    const TCase cases[] = {
        {"integer", TDEditClass::deInteger, 0, "1a2" + kZhong, "12\r", 2},
        {"mono case", TDEditClass::deMonoCase, 0, "a b" + kZhong, "ab\r", 2},
        {"english and digits", TDEditClass::deEnglishAndInt, 0, "a-1" + kZhong, "a1\r", 2},
        {"cd key", TDEditClass::deCDKey, 0, "A_b-9", "A_b9\r", 4},
        {"standard", TDEditClass::deStandard, 0, "a1-!" + kZhong, "a1" + kZhong + "\r", 3},
        {"chinese", TDEditClass::deChinese, 0, "a" + kZhong, "a" + kZhong + "\r", 2},
        {"password character", TDEditClass::deNone, '*', "a b" + kZhong, "a b" + kZhong + "\r", 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Set(*Memo, TDCustomEditFields::EditClass, c.Class);
        Set(*Memo, TDCustomEditFields::PasswordChar, c.PasswordChar);
        Memo->Lines().Clear();
        Play(c.Script);
        EXPECT_EQ(Memo->Text(), c.Text);
        EXPECT_EQ(Memo->FCaretCol, c.Col);
        EXPECT_FALSE(Memo->FDBCSPending);
    }
}

TEST_F(MemoTest, DoubleByteCharactersWrapWhole)
{
    // 6 + 6 x 12 = 78 pixels fit the 80 of a line; the seventh double-byte character moves on.
    std::string zh;
    for (int i = 0; i < 7; ++i)
        zh += kZhong;
    Play("a" + zh);
    TDMemoStringList& lines = Memo->Lines();
    ASSERT_EQ(lines.Count(), 2);
    // The first line holds "a" and six double-byte characters, twelve bytes of them, and ends soft
    // because the wrap closed it rather than Enter.
    EXPECT_EQ(lines.Get(0), "a" + zh.substr(0, 12));
    EXPECT_EQ(lines.Objects(0), TDMemoStringList::kSoftEnd);
    EXPECT_EQ(lines.Get(1), kZhong);
    EXPECT_EQ(Memo->FCaretLine, 1);
    EXPECT_EQ(Memo->FCaretCol, 1);
    // Backspace at the start of the continued line takes the whole character before the wrap.
    Play("<L><BS>");
    // Left puts the caret at the start of the continued line. Backspace removes the first line's
    // sixth double-byte character, the two lines join, and the caret stands after "a" and five
    // characters, at column 6.
    EXPECT_EQ(Memo->Text(), "a" + zh.substr(0, 10) + kZhong + "\r");
    EXPECT_EQ(lines.Count(), 1);
    EXPECT_EQ(Memo->FCaretCol, 6);
}

TEST_F(MemoTest, LongLinesAreNeverCut)
{
    // A line far longer than 255 characters splits, copies and pastes whole.
    Memo->SetWidth(4000);
    const std::string line(300, 'x');
    Memo->Lines().Add(line);
    Memo->SetFCaretLine(0);
    Memo->SetFCaretCol(1);
    Memo->CollapseSelection(true);
    Play("<CR>");
    EXPECT_EQ(Memo->Text(), "x\r" + std::string(299, 'x') + "\r");
    Play("<^A><^C>");
    EXPECT_EQ(Clipboard.Text, "x\r\n" + std::string(299, 'x'));
    // A clipboard text of any length is pasted.
    Memo->Lines().Clear();
    Clipboard.Text = std::string(33000, 'p') + "\r\nq";
    Play("<^V>");
    // Text() joins soft-wrapped lines with nothing between them, so the 33000 bytes read back as
    // one paragraph however the width wraps them.
    EXPECT_EQ(Memo->Text(), std::string(33000, 'p') + "\rq\r");
}

TEST_F(MemoTest, LinesWrapAndRoundTripThroughAFile)
{
    TDMemoStringList& lines = Memo->Lines();
    lines.Add(std::string(30, 'w'));
    lines.Add("");
    lines.Add("end");
    // Thirty characters wrap into 13, 13 and 4 with soft, soft and hard ends; the empty line and
    // "end" bring the count to five, and the empty line is stored as a tab.
    ASSERT_EQ(lines.Count(), 5);
    EXPECT_EQ(lines.Get(0), std::string(13, 'w'));
    EXPECT_EQ(lines.Objects(0), TDMemoStringList::kSoftEnd);
    EXPECT_EQ(lines.Objects(2), TDMemoStringList::kHardEnd);
    EXPECT_EQ(lines.Get(3), "");
    EXPECT_EQ(lines.Stored(3), u"\t");
    EXPECT_EQ(lines.GetText(), std::string(30, 'w') + "\r\rend\r");
    // Text put into a line loses its line-break characters.
    lines.Put(4, "a\r\nb");
    EXPECT_EQ(lines.Get(4), "ab");

    // mkdtemp creates a fresh directory from the pattern, so the file cannot collide with another
    // run.
    char pattern[] = "/tmp/memo_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    const std::string file = (dir / "notes.txt").string();
    ASSERT_TRUE(lines.SaveToFile(file));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each paragraph is saved once, ended by "\r\n", with its soft-wrapped pieces joined back into
    // one line.
    EXPECT_EQ(bytes, std::string(30, 'w') + "\r\n\r\nab\r\n");
    TDMemo* other = Make<TDMemo>(Desk, "other", 10, 90, 100, 20);
    other->Lines().LoadFromFile(file);
    EXPECT_EQ(other->Lines().GetText(), lines.GetText());
    // Loading a file that does not exist leaves the list empty.
    other->Lines().LoadFromFile((dir / "missing.txt").string());
    EXPECT_EQ(other->Lines().Count(), 0);
    std::filesystem::remove_all(dir);
}

TEST_F(MemoTest, ScrollBarFollowsTheLines)
{
    auto* bar = Make<TDUpDown>(Desk, "bar", 120, 10, 12, 80);
    Memo->SetHeight(141); // 10 visible lines
    Memo->SetUpDown(bar);
    EXPECT_FALSE(bar->Visible);
    for (int i = 0; i < 20; ++i)
        Memo->Lines().Add("line" + std::to_string(i));
    PaintFrame();
    EXPECT_TRUE(bar->Visible);
    // Twenty lines against ten visible give a maximum position of 20 - 10 = 10.
    EXPECT_EQ(bar->MaxPosition, 10);
    // The caret stands on the last line; the view ends there.
    EXPECT_EQ(Memo->FCaretLine, 19);
    EXPECT_EQ(Memo->FTopLine, 10);
    EXPECT_EQ(bar->Position, 10);
    for (int i = 0; i < 15; ++i)
        Play("<U>");
    EXPECT_EQ(Memo->FTopLine, 4);
    PaintFrame();
    EXPECT_EQ(bar->Position, 4);
    // The wheel on the memo moves the scroll bar, which moves the view.
    EXPECT_EQ(Memo->WheelDControl->Get(), bar);
    bar->MouseWheel(0, TMouseWheel::mw_Down, 0, 0);
    // A wheel step down on the bar moves its position, and the view's top line follows it.
    EXPECT_EQ(Memo->FTopLine, bar->Position);
    EXPECT_NE(Memo->FTopLine, 4);
    // Few lines: the bar hides and the view goes back to the top.
    Memo->Lines().Clear();
    Memo->Lines().Add("x");
    PaintFrame();
    EXPECT_FALSE(bar->Visible);
    EXPECT_EQ(Memo->FTopLine, 0);
}

TEST_F(MemoTest, MouseSelectsAndDragScrollsAtMostEvery50ms)
{
    for (int i = 0; i < 12; ++i)
        Memo->Lines().Add("row" + std::to_string(i));
    Memo->SetFCaretLine(0);
    Memo->CollapseSelection(true);
    Memo->SetFTopLine(5);
    PaintFrame();
    // Line 1 of the view (line 6), inside the second character ("r" 0..5, "o" 6..11).
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 10 + 8, 10 + 16, false);
    EXPECT_EQ(Memo->FCaretLine, 6);
    EXPECT_EQ(Memo->FCaretCol, 1);
    EXPECT_TRUE(Memo->FMouseSelecting);
    Router->MouseMoved(ssLeft, 10 + 40, 10 + 30);
    EXPECT_EQ(Memo->FCaretLine, 7);
    EXPECT_EQ(Memo->FCaretCol, 4);
    EXPECT_EQ(Memo->GetSelText(), "ow6\r\nrow7");
    // Above the memo: one line per 50 ms at most.
    struct TStep {
        uint32_t Advance;
        int32_t Top;
    };
    // Each step advances the fake tick and moves the mouse above the memo. The first 50 ms scroll
    // one line; 0 and then 49 more make 49 since that scroll and change nothing; one more reaches
    // 50; 60 scrolls again. The caret follows the top line.
    for (const TStep& s : {TStep {50, 4}, TStep {0, 4}, TStep {49, 4}, TStep {1, 3}, TStep {60, 2}}) {
        gFakeTick += s.Advance;
        Router->MouseMoved(ssLeft, 10 + 20, 5);
        EXPECT_EQ(Memo->FTopLine, s.Top) << s.Advance;
        EXPECT_EQ(Memo->FCaretLine, s.Top);
    }
    Router->MouseReleased(TMouseButton::mbLeft, 0, 10 + 20, 5);
    EXPECT_FALSE(Memo->FMouseSelecting);
    EXPECT_EQ(Memo->FAnchorLine, 6);
    EXPECT_EQ(Memo->GetSelText(), "2\r\nrow3\r\nrow4\r\nrow5\r\nr");
}

TEST_F(MemoTest, Painting)
{
    // Left: opaque, focused, a selection over two lines and the caret. Right: transparent, red text.
    // Widths as the canvas draws them, as the host sets it.
    const auto measure = [this](std::u16string_view t) { return Canvas->TextWidth(t); };
    Memo->TextMeasure = measure;
    Memo->SetWidth(70);
    Memo->SetHeight(57);
    Set(*Memo, TDMemoFields::FrameColor, 0x00C0FF);
    Memo->SetColor(0x302010);
    Play("ab" + kZhong + "cd<CR>efg<CR><CR>hi<U><U><SL><SL>");
    auto* plain = Make<TDMemo>(Desk, "plain", 84, 10, 70, 57);
    Set(*plain, TDMemoFields::boTransparent, true);
    Set(*plain, TDControlFields::DFColor, 0x0000FF);
    plain->TextMeasure = measure;
    plain->Lines().Add("xyz" + kWen);
    gFakeTick += 600; // the caret's blink phase turns on
    PaintFrame();
    EXPECT_TRUE(Memo->FCaretShown);
    ExpectGolden("memo_states");
}

// The fixture's memo is hidden and a TDMemoNotice takes its place, focused, with its change events
// feeding the same counter.
class NoticeTest : public MemoTest {
protected:
    void SetUp() override
    {
        MemoTest::SetUp();
        Memo->SetVisible(false);
        Notice = Make<TDMemoNotice>(Desk, "notice", 10, 10, 100, 71);
        Notice->OnChange = [this](TDControl*) { ++Changes; };
        Notice->SetFocused();
    }
    // NoticeText is UTF-16, so it is converted to GBK to compare with the bytes the scripts type.
    std::string NoticeBytes() const { return WideToGbk(Notice->NoticeText()); }

    TDMemoNotice* Notice = nullptr;
};

// With MaxLine 2 the second Enter is refused and "c" joins the second line. MaxLength counts
// characters: four allow "a" and three double-byte characters, seven bytes, and refuse "x". The
// notice text joins lines with "\r" and has none at the end.
TEST_F(NoticeTest, LineAndLengthLimits)
{
    struct TCase {
        const char* Name;
        uint16_t MaxLine;
        int32_t MaxLength;
        std::string Script;
        std::string Notice;
    };
    const TCase cases[] = {
        {"enter refused at MaxLine", 2, 0, "a<CR>b<CR>c", "a\rbc"},
        {"characters counted, not bytes", 0, 4, "a" + kZhong + kWen + kZi + "x", "a" + kZhong + kWen + kZi},
        {"single bytes up to the length", 0, 3, "abcd", "abc"},
        {"enter refused at the length", 0, 2, "ab<CR>", "ab"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Set(*Notice, TDMemoNoticeFields::MaxLine, c.MaxLine);
        Set(*Notice, TDMemoFields::MaxLength, c.MaxLength);
        Notice->Lines().Clear();
        Play(c.Script);
        EXPECT_EQ(NoticeBytes(), c.Notice);
        EXPECT_FALSE(Notice->FDBCSPending);
    }
}

// Thirty-nine characters fill three lines of 13 exactly. Another "a" is refused but turns the last
// line's end soft; "b" typed on the first line is refused as well, and the text stays at 39
// characters.
TEST_F(NoticeTest, FullLastLineRefusesEveryLine)
{
    Set(*Notice, TDMemoNoticeFields::MaxLine, 3);
    Play(std::string(39, 'a'));
    TDMemoStringList& lines = Notice->Lines();
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Objects(2), TDMemoStringList::kHardEnd);
    Play("a");
    EXPECT_EQ(lines.Objects(2), TDMemoStringList::kSoftEnd);
    Play("<U><U>b");
    EXPECT_EQ(Notice->Text(), std::string(39, 'a'));
    EXPECT_EQ(Notice->NoticeText(), std::u16string(39, u'a'));
}

TEST_F(NoticeTest, PasteIsCutToTheLimits)
{
    Set(*Notice, TDMemoFields::MaxLength, 10);
    Play("12345678");
    // Eight bytes typed leave two of the ten, so only "ab" of the clipboard goes in, and a second
    // paste finds no room.
    Clipboard.Text = "abcdef";
    Play("<^V>");
    EXPECT_EQ(NoticeBytes(), "12345678ab");
    Play("<^V>");
    EXPECT_EQ(NoticeBytes(), "12345678ab");

    // A segment wrapped past MaxLine loses the lines beyond it.
    Set(*Notice, TDMemoFields::MaxLength, 0);
    Set(*Notice, TDMemoNoticeFields::MaxLine, 2);
    Notice->Lines().Clear();
    Clipboard.Text = std::string(40, 'q') + "\rnext";
    Play("<^V>");
    ASSERT_EQ(Notice->Lines().Count(), 2);
    // Forty characters wrap into 13, 13, 13 and 1; with MaxLine 2 only the first 26 stay and
    // "next" is dropped. The caret ends after them, and the last kept line keeps its soft end.
    EXPECT_EQ(Notice->Text(), std::string(26, 'q'));
    EXPECT_EQ(Notice->FCaretLine, 1);
    EXPECT_EQ(Notice->FCaretCol, 13);
    EXPECT_EQ(Notice->Lines().Objects(1), TDMemoStringList::kSoftEnd);
}

TEST_F(NoticeTest, RemembersWhetherTheTextChangedWhileFocused)
{
    struct TCase {
        const char* Script;
        bool Changed;
    };
    Play("note");
    Manager->ClearFocus();
    // The flag depends on the text as it ends up, not on the keys: "x" and then Backspace leaves
    // it false, while "x" alone or a single Backspace sets it, and each focus starts over.
    for (const TCase& c : {TCase {"x<BS>", false}, TCase {"x", true}, TCase {"", false}, TCase {"<BS>", true}}) {
        SCOPED_TRACE(c.Script);
        Notice->SetFocused();
        Play(c.Script);
        // Starting from the opposite value makes the check fail unless OnLeave runs, and OnLeave
        // must already see the final FChanged.
        bool changedSeenByLeave = !c.Changed;
        Notice->OnLeave = [&](TDControl*) { changedSeenByLeave = Notice->FChanged; };
        Manager->ClearFocus();
        EXPECT_EQ(Notice->FChanged, c.Changed);
        EXPECT_EQ(changedSeenByLeave, c.Changed);
        EXPECT_EQ(Manager->Focused(), nullptr);
    }
}

TEST_F(NoticeTest, Painting)
{
    // Left: transparent, its lines 10 pixels from the left and 5 from the top, with the caret.
    // Right: opaque, background and frame only.
    const auto measure = [this](std::u16string_view t) { return Canvas->TextWidth(t); };
    Notice->TextMeasure = measure;
    Notice->SetWidth(70);
    Notice->SetHeight(57);
    Set(*Notice, TDMemoFields::boTransparent, true);
    Set(*Notice, TDControlFields::DFColor, 0x00FF00);
    Play("AB<CR>" + kZhong + "A");
    auto* opaque = Make<TDMemoNotice>(Desk, "opaque", 84, 10, 70, 57);
    opaque->SetColor(0x402000);
    Set(*opaque, TDMemoFields::FrameColor, 0xFFFFFF);
    opaque->TextMeasure = measure;
    opaque->Lines().Add("hidden");
    gFakeTick += 600;
    PaintFrame();
    ExpectGolden("memo_notice_states");
}

} // namespace
} // namespace uiforge::test
