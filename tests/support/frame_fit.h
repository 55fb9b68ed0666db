#pragma once
// Where a window's frame lies, title bar included: the real frame once a window manager has drawn
// one, else the allowance the fitting reserves for it (offscreen and before mapping there is none
// to measure, and a window that fits only without it loses its title bar on a real desktop).
#include "common/ui/screen_fit.h"

#include <QRect>
#include <QWidget>

namespace testsupport {

inline QRect FrameCounted(const QWidget& window)
{
    if (!common::FrameAssumed(&window))
        return window.frameGeometry();
    return window.geometry().marginsAdded(common::kFrameAllowance);
}

} // namespace testsupport
