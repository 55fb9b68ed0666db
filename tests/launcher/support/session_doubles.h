#pragma once
// Stand-ins for what a launcher session talks to: a list-cache socket whose events the test raises
// by hand, a prompter that answers every question with No, and a session loop the test runs.
#include "launcher/configurator/launcher_session.h"
#include "launcher/configurator/list_cache_client.h"
#include "launcher/configurator/prompter.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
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

// Keeps what a session tells: the status texts and how often a list arrived.
struct RecordingNotices final : launchsmith::ISessionNotices {
    std::vector<std::string> status;
    int listsArrived = 0;
    bool syncBoxTicked = false;
    void ShowStatus(std::string_view text) override { status.emplace_back(text); }
    void ShowLatency(std::string_view) override {}
    void ShowProgress(std::int64_t, std::int64_t) override {}
    bool SyncBoxTicked() const override { return syncBoxTicked; }
    void ListArrived() override { ++listsArrived; }
};

// Posted tasks run at once; the test calls the session's Work() and raises the socket's events.
// HTTP requests run when the test pumps them (session->Requests().Pump or RunUntilIdle).
struct ManualLoop final : launchsmith::TSessionLoop {
    ScriptedSocket socket;
    launchsmith::TLauncherSession* session = nullptr;
    std::atomic<int> wakes {0}; // the downloader posts from its own thread
    std::map<int, launchsmith::TSocketInterest> watched;

    launchsmith::TCrossSocket& Socket() override { return socket; }
    void Post(std::function<void()> task) override { task(); }
    void Drive(launchsmith::TLauncherSession* driven) override { session = driven; }
    void Wake() override { ++wakes; }
    void WatchSocket(int s, launchsmith::TSocketInterest interest) override
    {
        if (interest == launchsmith::TSocketInterest::None)
            watched.erase(s);
        else
            watched[s] = interest;
    }
};

} // namespace testsupport
