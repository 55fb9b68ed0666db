// LaunchSmith: the launcher configurator for PC launchers. It works in the current folder (Opt.txt,
// Config.ini, the list file, the resource lists, Login.ico). It takes no arguments: "--help" says
// what it is, an option it does not know ends it with status 2 before anything is written, and any
// other argument is not read. Without a display it runs on Qt's offscreen platform; Ctrl-C or a
// termination request ends it.
#include "common/ui/program_options.h"
#include "common/ui/program_start.h"
#include "launcher/app/launcher_program.h"
#include "launcher/configurator/launch_smith_app.h"
#include "launcher/configurator/ui/new_pc_form.h"
#include "launcher/configurator/ui/qt_cross_socket.h"

int main(int argc, char** argv)
{
    CLI::App options {"LaunchSmith: the launcher configurator and generator, with its window. It works in the\n"
                      "current folder: Config.ini, Opt.txt, the server list file, the resource lists,\n"
                      "Default.JSkin and Login.ico; \"客户端GUI编辑\" starts UiForge from beside it. It takes no\n"
                      "arguments. Without a display it runs offscreen until Ctrl-C.",
                      "LaunchSmith"};
    if (const std::optional<int> end = common::HelpAsked(options, argc, argv))
        return *end;
    common::TProgramStart start(argc, argv);
    if (const std::optional<int> end = common::UnknownOption("LaunchSmith"))
        return *end;
    start.QuitOnSignals();

    launchsmith::TQtSessionLoop loop; // outlives the application object it drives
    launchsmith::TLaunchSmithApp launchSmith(launchsmith::ProgramDeps(loop, start.Executable()));
    launchsmith::TNewPCForm form(launchSmith);
    form.show();
    return start.Exec();
}
