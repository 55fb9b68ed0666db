/*
 * Reads and writes the SDK parameter file and maps its JSON object into a TOptInfoRec.
 * DecodeOptText turns the text into GBK, undoes the Base64, deciphers it with DES-ECB, converts
 * the plain bytes back to UTF-8 and parses them under the outside-JSON size and depth limits.
 * EncodeOptText runs the same steps in reverse. ReadOptJson joins the file's lines before
 * decoding. LoadOptInfo checks that the file is there, clears the record, reads the object and
 * pulls each member through lenient converters that turn unusable values into 0 or empty text.
 */
#include "common/opt_info.h"

#include "common/atomic_file.h"
#include "common/base64.h"
#include "common/des_ecb.h"
#include "common/file_at_name.h"
#include "common/outside_json.h"
#include "common/text_codec.h"
#include "common/text_lines.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace common {
namespace {

using Json = nlohmann::ordered_json;

// The json member keeps its default value; only status and the reason are set.
OptJson Invalid(std::string why)
{
    OptJson r;
    r.status = OptStatus::Invalid;
    r.error = std::move(why);
    return r;
}

// A missing key or a value of any other type gives 0. An integer keeps only its low 32 bits, so
// 4294967297 gives 1.
std::int32_t IntMember(const Json& obj, const char* key)
{
    auto it = obj.find(key);
    if (it == obj.end())
        return 0;
    if (it->is_number_integer())
        return static_cast<std::int32_t>(it->get<std::int64_t>());
    if (it->is_number_float()) {
        double d = it->get<double>();
        // The open bounds keep the truncated value inside int32: 2147483647.9 gives 2147483647,
        // -2147483648.5 gives -2147483648, and NaN, infinities or 3e9 give 0.
        return (std::isfinite(d) && d > -2147483649.0 && d < 2147483648.0) ? static_cast<std::int32_t>(d) : 0;
    }
    if (it->is_boolean())
        return it->get<bool>() ? 1 : 0;
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        std::int32_t v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole string must be the number. "12" gives 12, while " 12", "+5", "12a" and
        // out-of-range digits give 0.
        return (ec == std::errc() && p == s.data() + s.size()) ? v : 0;
    }
    return 0;
}

std::string Compact(const Json& j)
{
    // Indent -1 gives one line with no spaces, ensure_ascii false keeps non-ASCII as UTF-8, and
    // invalid UTF-8 is replaced instead of throwing.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A missing or null member gives empty text and a string gives itself. Any other value gives its
// compact JSON, so 42 gives "42" and {"a":1} gives {"a":1}.
std::string TextMember(const Json& obj, const char* key)
{
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    return Compact(*it);
}

} // namespace

std::string Base64EncodeText(std::string_view bytes)
{
    return Base64Encode(bytes);
}

std::string Base64DecodeText(std::string_view text, bool* ok)
{
    return Base64Decode(text, ok);
}

OptJson DecodeOptText(std::string_view text, std::string_view keyText)
{
    bool ok = true;
    // The order matters: the text is converted to GBK before the Base64 decoding, and a decoding
    // failure stops here with its own reason.
    std::string cipher = Base64DecodeText(Utf8ToGbk(text), &ok);
    if (!ok)
        return Invalid("参数文本不是有效的Base64");
    constexpr std::string_view kDoesNotDecipher = "参数文本无法解密（密钥不符或文件已损坏）";
    std::string plain = DesEcbDecrypt(cipher, keyText, &ok);
    if (!ok)
        return Invalid(std::string(kDoesNotDecipher));
    OptJson r;
    const std::string json = GbkToUtf8(plain);
    std::string error;
    std::optional<Json> doc = ParseOutsideJson<Json>(json, &error);
    if (!doc) {
        // The size and depth checks are run again to tell a refused document from one that merely
        // is not JSON, because the parser's error text is not kept.
        if (json.size() > kMaxOutsideJsonBytes || !JsonDepthWithin(json))
            return Invalid("参数文本过大或层次过深");
        // Another key deciphers to bytes that are no JSON; the parser's account of them would
        // only show the user those bytes.
        return Invalid(std::string(kDoesNotDecipher));
    }
    // A valid array, string or number is refused as well.
    if (!doc->is_object())
        return Invalid("参数文本不是JSON对象");
    r.json = std::move(*doc);
    r.status = OptStatus::Loaded;
    return r;
}

std::string EncodeOptText(const nlohmann::ordered_json& json, std::string_view keyText)
{
    // Compact JSON always ends in '}' or another printable character, never in byte 0.
    return Base64EncodeText(DesEcbEncrypt(Utf8ToGbk(Compact(json)), keyText));
}

// The result's status comes from the steps below: a failed read with a reason gives Invalid, a
// failed read without one keeps the default Missing, and a file with no lines gives NoLines.
OptJson ReadOptJson(const std::filesystem::path& path, std::string_view keyText)
{
    std::string error;
    std::optional<TextLines> file = ReadTextLines(path, &error);
    if (!file) {
        if (!error.empty())
            return Invalid(error);
        return OptJson {};
    }
    if (file->lines.empty()) {
        OptJson r;
        r.status = OptStatus::NoLines;
        return r;
    }
    std::string text;
    // Every line, the last one included, gets CR LF; Base64DecodeText ignores line breaks, so a
    // file split over several lines still decodes.
    for (const std::string& line : file->lines)
        text += line + "\r\n";
    return DecodeOptText(text, keyText);
}

bool WriteOptJson(const std::filesystem::path& path, const nlohmann::ordered_json& json, std::string_view keyText,
                  std::string* error)
{
    // The file gets exactly one line, written in GBK with private access.
    return WriteTextLines(path, {EncodeOptText(json, keyText)}, TextEncoding::Gbk, FileAccess::Private, error);
}

OptResult LoadOptInfo(const std::filesystem::path& path, TOptInfoRec& rec, std::string_view keyText)
{
    // When nothing is at the path, the function returns before `rec` is touched.
    if (LookAtName(path, UINTMAX_MAX).Holds == NameHolds::Nothing)
        return OptResult {OptStatus::Missing, {}};
    // The record is cleared before the read, so every failure below leaves it at its defaults.
    rec = TOptInfoRec {};
    OptJson r = ReadOptJson(path, keyText);
    // The cast keeps the status and the error of the failed read and drops the JSON.
    if (!r)
        return static_cast<OptResult>(r);
    const Json& j = r.json;
    auto extra = j.find("extraParams");
    // An "extraParams" that is present but not an object fails the whole load, before any member
    // is copied.
    if (extra != j.end() && !extra->is_object())
        return OptResult {OptStatus::Invalid, "参数中的“extraParams”不是JSON对象"};
    rec.nUID = IntMember(j, "uid");
    rec.nChannel = IntMember(j, "channel");
    rec.nExtension = IntMember(j, "extension");
    rec.sGameUrl = TextMember(j, "gamelsturl");
    rec.sSignKey = TextMember(j, "signkey");
    rec.sGameName = TextMember(j, "gamename");
    rec.sCpGameId = TextMember(j, "cpgameid");
    rec.sdkAppid = TextMember(j, "sdkAppid");
    rec.sdkAppkey = TextMember(j, "sdkAppkey");
    rec.sdkChannel = TextMember(j, "sdkChannel");
    rec.sModlist = TextMember(j, "modlist");
    rec.sModlist2 = TextMember(j, "modlistPlanB");
    // A missing member gives "{}"; a present one is stored as compact JSON text.
    rec.extraParams = extra == j.end() ? std::string("{}") : Compact(*extra);
    return OptResult {OptStatus::Loaded, {}};
}

} // namespace common
