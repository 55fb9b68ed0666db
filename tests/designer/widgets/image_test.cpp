// Images: the face drawn plain, pressed, blended, stretched, zoomed and nine-sliced; the frame
// animation with its passes; the layers; clicks and Esc through the host; and the three setting
// groups of the inspector.

#include <gtest/gtest.h>

#include "designer/widgets/d_image.h"
#include "designer/widgets/property_table.h"
#include "widget_harness.h"

namespace uiforge {
namespace {

// Every test gets a 160 x 120 desk window registered with the manager, and places its images on
// that desk through MakeImage.
class ImageTest : public test::WidgetFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first; the added picture and the desk both go through the harness it
        // prepares.
        test::WidgetFixture::SetUp();
        // Picture 6: a fourth animation frame, 8 x 8 white.
        AddImage(6, 8, 8, [](int, int) { return 0xFFFFFFFFu; });
        // The desk is the parent of every image that MakeImage creates.
        desk_ = Make(nullptr, "desk", 0, 0, 160, 120);
        Manager->AddWindow(desk_, true);
    }

    // Each image starts 8 x 8 at the given place on the desk. Tests that need another size call
    // SetWidth and SetHeight afterwards. The tests pass -1 as the face when the drawing comes from
    // the animation or layer settings instead.
    TDImage* MakeImage(const std::string& name, int32_t left, int32_t top, int32_t face)
    {
        auto* image = Make<TDImage>(desk_, name, left, top, 8, 8);
        Set(*image, TDControlFields::FaceIndex, face);
        return image;
    }

    // Copies the whole frame on each call and reads it row by row. With a width of 160, the point
    // (43, 43) is element 43 * 160 + 43 = 6923. The index is computed in size_t so the product is
    // not done in int.
    uint32_t PixelAt(int32_t x, int32_t y) const
    {
        const std::vector<uint32_t> frame = Engine->CopyFrame();
        return frame[static_cast<size_t>(y) * static_cast<size_t>(Engine->Width()) + static_cast<size_t>(x)];
    }

    // Set in SetUp and used as the parent of the images.
    TDControl* desk_ = nullptr;
};

// All states are drawn into one frame, each image at its own place in rows at y 4, 40 and 70, and
// the frame is compared with the golden image "image_states".
TEST_F(ImageTest, FacesInTheirDrawingWays)
{
    MakeImage("plain", 4, 4, 1);
    TDImage* pressed = MakeImage("pressed", 24, 4, 1);
    pressed->SetPressed(true);
    Set(*pressed, TDImageFields::DownOff, 3);
    TDImage* blend = MakeImage("blend", 44, 4, 1);
    Set(*blend, TDImageFields::Blend, true);
    Set(*blend, TDImageFields::DrawMode, TDrawMode::HGE_Add);
    TDImage* spread = MakeImage("spread", 64, 4, 3);
    // OverSpread stretches face 3 over the enlarged 30 x 16 box instead of drawing it at its own
    // size.
    Set(*spread, TDControlFields::OverSpread, true);
    spread->SetWidth(30);
    spread->SetHeight(16);
    TDImage* zoom = MakeImage("zoom", 100, 4, 3);
    zoom->SetScale(2.0);
    TDImage* slice = MakeImage("slice", 120, 4, 2);
    // With 6-pixel borders on all four sides and a 36 x 30 box, the stretched middle is 36 - 12 =
    // 24 wide and 30 - 12 = 18 high.
    Set(*slice, TDControlFields::SliceFlag, true);
    Set(*slice, TDControlFields::SliceL, 6);
    Set(*slice, TDControlFields::SliceR, 6);
    Set(*slice, TDControlFields::SliceT, 6);
    Set(*slice, TDControlFields::SliceB, 6);
    slice->SetWidth(36);
    slice->SetHeight(30);
    // The animation steps before it draws: the first paint shows frame 1 (picture 4, placed 2, 1).
    TDImage* anim = MakeImage("anim", 4, 40, -1);
    // FrameStart 3 and FrameCount 3 take pictures 3 to 5, frame n being picture 3 + n.
    Set(*anim, TDImageFields::YboAutoImg, true);
    Set(*anim, TDImageFields::FrameStart, 3);
    Set(*anim, TDImageFields::FrameCount, 3);
    Set(*anim, TDImageFields::FrameTime, 100);
    // Finished animations: the last frame stays, or nothing is drawn.
    for (const auto& [name, left, hide] : {std::tuple {"kept", 24, false}, std::tuple {"hidden", 44, true}}) {
        TDImage* done = MakeImage(name, left, 40, 1);
        Set(*done, TDImageFields::YboAutoImg, true);
        Set(*done, TDImageFields::FrameStart, 3);
        Set(*done, TDImageFields::FrameCount, 3);
        // Loop 0 means no passes remain, so these animations count as finished before their first
        // paint.
        done->SetLoop(0);
        Set(*done, TDImageFields::HideWhenDone, hide);
    }
    // Layers start at picture 1 on an image: layer 0 (picture 0) stays off; pressed they move by one.
    for (const auto& [name, left, down] : {std::tuple {"layers", 64, false}, std::tuple {"layersDown", 100, true}}) {
        // ImageVal holds picture 0 and ImageVal1 holds picture 1 moved 4 pixels right by ALeft.
        TDImage* layered = MakeImage(name, left, 40, -1);
        layered->SetPressed(down);
        Set(*layered, TDImageFields::DownOff, 0);
        layered->ImageVal->ImageIdx = 0;
        layered->ImageVal->ImageLib = TImageLib::Jpk_NewopUI;
        layered->ImageVal->ImageCount = 1;
        layered->ImageVal1->ImageIdx = 1;
        layered->ImageVal1->ImageLib = TImageLib::Jpk_NewopUI;
        layered->ImageVal1->ImageCount = 1;
        layered->ImageVal1->ALeft = 4;
    }
    // A face larger than the parent's clip is cut to it.
    TDImage* clipper = MakeImage("clipper", 4, 70, -1);
    clipper->SetWidth(20);
    clipper->SetHeight(20);
    Set(*clipper, TDControlFields::IsClip, true);
    auto* inner = Make<TDImage>(clipper, "inner", 4, 4, 40, 30);
    Set(*inner, TDControlFields::FaceIndex, 0);
    // Design mode: the frame, and the veil of a control hidden in the game.
    TDImage* designed = MakeImage("designed", 44, 70, 1);
    // The marked frame is drawn only once the manager's SetMarkedDesign is on as well.
    designed->SetDesignMarked(true);
    Set(*designed, TDControlFields::GameVisible, false);
    Manager->SetMarkedDesign(true);
    PaintFrame();
    ExpectGolden("image_states");
}

// Each case paints 10 steps of a four-frame animation with two passes, then checks the pixel where
// the last frame sits.
TEST_F(ImageTest, AnimationRunsItsPassesThenKeepsOrHidesTheLastFrame)
{
    struct TCase {
        bool Hide;
        uint32_t LastPixel; // at the last frame's place once the passes are done
    };
    for (const TCase& c : {TCase {false, 0xFFFFFFFFu}, TCase {true, kBackdrop}}) {
        // The clock is reset so that both cases see the same timing.
        gFakeTick = 1000;
        // FrameStart 3 and FrameCount 4 end on picture 6, the white 8 x 8 picture from SetUp. A
        // kept last frame therefore makes pixel (43, 43), inside the image at (40, 40), white.
        TDImage* anim = MakeImage("anim", 40, 40, -1);
        Set(*anim, TDImageFields::YboAutoImg, true);
        Set(*anim, TDImageFields::FrameStart, 3);
        Set(*anim, TDImageFields::FrameCount, 4);
        Set(*anim, TDImageFields::FrameTime, 100);
        anim->SetLoop(2);
        Set(*anim, TDImageFields::HideWhenDone, c.Hide);
        std::vector<int32_t> frames; // -1 once the passes are done
        // Each round paints, waits exactly FrameTime and paints again with the frame unchanged,
        // then adds one tick. A step therefore needs more than 100 ticks: the paints at 1000 and
        // 1100 show frame 1, and the paint at 1101 shows frame 2.
        for (int paint = 0; paint < 10; ++paint) {
            PaintFrame();
            // Once Loop reaches 0 the frame index is not checked, so it is recorded as -1.
            const int32_t shown = anim->Loop == 0 ? -1 : anim->FrameIndex.Get();
            frames.push_back(shown);
            // A paint within the frame time keeps the frame.
            gFakeTick += 100;
            PaintFrame();
            EXPECT_EQ(anim->Loop == 0 ? -1 : anim->FrameIndex.Get(), shown) << paint;
            gFakeTick += 1;
        }
        // Frames 1, 2, 3, 0 (first pass done), 1, 2, 3, then the second pass ends on frame 0.
        EXPECT_EQ(frames, (std::vector<int32_t> {1, 2, 3, 0, 1, 2, 3, -1, -1, -1})) << c.Hide;
        // Loop counts the remaining passes down to 0, while LoopCount keeps the configured 2.
        EXPECT_EQ(anim->Loop, 0);
        EXPECT_EQ(anim->LoopCount, 2);
        EXPECT_EQ(PixelAt(43, 43), c.LastPixel) << c.Hide;
        // Freed so that the next case's image of the same name and place starts fresh and the old
        // one no longer draws.
        FreeControl(anim);
    }
}

// No loop is set here, and Loop stays at -1 throughout.
TEST_F(ImageTest, EndlessAnimationStepsAtEveryPaintWithANegativeTime)
{
    // With a negative FrameTime each paint steps, without the clock moving. Two frames alternate
    // as 1, 0, 1, 0, 1.
    TDImage* anim = MakeImage("anim", 40, 40, -1);
    Set(*anim, TDImageFields::YboAutoImg, true);
    Set(*anim, TDImageFields::FrameStart, 3);
    Set(*anim, TDImageFields::FrameCount, 2);
    Set(*anim, TDImageFields::FrameTime, -1);
    std::vector<int32_t> frames;
    for (int paint = 0; paint < 5; ++paint) {
        PaintFrame();
        frames.push_back(anim->FrameIndex);
    }
    EXPECT_EQ(frames, (std::vector<int32_t> {1, 0, 1, 0, 1}));
    EXPECT_EQ(anim->Loop, -1);
}

TEST_F(ImageTest, ClicksAndEscThroughTheHost)
{
    // The image covers (20..28, 20..28), so the press at (100, 100) lies outside it and logs
    // nothing.
    TDImage* image = MakeImage("img", 20, 20, 1);
    Set(*image, TDControlFields::ClickSound, TClickSound::csStone);
    ExpectHostClicks(image, 22, 22,
                     {
                         {25, 25, true, {"Sound(1)", "Click(25,25)"}},
                         {100, 100, true, {}},
                         {25, 25, false, {}},
                     });

    // Esc hides an image with EscExit and tells the screen; one without it stays.
    image->SetEnabled(true);
    image->OnEscClose = [this] { Log.push_back("EscClose"); };
    // False runs first: had the true round come first, the image would already be hidden when the
    // false round expects it visible.
    for (const bool escExit : {false, true}) {
        Log.clear();
        Set(*image, TDImageFields::EscExit, escExit);
        Router->KeyPressed(VK_ESCAPE, 0, "");
        EXPECT_EQ(image->Visible, !escExit);
        EXPECT_EQ(Log, escExit ? std::vector<std::string> {"EscClose"} : std::vector<std::string> {});
    }
}

// Parent 100 x 50 and child 10 x 10 at 0.5 with anchor 0.5. Left is 50 - 5 = 45 and Top is 25 - 5
// = 20, both set by the paint.
TEST_F(ImageTest, PercentPlacedChildIsPositionedBeforeItPaints)
{
    TDImage* parent = MakeImage("parent", 10, 10, -1);
    parent->SetWidth(100);
    parent->SetHeight(50);
    TDImage* child = Make<TDImage>(parent, "child", 0, 0, 10, 10);
    child->SetPercentXYFlag(true);
    child->SetPercentX(0.5);
    child->SetPercentY(0.5);
    child->SetAnchorPoint(0.5, 0.5);
    PaintFrame();
    EXPECT_EQ(child->Left, 45);
    EXPECT_EQ(child->Top, 20);
}

TEST_F(ImageTest, PublishedPropertiesAndSettingGroups)
{
    // Created as the inspector creates a control, so these are the published defaults.
    auto* image = CreateControl<TDImage>(Root.get());
    EXPECT_EQ(image->ControlKind, 3);
    EXPECT_FALSE(image->Floating);
    EXPECT_TRUE(image->EnableFocus);
    EXPECT_EQ(image->DrawMode, TDrawMode::HGE_fxNone);
    EXPECT_EQ(image->DownOff, 1);
    EXPECT_EQ(image->FrameStart, -1);
    EXPECT_TRUE(image->HideWhenDone);

    // Loop and DLoop set both the remaining and the configured passes.
    ASSERT_TRUE(SetProperty(*image, "Loop", int64_t(3)));
    EXPECT_EQ(image->Loop, 3);
    EXPECT_EQ(image->LoopCount, 3);
    ASSERT_TRUE(SetProperty(*image, "ZImgFrames.DLoop", int64_t(5)));
    EXPECT_EQ(image->Loop, 5);
    EXPECT_EQ(image->LoopCount, 5);
    // Count and time start the passes again.
    Set(*image, TDImageFields::Loop, 0);
    ASSERT_TRUE(SetProperty(*image, "ZImgFrames.BCount", int64_t(4)));
    EXPECT_EQ(image->FrameCount, 4);
    EXPECT_EQ(image->Loop, 5);
    Set(*image, TDImageFields::Loop, 0);
    ASSERT_TRUE(SetProperty(*image, "ZImgFrames.CTime", int64_t(-1)));
    EXPECT_EQ(image->FrameTime, -1);
    EXPECT_EQ(image->Loop, 5);
    ASSERT_TRUE(SetProperty(*image, "ZImgFrames.EHide", int64_t(0)));
    EXPECT_FALSE(image->HideWhenDone);

    // AIndex without a resolved library stores the index and keeps the size; with one, an existing
    // picture sizes the image. ANIndex is the same field.
    image->SetWidth(50);
    image->SetHeight(40);
    // No image list is set yet, so index 0 is stored and the 50 x 40 size stays. After SetImages,
    // picture 1 sizes the image to 12 x 12, and the missing picture 99 is stored without a resize.
    ASSERT_TRUE(SetProperty(*image, "ZImgFrames.AIndex", int64_t(0)));
    EXPECT_EQ(image->FrameStart, 0);
    EXPECT_EQ(image->Width, 50);
    image->SetImages(&Images);
    ASSERT_TRUE(SetProperty(*image, "ZImgFrames.AIndex", int64_t(1)));
    EXPECT_EQ(image->Width, 12);
    EXPECT_EQ(image->Height, 12);
    ASSERT_TRUE(SetProperty(*image, "ZImgFrames.AIndex", int64_t(99)));
    EXPECT_EQ(image->Width, 12);
    EXPECT_EQ(GetProperty(*image, "FImgItemShow.ANIndex"), TPropValue(int64_t(99)));
    ASSERT_TRUE(SetProperty(*image, "FImgItemShow.ANIndex", int64_t(7)));
    EXPECT_EQ(GetProperty(*image, "ZImgFrames.AIndex"), TPropValue(int64_t(7)));
    ASSERT_TRUE(SetProperty(*image, "FImgItemShow.DCount", int64_t(9)));
    EXPECT_EQ(image->FrameCount, 9);

    // The five item flags are bits 0 to 4; the colour is the Tag.
    const char* flags[] = {"BBLook", "CBgVisible", "FCheckPower", "GShowModelEffect", "HOnlyShowSFX"};
    // Setting a flag from 0 leaves only its bit, and clearing it from 0x1F removes only that bit.
    // For bit 2 this gives 4, then 0x1B.
    for (int bit = 0; bit < 5; ++bit) {
        image->SetItemShowFlags(0);
        ASSERT_TRUE(SetProperty(*image, std::string("FImgItemShow.") + flags[bit], int64_t(1)));
        EXPECT_EQ(image->ItemShowFlags, 1u << bit) << flags[bit];
        image->SetItemShowFlags(0x1F);
        ASSERT_TRUE(SetProperty(*image, std::string("FImgItemShow.") + flags[bit], int64_t(0)));
        EXPECT_EQ(image->ItemShowFlags, 0x1Fu & ~(1u << bit)) << flags[bit];
        EXPECT_EQ(GetProperty(*image, std::string("FImgItemShow.") + flags[bit]), TPropValue(int64_t(0)));
    }
    ASSERT_TRUE(SetProperty(*image, "FImgItemShow.EColor", int64_t(0x123456)));
    EXPECT_EQ(image->Tag, 0x123456);

    // Art text: the character size lives in the Tag's halves and sizes the image.
    image->Tag = 0;
    ASSERT_TRUE(SetProperty(*image, "FArtText.ASValue", std::string("123")));
    EXPECT_EQ(image->Width, 0);
    ASSERT_TRUE(SetProperty(*image, "FArtText.BWidth", int64_t(12)));
    // The width is the character count times the character width: 3 * 12 = 36.
    EXPECT_EQ(image->Width, 36);
    ASSERT_TRUE(SetProperty(*image, "FArtText.CHeight", int64_t(20)));
    EXPECT_EQ(image->Height, 20);
    // Height sits in the upper half and width in the lower: (20 << 16) | 12 = 1310732.
    EXPECT_EQ(image->Tag, (20 << 16) | 12);
    // A size beyond its 16-bit half is refused rather than kept as its low bits.
    EXPECT_FALSE(SetProperty(*image, "FArtText.BWidth", int64_t(0x1FFFF)));
    EXPECT_FALSE(SetProperty(*image, "FArtText.CHeight", int64_t(-1)));
    EXPECT_EQ(image->Tag, (20 << 16) | 12);
    EXPECT_EQ(image->Width, 36);
    // 0xFFFF is the largest accepted width. Reading the height back as 20 shows that the width did
    // not spill into the upper half.
    ASSERT_TRUE(SetProperty(*image, "FArtText.BWidth", int64_t(0xFFFF)));
    EXPECT_EQ(GetProperty(*image, "FArtText.BWidth"), TPropValue(int64_t(0xFFFF)));
    EXPECT_EQ(GetProperty(*image, "FArtText.CHeight"), TPropValue(int64_t(20)));
    ASSERT_TRUE(SetProperty(*image, "FArtText.BWidth", int64_t(12)));
    ASSERT_TRUE(SetProperty(*image, "FArtText.ASValue", std::string("")));
    EXPECT_EQ(image->Width, 0);
    ASSERT_TRUE(SetProperty(*image, "FArtText.ASValue", std::string("12345")));
    // Five characters of width 12 give 60.
    EXPECT_EQ(image->Width, 60);
    ASSERT_TRUE(SetProperty(*image, "FArtText.DStartChar", std::string("0")));
    // ArtStart is stored as '0' minus the start character: for 'A', 48 - 65 = -17. Reading it back
    // yields the character again.
    EXPECT_EQ(image->ArtStart, 0);
    ASSERT_TRUE(SetProperty(*image, "FArtText.DStartChar", std::string("A")));
    EXPECT_EQ(image->ArtStart, -17);
    EXPECT_EQ(GetProperty(*image, "FArtText.DStartChar"), TPropValue(std::string("A")));
    // An empty start character is refused.
    EXPECT_FALSE(SetProperty(*image, "FArtText.DStartChar", std::string("")));

    // The published aliases and codes.
    ASSERT_TRUE(SetProperty(*image, "boBlend", int64_t(1)));
    EXPECT_TRUE(image->Blend);
    ASSERT_TRUE(SetProperty(*image, "GUI3011", int64_t(1)));
    EXPECT_TRUE(image->OverSpread);
    ASSERT_TRUE(SetProperty(*image, "DrawMode", int64_t(0)));
    EXPECT_EQ(image->DrawMode, TDrawMode::HGE_Add);
    EXPECT_FALSE(SetProperty(*image, "DrawMode", int64_t(25)));
    EXPECT_NE(FindProperty(*image, "Slice9.ASliceL"), nullptr);
    EXPECT_NE(FindProperty(*image, "GUI0200.ImageVal1.ImageIdx"), nullptr);
}

// The figure settings write through pointers to four separate layers and through a getter and
// setter pair for the stone flag, so the test can check the local objects directly.
TEST(FigureSettings, LayersAndStoneFlagOfTheirCell)
{
    TImageVal layers[4] = {TImageVal(nullptr), TImageVal(nullptr), TImageVal(nullptr), TImageVal(nullptr)};
    bool stone = true;
    TAniImage1_ChrInfo figure({&layers[0], &layers[1], &layers[2], &layers[3]},
                              TPlayStoneFlag {[&] { return stone; }, [&](bool value) { stone = value; }});
    EXPECT_EQ(figure.Properties().ClassName(), "TAniImage1_ChrInfo");
    EXPECT_EQ(TAniImage_ChrInfo::ClassProperties().ClassName(), "TAniImage_ChrInfo");
    for (int n = 1; n <= 4; ++n) {
        const std::string path = "ImageVal" + std::to_string(n) + "_ChrInfo.E_FaceIndex";
        // Path n writes layer n - 1; for n = 3, 30 goes into layers[2].ImageIdx.
        ASSERT_TRUE(SetProperty(figure, path, int64_t(10 * n))) << path;
        EXPECT_EQ(layers[n - 1].ImageIdx, 10 * n) << path;
    }
    // The write reaches the local flag through the setter lambda, and the read comes back through
    // the getter.
    ASSERT_TRUE(SetProperty(figure, "boPlayStone", int64_t(0)));
    EXPECT_FALSE(stone);
    EXPECT_EQ(GetProperty(figure, "boPlayStone"), TPropValue(int64_t(0)));
}

TEST_F(ImageTest, ImageFlaggedAsWindowComesToTheFront)
{
    // Children are listed in creation order, a before b.
    TDImage* a = MakeImage("a", 0, 0, 1);
    TDImage* b = MakeImage("b", 0, 0, 1);
    EXPECT_FALSE(a->IsWindowClass());
    a->SetIsWindow(true);
    EXPECT_TRUE(a->IsWindowClass());
    // Brought to the front, a moves to the end of the children list, which leaves b first.
    TDControl::BringChildToFront(desk_, a);
    EXPECT_EQ(desk_->Children.back(), a);
    EXPECT_EQ(desk_->Children.front(), b);
}

} // namespace
} // namespace uiforge
