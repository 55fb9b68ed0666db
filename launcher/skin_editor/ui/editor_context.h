#pragma once
// What the design controls share with the editor window: the selection and the places that show it.
#include <QPointer>
#include <QWidget>

#include <vector>

class QGroupBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace launchsmith::skin {

class TDControl;
class TDControlCanvas;
class TSkinInspector;

struct TEditorContext {
    QPointer<QWidget> SelectedObject; // the surface or a design control
    QLabel* EditorStatusBar = nullptr; // panel 0 of the status bar; may be absent
    QGroupBox* EditorGroupBox = nullptr; // may be absent
    TSkinInspector* EditorInspector = nullptr;
    QTreeWidget* Tree = nullptr; // the element list
    std::vector<TDControl*> DControls; // the design controls of the skin shown, in creation order
    TDControlCanvas* SkinCanvas = nullptr;
    QTreeWidgetItem* BackgroundNode = nullptr;
};

} // namespace launchsmith::skin
