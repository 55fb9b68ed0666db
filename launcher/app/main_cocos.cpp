// LaunchSmithCocos: the Cocos edition of the launcher maker. It works from its working folder
// (Config.ini, Opt.txt, GameSettings.txt, the skin and the icon live there); without a display it
// runs on the offscreen platform.
#include "launcher/cocos/ui/new_cocos_pc_form.h"
#include "common/atomic_file.h"
#include "launcher/configurator/launcher_builder.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/configurator/new_pc_model.h"
#include "launcher/launcher_texts.h"
#include "launcher/skin_editor/ui/default_skin_file.h"
#include "common/ui/qt_translations.h"

#include <QApplication>
#include <QFont>
#include <cstdlib>
#include <filesystem>

namespace {

bool HasDisplay()
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    if (!HasDisplay() && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication app(argc, argv);
    common::LoadQtTranslations(app);
    QFont font = app.font();
    font.setFamilies({"Noto Sans CJK SC", font.family()});
    app.setFont(font);

    namespace fs = std::filesystem;
    launchsmith::MakerState state;
    const fs::path workDir = fs::current_path();
    state.SetWorkDir(workDir);
    state.GProgramDir = (workDir / "").string();
    const fs::path exe = fs::absolute(argc > 0 ? fs::path(argv[0]) : fs::path("LaunchSmithCocos"));
    state.GExePath = exe.string();
    state.GExeName = exe.filename().string();

    // The default icon and skin, written out when missing (before Config.ini names another skin).
    std::error_code ec;
    if (!fs::exists(workDir / launchsmith::kLauncherIconName, ec))
        common::SaveFileAtomic(workDir / launchsmith::kLauncherIconName, launchsmith::DefaultLauncherIcon());
    launchsmith::skin::WriteDefaultSkinIfMissing(workDir / launchsmith::kDefaultSkinFileName);

    launchsmith::TNewCocosPCForm form(state);
    form.show();
    return app.exec();
}
