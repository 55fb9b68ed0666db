#pragma once
// Built-in values of LaunchSmith that act as defaults of settings. (The pass phrase of the launcher
// configuration record and the other cipher key texts are in common/cipher_keys.h.)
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

// Default micro-client password (Config.ini "WClientPass").
inline constexpr std::string_view kDefaultWClientPass = "Pl7Tq_v2318";

} // namespace launchsmith
