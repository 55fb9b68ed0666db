// LaunchSmith: the launcher configurator for PC launchers. It works in the current folder (Opt.txt,
// Config.ini, the list file, the resource lists, Login.ico). No command-line arguments are read.
// Without a display it runs on Qt's offscreen platform.
#include "launcher/configurator/ui/new_pc_form.h"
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
    QFont font("Segoe UI", 9);
    font.setFamilies({"Segoe UI", "Noto Sans CJK SC"});
    app.setFont(font);

    namespace fs = std::filesystem;
    launchsmith::MakerState state;
    launchsmith::TNewPCFormOptions options;
    options.ProgramDir = fs::current_path();
    std::error_code ec;
    options.ExePath = fs::read_symlink("/proc/self/exe", ec);
    options.WriteDefaultSkin = [](const fs::path& path) { return launchsmith::skin::WriteDefaultSkinIfMissing(path); };
    launchsmith::TNewPCForm form(state, std::move(options));
    form.show();
    return app.exec();
}
