/*
 * Tests the TBottomDlg bottom bar as TGuiManager builds it from a screen registry on a 1024 x 768
 * screen. The tests cover the fallback for loaded level captions, fixed part positions, chat box
 * children that follow the box's size, the slot order of centred parts, sample preview values, and
 * anchoring values and marks that survive painting. The fixture starts a 64 x 64 canvas, sets the
 * screen size and registers the bar's factory. Built creates a manager and stores the built bar.
 * Frame runs the DBottom direct paint once, and the tests show that this is where size following
 * happens.
 */
#include "designer/screens/scenes/bottom_dlg.h"

#include "../render/canvas_fixture.h"
#include "common/text_codec.h"
#include "designer/editor/gui_manager.h"
#include "designer/screens/scenes/scene_screens.h"
#include "designer/widgets/d_blood.h"
#include "designer/widgets/d_bottom_windows.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_window.h"

#include <gtest/gtest.h>

using namespace uiforge;

namespace {

class BottomDlgTest : public test::CanvasFixture {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override
    {
        Start(64, 64);
        WinManager.SetScreenSize(1024, 768);
        registry.Add({"TBottomDlg", "", [](TDControl* c) { return std::make_unique<TBottomDlg>(c); }});
    }
    void TearDown() override { test::CanvasFixture::TearDown(); }
    // Each call replaces bar with the new manager's screen, so C and Frame always refer to the
    // most recent Built. If the screen is not a TBottomDlg, the dynamic_cast leaves bar null.
    std::unique_ptr<TGuiManager> Built(std::vector<TLayoutRecord> loaded = {})
    {
        auto m = std::make_unique<TGuiManager>(registry, &WinManager);
        if (!loaded.empty())
            m->SetLoadedRecords(std::move(loaded));
        m->SetupBackground();
        m->BuildAllScreens();
        bar = dynamic_cast<TBottomDlg*>(m->Screen("TBottomDlg"));
        return m;
    }
    TDControl* C(std::string_view name) const { return bar->Control(name); }
    void Frame() { bar->DBottomEndDirectPaint(C("DBottom"), *Canvas); }

    TScreenRegistry registry;
    TBottomDlg* bar = nullptr;
};

} // namespace

TEST_F(BottomDlgTest, LevelCaptionsFromAFileThatAreNoNumberShowTheSample)
{
    struct {
        const char* loaded;
        const char* shown;
    } const cases[] = {{"abc", "123"}, {"-1111", "123"}, {"", "123"}, {"42", "42"}, {"-7", "-7"}};
    for (const auto& c : cases) {
        std::vector<TLayoutRecord> loaded;
        {
            // The probe manager exists only to supply the default record. The record is copied out
            // before the probe is destroyed at the end of the block.
            auto probe = Built();
            TLayoutRecord r = *probe->FindDefaultRecord("DLabelLevel");
            r.SetCaption(c.loaded);
            loaded.push_back(r);
        }
        auto m = Built(loaded);
        // Plain text, an empty caption and -1111 all fall back to the sample 123, while 42 and -7
        // are shown as loaded.
        EXPECT_EQ(C("DLabelLevel")->Caption, c.shown) << c.loaded;
    }
}

TEST_F(BottomDlgTest, MapLabelsAndHiddenButtons)
{
    auto m = Built();
    EXPECT_FALSE(C("DlbMapPosionL")->Visible);
    EXPECT_FALSE(C("DlbMapPosionL")->GameVisible);
    EXPECT_TRUE(C("DlbMapPosionR")->Visible);
    EXPECT_TRUE(C("DlbMapPosionR")->GameVisible);
    EXPECT_FALSE(m->FindDefaultRecord("DButtonBright")->GameVisible());
    // The right panel and map label follow the surface width.
    EXPECT_EQ(C("DBottom_RPan")->Left, 834);
    EXPECT_EQ(C("DlbMapPosionR")->Left, 904);
    EXPECT_EQ(C("DBottom")->Top, 519);
    // The two bars of the orb are its left and right windows, the separator its middle one.
    auto* cell = dynamic_cast<TDBloodCell*>(C("DBloodCell2"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->LWin(), C("DBloodCell2_LWin"));
    EXPECT_EQ(cell->RWin(), C("DBloodCell2_RWin"));
    EXPECT_EQ(static_cast<TDControl*>(cell->MWin()), C("DBloodCell2_MPan"));
    // The scroller's parts reach the layout manager through the getters.
    EXPECT_EQ(bar->GetChatScrollThumb()->Name, "DBotDChatMove");
    EXPECT_EQ(bar->GetChatScrollUp()->Name, "DBotDChatUp");
    EXPECT_EQ(bar->GetChatScrollDown()->Name, "DBotDChatDown");
}

TEST_F(BottomDlgTest, ChatBoxChildrenFollowItsSizeOnTheNextFrame)
{
    auto m = Built();
    WinManager.SetDesignMode(true);
    TDControl* grid = C("DBotGrid");
    // In design mode, widening the grid by 10 takes effect on the next Frame. The chat list and
    // input take the new width, and the buttons shift with it.
    grid->SetWidth(grid->Width + 10);
    Frame();
    EXPECT_EQ(C("DChatDlg")->Width, 635);
    EXPECT_EQ(C("DEditChat")->Width, 635);
    EXPECT_EQ(C("DBotDChat")->Left, 634);
    EXPECT_EQ(C("DBotNewMail")->Left, 16);
    EXPECT_EQ(C("DBotExit")->Left, 607);
    EXPECT_EQ(C("DBotLogout")->Left, 570);
    // The second frame moves nothing further, which shows that the first frame stored the width it
    // followed.
    Frame(); // nothing more moves once the stored width follows
    EXPECT_EQ(C("DBotExit")->Left, 607);

    // A height change moves the input and stretches list and scroller in design mode only.
    WinManager.SetDesignMode(false);
    grid->SetHeight(grid->Height + 20);
    // With design mode off, the height change leaves the input at 145. Once design mode is
    // switched on, the next frame moves it down by the 20 added pixels, to 165.
    Frame();
    EXPECT_EQ(C("DEditChat")->Top, 145);
    WinManager.SetDesignMode(true);
    Frame();
    EXPECT_EQ(C("DEditChat")->Top, 165);
    EXPECT_EQ(C("DChatDlg")->Height, 133);
    EXPECT_EQ(C("DBotDChat")->Height, 132);
}

TEST_F(BottomDlgTest, CentredPartsStandSideBySideInTheirSlotOrder)
{
    auto m = Built();
    auto* left = dynamic_cast<TDBotWindow*>(C("DBottom_LPan"));
    auto* grid = dynamic_cast<TDChatBotGrid*>(C("DBotGrid"));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(left->BackCallCenter);
    left->BackCallCenter(left, true);
    grid->BackCallCenter(grid, true);
    // Firing again for a part that already holds a slot adds no second slot.
    left->BackCallCenter(left, true); // fired again: still one place
    EXPECT_EQ(m->BottomSlot(0), left);
    EXPECT_EQ(m->BottomSlot(1), grid);
    EXPECT_EQ(m->BottomSlot(2), nullptr);
    Frame();
    // After a frame the centred parts stand side by side in slot order: the left panel at 95, then
    // the grid at 295.
    EXPECT_EQ(left->Left, 95);
    EXPECT_EQ(grid->Left, 295);
    // Clearing the left panel's slot moves the grid up into slot 0.
    left->BackCallCenter(left, false);
    EXPECT_EQ(m->BottomSlot(0), grid);
    EXPECT_EQ(m->BottomSlot(1), nullptr);
}

TEST_F(BottomDlgTest, SampleValuesRunInBothGlobesAndTheClock)
{
    auto m = Built();
    // The stubbed clock makes the time caption predictable; it is shown zero-padded as 09:05:07.
    bar->LocalTime = [] {
        std::tm t {};
        t.tm_hour = 9;
        t.tm_min = 5;
        t.tm_sec = 7;
        return t;
    };
    int64_t hp = -1, maxHp = -1, mp = -1, maxMp = -1;
    bar->PreviewHPMP(hp, maxHp, mp, maxMp);
    EXPECT_EQ(hp, 1);
    EXPECT_EQ(maxHp, 500);
    EXPECT_EQ(mp, 1);
    EXPECT_EQ(maxMp, 800);
    // Each call advances the sample by one, so after the two calls a frame makes, the captions
    // show 2.
    bar->PreviewHPMP(hp, maxHp, mp, maxMp); // both globes call it: twice a frame
    EXPECT_EQ(C("DLabelHP")->Caption, "2/500");
    EXPECT_EQ(C("DLabelMP")->Caption, "2/800");
    EXPECT_EQ(C("DLabelTime")->Caption, "09:05:07");
    int64_t value = -1, max = -1;
    bar->PreviewBarValue(value, max);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(max, 300);

    // The map label painter shows the sample whatever the layout holds; a stranger is ignored.
    C("DlbMapPosionR")->SetCaption("x");
    // The painter overwrites the caption with the sample map text. For a different control or for
    // null it does nothing, and neither call may fail.
    bar->PaintMapPosition(C("DlbMapPosionR"), *Canvas);
    EXPECT_EQ(C("DlbMapPosionR")->Caption, common::Utf8ToGbk("澜川省   333:333"));
    bar->PaintMapPosition(C("DBottom"), *Canvas);
    bar->PaintMapPosition(nullptr, *Canvas);
}

// The frame only reads the anchoring values: what the operator set stays, wherever the part is.
TEST_F(BottomDlgTest, AnchoringValuesSurviveFrames)
{
    auto m = Built();
    auto* right = dynamic_cast<TDBotWindow*>(C("DBottom_RPan"));
    auto* grid = dynamic_cast<TDChatBotGrid*>(C("DBotGrid"));
    ASSERT_NE(right, nullptr);
    ASSERT_NE(grid, nullptr);
    Set(*right, TDBarWindowBaseFields::boFixRight, true);
    Set(*right, TDBarWindowBaseFields::boFixBottom, true);
    Set(*right, TDBarWindowBaseFields::nFixRight, 7);
    Set(*right, TDBarWindowBaseFields::nFixBottom, 9);
    Set(*grid, TDChatBotGridFields::WidthType, TWidthType::wAdaptive);
    Set(*grid, TDChatBotGridFields::AdaptiveWidth, 33);
    right->SetLeft(800);
    // Two frames are run so that a value overwritten on the first one would show up on the second.
    Frame();
    Frame();
    EXPECT_EQ(right->nFixRight, 7);
    EXPECT_EQ(right->nFixBottom, 9);
    EXPECT_EQ(grid->AdaptiveWidth, 33);
}

// The anchoring texts belong to the parts of the bar's layout rules: a blood bar outside the
// red-and-blue globe gets none, the globe's own bar does.
TEST_F(BottomDlgTest, AnchoringTextsOnlyForTheGlobesBars)
{
    auto m = Built();
    std::vector<std::string> texts;
    // DrawMark collects every preview text the frame draws, converted from GBK to UTF-8, so that
    // the right-gap marks can be counted.
    bar->DrawMark = [&](TDXDrawCanvas&, const TPreviewText& t) { texts.push_back(common::GbkToUtf8(t.Gbk)); };
    // This blood bar sits directly under DBottom, outside the globe. The globe's own bar is
    // DBloodCell2_LWin.
    auto* stranger = CreateControl<TDBlood>(C("DBottom"));
    auto* own = dynamic_cast<TDBlood*>(C("DBloodCell2_LWin"));
    ASSERT_NE(own, nullptr);
    const auto rightGapTexts = [&] {
        std::size_t n = 0;
        for (const std::string& t : texts)
            n += t.starts_with("到屏幕右侧距离固定");
        return n;
    };
    for (TDBlood* b : {stranger, own}) {
        Set(*b, TDBloodFields::boFixRight, true);
        // Each bar is selected in turn with the same anchoring flag set. Only the globe's bar
        // should produce a right-gap text.
        WinManager.Select(b);
        texts.clear();
        Frame();
        EXPECT_EQ(rightGapTexts(), b == own ? 1u : 0u) << b->Name;
    }
    WinManager.Select(nullptr);
}
