#include "designer/screens/items_social/rank_window.h"
#include "designer/widgets/d_page_control.h"
#include "designer/widgets/image_source.h"
#include "tests/designer/render/canvas_fixture.h"
#include "tests/designer/screens/items_screen_fixture.h"
#include "tests/designer/editor/table_screen.h"

#include <map>
#include <set>
#include <memory>

using namespace uiforge;

namespace {

class TPictures : public TImageSource {
public:
    TDXTexture* GetCachedImage(int32_t index, int32_t& px, int32_t& py) override
    {
        // Offsets are always zero, and an index not in the map gives null.
        px = py = 0;
        auto it = pictures.find(index);
        return it == pictures.end() ? nullptr : it->second;
    }
    std::map<int32_t, TDXTexture*> pictures;
};

// Stands in for the other player's equipment screen: its page control and the model window.
std::vector<TScreenRow> EquipmentStandInRows()
{
    std::vector<TScreenRow> rows(3);
    rows[0].Name = "DUserStandIn";
    rows[0].Class = "TDWindow";
    rows[1].Name = "UserControl";
    rows[1].Class = "TDPageControl";
    rows[1].Parent = "DUserStandIn";
    rows[1].Other = [](TDControl& c) { dynamic_cast<TDPageControl&>(c).SetTabCount(2); };
    rows[2].Name = "DNoDressUS1";
    rows[2].Class = "TDWindow";
    rows[2].Parent = "DUserStandIn";
    // Face index 100 is the key of the first frame in the picture map; the second frame is 101.
    rows[2].Other = [](TDControl& c) { Set(c, TDControlFields::FaceIndex, 100); };
    return rows;
}

class RankPaintTest : public uiforge::test::CanvasFixture {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override
    {
        CanvasFixture::SetUp();
        WinManager.SetScreenSize(1024, 768);
        for (const char* cls : {"TDWindow", "TDPageControl", "TDButton", "TDLabel"})
            if (TWidgetClasses::Instance().Find(cls) == nullptr)
                GTEST_FAIL() << "widget class not registered: " << cls;
        registry.Add({"TDUserStateEx", "", test::TableScreen(EquipmentStandInRows)});
        TScreenRegistry all;
        RegisterItemsSocialScreens(all);
        for (const TScreenEntry& e : all.Entries())
            if (e.ClassName == "TDRank")
                registry.Add(e);
        manager = std::make_unique<TGuiManager>(registry, &WinManager);
        // Only the Jpk_NewUI1 library resolves, and only while modelLibraryOpen is set, so a test
        // can close it between paints.
        manager->ImageLibraries = [this](int32_t value) -> TImageSource* {
            return value == static_cast<int32_t>(TImageLib::Jpk_NewUI1) && modelLibraryOpen ? &pictures : nullptr;
        };
        manager->SetupBackground();
        manager->BuildAllScreens();
        rank = dynamic_cast<TDRank*>(manager->Screen("TDRank"));
        ASSERT_NE(rank, nullptr);
        preview = rank->Control("DRankUser");
        face = MakeTexture(10, 10, D3DFMT_A8R8G8B8, [](int, int) { return 0xFF0000FFu; });
        first = MakeTexture(20, 20, D3DFMT_A8R8G8B8, [](int, int) { return 0xFF00FF00u; });
        second = MakeTexture(30, 30, D3DFMT_A8R8G8B8, [](int, int) { return 0xFFFF0000u; });
        // The widths 10, 20 and 30 tell the face and the two frames apart in Paint's results.
        pictures.pictures = {{2492, face.get()}, {100, first.get()}, {101, second.get()}};
        // The preview is given the pictures directly, so its face is drawn even while the library
        // is closed.
        preview->SetImages(&pictures);
    }
    void TearDown() override
    {
        manager.reset();
        face.reset();
        first.reset();
        second.reset();
        CanvasFixture::TearDown();
    }
    // The pictures one paint draws, by their widths, with their left edges.
    std::vector<std::pair<int32_t, int32_t>> Paint()
    {
        Engine->ClearRecord();
        rank->RankModelDirectPaint(preview, *Canvas);
        std::vector<std::pair<int32_t, int32_t>> drawn;
        for (const THGEQuad& q : Engine->Quads) {
            const auto v = uiforge::test::ViewOf(q);
            // The source width identifies the picture, and the destination left gives where it
            // landed.
            drawn.emplace_back(v.Source.Right - v.Source.Left, v.Dest.Left);
        }
        return drawn;
    }

    TScreenRegistry registry;
    std::unique_ptr<TGuiManager> manager;
    TDRank* rank = nullptr;
    TDControl* preview = nullptr;
    TPictures pictures;
    bool modelLibraryOpen = true;
    std::unique_ptr<TDXImageTexture> face, first, second;
};

TEST_F(RankPaintTest, PreviewAlternatesTwoModelFramesByItsTag)
{
    const int32_t x = preview->ToScreenX(preview->Left);
    struct Step {
        int32_t tag;
        int32_t frameWidth; // 20 the first frame, 30 the second
        int32_t frameLeft;
        int32_t tagAfter;
    };
    // Tag chooses the frame: 0 draws the first at x, and 1 draws the second two pixels to the
    // right. Tags 2 and -4 are out of range, so they are reset to 0 and the first frame is drawn.
    const Step steps[] = {
        {0, 20, x, 0},
        {1, 30, x + 2, 1},
        {2, 20, x, 0}, // past the second frame: back to the first
        {-4, 20, x, 0}, // a negative Tag from a layout file starts over as well
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tag);
        preview->Tag = s.tag;
        const auto drawn = Paint();
        ASSERT_EQ(drawn.size(), 2u);
        // In every step the face comes first, at the preview's left plus its OffSetX.
        EXPECT_EQ(drawn[0], std::make_pair(10, preview->ToScreenX(preview->Left.Get() + preview->OffSetX.Get())));
        EXPECT_EQ(drawn[1], std::make_pair(s.frameWidth, s.frameLeft));
        EXPECT_EQ(preview->Tag, s.tagAfter);
    }
}

TEST_F(RankPaintTest, OnlyTheFaceWithoutTheModelLibraryOrAModelHiddenInGame)
{
    modelLibraryOpen = false;
    preview->Tag = 2;
    // With the library closed only the face is drawn, and Tag 2 is left as it was rather than
    // reset.
    EXPECT_EQ(Paint().size(), 1u);
    EXPECT_EQ(preview->Tag, 2);
    modelLibraryOpen = true;
    // Hiding the model window in game drops the frame even with the library open.
    Set(*manager->Screen("TDUserStateEx")->Control("DNoDressUS1"), TDControlFields::GameVisible, false);
    EXPECT_EQ(Paint().size(), 1u);
}

} // namespace

namespace {

TEST_F(RankPaintTest, ListPaintsNineSampleRowsUnderTheLabels)
{
    TDControl* list = rank->Control("DRankSort1");
    ASSERT_TRUE(static_cast<bool>(list->OnEndDirectPaint));
    Engine->ClearRecord();
    list->OnEndDirectPaint(list, *Canvas);
    std::set<int32_t> rowTops;
    for (const THGEQuad& q : Engine->Quads) {
        const auto v = uiforge::test::ViewOf(q);
        // Quads 14 pixels high are taken as text glyphs, so counting their distinct tops counts
        // rows; other quads are ignored.
        if (v.Dest.Bottom - v.Dest.Top == 14) // glyph cells of the test face
            rowTops.insert(v.Dest.Top);
    }
    EXPECT_EQ(rowTops.size(), 9u);
}

} // namespace
