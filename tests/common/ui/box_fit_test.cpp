// The boxes every program's prompter shows, as the operator meets them: a usual text as it always
// was, also a digest wider than half the screen; a text wider or taller than the screen
// cut to what fits, the box and its buttons on the screen, the whole text in its detailed text.
#include "common/ui/qt_boxes.h"
#include "tests/support/frame_fit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace common {
namespace {

// What the box showed, read while it is open.
struct TSeen {
    bool shown = false;
    QString text, details;
    QRect frame, screen;
    QRect client; // the box without its frame
    QRect openFrame; // with the detailed text's pane opened by its button (a cut text only)
    bool buttonsOnScreen = true;
};

// "WxH at X,Y", for a failure's message.
std::string Where(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
           std::to_string(r.y());
}

// Runs ButtonBox with `text` over `parent`; the box is read and answered "确定" through its button.
TSeen ShowBox(const QString& text, QWidget* parent = nullptr)
{
    TSeen seen;
    QElapsedTimer clock;
    clock.start();
    std::function<void()> poll = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (clock.elapsed() < 10000)
                QTimer::singleShot(10, poll);
            return;
        }
        QTest::qWait(20);
        seen.shown = true;
        seen.text = box->text();
        seen.details = box->detailedText();
        seen.frame = testsupport::FrameCounted(*box);
        seen.client = box->geometry();
        seen.screen = box->screen()->availableGeometry();
        for (QAbstractButton* b : box->buttons())
            seen.buttonsOnScreen &= seen.screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::ActionRole) {
                QTest::mouseClick(b, Qt::LeftButton);
                QTest::qWait(20);
                seen.openFrame = testsupport::FrameCounted(*box);
            }
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    };
    QTimer::singleShot(10, poll);
    ButtonBox(parent, TMessageIcon::Information, "提示信息", text.toStdString(), QMessageBox::Ok);
    return seen;
}

TEST(ButtonBox, ShowsAUsualTextAsItIsAndCutsOneTheScreenCannotHold)
{
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    QString digest; // one word, three fifths of the screen wide
    while (QFontMetrics(QApplication::font()).horizontalAdvance(digest) < screenWidth * 3 / 5)
        digest += QStringLiteral("0123456789abcdef");
    QString lines;
    for (int i = 0; i < 834; ++i)
        lines += QStringLiteral("1.0.%1\n").arg(i % 10);
    const struct {
        const char* name;
        QString text;
        bool cut;
    } cases[] = {
        {"a short text", QString::fromUtf8("确认下载最新补丁包 ?"), false},
        {"a long sentence the box wraps", QString::fromUtf8("图标文件不是普通文件（可能是文件夹），").repeated(6),
         false},
        {"a digest wider than half the screen", QString::fromUtf8("内核校验值：") + digest, false},
        {"an address wider than the screen", QString::fromUtf8("下载失败：http://") + QString(5000, u'x'), true},
        {"834 lines", lines, true},
        // Lines holding Chinese are taller than the font's own line spacing.
        {"834 lines of Chinese beside Latin", QString::fromUtf8("下载失败 1.0.0 版本\n").repeated(834), true},
        {"markup", QStringLiteral("<b>1.0</b> <a href=\"#\">build</a> <br>").repeated(140), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TSeen seen = ShowBox(c.text);
        ASSERT_TRUE(seen.shown);
        EXPECT_TRUE(seen.screen.contains(seen.frame)) << Where(seen.frame);
        EXPECT_TRUE(seen.buttonsOnScreen);
        if (c.cut) {
            EXPECT_NE(seen.text, c.text);
            EXPECT_TRUE(seen.text.contains(QStringLiteral("…")));
            EXPECT_EQ(seen.details, c.text);
            EXPECT_TRUE(seen.screen.contains(seen.openFrame)) << Where(seen.openFrame);
        } else {
            EXPECT_EQ(seen.text, c.text);
            EXPECT_TRUE(seen.details.isEmpty());
        }
    }
}

// However many lines or characters a text has, the box shows its start cut with "…", and its
// details pane opens on the screen with the first and the last lines and a line that says how much
// was left out between them.
TEST(ButtonBox, ItsDetailsStayOnTheScreenForATextOfAnyLength)
{
    QString lines;
    for (int i = 0; i < 40000; ++i)
        lines += QStringLiteral("1.0.%1\n").arg(i);
    lines.chop(1);
    const struct {
        const char* name;
        QString text;
        QString first, last; // the start and the end the details keep
    } cases[] = {
        {"40,000 lines", lines, QStringLiteral("1.0.0\n1.0.1\n"), QStringLiteral("\n1.0.39998\n1.0.39999")},
        {"one word of 1.5 million digits", QStringLiteral("1234567890").repeated(150000),
         QStringLiteral("1234567890").repeated(100), QStringLiteral("1234567890").repeated(100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TSeen seen = ShowBox(c.text);
        ASSERT_TRUE(seen.shown);
        EXPECT_TRUE(seen.screen.contains(seen.frame)) << Where(seen.frame);
        EXPECT_TRUE(seen.screen.contains(seen.openFrame)) << Where(seen.openFrame);
        EXPECT_TRUE(seen.buttonsOnScreen);
        EXPECT_TRUE(seen.text.startsWith(c.text.left(5)));
        EXPECT_TRUE(seen.text.contains(QStringLiteral("…")));
        EXPECT_LT(seen.details.size(), c.text.size());
        EXPECT_TRUE(seen.details.startsWith(c.first));
        EXPECT_TRUE(seen.details.endsWith(c.last));
        // The gap line says how many characters it stands for, of how many.
        const QRegularExpressionMatch gap =
            QRegularExpression(QStringLiteral("\n……（此处略去 (\\d+) 个字符，全文共 (\\d+) 个字符）……\n"))
                .match(seen.details);
        ASSERT_TRUE(gap.hasMatch());
        EXPECT_EQ(gap.captured(2).toLongLong(), c.text.size());
        // What is shown and what is left out add up to the whole (a line break may be added before the gap).
        const qsizetype kept = seen.details.size() - gap.capturedLength(0);
        EXPECT_GE(kept + gap.captured(1).toLongLong() + 1, c.text.size());
        EXPECT_LE(kept + gap.captured(1).toLongLong(), c.text.size());
    }
}

// A cut box opens over the window it belongs to, not at a corner of the screen.
TEST(ButtonBox, ACutBoxOpensOverItsWindow)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("主窗口"));
    window.resize(300, 200);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window.move(screen.center() + QPoint(40, 20) - QPoint(150, 100));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QString& text :
         {QStringLiteral("下载失败：http://") + QString(5000, u'x'), QStringLiteral("1.0.0\n").repeated(834)}) {
        const TSeen seen = ShowBox(text, &window);
        ASSERT_TRUE(seen.shown);
        EXPECT_TRUE(seen.details.size() > 0);
        EXPECT_TRUE(seen.screen.contains(seen.frame));
        // Centred over the window as far as the screen allows (Qt allows up to 40 pixels above a
        // dialog for a title bar it has not seen yet).
        const QPoint want = window.geometry().center();
        const QRect room = seen.screen.marginsRemoved(
            QMargins(seen.frame.width() / 2, seen.frame.height() / 2, seen.frame.width() / 2, seen.frame.height() / 2));
        const QPoint expected(std::clamp(want.x(), room.left(), room.right()),
                              std::clamp(want.y(), room.top(), room.bottom()));
        EXPECT_LE((seen.client.center() - expected).manhattanLength(), 64)
            << "box " << Where(seen.client) << ", window centre " << want.x() << "," << want.y();
    }
}

} // namespace
} // namespace common
