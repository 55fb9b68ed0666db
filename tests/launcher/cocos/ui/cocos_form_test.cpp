// The Cocos main window offscreen: what start-up shows, the unsaved-changes buttons, a save, and
// the module-list fetch from a list-cache server over a real connection.
#include "launcher/cocos/ui/new_cocos_pc_form.h"

#include "common/block_ciphers.h"
#include "common/opt_info.h"
#include "common/read_only_file.h"
#include "common/text_codec.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/fake_list_cache_server.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/support/session_doubles.h"
#include "tests/launcher/ui/find_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace launchsmith {
namespace {

using clicks::Find;

using testsupport::RecordingPrompter;

// Lets Qt run until `done` or the deadline; the loop is bounded by the deadline.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    // Each round handles events for at most 20 ms and then sleeps 5 ms, so one round takes about
    // 25 ms and the loop can run past `ms` by at most one round.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // done() is checked once more after the loop, so a condition that turned true during the last
    // round still counts as success.
    return done();
}

// Types the text into the widget as the user would.
void Type(QWidget* w, const QString& text)
{
    // Only KeyPress events are sent, each with key code 0 and the character as its text; the
    // widget inserts them at its cursor, so they are added to any text it already holds.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

Json Opt(const std::string& modlist)
{
    return Json {{"channel", 6},
                 {"signkey", "form-key"},
                 {"gamename", "测试服"},
                 {"cpgameid", "88"},
                 {"sdkAppid", "id"},
                 {"sdkAppkey", "key"},
                 {"modlist", modlist},
                 {"modlistPlanB", modlist + "?b"},
                 {"extraParams", Json::object()}};
}

TEST(CocosForm, StartUpShowsTheTabsAndSavesTheListTab)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_form_start");
    // ASSERT ends the test at once if Opt.txt could not be written, because every check below
    // depends on the window reading these parameters.
    ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", Opt("http://127.0.0.1:1/api/modlist.json")));
    RecordingPrompter prompter;
    testsupport::CocosWindow window(dir, &prompter);
    TNewCocosPCForm& form = window.form;
    TMakerState& state = window.State();
    form.show();

    // The title carries the gamename from Opt.txt in brackets.
    EXPECT_EQ(form.windowTitle().toStdString(), "LaunchSmithCocos v3.1 [测试服]");
    EXPECT_EQ(Find<QTabWidget>(form, "PageControl")->count(), 3);
    EXPECT_EQ(Find<QTabWidget>(form, "PageControl")->tabText(1).toStdString(), "SDK后台配置");
    EXPECT_EQ(Find<QLineEdit>(form, "EditGameName")->text().toStdString(), "测试服");
    EXPECT_TRUE(Find<QLineEdit>(form, "EditGameName")->isReadOnly());
    EXPECT_EQ(Find<QComboBox>(form, "ComboBoxScreenMode")->count(), 19);
    EXPECT_TRUE(Find<QCheckBox>(form, "CheckBoxRealnameAuth")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(form, "CheckBoxRealnameAuth")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>(form, "CheckBoxWhiteList")->isChecked());
    EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveUpgradeSettings")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled());
    EXPECT_EQ(Find<QLabel>(form, "RzStatusPane1")->text().toStdString(), kStatusPrepareModFetch);
    EXPECT_EQ(Find<QPlainTextEdit>(form, "Memo2")->toPlainText().toStdString(), window.app.Model().SetupCipherText());
    EXPECT_EQ(Find<QPlainTextEdit>(form, "Memo1")->toPlainText().split('\n').size(), 19);

    // A screen mode change alone marks nothing; a client count change does.
    Find<QComboBox>(form, "ComboBoxScreenMode")->setCurrentIndex(5);
    // Setting the screen mode to index 5 has not enabled the save, yet the save below stores it
    // anyway: nScreenMode is 5 afterwards.
    EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
    Find<QSpinBox>(form, "SpinEditClientMaxCount")->setValue(6);
    EXPECT_TRUE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
    // The click saves and disables the button again until the next change.
    Find<QPushButton>(form, "ButtonSaveInfo")->click();
    EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
    EXPECT_EQ(state.Inputs.Record().nScreenMode, 5u);
    EXPECT_EQ(state.Inputs.Record().btClientMaxCount, 6);

    Type(Find<QLineEdit>(form, "EditHome"), "/x");
    EXPECT_TRUE(Find<QPushButton>(form, "ButtonSaveUpgradeSettings")->isEnabled());
    const QString before = Find<QPlainTextEdit>(form, "Memo2")->toPlainText();
    Find<QPushButton>(form, "ButtonSaveUpgradeSettings")->click();
    EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveUpgradeSettings")->isEnabled());
    // Saving the list tab changes Memo2's text, so it differs from the copy taken before the
    // click.
    EXPECT_NE(Find<QPlainTextEdit>(form, "Memo2")->toPlainText(), before);
    EXPECT_EQ(state.Lists.GameListSettings().sGameHomeUrl, "http://127.0.0.1/x");
    // Exactly one message reached the prompter during this test.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(fs::exists(dir / "GameList.txt"));
}

TEST(CocosForm, FetchesTheModuleListFromTheListCacheServer)
{
    const std::string modlist = R"({"resVer": "7.2", "modData": [{"id": "1", "name": "m"}]})";
    testsupport::FakeListCacheServer server;
    // The handler ignores the requested path. Beside a "junk" entry, its reply frames the module
    // list converted to GBK and encrypted with Cast256 under "form-key", the signkey from Opt.txt.
    server.SetHandler([&](const std::string&) {
        return testsupport::ListCacheReply {
            {"junk", testsupport::Frame(common::Cast256EncryptText(common::Utf8ToGbk(modlist), "form-key"))}};
    });
    const fs::path dir = fixtures::FreshTempDir("cocos_form_fetch");
    ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", Opt("http://127.0.0.1:1/api/modlist.json")));
    // Config.ini turns on cross mode with Fun5=1 and points GameListCross1 at the fake server; the
    // group box checked below follows from this.
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nFun5=1\r\nGameListCross1=" + server.Address() + "\r\n");
    RecordingPrompter prompter;
    testsupport::CocosWindow window(dir, &prompter);
    TNewCocosPCForm& form = window.form;
    form.show();
    EXPECT_TRUE(Find<QGroupBox>(form, "RzGroupBoxOpenCross")->isChecked());
    // The exchange waits two timer periods of a second each; give it far more.
    ASSERT_TRUE(WaitFor([&] { return Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled(); }, 30000));
    // The status ends with the resVer of the served list, "7.2".
    EXPECT_EQ(Find<QLabel>(form, "RzStatusPane1")->text().toStdString(), std::string(kStatusModListFetched) + "7.2");
    EXPECT_TRUE(window.app.Session().ListCache().WaitCrossOK());
    // The single request path is built from channel 6, cpgameid 88 and the file name at the end of
    // the modlist address.
    EXPECT_EQ(server.Requests(), std::vector<std::string> {"\\ModList\\6\\88\\modlist.json"});
    // Pane 3 holds text containing "ms)", a timing of the exchange.
    EXPECT_NE(Find<QLabel>(form, "RzStatusPane3")->text().toStdString().find("ms)"), std::string::npos);
}

// A named pipe in place of Opt.txt: the window starts without waiting for a writer and its status
// says why there are no SDK parameters.
TEST(CocosForm, ANamedPipeAsTheParameterFileIsRefusedAtStart)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_form_fifo");
    const fs::path opt = dir / "Opt.txt";
    // mkfifo returns 0 on success; mode 0600 lets only the owner read and write the pipe.
    ASSERT_EQ(mkfifo(opt.c_str(), 0600), 0);
    // Should a reader wait on the pipe after all, a writer that opens and closes it after a long
    // while lets the test end (and fail) instead of hanging.
    std::atomic<bool> started {false}, rescued {false};
    // Polls every 100 ms, for up to 600 rounds or about 60 seconds, for the window's constructor
    // to return.
    std::thread watchdog([&] {
        for (int i = 0; i < 600 && !started.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!started.load()) {
            rescued = true;
            // O_NONBLOCK keeps the watchdog itself from hanging. With no reader on the pipe the
            // open fails and returns -1; with a reader blocked on it, the open succeeds and lets
            // that reader go on.
            const int fd = ::open(opt.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    {
        RecordingPrompter prompter;
        testsupport::CocosWindow window(dir, &prompter);
        // This is set only after the constructor returns, so a start that blocks on the pipe
        // leaves `started` false for the watchdog.
        started = true;
        TNewCocosPCForm& form = window.form;
        form.show();
        const std::string status = Find<QLabel>(form, "RzStatusPane1")->text().toStdString();
        // rfind from position 0 checks that the status begins with the invalid-parameters text.
        EXPECT_EQ(status.rfind(kCocosStatusOptInvalid, 0), 0u) << status;
        EXPECT_NE(status.find(common::kNotARegularFile), std::string::npos) << status;
        EXPECT_FALSE(Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled());
    }
    // The inner block has already destroyed the window; join waits for the watchdog to finish its
    // polling.
    watchdog.join();
    // `rescued` stays false only if the window started without the watchdog having to open the
    // pipe.
    EXPECT_FALSE(rescued.load());
    fs::remove_all(dir);
}

} // namespace
} // namespace launchsmith
