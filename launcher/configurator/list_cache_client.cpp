#include "launcher/configurator/list_cache_client.h"

#include "common/block_ciphers.h"
#include "common/outside_json.h"
#include "common/text_codec.h"
#include "common/text_helpers.h"
#include "common/token_split.h"
#include "launcher/configurator/answer_text.h"
#include "launcher/configurator/game_list.h"
#include "launcher/launcher_texts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace launchsmith {

namespace {

std::string Printf(std::string_view format, auto... args)
{
    const std::string f(format);
    const int n = std::snprintf(nullptr, 0, f.c_str(), args...);
    if (n <= 0)
        return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, f.c_str(), args...);
    return out;
}

int SlotIndex(TListKind kind)
{
    return kind == TListKind::ModList ? 0 : 1;
}

} // namespace

TListCacheEdition PcListCacheEdition()
{
    TListCacheEdition e;
    e.sPrepareFetch = kStatusPrepareFetch;
    e.FormatLatency = [](std::uint32_t elapsedMs) {
        const double seconds = elapsedMs / 1000.0;
        return Printf(seconds < 3.0 ? kLatencyGood : kLatencySlow, seconds);
    };
    e.boServerLists = true;
    return e;
}

TListCacheEdition CocosListCacheEdition()
{
    TListCacheEdition e;
    e.sPrepareFetch = kStatusPrepareModFetch;
    e.FormatLatency = [](std::uint32_t elapsedMs) {
        return Printf(elapsedMs < 3 ? kCocosLatencyGood : kCocosLatencySlow, static_cast<int>(elapsedMs));
    };
    e.boServerLists = false;
    return e;
}

TListCacheClient::TListCacheClient(const TLauncherConfigRec& rec, TCrossSocket& socket,
                                   std::function<std::uint32_t()> tickCount, TListCacheEdition edition,
                                   TListCacheHooks hooks)
    : rec_(rec),
      socket_(socket),
      tickCount_(std::move(tickCount)),
      edition_(std::move(edition)),
      hooks_(std::move(hooks))
{}

void TListCacheClient::SetOptFileText(std::string text)
{
    // Sent as one line: the file's line breaks are removed.
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    optFileText_ = std::move(text);
}

void TListCacheClient::Show(const std::string& text) const
{
    if (hooks_.ShowStatus)
        hooks_.ShowStatus(text);
}

void TListCacheClient::Arm(Timer& t, std::uint32_t delay)
{
    t.active = true;
    t.due = Now() + delay;
    if (hooks_.TimerStarted)
        hooks_.TimerStarted();
}

bool TListCacheClient::Due(const Timer& t, std::uint32_t now) const
{
    // Wrap-safe comparison of 32-bit ticks.
    return t.active && static_cast<std::int32_t>(now - t.due) >= 0;
}

void TListCacheClient::StartFetch()
{
    tag_ = kRotationFetch;
    Arm(reconnect_, kReconnectDelayMs);
}

TSyncStart TListCacheClient::StartSync(bool windowBusy, bool settingsModified)
{
    if (windowBusy)
        return TSyncStart::Ignored;
    if (settingsModified)
        return TSyncStart::SaveFirst;
    crossReqParams_ = kParamListUpdate;
    tag_ = 0;
    Arm(reconnect_, kReconnectDelayMs);
    Show(std::string(kStatusPrepareSync));
    return TSyncStart::Started;
}

void TListCacheClient::Tick()
{
    const std::uint32_t now = Now();
    if (Due(connectWait_, now))
        ConnectWaitTimer();
    if (Due(reconnect_, now))
        ReconnectTimer();
    if (Due(work_, now))
        WorkTimer();
}

bool TListCacheClient::WorkPending() const
{
    return !recvBuffer_.empty() || frameBuffer_.find('!', frameStart_) != std::string::npos;
}

std::optional<std::uint32_t> TListCacheClient::MsUntilDue() const
{
    const std::uint32_t now = Now();
    std::optional<std::uint32_t> soonest;
    const auto consider = [&](std::uint32_t due) {
        const std::int32_t left = static_cast<std::int32_t>(due - now); // wrap-safe
        const std::uint32_t ms = left > 0 ? static_cast<std::uint32_t>(left) : 0;
        if (!soonest || ms < *soonest)
            soonest = ms;
    };
    if (connectWait_.active)
        consider(connectWait_.due);
    if (reconnect_.active)
        consider(reconnect_.due);
    // Without a connection the work timer does nothing; with one it cuts what arrived, or judges
    // the silence once that has lasted long enough.
    if (work_.active && connected_) {
        if (WorkPending())
            consider(work_.due);
        else if (connectTick_ != 0 && crossReqParams_.empty() && !waitCrossOK_) {
            const std::uint32_t silenceEnds = connectTick_ + kSilenceMs + 1;
            consider(static_cast<std::int32_t>(silenceEnds - work_.due) > 0 ? silenceEnds : work_.due);
        }
    }
    return soonest;
}

void TListCacheClient::ReconnectTimer()
{
    reconnect_.active = false;
    switch (tag_) {
    case kRotationFetch:
        tag_ = 0;
        crossServer_ = rec_.sCrossServer1;
        break;
    case 0:
        tag_ = 1;
        crossServer_ = rec_.sCrossServer1;
        break;
    case 1:
        tag_ = 2;
        crossServer_ = rec_.sCrossServer2;
        break;
    default:
        if (waitCrossOK_) {
            crossReqParams_.clear();
            tag_ = kRotationFetch;
            Arm(reconnect_, kReconnectDelayMs);
            Show(edition_.sPrepareFetch);
        }
        return;
    }

    waitCrossOK_ = false;
    ClearBuffers();
    TListKind kind;
    std::string url;
    if (!rec_.sModListUrl.empty()) {
        kind = TListKind::ModList;
        url = rec_.sModListUrl;
    } else if (edition_.boServerLists) {
        kind = TListKind::ServerList;
        url = rec_.sGameListUrl1;
    } else {
        Arm(work_, kWorkIntervalMs);
        return;
    }
    THttpRequest request {
        url, crossReqParams_, kind == TListKind::ModList,
        [this, kind](const THttpRequest& sender, const THttpAnswer& answer) { ListCallBack(kind, sender, answer); }};
    pendingKind_ = kind;
    if (hooks_.StartRequest)
        call_ = hooks_.StartRequest(std::move(request));
    else
        AcceptRequest(std::move(request));
    Arm(work_, kWorkIntervalMs);
}

void TListCacheClient::AcceptRequest(THttpRequest request)
{
    Slot(pendingKind_) = std::move(request);
    listArrived_[SlotIndex(pendingKind_)] = false;
    ClearBuffers();
    connected_ = false;
    CheckCrossStatus();
}

void TListCacheClient::CheckCrossStatus()
{
    socket_.Close();
    connectWait_.active = false;
    std::string host;
    const std::string portText = common::SplitToken(crossServer_, host, ":");
    const std::int64_t port = common::TextToInt64Def(portText, 0);
    if (host.empty() || port <= 0 || port > 65535)
        return;
    connectHost_ = host;
    connectPort_ = static_cast<std::uint16_t>(port);
    // The connection is opened after a pause, from the timer, so that the window never waits.
    Arm(connectWait_, kConnectWaitMs);
}

void TListCacheClient::ConnectWaitTimer()
{
    if (socket_.Active()) {
        Arm(connectWait_, kConnectWaitMs);
        return;
    }
    connectWait_.active = false;
    socket_.Open(connectHost_, connectPort_);
    const std::uint32_t now = Now();
    connectTick_ = now != 0 ? now : 1; // 0 means "no attempt pending"
    Show(Printf(kStatusConnecting, connectHost_.c_str(), static_cast<int>(connectPort_)));
}

std::string TListCacheClient::RequestText(TListKind kind) const
{
    const THttpRequest* r = Request(kind);
    if (!r)
        return {};
    const std::string file = common::UrlFileName(r->Url);
    std::string text = kind == TListKind::ModList ? "\\ModList\\" + std::to_string(rec_.nChannel) + "\\" +
                                                        std::to_string(rec_.nGameId) + "\\" + file
                                                  : "\\GameList\\" + std::to_string(rec_.nGameId) + "\\" + file;
    if (!r->Params.empty())
        text += "\\" + r->Params;
    return text;
}

std::string TListCacheClient::CreationText(TListKind kind) const
{
    const THttpRequest* r = Request(kind);
    if (!r)
        return {};
    const std::string file = common::UrlFileName(r->Url);
    if (kind == TListKind::ModList)
        return "\\ModList\\" + std::to_string(rec_.nChannel) + "\\" + std::to_string(rec_.nGameId) + "\\" + file +
               "\\" + std::string(kParamListCreate) + "\\" + optFileText_;
    return "\\GameList\\" + std::to_string(rec_.nGameId) + "\\" + file + "\\" + std::string(kParamListCreate) + "\\" +
           rec_.sGateLoginKey;
}

void TListCacheClient::OnConnect()
{
    if (rec_.Fun[kFunListCache] != 1)
        return;
    connected_ = true;
    const std::uint32_t elapsed = Now() - connectTick_;
    if (hooks_.ShowLatency && edition_.FormatLatency)
        hooks_.ShowLatency(edition_.FormatLatency(elapsed));
    if (!socket_.Connected())
        return;
    const TListKind kind = modList_ ? TListKind::ModList : TListKind::ServerList;
    const std::string text = RequestText(kind);
    if (!text.empty())
        socket_.Send(common::Utf8ToGbk(text));
}

void TListCacheClient::OnRead(std::string_view bytes)
{
    // The request has its list: whatever else the peer sends is not read.
    if (listArrived_[SlotIndex(pendingKind_)])
        return;
    if (recvBuffer_.size() + (frameBuffer_.size() - frameStart_) + bytes.size() > kMaxCrossBufferBytes) {
        // A peer that never closes its frame: give up on this answer and go on to the next server.
        DropConnection();
        FailRequest(std::string(kListCacheAnswerTooLong) + ByteLimitText(kMaxCrossBufferBytes) + "仍未结束");
        Arm(reconnect_, kReconnectDelayMs);
        return;
    }
    recvBuffer_.append(bytes);
    // The bytes are cut at the work timer's next period; a due time that lies behind (the timer
    // waited idle, maybe long enough for the clock to wrap) means at once.
    if (work_.active && work_.due - Now() > kWorkIntervalMs)
        work_.due = Now();
}

void TListCacheClient::OnDisconnect()
{
    // What arrived before the close still counts.
    if (connected_)
        ProcessFrames();
    const bool unfinished = frameBuffer_.find('#', frameStart_) != std::string::npos;
    connected_ = false;
    ClearBuffers();
    Show(std::string(kStatusDisconnected));
    if (unfinished) {
        // The answer was cut off: fail it and try the next server.
        FailRequest(std::string(kListCacheAnswerCut));
        Arm(reconnect_, kReconnectDelayMs);
    }
}

void TListCacheClient::OnError(bool whileConnecting)
{
    socket_.Close();
    connected_ = false;
    if (whileConnecting) {
        Show(std::string(kStatusSwitchServer));
        Arm(reconnect_, kReconnectDelayMs);
    }
}

void TListCacheClient::DropConnection()
{
    socket_.Close();
    connected_ = false;
    ClearBuffers();
}

void TListCacheClient::FailRequest(const std::string& reason)
{
    Deliver({}, kHttpFailed, reason);
}

void TListCacheClient::WorkTimer()
{
    if (!connected_) {
        Arm(work_, kWorkIntervalMs);
        return;
    }
    work_.active = false;
    try {
        ProcessFrames();
        const std::uint32_t now = Now();
        if (connectTick_ != 0 && now - connectTick_ > kSilenceMs && crossReqParams_.empty() && !waitCrossOK_) {
            connectTick_ = 0;
            if (hooks_.SyncBoxTicked && hooks_.SyncBoxTicked()) {
                crossReqParams_ = kParamListUpdate;
                tag_ = 0;
                Arm(reconnect_, kReconnectDelayMs);
            }
        }
    } catch (...) {}
    Arm(work_, kWorkIntervalMs);
}

void TListCacheClient::ClearBuffers()
{
    recvBuffer_.clear();
    frameBuffer_.clear();
    frameStart_ = 0;
    ++buffersCleared_;
}

void TListCacheClient::ProcessFrames()
{
    // What was cut is dropped only once it is most of the buffer, so that a pass costs the frames
    // it cuts and not the length of what waits behind them.
    if (frameStart_ > frameBuffer_.size() / 2) {
        frameBuffer_.erase(0, frameStart_);
        frameStart_ = 0;
    }
    frameBuffer_ += recvBuffer_;
    recvBuffer_.clear();
    // The buffer is moved aside while frames are cut, since a callback may start a new exchange.
    std::string work;
    work.swap(frameBuffer_);
    const std::uint64_t cleared = buffersCleared_;
    std::string_view rest = std::string_view(work).substr(frameStart_);
    // The key is derived and scheduled once per pass, on the first list frame: a peer may send
    // thousands of tiny frames, and each would otherwise pay for the whole key set-up.
    std::optional<common::Cfb8Stream> decipher;
    bool keyRead = false;
    for (std::size_t frames = 0;
         frames < kMaxFramesPerPass && rest.size() >= 2 && rest.find('!') != std::string_view::npos; ++frames) {
        const common::Between b = common::ExtractBetweenView(rest, "#", "!");
        const std::string_view payload = b.inner;
        rest = b.rest;
        if (payload.empty()) {
            if (rest.find('!') == std::string_view::npos)
                break;
            continue;
        }
        if (payload.size() == 3) {
            // A status, named as it came: its code may be that of a list or of a failed request
            // (000, 099), and one that is no number reads as status 0.
            const bool number =
                std::all_of(payload.begin(), payload.end(), [](char c) { return c >= '0' && c <= '9'; });
            Deliver({}, common::TextToInt64DefLow32(payload, 0),
                    number ? std::string(kListCacheStatusWords) + std::string(payload)
                           : std::string(kListCacheOddStatus) + "“" + common::PrintableHead(payload, 3) + "”");
        } else if (!AwaitsList(TListKind::ModList) && !AwaitsList(TListKind::ServerList)) {
            // No fetch waits for a list (a synchronisation ignores texts): not deciphered.
            continue;
        } else {
            if (!keyRead) {
                keyRead = true;
                if (const std::string key = ListKeyText(rec_.sGateLoginKey); !key.empty())
                    decipher.emplace(common::CipherKind::Cast256, key);
            }
            bool ok = false;
            std::string plain;
            if (decipher) {
                decipher->Reset();
                plain = decipher->DecryptText(payload, &ok);
            }
            // A list that cannot be deciphered is a failed answer, never an empty list.
            if (!ok)
                Deliver({}, kHttpFailed, std::string(decipher ? kListCacheUndecipherable : kListCacheNoKey));
            else if (plain.empty())
                Deliver({}, kHttpFailed, std::string(kEmptyBodyWords));
            else
                Deliver(plain, kHttpBodyArrived);
        }
        // A callback that started a new exchange emptied the buffers: the rest belonged to the old one.
        if (buffersCleared_ != cleared)
            return;
        // The request has its list: the exchange is over, and what else the peer sent is dropped.
        if (listArrived_[SlotIndex(pendingKind_)]) {
            DropConnection();
            return;
        }
    }
    frameStart_ = static_cast<std::size_t>(rest.data() - work.data());
    frameBuffer_ = std::move(work);
}

bool TListCacheClient::AwaitsList(TListKind kind) const
{
    const THttpRequest* r = Request(kind);
    return r && r->OnAnswer && !listArrived_[SlotIndex(kind)] && r->Params != kParamListUpdate;
}

void TListCacheClient::Deliver(const std::string& bytes, std::int32_t code, const std::string& reason)
{
    for (const TListKind kind : {TListKind::ModList, TListKind::ServerList}) {
        const std::optional<THttpRequest>& slot = Slot(kind);
        if (!slot || !slot->OnAnswer || listArrived_[SlotIndex(kind)])
            continue;
        // One list per request: a peer that sends more cannot make the list file be written again.
        if (code == kHttpBodyArrived && !bytes.empty() && AwaitsList(kind))
            listArrived_[SlotIndex(kind)] = true;
        THttpAnswer answer;
        answer.Code = code;
        answer.Reason = reason;
        answer.FromListCache = true;
        answer.Body = slot->RawBody ? bytes : common::GbkToUtf8(bytes);
        // A copy: the handler may replace the slot.
        const THttpRequest request = *slot;
        request.OnAnswer(request, answer);
    }
}

std::string ListAnswerFailureCause(const std::string& words)
{
    return words.empty() ? std::string(kEmptyBodyWords) : words;
}

namespace {

// A version answer as text: past a byte-order mark in the encoding it names (an editor on Windows
// saves UTF-8 with one), and read as GBK, as the update server's files are, without one.
std::string VersionAnswerText(std::string_view body)
{
    const common::TextEncoding mark = common::DetectByteOrderMark(body);
    if (mark == common::TextEncoding::Gbk)
        return common::GbkToUtf8(body);
    return common::DecodeText(body.substr(common::ByteOrderMark(mark).size()), mark);
}

} // namespace

std::optional<nlohmann::ordered_json> ReadVersionAnswer(const std::string& body, std::int32_t nErrorCode,
                                                        const std::string& reason, std::string_view shownAddress,
                                                        std::string& failure)
{
    std::optional<nlohmann::ordered_json> answer;
    if (nErrorCode == 88 || nErrorCode == kHttpFailed)
        failure = ListFetchFailureDetail(shownAddress, ListAnswerFailureCause(reason));
    else if (IsMarkAndBlanks(body))
        failure = ListFetchFailureDetail(shownAddress, kEmptyBodyWords);
    else if (!(answer = common::ParseOutsideObject<nlohmann::ordered_json>(VersionAnswerText(body))))
        // Quoted from the bytes as they came, as every answer is: read as GBK first, a UTF-8 page
        // would be quoted as characters it never held.
        failure = ListFetchFailureDetail(shownAddress,
                                         AnswerNotWords(kAnswerVersionInfo, AnswerHead(body, kAnswerHeadChars)));
    return answer;
}

void TListCacheClient::ListCallBack(TListKind kind, const THttpRequest& sender, const THttpAnswer& answer)
{
    const std::string& sMsg = answer.Body;
    const std::string& sParams = sender.Params;
    const std::int32_t nErrorCode = answer.Code;
    const bool mod = kind == TListKind::ModList;
    if (sParams != kParamListUpdate) {
        if (hooks_.FetchResult && hooks_.FetchResult(kind, sender, answer))
            waitCrossOK_ = true;
        return;
    }
    if (!UsesListCache(rec_.Fun[kFunListCache], rec_.sModListUrl)) {
        // Over HTTP nothing answers 404 or 200: without this the status would stay at "准备发起同步...".
        std::string text(kStatusSyncNoListCache);
        if (nErrorCode == kHttpBodyArrived && !sMsg.empty())
            text += kSyncListReachable;
        else
            text += std::string(kSyncListUnreachable) +
                    ListFetchFailureDetail(sender.Url, ListAnswerFailureCause(answer.Reason));
        Show(text);
        return;
    }
    if (nErrorCode == 404) {
        if (Slot(kind) && socket_.Connected()) {
            socket_.Send(common::Utf8ToGbk(CreationText(kind)));
            Show(std::string(mod ? kStatusSendModLicence : kStatusSendLicence));
        }
    } else if (nErrorCode == 200) {
        connectTick_ = 0;
        Arm(reconnect_, kReconnectDelayMs);
        if (tag_ == 2) {
            Show(std::string(mod ? kStatusModSyncDone : kStatusSyncDone));
            waitCrossOK_ = true;
        } else {
            Show(std::string(mod ? kStatusModSyncSwitch : kStatusSyncSwitch));
        }
    }
}

} // namespace launchsmith
