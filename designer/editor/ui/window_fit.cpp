#include "designer/editor/ui/window_fit.h"

#include "common/ui/screen_fit.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace uiforge {

namespace {

void Fit(QWidget& window, QSize client, const QMargins& frame)
{
    window.setGeometry(FitClientRect(client, common::AvailableArea(&window), frame));
}

// After each time the program shows the window: once the window manager has framed it, a frame
// that reaches past the area (taller or wider than the one allowed for) fits the window again
// around the real frame. The window is placed by its client area, which the window manager leaves
// where it is, so no move tells when the frame comes: it is looked for every 50 ms.
class TRefitOnRealFrame : public QObject {
public:
    TRefitOnRealFrame(QWidget& window, QSize client) : QObject(&window), window_(window), client_(client)
    {
        timer_.setInterval(kLookMs);
        connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous()) {
            looks_ = 0;
            timer_.start();
        } else if (watched == &window_ && event->type() == QEvent::Hide) {
            timer_.stop();
        }
        return false;
    }

private:
    static constexpr int kLookMs = 50;
    static constexpr int kLooks = 100; // a window manager that has not framed it by then draws no frame

    void Look()
    {
        const QWindow* handle = window_.windowHandle();
        const QMargins frame = handle != nullptr ? handle->frameMargins() : QMargins();
        if (frame.isNull()) {
            if (++looks_ >= kLooks)
                timer_.stop();
            return;
        }
        timer_.stop();
        if (!common::AvailableArea(&window_).contains(window_.geometry().marginsAdded(frame)))
            Fit(window_, client_, frame);
    }

    QWidget& window_;
    QSize client_;
    QTimer timer_;
    int looks_ = 0;
};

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
    Fit(window, client, common::FrameMargins(&window));
    window.installEventFilter(new TRefitOnRealFrame(window, client));
}

} // namespace uiforge
