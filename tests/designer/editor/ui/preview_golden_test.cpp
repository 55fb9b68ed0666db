// What the preview draws: the designer as it starts on the sample client (every screen of the game
// built, the layout written and loaded), each root of its tree chosen in turn and its 1,024 x 768
// frame compared, pixel for pixel, with tests/golden/preview/ (UIFORGE_UPDATE_GOLDEN=1 rewrites
// them; a mismatch leaves the frame and a difference picture in the build folder's golden_out).
#include "designer/editor/gui_config_controller.h"
#include "designer/editor/gui_manager.h"
#include "designer/editor/ui/main_form.h"
#include "designer/screens/all_screens.h"
#include "designer/screens/scenes/bottom_dlg.h"
#include "tests/designer/render/golden_compare.h"
#include "tests/fixtures/file_util.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace uiforge {
namespace {

namespace fs = std::filesystem;

// A still clock: animations and carets stand at one frame.
uint32_t StillTick()
{
    return 100000;
}

TEST(PreviewGolden, EveryRootOfTheTreeDrawsAsBefore)
{
    const fs::path dir = fixtures::FreshTempDir("preview-golden");
    const fs::path tool = fs::path(SUITE_BINARY_DIR) / "tools" / "make-sample-client";
    ASSERT_EQ(std::system((tool.string() + " " + dir.string() + " > /dev/null").c_str()), 0);
    const fs::path work = dir / "UiForge";
    TDesignerSettings settings;
    TJpkPasswordList passwords;
    LoadDesignerConfig(settings, work, nullptr);
    passwords.Load(work);
    TScreenRegistry registry;
    RegisterAllScreens(registry);
    std::vector<std::string> messages;
    TDesignerPrompter prompter;
    prompter.Info = [&](const std::string& text, const std::string&) { messages.push_back(text); };
    prompter.Error = prompter.Info;
    prompter.Ask = [](const std::string&, const std::string&) { return false; };
    {
        TDesignerApp app(settings, passwords, registry, &StillTick);
        TMainForm form(app, prompter);
        TGuiConfigController controller(settings, form.Manager(), work);
        controller.ChooseVersion(kStartVersion);
        ASSERT_TRUE(form.Manager().Loaded());
        form.RebuildTree();
        // The bottom bar's clock stands still too.
        auto* bottom = dynamic_cast<TBottomDlg*>(form.Manager().Screen("TBottomDlg"));
        ASSERT_NE(bottom, nullptr);
        bottom->LocalTime = [] {
            std::tm t {};
            t.tm_hour = 12;
            t.tm_min = 34;
            t.tm_sec = 56;
            return t;
        };
        form.show();
        // Frames come from DrawFrameNow alone: a frame of the window's own timer, which a slow
        // machine lets in while the window is exposed, would step the bottom bar's counters once more.
        form.TimerRun->stop();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(form.Render().Started()) << (messages.empty() ? "" : messages.front());
        const auto& roots = form.Manager().Tree().Roots();
        ASSERT_GE(roots.size(), 10u);
        for (size_t i = 0; i < roots.size(); ++i) {
            const TDesignTreeNode& root = *roots[i];
            char name[64];
            std::snprintf(name, sizeof name, "preview/root_%02zu_%s", i,
                          root.Control != nullptr ? root.Control->Name.c_str() : "none");
            SCOPED_TRACE(name);
            form.SelectNode(roots[i].get());
            form.DrawFrameNow();
            test::ExpectGolden(form.Render().Engine(), name);
        }
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace uiforge
