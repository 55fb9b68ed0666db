#include "designer/screens/scenes/bottom_preview.h"

#include "../widgets/widget_harness.h"
#include "common/text_codec.h"
#include "designer/widgets/d_button.h"

#include <gtest/gtest.h>

using namespace uiforge;
using namespace uiforge::test;

namespace {

std::string Utf8(const std::string& gbk)
{
    return common::GbkToUtf8(gbk);
}

// Every text 10 pixels per byte: enough to see where the limits cut in.
int32_t TenPerByte(std::string_view gbk)
{
    return int32_t(gbk.size()) * 10;
}

} // namespace

TEST(BottomPreview, PingPongTurnsAtZeroOnceAndShowsTheMaximumTwice)
{
    TPingPong c {0, 3, false};
    std::vector<int32_t> seen;
    for (int i = 0; i < 10; ++i)
        seen.push_back(c.Step());
    EXPECT_EQ(seen, (std::vector<int32_t> {1, 2, 3, 3, 2, 1, 0, 1, 2, 3}));
}

TEST(BottomPreview, BottomPartsTakeOnePlaceEachAndCloseTheGapWhenTheyLeave)
{
    TDWinManager toolkit; // a fresh window manager (and toolkit state) for this test
    TDControl a(nullptr), b(nullptr), c(nullptr), d(nullptr), e(nullptr);
    std::array<TControlRef, 4> slots;
    const auto names = [&] {
        std::string out;
        for (const TControlRef& s : slots)
            out += s.Get() == &a ? 'A' : s.Get() == &b ? 'B' : s.Get() == &c ? 'C' : s.Get() == &d ? 'D' : '_';
        return out;
    };
    RegisterBottomPart(slots, &a, true);
    RegisterBottomPart(slots, &b, true);
    RegisterBottomPart(slots, &a, true); // a setter fired again: still one place
    RegisterBottomPart(slots, &c, true);
    EXPECT_EQ(names(), "ABC_");
    RegisterBottomPart(slots, &b, false);
    EXPECT_EQ(names(), "AC__");
    RegisterBottomPart(slots, &e, false); // not in the row: nothing moves
    EXPECT_EQ(names(), "AC__");
    RegisterBottomPart(slots, &b, true);
    RegisterBottomPart(slots, &d, true);
    RegisterBottomPart(slots, &e, true); // full: nothing changes
    EXPECT_EQ(names(), "ACBD");
    RegisterBottomPart(slots, &a, false);
    EXPECT_EQ(names(), "CBD_");
    RegisterBottomPart(slots, nullptr, true);
    EXPECT_EQ(names(), "CBD_");
}

TEST(BottomPreview, CentredRowOnATableOfScreenSizes)
{
    TDWinManager toolkit; // a fresh window manager (and toolkit state) for this test
    TDControl bottom(nullptr);
    TDControl left(nullptr), chat(nullptr);
    Set(left, TDControlFields::Width, 200);
    Set(chat, TDControlFields::Width, 634);
    left.SetDParent(&bottom);
    chat.SetDParent(&bottom);
    std::array<TControlRef, 4> slots {&left, &chat, TControlRef(), TControlRef()};
    struct {
        int32_t width;
        int32_t first, second;
    } const cases[] = {
        {1024, 95, 295}, {1023, 94, 294}, {1920, 543, 743}, {800, -17, 183}, {834, 0, 200},
    };
    for (const auto& c : cases) {
        const auto lefts = CentredRowLefts(slots, c.width);
        EXPECT_EQ(lefts[0], c.first) << c.width;
        EXPECT_EQ(lefts[1], c.second) << c.width;
        EXPECT_EQ(lefts[2], -1);
    }
    // An empty place is skipped: the parts behind it close up.
    std::array<TControlRef, 4> gap {TControlRef(), &left, TControlRef(), &chat};
    const auto lefts = CentredRowLefts(gap, 1024);
    EXPECT_EQ(lefts[1], 95);
    EXPECT_EQ(lefts[3], 295);

    // The marks name the place, above each part, kept on the surface.
    Set(bottom, TDControlFields::Left, 0);
    Set(bottom, TDControlFields::Top, 519);
    Set(left, TDControlFields::Left, 95);
    Set(left, TDControlFields::Top, 7);
    Set(chat, TDControlFields::Left, 1000); // far right: the mark is pulled back inside
    Set(chat, TDControlFields::Top, -600); // far up: the mark stays at the top edge
    const TPreviewMarks marks = CentredRowMarks(slots, 1024, 768, TenPerByte, 0x0000FF);
    ASSERT_EQ(marks.Texts.size(), 2u);
    EXPECT_EQ(Utf8(marks.Texts[0].Gbk), "居中①");
    EXPECT_EQ(marks.Texts[0].X, 95);
    EXPECT_EQ(marks.Texts[0].Y, 519 + 7 - 20 + 2);
    EXPECT_EQ(Utf8(marks.Texts[1].Gbk), "居中②");
    EXPECT_EQ(marks.Texts[1].X, 1024 - 60); // six GBK bytes
    EXPECT_EQ(marks.Texts[1].Y, 2);
    EXPECT_EQ(marks.Texts[1].Color, 0x0000FFu);
}

TEST(BottomPreview, AnchoringTextsOnATableOfScreenSizes)
{
    struct {
        int32_t w, h;
        TRect part;
        std::string rightText, bottomText;
        TRect rightFrame, bottomFrame;
    } const cases[] = {
        // A right panel flush with the right edge: gap 0, a zero-width outline.
        {1024,
         768,
         {834, 531, 1024, 768},
         "到屏幕右侧距离固定: 0px",
         "到屏幕底部距离固定: 0px",
         {1024, 531, 1024, 551},
         {1004, 768, 1024, 768}},
        {1920,
         1080,
         {834, 531, 1024, 768},
         "到屏幕右侧距离固定: 896px",
         "到屏幕底部距离固定: 312px",
         {1024, 531, 1920, 551},
         {1004, 768, 1024, 1080}},
        {800,
         600,
         {100, 100, 300, 400},
         "到屏幕右侧距离固定: 500px",
         "到屏幕底部距离固定: 200px",
         {300, 100, 800, 120},
         {280, 400, 300, 600}},
    };
    for (const auto& c : cases) {
        TAnchorSubject s;
        s.Surface = c.part;
        s.FixRight = s.FixBottom = s.Anchored = true;
        const TPreviewMarks m = AnchorMarks(s, c.w, c.h, TenPerByte, 16, 0x00FF00);
        ASSERT_EQ(m.Texts.size(), 2u) << c.w;
        EXPECT_EQ(Utf8(m.Texts[0].Gbk), c.rightText);
        EXPECT_EQ(Utf8(m.Texts[1].Gbk), c.bottomText);
        ASSERT_EQ(m.Frames.size(), 2u);
        EXPECT_EQ(m.Frames[0].Rect, c.rightFrame) << c.w;
        EXPECT_EQ(m.Frames[1].Rect, c.bottomFrame) << c.w;
        // Texts never leave the surface: X within 0 .. w - text width, Y within 0 .. h - 20 (+2 drawn).
        for (const TPreviewText& t : m.Texts) {
            EXPECT_GE(t.X, 0);
            EXPECT_LE(t.X, c.w - TenPerByte(t.Gbk));
            EXPECT_GE(t.Y, 2);
            EXPECT_LE(t.Y, c.h - 20 + 2);
        }
    }

    // Not anchored, or neither flag: no gap text.
    TAnchorSubject loose;
    loose.Surface = {10, 10, 50, 50};
    loose.FixRight = loose.FixBottom = true;
    EXPECT_TRUE(AnchorMarks(loose, 1024, 768, TenPerByte, 16, 0).Texts.empty());
}

TEST(BottomPreview, ChatBoxWidthRuleTexts)
{
    EXPECT_EQ(WidthRuleText(TWidthType::wfill, 634, 1024), "填充宽度: 屏幕宽度 - 390");
    EXPECT_EQ(WidthRuleText(TWidthType::wAdaptive, 634, 1024), "自适应宽度: 屏幕宽度 * 0.62");
    EXPECT_EQ(WidthRuleText(TWidthType::wAdaptive, 1024, 1024), "自适应宽度: 屏幕宽度 * 1");
    EXPECT_EQ(WidthRuleText(TWidthType::wAdaptive, 634, 0), "自适应宽度: 屏幕宽度 * 0");
    EXPECT_EQ(WidthRuleText(TWidthType::wfix, 634, 1024), "固定宽度: 634");

    // Centred on the chat box, the second line 20 pixels lower; Y kept within 40 .. h - 40.
    TAnchorSubject chat;
    chat.Surface = {200, 601, 834, 768};
    chat.ChatBox = true;
    chat.WidthType = TWidthType::wfill;
    const TPreviewMarks m = AnchorMarks(chat, 1024, 768, TenPerByte, 16, 0x00FF00);
    ASSERT_EQ(m.Texts.size(), 2u);
    const int32_t tw = TenPerByte(m.Texts[0].Gbk);
    EXPECT_EQ(m.Texts[0].X, 200 + (634 - tw) / 2);
    EXPECT_EQ(m.Texts[0].Y, 601 + (167 - 16) / 2 + 2);
    EXPECT_EQ(Utf8(m.Texts[1].Gbk), "预览模式修改聊天框基本属性无效");
    EXPECT_EQ(m.Texts[1].Y, m.Texts[0].Y + 20);

    chat.Surface = {200, 760, 834, 900}; // below the surface: pulled up to h - 40
    EXPECT_EQ(AnchorMarks(chat, 1024, 768, TenPerByte, 16, 0).Texts[0].Y, 768 - 40 + 2);
}

TEST(BottomPreview, LevelCaptionsThatAreNoIntegerAreReset)
{
    for (const char* bad : {"", "abc", "12a", "-1111", "1.5", "99999999999", " 12"})
        EXPECT_TRUE(LevelCaptionNeedsReset(bad)) << bad;
    for (const char* good : {"123", "0", "-5", "+7", "2147483647"})
        EXPECT_FALSE(LevelCaptionNeedsReset(good)) << good;
    EXPECT_EQ(ClockText(7, 5, 9), "07:05:09");
}

class BottomPaintTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        for (int32_t i : {31, 32, 33, 34, 36, 40})
            AddImage(i, 6, 6, [](int, int) { return 0xFFFFFFFFu; });
    }
    std::vector<TQuadView> Quads() const
    {
        std::vector<TQuadView> out;
        for (const THGEQuad& q : Engine->Quads)
            out.push_back(ViewOf(q));
        return out;
    }
};

TEST_F(BottomPaintTest, LevelDigitsTakeEightPixelsPerCharacter)
{
    DrawImageDigits(*Canvas, &Images, 10, 20, "-12");
    auto q = Quads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].Dest, (TRect {10, 20, 16, 26})); // picture 40
    EXPECT_EQ(q[1].Dest, (TRect {18, 20, 24, 26})); // picture 31
    EXPECT_EQ(q[2].Dest, (TRect {26, 20, 32, 26})); // picture 32

    Engine->ClearRecord();
    DrawImageDigits(*Canvas, &Images, 0, 0, "1x3");
    q = Quads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].Dest.Left, 16); // the letter kept its 8 pixels empty

    Engine->ClearRecord();
    DrawImageDigits(*Canvas, nullptr, 0, 0, "12"); // library not open
    DrawImageDigits(*Canvas, &Images, 0, 0, "5"); // no picture 35
    EXPECT_TRUE(Engine->Quads.empty());
}

TEST_F(BottomPaintTest, BeltSlotNumbersOnlyForTheSixSlots)
{
    auto* slot = Make<TDButton>(nullptr, "DBelt1", 30, 40, 34, 34);
    slot->SetImageLib(TImageLib::csNone);
    struct {
        int32_t tag;
        std::size_t quads;
    } const cases[] = {{0, 1}, {5, 1}, {-1, 0}, {6, 0}, {4, 0} /* no picture 35 */, {1000000, 0}};
    for (const auto& c : cases) {
        Engine->ClearRecord();
        slot->Tag = c.tag;
        PaintBeltSlot(*Canvas, *slot, &Images);
        EXPECT_EQ(Engine->Quads.size(), c.quads) << c.tag;
    }
    slot->Tag = 2;
    Engine->ClearRecord();
    PaintBeltSlot(*Canvas, *slot, &Images);
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_EQ(Quads()[0].Dest, (TRect {30, 40, 36, 46}));

    // The slot's own library: the state picture first; an index past the library draws nothing.
    slot->SetImageLib(TImageLib::Jpk_NewopUI);
    slot->SetImages(nullptr);
    Set(*slot, TDControlFields::FaceIndex, 1);
    Set(*slot, TDControlFields::MoveIndex, 99999);
    slot->SetIsMouseOut(true);
    Engine->ClearRecord();
    PaintBeltSlot(*Canvas, *slot, &Images);
    EXPECT_EQ(Engine->Quads.size(), 2u);
    slot->SetIsMouseOut(false);
    Engine->ClearRecord();
    PaintBeltSlot(*Canvas, *slot, &Images);
    EXPECT_EQ(Engine->Quads.size(), 1u);
}
