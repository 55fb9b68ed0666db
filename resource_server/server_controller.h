#pragma once
// What the server window does, without the window: start-up, the start, stop, unload and load
// commands, the title, the five status panels and the log memo. Nothing polls: the log, the loader's
// label and the service's counters tell the controller of a change (from any thread), it has the
// window woken, and the window runs Update and arms one timer only for what is due later. The
// window is a view that forwards its menu, timer and mouse to this object.
#include "common/change_notice.h"
#include "resource_server/game_lib.h"
#include "resource_server/main_log.h"
#include "resource_server/resource_store.h"
#include "resource_server/server_config.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace microdepot {

// The micro-client service as the window drives it.
class IMcService {
public:
    virtual ~IMcService() = default;
    virtual bool Running() const = 0;
    // Only while stopped.
    virtual bool SetStore(TResourceSnapshot store) = 0;
    virtual bool Open(uint16_t port, uint16_t count, uint16_t maxBandwidthMB) = 0;
    virtual void Stop() = 0;
    virtual int64_t Requests() const = 0;
    virtual int64_t Errors() const = 0;
    virtual int64_t BytesTotal() const = 0;
    // The bytes sent since the last call.
    virtual int64_t TakeBytesSecond() = 0;
    // `changed` is called on the request thread after the counters changed; set before Open.
    virtual void WatchCounters(std::function<void()> changed) = 0;
    // Addresses of the peers heard from in the last five minutes.
    virtual std::vector<std::string> OnlinePeers() const = 0;
};

// The resource store and its loader thread as the window drives them.
class IResourceLoader {
public:
    virtual ~IResourceLoader() = default;
    virtual void RequestLoad() = 0;
    // Cancels a running load and publishes an empty store.
    virtual void Clear() = 0;
    // A load is asked for or running.
    virtual bool Busy() const = 0;
    virtual bool Loaded() const = 0;
    virtual int64_t LoadedBytes() const = 0;
    virtual std::optional<std::string> TakeLoadLabel() = 0;
    virtual TResourceSnapshot Snapshot() const = 0;
};

// What the controller shows.
class IServerView {
public:
    virtual ~IServerView() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetPanel(int index, const std::string& text) = 0;
    // Lines may hold CR LF inside; each such break starts a new memo line.
    virtual void AppendLog(const std::vector<std::string>& lines) = 0;
    virtual void ClearLog() = 0;
};

enum TStatusPanel : int {
    kPanelPort = 0,
    kPanelLoaded = 1,
    kPanelRequests = 2,
    kPanelErrors = 3,
    kPanelLabel = 4,
    kPanelCount = 5,
};

// Everything the controller gets from around it; tests put fakes in.
struct TServerDeps {
    std::filesystem::path WorkDir = ".";
    std::filesystem::path ProgramDir; // default folder of the resource viewer
    std::function<uint64_t()> TickMs; // monotonic milliseconds
    std::function<std::string()> NowText; // date-time of log lines; empty: local time
    // The resource lists of the working folder, read at start-up; messages go to the log.
    std::function<TResourceLists(const std::filesystem::path& workDir, TMainLog& log)> ReadLists;
    // Reads the block lists; lines they cannot use are named to the log.
    std::function<void(TMainLog& log)> LoadBlockLists;
    // At a stop: writes the edits of the block lists that are not in their files yet (every edit
    // is written at once, so normally nothing).
    std::function<void()> SaveBlockLists;
    std::function<std::unique_ptr<IMcService>(const TServerConfig& config, TMainLog& log)> MakeService;
    // Creates the loader with its thread running (idle until asked).
    std::function<std::unique_ptr<IResourceLoader>(TGameLib::TOptions options)> MakeLoader;
    // Every line that reaches the memo is also handed here (standard output without a display).
    std::function<void(const std::string& line)> Echo;
    // Called after the service was started and could bind none of its ports.
    std::function<void()> NoPortBound;
    // Has Update run soon on the UI thread; called from any thread, a few times a second at most.
    // Empty: whoever drives the controller calls Update by itself.
    std::function<void()> Wake;
};

class TServerController {
public:
    static constexpr int kMaxMemoLines = 2000;
    // The counters are shown at most once a second while serving (the bytes of the last second).
    static constexpr uint64_t kSecondMs = 1000;
    // New log lines and loader labels reach the window at most this often.
    static constexpr uint64_t kRefreshMs = 250;

    TServerController(TServerDeps deps, IServerView& view);
    // Shuts down when not done yet.
    ~TServerController();
    TServerController(const TServerController&) = delete;
    TServerController& operator=(const TServerController&) = delete;

    // The window's create handler: settings, lists, block lists, service, panels, first log lines,
    // title, and the first load.
    void Start();
    // Shows what is due: log lines and the loader's label (starting the service after a load),
    // and, while serving, the counters. On the UI thread, when woken or when MsUntilUpdate says.
    void Update();
    // Milliseconds until Update has something to show that it knows of (0: now); none when idle.
    std::optional<uint64_t> MsUntilUpdate() const;

    void StartService();
    void StopCommand();
    void UnloadCommand();
    void LoadCommand();
    // Double click on the memo.
    void ClearMemo();
    // The window's destroy handler: the service first (server, then its logger), then the loader.
    void Shutdown();

    bool Running() const;
    // The security window's online list: the service's recent peers (none without a service).
    std::vector<std::string> OnlinePeers() const;
    TMainLog& Log() { return log_; }
    const TServerConfig& Config() const { return config_; }
    // The keys of Config.ini as it held them when Config() was read from it (a key it lacked is missing).
    const common::FormValues& ConfigRead() const { return configRead_; }
    // Settings saved by the settings dialog (as the file holds them, and its keys); they take effect
    // where and when each one does.
    void SettingsSaved(const TServerConfig& config, const common::FormValues& read);
    const TResourceLists& Lists() const { return lists_; }
    const std::filesystem::path& WorkDir() const { return deps_.WorkDir; }
    const std::filesystem::path& ProgramDir() const { return deps_.ProgramDir; }
    std::filesystem::path ConfigFile() const;
    int MemoLineCount() const { return memoLines_; }

    // "583微端服务 (dir)" or, with more than one port, "583微端服务 (dir) [first-last]".
    static std::string TitleText(const TServerConfig& config);
    // Sizes as the status panels show them ("%d B" below 1,024).
    static std::string SizeText(int64_t bytes);

private:
    void ShowCounters();
    void MoveLogLines();

    TServerDeps deps_;
    IServerView& view_;
    // Raised by the log and the loader's label (window) and by the request threads (counters);
    // they outlive the log, the service and the loader that raise them.
    common::TChangeNotice windowNotice_;
    common::TChangeNotice countersNotice_;
    TMainLog log_;
    TServerConfig config_; // written on the UI thread, under configLock_
    mutable std::mutex configLock_; // the loader thread reads SearchDir
    common::FormValues configRead_; // UI thread only
    TResourceLists lists_;
    std::unique_ptr<IMcService> service_;
    std::unique_ptr<IResourceLoader> loader_;
    uint64_t dwShowTime = 0; // the last look at the log and the label
    uint64_t dwSecTime = 0; // the last display of the counters
    // The counters are shown once more a second after a change (or the start), so that the bytes
    // of a quiet second read 0 before the window goes idle.
    bool countersTrail_ = false;
    int memoLines_ = 0;
    bool started_ = false;
};

} // namespace microdepot
