/*
 * Builds the item tooltip screen alone and checks its section lists and build settings, and the
 * Relayout that fits the window and writes gap annotations. It also covers head dragging,
 * Ctrl-gathered drag groups, and how the gaps a paint computes reach the saved layout. Sections
 * are numbered 1 to 16: each head carries its section as Tag, and its member list ends with a
 * DItemTipLine_ control. NoteAt checks that each annotation stands one window width right of its
 * control, at the control's surface top. RelayoutOverSectionSets rebuilds the screen for every
 * case, so each arrangement starts from the build's defaults.
 */
#include "designer/screens/items_social/item_tips.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/property_table.h"
#include "tests/designer/screens/items_screen_fixture.h"

#include <functional>
#include <map>

using namespace uiforge;
using uiforge::testing::ItemsScreenTest;

namespace {

class ItemTipsTest : public ItemsScreenTest {
public:
    void SetUp() override
    {
        ItemsScreenTest::SetUp();
        const std::string missing = MissingClass({"TDWindowSlice", "TDButton", "TDLabel"});
        if (!missing.empty())
            GTEST_FAIL() << "widget class not registered: " << missing;
        tips = dynamic_cast<TDItemTips*>(Build("TDItemTips"));
        ASSERT_NE(tips, nullptr);
    }
    // Records a failure naming a missing control but returns the pointer either way.
    TDControl* C(const char* name) const
    {
        TDControl* c = tips->Control(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    TDButton* B(const char* name) const { return dynamic_cast<TDButton*>(C(name)); }
    // Surface top of a control.
    int32_t STop(const char* name) const
    {
        const TDControl* c = C(name);
        return c->ToScreenY(c->Top);
    }
    // The annotation written at a control; it must stand beside the window, level with it.
    const TDItemTips::TAnnotation* NoteAt(const std::vector<TDItemTips::TAnnotation>& notes, const char* name) const
    {
        const TDControl* c = C(name);
        const TDControl* w = C("DItemTipDlg");
        for (const auto& n : notes)
            if (n.Control == c) {
                EXPECT_EQ(n.X, c->ToScreenX(c->Left) + w->Width) << name;
                EXPECT_EQ(n.Y, c->ToScreenY(c->Top)) << name;
                return &n;
            }
        return nullptr;
    }

    TDItemTips* tips = nullptr;
};

TEST_F(ItemTipsTest, ManifestMatchesTheControlTable)
{
    ExpectManifest("TDItemTips");
}

TEST_F(ItemTipsTest, BuildFillsSectionListsAndSettings)
{
    // Sixteen heads, one per section. SectionMembers is indexed by section number, so slot 0 stays
    // empty.
    ASSERT_EQ(tips->SectionHeads.size(), 16u);
    for (int k = 1; k <= 16; ++k) {
        const auto& members = tips->SectionMembers[k];
        ASSERT_GE(members.size(), 2u);
        // A section's first member is its head, tagged with k, and its last member is that head's
        // line.
        EXPECT_EQ(members.front(), tips->SectionHeads[k - 1]);
        EXPECT_EQ(members.front()->Tag, k);
        EXPECT_EQ(tips->HeadOfSection(k), members.front());
        EXPECT_EQ(tips->LineOfHead(members.front()), members.back());
        EXPECT_NE(members.back()->Name.find("DItemTipLine_"), std::string::npos);
    }
    EXPECT_TRUE(tips->SectionMembers[0].empty());
    EXPECT_EQ(tips->AllControls.size(), 56u);
    // HeadOfSection answers nullptr outside 1..16, and LineOfHead nullptr for a control that is
    // not a head.
    EXPECT_EQ(tips->HeadOfSection(0), nullptr);
    EXPECT_EQ(tips->HeadOfSection(17), nullptr);
    EXPECT_EQ(tips->LineOfHead(C("DItemTipBase_1")), nullptr);

    // The picture frame's info label is registered under the frame but in no list.
    TDControl* info = C("DItemTipBg_1");
    EXPECT_EQ(info->DParent, C("DItemTipBg"));
    EXPECT_NE(manager->FindDefaultRecord("DItemTipBg_1"), nullptr);
    // The info label has a default record but is absent from AllControls and every section list,
    // so passes over the lists never touch it.
    EXPECT_EQ(std::count(tips->AllControls.begin(), tips->AllControls.end(), info), 0);
    for (const auto& members : tips->SectionMembers)
        EXPECT_EQ(std::count(members.begin(), members.end(), info), 0);

    // The name and bind lines, and those of sections 5, 6, 9, 10, 13 and 14, start hidden both in
    // game and in the designer. The other eight show, with AdaptiveWidthFlag and OverSpread set.
    for (const char* hidden : {"DItemTipLine_Name", "DItemTipLine_Bind", "DItemTipLine_5", "DItemTipLine_6",
                               "DItemTipLine_9", "DItemTipLine_10", "DItemTipLine_13", "DItemTipLine_14"}) {
        EXPECT_FALSE(C(hidden)->GameVisible) << hidden;
        EXPECT_FALSE(C(hidden)->Visible) << hidden;
    }
    for (const char* shown : {"DItemTipLine_1", "DItemTipLine_2", "DItemTipLine_3", "DItemTipLine_4", "DItemTipLine_7",
                              "DItemTipLine_8", "DItemTipLine_11", "DItemTipLine_12"}) {
        EXPECT_TRUE(C(shown)->GameVisible) << shown;
        EXPECT_TRUE(C(shown)->Visible) << shown;
        EXPECT_TRUE(B(shown)->AdaptiveWidthFlag) << shown;
        EXPECT_TRUE(B(shown)->OverSpread) << shown;
    }
    // The window's property codes hold these values, read back from the property table as int64_t.
    const std::map<std::string, int64_t> insets {{"GUI0475", 12}, {"GUI0476", 12}, {"GUI0477", 16}, {"GUI0478", 6}};
    for (const auto& [code, value] : insets) {
        const auto got = GetProperty(*C("DItemTipDlg"), code);
        ASSERT_TRUE(got.has_value()) << code;
        EXPECT_EQ(std::get<int64_t>(*got), value) << code;
    }
    // Build gaps, as a fresh layout file holds them.
    EXPECT_EQ(C("DItemTipBase_2")->ItemTipGap, 7);
    EXPECT_EQ(C("DItemTipSocket_9")->ItemTipGap, 2);
    EXPECT_EQ(C("DItemTipSocket_10")->ItemTipGap, 7);
    EXPECT_EQ(B("DItemTipName")->FontType, TFontType::ftSize12b);
    EXPECT_EQ(B("DItemTipSocket")->DFColor, 0xEFB539u);
    EXPECT_EQ(B("DItemTipTDesc")->CaptionShift, 0);
}

TEST(ItemTipsCaption, LabelsOfSectionValues)
{
    // Any value outside 1..16, negatives included, gets the same fallback caption.
    EXPECT_EQ(TDItemTips::SectionCaption(0), "无");
    EXPECT_EQ(TDItemTips::SectionCaption(17), "无");
    EXPECT_EQ(TDItemTips::SectionCaption(255), "无");
    EXPECT_EQ(TDItemTips::SectionCaption(-1), "无");
    EXPECT_EQ(TDItemTips::SectionCaption(10), "镶嵌宝石");
    EXPECT_EQ(TDItemTips::SectionCaption(16), "底部备注");
}

TEST_F(ItemTipsTest, FirstPaintOfTheDefaultsFitsTheWindowAndMovesOnlyTheInfoLabel)
{
    // Positions are keyed by name before the paint so each control can be compared afterwards.
    std::map<std::string, std::pair<int32_t, int32_t>> before;
    for (TDControl* c : tips->AllControls)
        before[c->Name] = {c->Left, c->Top};
    // On the defaults, Relayout leaves every listed control in place. Only the info label, outside
    // the lists, moves to top 15, and the window is fitted to 200 x 798.
    const auto notes = tips->Relayout();
    for (TDControl* c : tips->AllControls)
        EXPECT_EQ(std::make_pair(c->Left.Get(), c->Top.Get()), before[c->Name]) << c->Name;
    EXPECT_EQ(C("DItemTipBg_1")->Top, 15);
    EXPECT_EQ(C("DItemTipDlg")->Width, 200);
    EXPECT_EQ(C("DItemTipDlg")->Height, 798);
    EXPECT_EQ(notes.size(), 47u);
    // Relayout rewrites gaps: Name and Base_2 become 4 (Base_2 was 7 after the build), and Line_1
    // becomes 7.
    EXPECT_EQ(C("DItemTipName")->ItemTipGap, 4);
    EXPECT_EQ(C("DItemTipBase_2")->ItemTipGap, 4);
    EXPECT_EQ(C("DItemTipLine_1")->ItemTipGap, 7);
    const auto* name = NoteAt(notes, "DItemTipName");
    ASSERT_NE(name, nullptr);
    // The note text carries the gap just written, here 4; an unbound member's note is white.
    EXPECT_EQ(name->Text, "间隔: 4");
    EXPECT_EQ(name->Color, 0xFFFFFFu);
    EXPECT_EQ(NoteAt(notes, "DItemTipDesc"), nullptr); // the last of the working list has none

    // A second paint changes nothing more.
    const auto again = tips->Relayout();
    ASSERT_EQ(again.size(), notes.size());
    // Equal texts mean that the second pass changed no gap and added no note.
    for (size_t i = 0; i < notes.size(); ++i)
        EXPECT_EQ(again[i].Text, notes[i].Text);
}

// The re-layout over a table of section arrangements: each case changes the defaults, paints
// once and checks what the arrangement must give.
TEST_F(ItemTipsTest, RelayoutOverSectionSets)
{
    struct Case {
        const char* what;
        std::function<void(ItemTipsTest&)> arrange;
        std::function<void(ItemTipsTest&, const std::vector<TDItemTips::TAnnotation>&)> check;
    };
    // Each case runs on a freshly built screen: arrange changes fields through Set, one Relayout
    // yields the notes, and check inspects them.
    const std::vector<Case> cases = {
        {"stars bound to the name section and dragged above it",
         [](ItemTipsTest& t) {
             // Bound to the name section and put at top 2, above the name head; Relayout brings it
             // level with that head.
             Set(*t.C("DItemTipStars"), TDControlFields::ItemTipSection, TGuiItemTip::tipName);
             Set(*t.C("DItemTipStars"), TDControlFields::Top, 2);
         },
         [](ItemTipsTest& t, const auto& notes) {
             EXPECT_EQ(t.STop("DItemTipStars"), t.STop("DItemTipName"));
             // BoundGroups is indexed by section, with 0 for unbound: the stars leave group 0 for
             // group 1.
             const auto& g1 = t.tips->BoundGroups[1];
             EXPECT_EQ(std::count(g1.begin(), g1.end(), t.C("DItemTipStars")), 1);
             const auto& g0 = t.tips->BoundGroups[0];
             EXPECT_EQ(std::count(g0.begin(), g0.end(), t.C("DItemTipStars")), 0);
             const auto* note = t.NoteAt(notes, "DItemTipStars");
             ASSERT_NE(note, nullptr);
             // A bound member's note is drawn in 0x0000FF, and its text names the bound section
             // after the gap.
             EXPECT_EQ(note->Color, 0x0000FFu);
             EXPECT_EQ(note->Text.rfind("间隔: ", 0), 0u);
             EXPECT_NE(note->Text.find(" 绑定: 物品名"), std::string::npos);
         }},
        {"a source line hidden in game",
         [](ItemTipsTest& t) { Set(*t.C("DItemTipSource_2"), TDControlFields::GameVisible, false); },
         [](ItemTipsTest& t, const auto& notes) {
             TDControl* hidden = t.C("DItemTipSource_2");
             // Hidden in game, the control gets a painter that draws nothing and a zero gap, and
             // it leaves SectionMembers[0], so there are 46 notes instead of 47.
             EXPECT_TRUE(static_cast<bool>(hidden->OnDirectPaint)); // draws nothing
             EXPECT_EQ(hidden->ItemTipGap, 0);
             EXPECT_EQ(std::count(t.tips->SectionMembers[0].begin(), t.tips->SectionMembers[0].end(), hidden), 0);
             EXPECT_EQ(notes.size(), 46u);
             // The previous visible member carries the space down to the next visible one.
             EXPECT_EQ(t.C("DItemTipSource_1")->ItemTipGap,
                       t.STop("DItemTipSource_3") - t.STop("DItemTipSource_1") - 12);
             // Shown again, the next Relayout removes the painter and restores Source_1's gap to
             // 4.
             Set(*hidden, TDControlFields::GameVisible, true);
             t.tips->Relayout();
             EXPECT_FALSE(static_cast<bool>(hidden->OnDirectPaint));
             EXPECT_EQ(t.C("DItemTipSource_1")->ItemTipGap, 4);
         }},
        {"the picture frame hidden in game",
         [](ItemTipsTest& t) {
             Set(*t.C("DItemTipBg"), TDControlFields::GameVisible, false);
             Set(*t.C("DItemTipBg_1"), TDControlFields::Top, 40); // would stick out below the frame
         },
         [](ItemTipsTest& t, const auto& notes) {
             TDControl* bg = t.C("DItemTipBg");
             TDControl* info = t.C("DItemTipBg_1");
             EXPECT_EQ(info->Top, bg->Height - 12); // kept inside the frame
             EXPECT_NE(t.NoteAt(notes, "DItemTipBg_1"), nullptr); // written at the label
             EXPECT_EQ(notes.size(), 47u);
             t.tips->Relayout(); // gaps are taken before the label is clamped: the next paint
             // The label's gap is the frame's gap plus the room between the label's bottom and the
             // frame's bottom, here a total of 7.
             EXPECT_EQ(info->ItemTipGap, bg->ItemTipGap + bg->Height - info->Top - info->Height);
             EXPECT_EQ(info->ItemTipGap, 7);
         }},
        {"a head placed right and one centred",
         [](ItemTipsTest& t) {
             // Right aligned: left = width - 101 - 16. Centred: the 101-wide head is centred
             // between 12 and width - 16, so at width 200 its left is (200 - 129) / 2 + 12 = 35 +
             // 12 = 47.
             Set(*t.B("DItemTipBind"), TDButtonFields::ItemTipAlignment, TAlignmentEX::UIRight);
             Set(*t.C("DItemTipBind"), TDControlFields::Width, 101);
             Set(*t.B("DItemTipBars"), TDButtonFields::ItemTipAlignment, TAlignmentEX::UICenter);
             Set(*t.C("DItemTipBars"), TDControlFields::Width, 101);
         },
         [](ItemTipsTest& t, const auto&) {
             const int32_t w = t.C("DItemTipDlg")->Width;
             EXPECT_EQ(t.C("DItemTipBind")->Left, w - 101 - 16);
             EXPECT_EQ(t.C("DItemTipBars")->Left, (w - 101 - 12 - 16) / 2 + 12);
         }},
        {"a member pushed left of the inner edge and the whole stack moved down",
         [](ItemTipsTest& t) {
             // Every child moves 30 down, and Need is placed left of the inner edge; Relayout
             // clamps Need to 12.
             for (TDControl* c : t.C("DItemTipDlg")->Children)
                 Set(*c, TDControlFields::Top, c->Top + 30);
             Set(*t.C("DItemTipNeed"), TDControlFields::Left, 2);
         },
         [](ItemTipsTest& t, const auto&) {
             EXPECT_EQ(t.C("DItemTipNeed")->Left, 12);
             EXPECT_EQ(t.C("DItemTipName")->Top, 12); // dy brings the stack back under the top inset
             // The window was fitted before the shift; the next paint fits it to the moved stack.
             EXPECT_EQ(t.C("DItemTipDlg")->Height, 828);
             t.tips->Relayout();
             // 798 again: the earlier 828 was the default height plus the 30 the stack had been
             // moved.
             EXPECT_EQ(t.C("DItemTipDlg")->Height, 798);
         }},
        {"two heads at the same place keep their section order",
         [](ItemTipsTest& t) { Set(*t.C("DItemTipBind"), TDControlFields::Top, t.C("DItemTipName")->Top); },
         [](ItemTipsTest& t, const auto&) {
             // Name first: it reaches down to Bind (which overlaps it), Bind down to the next head.
             EXPECT_EQ(t.C("DItemTipName")->ItemTipGap, -20);
             EXPECT_EQ(t.C("DItemTipBind")->ItemTipGap, t.STop("DItemTipTDesc") - t.STop("DItemTipBind") - 12);
             const auto& g0 = t.tips->BoundGroups[0];
             ASSERT_GE(g0.size(), 2u);
             // Equal tops keep section order in group 0: Name first, then Bind.
             EXPECT_EQ(g0[0], t.C("DItemTipName"));
             EXPECT_EQ(g0[1], t.C("DItemTipBind"));
         }},
        {"a bound value above the last section counts as none",
         [](ItemTipsTest& t) {
             // Section 200 is past 16, so Need stays in group 0 and its note stays white.
             Set(*t.C("DItemTipNeed"), TDControlFields::ItemTipSection, static_cast<TGuiItemTip>(200));
         },
         [](ItemTipsTest& t, const auto& notes) {
             const auto& g0 = t.tips->BoundGroups[0];
             EXPECT_EQ(std::count(g0.begin(), g0.end(), t.C("DItemTipNeed")), 1);
             const auto* note = t.NoteAt(notes, "DItemTipNeed");
             ASSERT_NE(note, nullptr);
             EXPECT_EQ(note->Color, 0xFFFFFFu);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The manager and registry are dropped first so that Build registers the screen again
        // without duplicate entries.
        manager.reset();
        registry.Clear();
        TDWinManager toolkit; // a fresh window manager (and toolkit state) for each case
        toolkit.SetScreenSize(1024, 768);
        tips = dynamic_cast<TDItemTips*>(Build("TDItemTips"));
        ASSERT_NE(tips, nullptr);
        c.arrange(*this);
        const auto notes = tips->Relayout();
        c.check(*this, notes);
    }
}

TEST_F(ItemTipsTest, DraggingAHeadCarriesItsLineAndStopsAtTheBoundHead)
{
    TDButton* stars = B("DItemTipStars");
    TDControl* line = C("DItemTipLine_3");
    ASSERT_TRUE(static_cast<bool>(stars->OnGUIMove));
    int32_t x = 105, y = 95, spotX = 100, spotY = 100;
    stars->OnGUIMove(stars, x, y, spotX, spotY);
    EXPECT_EQ(stars->Left, 17);
    EXPECT_EQ(stars->Top, 135);
    EXPECT_EQ(line->Left, 17);
    EXPECT_EQ(line->Top, 154);
    EXPECT_EQ(spotX, 105);
    EXPECT_EQ(spotY, 95);

    // Bound to the name head: an upward drag past it stops at its top and the spot moves by
    // the distance that was cut.
    Set(*stars, TDControlFields::ItemTipSection, TGuiItemTip::tipName);
    x = 105;
    y = 95 - 200;
    stars->OnGUIMove(stars, x, y, spotX, spotY);
    EXPECT_EQ(stars->Top, C("DItemTipName")->Top);
    // Worked: the asked top is 135 - 200 = -65, cut to the name head's 12, which is 77 less
    // movement, so y becomes 95 - 200 + 77 = -28.
    EXPECT_EQ(y, 95 - 200 + (12 - (135 - 200)));
    EXPECT_EQ(spotY, y);
    // The line follows the movement actually made, y - 95 = -123, and lands at 31.
    EXPECT_EQ(line->Top, 154 + (y - 95));

    // A line moves alone.
    TDButton* l1 = B("DItemTipLine_1");
    const int32_t tdescTop = C("DItemTipTDesc")->Top;
    x = 10;
    y = 13;
    spotX = 10;
    spotY = 10;
    // Line_1 moves by 3 alone to 74; the next head keeps its top.
    l1->OnGUIMove(l1, x, y, spotX, spotY);
    EXPECT_EQ(l1->Top, 74);
    EXPECT_EQ(C("DItemTipTDesc")->Top, tdescTop);
}

TEST_F(ItemTipsTest, GatheredDragGroupsMoveLaterHeadsWhileCtrlIsHeld)
{
    bool ctrl = true;
    // CtrlHeld is replaced so the test decides whether Ctrl counts as down.
    tips->CtrlHeld = [&ctrl] { return ctrl; };
    TDButton* base = B("DItemTipBase");
    int32_t x = 0, y = 5, spotX = 0, spotY = 0;
    base->OnGUIMove(base, x, y, spotX, spotY); // not gathered: only Base and its line
    // Need keeps its top of 246, since ungathered moves leave the other heads alone.
    EXPECT_EQ(C("DItemTipNeed")->Top, 246);

    // With Ctrl held, BeginSectionDrag gathers the groups; group 0 holds all 16 heads.
    tips->BeginSectionDrag();
    ASSERT_TRUE(tips->DragGroupsGathered);
    EXPECT_EQ(tips->DragGroups[0].size(), 16u);
    y = 10;
    // The spot was left at 5 by the previous move, so this is another 5 down: Base goes to 208,
    // and Need moves from 246 to 251 with Line_6 below it.
    base->OnGUIMove(base, x, y, spotX, spotY);
    EXPECT_EQ(base->Top, 208);
    EXPECT_EQ(C("DItemTipNeed")->Top, 251);
    EXPECT_EQ(C("DItemTipLine_6")->Top, 257);
    EXPECT_EQ(C("DItemTipBars")->Top, 169); // earlier heads stay

    // With Ctrl released, later heads no longer follow: Need stays at 251.
    ctrl = false;
    y = 15;
    base->OnGUIMove(base, x, y, spotX, spotY);
    EXPECT_EQ(C("DItemTipNeed")->Top, 251);
    // EndSectionDrag clears the gathered state.
    tips->EndSectionDrag();
    EXPECT_FALSE(tips->DragGroupsGathered);
}

} // namespace

namespace {

TEST_F(ItemTipsTest, GapsOfThePaintAreWhatTheLayoutSaves)
{
    // The default record is the build's own; the loaded record is the one CollectAllRecords
    // produces from the live controls.
    const TLayoutRecord* fresh = manager->FindDefaultRecord("DItemTipBase_2");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->ItemTipGap(), 7); // the build's value is what a new layout file holds
    EXPECT_EQ(manager->FindDefaultRecord("DItemTipName")->Tag(), 1);

    // Binding the stars and one Relayout turn Base_2's gap from 7 to 4; collecting then writes
    // that gap and the binding into the saved records.
    Set(*C("DItemTipStars"), TDControlFields::ItemTipSection, TGuiItemTip::tipName);
    tips->Relayout();
    ASSERT_EQ(manager->CollectAllRecords(), TCollectStatus::Collected);
    const TLayoutRecord* saved = manager->FindLoadedRecord("DItemTipBase_2");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->ItemTipGap(), 4);
    EXPECT_EQ(manager->FindLoadedRecord("DItemTipStars")->ItemTipSection(), int32_t(TGuiItemTip::tipName));
}

} // namespace
