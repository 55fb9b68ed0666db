#pragma once
// Context menus of every window open when the right button is released, not when it is pressed:
// a right press, a move onto an item and the release then run nothing, and a plain right-click
// still opens the menu where it did. Escape while the right button is down cancels that menu; the
// repeats of that Escape, while it is held, reach nothing either. From the keyboard, Shift+F10
// asks for the menu as the Menu key does.
#include <QApplication>

namespace common {

// Installs the behaviour on `app` (once; a later call does nothing). Every program's start and the
// window tests call it, so that both see the same menus.
void OpenContextMenusOnRelease(QApplication& app);

} // namespace common
