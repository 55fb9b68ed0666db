#pragma once
// Context menus of every window open when the right button is released, not when it is pressed:
// a right press, a move onto an item and the release then run nothing, and a plain right-click
// still opens the menu where it did.
#include <QApplication>

namespace common {

// Installs the behaviour on `app` (once; a later call does nothing). Every program's start and the
// window tests call it, so that both see the same menus.
void OpenContextMenusOnRelease(QApplication& app);

} // namespace common
