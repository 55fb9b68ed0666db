/*
 * Connects a Qt widget to the toolkit's input router. It turns mouse, key and input-method events
 * into router calls with Windows virtual-key codes, a shift-state bitmask and GBK text, and paints
 * the frames the engine presents. The last press is tracked to decide whether a press is the
 * second click of a double click, because the platform's own double-click event comes after that
 * press. A context menu, deactivation, loss of focus or hiding ends any press in progress so the
 * controls still get their release. Clipboard and mouse-capture ports are implemented on Qt as
 * well.
 */
#include "designer/widgets/ui/render_panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

#include <exception>
#include <stdexcept>

#include "common/text_codec.h"
#include "designer/widgets/input_router.h"
#include "designer/widgets/widget_log.h"

namespace uiforge {

namespace {

TMouseButton ButtonOf(Qt::MouseButton button)
{
    // Any button other than right or middle, extra buttons included, is treated as left.
    switch (button) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
    }
}

std::string GbkOf(const QString& text)
{
    // Qt text goes to UTF-8 and then to GBK, the toolkit's text encoding.
    return common::Utf8ToGbk(text.toStdString());
}

} // namespace

uint16_t VirtualKeyOf(int qtKey)
{
    // Qt's codes for letters and digits equal their upper-case ASCII values, which are also their
    // virtual-key codes.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<uint16_t>(qtKey);
    // Function keys map by offset; for example, Key_F5 gives VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Backtab (Shift+Tab) reaches the controls as Tab, with Shift carried in the shift state.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    // Unmapped keys give 0, and a key press may still carry its text.
    default: return 0;
    }
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // Keyboard modifiers and held mouse buttons are merged into one bitmask.
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

TRenderPanel::TRenderPanel(TInputRouter& router, QWidget* parent) : QWidget(parent), router_(router)
{
    // StrongFocus lets the panel take keys. Mouse tracking delivers moves with no button held. The
    // input-method attribute enables composed text. With the opaque attribute, Qt skips clearing
    // the background before paintEvent.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRenderPanel::PresentFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t stride)
{
    // Empty or missing frames are ignored, so the previous frame stays on screen.
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    // The engine keeps alpha at 255, so the frame is shown as it is.
    frame_ = QImage(reinterpret_cast<const uchar*>(pixels), width, height, stride * 4, QImage::Format_RGB32).copy();
    update();
}

void TRenderPanel::EndPress()
{
    // PressEnded is emitted only when the router reports that it ended a press.
    bool ended = false;
    Guarded("MouseUp", [&] { ended = router_.EndPresses(); });
    if (ended)
        emit PressEnded();
}

bool TRenderPanel::event(QEvent* event)
{
    // The menu opens on the press on some platforms and then takes the release: the controls get
    // it first, as they do where the menu opens on the release.
    if (event->type() == QEvent::ContextMenu || event->type() == QEvent::WindowDeactivate)
        EndPress();
    return QWidget::event(event);
}

void TRenderPanel::focusOutEvent(QFocusEvent* event)
{
    EndPress();
    QWidget::focusOutEvent(event);
}

void TRenderPanel::hideEvent(QHideEvent* event)
{
    EndPress();
    QWidget::hideEvent(event);
}

void TRenderPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (frame_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, frame_);
}

void TRenderPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The router learns the new size after Qt's own resize handling.
    router_.SetPanelSize(width(), height());
}

bool TRenderPanel::IsSecondClick(const QMouseEvent* event) const
{
    // A second click needs a release since the last press, the same button, and a first press that
    // was not itself a double. Example: interval 400 ms and drag distance 10; presses at 1000 ms
    // and 1250 ms that are 3 px apart pair up. A third quick press starts a new pair.
    if (!lastEventWasPress_ && lastPressButton_ == event->button() && !lastPressWasDouble_) {
        const auto* hints = QGuiApplication::styleHints();
        const QPoint d = event->position().toPoint() - lastPressPos_;
        return event->timestamp() - lastPressTime_ < static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
               d.manhattanLength() < hints->startDragDistance();
    }
    return false;
}

void TRenderPanel::mousePressEvent(QMouseEvent* event)
{
    Guarded("MouseDown", [&] {
        // This must be decided before the fields below overwrite the previous press.
        const bool second = IsSecondClick(event);
        lastPressButton_ = event->button();
        lastPressTime_ = event->timestamp();
        lastPressPos_ = event->position().toPoint();
        lastPressWasDouble_ = second;
        lastEventWasPress_ = true;
        const QPoint p = event->position().toPoint();
        router_.MousePressed(ButtonOf(event->button()), ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y(),
                             second);
    });
}

void TRenderPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    Guarded("DblClick", [&] {
        // The platform sends its double click right after the second press, which was already
        // routed as one; a double click that comes alone is the second press itself.
        if (lastEventWasPress_ && lastPressButton_ == event->button())
            return;
        lastPressButton_ = event->button();
        lastPressTime_ = event->timestamp();
        lastPressPos_ = event->position().toPoint();
        // Marking the press as a double keeps the next press from pairing with it.
        lastPressWasDouble_ = true;
        lastEventWasPress_ = true;
        const QPoint p = event->position().toPoint();
        router_.MousePressed(ButtonOf(event->button()), ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y(),
                             true);
    });
}

void TRenderPanel::mouseReleaseEvent(QMouseEvent* event)
{
    Guarded("MouseUp", [&] {
        // A release lets the next press count as a second click.
        lastEventWasPress_ = false;
        const QPoint p = event->position().toPoint();
        router_.MouseReleased(ButtonOf(event->button()), ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
    });
    // This is emitted after every release, outside the guarded call.
    emit PressEnded();
}

void TRenderPanel::mouseMoveEvent(QMouseEvent* event)
{
    Guarded("MouseMove", [&] {
        const QPoint p = event->position().toPoint();
        router_.MouseMoved(ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
    });
}

void TRenderPanel::keyPressEvent(QKeyEvent* event)
{
    Guarded("KeyDown", [&] {
        // Key events carry modifiers only and no mouse buttons.
        router_.KeyPressed(VirtualKeyOf(event->key()), ShiftOf(event->modifiers(), Qt::NoButton), GbkOf(event->text()));
    });
}

void TRenderPanel::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats its key down only, as the controls expect.
    if (event->isAutoRepeat())
        return;
    Guarded("KeyUp",
            [&] { router_.KeyReleased(VirtualKeyOf(event->key()), ShiftOf(event->modifiers(), Qt::NoButton)); });
}

void TRenderPanel::inputMethodEvent(QInputMethodEvent* event)
{
    Guarded("KeyPress", [&] {
        // Only committed text is delivered, as a key press with key 0 and an empty shift state;
        // pre-edit text is ignored.
        if (!event->commitString().isEmpty())
            router_.KeyPressed(0, 0, GbkOf(event->commitString()));
    });
    event->accept();
}

bool TRenderPanel::focusNextPrevChild(bool)
{
    // Returning false keeps Tab and Backtab from moving focus out of the panel, so they arrive in
    // keyPressEvent.
    return false;
}

void TQtClipboard::SetText(const std::string& gbk)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // With no application clipboard, the call throws instead of doing nothing.
    if (clipboard == nullptr)
        throw std::runtime_error("no clipboard");
    clipboard->setText(QString::fromStdString(common::GbkToUtf8(gbk)));
}

std::string TQtClipboard::GetText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        throw std::runtime_error("no clipboard");
    return GbkOf(clipboard->text());
}

void TQtMouseCapture::SetCapture()
{
    // The mouse is grabbed only while the panel is visible.
    if (panel_ != nullptr && panel_->isVisible())
        panel_->grabMouse();
}

void TQtMouseCapture::ReleaseCapture()
{
    // The grab is released only when the panel holds it, so another widget's grab is left in
    // place.
    if (panel_ != nullptr && QWidget::mouseGrabber() == panel_)
        panel_->releaseMouse();
}

} // namespace uiforge
