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

class TLauncherInputs {
public:
    // The record is edited in place by the pages, the session and the generator.
    const TLauncherConfigRec& Record() const { return record_; }
    TLauncherConfigRec& MutableRecord() { return record_; }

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
