// The Cocos main window's commands clicked through the real widgets with the real boxes and
// dialogs, offline (the update server and the module list refuse connections).
#include "common/opt_info.h"
#include "common/paths.h"
#include "launcher/cocos/ui/new_cocos_pc_form.h"
#include "launcher/configurator/build_login.h"
#include "launcher/configurator/ui/build_login_dlg.h"
#include "launcher/configurator/ui/write_juhe_params.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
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
    const std::string closed = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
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
    auto startBox = std::make_unique<ModalWatch>(); // start-up must not stop on a box
    testsupport::CocosWindow window(dir);
    TNewCocosPCForm& form = window.form;
    MakerState& state = window.State();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(startBox->Seen()) << startBox->Result().text.toStdString();
    startBox.reset();
    auto stepUp = [](QSpinBox* s) {
        s->setFocus();
        QTest::keyClick(s, Qt::Key_Up);
    };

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
             EXPECT_EQ(Find<QLineEdit>(form, "EditUpdateUrl")->text().toStdString(), closed);
             TypeInto(Find<QLineEdit>(form, "EditUpdateUrl"), "127.0.0.1:8000");
         },
         [&] { Click(Find<QPushButton>(form, "ButtonSaveInfo")); }, ModalWatch::Close, ShowsText(kMsgUpdateUrlNotHttp)},
        {"保存配置 writes Config.ini, the update server with it",
         [&] { TypeInto(Find<QLineEdit>(form, "EditUpdateUrl"), QString::fromStdString(closed + "/")); },
         [&] { Click(Find<QPushButton>(form, "ButtonSaveInfo")); },
         {},
         [&](const Modal&) {
             EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
             const std::string ini = common::ReadWholeFile(dir / "Config.ini").value_or("");
             EXPECT_NE(ini.find("ClientMaxCount="), std::string::npos);
             EXPECT_NE(ini.find("UpdateBaseUrl=" + closed + "\r\n"), std::string::npos);
             EXPECT_EQ(state.Settings.UpdateBaseUrl(), closed);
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
             auto* dlg = qobject_cast<TFormBuildLogin*>(w);
             ASSERT_NE(dlg, nullptr);
             ASSERT_TRUE(WaitUntil([&] { return Find<QPushButton>(*dlg, "ButtonBuildLogin")->isEnabled(); }));
             EXPECT_EQ(Find<QLabel>(*dlg, "RzStatusPane1")->text(),
                       S(WithUpdateServer(kStatusTemplateVersionFailed, state.Settings.UpdateBaseUrl())));
             ModalWatch box;
             Click(Find<QPushButton>(*dlg, "ButtonBuildLogin"));
             EXPECT_EQ(box.Result().text, S(WithUpdateServer(kMsgNoKernelList, state.Settings.UpdateBaseUrl())));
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
             EXPECT_EQ(dlg->RzEditGMChannel->text(), "6");
         },
         [](const Modal& m) { EXPECT_EQ(m.title.toStdString(), "联运附加参数配置"); }},
        {"保存配置  of the list tab writes the list settings",
         [&] {
             Find<QTabWidget>(form, "PageControl")->setCurrentIndex(1);
             TypeInto(Find<QLineEdit>(form, "EditHome"), "http://home.example");
             EXPECT_TRUE(Find<QPushButton>(form, "ButtonSaveUpgradeSettings")->isEnabled());
         },
         [&] { Click(Find<QPushButton>(form, "ButtonSaveUpgradeSettings")); }, ModalWatch::Close,
         [&](const Modal& m) {
             EXPECT_TRUE(m.text.startsWith(S("登陆器配置信息保存成功！"))) << m.text.toStdString();
             EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveUpgradeSettings")->isEnabled());
             EXPECT_NE(common::ReadWholeFile(dir / "GameSettings.txt").value_or("").find("http://home.example"),
                       std::string::npos);
         }},
        {"close with unsaved list settings: cancel keeps the window",
         [&] { TypeInto(Find<QLineEdit>(form, "EditNotIces"), "http://notice.example"); }, [&] { form.close(); },
         ModalWatch::Press(QMessageBox::Cancel),
         [&](const Modal& m) {
             EXPECT_EQ(m.text, S(kMsgSaveBeforeClose));
             EXPECT_TRUE(form.isVisible());
         }},
        {"close, discard: the window closes and nothing is written",
         {},
         [&] { form.close(); },
         ModalWatch::Press(QMessageBox::Discard),
         [&](const Modal&) {
             EXPECT_FALSE(form.isVisible());
             EXPECT_EQ(common::ReadWholeFile(dir / "GameSettings.txt").value_or("").find("notice.example"),
                       std::string::npos);
         }},
    };
    RunRows(rows);
}

// A first start without Opt.txt: "联运参数配置" writes one, and the window takes it at once.
TEST(CocosFormClicks, AnOptFileWrittenByTheEditorCountsAtOnce)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_form_new_opt");
    const std::string closed = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nUpdateBaseUrl=" + closed + "\r\n");
    testsupport::CocosWindow window(dir);
    TNewCocosPCForm& form = window.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(Find<QLabel>(form, "RzStatusPane1")->text(), S(kCocosStatusOptMissing));
    ASSERT_FALSE(Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled());
    const std::string modList = closed + "/list-new-dev/modlist";

    const std::vector<Row> rows {
        {"联运参数配置 writes a new Opt.txt",
         {},
         [&] { Click(Find<QPushButton>(form, "ButtonBuildExtraOpt")); },
         [&](QWidget* w) {
             auto* dlg = qobject_cast<TFrmWriteJuheParams*>(w);
             ASSERT_NE(dlg, nullptr);
             TypeInto(dlg->RzEditAppName, S("新游戏"));
             TypeInto(dlg->RzEdit1, QString::fromStdString(modList));
             TypeInto(dlg->RzEdit2, "app-id");
             TypeInto(dlg->RzEdit3, "app-key");
             for (QPushButton* b : {dlg->ButtonWriteOptFile, dlg->Button1}) {
                 ModalWatch written;
                 Click(b);
                 EXPECT_TRUE(written.Seen());
             }
             ModalWatch::Close(w);
         },
         [&](const Modal&) {
             ASSERT_TRUE(fs::exists(dir / "Opt.txt"));
             EXPECT_EQ(Find<QLineEdit>(form, "EditGameName")->text(), S("新游戏"));
             EXPECT_EQ(Find<QLineEdit>(form, "EditGameList1")->text().toStdString(), modList);
             EXPECT_TRUE(form.windowTitle().contains(S("[新游戏]")));
             EXPECT_NE(Find<QLabel>(form, "RzStatusPane1")->text(), S(kCocosStatusOptMissing));
             EXPECT_TRUE(Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled());
             EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
         }},
        {"联运参数配置 closed without writing changes nothing",
         [&] { TypeInto(Find<QLineEdit>(form, "EditLoginJSkin"), "Mine.JSkin"); },
         [&] { Click(Find<QPushButton>(form, "ButtonBuildExtraOpt")); }, ModalWatch::Close,
         [&](const Modal&) {
             EXPECT_EQ(Find<QLineEdit>(form, "EditLoginJSkin")->text(), "Mine.JSkin");
             EXPECT_TRUE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
         }},
    };
    RunRows(rows);
}

} // namespace
} // namespace launchsmith
