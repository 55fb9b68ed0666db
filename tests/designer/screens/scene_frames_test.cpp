// The login scene and the bottom bar drawn whole on the designer's 1,024 x 768 surface, compared
// with their golden frames. Every picture a control names is made here: the size of the first
// control that names it, a colour from its number and a light border, so that each face, layer,
// digit and belt number shows where it lands.
#include "../render/canvas_fixture.h"
#include "../render/golden_compare.h"
#include "designer/app/gui_manager.h"
#include "designer/screens/scenes/bottom_dlg.h"
#include "designer/screens/scenes/scene_screens.h"
#include "designer/widgets/image_source.h"

#include <gtest/gtest.h>

#include <map>

using namespace uiforge;

namespace {

constexpr uint32_t kBackdrop = 0x00177CB0; // the designer's clear colour

class TMadePictures : public TImageSource {
public:
    std::function<std::unique_ptr<TDXImageTexture>(int32_t, int32_t, uint32_t)> Make;
    std::map<int32_t, std::pair<int32_t, int32_t>> Sizes;

    TDXTexture* GetCachedImage(int32_t index, int32_t& px, int32_t& py) override
    {
        px = py = 0;
        auto it = Sizes.find(index);
        if (it == Sizes.end())
            return nullptr;
        auto& t = made_[index];
        if (!t) {
            const uint32_t colour = 0xFF303030u | ((uint32_t(index) * 2654435761u) & 0x00A0A0A0u);
            t = Make(it->second.first, it->second.second, colour);
        }
        return t.get();
    }

private:
    std::map<int32_t, std::unique_ptr<TDXImageTexture>> made_;
};

class SceneFramesTest : public test::CanvasFixture {
protected:
    void SetUp() override
    {
        Start(1024, 768);
        ResetToolkitGlobals();
        GScreenWidth = 1024;
        GScreenHeight = 768;
        SetToolkitTickSource([] { return 100000u; });
        for (auto& lib : libs) {
            lib.Make = [this](int32_t w, int32_t h, uint32_t colour) {
                return MakeTexture(w, h, D3DFMT_A8R8G8B8, [=](int x, int y) {
                    return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 0xFFE0E0E0u : colour;
                });
            };
        }
        RegisterSceneScreens(registry);
        manager = std::make_unique<TGuiManager>(registry);
        manager->ImageLibraries = [this](int32_t n) -> TImageSource* { return &libs[std::size_t(n)]; };
        manager->SetupBackground();
        manager->BuildAllScreens();
        Name(*manager->Background());
        for (const TPreviewPicture& p : ScenePreviewPictures())
            libs[std::size_t(p.Library)].Sizes.try_emplace(p.Index, p.Width, p.Height);
    }
    void TearDown() override
    {
        manager.reset();
        SetToolkitTickSource(nullptr);
        ResetToolkitGlobals();
        CanvasFixture::TearDown();
    }
    // Files every picture the control and its children name, at the size they are drawn.
    void Name(const TDControl& c)
    {
        const auto add = [&](TImageLib lib, int32_t index, int32_t w, int32_t h) {
            if (lib != TImageLib::csNone && index >= 0)
                libs[std::size_t(lib)].Sizes.try_emplace(index, std::max(w, 4), std::max(h, 4));
        };
        for (int32_t index : {c.FaceIndex, c.MoveIndex, c.DownIndex, c.EnaIndex})
            add(c.ImageLib, index, c.Width, c.Height);
        if (c.ImageVal)
            for (int32_t i = 0; i < c.ImageVal->ImageCount && i < 64; ++i)
                add(c.ImageVal->ImageLib, c.ImageVal->ImageIdx + i, 60, 60);
        for (const TDControl* child : c.Children)
            Name(*child);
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

    std::array<TMadePictures, 18> libs;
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
    GSelectedControl = Find("DBotGrid");
    Find("DLabelLevel")->Caption = "-12";
    PaintOnly(Find("DBottom"));
    test::ExpectGolden(*Engine, "screens_bottom_bar");
}
