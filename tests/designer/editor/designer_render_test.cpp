// The render system: the engine's creation call and two render systems started in one process.
#include <gtest/gtest.h>

#include "designer/editor/designer_render.h"
#include "designer/render/dx_canvas.h"
#include "designer/render/soft_engine.h"

namespace uiforge {
namespace {

TEST(EngineCreation, OnlyTheInterfaceVersionOfTheDrawingLayerMakesAnEngine)
{
    const std::unique_ptr<TSoftEngine> engine = EngineCreate(kEngineVersion, 64, 32);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->Width(), 64);
    EXPECT_EQ(engine->Height(), 32);
    for (const uint32_t other : {0x150u, 0x161u, 0u})
        EXPECT_EQ(EngineCreate(other, 64, 32), nullptr) << other;
}

// Pixels of the render's last frame that differ from its top-left corner, where no text lies.
int Ink(TDesignerRender& render)
{
    const uint32_t backdrop = render.Engine().PixelAt(0, 0);
    int ink = 0;
    for (int32_t y = 0; y < render.Engine().Height(); ++y)
        for (int32_t x = 0; x < render.Engine().Width(); ++x)
            ink += render.Engine().PixelAt(x, y) != backdrop;
    return ink;
}

void DrawText(TDesignerRender& render, std::u16string_view text)
{
    render.Engine().BeginScene();
    render.Engine().Clear(0xFF000000u);
    render.Canvas()->TextOut(2, 2, text, 0xFFFFFF);
    render.Engine().EndScene();
}

TEST(DesignerRender, TwoStartedRenderSystemsDrawApartAndOneEndingLeavesTheOther)
{
    TDesignerRender first(64, 24, [] { return 0u; });
    TDesignerRender second(64, 24, [] { return 0u; });
    ASSERT_EQ(first.Start(nullptr), "");
    ASSERT_EQ(second.Start(nullptr), "");
    for (TDesignerRender* render : {&first, &second}) {
        EXPECT_EQ(render->Textures().Engine(), &render->Engine());
        EXPECT_EQ(render->Canvas()->Engine(), &render->Engine());
    }

    DrawText(first, u"AB");
    EXPECT_GT(Ink(first), 0);
    EXPECT_EQ(Ink(second), 0); // nothing reached the other frame

    first.Stop();
    EXPECT_EQ(first.Textures().Engine(), nullptr);
    DrawText(second, u"AB");
    EXPECT_GT(Ink(second), 0);
}

} // namespace
} // namespace uiforge
