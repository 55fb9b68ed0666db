// LaunchSmithCocos: the Cocos edition of the launcher maker. It works from its working folder
// (Config.ini, Opt.txt, GameSettings.txt, the skin and the icon live there); without a display it
// runs on the offscreen platform. Ctrl-C or a termination request ends it.
#include "common/ui/program_start.h"
#include "launcher/app/launcher_program.h"
#include "launcher/cocos/launch_smith_cocos_app.h"
#include "launcher/cocos/ui/new_cocos_pc_form.h"
#include "launcher/configurator/ui/qt_cross_socket.h"

int main(int argc, char** argv)
{
    common::TProgramStart start(argc, argv);
    start.QuitOnSignals();

    launchsmith::TQtSessionLoop loop; // outlives the application object it drives
    launchsmith::TLaunchSmithCocosApp cocos(launchsmith::ProgramDeps(loop, start.Executable()));
    launchsmith::TNewCocosPCForm form(cocos);
    form.show();
    return start.Exec();
}
