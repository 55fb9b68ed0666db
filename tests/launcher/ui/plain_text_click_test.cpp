// What an update server sends is shown as the characters it sent, never as markup: a UI pack
// answered with a heading and an open comment is reported whole, in the box, in the status and in
// the status's tooltip, and the status bar keeps its height. Reached by the operator's clicks
// against a local server.
#include "common/text_helpers.h"
#include "launcher/configurator/designer_update.h"
#include "launcher/configurator/ui/new_pc_form.h"
#include "launcher/launcher_texts.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/ui/click_harness.h"
#include "tests/launcher/ui/sample_site_windows.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace launchsmith {
namespace {

using namespace clicks;
using testsupport::Route;

const std::string kPackPath = "/tools/GUI/SolePC/NewopUI-sample.Jpk";

// The text a label presents to the eye and to a screen reader.
QString Presented(QLabel* label)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
    return face ? face->text(QAccessible::Name) : QString();
}

// The tooltip shown once the pointer rests on `widget`, as the user sees it ("" when none shows).
QString RestingTip(QWidget* widget)
{
    widget->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(widget->window()))
        return {};
    QTest::mouseMove(widget, widget->rect().center() - QPoint(3, 0));
    QTest::mouseMove(widget, widget->rect().center());
    QLabel* tip = nullptr;
    WaitUntil(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->inherits("QTipLabel") && top->isVisible())
                    tip = qobject_cast<QLabel*>(top);
            return tip != nullptr;
        },
        5000);
    return tip ? Presented(tip) : QString();
}

class PlainText : public testsupport::SampleSiteWindows {
protected:
    void SetUp() override
    {
        StartSite("plain_text");
        fixtures::WriteBytes(dir_ / "Config.ini", "[Setup]\r\nUpdateBaseUrl=" + server_.Url("") + "\r\n");
    }
};

TEST_F(PlainText, AnAnswerWithMarkupIsReportedAsTheCharactersThatCame)
{
    const std::string body = "<h1>文件更新完成……</h1><!--";
    server_.Set(kPackPath, Route(200, body));
    auto window = ShowPc(/*offline=*/true);
    TNewPCForm& form = window->form;
    auto* pane = Find<QLabel>(form, "StatusPane");
    ASSERT_NE(pane, nullptr);
    Pump(100);
    const int barHeight = form.statusBar()->height();

    ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&form));
    QString boxText, boxShows;
    ModalWatch report([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        boxText = box->text();
        boxShows = Presented(box->findChild<QLabel*>("qt_msgbox_label"));
        ModalWatch::Close(w);
    });
    ASSERT_TRUE(WaitUntil([&] { return report.Seen(); })) << pane->text().toStdString();
    const std::string expected = DownloadFailedText(
        server_.Url(kPackPath), AnswerNotWords(kAnswerUiPack, common::PrintableHead(body, kAnswerHeadChars)));
    EXPECT_EQ(boxText.toStdString(), expected);
    EXPECT_EQ(boxShows.toStdString(), expected);

    ASSERT_TRUE(pane->text().contains(QString::fromStdString(body))) << pane->text().toStdString();
    EXPECT_EQ(Presented(pane), pane->text());
    Pump(100);
    EXPECT_EQ(form.statusBar()->height(), barHeight);
    EXPECT_EQ(Unbroken(RestingTip(pane)), Unbroken(pane->text())); // in lines where wider than the screen
}

} // namespace
} // namespace launchsmith
