/*
 * Runs the server window's behaviour through injected dependencies. Start loads the settings,
 * lists and block lists, creates the service and the loader, and asks for the first load. When
 * that load ends, Update starts the service. Notices raised from other threads wake the UI thread.
 * Update, paced by kRefreshMs and kSecondMs, moves log lines, labels and counters to the view, and
 * MsUntilUpdate tells the window when to come back. config_ is shared with the loader thread under
 * configLock_.
 */
#include "resource_server/server_controller.h"

#include "common/text_helpers.h"
#include "resource_server/window_texts.h"

#include <chrono>

namespace microdepot {
namespace {

uint64_t SteadyMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Memo lines of one log entry: a CR LF, LF or CR inside starts another.
int MemoLinesOf(const std::string& entry)
{
    // Starts at 1 and adds one per break: "a\r\nb" counts 2, "a\n\rb" counts 3, and "a\n" counts
    // 2.
    int n = 1;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        if (entry[i] == '\r') {
            ++n;
            if (i + 1 < entry.size() && entry[i + 1] == '\n')
                ++i;
        } else if (entry[i] == '\n') {
            ++n;
        }
    }
    return n;
}

} // namespace

TServerController::TServerController(TServerDeps deps, IServerView& view)
    : deps_(std::move(deps)), view_(view), log_(deps_.NowText)
{
    if (!deps_.TickMs)
        deps_.TickMs = SteadyMs;
    windowNotice_.SetWake(deps_.Wake);
    countersNotice_.SetWake(deps_.Wake);
    // Every log entry raises the window notice, which wakes the UI thread.
    log_.SetAdded([this] { windowNotice_.Raise(); });
}

TServerController::~TServerController()
{
    Shutdown();
}

std::filesystem::path TServerController::ConfigFile() const
{
    return deps_.WorkDir / std::string(kConfigFileName);
}

std::string TServerController::TitleText(const TServerConfig& config)
{
    std::string title(texts::kTitleWord);
    title += " (" + config.WClientDir + ")";
    if (config.Count > 1) {
        title += " [" + std::to_string(config.Port) + "-" +
                 std::to_string(unsigned(config.Port) + unsigned(config.Count) - 1) + "]";
    }
    return title;
}

std::string TServerController::SizeText(int64_t bytes)
{
    return common::FormatByteSize(bytes, common::ByteSizeStyle::B);
}

void TServerController::Start()
{
    // Start runs only once; later calls do nothing.
    if (started_)
        return;
    started_ = true;
    RemoveStaleServerSaves(deps_.WorkDir);
    // Warnings are collected here but logged after the version lines and the file problems.
    std::vector<std::string> warnings = LoadServerConfig(ConfigFile(), config_, &configRead_);
    if (deps_.ReadLists)
        lists_ = deps_.ReadLists(deps_.WorkDir, log_);
    if (deps_.LoadBlockLists)
        deps_.LoadBlockLists(log_);
    if (deps_.MakeService)
        service_ = deps_.MakeService(config_, log_);
    // Called on request threads, so the callback only raises a notice and leaves the display to
    // Update.
    if (service_)
        service_->WatchCounters([this] { countersNotice_.Raise(); });

    view_.SetPanel(kPanelPort, std::string(texts::kPanelIdle));
    view_.SetPanel(kPanelLoaded, std::string(texts::kPanelStarting));

    log_.AddMainLog(texts::kLogVersion);
    log_.AddMainLog(std::string(texts::kLogDeveloper) + std::string(texts::kDeveloperAddress));
    log_.AddMainLog(texts::kLogProgramName);
    for (const std::string& w : ConfigFileProblems(ConfigFile()))
        log_.AddMainLog(w);
    for (const std::string& w : warnings)
        log_.AddMainLog(w);

    view_.SetTitle(TitleText(config_));

    if (deps_.MakeLoader) {
        TGameLib::TOptions options;
        options.Lists = [this] { return lists_; };
        // Read under the lock because the loader thread calls this while SettingsSaved may replace
        // config_ on the UI thread.
        options.SearchDir = [this] {
            std::lock_guard guard(configLock_);
            return config_.SearchDir;
        };
        options.Log = [this](const std::string& line) { log_.AddMainLog(line); };
        options.LabelShown = [this] { windowNotice_.Raise(); };
        options.BaseDir = deps_.WorkDir;
        loader_ = deps_.MakeLoader(std::move(options));
        // Only the load is requested here; Update starts the service once the loader reports the
        // load has finished.
        if (loader_)
            loader_->RequestLoad();
    }
}

void TServerController::SettingsSaved(const TServerConfig& config, const common::FormValues& read)
{
    // configRead_ is used only on the UI thread, so it needs no lock; config_ is shared with the
    // loader thread.
    configRead_ = read;
    std::lock_guard guard(configLock_);
    config_ = config;
}

bool TServerController::Running() const
{
    return service_ && service_->Running();
}

std::vector<std::string> TServerController::OnlinePeers() const
{
    return service_ ? service_->OnlinePeers() : std::vector<std::string> {};
}

void TServerController::StartService()
{
    // Does nothing without a service or while the service is already running.
    if (!service_ || service_->Running())
        return;
    if (loader_ && loader_->Busy()) {
        // The store is being rebuilt: the timer starts the service once the load has ended.
        log_.AddMainLog(texts::kLogStartWhileLoading);
        return;
    }
    // The store is set before Open, because SetStore is only allowed while the service is stopped.
    service_->SetStore(loader_ ? loader_->Snapshot() : TResourceStore::Empty());
    // When no port could be bound nothing serves: the panel keeps saying so.
    bool opened = service_->Open(config_.Port, config_.Count, config_.MaxBandwidth);
    if (opened) {
        // The counters replace the label as soon as the last display is a second old.
        countersTrail_ = true;
        if (deps_.Wake)
            deps_.Wake();
    }
    view_.SetPanel(kPanelPort, opened ? std::to_string(config_.Port) : std::string(texts::kPanelStopped));
    view_.SetPanel(kPanelLoaded, SizeText(loader_ ? loader_->LoadedBytes() : 0));
    if (deps_.LoadBlockLists)
        deps_.LoadBlockLists(log_);
    if (!opened) {
        std::string ports = std::to_string(config_.Port);
        if (config_.Count > 1)
            ports += "-" + std::to_string(unsigned(config_.Port) + unsigned(config_.Count) - 1);
        log_.AddMainLog(texts::Fill(texts::kLogNoPort, "%s", ports));
        MoveLogLines(); // the line is shown before anyone acts on the failure
        if (deps_.NoPortBound)
            deps_.NoPortBound();
    }
}

void TServerController::StopCommand()
{
    if (!Running())
        return;
    // Block list edits are written before the service stops.
    if (deps_.SaveBlockLists)
        deps_.SaveBlockLists();
    service_->Stop();
    log_.AddMainLog(texts::kLogStopped);
    view_.SetPanel(kPanelPort, std::string(texts::kPanelStopped));
    view_.SetPanel(kPanelLoaded, std::string(texts::kPanelNoBytes));
}

void TServerController::UnloadCommand()
{
    // Serving stops before the loader clears the store.
    StopCommand();
    if (loader_)
        loader_->Clear();
    log_.AddMainLog(texts::kLogUnloaded);
    view_.SetPanel(kPanelLabel, std::string(texts::kPanelUnloaded));
}

void TServerController::LoadCommand()
{
    // Serving stops while the store is rebuilt; Update restarts it once the new load has finished.
    StopCommand();
    if (loader_)
        loader_->RequestLoad();
}

void TServerController::ShowCounters()
{
    view_.SetPanel(kPanelLoaded, SizeText(loader_ ? loader_->LoadedBytes() : 0));
    view_.SetPanel(kPanelRequests, texts::Fill(texts::kPanelRequests, "%d", std::to_string(service_->Requests())));
    view_.SetPanel(kPanelErrors, texts::Fill(texts::kPanelErrors, "%d", std::to_string(service_->Errors())));
    // TakeBytesSecond resets its count, so it is read only once for each display.
    const std::string second = SizeText(service_->TakeBytesSecond());
    view_.SetPanel(kPanelLabel,
                   texts::Fill(texts::Fill(texts::kPanelSent, "%s", second), "%s", SizeText(service_->BytesTotal())));
}

void TServerController::Update()
{
    const uint64_t now = deps_.TickMs();
    // Unsigned milliseconds: with dwSecTime at 0, the first check passes at once.
    if (Running() && now - dwSecTime >= kSecondMs) {
        dwSecTime = now;
        // A second with a change is followed by one more display: it shows the quiet second.
        countersTrail_ = countersNotice_.Take();
        ShowCounters();
    }
    if (now - dwShowTime >= kRefreshMs) {
        dwShowTime = now;
        windowNotice_.Take(); // before the reads: a change made meanwhile raises it again
        if (loader_) {
            if (std::optional<std::string> label = loader_->TakeLoadLabel()) {
                // The service starts before the label is shown, so the label ends up showing last.
                if (loader_->Loaded())
                    StartService();
                view_.SetPanel(kPanelLabel, *label);
            }
        }
        MoveLogLines();
    }
}

std::optional<uint64_t> TServerController::MsUntilUpdate() const
{
    const uint64_t now = deps_.TickMs();
    std::optional<uint64_t> next;
    // A time already passed counts as 0, and the earliest due time is kept.
    auto dueAt = [&](uint64_t at) {
        const uint64_t ms = at > now ? at - now : 0;
        if (!next || ms < *next)
            next = ms;
    };
    // With no notice raised and no trail pending, the result stays empty and the window can go
    // idle.
    if (windowNotice_.Raised())
        dueAt(dwShowTime + kRefreshMs);
    if (Running() && (countersTrail_ || countersNotice_.Raised()))
        dueAt(dwSecTime + kSecondMs);
    return next;
}

void TServerController::MoveLogLines()
{
    std::vector<std::string> lines = log_.TakeLines();
    if (!lines.empty()) {
        view_.AppendLog(lines);
        for (const std::string& line : lines) {
            memoLines_ += MemoLinesOf(line);
            if (deps_.Echo)
                deps_.Echo(line);
        }
    }
    // The whole memo is cleared once it passes kMaxMemoLines: at a count of 2001 the log is
    // cleared and the count starts again at 0.
    if (memoLines_ > kMaxMemoLines)
        ClearMemo();
}

void TServerController::ClearMemo()
{
    view_.ClearLog();
    memoLines_ = 0;
}

void TServerController::Shutdown()
{
    // The service first, so that no request thread reads the store; then the loader.
    service_.reset();
    loader_.reset();
}

} // namespace microdepot
