#pragma once
// The designer as its window drives it, without a display: the designer's application object on
// the sample client's settings and libraries, as the designer window builds it; the settings
// window's version choice builds every screen through the layout manager and loads the fresh
// layout file; the window manager gets its input from the application's input router; a selection
// made by a click on the preview goes to the tree controller as the tree view's click does;
// frames are drawn by the render system's engine and canvas and read back by pixel.
#include "designer/editor/designer_app.h"
#include "designer/editor/designer_settings.h"
#include "designer/editor/gui_config_controller.h"
#include "designer/render/dx_canvas.h"
#include "designer/render/soft_engine.h"
#include "designer/screens/all_screens.h"
#include "designer/widgets/d_button.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace uiforge::test {

class HostHarness : public ::testing::Test {
public:
    static constexpr uint32_t kBackdrop = 0x00177CB0;

protected:
    void SetUp() override
    {
        // The sample client's settings and packages, read as the program reads them.
        const std::filesystem::path tool = std::filesystem::path(SUITE_BINARY_DIR) / "tools" / "make-sample-client";
        ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
        Client = fixtures::FreshTempDir("host-harness-client");
        ASSERT_EQ(std::system((tool.string() + " " + Client.string() + " > /dev/null").c_str()), 0);
        LoadDesignerConfig(Settings, Client / "UiForge", nullptr);
        Passwords.Load(Client / "UiForge");
        Folder = fixtures::FreshTempDir("host-harness-program");
        RegisterAllScreens(Registry);

        App = std::make_unique<TDesignerApp>(Settings, Passwords, Registry, [] { return 100000u; });
        const std::string failed = App->StartRender();
        ASSERT_TRUE(failed.empty()) << failed;
        Router = &App->Router();
        Gui = &App->Manager();
        Controller = &App->Controller();
        Engine = &App->Render().Engine();
        Canvas = App->Render().Canvas();
        Config = std::make_unique<TGuiConfigController>(Settings, *Gui, Folder);
        Config->ChooseVersion(2);
        ASSERT_TRUE(Gui->Loaded());
        ASSERT_TRUE(Config->OpenDesigner().ok);
    }

    void TearDown() override
    {
        Config.reset();
        App.reset();
        std::filesystem::remove_all(Folder);
        std::filesystem::remove_all(Client);
    }

public:
    TDControl* C(std::string_view name) const
    {
        TDesignTreeNode* node = Gui->Tree().FindByName(name);
        return node != nullptr ? node->Control : nullptr;
    }
    TDButton* B(std::string_view name) const { return dynamic_cast<TDButton*>(C(name)); }

    // A click on the node of the tree view.
    void Select(std::string_view name)
    {
        TDesignTreeNode* node = Gui->Tree().FindByName(name);
        ASSERT_NE(node, nullptr) << name;
        Controller->TreeClicked(node);
    }

    // A left click on the preview at the middle of the control (or at an offset from its
    // top-left corner), then the pointer moves away; a frame is drawn first, as the host shows
    // one before the user can click.
    void ClickOn(const TDControl* control, int32_t dx = -1, int32_t dy = -1)
    {
        ASSERT_NE(control, nullptr);
        Frame();
        const TRect r = control->SurfaceRect();
        const int32_t x = dx >= 0 ? r.Left + dx : (r.Left + r.Right) / 2;
        const int32_t y = dy >= 0 ? r.Top + dy : (r.Top + r.Bottom) / 2;
        ClickAt(x, y);
    }
    void ClickAt(int32_t x, int32_t y, TShiftState shift = 0)
    {
        Router->MouseMoved(shift, x, y);
        Router->MousePressed(TMouseButton::mbLeft, shift | ssLeft, x, y, false);
        Router->MouseReleased(TMouseButton::mbLeft, shift, x, y);
        Router->MouseMoved(shift, kPreviewWidth - 1, kPreviewHeight - 1);
    }

    // One frame of the preview as the render loop draws it.
    void Frame()
    {
        Engine->BeginScene();
        Engine->Clear(kBackdrop);
        App->WindowManager().DirectPaint(*Canvas, TRect {0, 0, kPreviewWidth, kPreviewHeight});
        Engine->EndScene();
    }

    std::vector<uint32_t> Pixels(const TRect& r) const
    {
        std::vector<uint32_t> out;
        for (int32_t y = std::max(r.Top, 0); y < std::min(r.Bottom, int32_t(kPreviewHeight)); ++y)
            for (int32_t x = std::max(r.Left, 0); x < std::min(r.Right, int32_t(kPreviewWidth)); ++x)
                out.push_back(Engine->PixelAt(x, y));
        return out;
    }

    // The button's picture as drawn now, and as it would be drawn showing picture `index` at rest
    // (not pressed, not held down, pointer away); its caption is left out of both.
    std::vector<uint32_t> Drawn(TDButton* b)
    {
        const bool caption = b->ShowCaption;
        Set(*b, TDButtonFields::ShowCaption, false);
        Frame();
        Set(*b, TDButtonFields::ShowCaption, caption);
        return Pixels(b->SurfaceRect());
    }
    std::vector<uint32_t> DrawnAs(TDButton* b, int32_t index)
    {
        const int32_t face = b->FaceIndex, move = b->MoveIndex;
        const bool stay = b->StayDown;
        Set(*b, TDControlFields::FaceIndex, index);
        Set(*b, TDControlFields::MoveIndex, index);
        Set(*b, TDButtonFields::StayDown, false);
        std::vector<uint32_t> out = Drawn(b);
        Set(*b, TDControlFields::FaceIndex, face);
        Set(*b, TDControlFields::MoveIndex, move);
        Set(*b, TDButtonFields::StayDown, stay);
        return out;
    }

    std::filesystem::path Client;
    std::filesystem::path Folder;
    TScreenRegistry Registry;
    TDesignerSettings Settings;
    TJpkPasswordList Passwords;
    std::unique_ptr<TDesignerApp> App;
    TInputRouter* Router = nullptr;
    TGuiManager* Gui = nullptr;
    TDesignerWindowController* Controller = nullptr;
    TSoftEngine* Engine = nullptr;
    TDXDrawCanvas* Canvas = nullptr;
    std::unique_ptr<TGuiConfigController> Config;
};

// How many pixels of two equal-sized pictures differ (all of them when the sizes differ).
inline std::size_t Mismatch(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// A group of buttons of which one is active: clicking each member through the preview makes it
// the only one held down and drawn with its down picture (without the pressed shift), clicking
// it again keeps it so; `after` checks the screen's reaction to the member with index i.
inline void ExpectRadioGroup(HostHarness& h, std::string_view window, const std::vector<std::string>& members,
                             const std::function<void(std::size_t)>& after = {})
{
    for (std::size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(members[i]);
        TDButton* b = h.B(members[i]);
        ASSERT_NE(b, nullptr);
        h.Select(window); // the user brings the window into view first
        for (int twice = 0; twice < 2; ++twice) {
            h.ClickOn(b);
            for (const std::string& other : members)
                EXPECT_EQ(h.B(other)->StayDown, other == members[i]) << other << (twice ? " (again)" : "");
            EXPECT_FALSE(b->Pressed);
            if (after)
                after(i);
        }
        if (b->DownIndex != b->FaceIndex) {
            const std::vector<uint32_t> down = h.DrawnAs(b, b->DownIndex);
            EXPECT_NE(Mismatch(down, h.DrawnAs(b, b->FaceIndex)), 0u) << "the sample pictures should differ";
            EXPECT_EQ(Mismatch(h.Drawn(b), down), 0u) << "not drawn with its down picture, unshifted";
        }
    }
}

} // namespace uiforge::test
