/*
 * Fetches the version file for the GUI designer or the UI pack from the update server, queues the
 * matching download on the shared download thread, and then checks, installs and starts the
 * designer. A command first asks WindowBusy, then RequestVersion sends the request and names the
 * member callback that answers it. That callback queues items and calls StartDownloads, which
 * registers DownloadProgress and DownloadEnded as the observer. following_, busySaid_, busyTold_
 * and progressText_ are shared by these steps. They decide what the status line says and whether
 * this object must stop or drop the download when it is stopped or destroyed.
 */
#include "launcher/configurator/designer_update.h"

#include "common/ascii_case.h"
#include "common/atomic_file.h"
#include "common/digests.h"
#include "common/jpk_lib.h"
#include "common/read_only_file.h"
#include "common/outside_json.h"
#include "common/paths.h"
#include "common/text_helpers.h"
#include "launcher/configurator/answer_text.h"
#include "launcher/configurator/download_proof.h"
#include "launcher/configurator/list_cache_client.h"
#include "launcher/launcher_texts.h"

#include <nlohmann/json.hpp>

namespace launchsmith {
namespace {

using Json = nlohmann::ordered_json;

// Uses the ordered JSON type, so an answer that is dumped again keeps the server's key order when
// it is saved as the local version file.
std::optional<Json> ParseObject(std::string_view text)
{
    return common::ParseOutsideObject<Json>(text);
}

// A missing or null key gives an empty string, and a string gives its content. Any other value
// gives its JSON text, so {"build": 12} yields "12".
std::string TextMember(const Json& j, const char* key)
{
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Strings of 32 characters or fewer come back whole; a 40-character build text gives its last 32
// characters, the length of an MD5 hex digest.
std::string Last32(const std::string& s)
{
    return s.size() <= 32 ? s : s.substr(s.size() - 32);
}

} // namespace

// An empty result accepts the file. A file that cannot be opened or read is refused with no quote.
// A header is accepted when any of the passwords deciphers it to a title containing the JPK v1
// mark. Anything else is refused, quoting the start of what arrived.
std::string UiPackRefusal(const std::filesystem::path& file, const std::vector<std::string>& passwords)
{
    // The header, and enough after it to quote a page that came instead (its blanks skipped).
    constexpr std::uint64_t kQuotedBytes = 4096;
    common::ReadOnlyFile in;
    std::string head;
    if (!in.Open(file) ||
        !in.ReadAt(0, static_cast<std::size_t>(std::min<std::uint64_t>(in.Size(), kQuotedBytes)), head))
        return AnswerNotWords(kAnswerUiPack, "");
    // Fewer bytes than a header cannot be a package, so the password loop is skipped and the file
    // is refused.
    if (head.size() >= common::TJpkHeader::kSize)
        for (const std::string& password : passwords)
            if (common::TJpkLib::DecipherHeader(std::string_view(head).substr(0, common::TJpkHeader::kSize), password)
                    .Title.Text()
                    .find(common::kJpkTitleV1) != std::string::npos)
                return {};
    return AnswerNotWords(kAnswerUiPack, AnswerHead(head, kAnswerHeadChars));
}

// A channel of 0 or below gives "SolePC" whatever the UI version is. Otherwise UI version 1 or 2
// chooses the folder, and any other value gives an empty name, for which RequestVersion builds no
// URL.
std::string DesignerEditionFolder(const TLauncherConfigRec& rec)
{
    if (rec.nChannel <= 0)
        return "SolePC";
    if (rec.nUIVersion == 1)
        return "Twin176PC";
    if (rec.nUIVersion == 2)
        return "TwinPC";
    return {};
}

TDesignerUpdate::TDesignerUpdate(TDesignerUpdateDeps deps) : deps_(std::move(deps)) {}

// Only a run this object started (following_) is stopped, and its temporary designer file dropped;
// a download started by others is left alone.
TDesignerUpdate::~TDesignerUpdate()
{
    if (following_) {
        deps_.Downloads.Stop();
        deps_.Downloads.DropDesigner();
    }
}

// busySaid_ is reset once idle, so the next run's progress is shown without the busy prefix.
// BusyChanged fires only when Busy() differs from the value last told.
void TDesignerUpdate::TellBusy()
{
    if (!Busy())
        busySaid_ = false;
    if (Busy() != busyTold_) {
        busyTold_ = Busy();
        if (deps_.BusyChanged)
            deps_.BusyChanged();
    }
}

// The plain progress text is kept even when it is shown with the busy prefix, so SayBusy can show
// it again later.
void TDesignerUpdate::ShowDownloadStatus(const std::string& progress)
{
    progressText_ = progress;
    if (!busySaid_)
        deps_.ShowStatus(progress);
    else if (progress.empty())
        deps_.ShowStatus(kStatusDownloadBusy);
    else
        deps_.ShowStatus(std::string(kStatusDownloadBusy) + "：" + progress);
}

// A second command during this object's own download switches the progress line to the busy form
// instead of replacing it with a fixed text.
void TDesignerUpdate::SayBusy(TWindowBusy why)
{
    if (why == TWindowBusy::Downloading && following_) {
        busySaid_ = true;
        ShowDownloadStatus(progressText_);
        return;
    }
    deps_.ShowStatus(BusyWords(why));
}

// This object's own phase wins; when it is idle, a download thread that is running for another
// owner still counts as busy.
TWindowBusy TDesignerUpdate::WindowBusy() const
{
    if (Busy())
        return Phase();
    return deps_.Downloads.Running() ? TWindowBusy::Downloading : TWindowBusy::Idle;
}

// Returns false when none of this object's own work is under way. Resetting the call handle and
// the pending flag ends the version request as far as this object is concerned.
bool TDesignerUpdate::StopDownload()
{
    if (!Busy())
        return false;
    versionCall_ = {};
    versionPending_ = false;
    if (following_) {
        deps_.Downloads.Stop(); // the file that was arriving goes with its run
        deps_.Downloads.DropDesigner();
        following_ = false;
    }
    progressText_.clear();
    busySaid_ = false;
    deps_.ShowStatus(kStatusDownloadStopped);
    ShowBar(kBarEmpty);
    TellBusy();
    return true;
}

void TDesignerUpdate::ShowBar(TBarShare share)
{
    deps_.ShowProgress(share.Position, share.Total);
}

std::filesystem::path TDesignerUpdate::ProgramDir() const
{
    return deps_.State.ProgramDir();
}

// The timestamp query makes the URL change every second, for example base +
// "/tools/GUI/SolePC/version.dat?v=1726790400". With no edition folder, versionUrl_ stays empty
// and no request is sent.
void TDesignerUpdate::RequestVersion(TVersionAnswer answer)
{
    const std::string edition = DesignerEditionFolder(deps_.State.Inputs.Record());
    versionUrl_.clear();
    if (!edition.empty()) {
        versionUrl_ = deps_.State.Settings.UpdateBaseUrl + "/tools/GUI/" + edition +
                      "/version.dat?v=" + std::to_string(deps_.UnixSeconds());
        versionCall_ = deps_.Requests.Send(
            {versionUrl_, "", /*RawBody=*/true, [this, answer](const THttpRequest&, const THttpAnswer& got) {
                 // Pending is cleared before the answer runs, so the StartDownloads it calls sees
                 // the request as over; TellBusy afterwards reports the final state.
                 versionPending_ = false;
                 (this->*answer)(got.Body, got.Code, got.Reason);
                 TellBusy();
             }});
        versionPending_ = true;
    }
    ShowBar(kBarEmpty); // the last run's bar is not this command's
    deps_.ShowStatus(kStatusGettingVersion);
    TellBusy();
}

std::optional<Json> TDesignerUpdate::ReadVersionAnswer(const std::string& sMsg, std::int32_t nErrorCode,
                                                       const std::string& reason)
{
    // Failure texts name the version file's shown address, or the base URL when no version URL was
    // built.
    const std::string address = versionUrl_.empty() ? deps_.State.Settings.UpdateBaseUrl : ShownAddress(versionUrl_);
    std::string failure;
    std::optional<Json> answer = launchsmith::ReadVersionAnswer(sMsg, nErrorCode, reason, address, failure);
    // Said, never left at "正在获取版本信息……".
    if (!answer)
        deps_.ShowStatus(std::string(kStatusVersionFailed) + failure);
    return answer;
}

void TDesignerUpdate::ButtonGUIEditorClick()
{
    // A second request would take the place of the first one's answer: the first command goes on.
    if (const TWindowBusy why = WindowBusy(); why != TWindowBusy::Idle) {
        SayBusy(why);
        return;
    }
    RequestVersion(&TDesignerUpdate::GetUiForgesVersionCallBack);
}

// byOperator false runs silently: no busy notice and no confirmation. If the pack file already
// exists in the program folder, the download gets a new name, for example "ui.Jpk" becomes
// "ui-<stamp>.Jpk".
void TDesignerUpdate::LabelUIPackDownloadClick(bool byOperator)
{
    if (const TWindowBusy why = WindowBusy(); why != TWindowBusy::Idle) {
        if (byOperator)
            SayBusy(why);
        return;
    }
    if (byOperator && !deps_.Prompter.Ask(kAskPackDownload, kAskCaption))
        return;
    const std::string& pack = deps_.State.Inputs.Record().sGameUIPack;
    m_sUIPackVersion = pack;
    std::error_code ec;
    if (!pack.empty() && std::filesystem::exists(ProgramDir() / pack, ec)) {
        std::string stem = std::filesystem::path(pack).stem().string();
        m_sUIPackVersion = stem + "-" + deps_.LocalStamp() + ".Jpk";
    }
    RequestVersion(&TDesignerUpdate::GetGUIResVersionCallBack);
}

// Written atomically, so a failed save leaves the previous version file whole.
void TDesignerUpdate::SaveVersionFile(const std::string& compactJson)
{
    common::SaveFileAtomic(ProgramDir() / std::string(kVersionFileName), compactJson);
}

void TDesignerUpdate::GetUiForgesVersionCallBack(const std::string& sMsg, std::int32_t nErrorCode,
                                                 const std::string& reason)
{
    std::optional<Json> answer = ReadVersionAnswer(sMsg, nErrorCode, reason);
    if (!answer) {
        StartUiForge(); // no usable version file: the designer at hand, or why there is none
        return;
    }
    m_sUiForgesVersion = TextMember(*answer, "version");
    const std::string resVer = TextMember(*answer, "resVer");
    // The build text ends with the designer's MD5. resVer is appended to both the server's and the
    // local build before they are compared.
    m_sUiForgesBuild = TextMember(*answer, "build") + resVer;

    bool download = true;
    const std::filesystem::path dir = ProgramDir();
    if (auto local = common::ReadWholeFile(dir / std::string(kVersionFileName))) {
        if (std::optional<Json> old = ParseObject(*local)) {
            const std::string localBuild = TextMember(*old, "build") + resVer;
            // The download is skipped only when version and build match the local file and the
            // installed program's MD5 equals the last 32 characters of the build.
            if (TextMember(*old, "version") == m_sUiForgesVersion && localBuild == m_sUiForgesBuild &&
                common::FileMD5Hex(dir / std::string(kDesignerProgramName)) == Last32(localBuild))
                download = false;
        }
    }
    if (download) {
        deps_.Downloads.Queue(
            {std::string(kItemDesigner), deps_.State.Settings.UpdateBaseUrl + "/tools/GUI/" + m_sUiForgesBuild});
        deps_.ShowStatus(kStatusPreparing);
    }
    // Called even when nothing was queued; DownloadEnded then sees NothingQueued and starts the
    // designer already at hand.
    StartDownloads(kItemDesigner);
    SaveVersionFile(answer->dump());
}

void TDesignerUpdate::GetGUIResVersionCallBack(const std::string& sMsg, std::int32_t nErrorCode,
                                               const std::string& reason)
{
    std::optional<Json> answer = ReadVersionAnswer(sMsg, nErrorCode, reason);
    if (!answer)
        return;
    m_sUiForgesVersion = TextMember(*answer, "version");
    // The pack's path is resUI followed by resVer, and the pack is saved under the name
    // LabelUIPackDownloadClick chose.
    m_sUiForgesBuild = TextMember(*answer, "resUI") + TextMember(*answer, "resVer");
    // Only a package is saved: the passwords this program keeps for packages open its header.
    std::vector<std::string> passwords {deps_.State.Settings.DefaultPackagePassword};
    // The default password comes first, then the second value of each package-list entry; the
    // lambda copies the list for the download thread.
    for (const auto& entry : deps_.State.Lists.PackageList().Entries())
        passwords.push_back(entry.second);
    deps_.Downloads.Queue({m_sUIPackVersion, deps_.State.Settings.UpdateBaseUrl + "/tools/GUI/" + m_sUiForgesBuild,
                           [passwords](const std::filesystem::path& file) { return UiPackRefusal(file, passwords); }});
    deps_.ShowStatus(kStatusPreparingPack);
    StartDownloads(m_sUIPackVersion);
    SaveVersionFile(answer->dump());
}

// Empty when the item succeeded or is not among the results.
std::string TDesignerUpdate::FailureOf(const TDownloadEnd& end, std::string_view item) const
{
    for (const TDownloadResult& r : end.Results)
        if (r.Name == item && !r.Success)
            return DownloadFailureText(r, ProgramDir());
    return {};
}

// The checks run in this order: failed download, then missing file or MD5 mismatch, then the
// SHA-256 proof against TLS verification and the pin, then installation. installError_ is set only
// for PinMismatch and NotSaved.
TDesignerUpdate::TInstall TDesignerUpdate::InstallDesigner(const TDownloadEnd& end)
{
    installError_.clear();
    // Nothing arrived: there was nothing to verify.
    if (!FailureOf(end, kItemDesigner).empty())
        return TInstall::Failed;
    // The download must be the program the version file names: not empty, and its digest the last
    // 32 characters of the build text. It waits in a temporary file beside the program's name.
    const std::filesystem::path* file = deps_.Downloads.DesignerFile();
    if (!file || common::FileMD5Hex(*file) != Last32(m_sUiForgesBuild))
        return TInstall::Rejected;
    // That digest came from the same server as the program: it proves nothing about who made it.
    const std::string& pinned = deps_.State.Settings.PinnedDesignerSha256;
    const std::string sha256 = common::FileSha256Hex(*file);
    switch (ProveDigest(deps_.Downloads.BufferVerifiedTls(kItemDesigner), sha256, pinned)) {
    case TDownloadProof::Unproven: return TInstall::Unproven;
    case TDownloadProof::PinMismatch:
        installError_ = PinMismatchText(kDesignerPartName, kPinnedDesignerKey, pinned, sha256);
        return TInstall::PinMismatch;
    default: break;
    }
    const std::filesystem::path target = ProgramDir() / std::string(kDesignerProgramName);
    std::string error;
    if (!deps_.Downloads.InstallDesigner(&error)) {
        installError_ = DownloadSaveFailedText(target.string(), error);
        return TInstall::NotSaved;
    }
    return TInstall::Installed;
}

// following_ is true only if the download thread accepted the observer; otherwise no callbacks
// arrive and this object does not count as downloading.
void TDesignerUpdate::StartDownloads(std::string_view item)
{
    followedItem_ = item;
    TDownloadObserver observer;
    observer.Progress = [this](const TDownloadProgress& p) { DownloadProgress(p); };
    observer.Ended = [this](const TDownloadEnd& end) { DownloadEnded(end); };
    following_ = deps_.Downloads.Start(std::move(observer));
    progressText_.clear();
    busySaid_ = false;
    TellBusy();
}

void TDesignerUpdate::DownloadProgress(const TDownloadProgress& p)
{
    if (p.Downloading) {
        // The designer is shown under its version text, and other items under their own name.
        const std::string name = p.Item == kItemDesigner ? m_sUiForgesVersion : p.Item;
        ShowDownloadStatus("(" + name + "): " + common::FormatByteSize(p.Done) + "/" + common::FormatByteSize(p.Total));
        ShowBar({p.Done, p.Total});
        return;
    }
    if (!p.Status.empty())
        ShowDownloadStatus(p.Status);
}

void TDesignerUpdate::DownloadEnded(const TDownloadEnd& end)
{
    // following_ is cleared first, so BusyChanged reports idle before any message box opens.
    following_ = false;
    TellBusy();
    const std::string& item = followedItem_;
    if (!end.Status.empty())
        deps_.ShowStatus(end.Status);
    // Nothing was queued, so the installed designer was current (or the pack needed nothing) and
    // is started as it stands.
    if (end.Outcome == TDownloadOutcome::NothingQueued) {
        deps_.ShowStatus(kStatusUpdated);
        ShowBar(BarAtEnd(end));
        if (item == kItemDesigner)
            StartUiForge();
        return;
    }
    deps_.ShowStatus(kStatusUpdatedAll);
    ShowBar(BarAtEnd(end));
    if (!end.Status.empty())
        deps_.ShowStatus(end.Status);
    // A UI pack is not installed here; only its failure is reported.
    if (item != kItemDesigner) {
        // A UI pack that did not arrive or could not be written is no success.
        if (std::string failure = FailureOf(end, item); !failure.empty())
            deps_.Prompter.Message(failure, kInfoCaption, TMessageIcon::Warning);
        return;
    }
    const TInstall install = InstallDesigner(end);
    // Dropped whatever the outcome: a designer that was installed is already in place, and any
    // other is discarded.
    deps_.Downloads.DropDesigner(); // a download that was not installed is removed
    switch (install) {
    case TInstall::Installed: StartUiForge(); break;
    case TInstall::Failed:
        deps_.ShowStatus(std::string(kStatusDesignerDownloadFailed) + FailureOf(end, kItemDesigner));
        StartUiForge();
        break;
    case TInstall::Rejected:
        deps_.ShowStatus(kStatusDesignerRejected);
        StartUiForge();
        break;
    case TInstall::NotSaved:
        deps_.ShowStatus(installError_);
        deps_.Prompter.Message(installError_, kInfoCaption, TMessageIcon::Warning);
        StartUiForge();
        break;
    case TInstall::Unproven:
        deps_.ShowStatus(kMsgDesignerUnproven);
        deps_.Prompter.Message(kMsgDesignerUnproven, kInfoCaption, TMessageIcon::Warning);
        // An unproven or pin-mismatched download is not installed, so the suite's designer is
        // preferred when one exists.
        StartUiForge(true);
        break;
    case TInstall::PinMismatch:
        deps_.ShowStatus(installError_);
        deps_.Prompter.Message(installError_ + "。" + std::string(kMsgDesignerSuiteInstead), kInfoCaption,
                               TMessageIcon::Warning);
        StartUiForge(true);
        break;
    }
}

// The own copy is used unless the suite's exists and is asked for first, or the own copy is
// missing. Returns false when neither file exists or the run cannot be started.
bool TDesignerUpdate::StartUiForge(bool suiteFirst)
{
    std::error_code ec;
    const std::filesystem::path own = ProgramDir() / std::string(kDesignerProgramName);
    const bool haveOwn = std::filesystem::is_regular_file(own, ec);
    const bool haveSuite = !deps_.SuiteDesigner.empty() && std::filesystem::is_regular_file(deps_.SuiteDesigner, ec);
    if (!haveOwn && !haveSuite) {
        deps_.Prompter.Message(kMsgNoDesigner, kInfoCaption, TMessageIcon::Information);
        return false;
    }
    const std::filesystem::path program = haveSuite && (suiteFirst || !haveOwn) ? deps_.SuiteDesigner : own;
    // It runs in this program's working folder, so it reads and writes the program folder's settings.
    // A relative folder that begins with "-" would read as an option: it is named from here.
    std::string resources = deps_.State.Inputs.Record().sResourcesDir;
    // For example "-res" becomes "./-res".
    if (resources.starts_with('-'))
        resources.insert(0, "./");
    if (!deps_.RunAndWait(program, {resources, std::string(kDesignerBrandSwitch)})) {
        deps_.Prompter.Message(std::string(kMsgDesignerNotStarted) + program.string(), kInfoCaption,
                               TMessageIcon::Information);
        return false;
    }
    return true;
}

} // namespace launchsmith
