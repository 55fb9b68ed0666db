#include "common/ui/context_menu_on_release.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace common {
namespace {

// The toolkit asks a widget for its menu right after the right press, while the button is down.
// That request is held back; the release (inside the same window) asks the same widget again, at
// the release point, through the event queue: by then the release has been delivered, so the menu
// that opens never sees it and no button is down to drag-select an item.
class TContextMenuOnRelease final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ContextMenu: return HoldPressRequest(watched, static_cast<QContextMenuEvent*>(event));
        case QEvent::MouseButtonPress:
            // A request held from a press whose release never came is forgotten.
            if (static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton)
                target_.clear();
            return false;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<const QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton)
                AskOnRelease(mouse->globalPosition().toPoint(), mouse->modifiers());
            return false;
        }
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: return Key(watched, event->type(), static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
                escapeHeld_ = false;
            return false;
        }
        default: return false;
        }
    }

private:
    bool Key(QObject* watched, QEvent::Type type, QKeyEvent* key)
    {
        if (!watched->isWidgetType())
            return false; // seen again at the widget it goes to
        const bool menuKeys =
            key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
        const bool escape = key->key() == Qt::Key_Escape;
        const bool cancel = escape && PressPending();
        // An Escape held down repeats: the repeats of the one that cancelled a menu are used up
        // with it, so that they close nothing behind the menu either.
        const bool repeat = escape && key->isAutoRepeat() && escapeHeld_;
        if (escape && !key->isAutoRepeat() && !cancel && type == QEvent::KeyPress)
            escapeHeld_ = false; // a new Escape: not one that cancelled
        if (!menuKeys && !cancel && !repeat)
            return false;
        // Claimed before any shortcut of the window can take the keys; the press acts.
        key->accept();
        if (type == QEvent::ShortcutOverride)
            return true;
        if (cancel) {
            target_.clear(); // the release that follows opens nothing
            escapeHeld_ = true;
        } else if (menuKeys && !key->isAutoRepeat()) {
            AskFromKeyboard(static_cast<QWidget*>(watched), key->modifiers());
        }
        return true;
    }

    // A right press asked for a menu and its button is still down.
    bool PressPending() const { return target_ && (QGuiApplication::mouseButtons() & Qt::RightButton); }

    // The widget that has the keyboard is asked for its menu, at its cursor, as the Menu key asks.
    static void AskFromKeyboard(QWidget* receiver, Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = QWidget::keyboardGrabber();
        if (!target) {
            if (QWidget* popup = QApplication::activePopupWidget())
                target = popup->focusWidget() ? popup->focusWidget() : popup;
            else
                target = QApplication::focusWidget() ? QApplication::focusWidget() : receiver;
        }
        if (!target->isEnabled())
            return;
        const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at), modifiers);
        QCoreApplication::sendEvent(target, &request);
    }

    bool HoldPressRequest(QObject* watched, QContextMenuEvent* request)
    {
        // Only the window system's request made by a press: keyboard requests, a release's and
        // requests sent by code go through as they are.
        if (!request->spontaneous() || request->reason() != QContextMenuEvent::Mouse ||
            !(QGuiApplication::mouseButtons() & Qt::RightButton) || !watched->isWidgetType())
            return false;
        target_ = static_cast<QWidget*>(watched);
        request->accept(); // held here: no parent is asked either
        return true;
    }

    void AskOnRelease(QPoint global, Qt::KeyboardModifiers modifiers)
    {
        QPointer<QWidget> target = target_;
        target_.clear(); // the release reaches this filter once per receiver
        if (!target)
            return;
        const QWidget* window = target->window();
        if (!window->rect().contains(window->mapFromGlobal(global)))
            return; // released outside the window: no menu
        QCoreApplication::postEvent(
            target, new QContextMenuEvent(QContextMenuEvent::Mouse, target->mapFromGlobal(global), global, modifiers));
    }

    QPointer<QWidget> target_; // asked for its menu by a right press whose release is still to come
    bool escapeHeld_ = false; // an Escape that cancelled a menu is down: its repeats are used up
};

} // namespace

void OpenContextMenusOnRelease(QApplication& app)
{
    static const QString name = QStringLiteral("ContextMenuOnRelease");
    if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new TContextMenuOnRelease(&app);
    filter->setObjectName(name);
    app.installEventFilter(filter);
}

} // namespace common
