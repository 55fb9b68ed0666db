#pragma once
// Built-in key texts and pass phrases, each the default value of its setting: salted-text key,
// SDK parameter file key, list-marker key, launcher configuration record pass phrase, JPK package
// password, micro-client password.
#include <string_view>

namespace common {

// Key of the salted text form (the decimal text of a fixed 64-bit constant).
inline constexpr std::string_view kDefaultSaltedTextKey = "606257287561802117";
// DES-ECB key text of the SDK parameter file "Opt.txt".
inline constexpr std::string_view kDefaultSdkParamKey = "roundtabkeyqz";
// The server list's cipher marker line, also the CAST-256 key text of the SDK back-end text and of
// the module list's upgrade settings.
inline constexpr std::string_view kDefaultListMarkerKey = ";%%%%Qlink~~~~";
// Pass phrase of the launcher configuration record (keyed by the SHA-1 of its UTF-16LE form).
inline constexpr std::string_view kDefaultLauncherRecordPass = "Kq3Zt_PlayEntry";
// Password a JPK package reader starts with until it is given the package's own.
inline constexpr std::string_view kDefaultJpkPassword = "Kq3Zt.QWX";
// Micro-client password (Config.ini "WClientPass") that a fresh installation starts with; the
// launcher maker and the resource server must agree on it. It is public, so the server warns
// while it is in use.
inline constexpr std::string_view kDefaultWClientPass = "Pl7Tq_v2318";

} // namespace common
