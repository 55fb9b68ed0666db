#pragma once
// The designer window: the control tree on the left, the inspector on the right, the 1,024 x 768
// preview drawn by the software engine in the middle, rotating tips in the status bar, the panel's
// popup menu and the nudge keys as shortcuts of this window. A view over TDesignerApp.
#include "designer/editor/designer_app.h"
#include "designer/editor/ui/designer_prompter.h"

#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace common {
class TElidedLabel;
}

namespace uiforge {

class TInspectorView;
class TQtClipboard;
class TQtMouseCapture;
class TRenderPanel;

class TMainForm : public QWidget {
    Q_OBJECT

public:
    // `app` outlives the window.
    TMainForm(TDesignerApp& app, TDesignerPrompter prompter, QWidget* parent = nullptr);
    ~TMainForm() override;

    TDesignerApp& App() { return app_; }
    TGuiManager& Manager() { return app_.Manager(); }
    TDesignerWindowController& Controller() { return app_.Controller(); }
    TDesignerRender& Render() { return app_.Render(); }

    // The render start of the first activation; false (after the report) when it failed.
    bool StartRender();
    // The manager's tree into the tree view (after the screens were built).
    void RebuildTree();
    // Selects a node as a click on it does.
    void SelectNode(TDesignTreeNode* node);
    QTreeWidgetItem* ItemOf(const TDesignTreeNode* node) const;
    // A frame now, whatever the pacing.
    void DrawFrameNow();

    QTreeWidget* TreeView = nullptr;
    TInspectorView* ComponentInspector = nullptr;
    TRenderPanel* Panel1 = nullptr;
    common::TElidedLabel* TipLabel = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr; // 预览模式
    QAction* UI1 = nullptr; // 还原选中UI的所有修改
    QAction* UI2 = nullptr; // 初始化选中UI
    QAction* UI3 = nullptr; // 初始化选中UI及其子节点
    QTimer* TimerRun = nullptr;
    // Which image libraries could not be read: their file names (and how many when there are
    // several), the whole reports in the tooltip. Hidden until one is, so that the tips have the
    // bar to themselves.
    common::TElidedLabel* LibraryLabel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TreeViewClick(QTreeWidgetItem* item);
    void FocusTreeAfterPick();
    void TimerRunTimer();
    void MenuAction(TMenuResult (TDesignerWindowController::*action)());
    void Nudge(TNudgeKey key);
    void CentrePanel();
    void ReportMissingLibraries();

    TDesignerApp& app_;
    TDesignerPrompter prompter_;
    std::unique_ptr<TQtClipboard> clipboard_;
    std::unique_ptr<TQtMouseCapture> capture_;
    QWidget* middle_ = nullptr;
    bool firstActivation_ = true;
    // Every library reported in this run, in the order reported.
    std::vector<TMissingLibraryReport> missingLibraries_;
};

} // namespace uiforge
