/*
 * Drives launcher generation from the update server's version lists through to the built launcher.
 * Open resets everything and calls Refresh, which asks for the version file. VersionsAnswered
 * picks the template build and the kernel list. Generate asks for the chosen kernel's version,
 * KernelVersionAnswered queues the template and kernel downloads, DownloadChanged follows the
 * download thread, and BuildLauncher packs the result. Progress is tracked in state_ and reported
 * through the optional notices_ callbacks. Late answers are dropped through a shared pointer to
 * this object, which the destructor nulls, and a request serial that every request and StopWork
 * raise.
 */
#include "launcher/configurator/build_login.h"

#include "common/ascii_case.h"
#include "common/outside_json.h"
#include "common/text_helpers.h"
#include "launcher/configurator/download_proof.h"

#include <nlohmann/json.hpp>

namespace launchsmith {
namespace {

using Json = nlohmann::ordered_json;

// A string member comes back as it is, a missing or null member as empty text, and any other value
// as its JSON dump: the number 12 gives "12".
std::string Text(const Json& j, const char* key)
{
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// The pointer points into j and is valid only while j lives; it is null when the member is missing
// or is not an array.
const Json* ArrayMember(const Json& j, const char* key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? &*it : nullptr;
}

} // namespace

// self_ owns a pointer back to this object, and callbacks keep only a weak_ptr to it. After the
// destructor sets the pointer to null, a callback that still locks it finds null and returns.
TLauncherGeneration::TLauncherGeneration(TGenerationDeps deps)
    : deps_(std::move(deps)), self_(std::make_shared<TLauncherGeneration*>(this))
{}

TLauncherGeneration::~TLauncherGeneration()
{
    // Stops the requests and the download listener before the back pointer is cleared, so nothing
    // is delivered during destruction.
    StopWork();
    *self_ = nullptr;
}

// Generation is allowed only in a state outside the five listed, and only while the download
// thread is not running.
bool TLauncherGeneration::GenerateEnabled() const
{
    switch (state_) {
    case TGenerationState::Idle:
    case TGenerationState::FetchingVersions:
    case TGenerationState::FetchingKernel:
    case TGenerationState::Downloading:
    case TGenerationState::Building: return false;
    default: return !deps_.Downloads.Running();
    }
}

// FetchingVersions and Idle still allow a refresh. A new request raises the serial, so the earlier
// answer is dropped.
bool TLauncherGeneration::RefreshEnabled() const
{
    return state_ != TGenerationState::FetchingKernel && state_ != TGenerationState::Downloading &&
           state_ != TGenerationState::Building;
}

void TLauncherGeneration::Enter(TGenerationState state)
{
    state_ = state;
    if (notices_.StateChanged)
        notices_.StateChanged(state);
}

void TLauncherGeneration::ShowStatus(std::string_view text) const
{
    if (notices_.Status)
        notices_.Status(text);
}

void TLauncherGeneration::ShowProgress(std::int64_t position, std::int64_t total) const
{
    if (notices_.Progress)
        notices_.Progress(position, total);
}

void TLauncherGeneration::Message(std::string_view text) const
{
    if (notices_.Message)
        notices_.Message(text, kBuildCaption);
}

void TLauncherGeneration::Request(std::string url, std::string params, TAnswer answer)
{
    auto request = std::make_unique<TServerList>(std::move(url), std::move(params), true);
    std::weak_ptr<TLauncherGeneration*> weak = self_;
    // Only the answer to the latest request gets through; the serial check in the callback
    // compares against this value.
    const std::uint64_t serial = ++requestSerial_;
    request->Callback = [weak, serial, answer](TServerList&, const std::string& body, const std::string& params,
                                               std::int32_t errorCode, bool) {
        auto self = weak.lock();
        if (!self || !*self || (*self)->requestSerial_ != serial)
            return; // the generation is gone, or a later request or a cancel replaced this one
        ((**self).*answer)(body, params, errorCode);
    };
    deps_.Requests.Resume(std::move(request));
}

void TLauncherGeneration::Open()
{
    StopWork();
    // Set directly rather than through Enter, so no StateChanged notice is sent for Idle; Refresh
    // enters FetchingVersions right after.
    state_ = TGenerationState::Idle;
    module_ = deps_.Module ? deps_.Module() : TGeneratorModule {};
    makeUpdate_ = false;
    // Half of INT64_MIN keeps now - lastRefreshMs_ from overflowing. With now = 0 the difference
    // is about 4.6e18, far above any interval.
    lastRefreshMs_ = INT64_MIN / 2; // the first refresh of an opening is never too fast
    loginVersion_.clear();
    loginBuild_.clear();
    loginResVer_.clear();
    loginUpdate_.clear();
    clientVersion_.clear();
    clientBuild_.clear();
    clientCdn_.clear();
    clientVersions_.clear();
    lastBuild_ = {};
    selectedKernel_ = -1;
    // KernelsChanged is sent only when there were entries to clear.
    if (!kernelEntries_.empty()) {
        kernelEntries_.clear();
        if (notices_.KernelsChanged)
            notices_.KernelsChanged();
    }

    const TLauncherConfigRec& rec = deps_.State.Inputs.Record();
    caption_ = std::string(kGeneratorCaption);
    makeUpdateEnabled_ = rec.nChannel != 0;
    const TGeneratorModule& m = module_;
    // The caption gets the module name only when Runtime is nonzero and GameType is 1, 2, 4 or 5.
    // In every other case kGeneratorCaption stays.
    if (m.Runtime != 0) {
        const char* format = nullptr;
        switch (m.GameType) {
        case 1: format = "岚2登陆器生成["; break;
        case 2: format = "岚3登陆器生成["; break;
        case 4: format = "25D登陆器生成["; break;
        case 5: format = "仙侠登陆器生成["; break;
        default: break;
        }
        if (format)
            caption_ = std::string(format) + m.Name + "]";
    }
    for (std::size_t i = 0; i < checkedParts_.size(); ++i)
        checkedParts_[i] = !makeNewLogin_ || i < 3;
    Refresh();
}

void TLauncherGeneration::Refresh()
{
    if (!RefreshEnabled())
        return;
    const std::int64_t now = deps_.TickMs();
    // A refresh within kRefreshIntervalMs of the last accepted one only shows a status.
    // lastRefreshMs_ moves only when a refresh is accepted.
    if (now - lastRefreshMs_ < kRefreshIntervalMs) {
        ShowStatus(kStatusRefreshTooFast);
        return;
    }
    lastRefreshMs_ = now;
    clientVersions_.clear();
    loginVersion_.clear();
    loginBuild_.clear();
    loginResVer_.clear();
    loginUpdate_.clear();
    // The seconds value makes the URL differ from one second to the next.
    Request(UpdateBaseUrl() + "/client/BuildLogin/version.dat?v=" + std::to_string(deps_.UnixSeconds()), "",
            &TLauncherGeneration::VersionsArrived);
    ShowStatus(kStatusGettingVersions);
    Enter(TGenerationState::FetchingVersions);
}

void TLauncherGeneration::VersionsArrived(const std::string& body, const std::string&, std::int32_t errorCode)
{
    VersionsAnswered(body, errorCode);
}

void TLauncherGeneration::VersionsAnswered(const std::string& body, std::int32_t errorCode)
{
    // Only code 88 and kHttpFailed count as failure; any other code goes on to parsing the body.
    if (errorCode == 88 || errorCode == kHttpFailed) {
        ShowStatus(WithUpdateServer(kStatusTemplateVersionFailed, UpdateBaseUrl()));
        Enter(TGenerationState::Failed);
        return;
    }
    const std::optional<Json> answer = common::ParseOutsideObject<Json>(body);
    if (!answer) {
        // Ignored: the lists stay as the refresh left them.
        Enter(TGenerationState::Ready);
        return;
    }
    const Json& doc = *answer;
    const TLauncherConfigRec& rec = deps_.State.Inputs.Record();

    // The launcher template.
    if (rec.Fun[kFunWhiteList] == 1) {
        // The top-level values are defaults. The first list entry whose maketool is among the
        // accepted names replaces them, in list order, not in the order of accepted.
        loginVersion_ = Text(doc, "version");
        loginBuild_ = Text(doc, "build");
        loginResVer_ = Text(doc, "resVer");
        if (const Json* list = ArrayMember(doc, "white-list")) {
            loginUpdate_.clear();
            std::vector<std::pair<std::string, bool>> accepted; // maketool, gives "update"
            // For example, in plain mode with nStartTime at or past kNewListStartTime, "v3.1-lq2"
            // is accepted, and because its flag is true its "update" value is taken too.
            if (PlainMode()) {
                const std::string s = rec.nStartTime >= kNewListStartTime ? "-lq2" : "";
                accepted = {
                    {"v3.1" + s, true}, {"v3.0" + s, true}, {"v2.3" + s, true}, {"v2.2", false}, {"v2.1", false}};
            } else {
                const std::string s = module_.GameType == 2 ? "-lq3" : "";
                accepted = {{"v3.1" + s, false}, {"v3.0" + s, false}, {"v2.3" + s, false},
                            {"v2.2", false},     {"v2.1", false},     {"v2.0", false}};
            }
            for (const Json& e : *list) {
                if (!e.is_object())
                    continue;
                const std::string tool = Text(e, "maketool");
                auto hit =
                    std::find_if(accepted.begin(), accepted.end(), [&](const auto& a) { return a.first == tool; });
                if (hit == accepted.end())
                    continue;
                loginVersion_ = Text(e, "version");
                loginBuild_ = Text(e, "build");
                loginResVer_ = Text(e, "resVer");
                if (hit->second)
                    loginUpdate_ = Text(e, "update");
                break;
            }
        }
    } else {
        // Without the white-list function the "2"-suffixed members are the defaults, and only a
        // "v3.1-lq2" or "v3.0-lq2" entry overrides them.
        loginVersion_ = Text(doc, "version2");
        loginBuild_ = Text(doc, "build2");
        loginResVer_ = Text(doc, "resVer2");
        if (const Json* list = ArrayMember(doc, "no-white-list")) {
            for (const Json& e : *list) {
                if (!e.is_object())
                    continue;
                const std::string tool = Text(e, "maketool");
                if (tool == "v3.1-lq2" || tool == "v3.0-lq2") {
                    loginVersion_ = Text(e, "version");
                    loginBuild_ = Text(e, "build");
                    loginResVer_ = Text(e, "resVer");
                    break;
                }
            }
        }
    }

    // The kernel list of the edition.
    const char* baseKey = nullptr;
    const char* suffixKey = nullptr;
    if (PlainMode()) {
        const bool newer = rec.nStartTime >= kNewListStartTime;
        baseKey = newer ? "resURL-sole-pcv2" : "resURL-sole-pc";
        suffixKey = newer ? "suffix-sole-pcv2" : "suffix-sole-pc";
    } else if (rec.nUIVersion == 1) {
        baseKey = "resURL-twin176-pc";
        suffixKey = "suffix-twin176-pc";
    } else if (rec.nUIVersion == 2) {
        baseKey = module_.NewEngine ? "resURL-lua-pc" : "resURL-pc";
        suffixKey = module_.NewEngine ? "suffix-lua-pc" : "suffix-pc";
    }
    if (suffixKey) {
        if (const Json* suffixes = ArrayMember(doc, suffixKey)) {
            clientCdn_ = Text(doc, baseKey);
            for (const Json& e : *suffixes) {
                const std::string name = e.is_string() ? e.get<std::string>() : std::string();
                // Empty names, names starting with ';' and non-string entries are skipped.
                if (name.empty() || name.front() == ';')
                    continue;
                // A base B and a name N give the version URL B + N + "/version.dat".
                clientVersions_.push_back({name, clientCdn_ + name + "/version.dat"});
            }
        }
    }
    ShowStatus(kStatusReady);
    FillKernelEntries();
    Enter(TGenerationState::Ready);
}

void TLauncherGeneration::FillKernelEntries()
{
    kernelEntries_.clear();
    selectedKernel_ = -1;
    for (std::size_t i = 0; i < clientVersions_.size(); ++i) {
        kernelEntries_.push_back(clientVersions_[i].name);
        // Names are compared in ASCII upper case. With several matches the last one wins; with
        // none, the last entry is picked; with an empty list, -1 remains.
        if (common::ToUpperAscii(clientVersions_[i].name) == common::ToUpperAscii(kDefaultKernelName))
            selectedKernel_ = static_cast<int>(i);
    }
    if (selectedKernel_ < 0 && !kernelEntries_.empty())
        selectedKernel_ = static_cast<int>(kernelEntries_.size()) - 1;
    if (notices_.KernelsChanged)
        notices_.KernelsChanged();
}

void TLauncherGeneration::SelectKernel(int index)
{
    // Any index out of range becomes -1, which Generate then refuses.
    selectedKernel_ = index >= 0 && index < static_cast<int>(kernelEntries_.size()) ? index : -1;
}

void TLauncherGeneration::Generate(bool makeUpdate)
{
    if (!GenerateEnabled())
        return;
    // Refused before anything is downloaded: the launcher could not open its own layout.
    if (checkedParts_[kCheckLayout])
        if (auto refusal = LayoutPassPhraseRefusal(deps_.State.Settings.GuiPassword())) {
            Message(*refusal);
            return;
        }
    // Also refuses when Refresh has emptied the lists since the kernel was chosen.
    if (selectedKernel_ < 0 || selectedKernel_ >= static_cast<int>(clientVersions_.size())) {
        Message(WithUpdateServer(kMsgNoKernelList, UpdateBaseUrl()));
        return;
    }
    makeUpdate_ = makeUpdate;
    deps_.Downloads.ClearQueue();
    const TClientVersionItem& item = clientVersions_[static_cast<std::size_t>(selectedKernel_)];
    // The kernel name travels as the request's params and comes back as kernelName in the answer.
    Request(item.URL + "?v=" + std::to_string(deps_.UnixSeconds()), item.name,
            &TLauncherGeneration::KernelVersionArrived);
    Enter(TGenerationState::FetchingKernel);
}

void TLauncherGeneration::KernelVersionArrived(const std::string& body, const std::string& params,
                                               std::int32_t errorCode)
{
    KernelVersionAnswered(body, params, errorCode);
}

void TLauncherGeneration::KernelVersionAnswered(const std::string& body, const std::string& kernelName,
                                                std::int32_t errorCode)
{
    if (errorCode == 88 || errorCode == kHttpFailed) {
        ShowStatus(WithUpdateServer(kStatusClientVersionFailed, UpdateBaseUrl()));
        Enter(TGenerationState::Failed);
        return;
    }
    const std::optional<Json> answer = common::ParseOutsideObject<Json>(body);
    if (!answer) {
        Enter(TGenerationState::Ready); // ignored; the operator may press again
        return;
    }
    const Json& doc = *answer;
    const TLauncherConfigRec& rec = deps_.State.Inputs.Record();
    clientVersion_ = Text(doc, "version");
    // loginUpdate_ wins over loginBuild_ when set; loginResVer_ is appended straight after it.
    const std::string& templateBuild = loginUpdate_.empty() ? loginBuild_ : loginUpdate_;
    deps_.Downloads.Queue(
        {std::string(kItemTemplate), UpdateBaseUrl() + "/client/BuildLogin/" + templateBuild + loginResVer_});
    if (PlainMode()) {
        // Drops one trailing backslash, because a "/" is added before the kernel name below.
        if (!clientCdn_.empty() && clientCdn_.back() == '\\')
            clientCdn_.pop_back();
        // With the real-name function on, "build" is read; otherwise "make".
        clientBuild_ = Text(doc, rec.Fun[kFunRealName] != 0 ? "build" : "make");
    } else {
        clientBuild_ = Text(doc, "build") + Text(doc, "resVer");
    }
    deps_.Downloads.Queue({std::string(kItemKernel), clientCdn_ + "/" + kernelName + "/" + clientBuild_});
    ShowStatus(kStatusPrepareDownload);
    StartDownloads();
}

void TLauncherGeneration::StartDownloads()
{
    if (selectedKernel_ >= 0 && selectedKernel_ < static_cast<int>(kernelEntries_.size()) &&
        selectedKernel_ < static_cast<int>(clientVersions_.size())) {
        // The chosen entry shows its build, e.g. "N (build: V)".
        kernelEntries_[static_cast<std::size_t>(selectedKernel_)] =
            clientVersions_[static_cast<std::size_t>(selectedKernel_)].name + " (build: " + clientVersion_ + ")";
        if (notices_.KernelsChanged)
            notices_.KernelsChanged();
    }
    TDownloadListener listener;
    // Without Post the listener stays empty, and DownloadChanged is then never called from here.
    if (deps_.Post) {
        listener = PostedListener(deps_.Post, [weak = std::weak_ptr<TLauncherGeneration*>(self_)] {
            if (auto self = weak.lock(); self && *self)
                (*self)->DownloadChanged();
        });
    }
    // Returns false when another download already runs; the state goes back to Ready.
    if (!deps_.Downloads.StartUpgThread(std::move(listener))) {
        Enter(TGenerationState::Ready); // another download runs; the buttons follow it
        return;
    }
    Enter(TGenerationState::Downloading);
}

void TLauncherGeneration::DownloadChanged()
{
    TStartThread& t = deps_.Downloads;
    // Changes that arrive after a cancel or stop, or once the thread no longer runs, are ignored.
    if (state_ != TGenerationState::Downloading || !t.Running())
        return;
    const std::uint8_t state = t.State();
    if (state == kDownloading) {
        const std::string item = t.CurrentItemName();
        // The progress line names the item by version: the template's, the kernel's, or "1.0.0"
        // for any other item.
        const std::string label = item == kItemTemplate ? loginVersion_
                                  : item == kItemKernel ? clientVersion_
                                                        : std::string("1.0.0");
        const std::int64_t done = t.Done(), total = t.Total();
        ShowStatus("(" + label + "): " + common::FormatByteSize(done) + "/" + common::FormatByteSize(total));
        ShowProgress(done, total);
        return;
    }
    if (std::string status = t.GetUpgStatusText(); !status.empty())
        ShowStatus(status);
    // The end is handled once the thread has left, so that its last status is there to show.
    if ((state != kDownloadNothing && state != kDownloadFinished) || !t.Ended())
        return;
    t.DropListener();
    // The nothing-to-download state is turned into Finished before building.
    if (state == kDownloadNothing) {
        ShowStatus("更新完毕");
        ShowProgress(100, 100);
        t.ClearRunning();
        t.SetState(kDownloadFinished);
    } else {
        ShowStatus("更新完毕！");
        t.ClearRunning();
        ShowProgress(100, 100);
        if (std::string status = t.GetUpgStatusText(); !status.empty())
            ShowStatus(status);
    }
    BuildLauncher();
}

void TLauncherGeneration::BuildLauncher()
{
    Enter(TGenerationState::Building);
    MakerState& s = deps_.State;
    TBuildInputs in;
    in.ProgramDir = std::filesystem::path(s.Settings.ProgramDir());
    in.TemplateBytes = deps_.Downloads.GTemplateBuffer();
    in.KernelBytes = deps_.Downloads.GKernelBuffer();
    in.SkinFileName = s.Settings.SkinFileName();
    in.GuiPassword = s.Settings.GuiPassword();
    in.CheckedParts = checkedParts_;
    in.boMakeUpdate = makeUpdate_;
    in.boMakeNewLogin = makeNewLogin_;
    in.nRandom = deps_.Random();
    in.BrandNumber = s.Inputs.BrandNumber();
    in.RecordPassPhrase = s.Inputs.RecordPassPhrase();
    // The build may change the record through MutableRecord and ask for an output through
    // ChooseOutput.
    lastBuild_ = launchsmith::BuildLauncher(in, s.Lists.ResourceLists(), s.Inputs.MutableRecord(), deps_.ChooseOutput);
    if (lastBuild_.Status == TBuildStatus::Built) {
        // The parts are packed, never run here; the operator is told which of them nothing proves.
        const struct {
            std::string_view item, part, key;
            const std::string& pinned;
            bool used;
        } parts[] {
            {kItemTemplate, kUnprovenTemplateName, kPinnedTemplateKey, s.Settings.PinnedTemplateSha256(), true},
            {kItemKernel, kUnprovenKernelName, kPinnedKernelKey, s.Settings.PinnedKernelSha256(), checkedParts_[0]},
        };
        // The template is always checked; the kernel only when part 0 was checked. Each unproven
        // part adds its warning to the status and to the final message.
        for (const auto& p : parts) {
            const std::string_view body = p.item == kItemTemplate ? in.TemplateBytes : in.KernelBytes;
            if (p.used &&
                ProveDownload(deps_.Downloads.BufferVerifiedTls(p.item), body, p.pinned) == TDownloadProof::Unproven) {
                const std::string warning = UnprovenPartWarning(p.part, p.key);
                ShowStatus(warning);
                lastBuild_.sMessage += "\r\n" + warning;
            }
        }
    }
    switch (lastBuild_.Status) {
    case TBuildStatus::Built: Enter(TGenerationState::Done); break;
    case TBuildStatus::Cancelled: Enter(TGenerationState::Cancelled); break;
    default: Enter(TGenerationState::Failed); break;
    }
    // A cancelled build shows no message; every other outcome shows sMessage.
    if (lastBuild_.Status != TBuildStatus::Cancelled)
        Message(lastBuild_.sMessage);
}

void TLauncherGeneration::StopWork()
{
    // The download is stopped only in Downloading; in other states the serial alone drops what is
    // still under way.
    ++requestSerial_; // answers still under way are dropped
    if (state_ == TGenerationState::Downloading) {
        deps_.Downloads.DropListener();
        deps_.Downloads.Stop();
    }
}

void TLauncherGeneration::Cancel()
{
    // Only the three waiting states can be cancelled; Building and the idle states are left as
    // they are.
    switch (state_) {
    case TGenerationState::FetchingVersions:
    case TGenerationState::FetchingKernel:
    case TGenerationState::Downloading:
        StopWork();
        Enter(TGenerationState::Cancelled);
        break;
    default: break;
    }
}

} // namespace launchsmith
