// A long tooltip as wide as the screen, hovered as the operator does wherever the pointer is on the
// screen: it lies on the screen above or below the pointer, never under it (a tip under the pointer
// goes at once), its first and last lines kept with "…" between.
#include "common/ui/plain_tip.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace common {
namespace {

// The tooltip on the screen, once one shows.
QWidget* ShownTip()
{
    QWidget* tip = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->inherits("QTipLabel") && t->isVisible())
                    tip = t;
            return tip != nullptr;
        },
        5000);
    return tip;
}

TEST(PlainTip, ALongTipLiesBesideThePointerWhereverItIs)
{
    // As wide as the screen once broken, and many times as tall.
    const QString lines =
        QStringLiteral("下载失败 1.0.0\n") + QStringLiteral("0123456789").repeated(2000) + QStringLiteral("\n最后一行");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(screen);
    window.setToolTip(PlainTip(lines, &window));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString tipText = window.toolTip();
    EXPECT_TRUE(tipText.contains(QStringLiteral("下载失败 1.0.0")));
    EXPECT_TRUE(tipText.contains(QStringLiteral("…")));
    EXPECT_TRUE(tipText.contains(QStringLiteral("最后一行")));

    for (const int y : {screen.top() + 5, screen.top() + screen.height() / 4, screen.center().y(),
                        screen.bottom() - screen.height() / 4, screen.bottom() - 5}) {
        SCOPED_TRACE(y);
        const QPoint pointer(screen.center().x(), y);
        QTest::mouseMove(&window, window.mapFromGlobal(pointer));
        QHelpEvent hover(QEvent::ToolTip, window.mapFromGlobal(pointer), pointer);
        QApplication::sendEvent(&window, &hover);
        QPointer<QWidget> tip = ShownTip(); // it deletes itself once hidden
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(screen.contains(tip->geometry()))
            << tip->width() << "x" << tip->height() << " at " << tip->x() << "," << tip->y();
        EXPECT_FALSE(tip->geometry().contains(pointer))
            << tip->width() << "x" << tip->height() << " at " << tip->x() << "," << tip->y();
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tip || !tip->isVisible(); }, 2000));
    }
}

} // namespace
} // namespace common
