#pragma once
// Stand-ins for what a launcher session talks to: a list-cache socket whose events the test raises
// by hand, a prompter that answers every question with No, and a session loop the test runs.
#include "launcher/configurator/launcher_session.h"
#include "launcher/configurator/list_cache_client.h"
#include "launcher/configurator/prompter.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct ScriptedSocket final : launchsmith::TCrossSocket {
    std::vector<std::string> opens; // "host:port"
    std::vector<std::string> sent;
    int closes = 0;
    bool active = false, connected = false;

    void Open(const std::string& host, std::uint16_t port) override
    {
        opens.push_back(host + ":" + std::to_string(port));
        active = true;
    }
    void Close() override
    {
        ++closes;
        active = connected = false;
    }
    bool Active() const override { return active; }
    bool Connected() const override { return connected; }
    void Send(std::string_view bytes) override { sent.emplace_back(bytes); }
};

struct SilentPrompter : launchsmith::IPrompter {
    void Message(std::string_view, std::string_view, launchsmith::TMessageIcon) override {}
    bool Ask(std::string_view, std::string_view, launchsmith::TMessageIcon) override { return false; }
    std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }
};

// Keeps every box text shown or asked; answers No and chooses no folder.
struct RecordingPrompter : launchsmith::IPrompter {
    std::vector<std::string> shown;
    void Message(std::string_view text, std::string_view, launchsmith::TMessageIcon) override
    {
        shown.emplace_back(text);
    }
    bool Ask(std::string_view text, std::string_view, launchsmith::TMessageIcon) override
    {
        shown.emplace_back(text);
        return false;
    }
    std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }
};

// Posted tasks run at once; the test calls the session's Work() and raises the socket's events.
struct ManualLoop final : launchsmith::TSessionLoop {
    ScriptedSocket socket;
    launchsmith::TLauncherSession* session = nullptr;
    std::atomic<int> wakes {0}; // requests end on their own threads

    launchsmith::TCrossSocket& Socket() override { return socket; }
    void Post(std::function<void()> task) override { task(); }
    void Drive(launchsmith::TLauncherSession* driven) override { session = driven; }
    void Wake() override { ++wakes; }
};

} // namespace testsupport
