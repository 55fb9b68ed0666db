/*
 * Wires together the designer's parts and the preview's input handling. The constructor creates
 * the image libraries, gives the layout manager the per-slot image sources, puts the window
 * manager in design mode at the preview size, and routes preview keys to the manager's design-key
 * handling. DrawFrame does nothing until the renderer has started. PreviewPressed and
 * PreviewReleased bracket one mouse gesture on the preview, and the layout is marked modified only
 * when that gesture moved something.
 */
#include "designer/editor/designer_app.h"

#include "designer/widgets/d_control.h"
#include "designer/widgets/widget_log.h"

namespace uiforge {

TDesignerApp::TDesignerApp(const TDesignerSettings& settings, const TJpkPasswordList& passwords,
                           const TScreenRegistry& registry, TTickSource tick)
    : settings_(settings),
      tick_(tick),
      libraries_(settings, passwords, tick),
      sources_(libraries_),
      render_(kPreviewWidth, kPreviewHeight, tick),
      router_(winManager_),
      manager_(registry, &winManager_),
      controller_(manager_)
{
    libraries_.CreateImageLibraries();
    winManager_.SetCreateAsChild(true);
    winManager_.SetDesignMode(true);
    winManager_.SetTickSource(tick);
    winManager_.SetScreenSize(kPreviewWidth, kPreviewHeight);
    router_.SetPanelSize(kPreviewWidth, kPreviewHeight);

    // Values 1 to 17 map to library slots 0 to 16; any other value gets no source.
    manager_.ImageLibraries = [this](int32_t n) { return sources_.Source(n); };
    manager_.OnTreeSelect = [this](TDesignTreeNode* node) {
        // Showing the chosen node's windows again takes the mouse focus, which ends an edit's key
        // focus: the control the click on the preview gave the keys keeps them.
        const TControlRef focused = winManager_.Focused();
        if (OnTreeSelect)
            OnTreeSelect(node);
        else
            controller_.TreeClicked(node);
        // Focus is given back only if the control focused before the selection change can still
        // take keys.
        if (TDControl* f = focused.Get(); f != nullptr && f->UsableForKeys())
            winManager_.Focus(f);
    };
    // Keys of the preview reach the screens before the widgets.
    manager_.InputShift = [this] { return router_.Shift(); };
    router_.OnHotKey = [this](uint16_t key, TShiftState shift) {
        Guarded("Key", [&] { manager_.DesignKey(true, key, shift); });
        return false;
    };
    router_.OnKeyUp = [this](uint16_t key, TShiftState shift) {
        Guarded("Key", [&] { manager_.DesignKey(false, key, shift); });
    };
}

TDesignerApp::~TDesignerApp()
{
    // Clears the selection while the window manager and the controls it refers to still exist.
    winManager_.Select(nullptr);
}

bool TDesignerApp::DrawFrame()
{
    if (!render_.Started())
        return false;
    render_.DrawFrame(winManager_);
    return true;
}

void TDesignerApp::PreviewPressed()
{
    winManager_.DesignTool().BeginGesture();
    pressing_ = true;
}

bool TDesignerApp::PreviewReleased()
{
    // A release with no press before it counts as unmoved, so it never marks the layout modified.
    const bool moved = pressing_ && winManager_.DesignTool().GestureMoved();
    pressing_ = false;
    if (moved)
        manager_.MarkModified();
    return moved;
}

} // namespace uiforge
