/*
 * Decides which file names in the program folder belong to the launcher maker, using fixed names
 * plus names read from the maker state on each call. IsLauncherMakerFile holds the names both
 * editions write. LaunchSmithOwnFiles widens that set with the list files, the designer, the
 * version file and the UI pack into a predicate that captures the state by reference.
 * IsProgramFile is a similar wider set, and ListFileNameRefusal uses it to turn a list address
 * whose file name collides into a message. Every comparison ignores ASCII case.
 */
#include "launcher/configurator/own_files.h"

#include "common/ascii_case.h"
#include "common/opt_info.h"
#include "common/resource_lists.h"
#include "launcher/configurator/designer_update.h"
#include "launcher/configurator/launcher_builder.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>

namespace launchsmith {
namespace {

// True when name equals any entry of names, ignoring ASCII case; an empty list gives false.
bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names)
{
    return std::ranges::any_of(names, [&name](std::string_view n) { return common::EqualsNoCase(name, n); });
}

// The UI pack under its configured name, or under that name's stem and the time of its download
// ("NewopUI-20260102030405.Jpk") when a pack of that name is already there.
bool IsUiPackFile(const TMakerState& state, const std::string& name)
{
    // With no configured pack name nothing counts as the pack, not even an empty file name.
    const std::string& pack = state.Inputs.Record().sGameUIPack;
    if (pack.empty())
        return false;
    if (common::EqualsNoCase(name, pack))
        return true;
    // The download form is stem, "-", 14 digits, ".Jpk": for a pack "NewopUI.Jpk" the prefix is
    // "NewopUI-" (8 characters), so a match is exactly 8 + 14 + 4 = 26 characters long.
    constexpr std::size_t kStampLength = 14;
    constexpr std::string_view kExtension = ".Jpk";
    const std::string stem = std::filesystem::path(pack).stem().string() + "-";
    // The length is checked first, so the substr calls below stay in range.
    if (name.size() != stem.size() + kStampLength + kExtension.size() || !common::StartsWithNoCase(name, stem) ||
        !common::EqualsNoCase(std::string_view(name).substr(name.size() - kExtension.size()), kExtension))
        return false;
    const std::string_view stamp = std::string_view(name).substr(stem.size(), kStampLength);
    // Only ASCII digits are accepted in the stamp; the stamp is not checked as a real date and
    // time.
    return std::ranges::all_of(stamp, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool IsLauncherMakerFile(const TMakerState& state, const std::string& name)
{
    return IsOneOf(name, {kConfigFileName, common::kOptFileName, kLauncherIconName, kDefaultSkinFileName,
                          state.Settings.SkinFileName, kPatchArchiveName});
}

common::OwnFileNames LaunchSmithOwnFiles(const TMakerState& state)
{
    // The lambda holds a reference to state, so each call sees the current list file, skin and UI
    // pack names; the state must outlive the returned predicate.
    return [&state](const std::string& name) {
        return IsLauncherMakerFile(state, name) ||
               IsOneOf(name,
                       {state.Lists.ListFileName(), common::kJpkListFileName, common::kWzlListFileName,
                        common::kMapListFileName, common::kWavListFileName, kDesignerProgramName, kVersionFileName}) ||
               IsUiPackFile(state, name);
    };
}

bool IsProgramFile(const TMakerState& state, const std::string& name)
{
    // The rejected-config name is kConfigFileName followed by kConfigBadSuffix.
    std::string configBad(kConfigFileName);
    configBad += kConfigBadSuffix;
    // Unlike LaunchSmithOwnFiles, this set adds the UiForge and Cocos settings files and the bad
    // config, and leaves out the configured list file name, which is the kind of name being tested
    // here.
    return IsLauncherMakerFile(state, name) ||
           IsOneOf(name, {kUiForgeConfigFileName, configBad, kCocosListSettingsFileName, common::kJpkListFileName,
                          common::kWzlListFileName, common::kMapListFileName, common::kWavListFileName,
                          kDesignerProgramName, kVersionFileName}) ||
           IsUiPackFile(state, name);
}

std::optional<std::string> ListFileNameRefusal(const TMakerState& state, const std::string& name)
{
    if (!IsProgramFile(state, name))
        return std::nullopt;
    // Every name IsProgramFile matches yields a message that quotes the file name; any other name
    // yields nullopt.
    return "列表地址的文件名 " + name + " 是本程序自己的文件，区服列表不会写入该文件。请在列表地址中换用其他文件名";
}

} // namespace launchsmith
