#pragma once
// What the launcher being made is built from: its configuration record, the in-game option values
// whose bits the record carries, and the brand number and pass phrase the generator stamps and
// enciphers it with.
#include "common/cipher_keys.h"
#include "launcher/configurator/launcher_config_rec.h"
#include "launcher/constants.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace launchsmith {

inline constexpr std::size_t kCheckedCount = 64;
inline constexpr std::size_t kExtraCheckedCount = 32;

using TCheckedValues = std::array<std::int32_t, kCheckedCount>;
using TExtraCheckedValues = std::array<std::int32_t, kExtraCheckedCount>;

TCheckedValues InitialCheckedValues();
TExtraCheckedValues InitialExtraCheckedValues();

// The record's fields that Config.ini keeps and the settings pages edit.
struct TRecordSettings {
    std::int32_t nUIVersion = 0;
    std::string sGameUIPack;
    std::string sResourcesDir;
    std::string sWClientPass;
    std::string sCrossServer1;
    std::string sCrossServer2;
    bool boWClientMode = false;
    std::uint16_t wScreenMinWidth = 0;
    std::uint16_t wScreenMaxWidth = 0;
    std::uint32_t nScreenMode = 0;
    bool boWindowMode = false;
    bool boOpenDoor = false;
    bool boSplashForm = false;
    bool boDarkStartBtn = false;
    std::uint8_t btClientMaxCount = 0;
    std::string sClientExtendFlag;
    std::array<std::uint8_t, kFunCount> Fun {};
    std::uint32_t nGroupColor = 0;
    std::uint32_t nListHotColor = 0;
    std::uint32_t nListDownColor = 0;
};

// Whom the launcher is made for: the SDK parameters, or the plain set-up without them.
struct TLauncherIdentity {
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
    std::string sGameListUrl2;
    std::string sModList2;
    std::array<std::uint8_t, 8> ModuleFlags {};
    std::string sGateLoginKey;
    std::int64_t nStartTime = 0;
    std::uint32_t nBrandWord = 0;
};

class TLauncherInputs {
public:
    // The one record of the launcher being made. Each kind of edit has its own operation below,
    // which decides the fields it may change; nothing else writes the record.
    const TLauncherConfigRec& Record() const { return record_; }

    TRecordSettings Settings() const;
    void StoreSettings(const TRecordSettings& settings);
    TLauncherIdentity Identity() const;
    void StoreIdentity(const TLauncherIdentity& identity);
    // The trading platform's app id and key, from the app secret text.
    void StoreAppSecret(std::int32_t appId, std::string appKey);
    // What a generation completed on its copy of the record (random number, brand word, part
    // table, layout pass phrase, magic) stays, as the last launcher read it.
    void KeepGeneration(const TLauncherConfigRec& generated);

    // Option i is on when its value is not 0; the values are what Config.ini keeps, the record only
    // their bits (see SetCheckedBit).
    const TCheckedValues& CheckedValues() const { return checkedValues_; }
    const TExtraCheckedValues& ExtraCheckedValues() const { return extraCheckedValues_; }
    void SetCheckedValues(const TCheckedValues& values) { checkedValues_ = values; }
    void SetExtraCheckedValues(const TExtraCheckedValues& values) { extraCheckedValues_ = values; }
    // Indexes out of range change nothing.
    void SetCheckedValue(std::size_t index, std::int32_t value);
    void SetExtraCheckedValue(std::size_t index, std::int32_t value);

    // Copies option i from the checked (extra checked) values into the bits of Checked
    // (ExtraChecked) of the record: set when the value is not 0. Indexes out of range change
    // nothing.
    void SetCheckedBit(int index);
    void SetExtraCheckedBit(int index);

    // Built-in values that are settings: the brand number of the record and its pass phrase.
    std::uint16_t BrandNumber() const { return brandNumber_; }
    const std::string& RecordPassPhrase() const { return recordPassPhrase_; }

private:
    TLauncherConfigRec record_ {};
    TCheckedValues checkedValues_ = InitialCheckedValues();
    TExtraCheckedValues extraCheckedValues_ = InitialExtraCheckedValues();
    std::uint16_t brandNumber_ = kDefaultBrandNumber;
    std::string recordPassPhrase_ {common::kDefaultLauncherRecordPass};
};

} // namespace launchsmith
