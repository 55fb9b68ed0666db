#include "designer/editor/gui_config_controller.h"

#include "common/atomic_file.h"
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
    if (args.size() > 1)
        settings.ResourcesDir = args[1];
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

TActionResult SaveSettingsForm(const TSettingsForm& form, TDesignerSettings& settings,
                               const std::filesystem::path& folder)
{
    if (auto refusal = CheckLayoutPassPhrase(form.GUIPassword))
        return {false, *refusal};
    TDesignerSettings next = settings;
    next.ImageLibrary = form.VelDir;
    next.ResourcesDir = form.ResourcesDir;
    next.GUIPassword = form.GUIPassword;
    next.PackageList[0] = {std::string(kNewopUiPackage), form.Packages[0].Password};
    for (int i = 1; i < kPackageSlotCount; ++i) {
        for (int j = 0; j < i; ++j) {
            // A name without a password never entered the list, so it is no duplicate.
            const TPackageEntry& earlier = next.PackageList[std::size_t(j)];
            if (!earlier.Password.empty() && SameName(form.Packages[std::size_t(i)].Name, earlier.Name)) {
                char text[96];
                std::snprintf(text, sizeof text, std::string(kDuplicatePackageFormat).c_str(), i);
                return {false, text};
            }
        }
        next.PackageList[std::size_t(i)] = form.Packages[std::size_t(i)];
    }
    next.Normalise();
    std::string error;
    if (SaveDesignerConfig(next, folder, &error) != 0)
        return {false, "客户端GUI配置保存失败：" + error};
    settings = std::move(next);
    return {true, "客户端GUI配置保存成功！"};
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
    if (std::filesystem::exists(layoutPath_, ec)) {
        LayoutReadResult read = manager_.LoadLayoutFile(layoutPath_, PassGbk());
        manager_.BuildAllScreens();
        return LayoutReadMessage(read.status);
    }
    manager_.BuildAllScreens();
    const TSaveOutcome saved = manager_.AdoptBuiltLayout(layoutPath_, PassGbk(), PackageListText(settings_));
    // Without its folder the file could not be written: the user reads why the folder is missing.
    if (saved.status != LayoutSaveStatus::Saved)
        return folderProblem.empty() ? saved.message : folderProblem;
    return LayoutReadMessage(LayoutReadStatus::Loaded);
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
    if (!manager_.Loaded())
        return {false, "当前GUI界面文件未能打开！"};
    if (!manager_.Built())
        return {false, "当前GUI界面无需保存！"};
    TSaveOutcome out = manager_.SaveLayoutFile(layoutPath_, PassGbk(), PackageListText(settings_));
    if (out.status != LayoutSaveStatus::Saved)
        return {false, out.message};
    return {true, "客户端GUI界面文件保存成功！"};
}

TActionResult TGuiConfigController::RecoverDefaults()
{
    if (version_ < 0)
        return {false, {}};
    firstOpenDone_ = false;
    manager_.RestoreDefaults(nullptr);
    TSaveOutcome out = manager_.SaveLayoutFile(layoutPath_, PassGbk(), PackageListText(settings_));
    return {out.status == LayoutSaveStatus::Saved, out.message};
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
    if (!manager_.Loaded())
        return {false, "客户端GUI界面文件打开失败！", "错误信息"};
    TSaveOutcome out =
        manager_.WriteLoadedRecords(layoutPath_, common::Utf8ToGbk(newPassPhrase), PackageListText(settings_));
    if (out.status != LayoutSaveStatus::Saved)
        return {false, out.message};
    settings_.GUIPassword = newPassPhrase;
    return {true, "密码修改成功！"};
}

} // namespace uiforge
