#include "launcher/cocos/cocos_window.h"
#include "launcher/configurator/new_pc_model.h"

#include "common/ascii_case.h"
#include "common/atomic_file.h"
#include "common/block_ciphers.h"
#include "common/disk_copy.h"
#include "common/file_at_name.h"
#include "common/form_merge.h"
#include "common/read_only_file.h"
#include "common/token_split.h"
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
#include <set>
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

// The fields the list tab shows and the list settings they stand for, each pair given to `f`.
template<class F> void ForEachListField(F&& f)
{
    using P = TCocosListPage;
    using S = TGameListSettings;
    f(&P::Home, &S::sGameHomeUrl);
    f(&P::Notices, &S::sGameNoticeUrl);
    f(&P::CustomerService, &S::sGameCustomerServiceUrl);
    f(&P::AutoRefresh, &S::boAutoRefresh);
    f(&P::RefreshTime, &S::nRefreshTime);
    f(&P::RefreshUpgrade, &S::boRefreshUpgrade);
    f(&P::AutoSelection, &S::sAutoSelection);
    f(&P::StartupUpgrade, &S::boStartupUpgrade);
}

} // namespace

common::FormValues ListSettingsValues(const TGameListSettings& s)
{
    auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    return {
        {std::string(kKeyHomeUrl), s.sGameHomeUrl},
        {std::string(kKeyNoticeUrl), s.sGameNoticeUrl},
        {std::string(kKeyCustomerServiceUrl), s.sGameCustomerServiceUrl},
        {std::string(kKeyAutoRefresh), flag(s.boAutoRefresh)},
        {std::string(kKeyRefreshTime), std::to_string(s.nRefreshTime)},
        {std::string(kKeyRefreshUpgrade), flag(s.boRefreshUpgrade)},
        {std::string(kKeyStartupUpgrade), flag(s.boStartupUpgrade)},
        {std::string(kKeyAutoSelection), s.sAutoSelection},
    };
}

// A line of the settings file as it reads, deciphered after the cipher marker. Nothing for an
// empty line, for the marker (which turns `enciphered` on) and for a line that does not decipher.
std::optional<std::string> ReadableLine(const std::string& raw, bool& enciphered, std::string_view listKey)
{
    if (raw.empty())
        return std::nullopt;
    if (raw[0] == ';' && common::EqualsNoCase(raw, kListMarkerLine)) {
        enciphered = true;
        return std::nullopt;
    }
    if (!enciphered)
        return raw;
    bool ok = false;
    std::string line = common::GbkToUtf8(common::DesDecryptText(raw, listKey, &ok));
    if (!ok)
        return std::nullopt;
    return line;
}

common::FormValues SetupValuesIn(const std::vector<std::string>& lines, std::string_view listKey)
{
    const common::FormValues all = ListSettingsValues(LoadGameList(lines, listKey).Settings);
    common::FormValues present;
    bool enciphered = false, inSetup = false;
    for (const std::string& raw : lines) {
        const std::optional<std::string> readable = ReadableLine(raw, enciphered, listKey);
        if (!readable || readable->empty() || (*readable)[0] == ';')
            continue;
        const std::string& line = *readable;
        if (IsSectionLine(line)) {
            inSetup = common::EqualsNoCase(line, kSectionSetup);
            continue;
        }
        if (!inSetup)
            continue;
        const common::TokenCut cut = common::SplitTokenView(line, "=");
        for (const auto& [key, value] : all)
            if (common::EqualsNoCase(cut.token, key))
                present[key] = value;
    }
    return present;
}

std::vector<std::string> MergeSetupLines(const std::vector<std::string>& lines, const common::FormValues& write,
                                         std::string_view listKey)
{
    std::vector<std::string> out;
    bool enciphered = false, inSetup = false, sawSetup = false, setupEnciphered = false;
    std::size_t setupEnd = 0;
    std::set<std::string> written;
    auto encode = [&](const std::string& line, bool cipher) {
        return cipher ? common::DesEncryptText(common::Utf8ToGbk(line), listKey) : line;
    };
    for (const std::string& raw : lines) {
        out.push_back(raw);
        // A line that does not decipher is not ours to judge: kept as it stands.
        const std::optional<std::string> readable = ReadableLine(raw, enciphered, listKey);
        if (!readable)
            continue;
        const std::string& line = *readable;
        if (IsSectionLine(line)) {
            inSetup = common::EqualsNoCase(line, kSectionSetup);
            if (inSetup && !sawSetup) {
                sawSetup = true;
                setupEnciphered = enciphered;
                setupEnd = out.size();
            }
            continue;
        }
        if (!inSetup)
            continue;
        if (enciphered == setupEnciphered)
            setupEnd = out.size();
        if (line[0] == ';')
            continue;
        const common::TokenCut cut = common::SplitTokenView(line, "=");
        for (const auto& [key, value] : write) {
            // Every line of the key is rewritten: the last one is the one read.
            if (common::EqualsNoCase(cut.token, key)) {
                out.back() = encode(std::string(cut.token) + "=" + value, enciphered);
                written.insert(key);
            }
        }
    }
    std::vector<std::string> added;
    for (const auto& [key, value] : write)
        if (!written.count(key))
            added.push_back(encode(key + "=" + value, sawSetup && setupEnciphered));
    if (added.empty())
        return out;
    if (!sawSetup) {
        added.insert(added.begin(), std::string(kSectionSetup));
        out.insert(out.begin(), added.begin(), added.end());
    } else {
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(setupEnd), added.begin(), added.end());
    }
    return out;
}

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

TCocosListPage ListPageOf(const TGameListSettings& s)
{
    TCocosListPage page;
    ForEachListField([&](auto field, auto setting) { page.*field = s.*setting; });
    page.RefreshTime = std::clamp(page.RefreshTime, kRefreshTimeMin, kRefreshTimeMax);
    return page;
}

TGameListSettings SettingsOfPage(const TCocosListPage& page)
{
    TGameListSettings s;
    ForEachListField([&](auto field, auto setting) { s.*setting = page.*field; });
    return s;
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
    const common::FileRead read = common::ReadFileAtName(file, common::kMaxListFileBytes);
    std::vector<std::string> lines;
    bool fileLines = false;
    if (read.Holds == common::NameHolds::File) {
        lines = common::DecodeTextLines(read.Bytes).lines;
        fileLines = true;
    } else {
        lines = CocosSettingsTemplate();
        std::string error;
        if (read.Holds == common::NameHolds::Unusable) {
            // Left as it is (a link to nothing stays a link): the tab shows the template meanwhile.
            Message(std::string(kMsgListFileUnreadable) + file.string() + "（" + read.Why + "）");
        } else if (common::WriteTextLines(file, lines, common::TextEncoding::Gbk, common::FileAccess::Normal, &error)) {
            fileLines = true;
        } else {
            Show(std::string(kCocosMsgSaveFailed) + error);
        }
    }
    ShowListSettings(lines, fileLines);
    // The list file is not read, but what it holds is noted: its save asks before it writes over
    // a file changed since.
    const std::filesystem::path listFile = ProgramFile(kDefaultListFileName);
    const common::FileRead list = common::ReadFileAtName(listFile, common::kMaxListFileBytes);
    if (list.Holds == common::NameHolds::File)
        deps_.State.ListFileSeen.Seen(listFile, list.Bytes);
    else if (list.Holds == common::NameHolds::Nothing)
        deps_.State.ListFileSeen.SeenMissing(listFile);
}

void TCocosWindow::ShowListSettings(const std::vector<std::string>& lines, bool fileLines)
{
    const std::string listKey = ListKeyText(deps_.State.Inputs.Record().sGateLoginKey);
    const TGameListSettings s = LoadGameList(lines, listKey).Settings;
    // What the file says is in force, a key it lacks as its default: the generated launcher and
    // the cipher text take it.
    deps_.State.Lists.SetGameListSettings(s);
    cipherText_ = BuildSetupCipherText(s);
    listPage_ = ListPageOf(s);
    // The values in force, not the page: a refresh time the spin box cannot show differs from it,
    // so that the next save writes what the tab shows.
    listShown_ = ListSettingsValues(s);
    listRead_ = fileLines ? SetupValuesIn(lines, listKey) : common::FormValues {};
}

bool TCocosWindow::Refuse(std::string_view text) const
{
    Message(text);
    std::string status(text);
    for (std::size_t at = status.find("\r\n"); at != std::string::npos; at = status.find("\r\n", at))
        status.replace(at, 2, " ");
    Show(status);
    return false;
}

bool TCocosWindow::SaveLauncherPage(const TSettingsPage& page)
{
    // The four read-only texts come from Opt.txt: an empty one says so, since it cannot be typed here.
    if (auto empty = EmptySdkText(page, deps_.State.Inputs.Record()))
        return Refuse(*empty);
    if (page.LoginJSkin.empty())
        return Refuse(kCocosMsgSkinEmpty);
    if (auto problem = UpdateUrlProblem(page.UpdateUrl))
        return Refuse(*problem);
    const std::filesystem::path configFile = ProgramFile(kConfigFileName);
    // A Config.ini that is there but cannot be read is never written over; said with its reason.
    if (auto unreadable = common::UnreadableNotSaved(configFile, common::TDiskCopy::kMaxBytes))
        return Refuse(std::string(kCocosMsgSaveFailed) + *unreadable);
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

    const TSettingsPage stored = ShowSettings(state);
    std::string error;
    if (!SaveConfig(state, &error)) {
        // What is on disk is what counts: keep the values and the flag until a save succeeds.
        state.Settings.SkinFileName = oldSkin;
        state.Settings.UpdateBaseUrl = oldUpdateUrl;
        state.Inputs.StoreSettings(oldRec);
        return Refuse(std::string(kCocosMsgSaveFailed) + error);
    }
    // This save's own result, never an earlier one's.
    const std::vector<std::string>& replaced = state.ConfigSeen.LastReplaced;
    Show(replaced.empty() ? std::string(kCocosStatusConfigSaved) + configFile.string()
                          : common::ReplacedValuesText(configFile, replaced));
    launcherPage_ = page;
    launcherPage_.LoginJSkin = state.Settings.SkinFileName;
    launcherPage_.UpdateUrl = state.Settings.UpdateBaseUrl;
    // Values Config.ini kept from an outside edit are in force now: the tab shows them.
    TakeChangedSettings(launcherPage_, stored, ShowSettings(state));
    infoModified_ = false;
    return true;
}

bool TCocosWindow::SaveListPage(const TCocosListPage& page)
{
    TMakerState& state = deps_.State;
    const std::filesystem::path listFile = ProgramFile(kDefaultListFileName);
    const std::filesystem::path settingsFile = ProgramFile(kCocosSettingsFileName);
    const std::filesystem::path configFile = ProgramFile(kConfigFileName);
    const std::string listKey = ListKeyText(state.Inputs.Record().sGateLoginKey);
    // GameSettings.txt as it is now: only the values changed on the tab since it was filled are
    // written into it; every other line stays as the file holds it. With no file there (never
    // made, or deleted since) it is written whole from the tab.
    const common::FileRead read = common::ReadFileAtName(settingsFile, common::kMaxListFileBytes);
    if (read.Holds == common::NameHolds::Unusable)
        return Refuse(std::string(kCocosMsgSaveFailed) + common::UnreadableNotSavedText(settingsFile, read.Why));
    // The other two of the three saved together: one that is there but cannot be read is never
    // written over either.
    const std::pair<std::filesystem::path, std::uintmax_t> files[] = {
        {listFile, common::kMaxListFileBytes},
        {configFile, common::TDiskCopy::kMaxBytes},
    };
    for (const auto& [file, maxBytes] : files)
        if (auto unreadable = common::UnreadableNotSaved(file, maxBytes))
            return Refuse(std::string(kCocosMsgSaveFailed) + *unreadable);
    std::optional<common::TextLines> settingsText;
    std::optional<common::FormValues> onDisk;
    if (read.Holds == common::NameHolds::File) {
        settingsText = common::DecodeTextLines(read.Bytes);
        onDisk = SetupValuesIn(settingsText->lines, listKey);
    }
    const common::FormValues form = ListSettingsValues(SettingsOfPage(page));
    const common::FormMerge merge = common::MergeForm(listShown_, listRead_, form, onDisk);
    std::vector<std::string> newSettingsLines;
    if (settingsText) {
        common::FormValues write;
        for (const std::string& key : merge.Write)
            write[key] = form.at(key);
        newSettingsLines = MergeSetupLines(settingsText->lines, write, listKey);
    } else {
        newSettingsLines = BuildCocosListLines(SettingsOfPage(page));
    }
    // What is in force from now on: the settings file as saved. GameList.txt is written from it,
    // and its checks are on it, not only on the tab.
    const TGameListSettings saved = LoadGameList(newSettingsLines, listKey).Settings;
    std::optional<std::string_view> problem;
    for (const auto& [text, message] :
         {std::pair {&saved.sGameHomeUrl, kMsgHomeEmpty}, std::pair {&saved.sGameNoticeUrl, kMsgNoticeEmpty},
          std::pair {&saved.sGameCustomerServiceUrl, kMsgCustomerServiceEmpty}}) {
        if (text->empty()) {
            problem = message;
            break;
        }
    }
    if (!problem && saved.nRefreshTime < kRefreshTimeMin)
        problem = kCocosMsgRefreshTimeTooShort;
    if (problem) {
        // The values the operator left alone show as the file holds them now, so that the one to
        // mend is in view; what they changed stays.
        if (onDisk) {
            for (const auto& [key, value] : ListSettingsValues(saved)) {
                if (std::find(merge.Write.begin(), merge.Write.end(), key) != merge.Write.end())
                    continue;
                listShown_[key] = value;
                if (const auto it = onDisk->find(key); it != onDisk->end())
                    listRead_[key] = it->second;
                else
                    listRead_.erase(key);
            }
            listPage_ = ListPageOf(saved);
        }
        return Refuse(*problem);
    }
    const std::string listBytes = common::JoinLines(BuildCocosListLines(saved), common::TextEncoding::Gbk);
    const std::string settingsBytes =
        common::JoinLines(newSettingsLines, settingsText ? settingsText->encoding : common::TextEncoding::Gbk);
    // GameList.txt is written whole: over a file changed since this window read or wrote it only
    // when the operator says so.
    if (common::LookAtName(listFile, common::kMaxListFileBytes).Holds == common::NameHolds::File &&
        state.ListFileSeen.ChangedOnDisk(listFile) &&
        !(deps_.AskOverwrite && deps_.AskOverwrite(common::OverwriteQuestion(listFile)))) {
        Show(listFile.string() + std::string(kCocosStatusNotOverwritten));
        return false;
    }
    const TSettingsPage settingsBefore = ShowSettings(state);
    std::string error;
    // The two list files and Config.ini or none: the next start must read what this save wrote.
    if (!SaveWithConfig(state, {{listFile, listBytes}, {settingsFile, settingsBytes}}, &error))
        return Refuse(std::string(kCocosMsgSaveFailed) + error);
    state.ListFileSeen.Seen(listFile, listBytes);
    // Config.ini went with it: values it kept from an outside edit are the launcher tab's now.
    TakeChangedSettings(launcherPage_, settingsBefore, ShowSettings(state));
    ShowListSettings(newSettingsLines, true);
    listModified_ = false;
    // This save's own result, never an earlier one's: the values it wrote over changes made
    // outside, or where it saved.
    std::string status;
    for (const std::string& text : {common::ReplacedValuesText(settingsFile, merge.Replaced),
                                    common::ReplacedValuesText(configFile, state.ConfigSeen.LastReplaced)})
        if (!text.empty())
            status += (status.empty() ? "" : "；") + text;
    Show(status.empty() ? std::string(kCocosMsgListSettingsSaved) + " " + listFile.string() : status);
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
