// A stop signal while the list's "saved" box is up, through the program's own start and its quit
// handling, as LaunchSmith's main sets them up (with a display, so the close may ask). Each test
// runs in a process of its own: the start owns the application object and the stop signals.
#include "common/form_merge.h"
#include "common/ui/program_start.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/ui/click_harness.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

using namespace clicks;

// What a run of SaveListUnderSignals saw: the texts of the boxes in order, Exec's result, the window.
struct TSignalled {
    std::vector<QString> Boxes;
    int Code = -1;
    bool WindowShown = true;
};

// LaunchSmith in `dir`, started as its main starts it; `prepare` runs on the shown window, then an
// app secret is typed on the list page and "保存列表" clicked. The first box that opens gets a stop
// signal; any box after it gets a second signal, which ends the program whatever is open.
void SaveListUnderSignals(const fs::path& dir, const std::function<void(testsupport::PcWindow&)>& prepare,
                          TSignalled& out)
{
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nUpdateBaseUrl=http://127.0.0.1:" +
                                                 std::to_string(testsupport::ClosedPort()) + "\r\n");
    // A person at a display could answer the close's question; it draws offscreen all the same.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("DISPLAY", ":0", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    int argc = 1;
    char name[] = "LaunchSmith";
    char* argv[] = {name, nullptr};
    common::TProgramStart start(argc, argv);
    ASSERT_FALSE(start.Headless());
    start.QuitOnSignals();
    std::optional<testsupport::PcWindow> window(std::in_place, dir);
    TNewPCForm& form = window->form;
    form.show();
    if (prepare)
        prepare(*window);

    QPointer<QWidget> last;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == last || !box->isVisible())
            return;
        last = box;
        out.Boxes.push_back(box->text());
        std::raise(out.Boxes.size() == 1 ? SIGTERM : SIGINT);
    });
    watch.start();
    // Bounded: a program still up long after the signal has failed the test.
    QTimer::singleShot(30000, [] { QCoreApplication::exit(3); });
    QTimer::singleShot(0, [&] {
        Find<QTabWidget>(form, "PageControl")->setCurrentIndex(kPageList);
        Find<QPlainTextEdit>(form, "Memo4")->setFocus();
        QTest::keyClicks(Find<QPlainTextEdit>(form, "Memo4"), "eyJhcHBJZCI6MX0=");
        Click(Find<QPushButton>(form, "ButtonSaveGameList"));
    });

    out.Code = start.Exec();
    out.WindowShown = form.isVisible();
}

TEST(ListSaveStopSignal, WhileTheSavedBoxIsUpEndsTheProgramAskingNothing)
{
    const fs::path dir = fixtures::FreshTempDir("list_save_stop_signal");
    TSignalled run;
    ASSERT_NO_FATAL_FAILURE(SaveListUnderSignals(dir, {}, run));
    EXPECT_EQ(run.Code, 0);
    ASSERT_FALSE(run.Boxes.empty());
    EXPECT_TRUE(run.Boxes.front().startsWith(S(kMsgListSaved))) << run.Boxes.front().toStdString();
    EXPECT_EQ(run.Boxes.size(), 1u) << "asked after the save: " << run.Boxes.back().toStdString();
    EXPECT_FALSE(run.WindowShown);
    fs::remove_all(dir);
}

// The question before "保存列表" writes over a list edited by hand is a box like the others: a stop
// signal while it is up answers it "no" and ends the program; the list stays as the operator wrote it.
TEST(ListSaveStopSignal, WhileTheOverwriteQuestionIsUpEndsTheProgramWritingNothing)
{
    const fs::path dir = fixtures::FreshTempDir("list_overwrite_stop_signal");
    const std::string hand = "[Server]\r\n1=hand|hand|hand|127.0.0.1|7100|1|\r\n";
    fs::path list;
    TSignalled run;
    ASSERT_NO_FATAL_FAILURE(SaveListUnderSignals(
        dir,
        [&](testsupport::PcWindow& window) {
            list = dir / window.State().Lists.ListFileName();
            fixtures::WriteBytes(list, hand);
        },
        run));
    EXPECT_EQ(run.Code, 0);
    ASSERT_FALSE(run.Boxes.empty());
    EXPECT_EQ(run.Boxes.front().toStdString(), common::OverwriteQuestion(list));
    // The window then closes as its person would close it: the unsaved edit makes it ask, and the
    // second signal ends that question with "discard".
    ASSERT_EQ(run.Boxes.size(), 2u);
    EXPECT_EQ(run.Boxes[1], S(kMsgSaveBeforeClose));
    EXPECT_FALSE(run.WindowShown);
    EXPECT_EQ(FileText(list), hand);
    fs::remove_all(dir);
}

} // namespace
} // namespace launchsmith
