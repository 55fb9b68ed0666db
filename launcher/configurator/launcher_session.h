#pragma once
// What a configurator works with besides its pages: the HTTP requests, the downloader, the
// module information, the list fetch, the list-cache client and (PC edition) the designer update,
// wired to one another once. Each program's application object owns one session; an event loop
// (TSessionLoop) hands it the socket's events and the HTTP answers, and wakes it at its own
// deadlines: nothing polls it.
#include "launcher/configurator/designer_update.h"
#include "launcher/configurator/downloader.h"
#include "launcher/configurator/http_request.h"
#include "launcher/configurator/launcher_generation.h"
#include "launcher/configurator/list_cache_client.h"
#include "launcher/configurator/list_fetch.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/configurator/modinfo.h"
#include "launcher/configurator/prompter.h"
#include "launcher/configurator/window_busy.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace launchsmith {

class TLauncherSession;

// What runs a session on the program's event loop: the list-cache socket, the sockets of the HTTP
// requests, the hand-over of the downloader's news to the user-interface thread and the wake-ups at
// the session's deadlines. The programs use Qt's (TQtSessionLoop); tests can run one by hand.
class TSessionLoop {
public:
    virtual ~TSessionLoop() = default;
    virtual TCrossSocket& Socket() = 0;
    // Runs `task` later on the user-interface thread, then lets the session work; any thread.
    virtual void Post(std::function<void()> task) = 0;
    // The session to drive from now on (null: none). Its socket's events go to its list-cache
    // client, its watched sockets' readiness to its HTTP requests; after every event and posted
    // task, and at MsUntilWork(), it calls Work().
    virtual void Drive(TLauncherSession* session) = 0;
    // The session's next deadline may have moved: look again soon. Any thread.
    virtual void Wake() = 0;
    // An HTTP request's socket is to be watched for `interest` (None: no longer).
    virtual void WatchSocket(int socket, TSocketInterest interest) = 0;
};

// Time and chance as the session reads them; tests inject their own.
struct TSessionClocks {
    std::function<std::int64_t()> TickMs; // monotonic milliseconds
    std::function<std::int64_t()> UnixSeconds;
    std::function<std::string()> LocalStamp; // local time as "yyyyMMddHHmmss"
    std::function<std::int32_t()> Random; // 0..kMaxLauncherRandom
};
TSessionClocks SystemClocks();

// What the session tells the program, on the user-interface thread.
class ISessionNotices {
public:
    virtual ~ISessionNotices() = default;
    virtual void ShowStatus(std::string_view text) = 0;
    virtual void ShowLatency(std::string_view text) = 0;
    virtual void ShowProgress(std::int64_t position, std::int64_t total) = 0;
    // The list-cache group box's check box.
    virtual bool SyncBoxTicked() const = 0;
    // A list or module list arrived: "生成登录器" may be used from now on.
    virtual void ListArrived() = 0;
    // The designer update's download began or ended (its stop is offered while it runs).
    virtual void DownloadBusyChanged() {}
};

struct TLauncherSessionDeps {
    // The program folder (State.ProgramDir()) is where downloads land and where a fetched server
    // list replaces the list file (Lists.ListFileName(), taken at each fetch: the plain set-up names
    // it after list URL 1).
    TMakerState& State;
    TSessionLoop& Loop; // its socket is the list-cache connection; its events go to ListCache()
    IPrompter& Prompter;
    ISessionNotices* Notices = nullptr; // null: nobody is told
    TListCacheEdition Edition {};
    TSessionClocks Clocks = SystemClocks();
    THttpTimeouts Timeouts {};
    // PC edition: bring the interface designer up to date and start it. `SuiteDesigner` is the
    // suite's own designer beside this program (empty: none).
    bool WithDesigner = false;
    std::filesystem::path SuiteDesigner {};
};

class TLauncherSession {
public:
    explicit TLauncherSession(TLauncherSessionDeps deps);
    // Running requests are cancelled and joined first: they call back into the client.
    ~TLauncherSession();
    TLauncherSession(const TLauncherSession&) = delete;
    TLauncherSession& operator=(const TLauncherSession&) = delete;

    THttpRequests& Requests() { return *requests_; }
    TListCacheClient& ListCache() { return *client_; }
    // Null without the designer update.
    TDesignerUpdate* Designer() { return designer_.get(); }
    const TSessionClocks& Clocks() const { return deps_.Clocks; }

    bool DownloadRunning() const { return downloads_->Running(); }
    // What keeps the main window's commands waiting: the designer update's version request, or a
    // download run (the designer update's or the generator's). Every command reads this.
    TWindowBusy Busy() const;
    // "通知缓存服务器同步列表". SaveFirst: the window shows kMsgSaveSettingsFirst; Ignored: Busy().
    TSyncStart StartSync(bool settingsModified)
    {
        return client_->StartSync(Busy() != TWindowBusy::Idle, settingsModified);
    }
    // The generation's dependencies: this session's requests, downloader, module and clocks; the
    // output chooser is left to the owner.
    TGenerationDeps GenerationDeps();

    // Whatever is due: the list-cache timers and the HTTP requests' deadline. Harmless when nothing
    // is due.
    void Work();
    // Milliseconds until Work() has something to do (0: now); nothing while only an event (a socket
    // event, an HTTP answer, a command) can bring work.
    std::optional<std::int64_t> MsUntilWork() const;

private:
    TLauncherSessionDeps deps_;
    TModinfo modinfo_;
    std::unique_ptr<TDownloader> downloads_;
    std::unique_ptr<TListFetch> fetch_;
    std::unique_ptr<TListCacheClient> client_;
    std::unique_ptr<TDesignerUpdate> designer_;
    // Declared last: its requests call back into the client and the designer update, so it goes first.
    std::unique_ptr<THttpRequests> requests_;
};

} // namespace launchsmith
