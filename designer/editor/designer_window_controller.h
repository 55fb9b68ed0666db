#pragma once
// What the designer window decides, without a display: the tips and their clock, the frame
// pacing, the nudge keys, which inspector properties a control lists and the popup menu's
// actions. The Qt window forwards its events here.
#include "designer/editor/gui_manager.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace uiforge {

inline constexpr int kPreviewWidth = 1024;
inline constexpr int kPreviewHeight = 768;
inline constexpr uint32_t kTipIntervalMs = 10000;
inline constexpr uint32_t kMinFrameGapMs = 35; // a frame only when more than this has passed
inline constexpr std::string_view kDesignerTitle = "客户端界面编辑器 ";
// The watermark drawn over the preview, 16 times along the diagonal, almost transparent.
inline constexpr std::string_view kPreviewWatermark = "UiForge preview";
inline constexpr uint32_t kWatermarkColor = 0xC0C0C0;
inline constexpr uint8_t kWatermarkAlpha = 20;

extern const std::array<std::string_view, 15> kDesignerTips;

struct TMenuResult {
    bool ok = false;
    std::string message; // UTF-8; caption "信息提示"
};

class TDesignerWindowController {
public:
    explicit TDesignerWindowController(TGuiManager& manager);

    // The tip to show at `nowMs`; changes 10 s after the last change.
    std::string_view TipAt(uint32_t nowMs);
    void TipClicked() { tipTick_ = 0; }
    // Whether a frame is due at `nowMs` (remembers it when it is).
    bool FrameDue(uint32_t nowMs);

    // The window's shortcuts (they act only while the designer window has the focus) on the
    // selected control, through the design tool; false when nothing was done.
    bool Nudge(TNudgeKey key);
    // Whether the inspector lists a property of the control.
    static bool InspectorLists(const TDControl& control, std::string_view property);

    // The tree's click: hides the other screens, shows the chain and selects the control.
    void TreeClicked(TDesignTreeNode* node);
    // Shows the top window of the control's chain and lets the screens that own page containers
    // on the way down bring the page holding each link into view.
    void ShowControlChain(TDControl* control);

    TMenuResult TogglePreview();
    bool PreviewOn() const { return preview_; }
    TMenuResult RevertSelected(); // loaded record, else default
    TMenuResult InitSelected(); // default record
    TMenuResult InitSelectedTree(); // defaults of the selected control and what it owns

private:
    TMenuResult MenuCheck() const;
    TMenuResult SelectionCheck() const; // MenuCheck, then a selected control
    TScreen* ScreenOwning(TDControl* control) const;

    TGuiManager& manager_;
    std::size_t tip_ = 0;
    uint32_t tipTick_ = 0;
    bool tipStarted_ = false;
    uint32_t lastFrame_ = 0;
    bool preview_ = false;
};

} // namespace uiforge
