/*
 * Runs one launcher generation for the dialog as a state machine kept in o_. Refresh fetches the
 * version list, and VersionsAnswered picks the template version and the edition's kernel names.
 * Generate fetches the chosen kernel's version file; KernelVersionAnswered then queues the
 * template and kernel downloads. When the downloads end, BuildLauncher checks the pinned digests
 * and hands the bodies to launchsmith::BuildLauncher. Every answer comes back through Request,
 * whose single handle call_ means only the latest request is answered. The view is optional, and
 * each report to it is skipped when none is set.
 */
#include "launcher/configurator/launcher_generation.h"

#include "common/ascii_case.h"
#include "common/outside_json.h"
#include "common/text_helpers.h"
#include "launcher/configurator/download_proof.h"
#include "launcher/configurator/list_cache_client.h"
#include "launcher/launcher_texts.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace launchsmith {
namespace {

using Json = nlohmann::ordered_json;

// "a/" + "/b" as "a/b": a strict server or CDN may refuse an address with an empty path segment.
std::string JoinUrlPath(std::string_view base, std::string_view part)
{
    while (!base.empty() && (base.back() == '/' || base.back() == '\\'))
        base.remove_suffix(1);
    while (!part.empty() && part.front() == '/')
        part.remove_prefix(1);
    return std::string(base) + "/" + std::string(part);
}

// A missing or null key gives an empty text. A non-string value gives its JSON dump, so a numeric
// build 12 reads as "12".
std::string Text(const Json& j, const char* key)
{
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Gives nullptr unless the key holds an array, so callers treat a wrong kind like a missing key.
const Json* ArrayMember(const Json& j, const char* key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? &*it : nullptr;
}

} // namespace

TLauncherGeneration::TLauncherGeneration(TGenerationDeps deps) : deps_(std::move(deps)) {}

// Drops the pending request handle and stops a running download before the callbacks that capture
// this outlive the object.
TLauncherGeneration::~TLauncherGeneration()
{
    StopWork();
}

// Idle means no refresh has finished, and the fetching and building states mean work is under way.
// Any other state allows a new generation only while the shared download runner is idle.
bool TLauncherGeneration::GenerateEnabled() const
{
    switch (o_.State) {
    case TGenerationState::Idle:
    case TGenerationState::FetchingVersions:
    case TGenerationState::FetchingKernel:
    case TGenerationState::Downloading:
    case TGenerationState::Building: return false;
    default: return !deps_.Downloads.Running();
    }
}

// A refresh is allowed while versions are still being fetched: its request replaces the earlier
// handle, so the older answer is dropped.
bool TLauncherGeneration::RefreshEnabled() const
{
    return o_.State != TGenerationState::FetchingKernel && o_.State != TGenerationState::Downloading &&
           o_.State != TGenerationState::Building;
}

// Every state change goes through here so that the view can update its buttons.
void TLauncherGeneration::Enter(TGenerationState state)
{
    o_.State = state;
    if (view_)
        view_->StateChanged(state);
}

void TLauncherGeneration::ShowStatus(std::string_view text) const
{
    if (view_)
        view_->ShowStatus(text);
}

void TLauncherGeneration::ShowProgress(TBarShare share) const
{
    if (view_)
        view_->ShowProgress(share.Position, share.Total);
}

void TLauncherGeneration::Message(std::string_view text) const
{
    if (view_)
        view_->Message(text, kBuildCaption);
}

// The callback clears call_ before dispatching, so a handler that sends a new request keeps that
// new handle.
void TLauncherGeneration::Request(std::string url, std::string params, TAnswer answer)
{
    ShowProgress(kBarEmpty); // the last run's bar is not this one's
    // The handle replaces the one before: that request and its answer are dropped.
    call_ = deps_.Requests.Send({std::move(url), std::move(params), /*RawBody=*/true,
                                 [this, answer](const THttpRequest& request, const THttpAnswer& got) {
                                     call_ = {};
                                     (this->*answer)(request, got);
                                 }});
}

// The whole state is reset, so a reopened dialog starts without the last run's versions, kernels
// or result. The view hears of the emptied kernel list only if one was shown.
void TLauncherGeneration::Open()
{
    StopWork();
    const bool hadKernels = !o_.KernelEntries.empty();
    o_ = {};
    o_.Module = deps_.Module ? deps_.Module() : TGeneratorModule {};
    if (hadKernels && view_)
        view_->KernelsChanged();

    const TLauncherConfigRec& rec = deps_.State.Inputs.Record();
    // Hot-update output is offered only when the record has a nonzero channel.
    o_.MakeUpdateEnabled = rec.nChannel != 0;
    const TGeneratorModule& m = o_.Module;
    // The caption is set only for a module with a nonzero Runtime and a GameType of 1, 2, 4 or 5;
    // otherwise it keeps its reset value.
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
            o_.Caption = std::string(format) + m.Name + "]";
    }
    // In the Cocos edition only the first three parts (kernel, patch, skin) start checked;
    // otherwise all six do.
    for (std::size_t i = 0; i < o_.CheckedParts.size(); ++i)
        o_.CheckedParts[i] = !makeNewLogin_ || i < 3;
    Refresh();
}

void TLauncherGeneration::Refresh()
{
    if (!RefreshEnabled())
        return;
    // Refreshes closer together than kRefreshIntervalMs are refused, and a refused refresh leaves
    // the current lists as they are.
    const std::int64_t now = deps_.TickMs();
    if (now - o_.LastRefreshMs < kRefreshIntervalMs) {
        ShowStatus(kStatusRefreshTooFast);
        return;
    }
    o_.LastRefreshMs = now;
    o_.Versions = {};
    // The v= parameter carries the current second, so repeated refreshes request different
    // addresses.
    Request(UpdateBaseUrl() + "/client/BuildLogin/version.dat?v=" + std::to_string(deps_.UnixSeconds()), "",
            &TLauncherGeneration::VersionsArrived);
    ShowStatus(kStatusGettingVersions);
    Enter(TGenerationState::FetchingVersions);
}

std::optional<Json> TLauncherGeneration::ReadVersionAnswer(std::string_view failedText, const std::string& body,
                                                           std::int32_t errorCode, const std::string& address,
                                                           const std::string& reason)
{
    // On failure the status shows failedText followed by the reason, and the state becomes Failed.
    // An empty address shows the update base address instead.
    std::string failure;
    std::optional<Json> answer = launchsmith::ReadVersionAnswer(
        body, errorCode, reason, address.empty() ? UpdateBaseUrl() : ShownAddress(address), failure);
    if (!answer) {
        ShowStatus(std::string(failedText) + failure);
        Enter(TGenerationState::Failed);
    }
    return answer;
}

void TLauncherGeneration::VersionsArrived(const THttpRequest& request, const THttpAnswer& answer)
{
    VersionsAnswered(answer.Body, answer.Code, request.Url, answer.Reason);
}

void TLauncherGeneration::VersionsAnswered(const std::string& body, std::int32_t errorCode, const std::string& address,
                                           const std::string& reason)
{
    const std::optional<Json> answer =
        ReadVersionAnswer(kStatusTemplateVersionFailed, body, errorCode, address, reason);
    if (!answer)
        return; // the lists stay as the refresh left them
    const Json& doc = *answer;
    const TLauncherConfigRec& rec = deps_.State.Inputs.Record();

    // The launcher template.
    if (rec.Fun[kFunWhiteList] == 1) {
        // The top-level values are the fallback for when no white-list entry matches.
        o_.Versions.Version = Text(doc, "version");
        o_.Versions.Build = Text(doc, "build");
        o_.Versions.ResVer = Text(doc, "resVer");
        if (const Json* list = ArrayMember(doc, "white-list")) {
            o_.Versions.Update.clear();
            std::vector<std::pair<std::string, bool>> accepted; // maketool, gives "update"
            // The first entry in the server's list that matches any accepted tool wins, not the
            // first name in accepted. For example, in plain mode with nStartTime at or above
            // kNewListStartTime, "v3.1-lq2" and "v2.2" are among those accepted.
            if (PlainMode()) {
                const std::string s = rec.nStartTime >= kNewListStartTime ? "-lq2" : "";
                accepted = {
                    {"v3.1" + s, true}, {"v3.0" + s, true}, {"v2.3" + s, true}, {"v2.2", false}, {"v2.1", false}};
            } else {
                const std::string s = o_.Module.GameType == 2 ? "-lq3" : "";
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
                o_.Versions.Version = Text(e, "version");
                o_.Versions.Build = Text(e, "build");
                o_.Versions.ResVer = Text(e, "resVer");
                // Update is taken only from entries flagged true. When it is empty, the template
                // build falls back to Build when the kernel answer arrives.
                if (hit->second)
                    o_.Versions.Update = Text(e, "update");
                break;
            }
        }
    } else {
        // Without the white list, the "2" keys serve as the fallback, and the first "v3.1-lq2" or
        // "v3.0-lq2" entry overrides them.
        o_.Versions.Version = Text(doc, "version2");
        o_.Versions.Build = Text(doc, "build2");
        o_.Versions.ResVer = Text(doc, "resVer2");
        if (const Json* list = ArrayMember(doc, "no-white-list")) {
            for (const Json& e : *list) {
                if (!e.is_object())
                    continue;
                const std::string tool = Text(e, "maketool");
                if (tool == "v3.1-lq2" || tool == "v3.0-lq2") {
                    o_.Versions.Version = Text(e, "version");
                    o_.Versions.Build = Text(e, "build");
                    o_.Versions.ResVer = Text(e, "resVer");
                    break;
                }
            }
        }
    }

    // The kernel list of the edition.
    const char* baseKey = nullptr;
    const char* suffixKey = nullptr;
    // Outside plain mode, an nUIVersion other than 1 or 2 sets no key, so the kernel list stays
    // empty with status "ready". Generate then reports the missing kernel list.
    if (PlainMode()) {
        const bool newer = rec.nStartTime >= kNewListStartTime;
        baseKey = newer ? "resURL-sole-pcv2" : "resURL-sole-pc";
        suffixKey = newer ? "suffix-sole-pcv2" : "suffix-sole-pc";
    } else if (rec.nUIVersion == 1) {
        baseKey = "resURL-twin176-pc";
        suffixKey = "suffix-twin176-pc";
    } else if (rec.nUIVersion == 2) {
        baseKey = o_.Module.NewEngine ? "resURL-lua-pc" : "resURL-pc";
        suffixKey = o_.Module.NewEngine ? "suffix-lua-pc" : "suffix-pc";
    }
    if (suffixKey) {
        // Keys with values of another kind (a text for the list, a number for the address) give no
        // kernel: the status says so, rather than "ready" with an empty list.
        const auto base = doc.find(baseKey);
        const Json* suffixes = ArrayMember(doc, suffixKey);
        std::string why;
        if (!suffixes)
            why = "“" + std::string(suffixKey) + "”不是内核名称的数组";
        else if (base == doc.end() || !base->is_string())
            why = "“" + std::string(baseKey) + "”不是内核的下载地址";
        if (why.empty()) {
            // The kernel address becomes ClientCdn, which the kernel download URL is later joined
            // onto.
            o_.ClientCdn = base->get<std::string>();
            o_.Versions.KernelsBase = o_.ClientCdn;
            // A name counts when it would be listed: not empty, not set aside with ";".
            auto usable = [](const Json& e) {
                const std::string* name = e.get_ptr<const std::string*>();
                return name && !name->empty() && name->front() != ';';
            };
            for (const Json& e : *suffixes) {
                if (!usable(e))
                    continue;
                // One usable name past kMaxKernelNames empties the whole list. The message counts
                // every usable name; for example, three names over the limit report the limit plus
                // three.
                if (o_.Versions.Kernels.size() == kMaxKernelNames) {
                    o_.Versions.Kernels.clear();
                    const auto count = std::count_if(suffixes->begin(), suffixes->end(), usable);
                    why = "“" + std::string(suffixKey) + "”中的内核名称过多（" + std::to_string(count) + "个，上限" +
                          std::to_string(kMaxKernelNames) + "个）";
                    break;
                }
                o_.Versions.Kernels.push_back({e.get<std::string>()});
            }
            if (why.empty() && o_.Versions.Kernels.empty())
                why = "“" + std::string(suffixKey) + "”中没有可用的内核名称";
        }
        // Any reason leaves the state Ready rather than Failed, so the operator can refresh again.
        // Generate then shows NoKernel instead of the generic missing-list message.
        if (!why.empty()) {
            o_.Versions.NoKernel =
                ListFetchFailureDetail(address.empty() ? UpdateBaseUrl() : ShownAddress(address), why);
            ShowStatus(std::string(kStatusNoUsableKernel) + o_.Versions.NoKernel);
            FillKernelEntries();
            Enter(TGenerationState::Ready);
            return;
        }
    }
    ShowStatus(kStatusReady);
    FillKernelEntries();
    Enter(TGenerationState::Ready);
}

void TLauncherGeneration::FillKernelEntries()
{
    // Entries are rebuilt from Versions, and the selection is cleared first, so an earlier index
    // never points into a new list.
    o_.KernelEntries.clear();
    o_.SelectedKernel = -1;
    for (std::size_t i = 0; i < o_.Versions.Kernels.size(); ++i) {
        o_.KernelEntries.push_back(o_.Versions.Kernels[i].name);
        // Names are compared in ASCII upper case. If several match, the last one is preselected;
        // for example, ["a", "B"] with default "b" selects index 1.
        if (common::ToUpperAscii(o_.Versions.Kernels[i].name) == common::ToUpperAscii(kDefaultKernelName))
            o_.SelectedKernel = static_cast<int>(i);
    }
    // Without the default kernel, the last entry is preselected.
    if (o_.SelectedKernel < 0 && !o_.KernelEntries.empty())
        o_.SelectedKernel = static_cast<int>(o_.KernelEntries.size()) - 1;
    if (view_)
        view_->KernelsChanged();
}

void TLauncherGeneration::SelectKernel(int index)
{
    // An index outside the entries clears the selection instead of keeping the old one.
    o_.SelectedKernel = index >= 0 && index < static_cast<int>(o_.KernelEntries.size()) ? index : -1;
}

void TLauncherGeneration::Generate(bool makeUpdate)
{
    if (!GenerateEnabled())
        return;
    // Refused before anything is downloaded: the launcher could not open its own layout.
    if (o_.CheckedParts[kCheckLayout])
        if (auto refusal = LayoutPassPhraseRefusal(deps_.State.Settings.GuiPassword)) {
            Message(*refusal);
            return;
        }
    // Selection is checked against Versions.Kernels, the list the item is read from.
    if (o_.SelectedKernel < 0 || o_.SelectedKernel >= static_cast<int>(o_.Versions.Kernels.size())) {
        Message(o_.Versions.NoKernel.empty() ? WithUpdateServer(kMsgNoKernelList, UpdateBaseUrl())
                                             : NoUsableKernelText(o_.Versions.NoKernel));
        return;
    }
    o_.MakeUpdate = makeUpdate;
    // Items left in the queue from an earlier run are removed so that they are not fetched with
    // this one.
    deps_.Downloads.ClearQueue();
    const TClientVersionItem& item = o_.Versions.Kernels[static_cast<std::size_t>(o_.SelectedKernel)];
    // The kernel name is sent as the request's Params and read back from the request in
    // KernelVersionArrived.
    Request(KernelVersionFileUrl(item) + "?v=" + std::to_string(deps_.UnixSeconds()), item.name,
            &TLauncherGeneration::KernelVersionArrived);
    Enter(TGenerationState::FetchingKernel);
}

void TLauncherGeneration::KernelVersionArrived(const THttpRequest& request, const THttpAnswer& answer)
{
    KernelVersionAnswered(answer.Body, request.Params, answer.Code, request.Url, answer.Reason);
}

void TLauncherGeneration::KernelVersionAnswered(const std::string& body, const std::string& kernelName,
                                                std::int32_t errorCode, const std::string& address,
                                                const std::string& reason)
{
    const std::optional<Json> answer = ReadVersionAnswer(kStatusClientVersionFailed, body, errorCode, address, reason);
    // The state is already Failed and the queue untouched, so pressing Generate again retries from
    // the kernel version.
    if (!answer)
        return; // the operator may press again
    const Json& doc = *answer;
    const TLauncherConfigRec& rec = deps_.State.Inputs.Record();
    o_.ClientVersion = Text(doc, "version");
    // The template address is the base, then "/client/BuildLogin/", then the build and resVer
    // joined with no separator.
    const std::string& templateBuild = o_.Versions.Update.empty() ? o_.Versions.Build : o_.Versions.Update;
    // Without a template no launcher is built: the kernel is then not fetched.
    TDownloadItem templateItem {std::string(kItemTemplate),
                                UpdateBaseUrl() + "/client/BuildLogin/" + templateBuild + o_.Versions.ResVer};
    templateItem.RestNeedsIt = true;
    deps_.Downloads.Queue(std::move(templateItem));
    // In plain mode the build file is "build" when the real-name switch is on, otherwise "make".
    // Other editions join "build" and "resVer".
    if (PlainMode()) {
        if (!o_.ClientCdn.empty() && o_.ClientCdn.back() == '\\')
            o_.ClientCdn.pop_back();
        o_.ClientBuild = Text(doc, rec.Fun[kFunRealName] != 0 ? "build" : "make");
    } else {
        o_.ClientBuild = Text(doc, "build") + Text(doc, "resVer");
    }
    deps_.Downloads.Queue(
        {std::string(kItemKernel), JoinUrlPath(JoinUrlPath(o_.ClientCdn, kernelName), o_.ClientBuild)});
    ShowStatus(kStatusPrepareDownload);
    StartDownloads();
}

void TLauncherGeneration::StartDownloads()
{
    // The selected entry is relabelled as, for example, "k (build: 1.2)". The index is checked
    // against both lists because either may have changed.
    if (o_.SelectedKernel >= 0 && o_.SelectedKernel < static_cast<int>(o_.KernelEntries.size()) &&
        o_.SelectedKernel < static_cast<int>(o_.Versions.Kernels.size())) {
        o_.KernelEntries[static_cast<std::size_t>(o_.SelectedKernel)] =
            o_.Versions.Kernels[static_cast<std::size_t>(o_.SelectedKernel)].name + " (build: " + o_.ClientVersion +
            ")";
        if (view_)
            view_->KernelsChanged();
    }
    TDownloadObserver observer;
    observer.Progress = [this](const TDownloadProgress& p) { DownloadProgress(p); };
    observer.Ended = [this](const TDownloadEnd& end) { DownloadEnded(end); };
    // Start refuses while another download runs. The state then goes back to Ready, and
    // GenerateEnabled follows the runner.
    if (!deps_.Downloads.Start(std::move(observer))) {
        Enter(TGenerationState::Ready); // another download runs; the buttons follow it
        return;
    }
    Enter(TGenerationState::Downloading);
}

void TLauncherGeneration::DownloadProgress(const TDownloadProgress& p)
{
    // Progress that arrives after a cancel or a build has begun is ignored.
    if (o_.State != TGenerationState::Downloading)
        return;
    if (p.Downloading) {
        // Items other than the template and the kernel are labelled "1.0.0".
        const std::string label = p.Item == kItemTemplate ? o_.Versions.Version
                                  : p.Item == kItemKernel ? o_.ClientVersion
                                                          : std::string("1.0.0");
        ShowStatus("(" + label + "): " + common::FormatByteSize(p.Done) + "/" + common::FormatByteSize(p.Total));
        ShowProgress({p.Done, p.Total});
        return;
    }
    if (!p.Status.empty())
        ShowStatus(p.Status);
}

void TLauncherGeneration::DownloadEnded(const TDownloadEnd& end)
{
    // An end that arrives after a cancel builds nothing.
    if (o_.State != TGenerationState::Downloading)
        return;
    if (!end.Status.empty())
        ShowStatus(end.Status);
    o_.DownloadFailures.clear();
    // Only template and kernel failures are collected, each on its own line, to be appended to a
    // missing-part message.
    for (const TDownloadResult& r : end.Results)
        if (!r.Success && (r.Name == kItemTemplate || r.Name == kItemKernel))
            o_.DownloadFailures += "\r\n" + DownloadFailureText(r, deps_.State.ProgramDir());
    if (end.Outcome == TDownloadOutcome::NothingQueued) {
        ShowStatus("更新完毕");
        ShowProgress(BarAtEnd(end));
    } else {
        ShowStatus("更新完毕！");
        ShowProgress(BarAtEnd(end));
        if (!end.Status.empty())
            ShowStatus(end.Status);
    }
    // The build runs whatever the outcome: launchsmith::BuildLauncher's own checks report a part
    // that did not arrive.
    BuildLauncher();
}

void TLauncherGeneration::BuildLauncher()
{
    Enter(TGenerationState::Building);
    TMakerState& s = deps_.State;
    TBuildInputs in;
    // TemplateBytes and KernelBytes view the download runner's buffers, which must stay unchanged
    // until the build returns.
    in.ProgramDir = s.ProgramDir();
    in.TemplateBytes = deps_.Downloads.TemplateBody();
    in.KernelBytes = deps_.Downloads.KernelBody();
    in.SkinFileName = s.Settings.SkinFileName;
    in.GuiPassword = s.Settings.GuiPassword;
    in.CheckedParts = o_.CheckedParts;
    in.MakeUpdate = o_.MakeUpdate;
    in.MakeNewLogin = makeNewLogin_;
    in.Random = deps_.Random();
    in.BrandNumber = s.Inputs.BrandNumber();
    in.RecordPassPhrase = s.Inputs.RecordPassPhrase();
    const struct {
        std::string_view item, part, key;
        const std::string& pinned;
        bool used;
    } parts[] {
        {kItemTemplate, kUnprovenTemplateName, kPinnedTemplateKey, s.Settings.PinnedTemplateSha256, true},
        {kItemKernel, kUnprovenKernelName, kPinnedKernelKey, s.Settings.PinnedKernelSha256, o_.CheckedParts[0]},
    };
    auto bodyOf = [&](std::string_view item) -> std::string_view {
        return item == kItemTemplate ? in.TemplateBytes : in.KernelBytes;
    };
    // A part whose digest is not the one the operator pinned is not what the operator chose: no
    // launcher is written with it.
    for (const auto& p : parts) {
        if (p.used && ProveDownload(deps_.Downloads.BufferVerifiedTls(p.item), bodyOf(p.item), p.pinned) ==
                          TDownloadProof::PinMismatch) {
            // A pin mismatch stops before the builder runs, so no file is written and the stored
            // record is not replaced.
            o_.LastBuild = {};
            o_.LastBuild.Status = TBuildStatus::InputMissing;
            o_.LastBuild.Message = PinMismatchText(p.part, p.key, p.pinned, Sha256Hex(bodyOf(p.item)));
            ShowStatus(o_.LastBuild.Message);
            Enter(TGenerationState::Failed);
            Message(o_.LastBuild.Message);
            return;
        }
    }
    TLauncherConfigRec rec = s.Inputs.Record();
    o_.LastBuild = launchsmith::BuildLauncher(in, s.Lists.ResourceLists(), rec, deps_.ChooseOutput);
    // The completed record is kept after any build status, because the builder may have completed
    // it before it stopped.
    s.Inputs.KeepGeneration(rec);
    if (o_.LastBuild.Status == TBuildStatus::Built) {
        // The parts are packed, never run here; the operator is told which of them nothing proves.
        for (const auto& p : parts) {
            const std::string_view body = bodyOf(p.item);
            // Unproven warnings are added only to a successful build's message.
            if (p.used &&
                ProveDownload(deps_.Downloads.BufferVerifiedTls(p.item), body, p.pinned) == TDownloadProof::Unproven) {
                const std::string warning = UnprovenPartWarning(p.part, p.key);
                ShowStatus(warning);
                o_.LastBuild.Message += "\r\n" + warning;
            }
        }
    }
    // A part that is missing because its download failed: the box says what came instead.
    if (o_.LastBuild.Status == TBuildStatus::InputMissing &&
        (o_.LastBuild.Message == kMsgNoTemplate || o_.LastBuild.Message == kMsgNoKernel))
        o_.LastBuild.Message += o_.DownloadFailures;
    switch (o_.LastBuild.Status) {
    case TBuildStatus::Built: Enter(TGenerationState::Done); break;
    case TBuildStatus::Cancelled: Enter(TGenerationState::Cancelled); break;
    default: Enter(TGenerationState::Failed); break;
    }
    // A cancelled save dialog is not followed by a message box.
    if (o_.LastBuild.Status != TBuildStatus::Cancelled)
        Message(o_.LastBuild.Message);
}

void TLauncherGeneration::StopWork()
{
    call_ = {}; // an answer still under way is dropped
    // Downloads are stopped only in Downloading; in other states the runner may belong to another
    // task.
    if (o_.State == TGenerationState::Downloading)
        deps_.Downloads.Stop();
}

void TLauncherGeneration::Cancel()
{
    // Only fetching and downloading can be cancelled; any other state is left unchanged.
    switch (o_.State) {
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
