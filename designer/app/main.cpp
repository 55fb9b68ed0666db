// UiForge: the designer of the game client's interface. It starts with its settings window
// (GUI_Config.ini and JpkList.txt are read from the current folder; the layout files live in
// NewUI beside the program), then opens the designer window on the layout of the client version.
//
//   UiForge [RESOURCES_DIR [/583V2|/RhoV2]]
//
// Without a display it runs on Qt's offscreen platform: message boxes become lines on standard
// error (questions are answered No), and the designer window opens by itself once the layout is
// ready. It stays up until closed (Ctrl-C or a termination request). "--help" says how it is
// started; an option it does not know ends it with status 2 before anything is written.
#include "common/ui/program_options.h"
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
    CLI::App options {"UiForge: the designer of the game client's interface, with its windows. It works in the\n"
                      "current folder: GUI_Config.ini, JpkList.txt and the layout files in NewUI/. LaunchSmith\n"
                      "starts it with both arguments. Without a display it runs offscreen until Ctrl-C.",
                      "UiForge"};
    std::string resourcesDir, brand; // read below from what Qt leaves of the arguments
    options.add_option("RESOURCES_DIR", resourcesDir,
                       "the client's resources folder (a ResourcesDir in GUI_Config.ini replaces it)");
    options.add_option("BRAND", brand, "/583V2 or /RhoV2: the default pass phrase of the layout files and packages");
    if (const std::optional<int> end = common::HelpAsked(options, argc, argv))
        return *end;
    common::TProgramStart start(argc, argv);
    if (const std::optional<int> end = common::UnknownOption("UiForge"))
        return *end;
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

    RemoveStaleDesignerSaves(programFolder, workDir);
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
