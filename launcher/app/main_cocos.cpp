// LaunchSmithCocos: the Cocos edition of the launcher maker. It works from its working folder
// (Config.ini, Opt.txt, GameSettings.txt, the skin and the icon live there); without a display it
// runs on the offscreen platform.
#include "launcher/cocos/launch_smith_cocos_app.h"
#include "launcher/cocos/ui/new_cocos_pc_form.h"
#include "launcher/configurator/ui/qt_cross_socket.h"
#include "launcher/skin_editor/ui/default_skin_file.h"
#include "common/ui/chinese_file_dialogs.h"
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
    common::UseChineseFileDialogs(app);
    QFont font = app.font();
    font.setFamilies({"Noto Sans CJK SC", font.family()});
    app.setFont(font);

    namespace fs = std::filesystem;
    launchsmith::TQtSessionLoop loop; // outlives the application object it drives
    launchsmith::TLauncherAppDeps deps {.Loop = loop};
    deps.ProgramDir = fs::current_path();
    deps.ExePath = fs::absolute(argc > 0 ? fs::path(argv[0]) : fs::path("LaunchSmithCocos"));
    deps.WriteDefaultSkin = [](const fs::path& path) { return launchsmith::skin::WriteDefaultSkinIfMissing(path); };
    launchsmith::TLaunchSmithCocosApp cocos(std::move(deps));
    launchsmith::TNewCocosPCForm form(cocos);
    form.show();
    return app.exec();
}
