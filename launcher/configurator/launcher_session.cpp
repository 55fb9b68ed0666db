#include "launcher/configurator/launcher_session.h"

#include "launcher/configurator/game_list.h"
#include "launcher/configurator/process_run.h"

#include <chrono>
#include <ctime>
#include <random>

namespace launchsmith {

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
        std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
        return std::string(text);
    };
    c.Random = [] {
        std::random_device source;
        return std::uniform_int_distribution<std::int32_t>(0, kMaxLauncherRandom)(source);
    };
    return c;
}

TLauncherSession::TLauncherSession(TLauncherSessionDeps deps) : deps_(std::move(deps))
{
    const TLauncherSessionHooks& hooks = deps_.Hooks;
    // HTTP answers come back on the user-interface thread; downloads run on their own.
    requests_ = std::make_unique<THttpRequests>(deps_.Dispatcher, deps_.Timeouts);
    requests_->SetEndedHook(hooks.Wake);
    downloads_ = std::make_unique<TStartThread>(deps_.ProgramDir);

    TListFetchHooks fetchHooks;
    fetchHooks.ShowStatus = hooks.ShowStatus;
    fetchHooks.EnableGenerate = hooks.GenerateEnabled;
    fetchHooks.ListKey = [this] { return ListKeyText(deps_.State.Inputs.Record().sGateLoginKey); };
    fetch_ = std::make_unique<TListFetch>([this] { return deps_.ProgramDir / deps_.State.Lists.ListFileName(); },
                                          modinfo_, std::move(fetchHooks));

    // List requests go over HTTP or, with the list cache on, to the client, which hands every
    // fetched list to the list fetch.
    TListCacheHooks cacheHooks;
    cacheHooks.ShowStatus = hooks.ShowStatus;
    cacheHooks.ShowLatency = hooks.ShowLatency;
    cacheHooks.SyncBoxTicked = hooks.SyncBoxTicked;
    cacheHooks.TimerStarted = hooks.Wake;
    cacheHooks.StartRequest = [this](std::unique_ptr<TServerList> request) {
        requests_->Start(std::move(request), deps_.State.Inputs.Record());
    };
    cacheHooks.FetchResult = [this](TListKind kind, TServerList& sender, const std::string& msg, std::int32_t code) {
        return fetch_->Result(kind, sender, msg, code);
    };
    const auto tickMs = deps_.Clocks.TickMs;
    client_ = std::make_unique<TListCacheClient>(
        deps_.State.Inputs.Record(), deps_.Socket, [tickMs] { return static_cast<std::uint32_t>(tickMs()); },
        deps_.Edition, std::move(cacheHooks));
    requests_->SetListCacheHook([this](std::unique_ptr<TServerList> r) { client_->AcceptRequest(std::move(r)); });

    if (deps_.WithDesigner) {
        TDesignerUpdateDeps d {deps_.State, *requests_, *downloads_, deps_.Prompter};
        d.UnixSeconds = deps_.Clocks.UnixSeconds;
        d.LocalStamp = deps_.Clocks.LocalStamp;
        d.RunAndWait = RunProgramAndWait;
        if (hooks.ShowStatus)
            d.ShowStatus = [show = hooks.ShowStatus](std::string_view text) { show(std::string(text)); };
        d.ShowProgress = hooks.ShowProgress;
        d.SuiteDesigner = deps_.SuiteDesigner;
        d.Post = deps_.Dispatcher;
        designer_ = std::make_unique<TDesignerUpdate>(std::move(d));
    }
}

TLauncherSession::~TLauncherSession()
{
    requests_->SetListCacheHook({});
    requests_.reset(); // joins the requests still running
}

TGenerationDeps TLauncherSession::GenerationDeps()
{
    TGenerationDeps d {deps_.State, *requests_, *downloads_};
    d.Module = [this] {
        return TGeneratorModule {modinfo_.Runtime(), modinfo_.GameType(), modinfo_.Name(), modinfo_.NewEngine()};
    };
    d.TickMs = deps_.Clocks.TickMs;
    d.UnixSeconds = deps_.Clocks.UnixSeconds;
    d.Random = deps_.Clocks.Random;
    d.Post = deps_.Dispatcher;
    return d;
}

void TLauncherSession::Work()
{
    client_->Tick();
    requests_->Reap();
}

std::optional<std::int64_t> TLauncherSession::MsUntilWork() const
{
    if (const auto due = client_->MsUntilDue())
        return static_cast<std::int64_t>(*due);
    return std::nullopt;
}

} // namespace launchsmith
