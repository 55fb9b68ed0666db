// Frames of the character window and of an options page, drawn with a picture at every library
// and index the screen names (each picture as large as the first control that names it, in a
// colour of its own), compared with tests/golden/screens/<name>.png.
#include "tests/designer/screens/character_fixture.h"

#include "../render/canvas_fixture.h"
#include "../render/golden_compare.h"
#include "../widgets/widget_harness.h"
#include "designer/screens/character/game_config.h"
#include "designer/screens/character/state_dlg.h"

#include <array>
#include <map>

namespace uiforge::test {
namespace {

class CharacterFrames : public CharacterScreenFixture {
protected:
    struct TCanvasHost : CanvasFixture {
        void TestBody() override {}
        using CanvasFixture::Canvas;
        using CanvasFixture::Engine;
        using CanvasFixture::Start;
        void Stop()
        {
            if (Engine)
                TearDown();
        }
        using CanvasFixture::MakeTexture;
    };

    void TearDown() override
    {
        libraries_ = {};
        canvas_.Stop();
        CharacterScreenFixture::TearDown();
    }

    // A picture for every (library, index) a control of the tree names, sized by that control.
    void MakePictures(TDControl* control)
    {
        if (control->ImageLib != TImageLib::csNone)
            for (int32_t index : {control->FaceIndex, control->MoveIndex, control->DownIndex, control->EnaIndex})
                AddPicture(int(control->ImageLib), index, std::max(control->Width, 4), std::max(control->Height, 4));
        for (TDControl* child : control->Children)
            MakePictures(child);
    }
    void AddPicture(int lib, int32_t index, int32_t w, int32_t h)
    {
        TTestImages& images = libraries_[std::size_t(lib)];
        if (index < 0 || images.Entries.count(index) != 0)
            return;
        const uint32_t hash = uint32_t(lib) * 2654435761u ^ uint32_t(index) * 40503u;
        const uint32_t face =
            0xFF000000u | ((60 + hash % 140) << 16) | ((60 + (hash >> 8) % 140) << 8) | (60 + (hash >> 16) % 140);
        images.Entries[index].Texture = canvas_.MakeTexture(w, h, D3DFMT_A8R8G8B8, [w, h, face](int x, int y) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            return edge ? 0xFF202020u : face;
        });
    }

    void Draw(std::initializer_list<const char*> tops)
    {
        canvas_.Start(1024, 768);
        Manager->ImageLibraries = [this](int32_t n) -> TImageSource* { return &libraries_[std::size_t(n)]; };
        GDesignMode = false; // the preview, without the design frames
        for (const char* top : tops)
            MakePictures(Manager->Tree().FindByName(top)->Control);
        canvas_.Engine->BeginScene();
        canvas_.Engine->Clear(0xFF000000u);
        for (const char* top : tops) {
            TDControl* c = Manager->Tree().FindByName(top)->Control;
            c->DirectPaint(*canvas_.Canvas, TRect {0, 0, 1024, 768});
        }
        canvas_.Engine->EndScene();
    }

    TCanvasHost canvas_;
    std::array<TTestImages, 18> libraries_;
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
