#pragma once
// Windows that fit the screen. A window opens at the size it was designed for, grown to what its
// controls need, when that fits the available area of its screen (task bars and docks excluded);
// otherwise it opens within that area and the parts put in a TFitScrollArea scroll, so that every
// control stays reachable. Its frame is kept inside the area whenever it is shown.
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMargins>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace common {

// A scroll area that asks for its content's full minimum size (so nothing scrolls while the screen
// has room) until its window is fitted into a screen that is too small; then it scrolls.
class TFitScrollArea : public QScrollArea {
public:
    explicit TFitScrollArea(QWidget* content, QWidget* parent = nullptr) : QScrollArea(parent)
    {
        setWidget(content);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
    }
    void SetShrinkable(bool on)
    {
        if (shrinkable_ == on)
            return;
        shrinkable_ = on;
        updateGeometry();
    }
    bool Shrinkable() const { return shrinkable_; }
    QSize minimumSizeHint() const override
    {
        if (shrinkable_ || !widget())
            return QScrollArea::minimumSizeHint();
        const QMargins m = contentsMargins();
        return widget()->minimumSizeHint().expandedTo(widget()->minimumSize()) +
               QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    QSize sizeHint() const override { return minimumSizeHint().expandedTo(QScrollArea::minimumSizeHint()); }

private:
    bool shrinkable_ = false;
};

// Lays `page` out as `content`, scrolling, above `below` (the buttons that stay in view), with
// `below` indented as the content's own layout is.
inline void ScrollAbove(QWidget* page, QWidget* content, QLayout* below)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content->layout()) {
        const QMargins m = content->layout()->contentsMargins();
        below->setContentsMargins(m.left(), 0, m.right(), m.bottom());
    }
    layout->addWidget(new TFitScrollArea(content), 1);
    layout->addLayout(below);
}

// The available area of the screen that shows `window` (before it is shown: its parent's screen or
// the primary one).
inline QRect AvailableArea(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// What the window manager adds around a window's client area (a title bar and thin borders) while
// the real frame is not known: before the window is first mapped, or on a platform that reports
// none. Without it a window fitted to the whole area gets its title bar pushed off the screen.
inline constexpr QMargins kFrameAllowance(4, 30, 4, 4);

// The frame the window manager has drawn around `window`'s client area; none while it has not.
inline QMargins RealFrameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// True while the frame is the allowance rather than the window manager's own.
inline bool FrameAssumed(const QWidget* window)
{
    return !(window->windowFlags() & Qt::FramelessWindowHint) && RealFrameMargins(window).isNull();
}

// The frame around `window`'s client area: the real one once the window manager has told it, else
// the allowance (a frameless window has none).
inline QMargins FrameMargins(const QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    return FrameAssumed(window) ? kFrameAllowance : RealFrameMargins(window);
}

// The rule: the designed size grown to what the controls need, within `room`.
inline QSize FittedSize(QSize designed, QSize needed, QSize room)
{
    return designed.expandedTo(needed).boundedTo(room);
}

// The top-left corner that keeps `frame` inside `area` (the corner stays where the frame already fits;
// a frame larger than the area keeps its top-left corner in it).
inline QPoint FittedPosition(const QRect& frame, const QRect& area)
{
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

// Moves `window`, its client area `size` large, so that its frame lies inside the available area
// (see FittedPosition).
inline void PlaceInArea(QWidget* window, QSize size)
{
    const QRect area = AvailableArea(window);
    const QMargins frame = FrameMargins(window);
    const QSize margins(frame.left() + frame.right(), frame.top() + frame.bottom());
    // A window's position is its frame's top-left corner, except for a window that exists on the
    // screen and has no frame yet: there it is the client area's, and the frame goes around it.
    const bool clientPlaced = window->testAttribute(Qt::WA_WState_Created) && FrameAssumed(window);
    const QPoint clientOffset(frame.left(), frame.top());
    const QPoint frameAt = clientPlaced ? window->geometry().topLeft() - clientOffset : window->pos();
    QPoint at = FittedPosition(QRect(frameAt, size + margins), area);
    if (clientPlaced)
        at += clientOffset;
    window->move(at);
}

namespace fit_detail {

inline void Relayout(QWidget* window)
{
    // Size hints are cached per layout item: refresh them from the scroll areas up.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        w->updateGeometry();
        if (w->layout())
            w->layout()->invalidate();
    }
    if (window->layout()) {
        window->layout()->invalidate();
        window->layout()->activate();
    }
}

inline void Fit(QWidget* window, QSize designed, bool fixed)
{
    const QList<TFitScrollArea*> areas = [window] {
        QList<TFitScrollArea*> out;
        for (QScrollArea* a : window->findChildren<QScrollArea*>())
            if (auto* f = dynamic_cast<TFitScrollArea*>(a))
                out.push_back(f);
        return out;
    }();
    // What the controls need with nothing scrolled.
    for (TFitScrollArea* a : areas)
        a->SetShrinkable(false);
    if (fixed) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    Relayout(window);
    const QSize needed = window->minimumSizeHint().expandedTo(QSize(0, 0));

    const QRect area = AvailableArea(window);
    const QMargins frame = FrameMargins(window);
    const QSize margins(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize room = area.size() - margins;
    QSize size = FittedSize(designed, needed, room);
    if (size.width() < needed.width() || size.height() < needed.height()) {
        // What now scrolls down needs its scroll bar beside it, where the screen has the width;
        // otherwise a second bar would scroll it sideways as well.
        if (size.height() < needed.height()) {
            const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
            size.setWidth(std::max(size.width(), std::min(needed.width() + bar, room.width())));
        }
        for (TFitScrollArea* a : areas)
            a->SetShrinkable(true);
        Relayout(window);
    }
    if (fixed)
        window->setFixedSize(size);
    else
        window->resize(size);
    PlaceInArea(window, size);
}

// Fits its window again whenever the program shows it (the screen and the frame are known by then);
// a window the user restores from the task bar keeps the size and place the user gave it.
class TFitOnShow : public QObject {
public:
    TFitOnShow(QWidget* window, QSize designed, bool fixed)
        : QObject(window), window_(window), designed_(designed), fixed_(fixed)
    {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            Fit(window_, designed_, fixed_);
            settling_ = true;
        } else if (settling_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
                   !FrameAssumed(window_)) {
            // The window manager's frame is known now: once more if it is larger than allowed for.
            settling_ = false;
            if (!AvailableArea(window_).contains(window_->frameGeometry()))
                Fit(window_, designed_, fixed_);
        }
        return false;
    }

private:
    QWidget* window_;
    QSize designed_;
    bool fixed_;
    bool settling_ = false; // shown, and the real frame not seen yet
};

} // namespace fit_detail

enum class TWindowBorder { Fixed, Sizeable };

// Sizes `window` by the rule now and fits it again each time it is shown. `designed` is its client
// size as designed; an empty size means what its layout asks for.
inline void FitToScreen(QWidget* window, QSize designed = {}, TWindowBorder border = TWindowBorder::Fixed)
{
    if (designed.isEmpty())
        designed = window->sizeHint().expandedTo(QSize(0, 0));
    const bool fixed = border == TWindowBorder::Fixed;
    fit_detail::Fit(window, designed, fixed);
    window->installEventFilter(new fit_detail::TFitOnShow(window, designed, fixed));
}

} // namespace common
