// The texture cache of the image libraries: failed pictures, the sweep on the injected clock,
// and the byte budget.
#include <gtest/gtest.h>

#include "image_library_fixture.h"
#include "tests/fixtures/picture_rows.h"
#include "tests/fixtures/wzl_writer.h"

namespace uiforge {
namespace {

class TextureCacheTest : public test::ImageLibraryFixture {
protected:
    // A WZL library of `count` raw 16-bit 32 x 32 pictures.
    std::unique_ptr<TKVBaseImages> Library(int count)
    {
        fixtures::WzlLibrary lib;
        fixtures::WzlImage img;
        img.Width = 32;
        img.Height = 32;
        img.Data = fixtures::Rows565BottomUp(fixtures::Picture(32, 32, {200, 100, 50, 255}));
        lib.Images.assign(static_cast<std::size_t>(count), img);
        fixtures::WriteWzl(Dir / "cache.wzl", lib);
        return Open(kLibTypeWzl, Dir / "cache.wzl");
    }
};

TEST_F(TextureCacheTest, OutOfRangeRequestsAnswerNilWithoutSweeping)
{
    auto lib = Library(2);
    Now += kFirstSweepDelay + 1;
    EXPECT_EQ(lib->GetImage(-1), nullptr);
    EXPECT_EQ(lib->GetImage(2), nullptr);
    // The sweep has not run: a texture idle far longer than a minute is still there.
    ASSERT_NE(lib->GetImage(0), nullptr);
    EXPECT_EQ(lib->LoadedCount(), 1);
}

TEST_F(TextureCacheTest, FailedPictureIsNotReadAgain)
{
    fixtures::WzlLibrary lib;
    fixtures::WzlImage bad;
    bad.Width = 4;
    bad.Height = 4;
    bad.Zip = true;
    bad.Stored = std::string(30, 'z');
    lib.Images = {bad};
    fixtures::WriteWzl(Dir / "bad.wzl", lib);
    auto reader = Open(kLibTypeWzl, Dir / "bad.wzl");
    EXPECT_EQ(reader->GetImage(0), nullptr);
    EXPECT_TRUE(reader->Cache()[0].Failed);
    // Mending the file changes nothing until the library is opened again.
    lib.Images[0].Stored.reset();
    lib.Images[0].Data = std::string(32, 'a');
    fixtures::WriteWzl(Dir / "bad.wzl", lib);
    EXPECT_EQ(reader->GetImage(0), nullptr);
    EXPECT_EQ(Log.size(), 1u);
}

TEST_F(TextureCacheTest, SweepKeepsDrawnTexturesAndFreesIdleOnes)
{
    auto lib = Library(3);
    TDXImageTexture* drawnEveryFrame = lib->GetImage(0);
    TDXImageTexture* drawnThenLeft = lib->GetImage(1);
    ASSERT_NE(lib->GetImage(2), nullptr); // never drawn
    drawnThenLeft->FDrawCount += 3;

    // No sweep before ten minutes, however many requests come.
    for (int i = 0; i < 50; ++i) {
        Now += 10000;
        drawnEveryFrame->FDrawCount++;
        ASSERT_NE(lib->GetImage(0), nullptr);
    }
    EXPECT_EQ(lib->LoadedCount(), 3);

    // The first sweep: picture 2 (never drawn) goes; picture 1 (drawn since) is remembered.
    Now = 5000 + kFirstSweepDelay + 100;
    drawnEveryFrame->FDrawCount++;
    lib->GetImage(0);
    EXPECT_EQ(lib->LoadedCount(), 2);
    EXPECT_EQ(lib->Cache()[2].Texture, nullptr);
    EXPECT_FALSE(lib->Cache()[2].Failed);
    ASSERT_NE(lib->Cache()[1].Texture, nullptr);

    // Sweeps within the next minute keep it (its LastUse was renewed); the first one after frees it.
    for (int step = 0; step < 5; ++step) {
        Now += 11000;
        drawnEveryFrame->FDrawCount++;
        lib->GetImage(0);
        EXPECT_NE(lib->Cache()[1].Texture, nullptr) << step;
    }
    Now += 11000;
    lib->GetImage(0);
    EXPECT_EQ(lib->Cache()[1].Texture, nullptr);
    EXPECT_NE(lib->Cache()[0].Texture, nullptr);
    EXPECT_EQ(lib->LoadedCount(), 1);
    // A swept picture loads again on request.
    EXPECT_NE(lib->GetImage(2), nullptr);
}

TEST_F(TextureCacheTest, ScrollStaysWithinTheBudget)
{
    auto lib = Library(400);
    const uint64_t perTexture = 32 * 32 * 2;
    lib->SetTextureBudget(perTexture * 50);
    uint64_t peak = 0;
    for (int i = 0; i < 400; ++i) {
        Now += 35;
        ASSERT_NE(lib->GetImage(i), nullptr) << i;
        peak = std::max(peak, lib->LoadedBytes());
    }
    EXPECT_LE(peak, perTexture * 51);
    EXPECT_GT(lib->LoadedCount(), 20);
    // The most recent pictures stay; an early one was dropped and comes back on request.
    EXPECT_NE(lib->Cache()[399].Texture, nullptr);
    EXPECT_EQ(lib->Cache()[0].Texture, nullptr);
    EXPECT_NE(lib->GetImage(0), nullptr);
}

TEST_F(TextureCacheTest, BudgetSparesTexturesDrawnSinceTheyWereLookedAt)
{
    auto lib = Library(200);
    lib->SetTextureBudget(32 * 32 * 2 * 20);
    TDXImageTexture* kept = lib->GetImage(0);
    for (int i = 1; i < 200; ++i) {
        Now += 100;
        kept->FDrawCount++; // drawn every frame without a new request
        ASSERT_NE(lib->GetImage(i), nullptr);
    }
    EXPECT_EQ(lib->Cache()[0].Texture.get(), kept);
}

} // namespace
} // namespace uiforge
