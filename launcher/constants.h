#pragma once
// Built-in values of LaunchSmith that act as defaults of settings. (The pass phrase of the launcher
// configuration record and the other cipher key texts are in common/cipher_keys.h.)
#include "common/cipher_keys.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace launchsmith {

// Brand number that a generated launcher reads back from its configuration record
// (low half of nBrandWord xor its high half); shared with the launcher template. It is the
// maker's 583: the Cocos edition's start-up writes 583 as the whole word (a zero mask), which
// reads back as this same number.
inline constexpr std::uint16_t kDefaultBrandNumber = 583;

// Pass phrase of the designer's layout files, and default password of its UI packages.
inline constexpr std::string_view kDefaultGuiPassword = "Kq3Zt.QWX";
inline constexpr std::string_view kDefaultPackagePassword = "Kq3Zt.QWX";

// Default micro-client password (Config.ini "WClientPass"), shared with the resource server.
using common::kDefaultWClientPass;

// Base address of the maker's update server (Config.ini [Setup] "UpdateBaseUrl"): version files and
// downloads of the launcher template, the client kernel, the designer and the UI pack.
inline constexpr std::string_view kDefaultUpdateBaseUrl = "http://update.launchsmith.invalid";

// Default resource folder of the client (Config.ini "ResourcesDir").
inline constexpr std::string_view kDefaultResourcesDir = "Resources";

// Pass phrases of the four sections of a launcher's file-list block (packages, WZL libraries, maps,
// sounds); the launcher template deciphers the sections with the same texts.
inline constexpr std::array<std::string_view, 4> kDefaultFileListPassPhrases {"Kq3Zt_BuildIdx1", "Kq3Zt_BuildIdx2",
                                                                              "Kq3Zt_BuildIdx3", "Kq3Zt_BuildIdx4"};

} // namespace launchsmith
