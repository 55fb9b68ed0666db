#pragma once
// The one way to read a JSON document that came from outside (network answers, files written by
// other programs): size and nesting are checked before the parser sees the text, as copying or
// printing a value recurses once per level and a deep document overflows the stack.
#include "common/json_depth.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// Larger documents are refused unread; module lists and version answers are a few kilobytes.
inline constexpr std::size_t kMaxOutsideJsonBytes = 16u * 1024 * 1024;

// Why ParseOutsideJson refused a text, for the caller's message.
std::string OutsideJsonSizeError(std::size_t size);
std::string OutsideJsonDepthError();

// The document in `text`, or nothing with the reason in `error` (too large, too deep, not JSON).
template<class Json = nlohmann::ordered_json>
std::optional<Json> ParseOutsideJson(std::string_view text, std::string* error = nullptr)
{
    const auto fail = [&](std::string why) -> std::optional<Json> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > kMaxOutsideJsonBytes)
        return fail(OutsideJsonSizeError(text.size()));
    if (!JsonDepthWithin(text))
        return fail(OutsideJsonDepthError());
    // Without exceptions: a peer may send thousands of broken documents, and each throw is slow.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded())
        return fail("the document is not valid JSON");
    return j;
}

// The same, for a document that must be an object.
template<class Json = nlohmann::ordered_json>
std::optional<Json> ParseOutsideObject(std::string_view text, std::string* error = nullptr)
{
    std::optional<Json> j = ParseOutsideJson<Json>(text, error);
    if (j && !j->is_object()) {
        if (error)
            *error = "the document is not a JSON object";
        return std::nullopt;
    }
    return j;
}

} // namespace common
