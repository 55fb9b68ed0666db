#include "launcher/configurator/launcher_inputs.h"

namespace launchsmith {
namespace {

// Options that are on before Config.ini is read.
constexpr int kInitialCheckedOn[] = {0,  1,  2,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18,
                                     22, 25, 27, 31, 32, 33, 34, 35, 36, 37, 43, 44, 45, 46, 49, 51};
constexpr int kInitialExtraCheckedOn[] = {0, 1};

template<std::size_t N> void SetBit(std::array<std::uint8_t, N>& bits, int index, bool on)
{
    auto& byte = bits[static_cast<std::size_t>(index) / 8];
    const auto mask = static_cast<std::uint8_t>(0x80u >> (index % 8));
    byte = on ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

} // namespace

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
