/*
 * Tests of the group, friend and private-chat screens. They check each manifest against its golden
 * file, settings the tables apply, the friend tab buttons behaving as one pressed-at-a-time group
 * under SelectControl, and the chat scroll bar's parts. Further tests check that registering the
 * item and social screens twice adds no duplicates, and where SampleLines places its rows.
 */
#include "common/text_codec.h"
#include "designer/screens/items_social/text_list_paint.h"
#include "designer/widgets/d_button.h"
#include "tests/designer/screens/items_screen_fixture.h"

using namespace uiforge;
using uiforge::manifest::RegisteredManifest;
using uiforge::testing::ItemsScreenTest;

namespace {

class ChatFriendGroupTest : public ItemsScreenTest {};

TEST_F(ChatFriendGroupTest, ManifestsMatchTheControlTables)
{
    ITEMS_REQUIRE_CLASSES("TDWindow", "TDCheckBox", "TDButton", "TDEdit", "TDUpDown");
    for (const char* screen : {"TDGroup", "TDFriend", "TDPrivateChat"}) {
        SCOPED_TRACE(screen);
        // The manager and registry are cleared before each build, so each screen's manifest is
        // compared with only its own controls registered.
        manager.reset();
        registry.Clear();
        ASSERT_NE(Build(screen), nullptr);
        ExpectManifest(screen);
    }
}

TEST_F(ChatFriendGroupTest, SettingsThatTheTablesMake)
{
    ITEMS_REQUIRE_CLASSES("TDWindow", "TDCheckBox", "TDButton", "TDEdit", "TDUpDown");
    TScreen* group = Build("TDGroup");
    ASSERT_NE(group, nullptr);
    TDControl* allow = group->Control("chbAllowGroup");
    ASSERT_NE(allow, nullptr);
    EXPECT_EQ(allow->DFColor, 0xA8D4E8u);
    EXPECT_TRUE(group->Control("DGroup")->Floating);
    EXPECT_EQ(group->Control("DGroupText")->ControlStyle, TDControlStyle::dsBottom);
    // The check is on the bool conversion of the handler, so it only asserts that a direct-paint
    // handler is set.
    EXPECT_TRUE(static_cast<bool>(group->Control("DGroupText")->OnDirectPaint));
    auto* create = dynamic_cast<TDButton*>(group->Control("DBCreateGroup"));
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->ShowCaption);
    EXPECT_EQ(create->DFDownColor, 0xADD6EFu);
    // The painter is set before registration, so the default record was made with it in place
    // and a loaded record cannot take it away.
    EXPECT_NE(manager->FindDefaultRecord("DGroupText"), nullptr);
}

TEST_F(ChatFriendGroupTest, SelectingAFriendTabPressesItAlone)
{
    ITEMS_REQUIRE_CLASSES("TDWindow", "TDButton");
    TScreen* screen = Build("TDFriend");
    ASSERT_NE(screen, nullptr);
    auto tab = [&](const char* name) { return dynamic_cast<TDButton*>(screen->Control(name)); };
    ASSERT_NE(tab("DBFriend"), nullptr);
    EXPECT_TRUE(tab("DBFriend")->StayDown);
    EXPECT_FALSE(tab("DBTarget")->StayDown);

    struct Step {
        const char* select;
        bool friendPressed, targetPressed, blackPressed;
    };
    // Pressed flags carry over from step to step. Selecting DBAdd or DFriendText, which are not
    // tabs, keeps whichever tab was pressed; selecting a tab releases the other two.
    const Step steps[] = {
        {"DBBlack", false, false, true},  {"DBAdd", false, false, true}, // not a tab: nothing changes
        {"DBTarget", false, true, false}, {"DFriendText", false, true, false}, {"DBFriend", true, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.select);
        screen->SelectControl(screen->Control(s.select));
        EXPECT_EQ(tab("DBFriend")->StayDown, s.friendPressed);
        EXPECT_EQ(tab("DBTarget")->StayDown, s.targetPressed);
        EXPECT_EQ(tab("DBBlack")->StayDown, s.blackPressed);
    }
    // Selecting nothing leaves the last pressed tab, DBFriend, held down.
    screen->SelectControl(nullptr);
    EXPECT_TRUE(tab("DBFriend")->StayDown);
}

TEST_F(ChatFriendGroupTest, ScrollBarPartsAreNamedAndRegistered)
{
    ITEMS_REQUIRE_CLASSES("TDWindow", "TDCheckBox", "TDButton", "TDEdit", "TDUpDown");
    TScreen* chat = Build("TDPrivateChat");
    ASSERT_NE(chat, nullptr);
    TDControl* bar = chat->Control("DUDPrivateChat");
    ASSERT_NE(bar, nullptr);
    for (const char* part : {"PDMMove", "PDUp", "PDMDown"}) {
        TDControl* c = chat->Control(part);
        ASSERT_NE(c, nullptr) << part;
        EXPECT_EQ(c->DParent, bar) << part;
        EXPECT_NE(manager->FindDefaultRecord(part), nullptr) << part;
    }
    // Exactly the three parts the bar made: the build made no new ones.
    EXPECT_EQ(bar->Children.size(), 3u);
    // Nine default records belong to the chat screen, counted by RegisteredManifest over that
    // screen alone.
    EXPECT_EQ(RegisteredManifest(*manager, {chat}).size(), 9u);
}

} // namespace

namespace {

TEST(ItemsSocialRegistration, RegisteringTwiceAddsEachScreenOnce)
{
    uiforge::TScreenRegistry registry;
    uiforge::RegisterItemsSocialScreens(registry);
    // The entry count after one registration is the baseline that the second call must leave
    // unchanged.
    const size_t once = registry.Entries().size();
    uiforge::RegisterItemsSocialScreens(registry);
    EXPECT_EQ(registry.Entries().size(), once);
    std::vector<std::string> names;
    for (const auto& e : registry.Entries())
        names.push_back(e.ClassName);
    // Every class name must occur exactly once among the entries, and the total of 23 is checked
    // below, so no other class is registered.
    for (const char* cls : {"TDItemTips",
                            "TDSocial",
                            "TDRank",
                            "TDGroup",
                            "TDFriend",
                            "TDPrivateChat",
                            "TDGuildDlg_TE",
                            "TDGuildCreate_TE",
                            "TDGuildSetRank_TE",
                            "TDGuildJoin_TE",
                            "TDGuildWar_TE",
                            "TDGuildAlliance_TE",
                            "TDGuildAllianceApply_TE",
                            "TDPaiMai",
                            "TDBagDlg",
                            "TDShop_TE",
                            "TDDeal",
                            "TDStall",
                            "TDUserStall",
                            "TDStorage",
                            "TDMerchant",
                            "TDMerMenu",
                            "TDSell"})
        EXPECT_EQ(std::count(names.begin(), names.end(), cls), 1) << cls;
    EXPECT_EQ(once, 23u);
}

} // namespace

namespace {

TEST(SampleLines, FifteenNamesFourteenPixelsApartFromTheDrawingPosition)
{
    uiforge::TDWinManager toolkit; // a fresh window manager (and toolkit state) for this test
    auto* parent = uiforge::CreateControl<uiforge::TDControl>(nullptr);
    parent->SetLeft(108);
    parent->SetTop(20);
    auto* text = uiforge::CreateControl<uiforge::TDControl>(parent);
    // SetDParent links the display parent, whose Left and Top the sample positions add.
    text->SetDParent(parent);
    text->SetLeft(45);
    text->SetTop(95);
    Set(*text, TDControlFields::OffSetX, 7); // offsets do not move the sample text
    Set(*text, TDControlFields::OffSetY, 9);
    // The first line sits at the parent's position plus the control's: X 108 + 45 = 153, Y 20 + 95
    // = 115. The offsets 7 and 9 are not added.
    const auto lines = uiforge::SampleLines(*text, "角色名", 15);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines.front().X, 153);
    EXPECT_EQ(lines.front().Y, 115);
    // Fifteen lines fourteen pixels apart end 14 × 14 = 196 below the first. The last line carries
    // suffix 14 because the count starts at 0.
    EXPECT_EQ(lines.back().Y, 115 + 196);
    EXPECT_EQ(lines.back().Text, common::Utf8ToGbk("角色名14"));
    // A count of 4 gives 4 lines, so the argument sets the number of lines rather than a fixed
    // fifteen.
    EXPECT_EQ(uiforge::SampleLines(*text, "角色", 4).size(), 4u);
    uiforge::FreeControl(parent);
}

} // namespace
