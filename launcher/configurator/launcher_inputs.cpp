/*
 * Supplies the default option values and moves data in and out of the launcher record. Settings
 * and identity each have one field list that takes a copy callback: kReadOut copies record fields
 * into a part, and kStoreBack writes a part back into the record. Option values are kept as
 * integers and reach the record only when SetCheckedBit or SetExtraCheckedBit packs them into its
 * bit arrays, most significant bit first. A value changed without a later bit call leaves the
 * record's bit unchanged.
 */
#include "launcher/configurator/launcher_inputs.h"

namespace launchsmith {
namespace {

// Options that are on before Config.ini is read.
constexpr int kInitialCheckedOn[] = {0,  1,  2,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18,
                                     22, 25, 27, 31, 32, 33, 34, 35, 36, 37, 43, 44, 45, 46, 49, 51};
// Extra options 0 and 1 start on; every other extra option starts at 0.
constexpr int kInitialExtraCheckedOn[] = {0, 1};

// Bit `index` lives in byte index/8, counted from that byte's top bit. For example, index 10 gives
// byte 1 and mask 0x80>>2 = 0x20. The caller keeps index inside the array's bits, since no check
// is made here.
template<std::size_t N> void SetBit(std::array<std::uint8_t, N>& bits, int index, bool on)
{
    auto& byte = bits[static_cast<std::size_t>(index) / 8];
    const auto mask = static_cast<std::uint8_t>(0x80u >> (index % 8));
    byte = on ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

// Each field of a part of the record once, for reading it out and for storing it back.
template<class Rec, class Part, class Copy> void BindSettings(Rec& r, Part& p, Copy copy)
{
    // A field left out of this list is neither read into TRecordSettings nor stored back, so it
    // keeps whatever the record already held.
    copy(r.nUIVersion, p.nUIVersion);
    copy(r.sGameUIPack, p.sGameUIPack);
    copy(r.sResourcesDir, p.sResourcesDir);
    copy(r.sWClientPass, p.sWClientPass);
    copy(r.sCrossServer1, p.sCrossServer1);
    copy(r.sCrossServer2, p.sCrossServer2);
    copy(r.boWClientMode, p.boWClientMode);
    copy(r.wScreenMinWidth, p.wScreenMinWidth);
    copy(r.wScreenMaxWidth, p.wScreenMaxWidth);
    copy(r.nScreenMode, p.nScreenMode);
    copy(r.boWindowMode, p.boWindowMode);
    copy(r.boOpenDoor, p.boOpenDoor);
    copy(r.boSplashForm, p.boSplashForm);
    copy(r.boDarkStartBtn, p.boDarkStartBtn);
    copy(r.btClientMaxCount, p.btClientMaxCount);
    copy(r.sClientExtendFlag, p.sClientExtendFlag);
    copy(r.Fun, p.Fun);
    copy(r.nGroupColor, p.nGroupColor);
    copy(r.nListHotColor, p.nListHotColor);
    copy(r.nListDownColor, p.nListDownColor);
}

// The nChannel copied here is what the generation reads to tell plain mode (below 1) from SDK
// mode. The nBrandWord copied here is also one of the fields that KeepGeneration sets.
template<class Rec, class Part, class Copy> void BindIdentity(Rec& r, Part& p, Copy copy)
{
    copy(r.nChannel, p.nChannel);
    copy(r.nGameId, p.nGameId);
    copy(r.nExtension, p.nExtension);
    copy(r.sModListUrl, p.sModListUrl);
    copy(r.sGameName, p.sGameName);
    copy(r.sSdkGameId, p.sSdkGameId);
    copy(r.sSdkAgentId, p.sSdkAgentId);
    copy(r.sSdkHost, p.sSdkHost);
    copy(r.sSdkPlaceId, p.sSdkPlaceId);
    copy(r.sSdkPromoteId, p.sSdkPromoteId);
    copy(r.sGameListUrl1, p.sGameListUrl1);
    copy(r.sModList1, p.sModList1);
    copy(r.sGameListUrl2, p.sGameListUrl2);
    copy(r.sModList2, p.sModList2);
    copy(r.ModuleFlags, p.ModuleFlags);
    copy(r.sGateLoginKey, p.sGateLoginKey);
    copy(r.nStartTime, p.nStartTime);
    copy(r.nBrandWord, p.nBrandWord);
}

// copy(r.x, p.x) with kReadOut assigns the record field to the part. With kStoreBack it assigns
// the part to the record, which would not compile on the const record inside the const getters.
constexpr auto kReadOut = [](const auto& field, auto& part) { part = field; };
constexpr auto kStoreBack = [](auto& field, const auto& part) { field = part; };

} // namespace

// Value-initialization zeroes all 64 entries, and then each listed index is set to 1. The largest
// listed index is 51.
TCheckedValues InitialCheckedValues()
{
    TCheckedValues v {};
    for (int i : kInitialCheckedOn)
        v[static_cast<std::size_t>(i)] = 1;
    return v;
}

TExtraCheckedValues InitialExtraCheckedValues()
{
    TExtraCheckedValues v {};
    for (int i : kInitialExtraCheckedOn)
        v[static_cast<std::size_t>(i)] = 1;
    return v;
}

TRecordSettings TLauncherInputs::Settings() const
{
    TRecordSettings s;
    BindSettings(record_, s, kReadOut);
    return s;
}

void TLauncherInputs::StoreSettings(const TRecordSettings& settings)
{
    BindSettings(record_, settings, kStoreBack);
}

TLauncherIdentity TLauncherInputs::Identity() const
{
    TLauncherIdentity id;
    BindIdentity(record_, id, kReadOut);
    return id;
}

void TLauncherInputs::StoreIdentity(const TLauncherIdentity& identity)
{
    BindIdentity(record_, identity, kStoreBack);
}

void TLauncherInputs::StoreAppSecret(std::int32_t appId, std::string appKey)
{
    record_.nAppId = appId;
    record_.sAppKey = std::move(appKey);
}

// Exactly these five fields are taken from the generated copy, and everything else in it is
// ignored. A later StoreIdentity overwrites nBrandWord again.
void TLauncherInputs::KeepGeneration(const TLauncherConfigRec& generated)
{
    record_.dwMagic = generated.dwMagic;
    record_.nRandom = generated.nRandom;
    record_.nBrandWord = generated.nBrandWord;
    record_.PartTable = generated.PartTable;
    record_.sGuiPassword = generated.sGuiPassword;
}

// Only the stored value changes. The record's bit follows only after SetCheckedBit(index).
void TLauncherInputs::SetCheckedValue(std::size_t index, std::int32_t value)
{
    if (index < checkedValues_.size())
        checkedValues_[index] = value;
}

void TLauncherInputs::SetExtraCheckedValue(std::size_t index, std::int32_t value)
{
    if (index < extraCheckedValues_.size())
        extraCheckedValues_[index] = value;
}

// Example: a value of 5 at index 3 sets mask 0x10 in byte 0, and a value of 0 there clears the
// same bit.
void TLauncherInputs::SetCheckedBit(int index)
{
    if (index < 0 || index >= static_cast<int>(kCheckedCount))
        return;
    SetBit(record_.Checked, index, checkedValues_[static_cast<std::size_t>(index)] != 0);
}

void TLauncherInputs::SetExtraCheckedBit(int index)
{
    if (index < 0 || index >= static_cast<int>(kExtraCheckedCount))
        return;
    SetBit(record_.ExtraChecked, index, extraCheckedValues_[static_cast<std::size_t>(index)] != 0);
}

} // namespace launchsmith
