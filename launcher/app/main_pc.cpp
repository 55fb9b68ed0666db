// LaunchSmith: the launcher configurator for PC launchers. It works in the current folder (Opt.txt,
// Config.ini, the list file, the resource lists, Login.ico). No command-line arguments are read.
// Without a display it runs on Qt's offscreen platform; Ctrl-C or a termination request ends it.
#include "common/ui/program_start.h"
#include "launcher/app/launcher_program.h"
#include "launcher/configurator/launch_smith_app.h"
#include "launcher/configurator/ui/new_pc_form.h"
#include "launcher/configurator/ui/qt_cross_socket.h"

int main(int argc, char** argv)
{
    common::TProgramStart start(argc, argv);
    start.QuitOnSignals();

    launchsmith::TQtSessionLoop loop; // outlives the application object it drives
    launchsmith::TLaunchSmithApp launchSmith(launchsmith::ProgramDeps(loop, start.Executable()));
    launchsmith::TNewPCForm form(launchSmith);
    form.show();
    return start.Exec();
}
