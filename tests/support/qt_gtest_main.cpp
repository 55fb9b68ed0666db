// Test entry point for Qt code: one QApplication for the whole run, offscreen unless told otherwise,
// with the programs' own font and context menus, so that a window is measured and used as the
// programs show it.
#include "common/ui/context_menu_on_release.h"
#include "common/ui/program_font.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    common::UseProgramFont();
    common::OpenContextMenusOnRelease(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
