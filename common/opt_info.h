#pragma once
// The SDK parameter file "Opt.txt": one line of Base64 over the DES-ECB encipherment of a compact
// JSON object in GBK. The JSON keeps its members in file order.
#include "common/cipher_keys.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace common {

inline constexpr std::string_view kOptFileName = "Opt.txt";

// The decoded parameters (texts in UTF-8).
struct TOptInfoRec {
    std::int32_t nUID = 0;
    std::int32_t nChannel = 0;
    std::int32_t nExtension = 0;
    std::string sGameUrl;
    std::string sSignKey;
    std::string sGameName;
    std::string sCpGameId;
    std::string sdkAppid;
    std::string sdkAppkey;
    std::string sdkChannel;
    std::string sModlist;
    std::string sModlist2;
    std::string extraParams; // compact JSON text of the "extraParams" object, "{}" when missing
    bool operator==(const TOptInfoRec&) const = default;
};

enum class OptStatus {
    Loaded,
    Missing, // no such file
    NoLines, // the file has no lines
    Invalid, // the text does not decode to a JSON object of the expected shape
};

struct OptResult {
    OptStatus status = OptStatus::Missing;
    std::string error; // for Invalid: what was wrong
    explicit operator bool() const { return status == OptStatus::Loaded; }
};

struct OptJson : OptResult {
    nlohmann::ordered_json json; // an object when loaded
};

// Base64 of the bytes in one line (no line breaks); the inverse ignores line breaks. A text that is
// not Base64 decodes to empty with *ok false.
std::string Base64EncodeText(std::string_view bytes);
std::string Base64DecodeText(std::string_view text, bool* ok = nullptr);

// The JSON object of the file text (its lines joined with CR LF).
OptJson DecodeOptText(std::string_view text, std::string_view keyText = kDefaultSdkParamKey);
// The file line for a JSON object: compact JSON in GBK, enciphered, in Base64.
std::string EncodeOptText(const nlohmann::ordered_json& json, std::string_view keyText = kDefaultSdkParamKey);

// Reads the file into its JSON object.
OptJson ReadOptJson(const std::filesystem::path& path, std::string_view keyText = kDefaultSdkParamKey);
// Writes the object as the file's one line. The file holds SDK keys: it is created owner-only.
bool WriteOptJson(const std::filesystem::path& path, const nlohmann::ordered_json& json,
                  std::string_view keyText = kDefaultSdkParamKey, std::string* error = nullptr);

// Fills `rec` from the file. A missing file leaves `rec` untouched; otherwise `rec` is cleared
// first. A text that is not a JSON object, or an "extraParams" that is not an object, answers
// Invalid with the reason; nothing is thrown.
OptResult LoadOptInfo(const std::filesystem::path& path, TOptInfoRec& rec,
                      std::string_view keyText = kDefaultSdkParamKey);

} // namespace common
