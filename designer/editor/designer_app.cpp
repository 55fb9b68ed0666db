#include "designer/editor/designer_app.h"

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

    manager_.ImageLibraries = [this](int32_t n) { return sources_.Source(n); };
    manager_.OnTreeSelect = [this](TDesignTreeNode* node) {
        if (OnTreeSelect)
            OnTreeSelect(node);
        else
            controller_.TreeClicked(node);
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
    pressGeometry_ = Geometry();
}

bool TDesignerApp::PreviewReleased()
{
    const bool moved = !pressGeometry_.empty() && pressGeometry_ != Geometry();
    if (moved)
        manager_.MarkModified();
    pressGeometry_.clear();
    return moved;
}

std::vector<TRect> TDesignerApp::Geometry()
{
    std::vector<TRect> out;
    std::function<void(const TDesignTreeNode&)> walk = [&](const TDesignTreeNode& node) {
        if (const TDControl* c = node.Control)
            out.push_back(TRect {c->Left, c->Top, c->Width, c->Height});
        for (const auto& child : node.Children)
            walk(*child);
    };
    for (const auto& root : manager_.Tree().Roots())
        walk(*root);
    return out;
}

} // namespace uiforge
