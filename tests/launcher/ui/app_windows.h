#pragma once
// The configurator programs as their mains build them, for the window tests: the Qt session loop,
// the application object and its window, in that order (so they go in the reverse one).
#include "common/opt_info.h"
#include "launcher/cocos/launch_smith_cocos_app.h"
#include "launcher/cocos/ui/new_cocos_pc_form.h"
#include "launcher/configurator/launch_smith_app.h"
#include "launcher/configurator/ui/new_pc_form.h"
#include "launcher/configurator/ui/qt_cross_socket.h"

#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

// `prompter` null: the window's real boxes. `offline`: no first fetch or UI pack download.
inline launchsmith::TLauncherAppDeps AppDeps(launchsmith::TSessionLoop& loop, const std::filesystem::path& dir,
                                             launchsmith::IPrompter* prompter, bool offline, const char* program)
{
    launchsmith::TLauncherAppDeps deps {.Loop = loop};
    deps.ProgramDir = dir;
    deps.ExePath = dir / program;
    deps.Prompter = prompter;
    deps.Offline = offline;
    return deps;
}

inline launchsmith::TLauncherAppDeps WithSkin(launchsmith::TLauncherAppDeps deps,
                                              std::function<bool(const std::filesystem::path&)> writeDefaultSkin)
{
    deps.WriteDefaultSkin = std::move(writeDefaultSkin);
    return deps;
}

inline launchsmith::TLauncherAppDeps WithTimeouts(launchsmith::TLauncherAppDeps deps,
                                                  const launchsmith::THttpTimeouts& timeouts)
{
    deps.Timeouts = timeouts;
    return deps;
}

struct PcWindow {
    // `timeouts`: the limits of its transfers (tests shorten them).
    explicit PcWindow(const std::filesystem::path& dir, launchsmith::IPrompter* prompter = nullptr, bool offline = true,
                      std::function<bool(const std::filesystem::path&)> writeDefaultSkin = {},
                      const launchsmith::THttpTimeouts& timeouts = {})
        : app(WithTimeouts(WithSkin(AppDeps(loop, dir, prompter, offline, "LaunchSmith"), std::move(writeDefaultSkin)),
                           timeouts)),
          form(app)
    {}
    launchsmith::TMakerState& State() { return app.State(); }

    launchsmith::TQtSessionLoop loop;
    launchsmith::TLaunchSmithApp app;
    launchsmith::TNewPCForm form;
};

// SDK parameters of an SDK set-up whose module list is fetched from `modList`.
inline bool WriteSdkParams(const std::filesystem::path& dir, const std::string& modList)
{
    return common::WriteOptJson(dir / "Opt.txt", {{"channel", 6},
                                                  {"signkey", "k"},
                                                  {"gamename", "测试服"},
                                                  {"cpgameid", "88"},
                                                  {"sdkAppid", "id"},
                                                  {"sdkAppkey", "key"},
                                                  {"modlist", modList},
                                                  {"modlistPlanB", "x"},
                                                  {"extraParams", nlohmann::ordered_json::object()}});
}

struct CocosWindow {
    explicit CocosWindow(const std::filesystem::path& dir, launchsmith::IPrompter* prompter = nullptr,
                         std::function<bool(const std::filesystem::path&)> writeDefaultSkin = {},
                         const launchsmith::THttpTimeouts& timeouts = {})
        : app(WithTimeouts(
              WithSkin(AppDeps(loop, dir, prompter, false, "LaunchSmithCocos"), std::move(writeDefaultSkin)),
              timeouts)),
          form(app)
    {}
    launchsmith::TMakerState& State() { return app.State(); }

    launchsmith::TQtSessionLoop loop;
    launchsmith::TLaunchSmithCocosApp app;
    launchsmith::TNewCocosPCForm form;
};

} // namespace testsupport
