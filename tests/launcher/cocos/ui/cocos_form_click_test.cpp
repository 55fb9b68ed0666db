// The Cocos main window's commands clicked through the real widgets with the real boxes and
// dialogs, offline (the update server and the module list refuse connections).
#include "common/ini_file.h"
#include "common/opt_info.h"
#include "common/paths.h"
#include "launcher/cocos/ui/new_cocos_pc_form.h"
#include "launcher/configurator/launcher_generation.h"
#include "launcher/configurator/window_busy.h"
#include "launcher/configurator/ui/build_login_dlg.h"
#include "launcher/configurator/ui/write_juhe_params.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/sample_sdk_params.h"
#include "tests/fixtures/update_site_writer.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/ui/click_harness.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace launchsmith {
namespace {

using namespace clicks;

TEST(CocosFormClicks, EveryCommandOfTheWindow)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_form_clicks");
    // A port that refuses connections serves as both update server and module list host, so every
    // download fails quickly.
    const std::string closed = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
    // The update server address that the window shows and then saves.
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nUpdateBaseUrl=" + closed + "\r\n");
    // A development module list: no fetch, and generating is allowed from the start.
    ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", Json {{"channel", 6},
                                                            {"signkey", "form-key"},
                                                            {"gamename", "测试服"},
                                                            {"cpgameid", "88"},
                                                            {"sdkAppid", "id"},
                                                            {"sdkAppkey", "key"},
                                                            {"modlist", closed + "/list-new-dev/modlist"},
                                                            {"modlistPlanB", closed + "/b"},
                                                            {"extraParams", Json::object()}}));
    // The watch exists before the window, so any box shown during construction or start is caught;
    // it is dropped once checked.
    auto startBox = std::make_unique<ModalWatch>(); // start-up must not stop on a box
    testsupport::CocosWindow window(dir);
    TNewCocosPCForm& form = window.form;
    TMakerState& state = window.State();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // If a box was seen, its text is printed.
    EXPECT_FALSE(startBox->Seen()) << startBox->Result().text.toStdString();
    startBox.reset();
    // Focuses the spin box and presses Up once, which changes its value by one step and counts as
    // an edit.
    auto stepUp = [](QSpinBox* s) {
        s->setFocus();
        QTest::keyClick(s, Qt::Key_Up);
    };

    // The rows depend on their order: the settings saved in one row are what lets the sync and the
    // generator rows after it proceed.
    const std::vector<Row> rows {
        {"保存配置 is enabled by a change of the client count",
         [&] { Find<QTabWidget>(form, "PageControl")->setCurrentIndex(0); },
         [&] { stepUp(Find<QSpinBox>(form, "SpinEditClientMaxCount")); },
         {},
         [&](const Modal&) { EXPECT_TRUE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled()); }},
        {"生成登录器 with unsaved settings",
         {},
         [&] { Click(Find<QPushButton>(form, "ButtonLaunchSmith")); },
         ModalWatch::Close,
         ShowsText(kMsgSaveSettingsFirst)},
        {"通知缓存服务器同步列表 with unsaved settings",
         {},
         [&] { Click(Find<QPushButton>(form, "BitBtn1")); },
         ModalWatch::Close,
         ShowsText(kMsgSaveSettingsFirst)},
        {"保存配置 with an update server that is no web address",
         [&] {
             // The field shows UpdateBaseUrl from Config.ini.
             EXPECT_EQ(Find<QLineEdit>(form, "EditUpdateUrl")->text().toStdString(), closed);
             // An address without http is refused on save.
             TypeInto(Find<QLineEdit>(form, "EditUpdateUrl"), "127.0.0.1:8000");
         },
         [&] { Click(Find<QPushButton>(form, "ButtonSaveInfo")); }, ModalWatch::Close, ShowsText(kMsgUpdateUrlNotHttp)},
        {"保存配置 writes Config.ini, the update server with it",
         [&] { TypeInto(Find<QLineEdit>(form, "EditUpdateUrl"), QString::fromStdString(closed + "/")); },
         [&] { Click(Find<QPushButton>(form, "ButtonSaveInfo")); },
         {},
         [&](const Modal&) {
             // After a successful save the button is disabled again.
             EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
             const std::string ini = common::ReadWholeFile(dir / "Config.ini").value_or("");
             EXPECT_NE(ini.find("ClientMaxCount="), std::string::npos);
             // The address was typed with a trailing slash and saved without it: Config.ini has
             // closed + CR LF, and the state holds closed.
             EXPECT_NE(ini.find("UpdateBaseUrl=" + closed + "\r\n"), std::string::npos);
             EXPECT_EQ(state.Settings.UpdateBaseUrl, closed);
         }},
        {"通知缓存服务器同步列表 starts a synchronisation",
         {},
         [&] { Click(Find<QPushButton>(form, "BitBtn1")); },
         {},
         [&](const Modal&) { EXPECT_EQ(Find<QLabel>(form, "RzStatusPane1")->text(), S(kStatusPrepareSync)); }},
        {"生成登录器 offline: the generator opens and says why nothing can be generated",
         {},
         [&] { Click(Find<QPushButton>(form, "ButtonLaunchSmith")); },
         [&](QWidget* w) {
             // The generator dialog is handled in place: it waits until the build button is
             // enabled, which happens once the version file request has failed.
             auto* dlg = qobject_cast<TFormBuildLogin*>(w);
             ASSERT_NE(dlg, nullptr);
             ASSERT_TRUE(WaitUntil([&] { return Find<QPushButton>(*dlg, "ButtonBuildLogin")->isEnabled(); }));
             // The version file's address, then why it could not be had.
             EXPECT_TRUE(Find<QLabel>(*dlg, "RzStatusPane1")
                             ->text()
                             .startsWith(S(std::string(kStatusTemplateVersionFailed) + "（" +
                                           state.Settings.UpdateBaseUrl + "/client/BuildLogin/version.dat：")))
                 << Find<QLabel>(*dlg, "RzStatusPane1")->text().toStdString();
             // A second watch catches the box that the build click shows inside the dialog.
             ModalWatch box;
             Click(Find<QPushButton>(*dlg, "ButtonBuildLogin"));
             EXPECT_EQ(box.Result().text, S(WithUpdateServer(kMsgNoKernelList, state.Settings.UpdateBaseUrl)));
             // The dialog is closed so the row's modal ends.
             ModalWatch::Close(dlg);
         },
         [](const Modal& m) { EXPECT_EQ(m.title.toStdString(), "登陆器生成"); }},
        {"登录器皮肤编辑 opens the skin editor",
         {},
         [&] { Click(Find<QPushButton>(form, "ButtonSkinEditor")); },
         ModalWatch::Close,
         [](const Modal& m) { EXPECT_EQ(m.className.toStdString(), "launchsmith::skin::TMainForm"); }},
        {"联运参数配置 opens the parameters of Opt.txt",
         {},
         [&] { Click(Find<QPushButton>(form, "ButtonBuildExtraOpt")); },
         [](QWidget* w) {
             auto* dlg = qobject_cast<TFrmWriteJuheParams*>(w);
             ASSERT_NE(dlg, nullptr);
             // The dialog shows channel 6 from Opt.txt.
             EXPECT_EQ(dlg->RzEditGMChannel->text(), "6");
         },
         [](const Modal& m) { EXPECT_EQ(m.title.toStdString(), "联运附加参数配置"); }},
        {"保存配置  of the list tab writes the list settings",
         [&] {
             // Tab 1 is the list tab; typing there enables its own save button.
             Find<QTabWidget>(form, "PageControl")->setCurrentIndex(1);
             TypeInto(Find<QLineEdit>(form, "EditHome"), "http://home.example");
             EXPECT_TRUE(Find<QPushButton>(form, "ButtonSaveUpgradeSettings")->isEnabled());
         },
         [&] { Click(Find<QPushButton>(form, "ButtonSaveUpgradeSettings")); }, ModalWatch::Close,
         [&](const Modal& m) {
             // Success is shown in a box whose text starts with the saved message, and the button
             // is disabled afterwards.
             EXPECT_TRUE(m.text.startsWith(S("登陆器配置信息保存成功！"))) << m.text.toStdString();
             EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveUpgradeSettings")->isEnabled());
             EXPECT_NE(common::ReadWholeFile(dir / "GameSettings.txt").value_or("").find("http://home.example"),
                       std::string::npos);
         }},
        {"close with unsaved list settings: cancel keeps the window",
         [&] { TypeInto(Find<QLineEdit>(form, "EditNotIces"), "http://notice.example"); }, [&] { form.close(); },
         ModalWatch::Press(QMessageBox::Cancel),
         [&](const Modal& m) {
             // Closing with unsaved list edits asks first, and Cancel keeps the window open.
             EXPECT_EQ(m.text, S(kMsgSaveBeforeClose));
             EXPECT_TRUE(form.isVisible());
         }},
        {"close, discard: the window closes and nothing is written",
         {},
         [&] { form.close(); },
         ModalWatch::Press(QMessageBox::Discard),
         [&](const Modal&) {
             // Discard closes the window, and the notice address never reaches GameSettings.txt.
             EXPECT_FALSE(form.isVisible());
             EXPECT_EQ(common::ReadWholeFile(dir / "GameSettings.txt").value_or("").find("notice.example"),
                       std::string::npos);
         }},
    };
    // Runs the rows in the order listed.
    RunRows(rows);
}

// A first start without Opt.txt: the caption has no empty brackets, "联运参数配置" says that the SDK
// platform supplies the file and makes none; the read-only texts say where they come from. A sample
// Opt.txt put into the folder counts after the next "联运参数配置", and the tab then saves.
TEST(CocosFormClicks, WithoutOptTxtTheEditorDoesNotOpenAndTheFieldsNameTheirSource)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_form_no_opt");
    const std::string closed = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nUpdateBaseUrl=" + closed + "\r\n");
    testsupport::CocosWindow window(dir);
    TNewCocosPCForm& form = window.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // With no game name the caption has no brackets at all.
    EXPECT_EQ(form.windowTitle().toStdString(), "LaunchSmithCocos v3.1");
    ASSERT_EQ(Find<QLabel>(form, "RzStatusPane1")->text(), S(kCocosStatusOptMissing));
    // Generating is off while the SDK parameters are missing.
    ASSERT_FALSE(Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled());
    // The tooltips of the read-only fields name their source: the file and the key.
    EXPECT_TRUE(Find<QLineEdit>(form, "EditGameList2")->toolTip().contains("Opt.txt"));
    EXPECT_TRUE(Find<QLineEdit>(form, "EditGateLoginKey")->toolTip().contains("signkey"));

    const std::vector<Row> rows {
        {"联运参数配置 without Opt.txt says why it does not open",
         {},
         [&] { Click(Find<QPushButton>(form, "ButtonBuildExtraOpt")); },
         ModalWatch::Close,
         [&](const Modal& m) {
             EXPECT_EQ(m.className.toStdString(), "QMessageBox");
             // The box gives the missing path between the two fixed texts and does not create the
             // file.
             EXPECT_EQ(m.text.toStdString(), std::string(kJuheMsgNoOptFile) + (dir / "Opt.txt").string() +
                                                 std::string(kJuheMsgOptFromPlatform));
             EXPECT_FALSE(fs::exists(dir / "Opt.txt"));
             EXPECT_EQ(form.windowTitle().toStdString(), "LaunchSmithCocos v3.1");
         }},
        {"保存配置 without Opt.txt names where the game name comes from",
         [&] { TypeInto(Find<QLineEdit>(form, "EditLoginJSkin"), "Mine.JSkin"); },
         [&] { Click(Find<QPushButton>(form, "ButtonSaveInfo")); }, ModalWatch::Close,
         [&](const Modal& m) {
             // The same refusal text as the controller gives, naming Opt.txt as the source.
             EXPECT_EQ(m.text.toStdString(), std::string(kCocosMsgGameNameEmpty) + "\r\n“游戏名称”" +
                                                 SdkTextSource(TSdkText::GameName, window.State().Inputs.Record()));
             EXPECT_TRUE(m.text.contains("Opt.txt"));
             // The refused save leaves the button enabled, since the edit is still unsaved.
             EXPECT_TRUE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
         }},
        {"a sample Opt.txt counts after 联运参数配置",
         [&] { ASSERT_TRUE(fixtures::WriteSampleSdkParams(dir / "Opt.txt")); },
         [&] { Click(Find<QPushButton>(form, "ButtonBuildExtraOpt")); }, ModalWatch::Close,
         [&](const Modal& m) {
             EXPECT_EQ(m.title.toStdString(), "联运附加参数配置");
             // After that click the caption, the second list and the generate button all reflect
             // the sample parameters.
             EXPECT_EQ(form.windowTitle().toStdString(), "LaunchSmithCocos v3.1 [样例游戏]");
             EXPECT_EQ(Find<QLineEdit>(form, "EditGameList2")->text().toStdString(),
                       "http://127.0.0.1/list-new-dev/sample-b");
             EXPECT_TRUE(Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled());
         }},
        {"保存配置 with the sample parameters saves",
         {},
         [&] { Click(Find<QPushButton>(form, "ButtonSaveInfo")); },
         {},
         [&](const Modal&) {
             EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
             // The save now succeeds, and the typed skin is in Config.ini.
             EXPECT_NE(common::ReadWholeFile(dir / "Config.ini").value_or("").find("JSkin=Mine.JSkin"),
                       std::string::npos);
         }},
    };
    RunRows(rows);
}

// An Opt.txt without a backup list (as an editor once made one from nothing): the save names the
// key of Opt.txt and who supplies it.
TEST(CocosFormClicks, AnEmptyReadOnlyTextSaysWhereItsValueComesFrom)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_form_thin_opt");
    const std::string closed = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nUpdateBaseUrl=" + closed + "\r\n");
    // Opt.txt has no modlistPlanB and empty SDK app texts.
    ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", Json {{"gamename", "ziru"},
                                                            {"modlist", closed + "/list-new-dev/m"},
                                                            {"sdkAppid", ""},
                                                            {"sdkAppkey", ""},
                                                            {"extraParams", Json::object()}}));
    testsupport::CocosWindow window(dir);
    TNewCocosPCForm& form = window.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The empty field's placeholder names the key missing from Opt.txt.
    EXPECT_EQ(Find<QLineEdit>(form, "EditGameList2")->placeholderText(), S("Opt.txt中没有“modlistPlanB”"));
    const std::vector<Row> rows {
        {"保存配置 names modlistPlanB of Opt.txt and the SDK platform",
         [&] { TypeInto(Find<QLineEdit>(form, "EditLoginJSkin"), "Mine.JSkin"); },
         [&] { Click(Find<QPushButton>(form, "ButtonSaveInfo")); }, ModalWatch::Close,
         [&](const Modal& m) {
             // The save is refused on the empty second list, and the message names both the key
             // and the SDK platform.
             EXPECT_TRUE(m.text.startsWith(S(kCocosMsgGameList2Empty)));
             EXPECT_TRUE(m.text.contains("modlistPlanB"));
             EXPECT_TRUE(m.text.contains(S("SDK平台")));
         }},
    };
    RunRows(rows);
}

// While a download of the window runs (the generator's template, which a slow update server holds
// back), "生成登录器" and "通知缓存服务器同步列表" open nothing and start nothing, and say why; the
// run goes on.
TEST(CocosFormClicks, TheCommandsThatWaitForADownloadSaySo)
{
    testsupport::FakeUpdateServer server;
    const fs::path site = fixtures::FreshTempDir("cocos_form_busy_site");
    // A sample update site is served from a folder by a local fake server.
    fixtures::WriteSampleUpdateSite(site, server.Url(""));
    server.ServeFolder(site);
    const std::string templatePath = "/client/BuildLogin/sample-launcher-template-1.0.0.bin";
    ASSERT_FALSE(FileText(site / templatePath.substr(1)).empty());
    // The template is answered after a 4 second delay, so its download is still running while the
    // commands are clicked.
    server.Set(templatePath,
               {200, FileText(site / templatePath.substr(1)), testsupport::Delivery::Delayed, std::chrono::seconds(4)});
    const fs::path dir = fixtures::FreshTempDir("cocos_form_busy");
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nUpdateBaseUrl=" + server.Url("") + "\r\n");
    ASSERT_TRUE(fixtures::WriteSampleSdkParams(dir / "Opt.txt"));
    testsupport::CocosWindow window(dir);
    TNewCocosPCForm& form = window.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled());

    // The generator's run, as its "生成登录器" starts it.
    TLauncherGeneration& generation = window.app.Generation();
    // The generator goes Open, then Ready, then Generate. The wait for a single template request
    // guarantees the state has reached Downloading.
    generation.Open();
    ASSERT_TRUE(WaitUntil([&] { return generation.State() == TGenerationState::Ready; }));
    generation.Generate(false);
    ASSERT_TRUE(WaitUntil([&] { return server.Hits(templatePath) == 1; }));
    ASSERT_EQ(generation.State(), TGenerationState::Downloading);

    const std::pair<const char*, const char*> commands[] = {
        {"生成登录器", "ButtonLaunchSmith"},
        {"通知缓存服务器同步列表", "BitBtn1"},
    };
    for (const auto& [command, name] : commands) {
        SCOPED_TRACE(command);
        // The status is cleared first, so the busy text seen afterwards comes from this click.
        Find<QLabel>(form, "RzStatusPane1")->setText(QString());
        // No box may appear for either command.
        ModalWatch none;
        Click(Find<QPushButton>(form, name));
        // Events are processed for 100 ms so the click takes effect.
        Pump(100);
        EXPECT_EQ(Find<QLabel>(form, "RzStatusPane1")->text(), S(kStatusDownloadBusy));
        EXPECT_FALSE(none.Seen()) << none.Result().title.toStdString() << " " << none.Result().text.toStdString();
    }
    // The download is still running, and the refused sync started no list fetch.
    EXPECT_EQ(generation.State(), TGenerationState::Downloading);
    EXPECT_FALSE(window.app.Session().ListCache().ReconnectTimerActive());
    // Cancelled so the delayed download does not outlive the test.
    generation.Cancel();
}

// Config.ini edited by hand while the window is open: closing with unsaved list settings and
// answering Save writes them (and Config.ini with them); the operator's lines there stay.
TEST(CocosFormClicks, ASaveOnClosingKeepsWhatTheOperatorWroteInConfigIni)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_form_outside_edit");
    const std::string closed = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nUpdateBaseUrl=" + closed + "\r\n");
    testsupport::CocosWindow window(dir);
    TNewCocosPCForm& form = window.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Config.ini is rewritten after start, adding two lines the window never read.
    fixtures::WriteBytes(dir / "Config.ini",
                         "[Setup]\r\nUpdateBaseUrl=" + closed + "\r\nBaseDir=/hand/client\r\nMakeLibPrepare=1\r\n");

    Find<QTabWidget>(form, "PageControl")->setCurrentIndex(1);
    TypeInto(Find<QLineEdit>(form, "EditHome"), "http://home.example");
    std::unique_ptr<ModalWatch> saidSaved;
    // The first box, the question on closing, is answered Save. Just before that, a second watch
    // is set up to catch the box that the save then shows.
    ModalWatch asked([&](QWidget* box) {
        saidSaved = std::make_unique<ModalWatch>();
        ModalWatch::Press(QMessageBox::Save)(box);
    });
    form.close();
    // The test waits for both boxes: the question and the saved message.
    ASSERT_TRUE(WaitUntil([&] { return asked.Seen() && saidSaved && saidSaved->Seen(); }));
    EXPECT_FALSE(form.isVisible());
    EXPECT_NE(common::ReadWholeFile(dir / "GameSettings.txt").value_or("").find("http://home.example"),
              std::string::npos);
    common::IniFile ini;
    ASSERT_TRUE(ini.Load(dir / "Config.ini"));
    // The hand-written lines are still there after the save, next to UpdateBaseUrl.
    EXPECT_EQ(ini.ReadString("Setup", "BaseDir", ""), "/hand/client");
    EXPECT_EQ(ini.ReadString("Setup", "MakeLibPrepare", ""), "1");
    EXPECT_EQ(ini.ReadString("Setup", "UpdateBaseUrl", ""), closed);
}

} // namespace
} // namespace launchsmith
