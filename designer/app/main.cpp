// UiForge: the designer of the game client's interface. It starts with its settings window
// (GUI_Config.ini and JpkList.txt are read from the current folder; the layout files live in
// NewUI beside the program), then opens the designer window on the layout of the client version.
//
//   UiForge [RESOURCES_DIR [/583V2|/RhoV2]]
//
// Without a display it runs on Qt's offscreen platform: message boxes become lines on standard
// error (questions are answered No), and the designer window opens by itself once the layout is
// ready. It stays up until closed (Ctrl-C or a termination request).
#include "common/ui/program_start.h"
#include "designer/editor/designer_settings.h"
#include "designer/editor/gui_config_controller.h"
#include "designer/editor/gui_manager.h"
#include "designer/editor/ui/gui_config_form.h"
#include "designer/editor/ui/main_form.h"
#include "designer/screens/all_screens.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Boxes nobody can answer without a display: printed, and every question answered No.
uiforge::TDesignerPrompter PrintingPrompter()
{
    uiforge::TDesignerPrompter p;
    p.Info = [](const std::string& text, const std::string& caption) {
        std::cerr << "[" << caption << "] " << text << std::endl;
    };
    p.Error = p.Info;
    p.Ask = [](const std::string& text, const std::string& caption) {
        std::cerr << "[" << caption << "] " << text << " -> No" << std::endl;
        return false;
    };
    p.AskSave = [](const std::string& text, const std::string& caption) {
        std::cerr << "[" << caption << "] " << text << " -> Discard" << std::endl;
        return uiforge::TSaveChoice::Discard;
    };
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    common::TProgramStart start(argc, argv);
    // Ctrl-C and a termination request close the windows, also while a box of the start is open.
    start.QuitOnSignals();
    const bool headless = start.Headless();

    namespace fs = std::filesystem;
    using namespace uiforge;
    // Everything the designer keeps (settings, NewUI/ layouts) lives in the folder it was started
    // in, never beside the executable: a build folder may be deleted.
    const fs::path workDir = fs::current_path();
    const fs::path programFolder = workDir;

    // Qt has taken its own options out of the arguments: what is left is ours.
    std::vector<std::string> args;
    for (const QString& a : QCoreApplication::arguments())
        args.push_back(a.toStdString());

    TDesignerSettings settings;
    ApplyCommandLine(settings, args);
    TDesignerPrompter prompter = headless ? PrintingPrompter() : TDesignerPrompter::QtBoxes(nullptr);
    LoadDesignerConfig(settings, workDir, [&](std::string_view text, std::string_view caption) {
        prompter.Info(std::string(text), std::string(caption));
    });
    TJpkPasswordList passwords;
    passwords.Load(workDir);

    TScreenRegistry screens;
    RegisterAllScreens(screens);

    // The one designer and its window (hidden until "打开GUI主界面"), handed to the settings window.
    TDesignerApp designer(settings, passwords, screens);
    TMainForm designerWindow(designer, prompter);
    TfrmGUIConfig form(designer, designerWindow, settings, programFolder, workDir, prompter);
    if (headless) {
        // Nobody can press "打开GUI主界面": open the designer once the layout is ready.
        form.LayoutReady = [&] {
            form.btnGuiEditClick();
            if (designerWindow.isVisible())
                std::cout << "UiForge: designer window open on " << form.Controller()->LayoutPath().string() << " ("
                          << designer.Manager().DefaultRecords().Size() << " controls)" << std::endl;
        };
    }
    form.show();
    return start.Exec();
}
