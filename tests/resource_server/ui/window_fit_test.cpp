// MicroDepot's resource viewer on the screen it meets: CTest runs this on offscreen screens of
// 1280x1024, 1366x768 and 800x600. The viewer, title bar counted, lies inside the screen's
// available area, opens at its designed 940x520 where that fits, and its pages and rules are in view.
#include "resource_server/ui/file_rules_dlg.h"

#include "tests/fixtures/file_util.h"
#include "tests/support/frame_fit.h"

#include <QGroupBox>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace microdepot {
namespace {

bool WhollyInView(const QWidget* w)
{
    const QWidget* window = w->window();
    const QRect whole(w->mapTo(window, QPoint(0, 0)), w->size());
    return w->isVisible() && !whole.isEmpty() && window->rect().contains(whole);
}

TEST(WindowFit, ResourceViewerOpenedAtTheServerWindowsCorner)
{
    const std::filesystem::path dir = fixtures::FreshTempDir("viewer_fit");
    TResourceLists lists;
    TFrmFileRulesDlg dlg(lists, dir);
    const QRect area = dlg.screen()->availableGeometry();
    // The server window may stand anywhere: here near the screen's far corner.
    dlg.move(area.bottomRight() - QPoint(200, 150));
    dlg.Open("", "", dir);
    dlg.show();
    QTest::qWait(20);
    const QRect frame = testsupport::FrameCounted(dlg);
    EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << " on " << area.width() << "x" << area.height();
    const QSize extra = frame.size() - dlg.size();
    if (940 + extra.width() <= area.width()) {
        EXPECT_GE(dlg.width(), 940);
    }
    if (520 + extra.height() <= area.height()) {
        EXPECT_GE(dlg.height(), 520);
    } else {
        EXPECT_EQ(frame.height(), area.height()); // as tall as the screen allows, not cut
    }
    EXPECT_TRUE(WhollyInView(dlg.Pages));
    for (QGroupBox* box : dlg.findChildren<QGroupBox*>())
        EXPECT_TRUE(WhollyInView(box)) << box->title().toStdString();
}

} // namespace
} // namespace microdepot
