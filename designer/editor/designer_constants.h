#pragma once
// UiForge's built-in texts and pass phrases, each kept once: file names, settings keys, the
// default pass phrase of layout files and packages, and the messages of the settings unit.

#include <string_view>

namespace uiforge {

inline constexpr std::string_view kDesignerConfigFileName = "GUI_Config.ini";
inline constexpr std::string_view kDesignerJpkListFileName = "JpkList.txt";
inline constexpr std::string_view kDefaultGuiPassword = "Kq3Zt.QWX";
// The second brand's default pass phrase (command-line switch "/RhoV2").
inline constexpr std::string_view kRhoGuiPassword = "Pv8Rn.QWX";
inline constexpr std::string_view kDefaultResourcesDir = "Resources";
inline constexpr std::string_view kDefaultLayoutFile = ".\\Game583.JUI";

inline constexpr std::string_view kSetupSection = "Setup";
inline constexpr std::string_view kKeyImageLibrary = "ImageLibrary";
inline constexpr std::string_view kKeyResourcesDir = "ResourcesDir";
inline constexpr std::string_view kKeyGuiPassword = "GUIPassword";
inline constexpr std::string_view kKeyFileName = "FileName";
inline constexpr std::string_view kKeyPassword = "Password";
inline constexpr std::string_view kNewopUiSection = "JPK_NewopUI";
inline constexpr std::string_view kNewopUiPackage = "NewopUI.jpk";
// Sections and default names of packages 1..5: "JPK_NewUI%d", "NewUI%d.jpk".
inline constexpr std::string_view kNewUiSectionPrefix = "JPK_NewUI";
inline constexpr std::string_view kNewUiPackagePrefix = "NewUI";

// "Custom package name NewUI%d is repeated!" (%d the number), caption "提示信息".
inline constexpr std::string_view kDuplicatePackageFormat = "自定义NewUI%d包名出现重复！";
inline constexpr std::string_view kInfoCaption = "提示信息";

} // namespace uiforge
