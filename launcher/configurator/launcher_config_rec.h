#pragma once
// The launcher configuration record: every setting a generated launcher needs at run time, as the
// 1136-byte block that the launcher template reads field by field after deciphering it.
// In memory the texts are UTF-8; in the record they are length-prefixed GBK cut to their capacity.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace launchsmith {

struct TPartEntry {
    std::uint32_t nEnd = 0; // offset of the byte after the part, from the start of the payload
    std::uint32_t nSize = 0; // the part starts at nEnd - nSize
    bool operator==(const TPartEntry&) const = default;
};

// Payload parts in the fixed order of PartTable.
enum TPartIndex : int {
    kPartTemplate = 0,
    kPartKernel = 1,
    kPartPatch = 2,
    kPartSkin = 3,
    kPartUiPack = 4,
    kPartLayout = 5,
    kPartFileList = 6,
    kPartCount = 7,
};

// Function switches of Fun.
enum TFunIndex : int {
    kFunRegister = 0,
    kFunResetPassword = 1,
    kFunResetQuestion = 2,
    kFunRealName = 3,
    kFunWhiteList = 4,
    kFunListCache = 5,
    kFunForceListCache = 6,
    kFunCount = 10, // 7, 8 and 9 are always 0
};

struct TLauncherConfigRec {
    static constexpr std::size_t kSize = 1136;
    static constexpr std::uint32_t kMagic = 0x00778899;

    // Capacities of the text fields (bytes after conversion to GBK).
    static constexpr std::size_t kModListUrlLen = 100, kGameNameLen = 50, kSdkIdLen = 24, kSdkHostLen = 50,
                                 kGameListUrlLen = 100, kModListLen = 69, kCrossServerLen = 29, kShortTextLen = 20,
                                 kAppKeyLen = 41, kGateLoginKeyLen = 100;

    std::uint32_t dwMagic = 0;
    std::int32_t nChannel = 0;
    std::int32_t nGameId = 0;
    std::int32_t nExtension = 0;
    std::string sModListUrl;
    std::string sGameName;
    std::string sSdkGameId;
    std::string sSdkAgentId;
    std::string sSdkHost;
    std::string sSdkPlaceId;
    std::string sSdkPromoteId;
    std::string sGameListUrl1;
    std::string sModList1;
    std::string sCrossServer1;
    std::string sGameListUrl2;
    std::string sModList2;
    std::string sCrossServer2;
    std::string sGameUIPack;
    std::string sResourcesDir;
    std::string sWClientPass;
    std::string sAppKey;
    std::uint8_t btClientMaxCount = 0;
    std::int32_t nAppId = 0;
    std::array<std::uint8_t, 8> ModuleFlags {};
    std::uint16_t wScreenMinWidth = 0;
    std::uint16_t wScreenMaxWidth = 0;
    std::array<std::uint8_t, 4> ExtraChecked {}; // option i: byte i / 8, mask 0x80 >> (i % 8)
    std::string sGateLoginKey;
    std::string sGuiPassword;
    std::string sClientExtendFlag;
    bool boWClientMode = false;
    std::uint32_t nScreenMode = 0;
    bool boWindowMode = false;
    std::int32_t nUIVersion = 0;
    bool boOpenDoor = false;
    bool boDarkStartBtn = false;
    bool boSplashForm = false;
    std::int64_t nStartTime = 0;
    std::array<std::uint8_t, kFunCount> Fun {};
    std::array<std::uint8_t, 8> Checked {}; // option i: byte i / 8, mask 0x80 >> (i % 8)
    std::uint32_t nGroupColor = 0; // 0x00BBGGRR
    std::uint32_t nListHotColor = 0;
    std::uint32_t nListDownColor = 0;
    std::int32_t nRandom = 0;
    std::uint32_t nBrandWord = 0;
    std::array<TPartEntry, kPartCount> PartTable {};

    // The 1136 bytes; texts cut to their capacity at a GBK character boundary, reserved bytes zero.
    std::string ToBytes() const;
    // Reads the fields back from 1136 bytes (nothing for any other size). A flag is set only by a 1.
    static std::optional<TLauncherConfigRec> FromBytes(std::string_view bytes);

    bool operator==(const TLauncherConfigRec&) const = default;
};

// A UTF-8 text cut so that its GBK form fits in `capacity` bytes, as the record will hold it.
std::string FitRecordText(std::string_view utf8, std::size_t capacity);

// nBrandWord for a random number: mask M = byte 3 (high) and byte 1 (low) of nRandom;
// word = (M << 16) | (brand ^ M), so the launcher reads the brand back as low half xor high half.
std::uint32_t MakeBrandWord(std::int32_t nRandom, std::uint16_t brand);
// The first steps of every generation: a fresh nRandom and the brand word computed from it.
void StampRandomAndBrand(TLauncherConfigRec& rec, std::int32_t nRandom, std::uint16_t brand);
// Largest value of nRandom.
inline constexpr std::int32_t kMaxLauncherRandom = 1999999998;

// MARS in CBC mode over the 1136 bytes (71 whole blocks), keyed by the SHA-1 digest of the pass
// phrase taken as UTF-16LE code units. The result is 1136 bytes.
std::string EncipherLauncherConfig(const TLauncherConfigRec& rec, std::string_view passPhrase);
std::string DecipherLauncherConfigBytes(std::string_view cipherText, std::string_view passPhrase);

} // namespace launchsmith
