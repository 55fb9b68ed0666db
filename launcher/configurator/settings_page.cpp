/*
 * Moves launcher settings between the maker's stored record and an editable TSettingsPage, and
 * handles the plain setup kept in the [PlainSetup] section of the config ini. ShowSettings reads
 * the record into a page and clamps the numeric fields. TakeChangedSettings merges only the fields
 * the user changed, and MissingSetting and UpdateUrlProblem validate the page. StoreSettings
 * writes the page back, fitting text to the record's lengths. The plain setup flows from the ini
 * through CheckPlainSetup into ApplyPlainSetup, which updates the identity record and the list
 * file name; the list key is held both in plain form and salted-encoded.
 */
#include "launcher/configurator/settings_page.h"

#include "common/ascii_case.h"
#include "common/ini_file.h"
#include "common/salted_text.h"
#include "common/text_codec.h"
#include "common/text_helpers.h"
#include "common/token_split.h"
#include "launcher/launcher_texts.h"

#include <algorithm>
#include <ctime>

namespace launchsmith {
namespace {

constexpr std::string_view kPlainSection = "PlainSetup";

// Only the byte value 1 counts as on; any other value, such as 2 or 255, counts as off.
bool Flag(std::uint8_t b)
{
    return b == 1;
}

// Record text limits are counted in GBK bytes, so the UTF-8 text is converted before its size is
// taken.
std::size_t GbkSize(std::string_view utf8)
{
    return common::Utf8ToGbk(utf8).size();
}

} // namespace

std::pair<std::string, int> SplitCrossServer(std::string_view field)
{
    std::string host;
    std::string rest = common::SplitToken(field, host, ":");
    // A missing or non-numeric port becomes kCrossPortMin; any number is clamped into
    // [kCrossPortMin, kCrossPortMax] before it is narrowed to int.
    const std::int64_t port = common::TextToInt64Def(rest, kCrossPortMin);
    return {host, static_cast<int>(std::clamp<std::int64_t>(port, kCrossPortMin, kCrossPortMax))};
}

std::string JoinCrossServer(std::string_view host, int port)
{
    // The joined "host:port" text is fitted to kCrossServerLen.
    return FitRecordText(std::string(host) + ":" + std::to_string(port), TLauncherConfigRec::kCrossServerLen);
}

std::string NormalisedFileName(std::string_view text, std::string_view extension)
{
    std::string name(text);
    // Drops any folder or drive part, so "C:\skins\Blue.ini" becomes "Blue.ini"; then the last
    // extension goes, giving "Blue" plus the given extension.
    if (auto cut = name.find_last_of("\\/:"); cut != std::string::npos)
        name.erase(0, cut + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    // A name such as ".JSkin" loses everything from the dot on and becomes the extension alone.
    return name + std::string(extension);
}

TSettingsPage ShowSettings(const TMakerState& state)
{
    const TLauncherConfigRec& rec = state.Inputs.Record();
    TSettingsPage p;
    p.GameName = rec.sGameName;
    // A non-empty module-list URL switches both list fields to the module lists.
    const bool modules = !rec.sModListUrl.empty();
    p.GameList1 = modules ? rec.sModList1 : rec.sGameListUrl1;
    p.GameList2 = modules ? rec.sModList2 : rec.sGameListUrl2;
    p.GateLoginKey = rec.sGateLoginKey;
    p.LoginJSkin = state.Settings.SkinFileName;
    p.ResourcesDir = rec.sResourcesDir;
    p.GameUIPack = rec.sGameUIPack;
    p.WClientPass = rec.sWClientPass;
    p.ClientExtendFlag = rec.sClientExtendFlag;
    // A stored mode outside kScreenModes is shown as -1, and StoreSettings leaves the stored mode
    // unchanged when it gets -1.
    p.ScreenMode = rec.nScreenMode < kScreenModes.size() ? static_cast<int>(rec.nScreenMode) : -1;
    // Clamping keeps stored values outside the editor's ranges from reaching the page.
    p.ScreenMinWidth = std::clamp<int>(rec.wScreenMinWidth, kScreenWidthMin, kScreenWidthMax);
    p.ScreenMaxWidth = std::clamp<int>(rec.wScreenMaxWidth, kScreenWidthMin, kScreenWidthMax);
    p.ClientMaxCount = std::clamp<int>(rec.btClientMaxCount, kClientCountMin, kClientCountMax);
    p.WindowMode = rec.boWindowMode;
    p.OpenDoor = rec.boOpenDoor;
    p.SplashForm = rec.boSplashForm;
    p.DarkStartBtn = rec.boDarkStartBtn;
    for (std::size_t i = 0; i < p.Fun.size(); ++i)
        p.Fun[i] = Flag(rec.Fun[i]);
    // Each cross-server text splits into a host and a clamped port.
    std::tie(p.CrossServerHost, p.CrossServerPort) = SplitCrossServer(rec.sCrossServer1);
    std::tie(p.CrossServerHost2, p.CrossServerPort2) = SplitCrossServer(rec.sCrossServer2);
    p.LibPrepare = state.Settings.MakeLibPrepare;
    p.GroupColor = rec.nGroupColor;
    p.HotColor = rec.nListHotColor;
    p.DownColor = rec.nListDownColor;
    p.UpdateUrl = state.Settings.UpdateBaseUrl;
    return p;
}

namespace {

// The fold expression visits each pointer to member and copies the value from after into page only
// when before and after differ, so fields of page that this edit did not change are kept.
template<class... Members>
void TakeChanged(TSettingsPage& page, const TSettingsPage& before, const TSettingsPage& after, Members... members)
{
    ((before.*members != after.*members ? void(page.*members = after.*members) : void()), ...);
}

} // namespace

void TakeChangedSettings(TSettingsPage& page, const TSettingsPage& before, const TSettingsPage& after)
{
    using P = TSettingsPage;
    TakeChanged(page, before, after, &P::GameName, &P::GameList1, &P::GameList2, &P::GateLoginKey, &P::LoginJSkin,
                &P::ResourcesDir, &P::GameUIPack, &P::WClientPass, &P::ClientExtendFlag, &P::ScreenMode,
                &P::ScreenMinWidth, &P::ScreenMaxWidth, &P::ClientMaxCount, &P::WindowMode, &P::OpenDoor,
                &P::SplashForm, &P::DarkStartBtn, &P::CrossServerHost, &P::CrossServerPort, &P::CrossServerHost2,
                &P::CrossServerPort2, &P::LibPrepare, &P::GroupColor, &P::HotColor, &P::DownColor, &P::UpdateUrl);
    // Fun is an array, so its entries are compared and copied one by one in the same way.
    for (std::size_t i = 0; i < page.Fun.size(); ++i)
        if (before.Fun[i] != after.Fun[i])
            page.Fun[i] = after.Fun[i];
}

std::optional<std::string_view> MissingSetting(const TSettingsPage& p)
{
    // Fields are checked in this order: the first empty field returns its message, and only when
    // none is empty is the update URL checked.
    const std::pair<const std::string*, std::string_view> checks[] = {
        {&p.GameName, "登录器名称不能为空！"}, {&p.GameList1, "游戏列表不能为空！"},
        {&p.GameList2, "备用列表不能为空！"},  {&p.GateLoginKey, "授权密钥不能为空！"},
        {&p.LoginJSkin, "皮肤配置不能为空！"}, {&p.ResourcesDir, "资源目录不能为空！"},
        {&p.GameUIPack, "必备补丁不能为空！"}, {&p.WClientPass, "微端密码不能为空！"},
    };
    for (const auto& [text, message] : checks) {
        if (text->empty())
            return message;
    }
    return UpdateUrlProblem(p.UpdateUrl);
}

std::string_view SdkTextOptKey(TSdkText text, const TLauncherConfigRec& rec)
{
    const bool modules = !rec.sModListUrl.empty();
    switch (text) {
    case TSdkText::GameName: return "gamename";
    // With module lists, the two list fields map to the Opt.txt keys modlist and modlistPlanB;
    // otherwise they map to sdkAppid and sdkAppkey.
    case TSdkText::GameList1: return modules ? "modlist" : "sdkAppid";
    case TSdkText::GameList2: return modules ? "modlistPlanB" : "sdkAppkey";
    case TSdkText::GateLoginKey: return "signkey";
    }
    // Reached only for a value outside the enum, and gives an empty key.
    return {};
}

std::string SdkTextSource(TSdkText text, const TLauncherConfigRec& rec)
{
    const std::string_view key = SdkTextOptKey(text, rec);
    std::string s = "取自SDK参数文件Opt.txt中的“" + std::string(key) + "”，这里只读。\r\nOpt.txt由SDK平台提供；";
    // The note depends on the key: gamename, and modlistPlanB or signkey, each get their own note,
    // while every other key gets a note that names the key.
    if (key == "gamename")
        s += "可在“联运参数配置”的“快捷方式”中修改。";
    else if (key == "modlistPlanB" || key == "signkey")
        s += "“联运参数配置”不编辑此项，请向SDK平台索取含此项的Opt.txt。";
    else
        s += "可在“联运参数配置”中修改（" + std::string(key) + "）。";
    return s;
}

std::string SdkTextPlaceholder(TSdkText text, const TLauncherConfigRec& rec)
{
    return "Opt.txt中没有“" + std::string(SdkTextOptKey(text, rec)) + "”";
}

std::optional<std::string> EmptySdkText(const TSettingsPage& page, const TLauncherConfigRec& rec)
{
    const struct {
        TSdkText text;
        const std::string& value;
        std::string_view label, message;
    } texts[] = {
        {TSdkText::GameName, page.GameName, "游戏名称", kCocosMsgGameNameEmpty},
        {TSdkText::GameList1, page.GameList1, "列表地址", kCocosMsgGameListEmpty},
        {TSdkText::GameList2, page.GameList2, "备用地址", kCocosMsgGameList2Empty},
        {TSdkText::GateLoginKey, page.GateLoginKey, "授权密钥", kCocosMsgListKeyEmpty},
    };
    // The first empty field of the four wins; its message is followed by the field's label and the
    // source of the value.
    for (const auto& t : texts)
        if (t.value.empty())
            return std::string(t.message) + "\r\n“" + std::string(t.label) + "”" + SdkTextSource(t.text, rec);
    return std::nullopt;
}

std::string NormalisedUpdateUrl(std::string_view url)
{
    const auto first = url.find_first_not_of(" \t");
    std::string s(first == std::string_view::npos ? std::string_view {} : url.substr(first));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    while (!s.empty() && s.back() == '/')
        s.pop_back();
    return s;
}

std::optional<std::string_view> UpdateUrlProblem(std::string_view url)
{
    const std::string s = NormalisedUpdateUrl(url);
    if (s.empty())
        return kMsgUpdateUrlEmpty;
    const std::string lower = common::ToLowerAscii(s);
    for (std::string_view scheme : {"http://", "https://"})
        if (lower.size() > scheme.size() && lower.compare(0, scheme.size(), scheme) == 0)
            return std::nullopt;
    return kMsgUpdateUrlNotHttp;
}

void StoreSettings(TMakerState& state, const TSettingsPage& p)
{
    // Starting from the stored settings keeps the fields the page does not hold.
    TRecordSettings rec = state.Inputs.Settings();
    state.Settings.SkinFileName = NormalisedFileName(p.LoginJSkin, ".JSkin");
    // The UI pack name is reduced to a bare name with ".Jpk" before it is fitted.
    rec.sGameUIPack = FitRecordText(NormalisedFileName(p.GameUIPack, ".Jpk"), TLauncherConfigRec::kShortTextLen);
    rec.sResourcesDir = FitRecordText(p.ResourcesDir, TLauncherConfigRec::kShortTextLen);
    rec.sWClientPass = FitRecordText(p.WClientPass, TLauncherConfigRec::kShortTextLen);
    // boWClientMode is always set to true here.
    rec.boWClientMode = true;
    // -1 (an unknown mode) keeps the stored nScreenMode.
    if (p.ScreenMode >= 0)
        rec.nScreenMode = static_cast<std::uint32_t>(p.ScreenMode);
    rec.wScreenMinWidth = static_cast<std::uint16_t>(std::clamp(p.ScreenMinWidth, kScreenWidthMin, kScreenWidthMax));
    rec.wScreenMaxWidth = static_cast<std::uint16_t>(std::clamp(p.ScreenMaxWidth, kScreenWidthMin, kScreenWidthMax));
    rec.boWindowMode = p.WindowMode;
    rec.boOpenDoor = p.OpenDoor;
    rec.boSplashForm = p.SplashForm;
    rec.boDarkStartBtn = p.DarkStartBtn;
    rec.btClientMaxCount = static_cast<std::uint8_t>(std::clamp(p.ClientMaxCount, kClientCountMin, kClientCountMax));
    for (std::size_t i = 0; i < p.Fun.size(); ++i)
        rec.Fun[i] = p.Fun[i] ? 1 : 0;
    rec.sClientExtendFlag = FitRecordText(p.ClientExtendFlag, TLauncherConfigRec::kShortTextLen);
    rec.nGroupColor = p.GroupColor;
    rec.nListHotColor = p.HotColor;
    rec.nListDownColor = p.DownColor;
    rec.sCrossServer1 = JoinCrossServer(p.CrossServerHost, p.CrossServerPort);
    rec.sCrossServer2 = JoinCrossServer(p.CrossServerHost2, p.CrossServerPort2);
    state.Inputs.StoreSettings(rec);
    state.Settings.MakeLibPrepare = p.LibPrepare;
    // The URL is stored without surrounding blanks or trailing slashes.
    state.Settings.UpdateBaseUrl = NormalisedUpdateUrl(p.UpdateUrl);
}

std::string ShownListKey(const TLauncherConfigRec& rec, bool plain)
{
    // In plain mode the salted key is decoded for display; otherwise the stored form is shown.
    return plain ? common::DecodeSaltedText(rec.sGateLoginKey) : rec.sGateLoginKey;
}

std::optional<std::int64_t> ParseStartDate(std::string_view text)
{
    // An empty date is valid and means 0.
    if (text.empty())
        return 0;
    int y = 0, m = 0, d = 0;
    char tail = 0;
    const std::string s(text);
    // The trailing %c catches any extra text: "2025-01-05" is 10 characters long and fills exactly
    // three fields.
    if (s.size() != 10 || std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
        return std::nullopt;
    if (y < 1970 || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    std::tm tm {};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    // The date is converted as UTC midnight; timegm rolls an impossible day over into the next
    // month, which the round trip below detects.
    const std::time_t t = timegm(&tm);
    std::tm back {};
    gmtime_r(&t, &back);
    if (back.tm_mday != d || back.tm_mon != m - 1) // 2025-02-30 and the like
        return std::nullopt;
    // The result is in seconds since the epoch.
    return static_cast<std::int64_t>(t);
}

TPlainSetup LoadPlainSetup(const TMakerState& state)
{
    common::IniFile ini;
    // The ini is read from the config file in the program folder.
    ini.Load(state.ProgramDir() / kConfigFileName);
    return PlainSetupOf(ini);
}

TPlainSetup PlainSetupOf(const common::IniFile& ini)
{
    TPlainSetup s;
    s.GameName = ini.ReadString(kPlainSection, "GameName", "");
    s.HomeHost = ini.ReadString(kPlainSection, "HomeHost", "");
    s.GameListUrl1 = ini.ReadString(kPlainSection, "GameListUrl1", "");
    s.GameListUrl2 = ini.ReadString(kPlainSection, "GameListUrl2", "");
    s.ListKeyCipher = ini.ReadString(kPlainSection, "ListKey", "");
    // Both the stored cipher and its decoded key are kept, so ApplyPlainSetup can reuse the cipher
    // when the key is unchanged.
    s.ListKey = common::DecodeSaltedText(s.ListKeyCipher);
    s.GameId = ini.ReadString(kPlainSection, "GameId", "");
    s.StartDate = ini.ReadString(kPlainSection, "StartDate", "");
    return s;
}

std::optional<std::string> CheckPlainSetup(const TPlainSetup& s)
{
    using R = TLauncherConfigRec;
    const struct {
        const std::string* text;
        std::size_t capacity;
        std::string_view name;
    } fields[] = {
        {&s.GameName, R::kGameNameLen, "游戏名称"},
        {&s.HomeHost, R::kSdkHostLen, "主页域名"},
        {&s.GameListUrl1, R::kGameListUrlLen, "列表地址"},
        {&s.GameListUrl2, R::kGameListUrlLen, "备用地址"},
    };
    // Lengths are counted in GBK bytes, as the record stores them.
    for (const auto& f : fields) {
        if (GbkSize(*f.text) > f.capacity)
            return std::string(f.name) + "过长（最多" + std::to_string(f.capacity) + "字节）！";
    }
    // The key is limited by its encoded length, because the record holds the encoded form.
    if (common::EncodeSaltedText(s.ListKey).size() > R::kGateLoginKeyLen)
        return std::string("授权密钥过长！");
    const std::int64_t id = common::TextToInt64Def(s.GameId, -1);
    // An empty id is allowed; otherwise the id must parse to a value from 0 to INT32_MAX, and
    // unparsable text reads as -1 and fails.
    if (!s.GameId.empty() && (id < 0 || id > INT32_MAX))
        return std::string("游戏ID必须是数字！");
    // An empty date passes, because ParseStartDate gives 0 for it.
    if (!ParseStartDate(s.StartDate))
        return std::string("开服日期格式应为 yyyy-MM-dd！");
    return std::nullopt;
}

void ApplyPlainSetup(TMakerState& state, TPlainSetup& s)
{
    // s is updated in place: an empty key clears the cipher, a cipher that still decodes to the
    // key is reused, and any other key is encoded again, so the caller can write out the resulting
    // cipher.
    if (s.ListKey.empty())
        s.ListKeyCipher.clear();
    else if (s.ListKeyCipher.empty() || common::DecodeSaltedText(s.ListKeyCipher) != s.ListKey)
        s.ListKeyCipher = common::EncodeSaltedText(s.ListKey);
    TLauncherIdentity rec = state.Inputs.Identity();
    // The channel is reset to 0 and the brand word is taken from the inputs.
    rec.nChannel = 0;
    rec.nBrandWord = state.Inputs.BrandNumber();
    rec.sGameName = FitRecordText(s.GameName, TLauncherConfigRec::kGameNameLen);
    rec.sSdkHost = FitRecordText(s.HomeHost, TLauncherConfigRec::kSdkHostLen);
    rec.sGameListUrl1 = FitRecordText(s.GameListUrl1, TLauncherConfigRec::kGameListUrlLen);
    rec.sGameListUrl2 = FitRecordText(s.GameListUrl2, TLauncherConfigRec::kGameListUrlLen);
    rec.sGateLoginKey = s.ListKeyCipher;
    // An unparsable id reads as 0, and any value is clamped into [0, INT32_MAX].
    rec.nGameId =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(common::TextToInt64Def(s.GameId, 0), 0, INT32_MAX));
    // An invalid date is stored as 0.
    rec.nStartTime = ParseStartDate(s.StartDate).value_or(0);
    state.Inputs.StoreIdentity(rec);
    // The list file name follows the file name of the primary list URL; a URL without one keeps
    // the current name.
    if (std::string name = common::UrlFileName(rec.sGameListUrl1); !name.empty())
        state.Lists.SetListFileName(name);
}

void WritePlainSetup(common::IniFile& ini, const TPlainSetup& s)
{
    ini.WriteString(kPlainSection, "GameName", s.GameName);
    ini.WriteString(kPlainSection, "HomeHost", s.HomeHost);
    ini.WriteString(kPlainSection, "GameListUrl1", s.GameListUrl1);
    ini.WriteString(kPlainSection, "GameListUrl2", s.GameListUrl2);
    // The key is written only in its cipher form.
    ini.WriteString(kPlainSection, "ListKey", s.ListKeyCipher);
    ini.WriteString(kPlainSection, "GameId", s.GameId);
    ini.WriteString(kPlainSection, "StartDate", s.StartDate);
}

namespace {

// [PlainSetup] keys and the fields they hold; the list key is compared in plain text.
constexpr std::pair<std::string_view, std::string TPlainSetup::*> kPlainKeys[] = {
    {"GameName", &TPlainSetup::GameName},         {"HomeHost", &TPlainSetup::HomeHost},
    {"GameListUrl1", &TPlainSetup::GameListUrl1}, {"GameListUrl2", &TPlainSetup::GameListUrl2},
    {"ListKey", &TPlainSetup::ListKey},           {"GameId", &TPlainSetup::GameId},
    {"StartDate", &TPlainSetup::StartDate},
};
constexpr std::string_view kListKeyKey = "ListKey";

} // namespace

common::FormValues PlainSetupValues(const TPlainSetup& s)
{
    common::FormValues values;
    for (const auto& [key, field] : kPlainKeys)
        values[std::string(key)] = s.*field;
    return values;
}

common::FormValues PlainSetupOnDisk(const common::IniFile& ini)
{
    common::FormValues values;
    for (const auto& [key, field] : kPlainKeys) {
        if (std::optional<std::string> value = ini.Value(kPlainSection, key))
            values[std::string(key)] = key == kListKeyKey ? common::DecodeSaltedText(*value) : *value;
    }
    return values;
}

void WritePlainSetup(common::IniFile& ini, const TPlainSetup& s, const std::vector<std::string>& keys)
{
    for (const auto& [key, field] : kPlainKeys) {
        // Only the keys named in keys are written; every other entry of the section is left as it
        // is.
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            continue;
        ini.WriteString(kPlainSection, key, key == kListKeyKey ? s.ListKeyCipher : s.*field);
    }
}

TPlainSetup PlainSetupFromValues(const common::FormValues& values, const std::string& cipher)
{
    TPlainSetup s;
    for (const auto& [key, field] : kPlainKeys) {
        if (const auto it = values.find(std::string(key)); it != values.end())
            s.*field = it->second;
    }
    // The cipher is kept only when it decodes to the given plain key; otherwise it is cleared, so
    // ApplyPlainSetup encodes the key again.
    s.ListKeyCipher = !s.ListKey.empty() && common::DecodeSaltedText(cipher) == s.ListKey ? cipher : std::string();
    return s;
}

} // namespace launchsmith
