#include "launcher/configurator/build_login.h"

#include "common/ascii_case.h"
#include "common/outside_json.h"
#include "common/text_helpers.h"
#include "launcher/configurator/download_proof.h"

#include <nlohmann/json.hpp>

namespace launchsmith {
namespace {

using Json = nlohmann::ordered_json;

std::string Text(const Json& j, const char* key)
{
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

const Json* ArrayMember(const Json& j, const char* key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? &*it : nullptr;
}

} // namespace

TBuildLoginController::TBuildLoginController(TBuildLoginDeps deps)
    : deps_(std::move(deps)), self_(std::make_shared<TBuildLoginController*>(this))
{}

TBuildLoginController::~TBuildLoginController()
{
    *self_ = nullptr;
}

bool TBuildLoginController::GenerateEnabled() const
{
    return pendingRequests_ == 0 && !timer3_ && !deps_.Downloads.GDownloadRunning();
}

void TBuildLoginController::Request(
    std::string url, std::string params,
    std::function<void(TBuildLoginController&, const std::string&, const std::string&, std::int32_t)> answer)
{
    auto request = std::make_unique<TServerList>(std::move(url), std::move(params), true);
    std::weak_ptr<TBuildLoginController*> weak = self_;
    request->Callback = [weak, answer](TServerList&, const std::string& sMsg, const std::string& sParams,
                                       std::int32_t nErrorCode, bool) {
        auto self = weak.lock();
        if (!self || !*self)
            return; // the dialog is gone
        --(*self)->pendingRequests_;
        answer(**self, sMsg, sParams, nErrorCode);
    };
    ++pendingRequests_;
    deps_.Requests.Resume(std::move(request));
}

void TBuildLoginController::Open()
{
    const TLauncherConfigRec& rec = deps_.State.GLauncherConfig;
    caption_ = std::string(kGeneratorCaption);
    makeUpdateEnabled_ = rec.nChannel != 0;
    const TGeneratorModule& m = deps_.Module;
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
    for (std::size_t i = 0; i < CheckedParts.size(); ++i)
        CheckedParts[i] = !MakeNewLogin || i < 3;
    Refresh();
}

void TBuildLoginController::Refresh()
{
    const std::int64_t now = deps_.TickMs();
    if (now - m_nGetVersionTime < kRefreshIntervalMs) {
        deps_.ShowStatus(kStatusRefreshTooFast);
        return;
    }
    m_nGetVersionTime = now;
    GClientVersionList.clear();
    m_sBuildLoginVersion.clear();
    m_sBuildLoginBuild.clear();
    m_sBuildLoginResVer.clear();
    m_sBuildLoginUpdate.clear();
    Request(deps_.UpdateBaseUrl + "/client/BuildLogin/version.dat?v=" + std::to_string(deps_.UnixSeconds()), "",
            [](TBuildLoginController& c, const std::string& msg, const std::string&, std::int32_t err) {
                c.GetVersionCallBack(msg, err);
            });
    deps_.ShowStatus(kStatusGettingVersions);
}

void TBuildLoginController::GetVersionCallBack(const std::string& sMsg, std::int32_t nErrorCode)
{
    if (nErrorCode == 88 || nErrorCode == kHttpFailed) {
        deps_.ShowStatus(WithUpdateServer(kStatusTemplateVersionFailed, deps_.UpdateBaseUrl));
        return;
    }
    const std::optional<Json> answer = common::ParseOutsideObject<Json>(sMsg);
    if (!answer)
        return;
    const Json& doc = *answer;
    const TLauncherConfigRec& rec = deps_.State.GLauncherConfig;

    // The launcher template.
    if (rec.Fun[kFunWhiteList] == 1) {
        m_sBuildLoginVersion = Text(doc, "version");
        m_sBuildLoginBuild = Text(doc, "build");
        m_sBuildLoginResVer = Text(doc, "resVer");
        if (const Json* list = ArrayMember(doc, "white-list")) {
            m_sBuildLoginUpdate.clear();
            std::vector<std::pair<std::string, bool>> accepted; // maketool, gives "update"
            if (PlainMode()) {
                const std::string s = rec.nStartTime >= kNewListStartTime ? "-lq2" : "";
                accepted = {
                    {"v3.1" + s, true}, {"v3.0" + s, true}, {"v2.3" + s, true}, {"v2.2", false}, {"v2.1", false}};
            } else {
                const std::string s = deps_.Module.GameType == 2 ? "-lq3" : "";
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
                m_sBuildLoginVersion = Text(e, "version");
                m_sBuildLoginBuild = Text(e, "build");
                m_sBuildLoginResVer = Text(e, "resVer");
                if (hit->second)
                    m_sBuildLoginUpdate = Text(e, "update");
                break;
            }
        }
    } else {
        m_sBuildLoginVersion = Text(doc, "version2");
        m_sBuildLoginBuild = Text(doc, "build2");
        m_sBuildLoginResVer = Text(doc, "resVer2");
        if (const Json* list = ArrayMember(doc, "no-white-list")) {
            for (const Json& e : *list) {
                if (!e.is_object())
                    continue;
                const std::string tool = Text(e, "maketool");
                if (tool == "v3.1-lq2" || tool == "v3.0-lq2") {
                    m_sBuildLoginVersion = Text(e, "version");
                    m_sBuildLoginBuild = Text(e, "build");
                    m_sBuildLoginResVer = Text(e, "resVer");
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
        baseKey = deps_.Module.NewEngine ? "resURL-lua-pc" : "resURL-pc";
        suffixKey = deps_.Module.NewEngine ? "suffix-lua-pc" : "suffix-pc";
    }
    if (suffixKey) {
        if (const Json* suffixes = ArrayMember(doc, suffixKey)) {
            m_sBuildClientCDN = Text(doc, baseKey);
            for (const Json& e : *suffixes) {
                const std::string name = e.is_string() ? e.get<std::string>() : std::string();
                if (name.empty() || name.front() == ';')
                    continue;
                GClientVersionList.push_back({name, m_sBuildClientCDN + name + "/version.dat"});
            }
        }
    }
    deps_.ShowStatus(kStatusReady);
    timer2_ = true;
}

void TBuildLoginController::Message(std::string_view text) const
{
    if (deps_.ShowMessage)
        deps_.ShowMessage(text, kBuildCaption);
}

void TBuildLoginController::Timer2()
{
    timer2_ = false;
    KernelEntries.clear();
    SelectedKernel = -1;
    for (std::size_t i = 0; i < GClientVersionList.size(); ++i) {
        KernelEntries.push_back(GClientVersionList[i].name);
        if (common::ToUpperAscii(GClientVersionList[i].name) == common::ToUpperAscii(kDefaultKernelName))
            SelectedKernel = static_cast<int>(i);
    }
    if (SelectedKernel < 0 && !KernelEntries.empty())
        SelectedKernel = static_cast<int>(KernelEntries.size()) - 1;
}

void TBuildLoginController::Generate(bool makeUpdate)
{
    if (!GenerateEnabled())
        return;
    // Refused before anything is downloaded: the launcher could not open its own layout.
    if (CheckedParts[kCheckLayout])
        if (auto refusal = LayoutPassPhraseRefusal(deps_.State.GGuiPassword)) {
            Message(*refusal);
            return;
        }
    if (SelectedKernel < 0 || SelectedKernel >= static_cast<int>(GClientVersionList.size())) {
        Message(WithUpdateServer(kMsgNoKernelList, deps_.UpdateBaseUrl));
        return;
    }
    makeUpdate_ = makeUpdate;
    deps_.Downloads.ClearQueue();
    const TClientVersionItem& item = GClientVersionList[static_cast<std::size_t>(SelectedKernel)];
    Request(item.URL + "?v=" + std::to_string(deps_.UnixSeconds()), item.name,
            [](TBuildLoginController& c, const std::string& msg, const std::string& params, std::int32_t err) {
                c.GetClientVersionCallBack(msg, params, err);
            });
}

void TBuildLoginController::GetClientVersionCallBack(const std::string& sMsg, const std::string& sParams,
                                                     std::int32_t nErrorCode)
{
    if (nErrorCode == 88 || nErrorCode == kHttpFailed) {
        deps_.ShowStatus(WithUpdateServer(kStatusClientVersionFailed, deps_.UpdateBaseUrl));
        return;
    }
    const std::optional<Json> answer = common::ParseOutsideObject<Json>(sMsg);
    if (!answer)
        return;
    const Json& doc = *answer;
    const TLauncherConfigRec& rec = deps_.State.GLauncherConfig;
    m_sBuildClientVersion = Text(doc, "version");
    const std::string& templateBuild = m_sBuildLoginUpdate.empty() ? m_sBuildLoginBuild : m_sBuildLoginUpdate;
    deps_.Downloads.Queue({std::string(kItemTemplate),
                           deps_.UpdateBaseUrl + "/client/BuildLogin/" + templateBuild + m_sBuildLoginResVer});
    if (PlainMode()) {
        if (!m_sBuildClientCDN.empty() && m_sBuildClientCDN.back() == '\\')
            m_sBuildClientCDN.pop_back();
        m_sBuildClientBuild = Text(doc, rec.Fun[kFunRealName] != 0 ? "build" : "make");
    } else {
        m_sBuildClientBuild = Text(doc, "build") + Text(doc, "resVer");
    }
    deps_.Downloads.Queue({std::string(kItemKernel), m_sBuildClientCDN + "/" + sParams + "/" + m_sBuildClientBuild});
    deps_.ShowStatus(kStatusPrepareDownload);
    timer3_ = true;
}

void TBuildLoginController::Timer3()
{
    timer3_ = false;
    if (SelectedKernel >= 0 && SelectedKernel < static_cast<int>(KernelEntries.size()))
        KernelEntries[static_cast<std::size_t>(SelectedKernel)] =
            GClientVersionList[static_cast<std::size_t>(SelectedKernel)].name + " (build: " + m_sBuildClientVersion +
            ")";
    deps_.Downloads.StartUpgThread();
}

void TBuildLoginController::Timer1()
{
    TStartThread& t = deps_.Downloads;
    if (!t.GDownloadRunning())
        return;
    const std::uint8_t state = t.GDownloadState();
    if (state != kDownloading) {
        if (std::string status = t.GetUpgStatusText(); !status.empty())
            deps_.ShowStatus(status);
    }
    if (state == kDownloading) {
        const std::string item = t.GCurrentItemName();
        const std::string label = item == kItemTemplate ? m_sBuildLoginVersion
                                  : item == kItemKernel ? m_sBuildClientVersion
                                                        : std::string("1.0.0");
        deps_.ShowStatus("(" + label + "): " + common::FormatByteSize(t.GDownloadDone()) + "/" +
                         common::FormatByteSize(t.GDownloadTotal()));
        deps_.ShowProgress(t.GDownloadDone(), t.GDownloadTotal());
    } else if (state == kDownloadNothing) {
        deps_.ShowStatus("更新完毕");
        deps_.ShowProgress(100, 100);
        t.ClearDownloadRunning();
        t.SetDownloadState(kDownloadFinished);
        BuildLauncher();
    } else if (state == kDownloadFinished) {
        deps_.ShowStatus("更新完毕！");
        t.ClearDownloadRunning();
        deps_.ShowProgress(100, 100);
        t.WaitForEnd(std::chrono::milliseconds(1000));
        if (std::string status = t.GetUpgStatusText(); !status.empty())
            deps_.ShowStatus(status);
        BuildLauncher();
    }
}

void TBuildLoginController::BuildLauncher()
{
    MakerState& s = deps_.State;
    TBuildInputs in;
    in.ProgramDir = std::filesystem::path(s.GProgramDir);
    in.TemplateBytes = deps_.Downloads.GTemplateBuffer();
    in.KernelBytes = deps_.Downloads.GKernelBuffer();
    in.SkinFileName = s.GSkinFileName;
    in.GuiPassword = s.GGuiPassword;
    in.CheckedParts = CheckedParts;
    in.boMakeUpdate = makeUpdate_;
    in.nRandom = deps_.Random();
    in.BrandNumber = s.BrandNumber;
    in.RecordPassPhrase = s.RecordPassPhrase;
    lastBuild_ = launchsmith::BuildLauncher(in, s.ResourceLists, s.GLauncherConfig, deps_.ChooseOutput);
    if (lastBuild_.Status == TBuildStatus::Built) {
        // The parts are packed, never run here; the operator is told which of them nothing proves.
        const struct {
            std::string_view item, part, key;
            const std::string& pinned;
            bool used;
        } parts[] {
            {kItemTemplate, kUnprovenTemplateName, kPinnedTemplateKey, s.PinnedTemplateSha256, true},
            {kItemKernel, kUnprovenKernelName, kPinnedKernelKey, s.PinnedKernelSha256, CheckedParts[0]},
        };
        for (const auto& p : parts) {
            const std::string_view body = p.item == kItemTemplate ? in.TemplateBytes : in.KernelBytes;
            if (p.used &&
                ProveDownload(deps_.Downloads.BufferVerifiedTls(p.item), body, p.pinned) == TDownloadProof::Unproven) {
                const std::string warning = UnprovenPartWarning(p.part, p.key);
                deps_.ShowStatus(warning);
                lastBuild_.sMessage += "\r\n" + warning;
            }
        }
    }
    if (lastBuild_.Status != TBuildStatus::Cancelled)
        deps_.ShowMessage(lastBuild_.sMessage, kBuildCaption);
}

} // namespace launchsmith
