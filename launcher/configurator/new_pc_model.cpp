#include "launcher/configurator/new_pc_model.h"

#include "common/file_at_name.h"
#include "common/form_merge.h"
#include "common/ini_file.h"

#include "common/atomic_file.h"
#include "common/base64.h"
#include "common/digests.h"
#include "common/outside_json.h"
#include "common/salted_text.h"
#include "common/text_codec.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "common/token_split.h"
#include "launcher/configurator/game_list.h"
#include "launcher/configurator/launcher_builder.h"
#include "launcher/configurator/module_flags.h"
#include "launcher/configurator/own_files.h"
#include "launcher/launcher_texts.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

static_assert(kSdkBackendHost.size() == 16);

void PutU16(std::string& out, unsigned v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

std::string BuildIcon()
{
    constexpr int kSide = 32;
    constexpr std::uint32_t kXorBytes = kSide * kSide / 2, kAndBytes = kSide * kSide / 8;
    constexpr std::uint32_t kImageBytes = 40 + 16 * 4 + kXorBytes + kAndBytes;
    std::string ico;
    PutU16(ico, 0);
    PutU16(ico, 1); // icon
    PutU16(ico, 1); // one image
    ico.push_back(static_cast<char>(kSide));
    ico.push_back(static_cast<char>(kSide));
    ico.push_back(16); // colours
    ico.push_back(0);
    PutU16(ico, 1);
    PutU16(ico, 4);
    PutU32(ico, kImageBytes);
    PutU32(ico, 22);
    PutU32(ico, 40);
    PutU32(ico, kSide);
    PutU32(ico, kSide * 2);
    PutU16(ico, 1);
    PutU16(ico, 4);
    PutU32(ico, 0);
    PutU32(ico, kXorBytes + kAndBytes);
    for (int i = 0; i < 4; ++i)
        PutU32(ico, 0);
    // Palette: black, dark red, gold, white, the rest black.
    const std::uint32_t palette[16] = {0x000000, 0x8B1C1C, 0xF0B400, 0xFFFFFF};
    for (std::uint32_t c : palette)
        PutU32(ico, c);
    // A gold disc on dark red with a white rim, bottom-up rows of two pixels a byte.
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; x += 2) {
            auto pixel = [&](int px) {
                const int dx = 2 * px - (kSide - 1), dy = 2 * y - (kSide - 1);
                const int d2 = dx * dx + dy * dy;
                if (d2 > 30 * 30)
                    return 1;
                if (d2 > 26 * 26)
                    return 3;
                return 2;
            };
            ico.push_back(static_cast<char>((pixel(x) << 4) | pixel(x + 1)));
        }
    }
    ico.append(kAndBytes, '\0'); // every pixel opaque
    return ico;
}

} // namespace

const std::string& DefaultLauncherIcon()
{
    static const std::string icon = BuildIcon();
    return icon;
}

bool IsIconFile(std::string_view bytes)
{
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    constexpr std::size_t kHeader = 6, kEntry = 16;
    if (bytes.size() < kHeader || u16(0) != 0 || u16(2) != 1 || u16(4) == 0)
        return false;
    const std::size_t count = u16(4);
    if (bytes.size() < kHeader + count * kEntry)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kHeader + i * kEntry;
        const std::uint64_t size = u32(entry + 8), offset = u32(entry + 12);
        if (size == 0 || offset < kHeader + count * kEntry || offset + size > bytes.size())
            return false;
    }
    return true;
}

void SdkSetupFromOpt(TMakerState& state, const common::TOptInfoRec& opt)
{
    TLauncherIdentity rec = state.Inputs.Identity();
    using R = TLauncherConfigRec;
    if (!opt.extraParams.empty() && opt.extraParams != "{}") {
        const auto extra = common::ParseOutsideJson<nlohmann::json>(opt.extraParams).value_or(nlohmann::json());
        if (extra.is_object()) {
            auto text = [&](const char* key) {
                auto it = extra.find(key);
                if (it == extra.end())
                    return std::string();
                return it->is_string() ? it->get<std::string>() : it->dump();
            };
            rec.sSdkGameId = FitRecordText(text("gameid"), R::kSdkIdLen);
            rec.sSdkAgentId = FitRecordText(text("agentid"), R::kSdkIdLen);
            rec.sSdkPlaceId = FitRecordText(text("placeid"), R::kSdkIdLen);
            rec.sSdkPromoteId = FitRecordText(text("promoteid"), R::kSdkIdLen);
            rec.ModuleFlags.fill(0);
            if (auto it = extra.find("modules"); it != extra.end())
                ReadModuleFlags(*it, rec.ModuleFlags);
        }
    }
    rec.sGameListUrl1 = FitRecordText(opt.sdkAppid, R::kGameListUrlLen);
    rec.sGameListUrl2 = FitRecordText(opt.sdkAppkey, R::kGameListUrlLen);
    rec.sGameName = FitRecordText(opt.sGameName, R::kGameNameLen);
    rec.sSdkHost = std::string(kSdkBackendHost);
    rec.sModListUrl = FitRecordText(opt.sModlist, R::kModListUrlLen);
    rec.sModList1 = FitRecordText(opt.sModlist, R::kModListLen);
    rec.sModList2 = FitRecordText(opt.sModlist2, R::kModListLen);
    rec.nBrandWord = state.Inputs.BrandNumber();
    rec.nChannel = opt.nChannel;
    rec.nGameId = static_cast<std::int32_t>(common::TextToInt64Def(opt.sCpGameId, 0));
    rec.nExtension = opt.nExtension;
    rec.sGateLoginKey = common::EncodeSaltedText(opt.sSignKey);
    state.Inputs.StoreIdentity(rec);
    TRecordSettings settings = state.Inputs.Settings();
    settings.sClientExtendFlag = FitRecordText(opt.sdkChannel, R::kShortTextLen);
    state.Inputs.StoreSettings(settings);
}

std::optional<TAppSecret> DecodeAppSecret(std::string_view secret, std::string* error)
{
    auto fail = [&](std::string why) -> std::optional<TAppSecret> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    bool ok = false;
    const std::string bytes = common::Base64Decode(secret, &ok);
    if (!ok)
        return fail("不是Base64文本");
    const auto json = common::ParseOutsideJson<nlohmann::json>(common::GbkToUtf8(bytes)).value_or(nlohmann::json());
    if (!json.is_object())
        return fail("不是JSON对象");
    TAppSecret out;
    if (auto it = json.find("appId"); it != json.end()) {
        if (!it->is_number_integer())
            return fail("“appId”不是整数");
        out.appId = static_cast<std::int32_t>(it->get<std::int64_t>());
    }
    if (auto it = json.find("appKey"); it != json.end()) {
        if (!it->is_string())
            return fail("“appKey”不是文本");
        out.appKey = it->get<std::string>();
    }
    return out;
}

std::vector<std::string> DroppedFileMd5Lines(const fs::path& file)
{
    // The path as the memo keeps it: at most 255 bytes of its ANSI form.
    std::string gbk = common::Utf8ToGbk(file.string());
    gbk.resize(common::GbkPrefixLength(gbk, 255));
    std::error_code ec;
    std::string md5;
    if (fs::is_regular_file(file, ec))
        md5 = common::FileMD5Hex(file);
    return {common::GbkToUtf8(gbk), "MD5:" + md5, std::string(kMd5Separator)};
}

TNewPCModel::TNewPCModel(TMakerState& state, TNewPCHooks hooks) : state_(state), hooks_(std::move(hooks))
{
    Md5Memo.emplace_back(kMd5MemoHint);
    Editor.Inform = [this](std::string_view text) { Inform(text); };
    Editor.AskOverwrite = [this](std::string_view text) { return hooks_.AskOverwrite && hooks_.AskOverwrite(text); };
    Editor.OnListModified = [this] { SetListModified(); };
    Editor.OnListSaved = [this] { ClearListModified(); };
}

void TNewPCModel::Inform(std::string_view text) const
{
    if (hooks_.Inform)
        hooks_.Inform(text);
}

void TNewPCModel::ClearListModified()
{
    boModValued2 = false;
    Editor.ClearListModified();
}

std::optional<std::string> LauncherIconProblem(const fs::path& programDir)
{
    const fs::path icon = programDir / kLauncherIconName;
    const common::FileAtName at = common::LookAtName(icon, UINTMAX_MAX);
    if (at.Holds != common::NameHolds::Unusable)
        return std::nullopt;
    // A link to nothing: the default icon was not written over it.
    if (at.Why == common::kDanglingLink)
        return common::UnreadableNotSavedText(icon, at.Why);
    return std::string(kMsgIconNotAFile) + icon.string();
}

void TNewPCModel::Startup(const fs::path& programDir)
{
    std::error_code ec;
    programDir_ = programDir;
    // Where the program lives: its folder, path and name, and the working folder.
    state_.SetProgramDir(programDir);
    // What saves and downloads killed on the way left of the program's files, before they are read;
    // the names that Config.ini and the setup choose are known further down.
    common::RemoveStaleSaveTempsIn(programDir, LaunchSmithOwnFiles(state_));

    // Write the icon and the default skin when missing; the configuration is not read yet, so the
    // skin name is still the default one.
    if (common::LookAtName(programDir / kLauncherIconName, UINTMAX_MAX).Holds == common::NameHolds::Nothing)
        common::SaveFileAtomic(programDir / kLauncherIconName, DefaultLauncherIcon());
    if (auto problem = LauncherIconProblem(programDir))
        Inform(*problem);
    const fs::path skin = programDir / state_.Settings.SkinFileName;
    if (common::LookAtName(skin, UINTMAX_MAX).Holds == common::NameHolds::Nothing && hooks_.WriteDefaultSkin)
        hooks_.WriteDefaultSkin(skin);

    // Read the configuration and the setup (Opt.txt, or the plain setup without it); a Config.ini
    // that could not be read whole is named before anything saves over it.
    if (auto problem = LoadConfig(state_))
        Inform(*problem);
    LoadUiForgeConfig(state_);
    common::TOptInfoRec opt;
    const common::OptResult optResult = common::LoadOptInfo(programDir / common::kOptFileName, opt);
    plain_ = !optResult;
    if (!plain_) {
        SdkSetupFromOpt(state_, opt);
    } else {
        if (optResult.status == common::OptStatus::Invalid || optResult.status == common::OptStatus::NoLines)
            Inform(std::string(kMsgOptUnreadable) +
                   (optResult.status == common::OptStatus::NoLines ? std::string("文件为空") : optResult.error));
        common::IniFile config;
        config.Load(programDir / kConfigFileName); // a file that cannot be read has been named above
        Plain = PlainSetupOf(config);
        PlainShown = PlainSetupValues(Plain);
        PlainRead = PlainSetupOnDisk(config);
        ApplyPlainSetup(state_, Plain);
    }
    common::RemoveStaleSaveTempsIn(programDir, LaunchSmithOwnFiles(state_));
    // The app id and key from the app secret; a text that cannot be read leaves the fields empty.
    if (!state_.Settings.ExchangeAppSecret.empty()) {
        std::string why;
        if (auto secret = DecodeAppSecret(state_.Settings.ExchangeAppSecret, &why)) {
            state_.Inputs.StoreAppSecret(secret->appId, FitRecordText(secret->appKey, TLauncherConfigRec::kAppKeyLen));
        } else {
            state_.Inputs.StoreAppSecret(0, {});
            Inform(std::string(kMsgAppSecretUnreadable) + why);
        }
    }
    // This launcher writes the second UI version.
    TRecordSettings settings = state_.Inputs.Settings();
    settings.nUIVersion = 2;
    state_.Inputs.StoreSettings(settings);
    const TLauncherConfigRec& rec = state_.Inputs.Record();
    // Fill the settings page (after the record is complete, so that the page shows what will be saved).
    Page = ShowSettings(state_);

    // A plain channel hides the SDK page; an SDK channel hides the list and patch pages.
    PageVisible.fill(true);
    if (rec.nChannel < 1)
        PageVisible[kPageSdk] = false;
    else
        PageVisible[kPageList] = PageVisible[kPagePatch] = false;
    Editor.SettingsPageShown = PageVisible[kPageSdk];

    // Read the server list (an unreadable one is named and replaced by an empty list) and the SDK texts.
    std::string error;
    std::optional<TGameList> list;
    // A list address naming one of the program's own files is neither read nor written as a list.
    if (auto refusal = ListFileNameRefusal(state_, state_.Lists.ListFileName())) {
        Inform(*refusal);
        list = TGameList {};
    } else {
        list = LoadGameListFile(programDir / state_.Lists.ListFileName(), ListKeyText(rec.sGateLoginKey), &error,
                                &state_.ListFileSeen);
        if (!list) {
            Inform(std::string(kMsgListFileUnreadable) + error);
            list = TGameList {};
        }
    }
    SdkBackendText = BuildSdkBackendText(list->WClientRows, list->Settings, list->Patches);
    state_.Lists.SetGameListSettings(list->Settings);
    Editor.Load(std::move(*list), state_.Settings.ExchangeAppSecret);

    // Fetch the game UI pack when the configuration names one that is not here. A folder of that
    // name keeps a download from being saved under it: said instead.
    if (!rec.sGameUIPack.empty() && hooks_.StartUiPackDownload) {
        const fs::path pack = programDir / rec.sGameUIPack;
        const fs::file_status status = fs::status(pack, ec);
        if (!fs::exists(status))
            hooks_.StartUiPackDownload();
        else if (!fs::is_regular_file(status))
            Inform(std::string(kMsgUiPackIsFolder) + pack.string() + "\r\n" + std::string(kHintUiPackIsFolder));
    }

    // Read the resource lists.
    state_.Lists.MutableResourceLists().LoadJpkListFile();
    for (int kind = 0; kind < 3; ++kind)
        state_.Lists.MutableResourceLists().LoadResListFile(kind);

    // Keep the lines of Opt.txt, joined with nothing between them.
    OptFile.clear();
    if (auto lines = common::ReadTextLines(programDir / common::kOptFileName))
        OptFile = lines->lines;

    // Start fetching the published list; the new-dev list is not fetched and allows generating at once.
    const bool newDev = rec.nChannel >= 1 && rec.sModListUrl.find("list-new-dev") != std::string::npos;
    FetchStarted = !newDev;
    if (newDev) {
        LaunchSmithEnabled = true;
    } else {
        if (hooks_.StartFetch)
            hooks_.StartFetch();
        if (hooks_.ShowStatus)
            hooks_.ShowStatus(rec.nChannel < 1 ? kStatusPrepareFetch : kStatusPrepareModFetch);
    }

    // Nothing loaded so far counts as an edit.
    ClearInfoModified();
    ClearListModified();

    // The real-name check follows the channel; a record that says otherwise becomes an edit.
    RealnameChecked = rec.nChannel > 0;
    Page.Fun[kFunRealName] = RealnameChecked;
    if (RealnameChecked != (rec.Fun[kFunRealName] == 1))
        SetInfoModified();

    // A plain channel may generate at once; only SDK channels offer to include the table data.
    if (rec.nChannel == 0)
        LaunchSmithEnabled = true;
    IncludeEnvirVisible = rec.nChannel > 0;
}

// The game texts of page 0 and the plain set-up's fields that stand in for them.
constexpr std::pair<std::string TSettingsPage::*, std::string TPlainSetup::*> kPlainTexts[] = {
    {&TSettingsPage::GameName, &TPlainSetup::GameName},
    {&TSettingsPage::GameList1, &TPlainSetup::GameListUrl1},
    {&TSettingsPage::GameList2, &TPlainSetup::GameListUrl2},
    {&TSettingsPage::GateLoginKey, &TPlainSetup::ListKey},
};

TSettingsPage TNewPCModel::ShownPage() const
{
    TSettingsPage shown = Page;
    if (plain_)
        for (const auto& [page, plain] : kPlainTexts)
            shown.*page = Plain.*plain;
    return shown;
}

void TNewPCModel::KeepPlainTexts()
{
    if (plain_)
        for (const auto& [page, plain] : kPlainTexts)
            Plain.*plain = Page.*page;
}

TNewPCModel::TPlainSave TNewPCModel::PlainSaveOver(const std::optional<common::IniFile>& onDisk) const
{
    TPlainSave save;
    std::optional<common::FormValues> values;
    if (onDisk) {
        values = PlainSetupOnDisk(*onDisk);
        save.DiskCipher = onDisk->ReadString("PlainSetup", "ListKey", "");
    }
    const common::FormValues form = PlainSetupValues(Plain);
    save.Merge = common::MergeForm(PlainShown, PlainRead, form, values);
    save.Saved = common::SavedValues(values, form, save.Merge);
    return save;
}

void TNewPCModel::ShowConfigSaved(const std::vector<std::string>& replaced) const
{
    if (!hooks_.ShowStatus)
        return;
    const fs::path file = programDir_ / kConfigFileName;
    hooks_.ShowStatus(replaced.empty() ? std::string(kStatusConfigSaved) + file.string()
                                       : common::ReplacedValuesText(file, replaced));
}

bool TNewPCModel::ButtonSaveInfoClick()
{
    // The plain fields stand in for the read-only texts the checks look at.
    Page = ShownPage();
    // The SDK set-up's read-only texts cannot be typed: an empty one says where it comes from.
    if (auto empty = plain_ ? std::nullopt : EmptySdkText(Page, state_.Inputs.Record())) {
        Inform(*empty);
        return false;
    }
    const fs::path configFile = programDir_ / kConfigFileName;
    // The checks look at what the save leaves in the file: the page's changes over the file as it
    // is now (a value the operator left alone is the file's, also where it was changed by hand).
    TSettingsPage checked = Page;
    TPlainSetup written;
    if (plain_) {
        const common::FileRead now = common::ReadFileAtName(configFile, common::TDiskCopy::kMaxBytes);
        if (now.Holds == common::NameHolds::Unusable) {
            Inform(std::string(kMsgConfigNotSaved) + common::UnreadableNotSavedText(configFile, now.Why));
            return false;
        }
        const TPlainSave willSave = PlainSaveOver(
            now.Holds == common::NameHolds::File ? std::optional(common::IniFile::FromBytes(now.Bytes)) : std::nullopt);
        written = PlainSetupFromValues(willSave.Saved, willSave.DiskCipher);
        for (const auto& [page, plain] : kPlainTexts)
            checked.*page = written.*plain;
    }
    if (auto missing = MissingSetting(checked)) {
        Inform(*missing);
        return false;
    }
    if (plain_) {
        if (auto wrong = CheckPlainSetup(written)) {
            Inform(*wrong);
            return false;
        }
        if (auto refusal = ListFileNameRefusal(state_, common::UrlFileName(written.GameListUrl1))) {
            Inform(*refusal);
            return false;
        }
    }
    const TLauncherInputs inputsBefore = state_.Inputs;
    const TMakerSettings settingsBefore = state_.Settings;
    const std::string listFileBefore = state_.Lists.ListFileName();
    if (plain_) {
        ApplyPlainSetup(state_, Plain);
        Page.GateLoginKey = state_.Inputs.Record().sGateLoginKey;
    }
    Page.Fun[kFunRealName] = RealnameChecked;
    StoreSettings(state_, Page);
    // [Setup] texts the page left alone stay as the file holds them now: one emptied there by hand
    // is refused as the page's own would be, and nothing is stored or written.
    if (state_.ConfigSeen.File.Known()) {
        if (const std::optional<TConfigSave> dry = ConfigBytes(state_)) {
            const common::IniFile willHold = common::IniFile::FromBytes(dry->Bytes);
            constexpr std::pair<std::string TSettingsPage::*, std::string_view> kSetupTexts[] = {
                {&TSettingsPage::LoginJSkin, "JSkin"},        {&TSettingsPage::ResourcesDir, "ResourcesDir"},
                {&TSettingsPage::GameUIPack, "GameUIPack"},   {&TSettingsPage::WClientPass, "WClientPass"},
                {&TSettingsPage::UpdateUrl, "UpdateBaseUrl"},
            };
            for (const auto& [field, key] : kSetupTexts)
                if (std::optional<std::string> value = willHold.Value("Setup", key))
                    checked.*field = *value;
            if (auto missing = MissingSetting(checked)) {
                state_.Inputs = inputsBefore;
                state_.Settings = settingsBefore;
                state_.Lists.SetListFileName(listFileBefore);
                Inform(*missing);
                return false;
            }
        }
    }
    std::string error;
    // The plain set-up's own section goes into the same save as [Setup]: one replacement of the
    // file. Only what the operator changed on the page since it was filled is written; the other
    // keys stay as the file holds them now.
    TConfigAlsoWrite plainSection;
    TPlainSave plainSave;
    if (plain_)
        plainSection = [&](common::IniFile& ini, bool fileThere) {
            plainSave = PlainSaveOver(fileThere ? std::optional(ini) : std::nullopt);
            WritePlainSetup(ini, Plain, plainSave.Merge.Write);
        };
    if (!SaveConfig(state_, &error, plainSection)) {
        Inform(std::string(kMsgConfigNotSaved) + error);
        return false;
    }
    std::vector<std::string> replaced = state_.ConfigSeen.LastReplaced;
    if (plain_) {
        // From now on the page holds what the file holds, and the record what is in force: a key
        // the file lacks shows and acts as its default.
        const std::vector<std::string>& written = plainSave.Merge.Write;
        const bool keyWritten = std::find(written.begin(), written.end(), "ListKey") != written.end();
        Plain = PlainSetupFromValues(plainSave.Saved, keyWritten ? Plain.ListKeyCipher : plainSave.DiskCipher);
        PlainShown = PlainSetupValues(Plain);
        PlainRead = plainSave.Saved;
        ApplyPlainSetup(state_, Plain);
        replaced.insert(replaced.end(), plainSave.Merge.Replaced.begin(), plainSave.Merge.Replaced.end());
    }
    // Values the file kept from outside are shown as in force; the skin and UI pack names keep the
    // text typed when it names the file in use.
    TSettingsPage shown = ShowSettings(state_);
    if (NormalisedFileName(Page.LoginJSkin, ".JSkin") == shown.LoginJSkin)
        shown.LoginJSkin = Page.LoginJSkin;
    if (NormalisedFileName(Page.GameUIPack, ".Jpk") == shown.GameUIPack)
        shown.GameUIPack = Page.GameUIPack;
    for (std::string TSettingsPage::*text :
         {&TSettingsPage::ResourcesDir, &TSettingsPage::WClientPass, &TSettingsPage::ClientExtendFlag})
        if (FitRecordText(Page.*text, TLauncherConfigRec::kShortTextLen) == shown.*text)
            shown.*text = Page.*text;
    if (JoinCrossServer(Page.CrossServerHost, Page.CrossServerPort) == state_.Inputs.Record().sCrossServer1)
        std::tie(shown.CrossServerHost, shown.CrossServerPort) = std::tie(Page.CrossServerHost, Page.CrossServerPort);
    if (JoinCrossServer(Page.CrossServerHost2, Page.CrossServerPort2) == state_.Inputs.Record().sCrossServer2)
        std::tie(shown.CrossServerHost2, shown.CrossServerPort2) =
            std::tie(Page.CrossServerHost2, Page.CrossServerPort2);
    if (NormalisedUpdateUrl(Page.UpdateUrl) == shown.UpdateUrl)
        shown.UpdateUrl = Page.UpdateUrl;
    // The SDK set-up's read-only texts and the plain set-up's come from elsewhere.
    shown.GameName = Page.GameName;
    shown.GameList1 = Page.GameList1;
    shown.GameList2 = Page.GameList2;
    shown.Fun[kFunRealName] = RealnameChecked;
    Page = shown;
    if (plain_)
        Page.GateLoginKey = state_.Inputs.Record().sGateLoginKey;
    ShowConfigSaved(replaced);
    ClearInfoModified();
    return true;
}

void TNewPCModel::TakeSettingsFromFile(const TSettingsPage& before)
{
    TakeChangedSettings(Page, before, ShowSettings(state_));
}

bool TNewPCModel::SaveGameList()
{
    if (!Editor.ButtonSaveGameListClick(state_))
        return false;
    ShowConfigSaved(state_.ConfigSeen.LastReplaced);
    // The text the operator copies to the SDK back end must be the saved one: read back what was
    // written, as start-up reads it.
    const TLauncherConfigRec& rec = state_.Inputs.Record();
    if (auto list = LoadGameListFile(programDir_ / state_.Lists.ListFileName(), ListKeyText(rec.sGateLoginKey), nullptr,
                                     &state_.ListFileSeen))
        SdkBackendText = BuildSdkBackendText(list->WClientRows, list->Settings, list->Patches);
    else
        SdkBackendText =
            BuildSdkBackendText(Editor.Settings.Memo3, state_.Lists.GameListSettings(), Editor.PatchInfos());
    return true;
}

void TNewPCModel::StartupCheckClick(int tag, bool checked)
{
    TRecordSettings rec = state_.Inputs.Settings();
    bool* fields[] = {&Page.WindowMode, &Page.OpenDoor, &Page.SplashForm, &Page.DarkStartBtn};
    bool* recFields[] = {&rec.boWindowMode, &rec.boOpenDoor, &rec.boSplashForm, &rec.boDarkStartBtn};
    if (tag < 0 || tag > 3)
        return;
    *fields[tag] = checked;
    if (*recFields[tag] != checked) {
        *recFields[tag] = checked;
        state_.Inputs.StoreSettings(rec);
        SetInfoModified();
    }
}

void TNewPCModel::ShowDroppedFileMd5(const std::vector<fs::path>& files)
{
    for (const auto& file : files)
        for (auto& line : DroppedFileMd5Lines(file))
            Md5Memo.push_back(std::move(line));
}

bool TNewPCModel::CryptGameList(const fs::path& file, const std::function<std::int64_t()>& nowMs)
{
    const TListCryptFileResult r = CryptGameListFile(file, ListKeyText(state_.Inputs.Record().sGateLoginKey), nowMs);
    if (!r.Ok) {
        Inform(std::string(kMsgListCryptFailed) + r.Error);
        return false;
    }
    Md5Memo.push_back(r.LogLine);
    Inform(r.Message);
    return true;
}

std::optional<std::string_view> TNewPCModel::FileRulesRefusal() const
{
    if (boModValued)
        return kMsgSaveSettingsFirst;
    return std::nullopt;
}

std::optional<std::string_view> TNewPCModel::GenerateRefusal(bool downloadRunning) const
{
    if (downloadRunning)
        return std::string_view();
    if (boModValued)
        return kMsgSaveSettingsFirst;
    if (state_.Inputs.Record().nChannel >= 2 && state_.Inputs.Record().Fun[kFunRealName] == 0)
        return kMsgRealnameRequired;
    return std::nullopt;
}

} // namespace launchsmith
