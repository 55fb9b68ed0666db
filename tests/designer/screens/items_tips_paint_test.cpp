/*
 * Paints the item tooltip's picture frame on a recording canvas and checks where and with which
 * blend its picture is drawn, and when nothing is drawn. The picture source knows one 42 x 42
 * texture at a single index. SetUp skips, rather than fails, when TDWindowSlice is absent, builds
 * the tooltip screen alone and makes the texture. TearDown resets the manager, then the texture,
 * then the canvas. PaintFrame paints the frame over the whole surface and keeps only quads whose
 * source is the full picture, so its label's glyphs drop out.
 */
#include "designer/screens/items_social/item_tips.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/image_source.h"
#include "tests/designer/render/canvas_fixture.h"
#include "tests/designer/screens/items_screen_fixture.h"

#include <memory>

using namespace uiforge;

namespace {

// One picture at one index; every other index names no picture.
class TOnePicture : public TImageSource {
public:
    // Offsets are always set to zero; any index but the one given returns nullptr, as a library
    // lacking the picture would.
    TOnePicture(int32_t index, TDXTexture* texture) : index_(index), texture_(texture) {}
    TDXTexture* GetCachedImage(int32_t index, int32_t& px, int32_t& py) override
    {
        px = py = 0;
        return index == index_ ? texture_ : nullptr;
    }

private:
    int32_t index_;
    TDXTexture* texture_;
};

class ItemTipsPaintTest : public uiforge::test::CanvasFixture {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override
    {
        CanvasFixture::SetUp();
        WinManager.SetScreenSize(1024, 768);
        if (TWidgetClasses::Instance().Find("TDWindowSlice") == nullptr)
            GTEST_SKIP() << "needs TDWindowSlice";
        TScreenRegistry all;
        RegisterItemsSocialScreens(all);
        for (const TScreenEntry& e : all.Entries())
            if (e.ClassName == "TDItemTips")
                registry.Add(e);
        manager = std::make_unique<TGuiManager>(registry, &WinManager);
        manager->SetupBackground();
        manager->BuildAllScreens();
        tips = dynamic_cast<TDItemTips*>(manager->Screen("TDItemTips"));
        ASSERT_NE(tips, nullptr);
        bg = dynamic_cast<TDButton*>(tips->Control("DItemTipBg"));
        ASSERT_NE(bg, nullptr);
        // Every pixel has the same opaque colour; only the size matters for picking the quads out.
        picture = MakeTexture(42, 42, D3DFMT_A8R8G8B8, [](int, int) { return 0xFF336699u; });
    }
    void TearDown() override
    {
        manager.reset();
        picture.reset();
        CanvasFixture::TearDown();
    }
    // The quads of the 42 x 42 picture drawn by one paint of the frame (its label's glyphs aside).
    std::vector<uiforge::test::TQuadView> PaintFrame()
    {
        Engine->ClearRecord();
        // The clip covers the whole 1,024 x 768 surface, so nothing is cut.
        bg->DirectPaint(*Canvas, TRect {0, 0, 1024, 768});
        std::vector<uiforge::test::TQuadView> drawn;
        for (const THGEQuad& q : Engine->Quads) {
            const auto view = uiforge::test::ViewOf(q);
            if (view.Source == TRect {0, 0, 42, 42})
                drawn.push_back(view);
        }
        return drawn;
    }

    TScreenRegistry registry;
    std::unique_ptr<TGuiManager> manager;
    TDItemTips* tips = nullptr;
    TDButton* bg = nullptr;
    std::unique_ptr<TDXImageTexture> picture;
};

TEST_F(ItemTipsPaintTest, FrameDrawsItsStateImageBlendedAtItsOffsetPosition)
{
    // Only index 47 resolves, so a drawn quad shows that one of the frame's state indices is 47.
    TOnePicture source(47, picture.get());
    bg->SetImages(&source);
    // Worked: the window at 10 plus the frame at 12 plus offset 3 gives left 25; 10 + 81 gives top
    // 91; adding 42 to each gives 67 and 133.
    Set(*bg, TDControlFields::OffSetX, 3);
    const auto drawn = PaintFrame();
    ASSERT_EQ(drawn.size(), 1u);
    // Window at 10, 10; frame at 12, 81 in it; moved by its offset.
    EXPECT_EQ(drawn[0].Dest, (TRect {25, 91, 67, 133}));
    EXPECT_EQ(drawn[0].Blend, BLEND_TRANSPARENT);

    // Grey changes the blend mode only; there is still one quad.
    Set(*bg, TDButtonFields::BoGrey, true);
    const auto grey = PaintFrame();
    ASSERT_EQ(grey.size(), 1u);
    EXPECT_EQ(grey[0].Blend, BLEND_GREY);
}

TEST_F(ItemTipsPaintTest, NothingIsDrawnForAPictureTheLibraryLacksOrAFrameHiddenInGame)
{
    TOnePicture source(47, picture.get());
    bg->SetImages(&source);
    // All three state indices point past the picture, so no state resolves to a texture.
    Set(*bg, TDControlFields::FaceIndex, 999999);
    Set(*bg, TDControlFields::MoveIndex, 999999);
    Set(*bg, TDControlFields::DownIndex, 999999); // a layout file may name any index
    EXPECT_TRUE(PaintFrame().empty());
    Set(*bg, TDControlFields::FaceIndex, 47);
    // Even with a face index that resolves, hiding the frame in game stops the draw.
    Set(*bg, TDControlFields::GameVisible, false);
    EXPECT_TRUE(PaintFrame().empty());
}

} // namespace
