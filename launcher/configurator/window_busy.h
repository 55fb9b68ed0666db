#pragma once
// What keeps the commands of a configurator's main window waiting: a version request or a download
// that the window started. Every command reads this one answer; one that has to wait says why and
// starts nothing, so the run under way always ends with its own result.
#include <string_view>

namespace launchsmith {

enum class TWindowBusy {
    Idle,
    GettingVersion, // a version file is asked for; its download has not begun
    Downloading, // a download run goes on
};

inline constexpr std::string_view kStatusVersionBusy = "正在获取版本信息……，请稍候";
// Followed by the download's progress when it has begun.
inline constexpr std::string_view kStatusDownloadBusy = "正在下载……，请稍候";

// What a waiting command shows in the status pane ("" while idle).
inline std::string_view BusyWords(TWindowBusy busy)
{
    switch (busy) {
    case TWindowBusy::GettingVersion: return kStatusVersionBusy;
    case TWindowBusy::Downloading: return kStatusDownloadBusy;
    default: return {};
    }
}

} // namespace launchsmith
