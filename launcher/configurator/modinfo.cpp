/*
 * Turns a fetched module-list document into the fields of TModinfo. InitModinfo decides which
 * readings of the bytes to try. It parses each reading as plain JSON or, failing that, as
 * look-alike text decoded back to its symbols, and stops at the first object that parses. The
 * readers Text, Int64, Int32 and Bool fetch members so that a missing or wrongly typed member
 * gives an empty or zero value instead of an error. The getters then serve the first module and
 * the list of sub-modules, and UpgradeSettings deciphers its field anew on every call.
 */
#include "launcher/configurator/modinfo.h"

#include "common/block_ciphers.h"
#include "common/cipher_keys.h"
#include "common/outside_json.h"
#include "common/symbol_text.h"
#include "common/text_codec.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <vector>

namespace launchsmith {

namespace {

using Json = nlohmann::ordered_json;

std::optional<Json> ParseObject(std::string_view text)
{
    return common::ParseOutsideObject<Json>(text);
}

// A member's value, or the zero value when it is missing or of another kind. Numbers sent as text
// are read as numbers, as the document's producers are not strict about it.
std::string Text(const Json& o, const char* key)
{
    const auto it = o.find(key);
    if (it == o.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    // A number becomes its JSON text, so 12 gives "12" and a numeric id still reads as text.
    if (it->is_number())
        return it->dump();
    return {};
}

std::int64_t Int64(const Json& o, const char* key)
{
    const auto it = o.find(key);
    if (it == o.end())
        return 0;
    if (it->is_number_integer())
        return it->get<std::int64_t>();
    if (it->is_number_float())
        return static_cast<std::int64_t>(it->get<double>());
    if (it->is_boolean())
        return it->get<bool>() ? 1 : 0;
    // A string counts only when all of it is a number: "42" gives 42, "42x" gives 0 because stoll
    // stops before the x, and text that is no number or is out of range throws and gives 0.
    if (it->is_string()) {
        try {
            std::size_t used = 0;
            const std::string s = it->get<std::string>();
            const long long v = std::stoll(s, &used);
            return used == s.size() ? v : 0;
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

std::int32_t Int32(const Json& o, const char* key)
{
    // Reads the value through Int64 and narrows it to 32 bits.
    return static_cast<std::int32_t>(Int64(o, key));
}

bool Bool(const Json& o, const char* key)
{
    const auto it = o.find(key);
    // Only a JSON true counts, so a 1 or the text "true" gives false.
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

std::u16string ToU16(std::string_view utf8)
{
    const std::string le = common::Utf8ToUtf16Le(utf8);
    // Each unit is built from two bytes with the low byte first: the pair 0x41 0x00 becomes u'A'.
    std::u16string out(le.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(le[2 * i]) |
                                       (static_cast<unsigned char>(le[2 * i + 1]) << 8));
    return out;
}

std::string FromU16(std::u16string_view text)
{
    // This is the reverse of ToU16: each unit is split into its low byte, then its high byte,
    // before the UTF-16LE to UTF-8 conversion.
    std::string le(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        le[2 * i] = static_cast<char>(text[i] & 0xFF);
        le[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return common::Utf16LeToUtf8(le);
}

// The look-alike form: the text decoded to its symbols and narrowed to what GBK can hold.
std::optional<Json> ParseLookAlike(std::string_view text)
{
    const std::string decoded = FromU16(common::DecodeSymbolText(ToU16(text)));
    // The round trip through GBK keeps only what GBK can hold before the text is parsed.
    return ParseObject(common::GbkToUtf8(common::Utf8ToGbk(decoded)));
}

} // namespace

bool TModinfo::InitModinfo(std::string_view Source)
{
    if (Source.empty() || Source.size() > common::kMaxOutsideJsonBytes)
        return false;
    // The bytes as they came: UTF-8 (the look-alike form always is) or the servers' GBK. Chinese
    // in UTF-8 takes three bytes a character, which GBK pairs almost never form; a text that is
    // valid UTF-8 without such a sequence is read as GBK first and as UTF-8 when that fails.
    // Which characters a document holds must not decide whether it loads.
    const bool utf8 = common::IsValidUtf8(Source);
    // In valid UTF-8, a byte of 0xE0 or above leads a three- or four-byte sequence, so 中 as E4 B8
    // AD settles the reading as UTF-8 alone.
    const bool longSequences =
        utf8 && std::any_of(Source.begin(), Source.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
    std::vector<std::string> readings;
    if (longSequences) {
        readings.emplace_back(Source);
    } else {
        // Pure ASCII converts to itself and gets one reading. Valid UTF-8 with only two-byte
        // sequences, such as é as C3 A9, differs after the GBK conversion and gets its UTF-8
        // reading second.
        readings.push_back(common::GbkToUtf8(Source));
        if (utf8 && readings.back() != Source)
            readings.emplace_back(Source);
    }
    std::optional<Json> doc;
    // For each reading, plain JSON is tried before the look-alike form. The first object found
    // wins and the later readings are not tried.
    for (const std::string& text : readings) {
        doc = ParseObject(text);
        if (!doc)
            doc = ParseLookAlike(text);
        if (doc)
            break;
    }
    if (!doc)
        return false;
    const Json& o = *doc;
    // The top-level values are taken before modData is checked, so a document without modules
    // still changes them while the call returns false.
    FresURL_pc = Text(o, "resURL_pc");
    FresURL = Text(o, "resURL");
    FresVer = Text(o, "resVer");
    Frefer = Text(o, "refer");
    Furlsuffix = Text(o, "urlsuffix");
    FcurrVersion = Int32(o, "currVersion");
    FreviewVersion = Int32(o, "reviewVersion");
    Fruntime = Int64(o, "runtime");
    FgameType = Text(o, "gameType");
    if (const auto c = o.find("customData"); c != o.end() && c->is_object()) {
        // Both switches count only when their value is exactly 1, whether it was sent as a number
        // or as text.
        FisEncrypt = Int64(*c, "isEncrypt") == 1;
        FneedNP = Int64(*c, "npOpenStatus") == 1;
        FnewEngine = Bool(*c, "newEngineVersion");
        FnameNpConfig = Text(*c, "npConfigName");
    }
    const auto mods = o.find("modData");
    // Only the first module is read, and an empty array or a first element that is not an object
    // fails the parse.
    if (mods == o.end() || !mods->is_array() || mods->empty() || !(*mods)[0].is_object())
        return false;
    const Json& m = (*mods)[0];
    TModDateItem item;
    item.id = Text(m, "id");
    item.name = Text(m, "name");
    if (const auto logo = m.find("logo_mini"); logo != m.end() && logo->is_object())
        item.logo = Text(*logo, "url");
    item.srvlist = Text(m, "srvlist");
    item.operid = Int32(m, "operid");
    item.winURL = Text(m, "winURL");
    item.noticeURL = Text(m, "noticeURL");
    item.homeURL = Text(m, "homeURL");
    item.helpURL = Text(m, "helpURL");
    item.UpgradeSetting = Text(m, "UpgradeSetting");
    item.UpgradeEnvir = Text(m, "UpgradeEnvir");
    item.pcStatus = Int64(m, "pcStatus") == 1;
    item.pcCocosStatus = Int64(m, "pcCocosStatus") == 1;
    item.pcDefaultType = Text(m, "pcDefaultType");
    ModeItemAray = std::move(item);
    // The sub-modules are rebuilt from this document only, and elements that are not objects are
    // skipped.
    FSubModItems.clear();
    if (const auto subs = m.find("subMod"); subs != m.end() && subs->is_array()) {
        for (const Json& s : *subs) {
            if (!s.is_object())
                continue;
            auto sub = std::make_unique<TSubModItem>();
            sub->id = Text(s, "id");
            sub->name = Text(s, "name");
            sub->srvlist = Text(s, "srvlist");
            sub->operid = Int32(s, "operid");
            sub->platformId = Int32(s, "platformId");
            FSubModItems.push_back(std::move(sub));
        }
    }
    return true;
}

bool TModinfo::FindItem(std::int32_t platformId) const
{
    return std::any_of(FSubModItems.begin(), FSubModItems.end(),
                       [&](const std::unique_ptr<TSubModItem>& s) { return s->platformId == platformId; });
}

const TSubModItem* TModinfo::GetItem(int Index) const
{
    if (Index < 0 || Index >= SubModCount())
        return nullptr;
    return FSubModItems[static_cast<std::size_t>(Index)].get();
}

std::string TModinfo::UpgradeSettings() const
{
    // The value is deciphered from the stored text on every call, then converted from GBK to
    // UTF-8.
    return common::GbkToUtf8(common::Cast256DecryptText(ModeItemAray.UpgradeSetting, common::kDefaultListMarkerKey));
}

int TModinfo::GameType() const
{
    // The comparison is exact and case-sensitive, so "LQ3" or an empty gameType gives 1.
    if (FgameType == "xxgame")
        return 5;
    if (FgameType == "lq25D")
        return 4;
    if (FgameType == "lq3")
        return 2;
    return 1;
}

} // namespace launchsmith
