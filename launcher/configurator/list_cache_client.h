#pragma once
// The list-cache client: fetches the published server list or module list from the two list-cache
// servers over TCP, and asks them to refresh their copies ("ListUpdate", followed by "ListCreate"
// when a server has none). One state machine serves both editions of the configurator; their
// texts and hooks are parameters. Its timers are deadlines on an injected clock: the owner calls
// Tick() when MsUntilDue() says one is due and after each socket event, whose events arrive on the
// user-interface thread through an injected socket.
#include "launcher/configurator/launcher_config_rec.h"
#include "launcher/configurator/http_request.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace launchsmith {

enum class TListKind { ModList, ServerList };

// Receives the events of a TCrossSocket (on the user-interface thread).
class TCrossSocketEvents {
public:
    virtual ~TCrossSocketEvents() = default;
    virtual void OnConnect() = 0;
    virtual void OnRead(std::string_view bytes) = 0;
    virtual void OnDisconnect() = 0;
    // `whileConnecting`: the connection attempt itself failed.
    virtual void OnError(bool whileConnecting) = 0;
};

// The client socket: non-blocking, events go to the sink it was given. Close() delivers no event.
class TCrossSocket {
public:
    virtual ~TCrossSocket() = default;
    virtual void Open(const std::string& host, std::uint16_t port) = 0;
    virtual void Close() = 0;
    // Connected, or a connection attempt under way.
    virtual bool Active() const = 0;
    virtual bool Connected() const = 0;
    // Writes the bytes unchanged.
    virtual void Send(std::string_view bytes) = 0;
};

// What differs between the editions.
struct TListCacheEdition {
    std::string sPrepareFetch; // shown when a finished synchronisation turns into a fetch
    std::function<std::string(std::uint32_t elapsedMs)> FormatLatency;
    bool boServerLists = true; // without a module-list URL, fetch the server list (PC edition)
};
TListCacheEdition PcListCacheEdition();
TListCacheEdition CocosListCacheEdition();

struct TListCacheHooks {
    std::function<void(const std::string&)> ShowStatus;
    std::function<void(const std::string&)> ShowLatency;
    // Starts a request: over HTTP, or handed back to AcceptRequest (THttpRequests::Start with the
    // list-cache hook set to AcceptRequest). Empty: always the list cache.
    std::function<THttpCall(THttpRequest)> StartRequest;
    // The list-cache group box's check box.
    std::function<bool()> SyncBoxTicked;
    // A fetch result (not a synchronisation answer); true when a list arrived and was taken.
    std::function<bool(TListKind kind, const THttpRequest& sender, const THttpAnswer& answer)> FetchResult;
    // A timer was started: the owner's wake-up may have to come sooner.
    std::function<void()> TimerStarted;
};

// Rotation steps held by the reconnect timer.
inline constexpr int kRotationFetch = 583;
inline constexpr std::uint32_t kReconnectDelayMs = 1000;
inline constexpr std::uint32_t kConnectWaitMs = 1000;
inline constexpr std::uint32_t kWorkIntervalMs = 10;
inline constexpr std::uint32_t kSilenceMs = 5000;
// Bytes of received text that may wait for the end of a frame; a peer that sends more without
// closing it is cut off.
inline constexpr std::size_t kMaxCrossBufferBytes = 4u << 20;
// Frames cut per pass of the work timer: a peer may send a million tiny frames at once, and the
// window must stay responsive; the rest waits for the next pass.
inline constexpr std::size_t kMaxFramesPerPass = 256;

enum class TSyncStart { Ignored, SaveFirst, Started };

// Why a list request gave no list: the words of the HTTP worker or of the list-cache exchange (which
// names every status), else an empty answer.
std::string ListAnswerFailureCause(const std::string& words);

// A version file's answer (`body`: its bytes as they came, read as GBK) as a JSON object. Nothing
// when the request failed, the answer is only a byte-order mark and blanks (empty), or it is not a
// JSON object (a web host's page, a cut file); `failure` then holds what the failed status adds:
// `shownAddress` and the cause, with the answer's first characters (AnswerHead) when one came.
std::optional<nlohmann::ordered_json> ReadVersionAnswer(const std::string& body, std::int32_t nErrorCode,
                                                        const std::string& reason, std::string_view shownAddress,
                                                        std::string& failure);

class TListCacheClient final : public TCrossSocketEvents {
public:
    // The record, socket and clock must outlive the client; so must every request's owner, since
    // requests call back into the client.
    TListCacheClient(const TLauncherConfigRec& rec, TCrossSocket& socket, std::function<std::uint32_t()> tickCount,
                     TListCacheEdition edition, TListCacheHooks hooks);

    // The fetch at start-up: the reconnect timer with the fetch step.
    void StartFetch();
    // "通知缓存服务器同步列表". Ignored while the window waits for a version request or a download;
    // SaveFirst: the window shows kMsgSaveSettingsFirst.
    TSyncStart StartSync(bool windowBusy, bool settingsModified);
    // The list-cache path of THttpRequests::Start: keeps the request and connects.
    void AcceptRequest(THttpRequest request);
    // Server-list and module-list result callbacks (also for results that came over HTTP).
    void ListCallBack(TListKind kind, const THttpRequest& sender, const THttpAnswer& answer);
    // Runs whatever timer is due.
    void Tick();
    // Milliseconds until Tick() has something to do (0: now); nothing while only an event can
    // bring work. The work timer counts only while it has received bytes or a silence to judge.
    std::optional<std::uint32_t> MsUntilDue() const;

    // The full text of Opt.txt, sent with a module list's creation request.
    void SetOptFileText(std::string text);

    void OnConnect() override;
    void OnRead(std::string_view bytes) override;
    void OnDisconnect() override;
    void OnError(bool whileConnecting) override;

    int Tag() const { return tag_; }
    bool WaitCrossOK() const { return waitCrossOK_; }
    const std::string& CrossReqParams() const { return crossReqParams_; }
    const std::string& CrossServer() const { return crossServer_; }
    bool CrossConnected() const { return connected_; }
    std::uint32_t ConnectTick() const { return connectTick_; }
    bool ReconnectTimerActive() const { return reconnect_.active; }
    bool WorkTimerActive() const { return work_.active; }
    const THttpRequest* ModListRequest() const { return Request(TListKind::ModList); }
    const THttpRequest* ServerListRequest() const { return Request(TListKind::ServerList); }
    // The request text of a kind, with its parameter when it has one ("" without that request).
    std::string RequestText(TListKind kind) const;
    std::string CreationText(TListKind kind) const;

private:
    struct Timer {
        bool active = false;
        std::uint32_t due = 0;
    };
    std::uint32_t Now() const { return tickCount_(); }
    void Arm(Timer& t, std::uint32_t delay);
    bool Due(const Timer& t, std::uint32_t now) const;
    // Bytes received or frames left over that the work timer has not cut yet.
    bool WorkPending() const;
    void ReconnectTimer();
    void WorkTimer();
    void CheckCrossStatus();
    void ConnectWaitTimer();
    void ProcessFrames();
    void ClearBuffers();
    // `reason`: what came instead of a list, in the user's words ("" with a list).
    void Deliver(const std::string& text, std::int32_t code, const std::string& reason = {});
    // A fetch (no "ListUpdate") that has not had its list text yet.
    bool AwaitsList(TListKind kind) const;
    void FailRequest(const std::string& reason);
    void DropConnection();
    void Show(const std::string& text) const;
    std::optional<THttpRequest>& Slot(TListKind kind) { return kind == TListKind::ModList ? modList_ : serverList_; }
    const THttpRequest* Request(TListKind kind) const
    {
        const std::optional<THttpRequest>& r = kind == TListKind::ModList ? modList_ : serverList_;
        return r ? &*r : nullptr;
    }

    const TLauncherConfigRec& rec_;
    TCrossSocket& socket_;
    std::function<std::uint32_t()> tickCount_;
    TListCacheEdition edition_;
    TListCacheHooks hooks_;
    std::string optFileText_;

    int tag_ = kRotationFetch;
    bool waitCrossOK_ = false;
    std::string crossReqParams_;
    std::string crossServer_;
    std::string recvBuffer_; // GBK bytes as received
    std::string frameBuffer_;
    std::size_t frameStart_ = 0; // bytes of frameBuffer_ already cut
    std::uint64_t buffersCleared_ = 0; // counts ClearBuffers, so a pass sees a callback's reset
    bool connected_ = false;
    std::uint32_t connectTick_ = 0;
    std::optional<THttpRequest> modList_;
    std::optional<THttpRequest> serverList_;
    // The last list request sent over HTTP: its answer never outlives the client.
    THttpCall call_;
    TListKind pendingKind_ = TListKind::ServerList;
    // Per kind: the request in the slot has had its list text; further frames are not delivered.
    bool listArrived_[2] = {false, false};

    Timer reconnect_;
    Timer work_;
    Timer connectWait_;
    std::string connectHost_;
    std::uint16_t connectPort_ = 0;
};

} // namespace launchsmith
