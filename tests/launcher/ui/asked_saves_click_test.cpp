// Saves the operator asks for, in both editions, while the files they write are also edited by hand:
// each command is clicked through the real window, with the real question boxes answered.
#include "common/form_merge.h"
#include "common/ini_file.h"
#include "common/opt_info.h"
#include "common/paths.h"
#include "common/salted_text.h"
#include "launcher/cocos/ui/new_cocos_pc_form.h"
#include "launcher/configurator/new_pc_model.h"
#include "launcher/configurator/own_files.h"
#include "launcher/configurator/ui/file_rules_dlg.h"
#include "launcher/configurator/ui/new_pc_form.h"
#include "launcher/configurator/ui/write_juhe_params.h"
#include "launcher/constants.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/ui/click_harness.h"
#include "tests/support/key_on_modal.h"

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

std::string ClosedUrl()
{
    return "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
}

// A plain set-up whose every value the page needs is in Config.ini.
fs::path PlainFolder(const char* name, const std::string& listUrl = "http://h.example/lists/L1.txt")
{
    const fs::path dir = fixtures::FreshTempDir(name);
    fixtures::WriteBytes(dir / "Config.ini",
                         "[Setup]\r\nUpdateBaseUrl=" + ClosedUrl() +
                             "\r\n[PlainSetup]\r\nGameName=Old\r\nHomeHost=h.example\r\n"
                             "GameListUrl1=" +
                             listUrl + "\r\nGameListUrl2=http://h.example/lists/L2.txt\r\nListKey=" +
                             common::EncodeSaltedText("Key-1") + "\r\nGameId=12\r\nStartDate=2025-01-01\r\n");
    return dir;
}

std::unique_ptr<testsupport::PcWindow> OpenPc(const fs::path& dir)
{
    ModalWatch startBox;
    auto window = std::make_unique<testsupport::PcWindow>(dir);
    EXPECT_FALSE(startBox.Seen()) << startBox.Result().text.toStdString();
    window->form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window->form));
    return window;
}

// Clicks `save`, which asks before it writes over `file`, and answers `answer`; on "是" waits for the
// box that follows and gives its text in `next`.
void AnswerOverwrite(QAbstractButton* save, const fs::path& file, QMessageBox::StandardButton answer,
                     QString* next = nullptr)
{
    std::unique_ptr<ModalWatch> said;
    ModalWatch asked([&](QWidget* box) {
        if (answer == QMessageBox::Yes)
            said = std::make_unique<ModalWatch>();
        ModalWatch::Press(answer)(box);
    });
    Click(save);
    ASSERT_TRUE(WaitUntil([&] { return asked.Seen() && (answer != QMessageBox::Yes || (said && said->Seen())); }));
    EXPECT_EQ(asked.Result().text.toStdString(), common::OverwriteQuestion(file));
    if (said && next)
        *next = said->Result().text;
    if (!said)
        Pump(50);
}

std::string IniValue(const fs::path& file, const char* section, const char* key)
{
    common::IniFile ini;
    EXPECT_TRUE(ini.Load(file));
    return ini.ReadString(section, key, "<none>");
}

// The operator's editor writes these values into Config.ini.
void EditByHand(const fs::path& file, std::initializer_list<std::array<const char*, 3>> values)
{
    common::IniFile ini;
    ASSERT_TRUE(ini.Load(file));
    for (const auto& [section, key, value] : values)
        ini.WriteString(section, key, value);
    ASSERT_TRUE(common::SaveFileAtomic(file, ini.ToBytes()));
}

// Only the game name is changed on the page; the operator's editor changed other keys of
// [PlainSetup] (and, in one case, the same ones) meanwhile. Both ways to save write the page's
// change into the file as it is now.
TEST(AskedSaves, ThePlainSetUpPageWritesOnlyWhatTheOperatorChangedOnIt)
{
    for (const bool onClose : {false, true}) {
        SCOPED_TRACE(onClose ? "保存 when closing" : "保存配置");
        const fs::path dir = PlainFolder(onClose ? "asked_plain_close" : "asked_plain_click");
        const fs::path config = dir / "Config.ini";
        const std::string keyBefore = IniValue(config, "PlainSetup", "ListKey");
        auto window = OpenPc(dir);
        TNewPCForm& form = window->form;
        EditByHand(config, {{"PlainSetup", "GameId", "34"},
                            {"PlainSetup", "StartDate", "2026-02-03"},
                            {"PlainSetup", "HomeHost", "hand.example"},
                            {"PlainSetup", "GameName", "Hand"},
                            {"Setup", "UpdateBaseUrl", "http://hand.example/up"},
                            {"Setup", "ScreenMinWidth", "900"}});
        TypeInto(Find<QLineEdit>(form, "EditGameName"), S("窗口名"));
        TypeInto(Find<QLineEdit>(form, "EditUpdateUrl"), "http://window.example/up");
        if (onClose) {
            std::unique_ptr<ModalWatch> after;
            ModalWatch asked([&](QWidget* box) {
                after = std::make_unique<ModalWatch>();
                ModalWatch::Press(QMessageBox::Save)(box);
            });
            form.close();
            ASSERT_TRUE(WaitUntil([&] { return asked.Seen(); }));
            Pump(50);
            ASSERT_FALSE(after && after->Seen()) << after->Result().text.toStdString();
            EXPECT_FALSE(form.isVisible());
        } else {
            ModalWatch refusal;
            Click(Find<QPushButton>(form, "ButtonSaveInfo"));
            Pump(50);
            ASSERT_FALSE(refusal.Seen()) << refusal.Result().text.toStdString();
            // The page shows what the file now holds; the status names the values both changed.
            EXPECT_EQ(Find<QLineEdit>(form, "EditGameId")->text(), "34");
            EXPECT_EQ(Find<QLineEdit>(form, "EditHomeHost")->text(), "hand.example");
            EXPECT_EQ(Find<QSpinBox>(form, "SpinEditScreenMinWidth")->value(), 900);
            EXPECT_EQ(Find<QLabel>(form, "StatusPane")->text().toStdString(),
                      common::ReplacedValuesText(config, {"UpdateBaseUrl", "GameName"}));
            EXPECT_EQ(window->State().Inputs.Record().nGameId, 34);
        }
        EXPECT_EQ(IniValue(config, "PlainSetup", "GameName"), "窗口名");
        EXPECT_EQ(IniValue(config, "PlainSetup", "GameId"), "34");
        EXPECT_EQ(IniValue(config, "PlainSetup", "StartDate"), "2026-02-03");
        EXPECT_EQ(IniValue(config, "PlainSetup", "HomeHost"), "hand.example");
        EXPECT_EQ(IniValue(config, "PlainSetup", "ListKey"), keyBefore); // left alone: its bytes stay
        EXPECT_EQ(IniValue(config, "Setup", "UpdateBaseUrl"), "http://window.example/up");
        EXPECT_EQ(IniValue(config, "Setup", "ScreenMinWidth"), "900");
    }
}

// "保存列表" writes the whole list file: over one changed by hand since the window read it only
// after asking; "否" leaves the file as the operator wrote it and the window's edit unsaved.
TEST(AskedSaves, TheListSaveAsksBeforeWritingOverAListEditedByHand)
{
    const fs::path dir = PlainFolder("asked_list_save");
    auto window = OpenPc(dir);
    TNewPCForm& form = window->form;
    const fs::path list = dir / window->State().Lists.ListFileName();
    ASSERT_TRUE(fs::exists(list));
    const std::string hand = common::Utf8ToGbk("[Server]\r\n1=手写|手写服|手写|127.0.0.1|7100|1|\r\n");
    fixtures::WriteBytes(list, hand);
    Find<QTabWidget>(form, "PageControl")->setCurrentIndex(kPagePatch);
    TypeInto(Find<QLineEdit>(form, "EditDownName"), "x");
    QPushButton* save = Find<QPushButton>(form, "ButtonSaveGameList");
    ASSERT_NO_FATAL_FAILURE(AnswerOverwrite(save, list, QMessageBox::No));
    EXPECT_EQ(FileText(list), hand);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(form, "EditDownName")->text(), "x");

    QString said;
    ASSERT_NO_FATAL_FAILURE(AnswerOverwrite(save, list, QMessageBox::Yes, &said));
    EXPECT_TRUE(said.startsWith(S(kMsgListSaved))) << said.toStdString();
    EXPECT_NE(FileText(list), hand);
    EXPECT_FALSE(save->isEnabled());
}

// "资源读取规则" shows the resource lists as the files are when it opens; its "保存" asks before it
// writes over a list changed while it was open, and keeps what was written by hand before.
TEST(AskedSaves, TheFileRulesDialogShowsAndKeepsTheListsAsTheFilesAreNow)
{
    const fs::path dir = PlainFolder("asked_file_rules");
    auto window = OpenPc(dir);
    TNewPCForm& form = window->form;
    fixtures::WriteBytes(dir / "WzlList.txt", "Data\\hand.wzl\r\n");
    QAbstractButton* open = Button(Find<QTabWidget>(form, "PageControl")->widget(kPageSettings), S("资源读取规则"));
    ASSERT_NE(open, nullptr);

    const std::string handMap = "Map\\hand.map\r\n";
    bool answered = false;
    {
        ModalWatch dialog([&](QWidget* w) {
            auto* dlg = qobject_cast<TFrmFileRulesDlg*>(w);
            ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
            EXPECT_EQ(dlg->MemoWzl->toPlainText(), "Data\\hand.wzl");
            fixtures::WriteBytes(dir / "MapList.txt", handMap);
            ModalWatch asked(ModalWatch::Press(QMessageBox::No));
            Click(dlg->ButtonSave);
            ASSERT_TRUE(WaitUntil([&] { return asked.Seen(); }));
            EXPECT_EQ(asked.Result().text.toStdString(), common::OverwriteQuestion(dir / "MapList.txt"));
            Pump(20);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(FileText(dir / "MapList.txt"), handMap);
            EXPECT_FALSE(fs::exists(dir / "JpkList.txt"));
            answered = true;
            dlg->reject();
        });
        Click(open);
        ASSERT_TRUE(WaitUntil([&] { return dialog.Seen(); }));
    }
    ASSERT_TRUE(answered);
    {
        ModalWatch dialog([&](QWidget* w) {
            auto* dlg = qobject_cast<TFrmFileRulesDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->MemoResources_Map->toPlainText(), "Map\\hand.map");
            ModalWatch none;
            Click(dlg->ButtonSave);
            Pump(20);
            EXPECT_FALSE(none.Seen()) << none.Result().text.toStdString();
        });
        Click(open);
        ASSERT_TRUE(WaitUntil([&] { return dialog.Seen(); }));
    }
    EXPECT_EQ(FileText(dir / "WzlList.txt"), "Data\\hand.wzl\r\n");
    EXPECT_EQ(FileText(dir / "MapList.txt"), handMap);
}

// Config.ini could not be read at start-up (a folder stood there): a save is refused while it still
// cannot be read, and once a readable file is there it is read before it is written, so that its
// values stay and no default replaces them.
TEST(AskedSaves, AConfigIniUnreadableAtStartIsReadBeforeItIsWritten)
{
    const fs::path dir = fixtures::FreshTempDir("asked_config_unreadable");
    const fs::path config = dir / "Config.ini";
    fs::create_directories(config);
    auto startBox = std::make_unique<ModalWatch>();
    testsupport::PcWindow window(dir);
    ASSERT_TRUE(startBox->Seen());
    startBox.reset();
    TNewPCForm& form = window.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QAbstractButton* open = Button(Find<QTabWidget>(form, "PageControl")->widget(kPageSettings), S("资源读取规则"));
    ASSERT_NE(open, nullptr);
    auto saveRules = [&](ModalWatch::Answer afterSave) {
        ModalWatch dialog([&](QWidget* w) {
            auto* dlg = qobject_cast<TFrmFileRulesDlg*>(w);
            ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
            ModalWatch box(afterSave);
            Click(dlg->ButtonSave);
            Pump(50);
            if (box.Seen())
                EXPECT_TRUE(box.Result().text.startsWith(S("无法读取 " + config.string() + "（")) &&
                            box.Result().text.endsWith(S("，未保存")))
                    << box.Result().text.toStdString();
            else
                EXPECT_FALSE(afterSave) << "no box said why nothing was saved";
            if (dlg->isVisible())
                dlg->reject();
        });
        Click(open);
        ASSERT_TRUE(WaitUntil([&] { return dialog.Seen(); }));
    };

    saveRules(ModalWatch::Close);
    EXPECT_TRUE(fs::is_directory(config));
    EXPECT_FALSE(fs::exists(dir / "WzlList.txt"));

    fs::remove(config);
    const std::string closed = ClosedUrl();
    fixtures::WriteBytes(config, "[Setup]\r\nUpdateBaseUrl=" + closed + "\r\nBaseDir=/hand/client\r\nScreenMode=7\r\n");
    saveRules({});
    EXPECT_EQ(IniValue(config, "Setup", "BaseDir"), "/hand/client");
    EXPECT_EQ(IniValue(config, "Setup", "ScreenMode"), "7");
    EXPECT_EQ(IniValue(config, "Setup", "UpdateBaseUrl"), closed);
    EXPECT_EQ(window.State().Settings.ClientBaseDir, "/hand/client");
}

// A list address whose file name is one of the program's own files: the list fetched at start-up
// is not written over that file, and the page refuses such an address.
TEST(AskedSaves, AListAddressNamingAProgramFileWritesNothing)
{
    testsupport::FakeUpdateServer server;
    server.Set("/lists/Config.ini", {200, "[Server]\r\n1=甲|乙|丙|127.0.0.1|7000|1|\r\n"});
    const fs::path dir = PlainFolder("asked_own_file_list", server.Url("/lists/Config.ini"));
    const std::string before = FileText(dir / "Config.ini");
    ModalWatch startBox;
    testsupport::PcWindow window(dir, nullptr, /*offline=*/false);
    ASSERT_TRUE(startBox.Seen());
    const std::string refusal = ListFileNameRefusal(window.State(), "Config.ini").value_or("");
    ASSERT_FALSE(refusal.empty());
    EXPECT_EQ(startBox.Result().text.toStdString(), refusal);
    window.form.show();
    QLabel* status = Find<QLabel>(window.form, "StatusPane");
    EXPECT_TRUE(WaitUntil([&] { return status->text().contains(S(refusal)); })) << status->text().toStdString();
    EXPECT_EQ(FileText(dir / "Config.ini"), before);

    TypeInto(Find<QLineEdit>(window.form, "EditGameList1"), "http://h.example/lists/GUI_Config.ini");
    ModalWatch refused;
    Click(Find<QPushButton>(window.form, "ButtonSaveInfo"));
    ASSERT_TRUE(WaitUntil([&] { return refused.Seen(); }));
    EXPECT_EQ(refused.Result().text.toStdString(), ListFileNameRefusal(window.State(), "GUI_Config.ini").value_or("-"));
    EXPECT_EQ(FileText(dir / "Config.ini"), before);
    EXPECT_FALSE(fs::exists(dir / "GUI_Config.ini"));
}

// The page's plain fields as an operator fills them in a folder without them, and a save of it.
void FillPlainPageAndSave(TNewPCForm& form)
{
    TypeInto(Find<QLineEdit>(form, "EditGameName"), "Mine");
    TypeInto(Find<QLineEdit>(form, "EditGameList1"), "http://h.example/lists/L1.txt");
    TypeInto(Find<QLineEdit>(form, "EditGameList2"), "http://h.example/lists/L2.txt");
    TypeInto(Find<QLineEdit>(form, "EditGateLoginKey"), "Key-1");
    ModalWatch refusal;
    Click(Find<QPushButton>(form, "ButtonSaveInfo"));
    Pump(50);
    EXPECT_FALSE(refusal.Seen()) << refusal.Result().text.toStdString();
}

// The first save of the page in a folder without Config.ini, or with one that lacks [PlainSetup],
// names no value as changed outside: nobody touched one. The status says the file was saved.
TEST(AskedSaves, AFirstSaveOfThePlainPageNamesNoValueAsChangedOutside)
{
    for (const char* before : {"", "[Setup]\r\nScreenMinWidth=1100\r\n"}) {
        SCOPED_TRACE(*before ? "[Setup] only" : "no Config.ini");
        const fs::path dir = fixtures::FreshTempDir("asked_first_save");
        const fs::path config = dir / "Config.ini";
        if (*before)
            fixtures::WriteBytes(config, before);
        auto window = OpenPc(dir);
        ASSERT_NO_FATAL_FAILURE(FillPlainPageAndSave(window->form));
        EXPECT_EQ(Find<QLabel>(window->form, "StatusPane")->text().toStdString(),
                  std::string(kStatusConfigSaved) + config.string());
        EXPECT_EQ(IniValue(config, "PlainSetup", "GameName"), "Mine");
        EXPECT_EQ(IniValue(config, "PlainSetup", "GameListUrl2"), "http://h.example/lists/L2.txt");
        EXPECT_EQ(common::DecodeSaltedText(IniValue(config, "PlainSetup", "ListKey")), "Key-1");
        EXPECT_EQ(IniValue(config, "Setup", "ScreenMinWidth"), *before ? "1100" : "1024");
    }
}

// After a save the page and the values in force are what the file holds: a [PlainSetup] line deleted
// by hand shows and acts as its default; a Config.ini deleted since the page was filled is written
// whole from the page.
TEST(AskedSaves, AfterASaveThePlainPageShowsWhatConfigIniHolds)
{
    {
        SCOPED_TRACE("a line deleted by hand");
        const fs::path dir = PlainFolder("asked_plain_deleted_line");
        const fs::path config = dir / "Config.ini";
        auto window = OpenPc(dir);
        std::string text = FileText(config);
        for (const std::string line : {"GameId=12\r\n", "HomeHost=h.example\r\n"}) {
            const std::size_t at = text.find(line);
            ASSERT_NE(at, std::string::npos) << line;
            text.erase(at, line.size());
        }
        ASSERT_TRUE(common::SaveFileAtomic(config, text));
        TypeInto(Find<QLineEdit>(window->form, "EditGameName"), "Mine");
        Click(Find<QPushButton>(window->form, "ButtonSaveInfo"));
        Pump(50);
        EXPECT_EQ(IniValue(config, "PlainSetup", "GameName"), "Mine");
        EXPECT_EQ(IniValue(config, "PlainSetup", "GameId"), "<none>");
        EXPECT_EQ(Find<QLineEdit>(window->form, "EditGameId")->text(), "");
        EXPECT_EQ(Find<QLineEdit>(window->form, "EditHomeHost")->text(), "");
        EXPECT_EQ(window->State().Inputs.Record().nGameId, 0);
        EXPECT_EQ(window->State().Inputs.Record().sSdkHost, "");
        EXPECT_EQ(Find<QLabel>(window->form, "StatusPane")->text().toStdString(),
                  std::string(kStatusConfigSaved) + config.string());
    }
    {
        SCOPED_TRACE("the file deleted");
        const fs::path dir = PlainFolder("asked_plain_deleted_file");
        const fs::path config = dir / "Config.ini";
        auto window = OpenPc(dir);
        fs::remove(config);
        TypeInto(Find<QLineEdit>(window->form, "EditGameName"), "Mine");
        Click(Find<QPushButton>(window->form, "ButtonSaveInfo"));
        Pump(50);
        EXPECT_EQ(IniValue(config, "PlainSetup", "GameName"), "Mine");
        EXPECT_EQ(IniValue(config, "PlainSetup", "HomeHost"), "h.example");
        EXPECT_EQ(IniValue(config, "PlainSetup", "GameListUrl1"), "http://h.example/lists/L1.txt");
        EXPECT_EQ(IniValue(config, "PlainSetup", "GameListUrl2"), "http://h.example/lists/L2.txt");
        EXPECT_EQ(common::DecodeSaltedText(IniValue(config, "PlainSetup", "ListKey")), "Key-1");
        EXPECT_EQ(IniValue(config, "PlainSetup", "GameId"), "12");
        EXPECT_EQ(IniValue(config, "PlainSetup", "StartDate"), "2025-01-01");
        EXPECT_EQ(Find<QLabel>(window->form, "StatusPane")->text().toStdString(),
                  std::string(kStatusConfigSaved) + config.string());
    }
}

// The page's checks look at what the save would leave in the file: a value emptied by hand while the
// operator changed only the game name refuses the save, and nothing is written.
TEST(AskedSaves, ThePlainPageChecksTheValuesTheSaveWouldLeave)
{
    const struct {
        const char* section;
        const char* key;
        std::string_view refusal;
    } cases[] = {
        {"PlainSetup", "GameListUrl2", "备用列表不能为空！"},
        {"Setup", "WClientPass", "微端密码不能为空！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const fs::path dir = PlainFolder("asked_plain_checks");
        const fs::path config = dir / "Config.ini";
        auto window = OpenPc(dir);
        EditByHand(config, {{c.section, c.key, ""}});
        const std::string hand = FileText(config);
        TypeInto(Find<QLineEdit>(window->form, "EditGameName"), "Mine");
        ModalWatch refusal;
        Click(Find<QPushButton>(window->form, "ButtonSaveInfo"));
        ASSERT_TRUE(WaitUntil([&] { return refusal.Seen(); }));
        EXPECT_EQ(refusal.Result().text.toStdString(), c.refusal);
        EXPECT_EQ(FileText(config), hand);
        EXPECT_TRUE(Find<QPushButton>(window->form, "ButtonSaveInfo")->isEnabled());
    }
}

// Each save's status tells that save: one that replaced a value changed outside names it, the next
// that replaced none no longer does.
TEST(AskedSaves, EachSaveOfThePlainPageTellsItsOwnResult)
{
    const fs::path dir = PlainFolder("asked_plain_status");
    const fs::path config = dir / "Config.ini";
    auto window = OpenPc(dir);
    QLabel* status = Find<QLabel>(window->form, "StatusPane");
    EditByHand(config, {{"PlainSetup", "GameName", "Hand"}});
    TypeInto(Find<QLineEdit>(window->form, "EditGameName"), "Mine");
    Click(Find<QPushButton>(window->form, "ButtonSaveInfo"));
    Pump(50);
    EXPECT_EQ(status->text().toStdString(), common::ReplacedValuesText(config, {"GameName"}));
    TypeInto(Find<QLineEdit>(window->form, "EditGameId"), "13");
    Click(Find<QPushButton>(window->form, "ButtonSaveInfo"));
    Pump(50);
    EXPECT_EQ(status->text().toStdString(), std::string(kStatusConfigSaved) + config.string());
    EXPECT_EQ(IniValue(config, "PlainSetup", "GameId"), "13");
}

// --- the Cocos edition ---

std::unique_ptr<testsupport::CocosWindow> OpenCocos(const fs::path& dir)
{
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nUpdateBaseUrl=" + ClosedUrl() + "\r\n");
    EXPECT_TRUE(common::WriteOptJson(dir / "Opt.txt", Json {{"channel", 6},
                                                            {"signkey", "form-key"},
                                                            {"gamename", "测试服"},
                                                            {"cpgameid", "88"},
                                                            {"sdkAppid", "id"},
                                                            {"sdkAppkey", "key"},
                                                            {"modlist", ClosedUrl() + "/list-new-dev/modlist"},
                                                            {"modlistPlanB", ClosedUrl() + "/b"},
                                                            {"extraParams", Json::object()}}));
    ModalWatch startBox;
    auto window = std::make_unique<testsupport::CocosWindow>(dir);
    EXPECT_FALSE(startBox.Seen()) << startBox.Result().text.toStdString();
    window->form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window->form));
    Find<QTabWidget>(window->form, "PageControl")->setCurrentIndex(1);
    return window;
}

// The list tab's save writes only the values changed on the tab into GameSettings.txt as it is
// now: a refresh time changed by hand and lines of no known key or section stay, and GameList.txt
// is written from what is then in force.
TEST(AskedSaves, TheCocosListTabWritesOnlyWhatTheOperatorChangedOnIt)
{
    const fs::path dir = fixtures::FreshTempDir("asked_cocos_settings");
    const auto settingsText = [](const char* refresh, const char* home) {
        return common::Utf8ToGbk(std::string("[Setup]\r\n官方首页=") + home +
                                 "\r\n公告地址=http://n.example\r\n客户服务=http://c.example\r\n刷新速度=" + refresh +
                                 "\r\n;时间秒\r\n自动刷新=0\r\n手写的键=留下\r\n[其他]\r\nx=1\r\n");
    };
    fixtures::WriteBytes(dir / "GameSettings.txt", settingsText("360", "http://h.example"));
    auto window = OpenCocos(dir);
    TNewCocosPCForm& form = window->form;
    fixtures::WriteBytes(dir / "GameSettings.txt", settingsText("600", "http://hand.example"));
    TypeInto(Find<QLineEdit>(form, "EditNotIces"), "http://window.example/n");
    TypeInto(Find<QLineEdit>(form, "EditHome"), "http://window.example/h");
    TypeInto(Find<QLineEdit>(form, "EditAutoSelection"), "G|S"); // a key the file lacks
    ModalWatch said;
    Click(Find<QPushButton>(form, "ButtonSaveUpgradeSettings"));
    ASSERT_TRUE(WaitUntil([&] { return said.Seen(); }));
    EXPECT_TRUE(said.Result().text.startsWith(S(kCocosMsgListSettingsSaved))) << said.Result().text.toStdString();
    const std::string settings = common::GbkToUtf8(FileText(dir / "GameSettings.txt"));
    for (const char* line :
         {"[Setup]\r\n官方首页=http://window.example/h\r\n公告地址=http://window.example/n\r\n",
          "\r\n刷新速度=600\r\n;时间秒\r\n自动刷新=0\r\n手写的键=留下\r\n[其他]\r\nx=1\r\n自动选择游戏区=G|S\r\n"})
        EXPECT_NE(settings.find(line), std::string::npos) << line << "\n" << settings;
    const std::string list = common::GbkToUtf8(FileText(dir / "GameList.txt"));
    EXPECT_NE(list.find("刷新速度=600\r\n"), std::string::npos) << list;
    EXPECT_NE(list.find("官方首页=http://window.example/h\r\n"), std::string::npos) << list;
    EXPECT_EQ(Find<QSpinBox>(form, "SpinEditRefreshTime")->value(), 600);
    EXPECT_EQ(Find<QLabel>(form, "RzStatusPane1")->text().toStdString(),
              common::ReplacedValuesText(dir / "GameSettings.txt", {"官方首页"}));
}

// GameList.txt is written whole: over one changed by hand since the window started, only after
// asking; "否" writes nothing and keeps the tab's edits unsaved.
TEST(AskedSaves, TheCocosListTabAsksBeforeWritingOverAListEditedByHand)
{
    const fs::path dir = fixtures::FreshTempDir("asked_cocos_list");
    fixtures::WriteBytes(dir / "GameList.txt", "[Setup]\r\n");
    auto window = OpenCocos(dir);
    TNewCocosPCForm& form = window->form;
    const std::string hand = common::Utf8ToGbk("[Setup]\r\n官方首页=http://hand.example\r\n");
    fixtures::WriteBytes(dir / "GameList.txt", hand);
    const std::string settings = FileText(dir / "GameSettings.txt");
    const std::string config = FileText(dir / "Config.ini");
    TypeInto(Find<QLineEdit>(form, "EditHome"), "http://window.example/h");
    QPushButton* save = Find<QPushButton>(form, "ButtonSaveUpgradeSettings");
    ASSERT_NO_FATAL_FAILURE(AnswerOverwrite(save, dir / "GameList.txt", QMessageBox::No));
    EXPECT_EQ(FileText(dir / "GameList.txt"), hand);
    EXPECT_EQ(FileText(dir / "GameSettings.txt"), settings);
    EXPECT_EQ(FileText(dir / "Config.ini"), config);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(form, "EditHome")->text(), "http://window.example/h");

    ASSERT_NO_FATAL_FAILURE(AnswerOverwrite(save, dir / "GameList.txt", QMessageBox::Yes));
    EXPECT_NE(FileText(dir / "GameList.txt").find("http://window.example/h"), std::string::npos);
    EXPECT_FALSE(save->isEnabled());
}

// The launcher tab's save keeps a value changed by hand in Config.ini and shows it from then on, so
// that a later save does not write the tab's old value over it.
TEST(AskedSaves, TheCocosLauncherTabShowsAndKeepsAValueChangedByHand)
{
    const fs::path dir = fixtures::FreshTempDir("asked_cocos_launcher");
    auto window = OpenCocos(dir);
    TNewCocosPCForm& form = window->form;
    Find<QTabWidget>(form, "PageControl")->setCurrentIndex(0);
    EditByHand(dir / "Config.ini", {{"Setup", "ScreenMinWidth", "900"}});
    auto stepUpAndSave = [&] {
        QSpinBox* count = Find<QSpinBox>(form, "SpinEditClientMaxCount");
        count->setFocus();
        QTest::keyClick(count, count->value() < count->maximum() ? Qt::Key_Up : Qt::Key_Down);
        ModalWatch box;
        Click(Find<QPushButton>(form, "ButtonSaveInfo"));
        Pump(50);
        EXPECT_FALSE(box.Seen()) << box.Result().text.toStdString();
    };
    stepUpAndSave();
    EXPECT_EQ(Find<QSpinBox>(form, "SpinEditScreenMinWidth")->value(), 900);
    EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
    stepUpAndSave();
    EXPECT_EQ(IniValue(dir / "Config.ini", "Setup", "ScreenMinWidth"), "900");
}

// "联运参数配置" writes only what was changed in it into Opt.txt as it is now: a game name changed
// by hand while the dialog is open stays, the game id typed in the dialog is written, and the
// dialog then shows what the file holds.
TEST(AskedSaves, TheJointParametersDialogWritesOnlyWhatTheOperatorChangedInIt)
{
    const fs::path dir = fixtures::FreshTempDir("asked_juhe");
    auto window = OpenCocos(dir);
    const fs::path opt = dir / "Opt.txt";
    bool answered = false;
    ModalWatch dialog([&](QWidget* w) {
        auto* dlg = qobject_cast<TFrmWriteJuheParams*>(w);
        ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
        common::OptJson hand = common::ReadOptJson(opt);
        ASSERT_TRUE(hand);
        hand.json["gamename"] = "手改的名字";
        hand.json["sdkAppid"] = "hand-id";
        ASSERT_TRUE(common::WriteOptJson(opt, hand.json));
        TypeInto(dlg->RzEditExtraGameID, "77");
        ModalWatch said;
        Click(Button(dlg, S("写入联运配置(Opt.txt)")));
        ASSERT_TRUE(WaitUntil([&] { return said.Seen(); }));
        EXPECT_EQ(said.Result().text.toStdString(), "联运配置已写入Opt.txt！");
        EXPECT_EQ(dlg->RzEditAppName->text(), S("手改的名字"));
        answered = true;
        dlg->reject();
    });
    Click(Find<QPushButton>(window->form, "ButtonBuildExtraOpt"));
    ASSERT_TRUE(WaitUntil([&] { return dialog.Seen(); }));
    ASSERT_TRUE(answered);
    const common::OptJson saved = common::ReadOptJson(opt);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.json.value("gamename", ""), "手改的名字");
    EXPECT_EQ(saved.json.value("sdkAppid", ""), "hand-id");
    EXPECT_EQ(saved.json["extraParams"].value("gameid", ""), "77");
}

// --- keys on the overwrite question, both editions ---

// Watches for the overwrite question: presses `key` on it as the operator does, and closes (and
// records) any box that follows it.
struct KeyOnOverwrite {
    explicit KeyOnOverwrite(Qt::Key key)
        : asked([this, key](QWidget* box) {
              after = std::make_unique<ModalWatch>();
              testsupport::KeyOnModal(box, key);
          })
    {}
    std::unique_ptr<ModalWatch> after;
    ModalWatch asked;
};

// A window open on a folder; `keep` holds it.
struct OpenWindow {
    std::shared_ptr<void> keep;
    QWidget* form = nullptr;
    fs::path dir;
    fs::path list; // the list file its list save writes whole
};

// The window, changed so that the save has something to write.
OpenWindow PcWithAnEdit(bool sdk)
{
    const fs::path dir = PlainFolder(sdk ? "asked_keys_sdk" : "asked_keys_plain");
    if (sdk) {
        EXPECT_TRUE(testsupport::WriteSdkParams(dir, ClosedUrl() + "/list-new-dev"));
    }
    std::shared_ptr<testsupport::PcWindow> window = OpenPc(dir);
    Find<QTabWidget>(window->form, "PageControl")->setCurrentIndex(sdk ? kPageSdk : kPagePatch);
    TypeInto(Find<QLineEdit>(window->form, sdk ? "EditHome" : "EditDownName"), sdk ? "http://window.example/h" : "x");
    return {window, &window->form, dir, dir / window->State().Lists.ListFileName()};
}

OpenWindow CocosWithAnEdit()
{
    const fs::path dir = fixtures::FreshTempDir("asked_keys_cocos");
    fixtures::WriteBytes(dir / "GameList.txt", "[Setup]\r\n");
    std::shared_ptr<testsupport::CocosWindow> window = OpenCocos(dir);
    TypeInto(Find<QLineEdit>(window->form, "EditHome"), "http://window.example/h");
    return {window, &window->form, dir, dir / "GameList.txt"};
}

using SaveStep = std::function<void(QWidget* form, const std::function<void()>& editByHand,
                                    std::unique_ptr<KeyOnOverwrite>& question, Qt::Key key)>;

SaveStep ClickSave(const char* button)
{
    return [button](QWidget* form, const std::function<void()>& editByHand, std::unique_ptr<KeyOnOverwrite>& question,
                    Qt::Key key) {
        editByHand();
        question = std::make_unique<KeyOnOverwrite>(key);
        Click(Find<QPushButton>(*form, button));
    };
}

// The close asks save / discard / cancel first; its "保存" brings the overwrite question.
void CloseAndSave(QWidget* form, const std::function<void()>& editByHand, std::unique_ptr<KeyOnOverwrite>& question,
                  Qt::Key key)
{
    editByHand();
    ModalWatch saveChanges([&](QWidget* box) {
        question = std::make_unique<KeyOnOverwrite>(key);
        ModalWatch::Press(QMessageBox::Save)(box);
    });
    form->close();
    ASSERT_TRUE(saveChanges.Seen());
    EXPECT_EQ(saveChanges.Result().text.toStdString(), kMsgSaveBeforeClose);
}

// "资源读取规则" reads the list files when it opens; they are edited by hand while it is open.
void FileRulesSave(QWidget* form, const std::function<void()>& editByHand, std::unique_ptr<KeyOnOverwrite>& question,
                   Qt::Key key)
{
    QAbstractButton* open = Button(Find<QTabWidget>(*form, "PageControl")->widget(kPageSettings), S("资源读取规则"));
    ASSERT_NE(open, nullptr);
    bool stayed = false;
    ModalWatch dialog([&](QWidget* w) {
        auto* dlg = qobject_cast<TFrmFileRulesDlg*>(w);
        ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
        editByHand();
        question = std::make_unique<KeyOnOverwrite>(key);
        Click(dlg->ButtonSave);
        stayed = dlg->isVisible();
        if (stayed)
            dlg->reject();
    });
    Click(open);
    ASSERT_TRUE(dialog.Seen());
    EXPECT_TRUE(stayed) << "the dialog closed as after a save";
}

// "是" of "… 已在本程序之外被修改。覆盖它吗？" writes over what the operator wrote by hand: Enter
// (either key) and Escape on the question leave the file byte for byte and say nothing more; a
// window that was closing stays open with its edits.
TEST(AskedSaves, EnterOrEscapeOnTheOverwriteQuestionWritesNothing)
{
    const std::string serversByHand = common::Utf8ToGbk("[Server]\r\n1=手写|手写服|手写|127.0.0.1|7100|1|\r\n");
    const std::string cocosByHand = common::Utf8ToGbk("[Setup]\r\n官方首页=http://hand.example\r\n");
    const struct {
        const char* name;
        std::function<OpenWindow()> open;
        const char* file; // the file the save writes whole ("": the window's list file)
        std::string hand; // what the operator's editor writes into it
        SaveStep save;
        bool close = false;
    } cases[] = {
        {"LaunchSmith, 保存列表", [] { return PcWithAnEdit(false); }, "", serversByHand,
         ClickSave("ButtonSaveGameList")},
        {"LaunchSmith SDK set-up, 保存配置", [] { return PcWithAnEdit(true); }, "", serversByHand,
         ClickSave("ButtonSaveUpgradeSettings")},
        {"LaunchSmith, close and 保存", [] { return PcWithAnEdit(false); }, "", serversByHand, CloseAndSave, true},
        {"LaunchSmith, 资源读取规则 and 保存", [] { return PcWithAnEdit(false); }, "MapList.txt", "Map\\hand.map\r\n",
         FileRulesSave},
        {"LaunchSmithCocos list tab, 保存", CocosWithAnEdit, "", cocosByHand, ClickSave("ButtonSaveUpgradeSettings")},
        {"LaunchSmithCocos, close and 保存", CocosWithAnEdit, "", cocosByHand, CloseAndSave, true},
    };
    for (const auto& c : cases) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            SCOPED_TRACE(std::string(c.name) + ", key " + std::to_string(key));
            const OpenWindow window = c.open();
            ASSERT_NE(window.form, nullptr);
            const fs::path file = *c.file ? window.dir / c.file : window.list;
            std::unique_ptr<KeyOnOverwrite> question;
            c.save(
                window.form, [&] { fixtures::WriteBytes(file, c.hand); }, question, key);
            ASSERT_NE(question, nullptr);
            ASSERT_TRUE(question->asked.Seen()) << "no question";
            EXPECT_EQ(question->asked.Result().text.toStdString(), common::OverwriteQuestion(file));
            EXPECT_TRUE(FileText(file) == c.hand) << file << " was written over";
            ASSERT_NE(question->after, nullptr);
            EXPECT_FALSE(question->after->Seen()) << question->after->Result().text.toStdString();
            if (c.close) {
                EXPECT_TRUE(window.form->isVisible());
            }
        }
    }
}

// "资源读取规则" finds its packages listed under another resource folder than its own: "是" of
// "是否需要自动将【…】替换为【…】？？？" replaces that folder in every package name, which "保存"
// then writes. Enter or Escape on the question keep the names: the save writes JpkList.txt as the
// operator wrote it.
TEST(AskedSaves, EnterOrEscapeOnTheResourceFolderQuestionKeepsThePackageNames)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE("key " + std::to_string(key));
        const fs::path dir = PlainFolder("asked_keys_folder");
        const fs::path client = dir / "client";
        EditByHand(dir / "Config.ini", {{"Setup", "BaseDir", client.c_str()}});
        const std::string hand = (client / "Res2" / "Data" / "a.jpk").string() + "|p1\r\n";
        fixtures::WriteBytes(dir / "JpkList.txt", hand);
        auto window = OpenPc(dir);
        QAbstractButton* open =
            Button(Find<QTabWidget>(window->form, "PageControl")->widget(kPageSettings), S("资源读取规则"));
        ASSERT_NE(open, nullptr);
        std::unique_ptr<ModalWatch> dialog;
        ModalWatch asked([&](QWidget* box) {
            dialog = std::make_unique<ModalWatch>([&](QWidget* w) {
                auto* dlg = qobject_cast<TFrmFileRulesDlg*>(w);
                ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
                ModalWatch none;
                Click(dlg->ButtonSave);
                Pump(20);
                EXPECT_FALSE(none.Seen()) << none.Result().text.toStdString();
            });
            testsupport::KeyOnModal(box, key);
        });
        Click(open);
        ASSERT_TRUE(asked.Seen()) << "no question";
        EXPECT_EQ(asked.Result().text.toStdString(), ReplaceResourceFolderQuestion("Res2", kDefaultResourcesDir));
        ASSERT_TRUE(dialog && dialog->Seen());
        EXPECT_EQ(FileText(dir / "JpkList.txt"), hand);
    }
}

} // namespace
} // namespace launchsmith
