/*
 * Event filter on the surface and each design control that turns their mouse and key events into
 * edits of the document's design selection: Shift-click toggles a control, a press on the surface
 * starts a rubber band, a plain press drags the selection, and Ctrl or Shift with an arrow moves
 * or resizes it. The selection itself lives in the document; the hook keeps eight grab handles per
 * selected control and places them again after each change through UpdateGrabHandles. Most input
 * is consumed by the filter, so views get it only through the MyOn entry points the hook calls.
 */
#include "launcher/skin_editor/ui/designer_hook.h"

#include "launcher/skin_editor/ui/design_controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QUuid>

#include <algorithm>

namespace launchsmith::skin {
namespace {

bool IsCorner(TGrabHandleDirect d)
{
    // Only these four stay visible when two or more controls are selected.
    return d == fdLeftUp || d == fdRightUp || d == fdRightDown || d == fdLeftDown;
}

// The rectangle spanned by two points, corners ordered (right and bottom exclusive, so two equal
// points span nothing).
QRect Spanned(QPoint a, QPoint b)
{
    // Points (10,20) and (4,25) give top-left (4,20) and size 6 by 5.
    const QPoint topLeft(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
    return QRect(topLeft, QSize(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
}

} // namespace

// ---- TGrabHandle ----

TGrabHandle::TGrabHandle(TDesignerHook* designer, QWidget* control, TGrabHandleDirect direct)
    : QWidget(control->parentWidget()), designer_(designer), control_(control), direct_(direct), colour_(Qt::black)
{
    // The handle belongs to the control's parent, so it can stick out past the control's edges,
    // and stays hidden until UpdateGrabHandles shows it.
    resize(kGrabHandleSize, kGrabHandleSize);
    hide();
}

void TGrabHandle::SetColour(const QColor& colour)
{
    colour_ = colour;
    update();
}

void TGrabHandle::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), colour_);
}

void TGrabHandle::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Taken here: the press must not travel on to the surface under the handle.
    event->accept();
    if (event->button() == Qt::LeftButton)
        designer_->HandlePressed(this, event->globalPosition().toPoint());
}

void TGrabHandle::mouseMoveEvent(QMouseEvent* event)
{
    // Moves always go to the hook, which ignores them while no handle drag is running.
    event->accept();
    designer_->HandleMoved(this, event->globalPosition().toPoint());
}

void TGrabHandle::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    event->accept();
    if (event->button() == Qt::LeftButton)
        designer_->HandleReleased();
}

// ---- TDesignerHook ----

TDesignerHook::TDesignerHook(QWidget* form, TEditorContext& context)
    : form_(form), context_(context), root_(context.SkinCanvas)
{
    if (root_) {
        designed_.emplace_back(root_.data());
        // Keys reach the hook through the surface, which takes the focus when it or a control on
        // it is clicked.
        rootFocusPolicy_ = root_->focusPolicy();
        // The previous policy is kept and restored by the destructor.
        root_->setFocusPolicy(Qt::ClickFocus);
    }
    for (TDControl* c : context.DControls)
        designed_.emplace_back(c);
    for (const QPointer<QWidget>& w : designed_)
        w->installEventFilter(this);
}

TDesignerHook::~TDesignerHook()
{
    for (const QPointer<QWidget>& w : designed_) {
        if (w)
            w->removeEventFilter(this);
    }
    if (root_)
        root_->setFocusPolicy(rootFocusPolicy_);
    // The document's selection is emptied so no element stays marked once the hook is gone.
    if (context_.Document)
        Document().ClearDesignSelection();
    for (const QPointer<TGrabHandle>& h : handles_)
        delete h.data();
    if (band_)
        delete band_.data();
}

int TDesignerHook::ControlCount() const
{
    return static_cast<int>(Document().DesignSelection().size());
}

QWidget* TDesignerHook::Control(int index) const
{
    return context_.View(Document().DesignSelection().at(static_cast<std::size_t>(index)));
}

int TDesignerHook::IdOf(QWidget* object)
{
    auto* view = qobject_cast<TDElementView*>(object);
    return view ? view->Id() : kNoElement;
}

std::vector<TGrabHandle*> TDesignerHook::GrabHandles() const
{
    std::vector<TGrabHandle*> out;
    for (const QPointer<TGrabHandle>& h : handles_) {
        if (h)
            out.push_back(h);
    }
    return out;
}

void TDesignerHook::SetDragging(bool value)
{
    dragging_ = value;
    // Handles hide while a drag runs and come back when it ends.
    UpdateGrabHandles(!value);
}

bool TDesignerHook::eventFilter(QObject* watched, QEvent* event)
{
    auto* sender = qobject_cast<QWidget*>(watched);
    if (!sender || qobject_cast<TGrabHandle*>(sender) || sender == form_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        KeyDown(sender, key->key(), key->modifiers());
        // Every key press is consumed, including keys KeyDown ignores.
        return true;
    }
    case QEvent::KeyRelease:
    // Consumed with no action, so the design views neither react to key releases nor scroll.
    case QEvent::Wheel: return true;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        MouseMove(sender, mouse->modifiers(), mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The right button belongs to the surface's menu.
        if (mouse->button() == Qt::RightButton)
            return false;
        if (mouse->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress)
            MouseDown(sender, mouse->button(), mouse->modifiers(), mouse->globalPosition().toPoint());
        else if (mouse->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonRelease)
            MouseUp(sender, mouse->button(), mouse->modifiers(), mouse->globalPosition().toPoint());
        return true;
    }
    default: return false;
    }
}

void TDesignerHook::MouseDown(QWidget* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint global)
{
    if (dragging_)
        return;
    const bool selected = IndexOf(sender) >= 0;
    // 1. Shift: the control joins or leaves the selection.
    if (shift & Qt::ShiftModifier) {
        if (sender == root_ || sender == form_)
            return;
        if (!selected)
            AddSelection(sender);
        else
            RemoveSelection(sender);
        UpdateGrabHandles(true);
        return;
    }
    // 2. Ctrl, or a press on the surface: a fresh selection, by rubber band on a container.
    if ((shift & Qt::ControlModifier) || sender == root_) {
        ClearSelection();
        // Ctrl on a design control just empties the selection.
        if (qobject_cast<TDControl*>(sender))
            return;
        // A container holding design controls starts a rubber band rather than selecting itself;
        // the selection is made on release.
        if (!sender->findChildren<TDControl*>(Qt::FindDirectChildrenOnly).isEmpty()) {
            pointStart_ = global;
            // The band's first rectangle is the single pixel under the press, in the container's
            // coordinates.
            oldRect_ = QRect(sender->mapFromGlobal(global), QSize(1, 1));
            selecting_ = true;
            if (!band_)
                band_ = new QRubberBand(QRubberBand::Rectangle, sender);
            return;
        }
        if (!selected)
            AddSelection(sender);
        UpdateGrabHandles(true);
        return;
    }
    if (sender == form_)
        return;
    // 3. A plain press on a control: it is selected (alone, unless it already was) and the
    //    selection is dragged from here.
    if (!selected) {
        // A press on an unselected control replaces the selection; on a selected one it keeps the
        // group, so the whole group is dragged.
        ClearSelection();
        AddSelection(sender);
    }
    SetDragging(true);
    draggingControl_ = sender;
    beforDragPos_ = global;
    if (auto* control = qobject_cast<TDControl*>(sender)) {
        const QPoint local = control->mapFromGlobal(global);
        // The view's own handler gets the press in its local coordinates, so the document records
        // the press and reports the selection.
        control->MyOnMouseDown(button, shift, local.x(), local.y());
    }
}

void TDesignerHook::MouseMove(QWidget* sender, Qt::KeyboardModifiers shift, QPoint global)
{
    if (dragging_ && draggingControl_) {
        // Delta since the previous event: from (100,50) to (103,48) every selected sibling moves
        // by 3 and -2.
        const QPoint delta = global - beforDragPos_;
        // Backwards, since RemoveSelectionAt shifts the entries after the removed one.
        for (int i = ControlCount() - 1; i >= 0; --i) {
            QWidget* c = Control(i);
            // Only controls sharing the pressed widget's parent move; any other is dropped from
            // the selection.
            if (c && c->parentWidget() == sender->parentWidget())
                Document().MoveBy(Document().DesignSelection()[static_cast<std::size_t>(i)], delta.x(), delta.y());
            else
                RemoveSelectionAt(i);
        }
        beforDragPos_ = global;
        // The pressed control has moved with the others; its own handler sees the pointer where it
        // now is, so it only reports the new place and does not move the control a second time.
        if (auto* control = qobject_cast<TDControl*>(sender)) {
            const QPoint local = control->mapFromGlobal(global);
            control->MyOnMouseMove(shift, local.x(), local.y());
        }
    } else if (selecting_) {
        pointEnd_ = global;
        // Rebuilt from the fixed start and the current point, so the band can be dragged in any
        // direction.
        newRect_ = Spanned(sender->mapFromGlobal(pointStart_), sender->mapFromGlobal(pointEnd_));
        if (band_) {
            band_->setGeometry(newRect_);
            band_->show();
        }
        oldRect_ = newRect_;
    }
}

void TDesignerHook::MouseUp(QWidget* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint global)
{
    if (dragging_) {
        SetDragging(false);
        if (auto* control = qobject_cast<TDControl*>(sender)) {
            const QPoint local = control->mapFromGlobal(global);
            control->MyOnMouseUp(button, shift, local.x(), local.y());
        }
    }
    if (selecting_) {
        if (band_)
            band_->hide();
        selecting_ = false;
        // The selection is made only when the release comes from a widget that is not a design
        // control, and uses the release point rather than pointEnd_.
        if (!qobject_cast<TDControl*>(sender))
            SelectInRect(sender, Spanned(sender->mapFromGlobal(pointStart_), sender->mapFromGlobal(global)));
        UpdateGrabHandles(true);
    }
}

void TDesignerHook::KeyDown(QWidget*, int key, Qt::KeyboardModifiers shift)
{
    // Arrows act only on a non-empty selection with Shift or Ctrl held; the filter has consumed
    // the key either way.
    if (ControlCount() == 0 || !(shift & (Qt::ShiftModifier | Qt::ControlModifier)))
        return;
    // Pressing a modifier alone changes nothing, so the handles are not hidden and shown for it.
    if (key == Qt::Key_Shift || key == Qt::Key_Control)
        return;
    UpdateGrabHandles(false);
    // Ctrl moves the selection, Shift alone resizes it.
    const bool move = (shift & Qt::ControlModifier) != 0;
    switch (key) {
    case Qt::Key_Left: Document().ArrowKey(TArrowKey::Left, move); break;
    case Qt::Key_Up: Document().ArrowKey(TArrowKey::Up, move); break;
    case Qt::Key_Right: Document().ArrowKey(TArrowKey::Right, move); break;
    case Qt::Key_Down: Document().ArrowKey(TArrowKey::Down, move); break;
    default: break;
    }
    UpdateGrabHandles(true);
}

int TDesignerHook::IndexOf(QWidget* control) const
{
    const int id = IdOf(control);
    return id == kNoElement ? -1 : Document().DesignIndexOf(id);
}

void TDesignerHook::AddSelection(QWidget* control)
{
    const int id = IdOf(control);
    if (id == kNoElement)
        return;
    Document().AddDesignSelection(id);
    // A control off the surface is selected in the document but gets no handles, since handles
    // live in the control's parent.
    if (!control->parentWidget())
        return;
    // One handle per direction from fdLeftUp to fdLeft, eight in all; the order must match kPlaces
    // below.
    for (int d = fdLeftUp; d <= fdLeft; ++d) {
        auto* handle = new TGrabHandle(this, control, static_cast<TGrabHandleDirect>(d));
        handles_.emplace_back(handle);
        PositionGrabHandle(handle);
    }
}

void TDesignerHook::RemoveSelectionAt(int index)
{
    if (index < 0 || index >= ControlCount())
        return;
    QWidget* control = Control(index);
    Document().RemoveDesignSelectionAt(index);
    // Deletes this control's handles and any whose handle or control is already gone, and drops
    // their entries.
    std::erase_if(handles_, [control](const QPointer<TGrabHandle>& h) {
        if (h && h->Control() && h->Control() != control)
            return false;
        delete h.data();
        return true;
    });
}

void TDesignerHook::RemoveSelection(QWidget* control)
{
    RemoveSelectionAt(IndexOf(control));
}

void TDesignerHook::ClearSelection()
{
    for (int i = ControlCount() - 1; i >= 0; --i)
        RemoveSelectionAt(i);
}

void TDesignerHook::SelectInRect(QWidget* container, const QRect& rect)
{
    ClearSelection();
    for (TDControl* child : container->findChildren<TDControl*>(Qt::FindDirectChildrenOnly)) {
        // Only controls overlapping the band whose design parent is the surface are selected.
        if (child->geometry().intersects(rect) && child->DParent() == root_)
            AddSelection(child);
    }
}

void TDesignerHook::UpdateGrabHandles(bool show)
{
    const int count = ControlCount();
    for (const QPointer<TGrabHandle>& h : handles_) {
        if (!h)
            continue;
        // Black handles for one control, the palette's Dark colour for a group.
        h->SetColour(count < 2 ? QColor(Qt::black) : h->palette().color(QPalette::Dark));
        PositionGrabHandle(h);
        // One control shows all eight handles; two or more show only the corners.
        h->setVisible(show && (count == 1 || (count >= 2 && IsCorner(h->Direct()))));
    }
}

void TDesignerHook::PositionGrabHandle(TGrabHandle* handle)
{
    QWidget* c = handle->Control();
    if (!c)
        return;
    // Each handle sits on the control's left edge, centre or right edge (0, 1, 2) and on its top
    // edge, middle or bottom edge, with the cursor of the resize it makes.
    struct TPlace {
        int Column;
        int Row;
        Qt::CursorShape Cursor;
    };
    static constexpr TPlace kPlaces[] = {
        {0, 0, Qt::SizeFDiagCursor}, // fdLeftUp
        {1, 0, Qt::SizeVerCursor}, // fdUp
        {2, 0, Qt::SizeBDiagCursor}, // fdRightUp
        {2, 1, Qt::SizeHorCursor}, // fdRight
        {2, 2, Qt::SizeFDiagCursor}, // fdRightDown
        {1, 2, Qt::SizeVerCursor}, // fdDown
        {0, 2, Qt::SizeBDiagCursor}, // fdLeftDown
        {0, 1, Qt::SizeHorCursor}, // fdLeft
    };
    const TPlace& place = kPlaces[handle->Direct()];
    auto along = [](int start, int length, int where) {
        // For a control at x 40 and 100 wide: column 0 gives 38, column 1 gives 40 + (100 -
        // kGrabHandleSize) / 2, column 2 gives 138.
        return where == 0 ? start - 2 : where == 1 ? start + (length - kGrabHandleSize) / 2 : start + length - 2;
    };
    const QPoint at(along(c->x(), c->width(), place.Column), along(c->y(), c->height(), place.Row));
    handle->setGeometry(QRect(at, QSize(kGrabHandleSize, kGrabHandleSize)));
    // A group gets a plain arrow, since HandlePressed refuses to resize more than one control.
    handle->setCursor(ControlCount() >= 2 ? Qt::ArrowCursor : place.Cursor);
    handle->raise();
}

void TDesignerHook::HandlePressed(TGrabHandle*, QPoint global)
{
    if (ControlCount() > 1)
        return;
    // The handles stay in view while one of them is dragged (a hidden handle would lose the mouse).
    dragging_ = true;
    beforDragPos_ = global;
}

void TDesignerHook::HandleMoved(TGrabHandle* handle, QPoint global)
{
    const int id = IdOf(handle->Control());
    if (!dragging_ || id == kNoElement)
        return;
    // Previous minus current: moving the pointer 5 px right gives dx = -5, which ResizeFrom reads
    // with the handle's direction.
    const int dx = beforDragPos_.x() - global.x();
    const int dy = beforDragPos_.y() - global.y();
    // Moves under 2 px on both axes are ignored with the baseline kept, so small steps add up.
    if (std::abs(dx) < 2 && std::abs(dy) < 2)
        return;
    const TSkinDocument::TTook took = Document().ResizeFrom(id, handle->Direct(), dx, dy);
    // The baseline advances only on an axis the document took, so a refused movement keeps
    // counting from where it started.
    if (took.X)
        beforDragPos_.setX(global.x());
    if (took.Y)
        beforDragPos_.setY(global.y());
    UpdateGrabHandles(true);
}

void TDesignerHook::HandleReleased()
{
    SetDragging(false);
}

QString TDesignerHook::UniqueName(const QString& baseName)
{
    QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Only the first dash is removed; the other three stay in the name.
    const qsizetype dash = guid.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        guid.remove(dash, 1);
    return baseName + guid;
}

} // namespace launchsmith::skin
