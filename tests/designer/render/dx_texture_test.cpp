/*
 * Exercises the lifetime of engine textures. A texture stays in the none state until SetActive
 * finds an engine on its texture unit; after that, what Lost does depends on its pool kind.
 * Managed textures stay active. Pool kinds 1 and system memory go to the lost state, and Restore
 * recreates them empty, or leaves them failed while creation keeps failing. The allocated size is
 * rounded up to powers of two; image textures still report their pattern size. Reads through
 * GetPixel come back in canvas colour order and give 0 outside the texture or when nothing was
 * created.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "designer/render/dx_texture.h"

namespace uiforge {
namespace {

using TextureTest = test::CanvasFixture;

TEST_F(TextureTest, CreateDefaults)
{
    TDXTexture plain(Textures);
    EXPECT_EQ(plain.State(), kTexStateNone);
    EXPECT_EQ(plain.Format(), 21u);
    EXPECT_EQ(plain.PoolKind(), kPoolKindManaged);
    EXPECT_FALSE(plain.Active());
    EXPECT_EQ(plain.FDrawCount, 0);
    EXPECT_EQ(plain.FSweepCount, 0);
    EXPECT_EQ(plain.Size(), (TPoint {0, 0}));
    EXPECT_EQ(plain.Texture(), nullptr);
    TDXImageTexture image(Canvas.get());
    EXPECT_EQ(image.Format(), 25u);
    EXPECT_EQ(image.PoolKind(), kPoolKindManaged);
    EXPECT_EQ(image.Canvas(), Canvas.get());
}

TEST_F(TextureTest, ActivatesOnlyWhileItsUnitHasAnEngine)
{
    TTextureUnit unit; // as before the render start
    TDXTexture early(unit);
    early.SetSize(TPoint {4, 4});
    // No engine is attached yet, so creation is refused and the texture stays in the none state.
    // The same object activates once the engine is attached.
    EXPECT_FALSE(early.SetActive(true));
    EXPECT_EQ(early.State(), kTexStateNone);
    unit.AttachTextureEngine(Engine.get());
    EXPECT_TRUE(early.SetActive(true));
    EXPECT_NE(early.Texture(), nullptr);
    unit.DetachTextureEngine();
    TDXTexture late(unit);
    late.SetSize(TPoint {4, 4});
    // After the detach, new textures on the unit cannot activate again.
    EXPECT_FALSE(late.SetActive(true));
    // A texture made for a canvas is made on the canvas's unit.
    TDXImageTexture drawn(Canvas.get());
    EXPECT_EQ(drawn.Textures(), &Textures);
    EXPECT_EQ(TDXImageTexture(nullptr).Textures(), nullptr);
}

TEST_F(TextureTest, AllocatedSizeAndPatternSize)
{
    TDXImageTexture image(Textures);
    image.SetSize(TPoint {100, 60});
    image.SetPatternSize(TPoint {100, 60});
    EXPECT_TRUE(image.SetActive(true));
    EXPECT_TRUE(image.GetActive());
    // The allocation rounds each side up to a power of two: 100 becomes 128 and 60 becomes 64.
    EXPECT_EQ(image.Size(), (TPoint {128, 64}));
    // Image textures report their pattern size, while plain ones (below) report the allocated
    // size.
    EXPECT_EQ(image.GetWidth(), 100);
    EXPECT_EQ(image.GetHeight(), 60);
    EXPECT_EQ(image.GetClientRect(), (TRect {0, 0, 100, 60}));
    TDXTexture plain(Textures);
    plain.SetSize(TPoint {100, 60});
    ASSERT_TRUE(plain.SetActive(true));
    EXPECT_EQ(plain.GetWidth(), 128);
    EXPECT_EQ(plain.GetClientRect(), (TRect {0, 0, 128, 64}));
}

TEST_F(TextureTest, CreationFailureStaysNone)
{
    TDXTexture tex(Textures);
    // A zero width makes creation fail. The tests below show that Lock, Unlock and GetPixel then
    // fail or return 0.
    tex.SetSize(TPoint {0, 10});
    EXPECT_FALSE(tex.SetActive(true));
    EXPECT_EQ(tex.State(), kTexStateNone);
    EXPECT_FALSE(tex.GetActive());
    TLockInfo info;
    EXPECT_FALSE(tex.Lock(0, info));
    EXPECT_FALSE(tex.Unlock());
    EXPECT_EQ(tex.GetPixel(0, 0), 0u);
}

TEST_F(TextureTest, ManagedTextureSurvivesLoss)
{
    auto tex = MakeTexture(4, 4, D3DFMT_A8R8G8B8, [](int, int) { return 0xFF112233u; });
    tex->Lost();
    EXPECT_EQ(tex->State(), kTexStateActive);
    // The ARGB fill 0xFF112233 reads back with red and blue swapped, in canvas colour order.
    EXPECT_EQ(tex->GetPixel(1, 1), 0xFF332211u);
}

TEST_F(TextureTest, DefaultPoolLossAndRestore)
{
    TDXTexture tex(Textures);
    tex.SetSize(TPoint {4, 4});
    tex.SetPoolKind(1);
    ASSERT_TRUE(tex.SetActive(true));
    TLockInfo info;
    ASSERT_TRUE(tex.Lock(0, info));
    PackPixel(info.Bits, info.FormatIndex, 0xFFFF0000);
    tex.Unlock();
    EXPECT_EQ(tex.GetPixel(0, 0), 0xFF0000FFu);

    tex.Lost();
    EXPECT_EQ(tex.State(), kTexStateLost);
    EXPECT_EQ(tex.Texture(), nullptr);
    // Calling Lost a second time changes nothing.
    tex.Lost();
    EXPECT_EQ(tex.State(), kTexStateLost);
    tex.Restore();
    EXPECT_EQ(tex.State(), kTexStateActive);
    EXPECT_TRUE(tex.GetActive());
    EXPECT_EQ(tex.GetPixel(0, 0), 0u); // recreated empty

    // Recreation that fails goes to 3 and stays there until it works.
    tex.Lost();
    Engine->SetTextureCreationFails(true);
    tex.Restore();
    EXPECT_EQ(tex.State(), kTexStateFailed);
    tex.Restore();
    EXPECT_EQ(tex.State(), kTexStateFailed);
    Engine->SetTextureCreationFails(false);
    tex.Restore();
    EXPECT_EQ(tex.State(), kTexStateActive);

    tex.Lost();
    // Deactivating from the lost state returns false but still resets the state to none.
    EXPECT_FALSE(tex.SetActive(false));
    EXPECT_EQ(tex.State(), kTexStateNone);
}

TEST_F(TextureTest, SystemMemoryTextureIsFinalisedOnLoss)
{
    TDXTexture tex(Textures);
    tex.SetSize(TPoint {4, 4});
    tex.SetPoolKind(kPoolKindSystemMemory);
    ASSERT_TRUE(tex.SetActive(true));
    EXPECT_EQ(tex.Texture()->Pool(), TTexturePool::SystemMemory);
    tex.Lost();
    EXPECT_EQ(tex.State(), kTexStateLost);
}

TEST_F(TextureTest, GetPixelBoundsAndFormats)
{
    auto tex = MakeTexture(5, 3, D3DFMT_A1R5G5B5, [](int x, int) { return x == 2 ? 0xFFFF0000u : 0x00000000u; });
    EXPECT_EQ(tex->Size(), (TPoint {8, 4}));
    EXPECT_EQ(tex->GetPixel(2, 0), 0xFF0000FFu); // canvas colour: red in the low byte
    EXPECT_EQ(tex->GetPixel(0, 0), 0u);
    // Bounds are checked against the allocated 8x4 size: any x from 8 or y from 4 up, or any
    // negative coordinate, reads 0.
    EXPECT_EQ(tex->GetPixel(8, 0), 0u); // at FSize width
    EXPECT_EQ(tex->GetPixel(7, 3), 0u);
    EXPECT_EQ(tex->GetPixel(-1, 0), 0u);
    EXPECT_EQ(tex->GetPixel(0, 4), 0u);
    auto fresh = MakeTexture(4, 4, D3DFMT_A8R8G8B8, [](int, int) { return 0u; });
    EXPECT_EQ(fresh->GetPixel(0, 0), 0u);
}

TEST_F(TextureTest, LockModes)
{
    auto tex = MakeTexture(4, 4, D3DFMT_A8R8G8B8, [](int, int) { return 0u; });
    // The mode is a byte, so 258 arrives as 2. Only mode 1 locks read-only.
    for (uint8_t mode : {uint8_t(1), uint8_t(0), uint8_t(2), uint8_t(258 & 0xFF)}) {
        TLockInfo info;
        ASSERT_TRUE(tex->Lock(mode, info));
        EXPECT_EQ(info.FormatIndex, 5);
        // The pitch is four pixels of four bytes each.
        EXPECT_EQ(info.Pitch, 16);
        EXPECT_EQ(tex->Texture()->GetD3DTexture()->LockedReadOnly, mode == 1) << int(mode);
        // A texture that is already locked refuses a second lock, and an Unlock without a lock
        // fails.
        EXPECT_FALSE(tex->Lock(mode, info)); // already locked
        EXPECT_TRUE(tex->Unlock());
    }
    EXPECT_FALSE(tex->Unlock());
}

TEST_F(TextureTest, DeviceLossThroughTheEngine)
{
    TDXTexture pooled(Textures);
    pooled.SetSize(TPoint {4, 4});
    pooled.SetPoolKind(1);
    ASSERT_TRUE(pooled.SetActive(true));
    Engine->SetMessageHandler([&](int message) {
        if (message == kEngineMsgDeviceLost)
            pooled.Lost();
        if (message == kEngineMsgDeviceRestored)
            pooled.Restore();
    });
    Engine->SimulateDeviceLoss();
    EXPECT_EQ(pooled.State(), kTexStateLost);
    Engine->SimulateDeviceRestore();
    EXPECT_EQ(pooled.State(), kTexStateActive);
    EXPECT_TRUE(pooled.GetActive());
    // The handler captures pooled by reference, and pooled dies at the end of the test while the
    // engine lives on in the fixture, so the handler must be cleared here.
    Engine->SetMessageHandler(nullptr);
}

} // namespace
} // namespace uiforge
