/*
 * Paints two mail labels of the social screen on a recording canvas and checks where their glyphs
 * land. SetUp starts the canvas, registers only the social screen in a fresh layout manager and
 * builds it. TearDown drops the manager before the canvas fixture tears down. GlyphRows clears the
 * engine's record, calls a control's direct painter once and keeps the tops of quads exactly 14
 * high, so the set's size counts the distinct text lines drawn.
 */
#include "tests/designer/render/canvas_fixture.h"
#include "tests/designer/screens/items_screen_fixture.h"

#include <set>

using namespace uiforge;

namespace {

class SocialPaintTest : public uiforge::test::CanvasFixture {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override
    {
        Start(1024, 768);
        WinManager.SetScreenSize(1024, 768);
        // Any missing class fails SetUp before the build starts.
        for (const char* cls : {"TDWindow", "TDImage", "TDPageControl", "TDButton", "TDLabel", "TDCheckBox"})
            if (TWidgetClasses::Instance().Find(cls) == nullptr)
                GTEST_FAIL() << "widget class not registered: " << cls;
        TScreenRegistry all;
        RegisterItemsSocialScreens(all);
        for (const TScreenEntry& e : all.Entries())
            if (e.ClassName == "TDSocial")
                registry.Add(e);
        // The manager is given the registry and the fixture's window manager, both fields, and
        // TearDown resets it first.
        manager = std::make_unique<TGuiManager>(registry, &WinManager);
        manager->SetupBackground();
        manager->BuildAllScreens();
        social = manager->Screen("TDSocial");
        ASSERT_NE(social, nullptr);
    }
    void TearDown() override
    {
        manager.reset();
        CanvasFixture::TearDown();
    }
    // The tops of the glyphs a painter drew (glyph cells are 14 pixels high here).
    std::set<int32_t> GlyphRows(TDControl* c)
    {
        Engine->ClearRecord();
        // The painter is called directly, so it must be installed; the mail test asserts that
        // before calling.
        c->OnDirectPaint(c, *Canvas);
        std::set<int32_t> tops;
        for (const THGEQuad& q : Engine->Quads) {
            const auto v = uiforge::test::ViewOf(q);
            // Quads of any other height, such as backgrounds, are ignored.
            if (v.Dest.Bottom - v.Dest.Top == 14)
                tops.insert(v.Dest.Top);
        }
        return tops;
    }
    TScreenRegistry registry;
    std::unique_ptr<TGuiManager> manager;
    TScreen* social = nullptr;
};

TEST_F(SocialPaintTest, MailTextRunsThreeLinesFifteenPixelsApart)
{
    TDControl* memo = social->Control("DMailLbMemo_TE");
    ASSERT_NE(memo, nullptr);
    ASSERT_TRUE(static_cast<bool>(memo->OnDirectPaint));
    const auto rows = GlyphRows(memo);
    ASSERT_EQ(rows.size(), 3u);
    const int32_t first = *rows.begin();
    // Three distinct tops 15 apart: a first line at 100 gives 100, 115 and 130.
    EXPECT_EQ(rows, (std::set<int32_t> {first, first + 15, first + 30}));
}

TEST_F(SocialPaintTest, AttachmentWritesItsTwoCharactersOneUnderTheOther)
{
    TDControl* append = social->Control("DMailLbAppend_TE");
    ASSERT_NE(append, nullptr);
    // Two distinct tops, one per character, since they are written one under the other.
    EXPECT_EQ(GlyphRows(append).size(), 2u);
}

} // namespace
