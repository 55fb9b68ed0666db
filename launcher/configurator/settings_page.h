#pragma once
// The launcher settings page: what its controls show of the configuration record and the shared
// settings, the checks and the order of its save, and the plain set-up's own settings (kept in
// Config.ini [PlainSetup] because no other file holds them).
#include "common/form_merge.h"
#include "launcher/configurator/maker_state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

inline constexpr std::array<std::string_view, 19> kScreenModes {
    "800x600",   "900x600",  "1024x576",  "1024x768",  "1152x864", "1176x664", "1280x720",
    "1280x768",  "1280x800", "1280x960",  "1280x1024", "1360x768", "1366x768", "1440x900",
    "1440x1080", "1600x900", "1600x1024", "1680x1050", "1920x1080"};

inline constexpr int kCrossPortMin = 1024, kCrossPortMax = 65535;
inline constexpr int kScreenWidthMin = 800, kScreenWidthMax = 1920;
inline constexpr int kClientCountMin = 1, kClientCountMax = 9;

// The page's controls as values.
struct TSettingsPage {
    std::string GameName, GameList1, GameList2, GateLoginKey;
    std::string LoginJSkin, ResourcesDir, GameUIPack, WClientPass, ClientExtendFlag;
    int ScreenMode = 3, ScreenMinWidth = 1024, ScreenMaxWidth = 1920, ClientMaxCount = 3;
    bool WindowMode = true, OpenDoor = true, SplashForm = false, DarkStartBtn = false;
    // Fun indexes 0 to 6: register, reset password, reset question, real name, white list,
    // list cache on, list cache started by default.
    std::array<bool, 7> Fun {true, true, true, false, false, false, true};
    std::string CrossServerHost = "127.0.0.1";
    int CrossServerPort = 8408;
    std::string CrossServerHost2 = "127.0.0.1";
    int CrossServerPort2 = 8409;
    bool LibPrepare = false;
    std::uint32_t GroupColor = 0x00FFFF, HotColor = 0x00FF00, DownColor = 0x0000FF;
    // The update server's base address (templates, kernels, UI pack, designer).
    std::string UpdateUrl;
};

// Start-up: the record and settings as the controls show them.
TSettingsPage ShowSettings(const TMakerState& state);
// After a save that took values from the file (kept from an outside edit, or read at last): each
// value that differs between `before` and `after` (ShowSettings around the save) goes to `page`;
// the rest of the page, the operator's typing included, stays.
void TakeChangedSettings(TSettingsPage& page, const TSettingsPage& before, const TSettingsPage& after);

// "host:port" split at the first ":"; a port that is not a number is 1024, and the port is kept
// within 1024..65535.
std::pair<std::string, int> SplitCrossServer(std::string_view field);
// "%s:%d" cut to the field's 29 bytes.
std::string JoinCrossServer(std::string_view host, int port);

// The file-name part of `text` with its extension replaced by `extension` (".JSkin", ".Jpk").
std::string NormalisedFileName(std::string_view text, std::string_view extension);

// The first empty required text's message, in the save's order; nothing when all are filled.
std::optional<std::string_view> MissingSetting(const TSettingsPage& page);

// The four texts the SDK set-up fills from the SDK parameter file and shows read-only, in the
// save's order.
enum class TSdkText { GameName, GameList1, GameList2, GateLoginKey };
inline constexpr std::array<TSdkText, 4> kSdkTexts {TSdkText::GameName, TSdkText::GameList1, TSdkText::GameList2,
                                                    TSdkText::GateLoginKey};
// The key of Opt.txt that fills the text: the list addresses come from the module lists when the
// file names one, else from the SDK keys.
std::string_view SdkTextOptKey(TSdkText text, const TLauncherConfigRec& rec);
// Where the text comes from and how to change it, for its tooltip.
std::string SdkTextSource(TSdkText text, const TLauncherConfigRec& rec);
// What its empty edit shows.
std::string SdkTextPlaceholder(TSdkText text, const TLauncherConfigRec& rec);
// The save's refusal for the first of the four that is empty: its usual message, then where the value
// comes from, since the operator cannot type it. Nothing when all four are filled.
std::optional<std::string> EmptySdkText(const TSettingsPage& page, const TLauncherConfigRec& rec);

// What is wrong with an update server address (empty, or not an http:// or https:// address);
// nothing when it can be kept.
std::optional<std::string_view> UpdateUrlProblem(std::string_view url);
// The address as kept: blanks around it and trailing "/" removed.
std::string NormalisedUpdateUrl(std::string_view url);

// Stores the page into the record and settings, in the save's order (the read-only texts are not
// stored). The caller then saves Config.ini.
void StoreSettings(TMakerState& state, const TSettingsPage& page);

// The list key as the edit shows it: `plain` selects the deciphered key, otherwise the stored
// cipher text.
std::string ShownListKey(const TLauncherConfigRec& rec, bool plain);

// --- plain set-up ---

struct TPlainSetup {
    std::string GameName;
    std::string HomeHost; // the game's own home host
    std::string GameListUrl1;
    std::string GameListUrl2;
    std::string ListKey; // plain text
    std::string ListKeyCipher; // its salted cipher text as kept; renewed when the key changes
    std::string GameId; // decimal
    std::string StartDate; // "yyyy-MM-dd" (UTC), empty for none
};

// Reads [PlainSetup] of Config.ini in the working folder (the list key deciphered).
TPlainSetup LoadPlainSetup(const TMakerState& state);
// [PlainSetup] of those contents; a key they lack is empty.
TPlainSetup PlainSetupOf(const common::IniFile& ini);
// The first thing wrong with the values, as a message for the operator; nothing when they can be
// kept. Texts must fit their record fields, the salted key included.
std::optional<std::string> CheckPlainSetup(const TPlainSetup& setup);
// Fills the record's plain fields (mode 0, brand word, salted key) and the list file name. A key
// that differs from the kept cipher text gets a new cipher text.
void ApplyPlainSetup(TMakerState& state, TPlainSetup& setup);
// Puts [PlainSetup] into Config.ini's contents; SaveConfig saves it with [Setup] in one go.
void WritePlainSetup(common::IniFile& ini, const TPlainSetup& setup);
// The plain set-up's values by their Config.ini keys (the list key in plain text), as a form shows them.
common::FormValues PlainSetupValues(const TPlainSetup& setup);
// The same values as `ini` holds them now; a key the file lacks is missing.
common::FormValues PlainSetupOnDisk(const common::IniFile& ini);
// Writes only the keys `keys` of [PlainSetup].
void WritePlainSetup(common::IniFile& ini, const TPlainSetup& setup, const std::vector<std::string>& keys);
// The plain set-up of those values; the list key's cipher text is `cipher` when it still reads as
// that key, a new one otherwise.
TPlainSetup PlainSetupFromValues(const common::FormValues& values, const std::string& cipher);
// "yyyy-MM-dd" to Unix seconds at 00:00 UTC; nothing when not such a date. Empty gives 0.
std::optional<std::int64_t> ParseStartDate(std::string_view text);

} // namespace launchsmith
