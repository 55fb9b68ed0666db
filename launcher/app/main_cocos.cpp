// LaunchSmithCocos: the Cocos edition of the launcher maker. It works from its working folder
// (Config.ini, Opt.txt, GameSettings.txt, the skin and the icon live there); without a display it
// runs on the offscreen platform. Ctrl-C or a termination request ends it. It takes no arguments,
// as LaunchSmith.
#include "common/ui/program_options.h"
#include "common/ui/program_start.h"
#include "launcher/app/launcher_program.h"
#include "launcher/cocos/launch_smith_cocos_app.h"
#include "launcher/cocos/ui/new_cocos_pc_form.h"
#include "launcher/configurator/ui/qt_cross_socket.h"

int main(int argc, char** argv)
{
    CLI::App options {"LaunchSmithCocos: the launcher configurator and generator of the Cocos edition, with its\n"
                      "window. It works in the current folder: Config.ini, Opt.txt, GameSettings.txt,\n"
                      "GameList.txt, Default.JSkin and Login.ico. It takes no arguments. Without a display it\n"
                      "runs offscreen until Ctrl-C.",
                      "LaunchSmithCocos"};
    if (const std::optional<int> end = common::HelpAsked(options, argc, argv))
        return *end;
    common::TProgramStart start(argc, argv);
    if (const std::optional<int> end = common::UnknownOption("LaunchSmithCocos"))
        return *end;
    start.QuitOnSignals();

    launchsmith::TQtSessionLoop loop; // outlives the application object it drives
    launchsmith::TLaunchSmithCocosApp cocos(launchsmith::ProgramDeps(loop, start.Executable()));
    launchsmith::TNewCocosPCForm form(cocos);
    form.show();
    return start.Exec();
}
