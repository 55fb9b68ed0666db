#include "designer/editor/ui/window_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace uiforge {

namespace {

// What the window manager adds around the client area before the window is shown (a title bar
// and thin borders); the real frame is known only once the window is mapped.
constexpr QMargins kFrameAllowance(4, 30, 4, 4);

} // namespace

QRect FitClientRect(QSize client, const QRect& available, const QMargins& frame)
{
    const int roomW = std::max(1, available.width() - frame.left() - frame.right());
    const int roomH = std::max(1, available.height() - frame.top() - frame.bottom());
    const int w = std::min(client.width(), roomW);
    const int h = std::min(client.height(), roomH);
    const int left = available.left() + frame.left() + (roomW - w) / 2;
    const int top = available.top() + frame.top() + (roomH - h) / 2;
    return QRect(left, top, w, h);
}

void FitWindowToScreen(QWidget& window, QSize client)
{
    QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window.resize(client);
        return;
    }
    // A window shown before knows its real frame.
    const QMargins shownFrame(window.geometry().left() - window.frameGeometry().left(),
                              window.geometry().top() - window.frameGeometry().top(),
                              window.frameGeometry().right() - window.geometry().right(),
                              window.frameGeometry().bottom() - window.geometry().bottom());
    const QMargins frame = window.isVisible() ? shownFrame : kFrameAllowance;
    window.setGeometry(FitClientRect(client, screen->availableGeometry(), frame));
}

} // namespace uiforge
