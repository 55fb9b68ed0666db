#pragma once
// The loader: a thread that, on request, builds a new resource store from the four resource
// lists and publishes it. Requests only ever see a complete store.
#include "resource_server/resource_store.h"
#include "resource_server/snapshot_cell.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace common {
class ResourceLists;
}

namespace microdepot {

// The resource lists as the loader works from them (paths and passwords in UTF-8).
struct TResourceLists {
    std::vector<std::pair<std::string, std::string>> Jpk; // package path, password
    std::vector<std::string> Wzl;
    std::vector<std::string> Map;
    std::vector<std::string> Wav;
};

// The lists as the four list files gave them.
TResourceLists ToResourceLists(const common::ResourceLists& lists);

// Map and sound files larger than this are skipped with a message.
inline constexpr std::uintmax_t kMaxResourceFileBytes = 0x7FFFFFFF;

// Where a load reports: the window's log, the status label, and whether to give up.
struct TLoadReport {
    std::function<void(const std::string&)> Log;
    std::function<void(const std::string&)> Label;
    std::function<bool()> Cancelled;
};

// Fills a store from the lists, logging and labelling its progress. Relative paths are taken
// from `baseDir`. Returns the store (also when cancelled: then with what was loaded so far, and
// `completed` false). Throws on a map or sound file that exists but cannot be read; `partial`
// then holds what was loaded so far. The final label ("loaded") is the caller's, shown once the
// store is published.
TResourceSnapshot LoadGameLib(const TResourceLists& lists, std::string_view searchDir,
                              const std::filesystem::path& baseDir, const TLoadReport& report,
                              bool* completed = nullptr, TResourceSnapshot* partial = nullptr);

class TGameLib {
public:
    struct TOptions {
        std::function<TResourceLists()> Lists; // taken at the start of each load
        std::function<std::string()> SearchDir; // taken at the start of each load
        std::function<void(const std::string&)> Log; // the window's log
        std::function<void()> LabelShown; // a new status label waits for TakeLoadLabel
        std::filesystem::path BaseDir = ".";
    };

    explicit TGameLib(TOptions options);
    // Cancels a running load and ends the thread.
    ~TGameLib();
    TGameLib(const TGameLib&) = delete;
    TGameLib& operator=(const TGameLib&) = delete;

    void Start();
    // Asks for a load; a request made while a load runs starts another after it.
    void RequestLoad();
    // Empties the store: a running load is cancelled and an empty store published.
    void Clear();
    // Cancels a running load and ends the thread (waits only for the cancellation).
    void Stop();

    // The store as it stands; hold it for the length of a request.
    TResourceSnapshot Snapshot() const;
    // Set when a load has finished, cleared when one starts and by Clear.
    bool Loaded() const { return loaded_.load(); }
    int64_t LoadedBytes() const { return loadedBytes_.load(); }
    // The status label, when a new one was shown since the last call.
    std::optional<std::string> TakeLoadLabel();
    // Waits until no load is asked for or running; false on timeout.
    bool WaitIdle(std::chrono::milliseconds timeout);

private:
    void Execute();
    void ShowLoadLabel(const std::string& msg);

    TOptions options_;
    std::thread thread_;

    mutable std::mutex mutex_; // guards the fields below
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool loadRequested_ = false;
    bool loading_ = false;
    bool stopping_ = false;
    uint64_t generation_ = 0; // raised by Clear and Stop; a load of an older one is void
    TSnapshotCell<TResourceStore> store_; // read without mutex_; written under it

    std::atomic<bool> loaded_ {false};
    std::atomic<int64_t> loadedBytes_ {0};
    std::atomic<uint64_t> cancelGeneration_ {0};

    std::mutex labelMutex_;
    std::string label_;
    bool newLabel_ = false;
};

} // namespace microdepot
