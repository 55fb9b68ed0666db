/*
 * Builds the social screen alone and checks its manifest, the page control's tab layout and first
 * page after the build, and the four sub-page buttons. The expected tab names are converted from
 * UTF-8 with Utf8ToGbk, because the control's TabName holds them in that encoding. Button handlers
 * are called directly with zero coordinates, not through the input path.
 */
#include "common/text_codec.h"
#include "designer/screens/items_social/social_window.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_page_control.h"
#include "tests/designer/screens/items_screen_fixture.h"

using namespace uiforge;
using uiforge::testing::ItemsScreenTest;

namespace {

class SocialTest : public ItemsScreenTest {
protected:
    void SetUp() override
    {
        ItemsScreenTest::SetUp();
        const std::string missing =
            MissingClass({"TDWindow", "TDImage", "TDPageControl", "TDButton", "TDLabel", "TDCheckBox"});
        if (!missing.empty())
            GTEST_FAIL() << "widget class not registered: " << missing;
        // Build returns a TScreen; the cast also requires it to be a TDSocial.
        social = dynamic_cast<TDSocial*>(Build("TDSocial"));
        ASSERT_NE(social, nullptr);
    }
    TDSocial* social = nullptr;
};

TEST_F(SocialTest, ManifestMatchesTheControlTable)
{
    ExpectManifest("TDSocial");
}

TEST_F(SocialTest, PageControlShowsTheNearbyPageAfterTheBuild)
{
    auto* pc = dynamic_cast<TDPageControl*>(social->Control("DSocialPageCtrl"));
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->TabIndex, 0);
    EXPECT_EQ(pc->TabType, TTabType::tpLeft);
    // Tabs run down the left side: names start at x 4 and y 8, and each next tab is 43 pixels
    // lower.
    EXPECT_EQ(pc->GetTabNameLeft(), 4);
    EXPECT_EQ(pc->GetTabNameTop(), 8);
    EXPECT_EQ(pc->GetTabNameInc(), 43);
    const std::vector<std::string> tabs = {common::Utf8ToGbk("附近"), common::Utf8ToGbk("组队"),
                                           common::Utf8ToGbk("好友"), common::Utf8ToGbk("邮件")};
    EXPECT_EQ(pc->TabName, tabs);
    // Only page 0, the nearby page, is visible after the build.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pc->GetPage(i)->Visible, i == 0) << i;
}

TEST_F(SocialTest, SubPageButtonsShowTheirSubPageAndHideTheOtherThree)
{
    const char* pages[] = {"DMyGroupPage_TE", "DNearGroupPage_TE", "DMyFriendPage_TE", "DBlackPage_TE"};
    const auto shown = [&] {
        std::string s;
        for (const char* p : pages)
            s += social->Control(p)->Visible ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "1111"); // both group sub-pages overlap after the build
    struct Step {
        const char* button;
        const char* expected;
    };
    // Each button shows its own sub-page and hides the other three, whatever was shown before: the
    // near-group button turns "1111" into "0100".
    const Step steps[] = {
        {"DBNearGroup_TE", "0100"}, {"DBBlack_TE", "0001"}, {"DBMyFriend_TE", "0010"}, {"DBMyGroup_TE", "1000"}};
    for (const Step& s : steps) {
        auto* b = dynamic_cast<TDButton*>(social->Control(s.button));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(static_cast<bool>(b->OnClick)) << s.button;
        // Called directly with coordinates 0, 0.
        b->OnClick(b, 0, 0);
        EXPECT_EQ(shown(), s.expected) << s.button;
    }
    // The mail memo and attachment painters are installed as well.
    EXPECT_TRUE(static_cast<bool>(social->Control("DMailLbMemo_TE")->OnDirectPaint));
    EXPECT_TRUE(static_cast<bool>(social->Control("DMailLbAppend_TE")->OnDirectPaint));
}

} // namespace
