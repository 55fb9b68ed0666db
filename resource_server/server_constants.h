#pragma once
// Built-in values of the resource server: setting defaults and fixed names.
#include "common/cipher_keys.h"

#include <cstdint>
#include <string_view>

namespace microdepot {

inline constexpr std::string_view kConfigFileName = "Config.ini";
inline constexpr std::string_view kSetupSection = "Setup";

inline constexpr std::string_view kDefaultTitle = "岚岐微端";
inline constexpr uint16_t kDefaultPort = 8800;
inline constexpr uint16_t kDefaultCount = 1;
inline constexpr uint16_t kDefaultMaxBandwidth = 100; // megabytes per second
inline constexpr std::string_view kDefaultSearchDir = "";
inline constexpr std::string_view kDefaultWClientDir = "Resources";
// The micro-client password that a fresh installation starts with (shared with the launcher maker).
using common::kDefaultWClientPass;

} // namespace microdepot
