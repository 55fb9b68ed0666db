// LaunchSmith: the launcher configurator for PC launchers. It works in the current folder (Opt.txt,
// Config.ini, the list file, the resource lists, Login.ico). No command-line arguments are read.
// Without a display it runs on Qt's offscreen platform.
#include "launcher/configurator/launch_smith_app.h"
#include "launcher/configurator/ui/new_pc_form.h"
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
    QFont font("Segoe UI", 9);
    font.setFamilies({"Segoe UI", "Noto Sans CJK SC"});
    app.setFont(font);

    namespace fs = std::filesystem;
    launchsmith::TQtSessionLoop loop; // outlives the application object it drives
    std::error_code ec;
    launchsmith::TLauncherAppDeps deps {.Loop = loop};
    deps.ProgramDir = fs::current_path();
    deps.ExePath = fs::read_symlink("/proc/self/exe", ec);
    deps.WriteDefaultSkin = [](const fs::path& path) { return launchsmith::skin::WriteDefaultSkinIfMissing(path); };
    launchsmith::TLaunchSmithApp launchSmith(std::move(deps));
    launchsmith::TNewPCForm form(launchSmith);
    form.show();
    return app.exec();
}
