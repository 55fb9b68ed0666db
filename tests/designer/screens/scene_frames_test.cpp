// The login scene and the bottom bar drawn whole on the designer's 1,024 x 768 surface with the
// sample client's libraries (a numbered picture, sized as drawn, at every library and index the
// screens name), compared with their golden frames.
#include "../render/canvas_fixture.h"
#include "../render/golden_compare.h"
#include "designer/editor/gui_manager.h"
#include "designer/screens/scenes/bottom_dlg.h"
#include "designer/screens/scenes/scene_screens.h"
#include "designer/widgets/image_source.h"
#include "tests/designer/screens/sample_libraries.h"

#include <gtest/gtest.h>

#include <map>

using namespace uiforge;

namespace {

constexpr uint32_t kBackdrop = 0x00177CB0; // the designer's clear colour

class SceneFramesTest : public test::CanvasFixture {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override
    {
        Start(1024, 768);
        WinManager.SetScreenSize(1024, 768);
        WinManager.SetTickSource([] { return 100000u; });
        ASSERT_TRUE(samples.Open("scene-frames", Textures));
        RegisterSceneScreens(registry);
        manager = std::make_unique<TGuiManager>(registry, &WinManager);
        manager->ImageLibraries = [this](int32_t n) { return samples.Source(n); };
        manager->SetupBackground();
        manager->BuildAllScreens();
    }
    void TearDown() override
    {
        manager.reset();
        samples.Close();
        CanvasFixture::TearDown();
    }
    TDControl* Find(std::string_view name) const { return manager->Tree().FindByName(name)->Control; }
    // The designer's view of one root: the others hidden, painted from the background.
    void PaintOnly(TDControl* root)
    {
        for (const auto& node : manager->Tree().Roots())
            node->Control->SetVisible(node->Control == root);
        Engine->BeginScene();
        Engine->Clear(kBackdrop);
        manager->Background()->UpdateClipRect();
        manager->Background()->DirectPaint(*Canvas, TRect {0, 0, 1024, 768});
        Engine->EndScene();
    }

    test::SampleLibraries samples;
    TScreenRegistry registry;
    std::unique_ptr<TGuiManager> manager;
};

} // namespace

TEST_F(SceneFramesTest, LoginSceneWithItsLoginDialog)
{
    // As the designer shows the scene while a control of the login dialog is selected.
    for (const char* other : {"DRegAcct_13_1024", "DChgPw_13_1024", "DSelSrvDlg_13_1024"})
        Find(other)->SetVisible(false);
    PaintOnly(Find("DLogInBG_13_1024"));
    test::ExpectGolden(*Engine, "screens_login_1024");
}

TEST_F(SceneFramesTest, BottomBarWithItsPreview)
{
    auto* bar = dynamic_cast<TBottomDlg*>(manager->Screen("TBottomDlg"));
    ASSERT_NE(bar, nullptr);
    bar->LocalTime = [] {
        std::tm t {};
        t.tm_hour = 12;
        t.tm_min = 34;
        t.tm_sec = 56;
        return t;
    };
    // The chat box selected with its distance to the bottom edge fixed: the gap outline shows.
    WinManager.Select(Find("DBotGrid"));
    Find("DLabelLevel")->SetCaption("-12");
    PaintOnly(Find("DBottom"));
    test::ExpectGolden(*Engine, "screens_bottom_bar");
}
