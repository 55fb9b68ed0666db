#pragma once
// The designer without its windows: the image libraries and their picture sources, the window
// manager with the input router in front of it, the layout manager (screens, records, the control
// tree), the window controller and the render system, built and wired together once. The Qt
// designer window shows this object and forwards its input to it; the tests drive the same object.
#include "designer/editor/designer_render.h"
#include "designer/editor/designer_settings.h"
#include "designer/editor/designer_window_controller.h"
#include "designer/editor/gui_manager.h"
#include "designer/editor/image_library_set.h"
#include "designer/editor/library_image_source.h"
#include "designer/render/tick_source.h"
#include "designer/widgets/d_win_manager.h"
#include "designer/widgets/input_router.h"

#include <functional>
#include <string>
#include <vector>

namespace uiforge {

class TDesignerApp {
public:
    // `settings`, `passwords` and `registry` outlive the object. The libraries are created (not
    // yet opened: the render start opens them); the window manager is set for design work on the
    // 1,024 x 768 preview.
    TDesignerApp(const TDesignerSettings& settings, const TJpkPasswordList& passwords, const TScreenRegistry& registry,
                 TTickSource tick = MonotonicTick);
    ~TDesignerApp();
    TDesignerApp(const TDesignerApp&) = delete;
    TDesignerApp& operator=(const TDesignerApp&) = delete;

    const TDesignerSettings& Settings() const { return settings_; }
    const TTickSource& Tick() const { return tick_; }
    TImageLibrarySet& Libraries() { return libraries_; }
    TLibraryImageSources& Sources() { return sources_; }
    TDWinManager& WindowManager() { return winManager_; }
    TInputRouter& Router() { return router_; }
    TGuiManager& Manager() { return manager_; }
    TDesignerWindowController& Controller() { return controller_; }
    TDesignerRender& Render() { return render_; }
    // The control the designer edits (the last one captured by a press, or chosen in the tree).
    TDControl* Selected() { return winManager_.Selected(); }

    // The render start with the libraries; empty, or what failed.
    std::string StartRender() { return render_.Start(&libraries_); }
    // One frame of the preview when the render runs; true when one was drawn.
    bool DrawFrame();

    // A selection made on the preview reaches the tree view here; without a handler it goes to
    // the controller as a click on the tree node does.
    std::function<void(TDesignTreeNode*)> OnTreeSelect;

    // A press and the release of a button on the preview: a drag that moved a control in between
    // marks the layout modified. True when something moved.
    void PreviewPressed();
    bool PreviewReleased();

private:
    const TDesignerSettings& settings_;
    TTickSource tick_;
    // In this order: the controls go before the window manager, the engine and the libraries.
    TImageLibrarySet libraries_;
    TLibraryImageSources sources_;
    TDesignerRender render_;
    TDWinManager winManager_;
    TInputRouter router_;
    TGuiManager manager_;
    TDesignerWindowController controller_;
    // A press on the preview has not been released yet.
    bool pressing_ = false;
};

} // namespace uiforge
