#pragma once
// A key pressed on a modal window (a question box) as the operator presses it.
#include <QTest>
#include <QWidget>

namespace testsupport {

// The key goes to the control that has the focus in the window (in a message box, its default
// button), else to the window itself, as the window system delivers it.
inline void KeyOnModal(QWidget* window, Qt::Key key)
{
    QWidget* focus = window->focusWidget();
    QTest::keyClick(focus && window->isAncestorOf(focus) ? focus : window, key);
}

} // namespace testsupport
