// MicroDepot: the micro-client resource server with its window. It works in the current folder
// (Config.ini, the resource lists, the block lists, Logs). Without a display it runs on Qt's
// offscreen platform, also prints the window's log lines on standard output, and ends with a
// non-zero status when no port can be bound (nobody is there to change the settings).
#include "common/ui/program_options.h"
#include "common/ui/program_start.h"
#include "resource_server/app/headless_service.h"
#include "resource_server/game_lib_loader.h"
#include "resource_server/ip_filter.h"
#include "resource_server/mc_service.h"
#include "resource_server/ui/main_form.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    CLI::App options {"MicroDepot: the micro-client resource server with its window. It works in the current\n"
                      "folder: Config.ini, JpkList.txt, WzlList.txt, MapList.txt, WavList.txt, BlockIPList.txt,\n"
                      "BlockIPAreaList.txt and Logs/. Without a display it runs offscreen and prints its log.",
                      "MicroDepot"};
    // Qt's own options (-platform, -style ...) are left to the application object.
    if (const std::optional<int> end = common::HelpAsked(options, argc, argv))
        return *end;

    common::TProgramStart start(argc, argv);
    // Qt has taken its own options out of the arguments: anything left is nobody's.
    if (const QStringList rest = QCoreApplication::arguments(); rest.size() > 1) {
        std::cerr << "MicroDepot: unknown argument: " << rest[1].toStdString() << "\n"
                  << "Run with --help for more information." << std::endl;
        return 2;
    }
    start.QuitOnSignals(); // until the window is there
    const bool headless = start.Headless();

    namespace fs = std::filesystem;
    using namespace microdepot;
    const fs::path workDir = fs::current_path();
    TIPAddrFilter filter(workDir);

    TServerDeps deps;
    deps.WorkDir = workDir;
    deps.ProgramDir = start.Executable().parent_path();
    deps.ReadLists = [](const fs::path& dir, TMainLog& log) { return ReadResourceLists(dir, log); };
    deps.MakeService = [&filter, workDir](const TServerConfig& config, TMainLog& log) {
        return MakeMcService(config, log, &filter, workDir / "Logs");
    };
    deps.MakeLoader = MakeGameLibLoader;
    if (headless) {
        deps.Echo = [](const std::string& line) {
            std::string text;
            for (char c : line)
                if (c != '\r')
                    text += c;
            std::cout << text << std::endl;
        };
    }

    if (headless) {
        deps.NoPortBound = [] { QCoreApplication::exit(microdepot::kExitNoPort); };
    }

    TMainForm form(std::move(deps), &filter);
    form.show();
    form.Start();
    // Ctrl-C and a termination request close the window, so the service and the loader end in
    // order.
    start.QuitOnSignals([&form] { form.close(); });
    return start.Exec();
}
