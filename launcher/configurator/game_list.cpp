/*
 * Reads, builds and enciphers the launcher's game list text, made of [Server] group and server
 * lines, [WClient] rows, [Setup] keys and [Upgrade] patch lines. LoadGameList walks the lines with
 * a section state and deciphers every line after the marker line with the list key. It also counts
 * the lines it accepts. LoadGameListFile writes the default text when nothing is at the name and
 * notes the bytes it read. BuildGameListLines writes the sections back, reusing a server's
 * original fields when its record still matches them. CryptGameListLines and CryptGameListFile
 * switch a list between plain and hex-enciphered form, and BuildSdkBackendText enciphers a subset
 * with a fixed key.
 */
#include "launcher/configurator/game_list.h"

#include "common/ascii_case.h"
#include "common/block_ciphers.h"
#include "common/cipher_keys.h"
#include "common/file_at_name.h"
#include "common/paths.h"
#include "common/salted_text.h"
#include "common/text_codec.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "common/token_split.h"
#include "launcher/configurator/launcher_config_rec.h"
#include "launcher/launcher_texts.h"

#include <algorithm>

namespace launchsmith {

namespace {

std::string Line(std::string_view key, std::string_view value)
{
    return std::string(key) + "=" + std::string(value);
}

std::string Line(std::string_view key, std::int64_t value)
{
    return std::string(key) + "=" + std::to_string(value);
}

// Each numeric field goes through here with its own default, for example 360 for the refresh time.
std::int32_t IntField(std::string_view text, std::int32_t def)
{
    return common::TextToInt64DefLow32(text, def);
}

// The [Setup] lines from the home page up to the automatic selection, with their comments.
std::vector<std::string> SetupKeyLines(const TGameListSettings& s)
{
    // BuildGameListLines and BuildSdkBackendText both write these keys in this order, with the
    // switches written as 1 or 0.
    return {
        Line(kKeyHomeUrl, s.sGameHomeUrl),
        Line(kKeyNoticeUrl, s.sGameNoticeUrl),
        Line(kKeyCustomerServiceUrl, s.sGameCustomerServiceUrl),
        Line(kKeyAutoRefresh, s.boAutoRefresh ? 1 : 0),
        std::string(kAutoRefreshComment),
        Line(kKeyRefreshTime, s.nRefreshTime),
        std::string(kRefreshTimeComment),
        Line(kKeyRefreshUpgrade, s.boRefreshUpgrade ? 1 : 0),
        std::string(kRefreshUpgradeComment),
        Line(kKeyStartupUpgrade, s.boStartupUpgrade ? 1 : 0),
        std::string(kStartupUpgradeComment),
        Line(kKeyAutoSelection, s.sAutoSelection),
    };
}

bool IsMarker(std::string_view line)
{
    // The ';' test is a quick first check; the marker itself is compared without case.
    return !line.empty() && line[0] == ';' && common::EqualsNoCase(line, kListMarkerLine);
}

// False for a key the list does not know.
bool ApplySetup(TGameListSettings& s, std::string_view key, std::string_view value)
{
    using common::EqualsNoCase;
    // Keys compare without case, and the value is everything after the first '='. A numeric value
    // that fails to parse gets its default: 0 (off) for the switches, 360 for the refresh time.
    if (EqualsNoCase(key, kKeyHomeUrl))
        s.sGameHomeUrl = value;
    else if (EqualsNoCase(key, kKeyNoticeUrl))
        s.sGameNoticeUrl = value;
    else if (EqualsNoCase(key, kKeyCustomerServiceUrl))
        s.sGameCustomerServiceUrl = value;
    else if (EqualsNoCase(key, kKeyAutoRefresh))
        s.boAutoRefresh = IntField(value, 0) != 0;
    else if (EqualsNoCase(key, kKeyRefreshTime))
        s.nRefreshTime = IntField(value, 360);
    else if (EqualsNoCase(key, kKeyRefreshUpgrade))
        s.boRefreshUpgrade = IntField(value, 0) != 0;
    else if (EqualsNoCase(key, kKeyStartupUpgrade))
        s.boStartupUpgrade = IntField(value, 0) != 0;
    else if (EqualsNoCase(key, kKeyAutoSelection))
        s.sAutoSelection = value;
    else
        return false;
    return true;
}

// True when a text read as GBK carries bytes that are no GBK character (their escapes
// U+DC80..U+DCFF, which are ED B2 xx / ED B3 xx in UTF-8).
bool HasUndecodedBytes(std::string_view text)
{
    // Each 0xED byte is tested together with the byte after it; an 0xED as the last byte is not
    // checked. For example, bytes ED B2 80 give true.
    for (std::size_t i = text.find('\xED'); i != std::string_view::npos && i + 1 < text.size();
         i = text.find('\xED', i + 1))
        if (text[i + 1] == '\xB2' || text[i + 1] == '\xB3')
            return true;
    return false;
}

// The form of a line that its fields are cut from. A line read as GBK that is not GBK text (it has
// bytes no GBK character holds, or it is UTF-8 text) is cut as bytes, where every "|" divides, as
// the launcher divides it; read as characters, a "|" after a stray lead byte or inside UTF-8 text
// would be taken as the second byte of a character and two fields would merge. In GBK text a
// character whose second byte is "|" (東, 億, 質 ...) stays whole. Fields are decoded one by one.
struct LineBytes {
    bool bytesCut = false;
    std::string bytes;
    LineBytes(std::string_view line, bool readAsGbk) : bytes(line)
    {
        // Text not read as GBK is cut as it stands, in UTF-8.
        if (!readAsGbk)
            return;
        std::string gbk = common::Utf8ToGbk(line);
        // An all-ASCII line is cut as text, since its GBK and UTF-8 forms are the same bytes.
        const bool ascii = std::all_of(gbk.begin(), gbk.end(), [](char c) { return (c & 0x80) == 0; });
        // A GBK form that is itself valid non-ASCII UTF-8 means the file held UTF-8 text that was
        // read as GBK.
        if (HasUndecodedBytes(line) || (!ascii && common::IsValidUtf8(gbk))) {
            bytesCut = true;
            bytes = std::move(gbk);
        }
    }
    // When cut as bytes, each GBK field is turned back into UTF-8 on its own; otherwise the field
    // is already UTF-8.
    std::string Text(std::string_view field) const { return bytesCut ? common::GbkToUtf8(field) : std::string(field); }
};

void ReadServerLine(TGameList& list, std::string_view line, bool gbkBytes)
{
    const LineBytes source(line, gbkBytes);
    // A line with nothing after its '=' is skipped, and the number before the '=' is not used.
    const common::TokenCut head = common::SplitTokenView(source.bytes, "=");
    if (head.rest.empty())
        return;
    std::string_view rest = head.rest;
    // Ten fields are cut. Missing trailing fields stay empty, and anything after the tenth '|' is
    // dropped.
    std::string fields[10];
    for (auto& f : fields) {
        const common::TokenCut cut = common::SplitTokenView(rest, "|");
        f = source.Text(cut.token);
        rest = cut.rest;
    }
    for (int i = 0; i < 5; ++i)
        if (fields[i].empty())
            return;
    auto rec = std::make_unique<TServerItemRec>();
    // Fields 6 and 7 are the WClient URL and the extra text; each text is fitted to its record
    // length.
    SetServerTexts(*rec, fields[0], fields[1], fields[2], fields[3], fields[6], fields[7]);
    rec->Port = IntField(fields[4], 0);
    rec->Expand = IntField(fields[5], 0) != 0;
    rec->Extra1 = IntField(fields[8], 0);
    rec->Extra2 = IntField(fields[9], 0);
    // The first seven raw fields are kept so that BuildGameListLines can write them back unchanged
    // while the record still matches.
    rec->FileFields.assign(std::begin(fields), std::begin(fields) + 7);
    // A group row is added only when no row yet has that text, compared without case against group
    // and server rows alike.
    if (!list.Servers.HasRowText(rec->GroupName))
        list.Servers.AddGroup(rec->GroupName);
    // The title is copied because rec is moved into the list on the next line.
    const std::string title = rec->Title;
    list.Servers.AddServer(title, std::move(rec));
}

void ReadUpgradeLine(TGameList& list, std::string_view line, bool gbkBytes)
{
    // Fields may be divided by '|', space or tab. This lets both the tab-divided lines
    // FormatPatchLine writes and space-divided lines be read.
    static constexpr common::DividerSet kDividers("| \t");
    const LineBytes source(line, gbkBytes);
    std::string_view rest = common::SplitTokenView(source.bytes, "=").rest;
    std::string fields[5];
    for (auto& f : fields) {
        const common::TokenCut cut = common::SplitTokenView(rest, kDividers);
        f = source.Text(cut.token);
        rest = cut.rest;
    }
    // The type may be empty, which reads as 0, but directory, file name, MD5 and URL are required.
    if (fields[1].empty() || fields[2].empty() || fields[3].empty() || fields[4].empty())
        return;
    TUpdateInfo info;
    // The type is stored in one byte, so its value keeps only the low 8 bits.
    info.nType = static_cast<std::uint8_t>(IntField(fields[0], 0));
    info.sDir = fields[1];
    info.sFileName = fields[2];
    info.sMd5 = fields[3];
    info.sDownUrl = fields[4];
    list.Patches.push_back(std::move(info));
}

} // namespace

void SetServerTexts(TServerItemRec& rec, std::string_view group, std::string_view title, std::string_view name,
                    std::string_view addr, std::string_view wclientUrl, std::string_view extraText)
{
    // Each text is fitted to its record field length, so a long text may come out shorter.
    rec.GroupName = FitRecordText(group, TServerItemRec::kGroupNameLen);
    rec.Title = FitRecordText(title, TServerItemRec::kTitleLen);
    rec.Name = FitRecordText(name, TServerItemRec::kNameLen);
    rec.Address = FitRecordText(addr, TServerItemRec::kAddressLen);
    rec.WClientUrl = FitRecordText(wclientUrl, TServerItemRec::kWClientUrlLen);
    rec.ExtraText = FitRecordText(extraText, TServerItemRec::kExtraTextLen);
}

bool TServerEntries::HasRowText(std::string_view text) const
{
    // Group rows and server rows are both searched.
    return std::any_of(rows_.begin(), rows_.end(), [&](const Row& r) { return common::EqualsNoCase(r.Text, text); });
}

void TServerEntries::AddGroup(std::string_view groupName)
{
    rows_.push_back(Row {std::string(groupName), nullptr});
}

TServerItemRec& TServerEntries::AddServer(std::string_view title, std::unique_ptr<TServerItemRec> entry)
{
    // A null entry gets a new default record. The returned reference survives growth of rows_,
    // because the record lives behind its own pointer.
    if (!entry)
        entry = std::make_unique<TServerItemRec>();
    TServerItemRec& rec = *entry;
    rows_.push_back(Row {std::string(title), std::move(entry)});
    return rec;
}

bool TServerEntries::Release(const TServerItemRec* entry)
{
    // Group rows hold null, so null is rejected here instead of matching the first group row.
    if (!entry)
        return false;
    const auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.Entry.get() == entry; });
    if (it == rows_.end())
        return false;
    // Only the server's row is erased; its group row stays even if it now has no servers.
    rows_.erase(it);
    return true;
}

std::vector<std::string> SetupSectionLines(const TGameListSettings& settings)
{
    // Only the section header and the keys; BuildGameListLines adds the auto-selection comments
    // after them.
    std::vector<std::string> out {std::string(kSectionSetup)};
    for (std::string& l : SetupKeyLines(settings))
        out.push_back(std::move(l));
    return out;
}

std::string ListKeyText(const std::string& sGateLoginKey)
{
    // The gate login key is stored salted, and the list key is its decoded text.
    return common::DecodeSaltedText(sGateLoginKey);
}

TGameList LoadGameList(const std::vector<std::string>& lines, std::string_view listKey, common::TextEncoding readAs)
{
    enum class Section { None, Setup, Server, WClient };
    TGameList list;
    Section section = Section::None;
    bool upgrade = false;
    // enciphered switches on at the marker line and stays on for every later line.
    bool enciphered = false;
    for (const std::string& raw : lines) {
        // Empty lines are skipped before the marker test and before deciphering.
        if (raw.empty())
            continue;
        if (IsMarker(raw)) {
            enciphered = true;
            continue;
        }
        std::string line = raw;
        // Deciphered lines are GBK in origin, so they are cut as GBK bytes, like lines of a file
        // read as GBK.
        const bool gbkBytes = enciphered || readAs == common::TextEncoding::Gbk;
        if (enciphered) {
            bool ok = false;
            // A line that fails to decipher is skipped without any error.
            line = common::GbkToUtf8(common::DesDecryptText(raw, listKey, &ok));
            if (!ok)
                continue;
        }
        // Comments are dropped only after deciphering, so a ';' line inside the enciphered part is
        // still a comment.
        if (line.empty() || line[0] == ';')
            continue;
        if (common::EqualsNoCase(line, kSectionSetup)) {
            section = Section::Setup;
            upgrade = false;
            continue;
        }
        if (common::EqualsNoCase(line, kSectionServer)) {
            section = Section::Server;
            upgrade = false;
            continue;
        }
        if (common::EqualsNoCase(line, kSectionWClient)) {
            section = Section::WClient;
            upgrade = false;
            continue;
        }
        if (common::EqualsNoCase(line, kSectionUpgrade)) {
            // [Upgrade] uses Section::None plus a flag. Lines that come before any section header
            // therefore fall into None with the flag off and are ignored.
            section = Section::None;
            upgrade = true;
            continue;
        }
        // before counts servers and patches together. A server or patch line that adds records
        // therefore counts once as accepted, while Setup and WClient lines count themselves inside
        // the switch.
        const int before = list.Servers.Count() + static_cast<int>(list.Patches.size());
        switch (section) {
        case Section::Setup: {
            const common::TokenCut cut = common::SplitTokenView(line, "=");
            if (ApplySetup(list.Settings, cut.token, cut.rest))
                ++list.AcceptedLines;
            break;
        }
        case Section::Server: ReadServerLine(list, line, gbkBytes); break;
        case Section::WClient: {
            const common::TokenCut cut = common::SplitTokenView(line, "=");
            // Every line in this section is kept as key=value and counted.
            list.WClientRows.push_back(std::string(cut.token) + "=" + std::string(cut.rest));
            ++list.AcceptedLines;
            break;
        }
        case Section::None:
            if (upgrade)
                ReadUpgradeLine(list, line, gbkBytes);
            break;
        }
        if (list.Servers.Count() + static_cast<int>(list.Patches.size()) != before)
            ++list.AcceptedLines;
    }
    return list;
}

std::optional<TGameList> LoadGameListFile(const std::filesystem::path& path, std::string_view listKey,
                                          std::string* error, TListFileSeen* seen)
{
    // The bytes are read once, so that what is noted is what the list was read from. Only a name
    // with nothing at it gets the empty list; anything else there is named and left as it is.
    common::FileRead read = common::ReadFileAtName(path, common::kMaxListFileBytes);
    // A write failure fails the load, with error set by WriteTextLines. After a successful write,
    // the file is read again so the noted bytes are those written.
    if (read.Holds == common::NameHolds::Nothing) {
        if (!common::WriteTextLines(path, DefaultGameListLines(), common::TextEncoding::Gbk, common::FileAccess::Normal,
                                    error))
            return std::nullopt;
        read = common::ReadFileAtName(path, common::kMaxListFileBytes);
    }
    // Anything other than a file at the name fails, with an error naming the path and read.Why.
    if (read.Holds != common::NameHolds::File) {
        if (error)
            *error = "无法读取 " + path.string() + "：" + read.Why;
        return std::nullopt;
    }
    // The noted bytes are the same bytes decoded below, so a later change check compares against
    // what was loaded.
    if (seen)
        seen->Seen(path, read.Bytes);
    const common::TextLines text = common::DecodeTextLines(read.Bytes);
    TGameList list = LoadGameList(text.lines, listKey, text.encoding);
    list.Encoding = text.encoding;
    return list;
}

std::string FormatPatchLine(int index, const TUpdateInfo& info)
{
    // Fields after the type are joined with tabs, which ReadUpgradeLine accepts as a divider.
    // Index 2 with type 1 gives "2=1", then a tab and the directory, file, MD5 and URL.
    return std::to_string(index) + "=" + std::to_string(info.nType) + "\t" + info.sDir + "\t" + info.sFileName + "\t" +
           info.sMd5 + "\t" + info.sDownUrl;
}

namespace {

// True when the server, written under `caption`, still reads as the file's fields do.
bool ReadsAsFileFields(const TServerItemRec& s, std::string_view caption)
{
    const std::vector<std::string>& f = s.FileFields;
    // All seven fields must still fit to the record's values. The group is compared with the
    // caption the server is written under, so moving a server to another group makes this false.
    return f.size() == 7 && FitRecordText(f[0], TServerItemRec::kGroupNameLen) == caption &&
           FitRecordText(f[1], TServerItemRec::kTitleLen) == s.Title &&
           FitRecordText(f[2], TServerItemRec::kNameLen) == s.Name &&
           FitRecordText(f[3], TServerItemRec::kAddressLen) == s.Address && IntField(f[4], 0) == s.Port &&
           (IntField(f[5], 0) != 0) == s.Expand && FitRecordText(f[6], TServerItemRec::kWClientUrlLen) == s.WClientUrl;
}

// The fields of a server line. The texts of a server that still reads as its file fields are the
// file's (the record's GBK form may have lost characters or been cut); numbers are written as read.
std::string ServerFields(const TServerItemRec& s, const std::string& caption)
{
    const bool asRead = ReadsAsFileFields(s, caption);
    // When the record still matches, the texts come from the file fields and keep characters that
    // GBK fitting may have lost; port and expand always come from the record.
    auto text = [&](std::size_t field, const std::string& value) { return asRead ? s.FileFields[field] : value; };
    return text(0, caption) + "|" + text(1, s.Title) + "|" + text(2, s.Name) + "|" + text(3, s.Address) + "|" +
           std::to_string(s.Port) + "|" + (s.Expand ? "1" : "0") + "|" + text(6, s.WClientUrl);
}

} // namespace

std::vector<std::string> BuildGameListLines(const std::vector<TListGroup>& groups,
                                            const std::vector<std::string>& wclientLines,
                                            const TGameListSettings& settings, const std::vector<TUpdateInfo>& patches)
{
    // Servers are numbered from 0 straight through all groups, and null entries are skipped
    // without using a number.
    std::vector<std::string> out {std::string(kSectionServer), std::string(kServerHeaderComment)};
    int n = 0;
    for (const TListGroup& g : groups) {
        for (const TServerItemRec* s : g.Servers) {
            if (!s)
                continue;
            out.push_back(std::to_string(n++) + "=" + ServerFields(*s, g.Caption));
        }
    }
    out.emplace_back();
    out.emplace_back(kSectionWClient);
    out.insert(out.end(), wclientLines.begin(), wclientLines.end());
    out.emplace_back();
    out.emplace_back(kSectionSetup);
    for (std::string& l : SetupKeyLines(settings))
        out.push_back(std::move(l));
    out.emplace_back(kAutoSelectionComment1);
    out.emplace_back(kAutoSelectionComment2);
    out.emplace_back(kAutoSelectionComment3);
    out.emplace_back();
    out.emplace_back();
    out.emplace_back(kSectionUpgrade);
    // The comment block of the default text's [Upgrade] section (its lines 34 to 45).
    const std::vector<std::string>& def = DefaultGameListLines();
    // Indices 33 to 44 of the default text are the twelve lines from the first dashed line after
    // [Upgrade] to the download-address comment. Any change to the default text's line count
    // shifts this block.
    for (std::size_t i = 33; i <= 44; ++i) {
        std::string l = def[i];
        // Trailing spaces are trimmed; in the default text, the save-directory comment line ends
        // with one.
        while (!l.empty() && l.back() == ' ')
            l.pop_back();
        out.push_back(std::move(l));
    }
    out.emplace_back();
    out.emplace_back();
    // Patches are renumbered from 0 in their current order.
    for (std::size_t i = 0; i < patches.size(); ++i)
        out.push_back(FormatPatchLine(static_cast<int>(i), patches[i]));
    return out;
}

const std::vector<std::string>& DefaultSetupLines()
{
    // This [Setup] block is also copied into the middle of DefaultGameListLines.
    static const std::vector<std::string> lines {
        "[Setup]",
        "公告地址=http://127.0.0.1",
        "官方首页=http://127.0.0.1",
        "客户服务=http://127.0.0.1",
        "",
        "刷新速度=360",
        ";时间秒，参数不小于30",
        "",
        "自动刷新=0",
        ";0不自动刷新 1自动刷新",
        "",
        "刷新时强更=0",
        ";0不强更 1刷新时强制更新",
        "",
        "启动时热更=1",
        ";0不热更 1启动时强制热更",
        "",
        "自动选择游戏区=分组标题|分区标题",
        ";首次打开登陆器默认选择分组分区",
    };
    return lines;
}

const std::vector<std::string>& DefaultGameListLines()
{
    // Built once on first use and shared. BuildGameListLines depends on this exact line order for
    // the index range it copies.
    static const std::vector<std::string> lines = [] {
        // A ';' followed by 126 dashes gives 127 characters per separator line.
        const std::string dashes = ";" + std::string(126, '-');
        const std::string wc = "|http://127.0.0.1:8800/WClientdat/";
        const std::vector<std::string> head {
            "[Server]",
            "; 分组标题|服务器标题|服务器名称|服务器IP|服务器端口|是否自动展开(0不展开，1自动展开)|微端服务URL",
            "1=电信服务器|热血岚岐7008|岚岐归来7008|127.0.0.1|7008|1" + wc,
            "1=电信服务器|岚岐归来7000|岚岐归来7000|127.0.0.1|7000|1" + wc,
            "2=网通服务器|热血岚岐7008|岚岐归来7008|127.0.0.1|7008|1" + wc,
            "2=网通服务器|岚岐归来7000|岚岐归来7000|127.0.0.1|7000|1" + wc,
            "",
            "[WClient]",
            "0=http://127.0.0.1:8800/WClientdat/",
            "0=http://127.0.0.1:8800/WClientdat/",
            ";多微端随机分配，0=区服列表中所有服务器公用，大于0=对应区服分组编号",
            "",
        };
        std::vector<std::string> lines = head;
        const std::vector<std::string>& setup = DefaultSetupLines();
        lines.insert(lines.end(), setup.begin(), setup.end());
        const std::vector<std::string> tail {
            "",
            "[Upgrade]",
            dashes,
            dashes,
            ";" + std::string(24, '-') + "补丁自动更新配置演示，如果没有补丁更新的，请把以下的内容全部删除" +
                std::string(38, '-'),
            dashes,
            ";" + std::string(24, '-') + "补丁的MD5值获取方法：把补丁拖动到登陆器配置器上就可以" + std::string(49, '-'),
            dashes,
            dashes,
            ";类型(0=普通文件  1=登陆器自身更新与登陆器配置文件更新  2=压缩文件必须是zip文件)",
            ";保存目录(更新登录器本身时目录名称使用\\斜杠) ",
            ";文件名称(更新登录器时文件名称必须是exe文件，更新登陆器配置时文件名称必须是dat文件)",
            ";MD5值(计算补丁文件MD5指纹，可直接拖入本程序内)",
            ";下载地址(有的空间不支持扩展名为“.exe”文件的下载，可以把扩展名称直接改成“.rar”这样就可以下载了，不是真的"
            "用winrar压缩)",
            "",
            ";0=1     \\     登录器.exe     6cb5a722f54ed491ca4fddd0a507332d     http://127.0.0.1/登录器.exe",
            ";0=1     \\     登录器配置.dat     6cb5a722f54ed491ca4fddd0a507332d     http://127.0.0.1/登录器配置.dat",
            ";1=2     Data     data.zip     fdc49e06560f62ddbc5c178d3c02b736     http://127.0.0.1/data.zip",
            ";2=2     Map     Map.zip     fdc49e06560f62ddbc5c178d3c02b736     http://127.0.0.1/Map.zip",
            ";3=2     Wav     Wav.zip     fdc49e06560f62ddbc5c178d3c02b736     http://127.0.0.1/Wav.zip",
            ";4=2     Resources\\Data     Resdata.zip     fdc49e06560f62ddbc5c178d3c02b736     "
            "http://127.0.0.1/Resdata.zip",
            ";5=2     Resources\\Map     ResMap.zip     fdc49e06560f62ddbc5c178d3c02b736     "
            "http://127.0.0.1/ResMap.zip",
            ";6=2     Resources\\Wav     ResWav.zip     fdc49e06560f62ddbc5c178d3c02b736     "
            "http://127.0.0.1/ResWav.zip",
            ";7=2     Resources\\Graphics\\Human     Human.zip     fdc49e06560f62ddbc5c178d3c02b736     "
            "http://127.0.0.1/Human.zip",
        };
        lines.insert(lines.end(), tail.begin(), tail.end());
        return lines;
    }();
    return lines;
}

std::string BuildSdkBackendText(const std::vector<std::string>& wclientLines, const TGameListSettings& settings,
                                const std::vector<TUpdateInfo>& patches)
{
    std::string text;
    auto add = [&](std::string_view l) {
        text += l;
        text += "\r\n";
    };
    add(kSectionWClient);
    for (const std::string& l : wclientLines)
        add(l);
    add(kSectionSetup);
    for (const std::string& l : SetupKeyLines(settings))
        add(l);
    add(kSectionUpgrade);
    for (std::size_t i = 0; i < patches.size(); ++i)
        add(FormatPatchLine(static_cast<int>(i), patches[i]));
    // The text uses CRLF line ends and is converted to GBK. It is then enciphered with the fixed
    // marker key, not with the list key.
    return common::Cast256EncryptText(common::Utf8ToGbk(text), common::kDefaultListMarkerKey);
}

std::string DecodeSdkBackendText(std::string_view cipherText, bool* ok)
{
    // Reverses BuildSdkBackendText with the same fixed key, then turns GBK back into UTF-8; ok
    // reports whether deciphering succeeded.
    return common::GbkToUtf8(common::Cast256DecryptText(cipherText, common::kDefaultListMarkerKey, ok));
}

TListCryptResult CryptGameListLines(const std::vector<std::string>& lines, std::string_view listKey)
{
    TListCryptResult r;
    for (const std::string& line : lines) {
        // Empty lines pass through unchanged in both directions.
        if (line.empty()) {
            r.Lines.push_back(line);
            continue;
        }
        // Lines before a marker are enciphered and lines after it are deciphered; the marker line
        // itself is not copied.
        if (IsMarker(line)) {
            r.Decrypted = true;
            continue;
        }
        if (r.Decrypted)
            r.Lines.push_back(common::GbkToUtf8(common::RijndaelDecryptHex(line, listKey)));
        else
            r.Lines.push_back(common::RijndaelEncryptHex(common::Utf8ToGbk(line), listKey));
    }
    return r;
}

TListCryptFileResult CryptGameListFile(const std::filesystem::path& path, std::string_view listKey,
                                       const std::function<std::int64_t()>& nowMs)
{
    TListCryptFileResult out;
    std::string error;
    const std::optional<common::TextLines> text = common::ReadTextLines(path, &error);
    if (!text) {
        // An empty error text is reported as the file not existing.
        out.Error = error.empty() ? "文件不存在：" + path.string() : error;
        return out;
    }
    // Timing is optional: without nowMs both readings are 0, so elapsed is 0.
    const std::int64_t start = nowMs ? nowMs() : 0;
    TListCryptResult r = CryptGameListLines(text->lines, listKey);
    const std::int64_t elapsed = (nowMs ? nowMs() : 0) - start;
    // n counts the output lines, empty ones included, before the marker is inserted.
    const std::size_t n = r.Lines.size();
    out.OutPath = path;
    if (!r.Decrypted) {
        out.LogLine = std::to_string(n) + std::string(kCryptLogEncrypt) + std::to_string(elapsed);
        // The marker goes first so that a later run, or LoadGameList, treats the following lines
        // as enciphered.
        r.Lines.insert(r.Lines.begin(), std::string(kListMarkerLine));
        // The output goes in the same folder under the input's stem plus the encipher suffix.
        out.OutPath.replace_filename(path.stem().string() + std::string(kCryptSuffixEncrypt));
        out.Message = kMsgListEncrypted;
    } else {
        out.LogLine = std::to_string(n) + std::string(kCryptLogDecrypt) + std::to_string(elapsed);
        out.OutPath.replace_filename(path.stem().string() + std::string(kCryptSuffixDecrypt));
        out.Message = kMsgListDecrypted;
    }
    // If the write fails, Ok stays false and Error holds the message from WriteTextLines.
    if (!common::WriteTextLines(out.OutPath, r.Lines, common::TextEncoding::Gbk, common::FileAccess::Normal,
                                &out.Error))
        return out;
    out.Ok = true;
    return out;
}

} // namespace launchsmith
