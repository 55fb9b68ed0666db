#pragma once
// What the design controls share with the editor window: the document they show, the views of its
// elements, and the places that show the selection.
#include "common/ui/elided_label.h"

#include <QWidget>

#include <unordered_map>
#include <vector>

class QGroupBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace launchsmith {
class TSkinDocument;
}

namespace launchsmith::skin {

class TDControl;
class TDControlCanvas;
class TDElementView;
class TSkinInspector;

struct TEditorContext {
    TSkinDocument* Document = nullptr;
    common::TElidedLabel* EditorStatusBar = nullptr; // panel 0 of the status bar; may be absent
    QGroupBox* EditorGroupBox = nullptr; // may be absent
    TSkinInspector* EditorInspector = nullptr;
    QTreeWidget* Tree = nullptr; // the element list
    std::vector<TDControl*> DControls; // the design controls of the skin shown, in creation order
    TDControlCanvas* SkinCanvas = nullptr;
    QTreeWidgetItem* BackgroundNode = nullptr;
    // Every view that exists, by element id (each registers itself).
    std::unordered_map<int, TDElementView*> Views;

    TDElementView* View(int id) const
    {
        const auto it = Views.find(id);
        return it == Views.end() ? nullptr : it->second;
    }
    // The view of the document's selected element (the surface or a design control); none when
    // nothing is selected.
    QWidget* SelectedObject() const;
};

} // namespace launchsmith::skin
