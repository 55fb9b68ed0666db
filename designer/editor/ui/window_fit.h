#pragma once
// Where a window opens: at the size it asks for when that fits the screen's available area, and
// shrunk to that area otherwise, centred in it, so that nothing of it lies off the screen.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace uiforge {

// The client rectangle (without the frame) of a window that wants `client` inside `available`
// with a frame of `frame` around it.
QRect FitClientRect(QSize client, const QRect& available, const QMargins& frame);

// Sizes and places a top-level window that wants a client area of `client` on its screen's
// available area, allowing for a frame until the window manager has drawn the real one; once it
// has, a frame that reaches past the area fits the window again around the real frame.
void FitWindowToScreen(QWidget& window, QSize client);

} // namespace uiforge
