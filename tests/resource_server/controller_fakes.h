/*
 * Test doubles for the server controller's collaborators. FakeView records what it is asked to
 * show. FakeService and FakeLoader keep their state in ServiceState and LoaderState structs that
 * outlive them, so a test can set that state and read it even after the fakes are destroyed. Each
 * fake can append its name to a shared order vector when it is destroyed, which lets a test check
 * teardown order. ScriptedPrompter records every prompt and answers from queues: an empty queue
 * means OK for a confirm and cancel for input and folder choices.
 */
#pragma once
// Fakes of the server window's view, service and loader, and a prompter with scripted answers.
#include "resource_server/prompter.h"
#include "resource_server/server_controller.h"

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace microdepot::testing {

// panels.at throws for an index outside kPanelCount. The clears count records ClearLog calls,
// which an empty memo alone cannot show.
struct FakeView : IServerView {
    std::string title;
    std::array<std::string, kPanelCount> panels;
    std::vector<std::string> memo;
    int clears = 0;
    void SetTitle(const std::string& t) override { title = t; }
    void SetPanel(int i, const std::string& t) override { panels.at(i) = t; }
    void AppendLog(const std::vector<std::string>& lines) override
    {
        memo.insert(memo.end(), lines.begin(), lines.end());
    }
    void ClearLog() override
    {
        memo.clear();
        ++clears;
    }
};

struct ServiceState {
    bool running = false;
    bool bindFails = false; // every port taken: Open binds nothing
    // Counts of Open and Stop calls; port, count and bandwidth keep the arguments of the last
    // Open.
    int opens = 0, stops = 0;
    uint16_t port = 0, count = 0, bandwidth = 0;
    TResourceSnapshot store;
    // Values the fake reports back; second is drained by each TakeBytesSecond call.
    int64_t requests = 0, errors = 0, total = 0, second = 0;
    std::vector<std::string> online;
    // Set by the FakeService destructor, so a test can see that the service was released.
    bool destroyed = false;
    std::function<void()> countersChanged; // what the controller watches the counters with
};

struct FakeService : IMcService {
    ServiceState& s;
    // When null, destruction order is not recorded.
    std::vector<std::string>* order;
    FakeService(ServiceState& state, std::vector<std::string>* o) : s(state), order(o) {}
    ~FakeService() override
    {
        s.destroyed = true;
        if (order)
            order->push_back("service");
    }
    bool Running() const override { return s.running; }
    // Refuses a new store while running and keeps the old one.
    bool SetStore(TResourceSnapshot store) override
    {
        if (s.running)
            return false;
        s.store = std::move(store);
        return true;
    }
    // Each call is counted and its arguments kept even when binding fails; in that case running
    // stays false and false is returned.
    bool Open(uint16_t port, uint16_t count, uint16_t bw) override
    {
        ++s.opens;
        s.port = port;
        s.count = count;
        s.bandwidth = bw;
        s.running = !s.bindFails;
        return s.running;
    }
    void Stop() override
    {
        ++s.stops;
        s.running = false;
    }
    int64_t Requests() const override { return s.requests; }
    int64_t Errors() const override { return s.errors; }
    int64_t BytesTotal() const override { return s.total; }
    std::vector<std::string> OnlinePeers() const override { return s.online; }
    void WatchCounters(std::function<void()> changed) override { s.countersChanged = std::move(changed); }
    // Returns the bytes set for the last second and zeroes them, so a second call with no new
    // bytes returns 0.
    int64_t TakeBytesSecond() override
    {
        int64_t v = s.second;
        s.second = 0;
        return v;
    }
};

struct LoaderState {
    int loads = 0, clears = 0;
    bool busy = false, loaded = false;
    int64_t bytes = 0;
    std::deque<std::string> labels;
    // Starts as the empty store, the same value Clear resets it to.
    TResourceSnapshot snapshot = TResourceStore::Empty();
    TGameLib::TOptions options;
    // Finishes a load as the loader thread does: a new store, the loaded flag, the last label.
    void FinishLoad(int64_t loadedBytes)
    {
        // A new store object, so a test can tell it apart from an earlier snapshot by pointer.
        snapshot = std::make_shared<TResourceStore>();
        bytes = loadedBytes;
        busy = false;
        loaded = true;
        labels.push_back("微端资源加载完毕！");
    }
};

struct FakeLoader : IResourceLoader {
    LoaderState& s;
    std::vector<std::string>* order;
    FakeLoader(LoaderState& state, std::vector<std::string>* o) : s(state), order(o) {}
    ~FakeLoader() override
    {
        if (order)
            order->push_back("loader");
    }
    // Only marks a load as running; a test finishes it with LoaderState::FinishLoad.
    void RequestLoad() override
    {
        ++s.loads;
        s.busy = true;
        s.loaded = false;
    }
    // Resets everything a load sets, including the snapshot and byte count, but leaves queued
    // labels in place.
    void Clear() override
    {
        ++s.clears;
        s.busy = false;
        s.loaded = false;
        s.snapshot = TResourceStore::Empty();
        s.bytes = 0;
    }
    bool Busy() const override { return s.busy; }
    bool Loaded() const override { return s.loaded; }
    int64_t LoadedBytes() const override { return s.bytes; }
    std::optional<std::string> TakeLoadLabel() override
    {
        if (s.labels.empty())
            return std::nullopt;
        std::string l = s.labels.back(); // the newest label wins, as with one label slot
        // Older labels are dropped too, so the next call returns nullopt until a new label is
        // pushed.
        s.labels.clear();
        return l;
    }
    TResourceSnapshot Snapshot() const override { return s.snapshot; }
};

struct ScriptedPrompter : IPrompter {
    struct Shown {
        std::string text, caption;
        TMessageIcon icon;
    };
    std::vector<Shown> messages;
    std::vector<std::string> questions;
    std::vector<TMessageIcon> questionIcons;
    std::deque<bool> confirms; // empty: OK
    std::deque<std::optional<std::string>> inputs; // empty: cancelled
    std::vector<std::string> inputCaptions, inputInitials;
    std::deque<std::optional<std::string>> folders; // empty: cancelled

    void Message(std::string_view text, std::string_view caption, TMessageIcon icon) override
    {
        messages.push_back({std::string(text), std::string(caption), icon});
    }
    // The question and icon are recorded even when the answer is the default.
    bool Confirm(std::string_view text, std::string_view, TMessageIcon icon) override
    {
        questions.emplace_back(text);
        questionIcons.push_back(icon);
        if (confirms.empty())
            return true;
        bool v = confirms.front();
        confirms.pop_front();
        return v;
    }
    // The caption and initial text are recorded on each call; the prompt text is ignored.
    std::optional<std::string> Input(std::string_view caption, std::string_view, std::string_view initial) override
    {
        inputCaptions.emplace_back(caption);
        inputInitials.emplace_back(initial);
        if (inputs.empty())
            return std::nullopt;
        auto v = inputs.front();
        inputs.pop_front();
        return v;
    }
    // Nothing is recorded here; the test only scripts the answers.
    std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override
    {
        if (folders.empty())
            return std::nullopt;
        auto v = folders.front();
        folders.pop_front();
        return v;
    }
};

} // namespace microdepot::testing
