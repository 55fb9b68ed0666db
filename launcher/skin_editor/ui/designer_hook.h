#pragma once
// Advanced design: the keyboard and mouse input of the design surface and its controls goes to the
// hook first. Several controls can be selected (Shift+click, or a rubber band drawn on the
// surface), one selected control gets eight grab handles for resizing, the selection is dragged as
// a whole, Ctrl+Shift+arrows move it and Shift+arrows resize it by one pixel.
#include "launcher/skin_editor/skin_document.h"
#include "launcher/skin_editor/ui/editor_context.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

class QRubberBand;

namespace launchsmith::skin {

class TDControlCanvas;
class TDesignerHook;

inline constexpr int kGrabHandleSize = 4;

// One of the eight 4x4 squares around a single selected control; dragging it resizes the control.
class TGrabHandle : public QWidget {
    Q_OBJECT
public:
    TGrabHandle(TDesignerHook* designer, QWidget* control, TGrabHandleDirect direct);

    TDesignerHook* Designer() const { return designer_; }
    QWidget* Control() const { return control_; }
    TGrabHandleDirect Direct() const { return direct_; }
    void SetColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TDesignerHook* designer_;
    QPointer<QWidget> control_;
    TGrabHandleDirect direct_;
    QColor colour_;
};

class TDesignerHook : public QObject {
    Q_OBJECT
public:
    // Puts the surface and the design controls of `context` into design state; `form` is the
    // designed window, whose own input is never taken. The selection is the document's.
    TDesignerHook(QWidget* form, TEditorContext& context);
    // Takes everything out of design state, empties the selection and releases the grab handles.
    ~TDesignerHook() override;

    QWidget* Form() const { return form_; }
    int ControlCount() const;
    // The view of a selected element.
    QWidget* Control(int index) const;
    bool Dragging() const { return dragging_; }
    void SetDragging(bool value);
    bool Selecting() const { return selecting_; }
    // The grab handles that exist, in creation order.
    std::vector<TGrabHandle*> GrabHandles() const;

    // The routing of input: true when the hook consumed the event.
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual void MouseDown(QWidget* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint global);
    virtual void MouseUp(QWidget* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint global);
    virtual void MouseMove(QWidget* sender, Qt::KeyboardModifiers shift, QPoint global);
    virtual void KeyDown(QWidget* sender, int key, Qt::KeyboardModifiers shift);

    void AddSelection(QWidget* control);
    void RemoveSelection(QWidget* control);
    void RemoveSelectionAt(int index);
    void ClearSelection();
    void SelectInRect(QWidget* container, const QRect& rect);
    void UpdateGrabHandles(bool show);
    void PositionGrabHandle(TGrabHandle* handle);

    // A base name followed by a fresh GUID (no braces, its first "-" removed).
    static QString UniqueName(const QString& baseName);

private:
    friend class TGrabHandle;
    TSkinDocument& Document() const { return *context_.Document; }
    // The element a design object shows; kNoElement for anything else.
    static int IdOf(QWidget* object);
    int IndexOf(QWidget* control) const;
    void HandlePressed(TGrabHandle* handle, QPoint global);
    void HandleMoved(TGrabHandle* handle, QPoint global);
    void HandleReleased();

    QPointer<QWidget> form_;
    TEditorContext& context_;
    QPointer<TDControlCanvas> root_;
    std::vector<QPointer<QWidget>> designed_; // widgets in design state
    std::vector<QPointer<TGrabHandle>> handles_;
    QPointer<QWidget> draggingControl_;
    bool dragging_ = false;
    QPoint beforDragPos_;
    bool selecting_ = false;
    QPoint pointStart_;
    QPoint pointEnd_;
    QRect oldRect_;
    QRect newRect_;
    QPointer<QRubberBand> band_;
    Qt::FocusPolicy rootFocusPolicy_ = Qt::NoFocus;
};

} // namespace launchsmith::skin
