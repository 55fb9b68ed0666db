// Frames of the character window and of an options page, drawn with the sample client's libraries
// (a numbered picture, sized as drawn, at every library and index the screens name), compared with
// tests/golden/screens/<name>.png.
#include "tests/designer/screens/character_fixture.h"

#include "../render/canvas_fixture.h"
#include "../render/golden_compare.h"
#include "../widgets/widget_harness.h"
#include "designer/screens/character/game_config.h"
#include "designer/screens/character/state_dlg.h"
#include "tests/designer/screens/sample_libraries.h"

#include <array>
#include <map>

namespace uiforge::test {
namespace {

class CharacterFrames : public CharacterScreenFixture {
protected:
    void TearDown() override
    {
        samples_.Close();
        canvas_.Stop();
        CharacterScreenFixture::TearDown();
    }

    void Draw(std::initializer_list<const char*> tops)
    {
        canvas_.Start(1024, 768);
        ASSERT_TRUE(samples_.Open("character-frames", canvas_.Textures));
        Manager->ImageLibraries = [this](int32_t n) { return samples_.Source(n); };
        WinManager.SetDesignMode(false); // the preview, without the design frames
        canvas_.Engine->BeginScene();
        canvas_.Engine->Clear(0xFF000000u);
        for (const char* top : tops) {
            TDControl* c = Manager->Tree().FindByName(top)->Control;
            c->DirectPaint(*canvas_.Canvas, TRect {0, 0, 1024, 768});
        }
        canvas_.Engine->EndScene();
    }

    TCanvasHost canvas_;
    SampleLibraries samples_;
};

TEST_F(CharacterFrames, CharacterWindowOnTheEquipmentPage)
{
    SKIP_WITHOUT_CLASSES("TDStateDlg");
    Build({"TDStateDlg"});
    Draw({"DStateWin"});
    ExpectGolden(*canvas_.Engine, "screens/TDStateDlg");
}

TEST_F(CharacterFrames, OptionsDialogOnTheProtectionPage)
{
    SKIP_WITHOUT_CLASSES("TDGameConfig");
    Build({"TDGameConfig"});
    Manager->Screen("TDGameConfig")->SelectControl(Find("TDGameConfig", "DBProtectTab"));
    Draw({"DGameConfig"});
    ExpectGolden(*canvas_.Engine, "screens/TDGameConfig");
}

} // namespace
} // namespace uiforge::test
