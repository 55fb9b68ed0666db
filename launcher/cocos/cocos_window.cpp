#include "launcher/cocos/cocos_window.h"
#include "launcher/configurator/new_pc_model.h"

#include "common/ascii_case.h"
#include "common/atomic_file.h"
#include "common/block_ciphers.h"
#include "common/ini_file.h"
#include "common/outside_json.h"
#include "common/paths.h"
#include "common/salted_text.h"
#include "common/text_codec.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "launcher/configurator/game_list.h"
#include "launcher/configurator/module_flags.h"
#include "launcher/launcher_texts.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace launchsmith {

namespace {

std::string IdText(const nlohmann::json& obj, const char* key)
{
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

bool IsSectionLine(std::string_view line)
{
    return common::EqualsNoCase(line, kSectionSetup) || common::EqualsNoCase(line, kSectionServer) ||
           common::EqualsNoCase(line, kSectionWClient) || common::EqualsNoCase(line, kSectionUpgrade);
}

} // namespace

const std::vector<std::string>& CocosSettingsTemplate()
{
    return DefaultSetupLines();
}

void StoreOptParameters(TLauncherInputs& inputs, const common::TOptInfoRec& opt, std::string_view statHost)
{
    using R = TLauncherConfigRec;
    TLauncherIdentity rec = inputs.Identity();
    rec.nChannel = opt.nChannel;
    rec.nGameId = common::TextToInt64DefLow32(opt.sCpGameId, 0);
    rec.nExtension = opt.nExtension;
    rec.sModListUrl = FitRecordText(opt.sModlist, R::kModListUrlLen);
    rec.sGameName = FitRecordText(opt.sGameName, R::kGameNameLen);
    if (opt.extraParams != "{}") {
        const nlohmann::json extra =
            common::ParseOutsideJson<nlohmann::json>(opt.extraParams).value_or(nlohmann::json());
        if (extra.is_object()) {
            rec.sSdkGameId = FitRecordText(IdText(extra, "gameid"), R::kSdkIdLen);
            rec.sSdkAgentId = FitRecordText(IdText(extra, "agentid"), R::kSdkIdLen);
            rec.sSdkPlaceId = FitRecordText(IdText(extra, "placeid"), R::kSdkIdLen);
            rec.sSdkPromoteId = FitRecordText(IdText(extra, "promoteid"), R::kSdkIdLen);
            if (const auto modules = extra.find("modules"); modules != extra.end())
                ReadModuleFlags(*modules, rec.ModuleFlags);
        }
    }
    rec.sSdkHost = FitRecordText(statHost, R::kSdkHostLen);
    rec.sGameListUrl1 = FitRecordText(opt.sdkAppid, R::kGameListUrlLen);
    rec.sModList1 = FitRecordText(opt.sModlist, R::kModListLen);
    rec.sGameListUrl2 = FitRecordText(opt.sdkAppkey, R::kGameListUrlLen);
    rec.sModList2 = FitRecordText(opt.sModlist2, R::kModListLen);
    rec.sGateLoginKey = FitRecordText(common::EncodeSaltedText(opt.sSignKey), R::kGateLoginKeyLen);
    rec.nBrandWord = kCocosChannelWord;
    inputs.StoreIdentity(rec);
    TRecordSettings settings = inputs.Settings();
    settings.sClientExtendFlag = FitRecordText(opt.sdkChannel, R::kShortTextLen);
    settings.nUIVersion = kCocosClientEdition;
    inputs.StoreSettings(settings);
}

std::string BuildSetupCipherText(const TGameListSettings& settings)
{
    std::string text;
    for (const std::string& line : SetupSectionLines(settings))
        text += line + "\r\n";
    return common::Cast256EncryptText(common::Utf8ToGbk(text), kSetupCipherKey);
}

std::vector<std::string> BuildCocosListLines(const TGameListSettings& settings)
{
    std::vector<std::string> lines = SetupSectionLines(settings);
    lines.emplace_back(kAutoSelectionComment1);
    lines.emplace_back(kAutoSelectionComment2);
    lines.emplace_back(kAutoSelectionComment3);
    lines.emplace_back();
    return lines;
}

std::vector<std::string> ReplaceSetupSection(const std::vector<std::string>& lines, const TGameListSettings& settings,
                                             std::string_view listKey)
{
    // Lines of other sections, in their order; those that stood after the marker stay enciphered.
    std::vector<std::string> plainKept, cipherKept;
    bool enciphered = false, inSetup = false;
    for (const std::string& raw : lines) {
        if (!raw.empty() && raw[0] == ';' && common::EqualsNoCase(raw, kListMarkerLine)) {
            enciphered = true;
            continue;
        }
        std::string line = raw;
        if (enciphered && !raw.empty()) {
            bool ok = false;
            line = common::GbkToUtf8(common::DesDecryptText(raw, listKey, &ok));
            if (!ok) {
                // Not ours to judge: keep what cannot be read as it stands.
                if (!inSetup)
                    cipherKept.push_back(raw);
                continue;
            }
        }
        if (IsSectionLine(line))
            inSetup = common::EqualsNoCase(line, kSectionSetup);
        if (inSetup)
            continue;
        if (enciphered)
            cipherKept.push_back(common::DesEncryptText(common::Utf8ToGbk(line), listKey));
        else
            plainKept.push_back(line);
    }
    // Lines before any section belong to no section; they go after the new [Setup] as well.
    std::vector<std::string> out = BuildCocosListLines(settings);
    out.insert(out.end(), plainKept.begin(), plainKept.end());
    if (enciphered) {
        out.emplace_back(kListMarkerLine);
        out.insert(out.end(), cipherKept.begin(), cipherKept.end());
    }
    return out;
}

TCocosWindow::TCocosWindow(TCocosWindowDeps deps) : deps_(std::move(deps)) {}

std::filesystem::path TCocosWindow::ProgramFile(std::string_view name) const
{
    return deps_.State.ProgramDir() / std::filesystem::path(std::u8string(name.begin(), name.end()));
}

void TCocosWindow::Show(std::string_view text) const
{
    if (deps_.ShowStatus)
        deps_.ShowStatus(std::string(text));
}

void TCocosWindow::Message(std::string_view text) const
{
    if (deps_.ShowMessage)
        deps_.ShowMessage(text, kInfoCaption);
}

void TCocosWindow::Start()
{
    TMakerState& state = deps_.State;
    if (auto problem = LoadConfig(state))
        Message(*problem);
    if (auto problem = LauncherIconProblem(state.ProgramDir()))
        Message(*problem);

    TakeOptFile();

    // The window shows both options switched on; the record says the same from the start.
    TRecordSettings settings = state.Inputs.Settings();
    settings.Fun[kFunRealName] = 1;
    settings.Fun[kFunWhiteList] = 1;
    settings.nUIVersion = kCocosClientEdition;
    state.Inputs.StoreSettings(settings);

    caption_ = Caption(state.Inputs.Record());
    launcherPage_ = ShowSettings(state);
    launcherPage_.Fun[kFunRealName] = true;
    launcherPage_.Fun[kFunWhiteList] = true;

    LoadListSettings();
    StartFirstFetch();
    infoModified_ = false;
    listModified_ = false;
}

std::string TCocosWindow::Caption(const TLauncherConfigRec& rec)
{
    // Without SDK parameters there is no game name: no empty brackets.
    std::string caption = std::string(kCocosProductTitle) + " " + std::string(kCocosVersion);
    if (!rec.sGameName.empty())
        caption += " [" + rec.sGameName + "]";
    return caption;
}

std::string TCocosWindow::OptFileBytes() const
{
    // A folder or an unreadable file reads as no bytes; the parameters' reader says why.
    return common::ReadWholeFile(ProgramFile(common::kOptFileName), common::kMaxListFileBytes).value_or(std::string());
}

void TCocosWindow::TakeOptFile()
{
    common::IniFile ini;
    ini.Load(ProgramFile(kConfigFileName));
    const std::string statHost = ini.ReadString("Setup", kSdkStatHostKey, kDefaultSdkStatHost);
    common::TOptInfoRec opt;
    optStatus_ = common::LoadOptInfo(ProgramFile(common::kOptFileName), opt);
    if (optStatus_)
        StoreOptParameters(deps_.State.Inputs, opt, statHost.empty() ? kDefaultSdkStatHost : statHost);
    optText_ = OptFileBytes();
    if (deps_.OptFileTaken)
        deps_.OptFileTaken(optText_);
}

bool TCocosWindow::ReloadOpt()
{
    if (OptFileBytes() == optText_)
        return false;
    TakeOptFile();
    // The read-only fields and the caption follow the file; what the operator edits stays.
    const TLauncherConfigRec& rec = deps_.State.Inputs.Record();
    caption_ = Caption(rec);
    const TSettingsPage shown = ShowSettings(deps_.State);
    launcherPage_.GameName = shown.GameName;
    launcherPage_.GameList1 = shown.GameList1;
    launcherPage_.GameList2 = shown.GameList2;
    launcherPage_.GateLoginKey = shown.GateLoginKey;
    StartFirstFetch();
    return true;
}

void TCocosWindow::StartFirstFetch()
{
    const TLauncherConfigRec& rec = deps_.State.Inputs.Record();
    if (!optStatus_) {
        // Nothing to fetch without the SDK parameters; say why instead of waiting in silence.
        Show(optStatus_.status == common::OptStatus::Invalid ? std::string(kCocosStatusOptInvalid) + optStatus_.error
                                                             : std::string(kCocosStatusOptMissing));
    } else if (rec.sModListUrl.find(kDevListMarker) != std::string::npos) {
        generateEnabled_ = true;
        Show(kCocosStatusReady);
    } else {
        if (deps_.StartFetch)
            deps_.StartFetch();
        Show(kStatusPrepareModFetch);
    }
}

void TCocosWindow::LoadListSettings()
{
    const std::filesystem::path file = ProgramFile(kCocosSettingsFileName);
    // The list save writes both files together: one killed between the two is completed first.
    common::RemoveStaleSaveTemps(ProgramFile(kDefaultListFileName));
    common::RemoveStaleSaveTemps(file);
    std::vector<std::string> lines;
    if (auto read = common::ReadTextLines(file)) {
        lines = std::move(read->lines);
    } else {
        lines = CocosSettingsTemplate();
        std::string error;
        if (!std::filesystem::exists(file) &&
            !common::WriteTextLines(file, lines, common::TextEncoding::Gbk, common::FileAccess::Normal, &error))
            Show(std::string(kCocosMsgSaveFailed) + error);
    }
    deps_.State.Lists.SetGameListSettings(
        LoadGameList(lines, ListKeyText(deps_.State.Inputs.Record().sGateLoginKey)).Settings);
    ShowListSettings();
}

void TCocosWindow::ShowListSettings()
{
    const TGameListSettings& s = deps_.State.Lists.GameListSettings();
    cipherText_ = BuildSetupCipherText(s);
    listPage_.Home = s.sGameHomeUrl;
    listPage_.Notices = s.sGameNoticeUrl;
    listPage_.CustomerService = s.sGameCustomerServiceUrl;
    listPage_.AutoRefresh = s.boAutoRefresh;
    listPage_.RefreshTime = std::clamp(s.nRefreshTime, kRefreshTimeMin, kRefreshTimeMax);
    listPage_.RefreshUpgrade = s.boRefreshUpgrade;
    listPage_.AutoSelection = s.sAutoSelection;
    listPage_.StartupUpgrade = s.boStartupUpgrade;
}

bool TCocosWindow::SaveLauncherPage(const TSettingsPage& page)
{
    // The four read-only texts come from Opt.txt: an empty one says so, since it cannot be typed here.
    if (auto empty = EmptySdkText(page, deps_.State.Inputs.Record())) {
        Message(*empty);
        return false;
    }
    if (page.LoginJSkin.empty()) {
        Message(kCocosMsgSkinEmpty);
        return false;
    }
    if (auto problem = UpdateUrlProblem(page.UpdateUrl)) {
        Message(*problem);
        return false;
    }
    TMakerState& state = deps_.State;
    TRecordSettings rec = state.Inputs.Settings();
    const std::string oldSkin = state.Settings.SkinFileName;
    const std::string oldUpdateUrl = state.Settings.UpdateBaseUrl;
    state.Settings.UpdateBaseUrl = NormalisedUpdateUrl(page.UpdateUrl);
    const TRecordSettings oldRec = rec;
    state.Settings.SkinFileName = NormalisedFileName(page.LoginJSkin, ".JSkin");
    if (page.ScreenMode >= 0)
        rec.nScreenMode = static_cast<std::uint32_t>(page.ScreenMode);
    rec.wScreenMinWidth = static_cast<std::uint16_t>(std::clamp(page.ScreenMinWidth, kScreenWidthMin, kScreenWidthMax));
    rec.wScreenMaxWidth = static_cast<std::uint16_t>(std::clamp(page.ScreenMaxWidth, kScreenWidthMin, kScreenWidthMax));
    rec.boWindowMode = page.WindowMode;
    rec.boOpenDoor = page.OpenDoor;
    rec.boSplashForm = page.SplashForm;
    rec.boDarkStartBtn = page.DarkStartBtn;
    rec.btClientMaxCount = static_cast<std::uint8_t>(std::clamp(page.ClientMaxCount, kClientCountMin, kClientCountMax));
    for (const int i : {kFunRealName, kFunWhiteList, kFunListCache, kFunForceListCache})
        rec.Fun[static_cast<std::size_t>(i)] = page.Fun[static_cast<std::size_t>(i)] ? 1 : 0;
    rec.sCrossServer1 = JoinCrossServer(page.CrossServerHost, page.CrossServerPort);
    rec.sCrossServer2 = JoinCrossServer(page.CrossServerHost2, page.CrossServerPort2);
    state.Inputs.StoreSettings(rec);

    std::string error;
    if (!SaveConfig(state, &error)) {
        // What is on disk is what counts: keep the values and the flag until a save succeeds.
        state.Settings.SkinFileName = oldSkin;
        state.Settings.UpdateBaseUrl = oldUpdateUrl;
        state.Inputs.StoreSettings(oldRec);
        Message(std::string(kCocosMsgSaveFailed) + error);
        return false;
    }
    launcherPage_ = page;
    launcherPage_.LoginJSkin = state.Settings.SkinFileName;
    launcherPage_.UpdateUrl = state.Settings.UpdateBaseUrl;
    infoModified_ = false;
    return true;
}

bool TCocosWindow::SaveListPage(const TCocosListPage& page)
{
    const std::pair<const std::string*, std::string_view> checks[] = {
        {&page.Home, kMsgHomeEmpty},
        {&page.Notices, kMsgNoticeEmpty},
        {&page.CustomerService, kMsgCustomerServiceEmpty},
    };
    for (const auto& [text, message] : checks) {
        if (text->empty()) {
            Message(message);
            return false;
        }
    }
    TGameListSettings s;
    s.sGameHomeUrl = page.Home;
    s.sGameNoticeUrl = page.Notices;
    s.sGameCustomerServiceUrl = page.CustomerService;
    s.boAutoRefresh = page.AutoRefresh;
    s.nRefreshTime = page.RefreshTime;
    s.boRefreshUpgrade = page.RefreshUpgrade;
    s.sAutoSelection = page.AutoSelection;
    s.boStartupUpgrade = page.StartupUpgrade;

    const std::filesystem::path listFile = ProgramFile(kDefaultListFileName);
    const std::filesystem::path settingsFile = ProgramFile(kCocosSettingsFileName);
    std::string error;
    std::vector<std::string> settingsLines;
    common::TextEncoding settingsEncoding = common::TextEncoding::Gbk;
    if (auto read = common::ReadTextLines(settingsFile, &error)) {
        settingsLines = std::move(read->lines);
        settingsEncoding = read->encoding;
    } else if (!error.empty()) {
        Message(std::string(kCocosMsgSaveFailed) + error);
        return false;
    }
    const std::string listKey = ListKeyText(deps_.State.Inputs.Record().sGateLoginKey);
    const std::string listBytes = common::JoinLines(BuildCocosListLines(s), common::TextEncoding::Gbk);
    const std::string settingsBytes =
        common::JoinLines(ReplaceSetupSection(settingsLines, s, listKey), settingsEncoding);
    // The two list files and Config.ini or none: the next start must read what this save wrote.
    if (!SaveWithConfig(deps_.State, {{listFile, listBytes}, {settingsFile, settingsBytes}}, &error)) {
        Message(std::string(kCocosMsgSaveFailed) + error);
        return false;
    }
    deps_.State.ListFileSeen.Seen(listFile, listBytes);
    deps_.State.Lists.SetGameListSettings(s);
    ShowListSettings();
    listModified_ = false;
    Message(std::string(kCocosMsgListSettingsSaved) + "\r\n" + listFile.string());
    return true;
}

bool TCocosWindow::MayGenerate()
{
    if (infoModified_) {
        Message(kMsgSaveSettingsFirst);
        return false;
    }
    return true;
}

} // namespace launchsmith
