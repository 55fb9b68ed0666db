#include "designer/screens/scenes/chr_preview.h"

#include "../widgets/widget_harness.h"

#include <gtest/gtest.h>

using namespace uiforge;
using namespace uiforge::test;

namespace {

// Layers of one figure: idle 100.., effect 200.., stone 300.., flash 400.., 4 frames of 10 ms.
struct TFigureLayers {
    std::array<TImageVal, 4> layers {TImageVal(nullptr), TImageVal(nullptr), TImageVal(nullptr), TImageVal(nullptr)};
    explicit TFigureLayers(int32_t base)
    {
        for (int i = 0; i < 4; ++i) {
            layers[std::size_t(i)].ImageIdx = base + 100 * (i + 1);
            layers[std::size_t(i)].ImageCount = 4;
            layers[std::size_t(i)].ImageTime = 10;
            layers[std::size_t(i)].ImageLib = TImageLib::wzl_nselect;
        }
    }
    TChrFigure Figure(bool playStone = true) const
    {
        TChrFigure f;
        for (std::size_t i = 0; i < 4; ++i)
            f.Layers[i] = &layers[i];
        f.PlayStone = playStone;
        return f;
    }
};

// Records which pictures a paint asks for; draws nothing.
class TAskedImages : public TImageSource {
public:
    TDXTexture* GetCachedImage(int32_t index, int32_t&, int32_t&) override
    {
        Asked.push_back(index);
        return nullptr;
    }
    std::vector<int32_t> Asked;
};

class ChrPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tick = 5000;
        target.Library = [this](uint8_t lib) -> TImageSource* {
            return lib == uint8_t(TImageLib::wzl_nselect) ? &images : nullptr;
        };
    }
    // One paint of the slot after `ms` milliseconds; the pictures it asked for.
    std::vector<int32_t> Paint(int slot, uint32_t ms = 10, bool playStone = true)
    {
        tick += ms;
        images.Asked.clear();
        preview.LoadSlotEntries(male.Figure(playStone), female.Figure(playStone));
        preview.PaintSlot(slot, 0, 0, target);
        return images.Asked;
    }

    static inline uint32_t tick = 0;
    TFigureLayers male {0};
    TFigureLayers female {1000};
    TAskedImages images;
    TChrDrawTarget target;
    TChrPreview preview {[] { return tick; }};
};

using V = std::vector<int32_t>;

} // namespace

TEST_F(ChrPreviewTest, FreshSceneShowsALiveMaleAndAStoneFemale)
{
    EXPECT_EQ(Paint(0), (V {101, 201})); // idle and effect, one frame on
    EXPECT_EQ(Paint(0), (V {102, 202}));
    EXPECT_EQ(Paint(1), (V {1300})); // the stone pose: first picture of the transition
    EXPECT_EQ(Paint(1), (V {1300}));
}

TEST_F(ChrPreviewTest, SelectingTheOtherSlotRevivesItAndPetrifiesTheFirst)
{
    Paint(0);
    ASSERT_TRUE(preview.Select(1));
    EXPECT_FALSE(preview.Select(1)); // already selected: ignored, the revive goes on

    // Slot 2 revives: the transition forwards with the flash, then the idle loop.
    std::vector<V> seen;
    for (int i = 0; i < 5; ++i)
        seen.push_back(Paint(1));
    EXPECT_EQ(seen[0], (V {1301, 1401}));
    EXPECT_EQ(seen[1], (V {1302, 1402}));
    EXPECT_EQ(seen[2], (V {1303, 1403}));
    EXPECT_EQ(seen[3], (V {1101, 1201})); // the paint that ends the revive draws the idle loop
    EXPECT_FALSE(preview.Slot(1).Reviving);
    EXPECT_FALSE(preview.Slot(1).Stone);

    // Slot 1 was cleared: its next paint starts petrifying, backwards to the stone pose.
    seen.clear();
    seen.push_back(Paint(0));
    EXPECT_TRUE(preview.Slot(0).Petrifying);
    for (int i = 1; i < 6; ++i)
        seen.push_back(Paint(0));
    EXPECT_EQ(seen[0], (V {303}));
    EXPECT_EQ(seen[1], (V {302}));
    EXPECT_EQ(seen[2], (V {301}));
    EXPECT_EQ(seen[3], (V {300}));
    EXPECT_EQ(seen[4], (V {300})); // the cycle ended: stone, drawn as its first picture
    EXPECT_TRUE(preview.Slot(0).Stone);
    EXPECT_EQ(seen[5], (V {300}));
}

TEST_F(ChrPreviewTest, ReversingHalfWayContinuesFromThePictureShown)
{
    preview.Select(1);
    Paint(1);
    Paint(1); // slot 2 reviving, showing transition picture 2
    ASSERT_EQ(preview.Slot(1).Entries[2].Frame, 2);
    preview.Select(0);
    EXPECT_EQ(preview.Slot(1).Entries[2].Frame, 4 - 2);
    // Slot 2 showed picture 2; it petrifies from picture 1 on instead of jumping to the last one.
    EXPECT_EQ(Paint(1), (V {1301}));
}

TEST_F(ChrPreviewTest, EdgeLayersNeverStopTheDesigner)
{
    // No stone transition: a revive never ends; it shows only the flash, once.
    male.layers[2].ImageIdx = -1;
    preview.Slot(0) = TChrSlot {};
    preview.Slot(0).Active = true;
    preview.Slot(0).Stone = true;
    preview.Slot(1).Selected = true;
    ASSERT_TRUE(preview.Select(0));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Paint(0), i < 3 ? V {401 + i} : V {}) << i;
    EXPECT_TRUE(preview.Slot(0).Reviving);

    // A negative frame time steps at every paint, whatever the clock says.
    TChrAniEntry e;
    e.ImageIdx = 10;
    e.ImageCount = 3;
    e.ImageTime = -5;
    e.ImageLib = uint8_t(TImageLib::wzl_nselect);
    e.LastTick = tick;
    for (int32_t expect : {1, 2, 0, 1}) {
        TChrPreview::PlayChrAnimation(e, 0, 0, TChrPlayMode::Loop, target, tick);
        EXPECT_EQ(e.Frame, expect);
    }
    // The clock wrapping around still counts as time passed.
    e.ImageTime = 100;
    e.LastTick = 0xFFFFFFF0u;
    tick = 0x60;
    TChrPreview::PlayChrAnimation(e, 0, 0, TChrPlayMode::Loop, target, tick);
    EXPECT_EQ(e.Frame, 2);
}

TEST_F(ChrPreviewTest, WithoutStonePlayTheStoneStatesShowNothing)
{
    EXPECT_TRUE(Paint(1, 10, false).empty()); // stone
    preview.Select(1);
    EXPECT_EQ(Paint(1, 10, false), (V {1301, 1401})); // reviving still plays forwards
    Paint(0, 10, false);
    EXPECT_TRUE(preview.Slot(0).Petrifying);
    EXPECT_TRUE(Paint(0, 10, false).empty());
}

TEST_F(ChrPreviewTest, AJobAndSexChooseTheHolderFigure)
{
    preview.SetJob(2);
    EXPECT_EQ(preview.Slot(0).Job, 2);
    EXPECT_EQ(preview.Slot(1).Job, 2);
    preview.LoadSlotEntries(male.Figure(), female.Figure(false));
    EXPECT_EQ(preview.Slot(0).Entries[0].ImageIdx, 100);
    EXPECT_EQ(preview.Slot(1).Entries[0].ImageIdx, 1100);
    EXPECT_TRUE(preview.Slot(0).Entries[2].Enabled);
    EXPECT_FALSE(preview.Slot(1).Entries[2].Enabled);
    // A library that is not open draws nothing and still advances.
    target.Library = nullptr;
    EXPECT_TRUE(Paint(0).empty());
    EXPECT_EQ(preview.Slot(0).Entries[0].Frame, 1);
}
