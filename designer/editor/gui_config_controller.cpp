#include "designer/editor/gui_config_controller.h"

#include "common/atomic_file.h"
#include "common/file_at_name.h"
#include "common/form_merge.h"
#include "common/ini_file.h"
#include "common/read_only_file.h"
#include "common/system_error_words.h"
#include "common/text_codec.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace uiforge {

namespace {

std::filesystem::path LocalPath(std::string_view windowsStyle)
{
    std::string s(windowsStyle);
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return std::filesystem::path(s);
}

bool SameName(std::string_view a, std::string_view b)
{
    return SameNameIgnoringAsciiCase(a, b);
}

} // namespace

std::vector<std::string> ClientVersionCaptions()
{
    std::vector<std::string> out;
    for (std::string_view f : kClientVersionFiles)
        out.push_back(LocalPath(f).stem().string());
    return out;
}

std::filesystem::path ClientVersionPath(const std::filesystem::path& programFolder, int version)
{
    return programFolder / LocalPath(kClientVersionFiles.at(std::size_t(version)));
}

void RemoveStaleDesignerSaves(const std::filesystem::path& programFolder, const std::filesystem::path& workDir)
{
    common::RemoveStaleSaveTempsIn(workDir, [](const std::string& name) { return name == kDesignerConfigFileName; });
    common::RemoveStaleSaveTempsIn(
        ClientVersionPath(programFolder, kStartVersion).parent_path(), [](const std::string& name) {
            return std::ranges::any_of(kClientVersionFiles,
                                       [&name](std::string_view f) { return LocalPath(f).filename() == name; });
        });
}

void ApplyCommandLine(TDesignerSettings& settings, const std::vector<std::string>& args)
{
    if (args.size() > 1) {
        settings.ResourcesDir = args[1];
        settings.DefaultResourcesDir = args[1];
    }
    if (args.size() > 2)
        for (const TBrandDefault& brand : kBrandDefaults)
            if (args[2] == brand.Switch) {
                settings.GUIPassword = std::string(brand.PassPhrase);
                settings.DefaultPackagePassword = std::string(brand.PassPhrase);
            }
}

TSettingsForm FormFromSettings(const TDesignerSettings& settings)
{
    TSettingsForm f;
    f.VelDir = settings.ImageLibrary;
    f.ResourcesDir = settings.ResourcesDir;
    f.GUIPassword = settings.GUIPassword;
    f.Packages = settings.PackageList;
    return f;
}

std::optional<std::string> CheckLayoutPassPhrase(std::string_view utf8)
{
    if (common::Utf8ToGbk(utf8).size() > kMaxLayoutPassPhraseBytes)
        return std::string("客户端GUI密码不能超过20个字节（一个汉字占两个字节），否则登录器无法读取界面文件！");
    return std::nullopt;
}

namespace {

// The settings with the form's texts over them.
TDesignerSettings SettingsFromForm(const TSettingsForm& form, TDesignerSettings s)
{
    s.ImageLibrary = form.VelDir;
    s.ResourcesDir = form.ResourcesDir;
    s.GUIPassword = form.GUIPassword;
    s.PackageList[0] = {std::string(kNewopUiPackage), form.Packages[0].Password};
    for (std::size_t i = 1; i < std::size_t(kPackageSlotCount); ++i)
        s.PackageList[i] = form.Packages[i];
    s.Normalise();
    return s;
}

// The first package slot (1 to 5) whose name repeats an earlier entry's, among pairs one of whose
// slots `written` holds; 0 for none. A name without a password never enters the package list, so
// an earlier one of those is no duplicate.
int RepeatedPackage(const common::FormValues& values, const std::function<bool(std::size_t)>& written)
{
    const std::vector<std::string>& names = DesignerConfigValueNames();
    const auto name = [&](std::size_t slot) {
        return slot == 0 ? std::string(kNewopUiPackage) : values.at(names[2 + 2 * slot]);
    };
    const auto password = [&](std::size_t slot) { return values.at(names[3 + 2 * slot]); };
    for (std::size_t i = 1; i < std::size_t(kPackageSlotCount); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if ((written(i) || written(j)) && !password(j).empty() && SameName(name(i), name(j)))
                return int(i);
    return 0;
}

std::string DuplicateText(int slot)
{
    char text[96];
    std::snprintf(text, sizeof text, std::string(kDuplicatePackageFormat).c_str(), slot);
    return text;
}

} // namespace

TActionResult SaveSettingsForm(const TSettingsForm& filled, const common::FormValues& read, const TSettingsForm& form,
                               TDesignerSettings& settings, const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / kDesignerConfigFileName;
    const common::FormValues shown = DesignerConfigValues(SettingsFromForm(filled, settings));
    const TDesignerSettings typed = SettingsFromForm(form, settings);
    const common::FormValues now = DesignerConfigValues(typed);
    const std::vector<std::string>& names = DesignerConfigValueNames();

    // The file as it is now; anything there that cannot be read is never written over.
    common::IniFile ini;
    bool missing = false;
    std::string why;
    if (!ReadDesignerConfigNow(folder, ini, missing, why))
        return {false, common::UnreadableNotSavedText(path, why)};
    std::optional<common::FormValues> onDisk;
    if (!missing)
        onDisk = DesignerConfigFileValues(ini);

    // Without a file every shown value is written; else only what the operator changed, and a
    // value counts as changed outside only where the file differs from what the window read.
    const common::FormMerge merge = common::MergeForm(shown, read, now, onDisk);
    const auto writes = [&](const std::string& name) {
        return std::find(merge.Write.begin(), merge.Write.end(), name) != merge.Write.end();
    };
    // The checks run on what the file will hold: a value it lacks counts as its default.
    const TDesignerSettings defaults = settings.WithoutConfigFile();
    common::FormValues merged = DesignerConfigValues(defaults);
    for (auto& [name, value] : common::SavedValues(onDisk, now, merge))
        merged[name] = value;
    if (writes(names[2]))
        if (auto refusal = CheckLayoutPassPhrase(merged.at(names[2])))
            return {false, *refusal};
    const int repeated = RepeatedPackage(merged, [&](std::size_t slot) {
        return slot == 0 ? writes(names[3]) : writes(names[2 + 2 * slot]) || writes(names[3 + 2 * slot]);
    });
    if (repeated != 0)
        return {false, DuplicateText(repeated)};

    if (!onDisk)
        WriteDesignerConfig(ini, typed);
    else
        for (const std::string& name : names)
            if (writes(name))
                WriteDesignerConfigValue(ini, name, now.at(name));
    // Nothing changed in the window: the file stays as it is, byte for byte.
    if (!merge.Write.empty()) {
        std::string error;
        if (!ini.Save(path, common::FileAccess::Private, &error))
            return {false, "客户端GUI配置保存失败：" + error};
    }
    // The settings are now what the file holds; a value it lacks is its default.
    TDesignerSettings next = defaults;
    ApplyDesignerConfig(ini, next, path, nullptr);
    next.ConfigRead = DesignerConfigFileValues(ini);
    settings = std::move(next);

    std::vector<std::string> replaced;
    for (const std::string& name : names)
        if (std::find(merge.Replaced.begin(), merge.Replaced.end(), name) != merge.Replaced.end())
            replaced.push_back(name);
    std::string text = "客户端GUI配置保存成功！";
    if (!replaced.empty())
        text += "\n" + common::ReplacedValuesText(path, replaced);
    return {true, text};
}

std::string PackageListText(const TDesignerSettings& settings)
{
    std::vector<std::string> entries;
    for (const TPackageEntry& e : settings.PackageList)
        if (!e.Password.empty()) // an empty value is no entry of a name=value list
            entries.push_back(common::Utf8ToGbk(e.Name + "=" + e.Password));
    return CommaText(entries);
}

TGuiConfigController::TGuiConfigController(TDesignerSettings& settings, TGuiManager& manager,
                                           std::filesystem::path programFolder)
    : settings_(settings), manager_(manager), programFolder_(std::move(programFolder))
{}

std::string TGuiConfigController::PassGbk() const
{
    return common::Utf8ToGbk(settings_.GUIPassword);
}

std::string TGuiConfigController::ChooseVersion(int version)
{
    if (version < 0 || version >= int(kClientVersionFiles.size()))
        return {};
    const std::filesystem::path layoutPath = ClientVersionPath(programFolder_, version);
    std::error_code ec;
    std::string folderProblem;
    if (!std::filesystem::create_directories(layoutPath.parent_path(), ec) && ec)
        folderProblem = "无法创建文件夹 " + layoutPath.parent_path().string() + "：" + common::SystemErrorWords(ec) +
                        "，界面文件 " + layoutPath.string() + " 未能生成";
    if (manager_.Loaded() || manager_.Built()) {
        manager_.FreeScreens();
        manager_.ClearLoadedRecords();
    }
    version_ = version;
    layoutPath_ = layoutPath;
    settings_.CurrentLayoutFile = layoutPath_.string();
    manager_.SetupBackground();
    LayoutReadResult read = manager_.LoadLayoutFile(layoutPath_, PassGbk());
    if (read.status != LayoutReadStatus::Missing) {
        if (read.fileBytes)
            layoutDisk_.Seen(*read.fileBytes);
        else
            layoutDisk_.Forget(); // not read: whatever is there counts as unseen
        manager_.BuildAllScreens();
        // A folder that could not be made is why nothing can stand at the name: it is named.
        if (!read.why.empty())
            return folderProblem.empty() ? "无法读取 " + layoutPath_.string() + "（" + read.why + "）" : folderProblem;
        return LayoutReadMessage(read.status);
    }
    // Nothing at the name: the built screens become the layout, written as a new file.
    manager_.BuildAllScreens();
    const TSaveOutcome saved = manager_.AdoptBuiltLayout(layoutPath_, PassGbk(), PackageListText(settings_));
    // Without its folder the file could not be written: the user reads why the folder is missing.
    if (saved.status != LayoutSaveStatus::Saved) {
        layoutDisk_.SeenMissing();
        return folderProblem.empty() ? saved.message : folderProblem;
    }
    layoutDisk_.Seen(saved.written);
    return LayoutReadMessage(LayoutReadStatus::Loaded);
}

std::optional<TActionResult> TGuiConfigController::UnreadableLayout() const
{
    const common::FileAtName at = common::LookAtName(layoutPath_, kMaxLayoutFileBytes);
    if (at.Holds != common::NameHolds::Unusable)
        return std::nullopt;
    return TActionResult {false, common::UnreadableNotSavedText(layoutPath_, at.Why)};
}

std::optional<TActionResult> TGuiConfigController::MayWriteLayout() const
{
    const common::FileRead now = common::ReadFileAtName(layoutPath_, kMaxLayoutFileBytes);
    // Nothing at the name: nothing there to lose.
    if (now.Holds == common::NameHolds::Nothing)
        return std::nullopt;
    if (now.Holds == common::NameHolds::Unusable)
        return TActionResult {false, common::UnreadableNotSavedText(layoutPath_, now.Why)};
    if (layoutDisk_.ChangedOnDisk(layoutPath_) &&
        !(AskOverwrite && AskOverwrite(common::OverwriteQuestion(layoutPath_))))
        return TActionResult {false, {}};
    return std::nullopt;
}

TActionResult TGuiConfigController::Wrote(const TSaveOutcome& out, std::string success)
{
    if (out.status != LayoutSaveStatus::Saved)
        return {false, out.message};
    layoutDisk_.Seen(out.written);
    return {true, std::move(success)};
}

TActionResult TGuiConfigController::OpenDesigner()
{
    if (!manager_.Loaded())
        return {false, "GUI界面文件读取失败，可能因为文件损坏或密码错误！"};
    if (!firstOpenDone_) {
        firstOpenDone_ = true;
        if (TDControl* login = manager_.GetLoginDialogWindow())
            manager_.SelectControlInTree(login);
    }
    return {true, {}};
}

std::string TGuiConfigController::DesignerCaption() const
{
    return "583V2 客户端界面编辑器 " + layoutPath_.string();
}

TActionResult TGuiConfigController::SaveLayout()
{
    // What stands at the name and cannot be read is named first: it is why nothing could be loaded.
    if (std::optional<TActionResult> stop = UnreadableLayout())
        return *stop;
    if (!manager_.Loaded())
        return {false, "当前GUI界面文件未能打开！"};
    if (!manager_.Built())
        return {false, "当前GUI界面无需保存！"};
    if (std::optional<TActionResult> stop = MayWriteLayout())
        return *stop;
    return Wrote(manager_.SaveLayoutFile(layoutPath_, PassGbk(), PackageListText(settings_)),
                 "客户端GUI界面文件保存成功！");
}

TActionResult TGuiConfigController::RecoverDefaults()
{
    if (version_ < 0)
        return {false, {}};
    // Asked before the reset, so that a refusal leaves the layout as the operator had it.
    if (std::optional<TActionResult> stop = MayWriteLayout())
        return *stop;
    firstOpenDone_ = false;
    manager_.RestoreDefaults(nullptr);
    return Wrote(manager_.SaveLayoutFile(layoutPath_, PassGbk(), PackageListText(settings_)), {});
}

std::string TGuiConfigController::PassPhraseChangeRefusal(const std::string& newPassPhrase) const
{
    if (newPassPhrase.empty())
        return "新密码不能为空！";
    if (auto refusal = CheckLayoutPassPhrase(newPassPhrase))
        return *refusal;
    return {};
}

TActionResult TGuiConfigController::ChangePassPhrase(const std::string& newPassPhrase)
{
    if (std::string refusal = PassPhraseChangeRefusal(newPassPhrase); !refusal.empty())
        return {false, refusal};
    if (std::optional<TActionResult> stop = UnreadableLayout())
        return *stop;
    if (!manager_.Loaded())
        return {false, "客户端GUI界面文件打开失败！", "错误信息"};
    if (std::optional<TActionResult> stop = MayWriteLayout())
        return *stop;
    TActionResult r =
        Wrote(manager_.WriteLoadedRecords(layoutPath_, common::Utf8ToGbk(newPassPhrase), PackageListText(settings_)),
              "密码修改成功！");
    if (r.ok)
        settings_.GUIPassword = newPassPhrase;
    return r;
}

} // namespace uiforge
