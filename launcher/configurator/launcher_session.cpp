/*
 * Builds one configurator session around an event loop and an optional notice sink. It creates the
 * HTTP requests and the downloader, the list fetch and the list cache client that hands fetched
 * lists to it, and, when asked, the designer update. Hooks reach the other objects through `this`
 * at call time, and list requests go from the requests to the cache client. The loop drives the
 * session by calling Work whenever MsUntilWork says something is due.
 */
#include "launcher/configurator/launcher_session.h"
#include "launcher/configurator/own_files.h"

#include "launcher/configurator/game_list.h"
#include "launcher/configurator/process_run.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>

namespace launchsmith {

// TickMs uses the steady clock, so it never steps back with wall-clock changes.
TSessionClocks SystemClocks()
{
    TSessionClocks c;
    c.TickMs = [] {
        using namespace std::chrono;
        return static_cast<std::int64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    c.UnixSeconds = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    c.LocalStamp = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        char text[16] = {};
        // "%Y%m%d%H%M%S" gives 14 characters, which fit in 16 together with the terminator.
        std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
        return std::string(text);
    };
    c.Random = [] {
        // A new random_device is made for each call, and the distribution includes both 0 and
        // kMaxLauncherRandom.
        std::random_device source;
        return std::uniform_int_distribution<std::int32_t>(0, kMaxLauncherRandom)(source);
    };
    return c;
}

TLauncherSession::TLauncherSession(TLauncherSessionDeps deps) : deps_(std::move(deps))
{
    TSessionLoop& loop = deps_.Loop;
    ISessionNotices* notices = deps_.Notices;
    // Every hook checks notices first, so a session without notices runs silently.
    const auto status = [notices](std::string_view text) {
        if (notices)
            notices->ShowStatus(text);
    };
    // HTTP requests run on the loop; the downloader runs on its own thread and posts its news.
    requests_ = std::make_unique<THttpRequests>(deps_.Timeouts);
    // These lambdas keep a reference to the loop, so the loop must outlive requests_, downloads_
    // and client_.
    requests_->SetWatcher([&loop](int socket, TSocketInterest interest) { loop.WatchSocket(socket, interest); });
    requests_->SetWake([&loop] { loop.Wake(); });
    downloads_ = std::make_unique<TDownloader>(
        deps_.State.ProgramDir(), [&loop](std::function<void()> task) { loop.Post(std::move(task)); },
        TDownloadTiming {}, deps_.Timeouts);

    TListFetchHooks fetchHooks;
    fetchHooks.ShowStatus = status;
    fetchHooks.EnableGenerate = [notices] {
        if (notices)
            notices->ListArrived();
    };
    // The gate login key is read on each call, so edits to the identity apply to the next list.
    fetchHooks.ListKey = [this] { return ListKeyText(deps_.State.Inputs.Record().sGateLoginKey); };
    fetchHooks.ListFileSeen = &deps_.State.ListFileSeen;
    fetchHooks.ListFileRefusal = [this](const std::string& name) { return ListFileNameRefusal(deps_.State, name); };
    // The list file path is recomputed on each call, so a changed list file name takes effect
    // without rebuilding.
    fetch_ =
        std::make_unique<TListFetch>([this] { return deps_.State.ProgramDir() / deps_.State.Lists.ListFileName(); },
                                     modinfo_, std::move(fetchHooks));

    // List requests go over HTTP or, with the list cache on, to the client, which hands every
    // fetched list to the list fetch.
    TListCacheHooks cacheHooks;
    cacheHooks.ShowStatus = status;
    cacheHooks.ShowLatency = [notices](const std::string& text) {
        if (notices)
            notices->ShowLatency(text);
    };
    cacheHooks.SyncBoxTicked = [notices] { return notices && notices->SyncBoxTicked(); };
    cacheHooks.TimerStarted = [&loop] { loop.Wake(); };
    cacheHooks.StartRequest = [this](THttpRequest request) {
        return requests_->Start(std::move(request), deps_.State.Inputs.Record());
    };
    cacheHooks.FetchResult = [this](TListKind kind, const THttpRequest& sender, const THttpAnswer& answer) {
        return fetch_->Result(kind, sender, answer);
    };
    const auto tickMs = deps_.Clocks.TickMs;
    // The tick is cut to 32 bits, so the client's clock wraps after 2^32 milliseconds.
    client_ = std::make_unique<TListCacheClient>(
        deps_.State.Inputs.Record(), loop.Socket(), [tickMs] { return static_cast<std::uint32_t>(tickMs()); },
        deps_.Edition, std::move(cacheHooks));
    // Set only after client_ exists, because the hook forwards each list request to it.
    requests_->SetListCacheHook([this](THttpRequest r) { client_->AcceptRequest(std::move(r)); });

    // Without the designer, Busy falls back on the downloader alone.
    if (deps_.WithDesigner) {
        TDesignerUpdateDeps d {deps_.State, *requests_, *downloads_, deps_.Prompter};
        d.UnixSeconds = deps_.Clocks.UnixSeconds;
        d.LocalStamp = deps_.Clocks.LocalStamp;
        d.RunAndWait = RunProgramAndWait;
        d.ShowStatus = status;
        d.ShowProgress = [notices](std::int64_t position, std::int64_t total) {
            if (notices)
                notices->ShowProgress(position, total);
        };
        d.SuiteDesigner = deps_.SuiteDesigner;
        d.BusyChanged = [notices] {
            if (notices)
                notices->DownloadBusyChanged();
        };
        designer_ = std::make_unique<TDesignerUpdate>(std::move(d));
    }
}

TLauncherSession::~TLauncherSession()
{
    // requests_ is reset inside the body while client_ is still alive, so callbacks from abandoned
    // requests still find it.
    requests_->SetListCacheHook({});
    requests_.reset(); // abandons the requests still running: they call back into the client
}

TWindowBusy TLauncherSession::Busy() const
{
    if (designer_)
        return designer_->WindowBusy();
    return downloads_->Running() ? TWindowBusy::Downloading : TWindowBusy::Idle;
}

TGenerationDeps TLauncherSession::GenerationDeps()
{
    TGenerationDeps d {deps_.State, *requests_, *downloads_};
    // The module is read when the generator opens, not now. The lambda captures this, so the
    // session must outlive the generation, and ChooseOutput is not set here.
    d.Module = [this] {
        return TGeneratorModule {modinfo_.Runtime(), modinfo_.GameType(), modinfo_.Name(), modinfo_.NewEngine()};
    };
    d.TickMs = deps_.Clocks.TickMs;
    d.UnixSeconds = deps_.Clocks.UnixSeconds;
    d.Random = deps_.Clocks.Random;
    return d;
}

void TLauncherSession::Work()
{
    // The client ticks first, and then the requests do their socket work.
    client_->Tick();
    requests_->Work();
}

std::optional<std::int64_t> TLauncherSession::MsUntilWork() const
{
    // Gives the nearer of the two deadlines, or nothing when neither is due. For example, a client
    // due in 200 ms and requests due in 50 ms give 50.
    std::optional<std::int64_t> ms;
    if (const auto due = client_->MsUntilDue())
        ms = static_cast<std::int64_t>(*due);
    if (const auto due = requests_->MsUntilDue())
        ms = ms ? std::min(*ms, *due) : *due;
    return ms;
}

} // namespace launchsmith
