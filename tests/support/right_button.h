#pragma once
// Right-button gestures as the window system delivers them to a window: the press, each move and the
// release reach it one by one from the event loop, so a menu that runs its own loop from the press
// still gets the rest, as it would from a person's hand. The menu open once the gesture's events
// are handled is handed to the caller.
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

namespace detail {

struct TGesture {
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
    bool done = false; // the release was delivered
    bool over = false; // the menu was handed over, or the wait ended
    bool handed = false;
    std::function<void(QMenu&)> onMenu;
};

inline QMenu* OpenMenu()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->isVisible() ? menu : nullptr;
}

inline void HandOver(const std::shared_ptr<TGesture>& g, QMenu& menu)
{
    g->over = true;
    g->handed = true;
    if (!g->onMenu)
        return;
    QPointer<QMenu> open(&menu);
    g->onMenu(menu);
    // An answer that failed (a click on a disabled item) must not leave the test in the menu's loop.
    if (open && open->isVisible())
        open->close();
}

inline void RunStep(const std::shared_ptr<TGesture>& g)
{
    if (g->next == g->steps.size()) {
        g->done = true;
        return;
    }
    const std::size_t i = g->next++;
    // Armed first, so that it also runs inside a loop that this step starts.
    QTimer::singleShot(1, [g] { RunStep(g); });
    g->steps[i]();
}

// A menu that opens after the release in its own loop is handed over from inside that loop.
inline void WatchMenu(const std::shared_ptr<TGesture>& g)
{
    QTimer::singleShot(5, [g] {
        if (g->over)
            return;
        if (QMenu* menu = g->done ? OpenMenu() : nullptr) {
            HandOver(g, *menu);
            return;
        }
        WatchMenu(g);
    });
}

// Runs the steps of `g` one by one from the event loop and hands over the menu they opened.
inline bool Play(const std::shared_ptr<TGesture>& g)
{
    WatchMenu(g);
    RunStep(g);

    QElapsedTimer bound; // only against a hang: the outcome never depends on time
    bound.start();
    while (!g->done && bound.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // What the last step posted (a menu request) runs now.
    for (int i = 0; i < 3 && !g->over; ++i)
        QApplication::processEvents();
    if (!g->over)
        if (QMenu* menu = g->done ? OpenMenu() : nullptr)
            HandOver(g, *menu);
    g->over = true;
    return g->handed;
}

} // namespace detail

// Presses the right button at `from` (the window's coordinates), moves it in ten steps to `to`,
// runs `whileDown` (keys pressed meanwhile; may be empty) and releases it there. Then the events
// that the gesture caused are handled; a popup menu open by then goes to `onMenu` (to close it or
// click an item; it is closed after `onMenu` in any case). Without `onMenu` the menu stays open:
// only for a menu that runs no loop of its own. Returns whether a menu was handed over: a menu
// that took the release and closed is not.
inline bool RightGesture(QWindow* window, QPoint from, QPoint to, std::function<void()> whileDown,
                         std::function<void(QMenu&)> onMenu = {})
{
    auto g = std::make_shared<detail::TGesture>();
    g->onMenu = std::move(onMenu);
    g->steps.push_back([window, from] { QTest::mousePress(window, Qt::RightButton, {}, from); });
    constexpr int kMoves = 10;
    if (from != to)
        for (int i = 1; i <= kMoves; ++i) {
            const QPoint at = from + (to - from) * i / kMoves;
            g->steps.push_back([window, at] { QTest::mouseMove(window, at); });
        }
    if (whileDown)
        g->steps.push_back(std::move(whileDown));
    g->steps.push_back([window, to] { QTest::mouseRelease(window, Qt::RightButton, {}, to); });
    return detail::Play(g);
}

// A right-button drag from `from` to `to`, as above with nothing in between.
inline bool RightDrag(QWindow* window, QPoint from, QPoint to, std::function<void(QMenu&)> onMenu = {})
{
    return RightGesture(window, from, to, {}, std::move(onMenu));
}

// Keys (or any input) that may ask for a menu; the menu they opened goes to `onMenu` as above.
inline bool MenuFrom(std::function<void()> input, std::function<void(QMenu&)> onMenu = {})
{
    auto g = std::make_shared<detail::TGesture>();
    g->onMenu = std::move(onMenu);
    g->steps.push_back(std::move(input));
    return detail::Play(g);
}

// A plain right-click at `at`.
inline bool RightClick(QWindow* window, QPoint at, std::function<void(QMenu&)> onMenu = {})
{
    return RightDrag(window, at, at, std::move(onMenu));
}

// Clicks `item` of an open menu with the left button.
inline void ClickItem(QMenu& menu, QAction* item)
{
    QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {}, menu.actionGeometry(item).center());
}

} // namespace testsupport
