#pragma once
// The skin editor's own texts: captions, menus, messages and the inspector's captions.
#include <array>
#include <string_view>
#include <utility>

namespace launchsmith {

inline constexpr std::string_view kEditorCaption = "583登录器皮肤编辑器";
inline constexpr std::string_view kEditorCaptionWithSkin = "登录器皮肤编辑器 (%1)";
inline constexpr std::string_view kElementGroup = "组件列表";
inline constexpr std::string_view kPropertyGroup = "属性";
inline constexpr std::string_view kTreeRoot = "游戏登录器";
inline constexpr std::string_view kTreeBackground = "背景层";
inline constexpr std::string_view kBackgroundName = "背景";
inline constexpr std::string_view kHotKeyHint = "CTRL + 键盘方向按钮可以微调选中组件坐标.";

inline constexpr std::string_view kMenuFile = "文件";
inline constexpr std::string_view kMenuOpen = "打开皮肤";
inline constexpr std::string_view kMenuSave = "保存皮肤";
inline constexpr std::string_view kMenuExit = "退出";
inline constexpr std::string_view kPopupEnterDesign = "进入高级设计";
inline constexpr std::string_view kPopupLeaveDesign = "退出高级设计";
inline constexpr std::string_view kPopupOpen = "读取皮肤配置";
inline constexpr std::string_view kPopupSave = "保存皮肤配置";

inline constexpr std::string_view kOpenFilter = "583登录器皮肤文件 (*.JSkin)";
inline constexpr std::string_view kSaveFilter = "583皮肤文件 (*.JSkin)";
inline constexpr std::string_view kPictureFilter = "图片 (*.png *.jpg *.jpeg *.bmp)";

inline constexpr std::string_view kCaptionInfo = "提示信息";
inline constexpr std::string_view kCaptionError = "错误信息";
inline constexpr std::string_view kMsgSaved = "皮肤保存成功！\r";
// Closing the editor (or opening another skin) with a skin that differs from what was opened or
// last saved. Its own name: the main windows' question lives in the same namespace.
inline constexpr std::string_view kMsgSkinSaveBeforeClose = "皮肤已修改尚未保存，是否保存？";
// Prefix of the message that refuses a skin file; the reason follows.
inline constexpr std::string_view kMsgLoadFailed = "读取皮肤失败：";
inline constexpr std::string_view kMsgSaveFailed = "保存皮肤失败：";
inline constexpr std::string_view kMsgPictureFailed = "读取图片失败：";

// Status texts of the selection: while pressing, and while dragging (with its trailing blank).
inline constexpr std::string_view kStatusSelected = "当前选中 [%1] [X:%2 - Y:%3]";
inline constexpr std::string_view kStatusDragged = "当前选中 [%1] [X:%2 - Y:%3] ";
inline constexpr std::string_view kGroupSelected = "[%1] ";

// Overlays of the design controls.
inline constexpr std::string_view kMarkInvisible = "不可视";
inline constexpr std::string_view kMarkDisabled = "禁用";

// Inspector captions: property name = caption.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kInspectorCaptions {{
    {"AImage", "默认图片"},
    {"BMoveImage", "按钮经过图片"},
    {"CDownImage", "按钮按下图片"},
    {"DEnaPicture", "按钮禁用图片"},
    {"ELeft", "位置X"},
    {"GTop", "位置Y"},
    {"HWidth", "宽度"},
    {"IHeight", "高度"},
    {"MyEna", "禁用"},
    {"Text", "标题"},
    {"Visible", "可视"},
}};

} // namespace launchsmith
