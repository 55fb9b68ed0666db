// The server window, the settings dialog, the resource list viewer and the security window,
// offscreen, driven through their actions and buttons with scripted boxes.
#include "resource_server/ui/config_form.h"
#include "resource_server/ui/file_rules_dlg.h"
#include "resource_server/ui/main_form.h"
#include "resource_server/ui/packet_rule_form.h"
#include "resource_server/ui/qt_text.h"

#include "common/form_merge.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/system_error_words.h"
#include "common/text_codec.h"
#include "common/ui/elided_label.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/resource_server/controller_fakes.h"
#include "tests/support/right_button.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QMouseEvent>
#include <QTest>

#include <cerrno>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace fs = std::filesystem;

namespace microdepot {
namespace {

using namespace microdepot::testing;

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fixtures::FreshTempDir("main_form");
        fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nPort=8800\r\nCount=1\r\nWClientDir=Resources\r\n");
    }
    TServerDeps Deps()
    {
        TServerDeps d;
        d.WorkDir = dir;
        d.TickMs = [this] { return now; };
        d.MakeService = [this](const TServerConfig&, TMainLog&) {
            return std::make_unique<FakeService>(service, nullptr);
        };
        d.MakeLoader = [this](TGameLib::TOptions) { return std::make_unique<FakeLoader>(loader, nullptr); };
        return d;
    }
    void Tick(TMainForm& form)
    {
        now += TServerController::kRefreshMs;
        form.Controller().Update();
    }
    // The window shown (its dialogs open without a loop of their own) and serving.
    void ShowServing(TMainForm& form)
    {
        form.ShowModal = [](QDialog& dialog) { dialog.show(); };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.Start();
        loader.FinishLoad(100);
        Tick(form);
        ASSERT_TRUE(service.running);
    }
    QString Memo(TMainForm& form) { return form.MemoLog->toPlainText(); }

    fs::path dir;
    uint64_t now = 5000;
    ServiceState service;
    LoaderState loader;
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
};

TEST_F(MainFormTest, MenuCommandsDriveTheService)
{
    TIPAddrFilter filter(dir);
    TMainForm form(Deps(), &filter, prompter);
    form.Start();
    EXPECT_EQ(form.windowTitle(), Q("583微端服务 (Resources)"));
    EXPECT_EQ(form.Panels[kPanelPort]->text(), Q("[-]"));
    EXPECT_EQ(form.Panels[kPanelLoaded]->text(), Q("启动中"));
    Tick(form);
    EXPECT_TRUE(Memo(form).contains(Q("程序名称:微端服务(IIS+HTTP)")));

    loader.FinishLoad(100);
    Tick(form);
    EXPECT_EQ(service.opens, 1);
    EXPECT_EQ(form.Panels[kPanelPort]->text(), "8800");
    EXPECT_EQ(form.Panels[kPanelLoaded]->text(), "100 B");

    form.N6->trigger();
    form.N6->trigger();
    Tick(form);
    EXPECT_FALSE(service.running);
    EXPECT_EQ(Memo(form).count(Q("微端服务器已停止..")), 1);
    EXPECT_EQ(form.Panels[kPanelPort]->text(), "----");

    form.N5->trigger();
    EXPECT_TRUE(service.running);
    EXPECT_EQ(service.opens, 2);

    form.N9->trigger();
    EXPECT_FALSE(service.running);
    EXPECT_EQ(loader.loads, 2);
    loader.FinishLoad(200);
    Tick(form);
    EXPECT_TRUE(service.running);

    form.N8->trigger();
    Tick(form);
    EXPECT_FALSE(service.running);
    EXPECT_EQ(loader.clears, 1);
    EXPECT_EQ(form.Panels[kPanelLabel]->text(), Q("微端服务器停止，卸载资源完毕...."));

    form.N12->trigger();
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].caption, "关于");

    // A double click on the memo clears it.
    ASSERT_FALSE(Memo(form).isEmpty());
    QPointF at(5, 5);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, form.MemoLog->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.MemoLog->viewport(), &dbl);
    EXPECT_TRUE(Memo(form).isEmpty());
}

// The unload notice is longer than the last pane of the status bar is wide: the pane cuts it with
// "…" in the window, which keeps its size, and its tooltip holds the whole notice.
TEST_F(MainFormTest, AStatusLongerThanItsPaneIsCutAndItsTooltipHoldsTheWhole)
{
    TMainForm form(Deps(), nullptr, prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Start();
    loader.FinishLoad(100);
    Tick(form);
    const QSize size = form.size();
    form.N8->trigger();
    Tick(form);

    common::TElidedLabel* pane = form.Panels[kPanelLabel];
    const QString whole = Q("微端服务器停止，卸载资源完毕....");
    ASSERT_EQ(pane->text(), whole);
    EXPECT_EQ(pane->toolTip(), whole);
    ASSERT_GT(pane->fontMetrics().horizontalAdvance(whole), pane->contentsRect().width()) << "the pane fits it";
    const QString shown = pane->ShownText();
    EXPECT_TRUE(shown.startsWith(Q("微端服务器"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(pane->fontMetrics().horizontalAdvance(shown), pane->contentsRect().width());
    EXPECT_EQ(form.size(), size);
}

TEST_F(MainFormTest, ExitClosesTheWindowAndShutsDown)
{
    TMainForm form(Deps(), nullptr, prompter);
    form.show();
    form.Start();
    ASSERT_TRUE(form.isVisible());
    form.N11->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(service.destroyed);
    EXPECT_FALSE(form.Controller().Running());
}

TEST_F(MainFormTest, SettingsOpenFromTheMenuAndARefusedSaveKeepsTheDialogOpen)
{
    TMainForm form(Deps(), nullptr, prompter);
    form.Start();
    bool shown = false;
    form.ShowModal = [&](QDialog& dialog) {
        auto* config = qobject_cast<TFormConfig*>(&dialog);
        ASSERT_NE(config, nullptr);
        shown = true;
        EXPECT_EQ(config->EditServerPort->value(), 8800);
        EXPECT_FALSE(config->ButtonSave->isEnabled());
        // Changing the port marks the dialog modified; saving with no root folder is refused.
        config->EditServerPort->setValue(9000);
        EXPECT_TRUE(config->ButtonSave->isEnabled());
        config->ButtonSave->click();
        EXPECT_NE(config->result(), QDialog::Accepted);
        // The viewer waits for a save.
        config->Button7->click();
    };
    form.N4->trigger();
    ASSERT_TRUE(shown);
    ASSERT_EQ(prompter->messages.size(), 2u);
    EXPECT_EQ(prompter->messages[0].text, "岚岐目录不存在...");
    EXPECT_EQ(prompter->messages[1].text, "配置有更改请先保存！");
    EXPECT_EQ(form.Controller().Config().Port, 8800);
    std::string ini = *common::ReadWholeFile(dir / "Config.ini");
    EXPECT_EQ(ini.find("9000"), std::string::npos);
}

TEST_F(MainFormTest, SettingsSaveReachesTheController)
{
    fs::create_directories(dir / "Game");
    TMainForm form(Deps(), nullptr, prompter);
    form.Start();
    QPoint viewerAt(-1, -1);
    form.ShowModal = [&](QDialog& dialog) {
        if (qobject_cast<TFrmFileRulesDlg*>(&dialog)) {
            viewerAt = dialog.pos();
            return;
        }
        auto* config = qobject_cast<TFormConfig*>(&dialog);
        ASSERT_NE(config, nullptr);
        // "资源读取" opens the viewer where the dialog is.
        config->move(300, 40);
        config->Button7->click();
        EXPECT_EQ(viewerAt, QPoint(300, 40));
        prompter->folders.push_back((dir / "Game").string() + "/");
        config->ButtonSelectDir->click();
        EXPECT_EQ(config->EditSearchDir->text().toStdString(), (dir / "Game").string());
        // The port box goes no further than 65535; the password is masked until asked.
        EXPECT_EQ(config->EditServerPort->maximum(), 65535);
        EXPECT_EQ(config->EditServerPort->minimum(), 1);
        EXPECT_EQ(config->EditWClientPass->echoMode(), QLineEdit::Password);
        config->CheckShowPass->setChecked(true);
        EXPECT_EQ(config->EditWClientPass->echoMode(), QLineEdit::Normal);
        config->EditServerPortCount->setValue(2);
        config->ButtonSave->click();
        EXPECT_EQ(config->result(), QDialog::Accepted);
    };
    form.N4->trigger();
    EXPECT_TRUE(prompter->messages.empty());
    EXPECT_EQ(form.Controller().Config().Count, 2);
    EXPECT_EQ(form.Controller().Config().SearchDir, (dir / "Game").string());
}

TEST_F(MainFormTest, SecurityWindowCommandWithAScriptedInput)
{
    TIPAddrFilter filter(dir);
    TMainForm form(Deps(), &filter, prompter);
    form.show();
    form.move(120, 80);
    form.Start();
    bool shown = false;
    form.ShowModal = [&](QDialog& dialog) {
        auto* rules = qobject_cast<TfrmPacketRule*>(&dialog);
        ASSERT_NE(rules, nullptr);
        shown = true;
        // At the window's left edge, 20 pixels below its top (frames included).
        EXPECT_EQ(rules->pos(), form.pos() + QPoint(0, 20));
        EXPECT_EQ(rules->windowTitle(), Q("安全过滤设置"));
        EXPECT_FALSE(rules->btnSave->isEnabled());
        QAction* del = rules->Action("BPOPMENU_DELETE");
        ASSERT_NE(del, nullptr);
        EXPECT_FALSE(del->isEnabled());

        // "当前在线": the service's recent peers, sorted, and again after "刷新(&R)".
        ASSERT_EQ(rules->ListBoxActiveList->count(), 2);
        EXPECT_EQ(rules->ListBoxActiveList->item(0)->text(), "10.0.0.5");
        EXPECT_EQ(rules->ListBoxActiveList->item(1)->text(), "10.0.0.7");
        service.online = {"10.0.0.9"};
        rules->Action("APOPMENU_REFLIST")->trigger();
        ASSERT_EQ(rules->ListBoxActiveList->count(), 1);
        EXPECT_EQ(rules->ListBoxActiveList->item(0)->text(), "10.0.0.9");

        prompter->inputs = {std::string("10.1.2.3"), std::string("300.1.1.1")};
        rules->Action("BPOPMENU_ADD")->trigger();
        rules->Action("BPOPMENU_ADD")->trigger();
        ASSERT_EQ(rules->ListBoxBlockList->count(), 1);
        EXPECT_EQ(rules->ListBoxBlockList->item(0)->text(), "10.1.2.3");

        rules->ListBoxBlockList->setCurrentRow(0);
        EXPECT_TRUE(del->isEnabled());

        prompter->inputs = {std::string("5.5.5.1-5.5.5.9")};
        rules->Action("MenuItem_IPAreaAdd")->trigger();
        EXPECT_EQ(rules->ListBoxIPAreaFilter->count(), 1);
        EXPECT_TRUE(rules->btnSave->isEnabled());
        rules->btnSave->click();
        EXPECT_FALSE(rules->btnSave->isEnabled());
    };
    service.online = {"10.0.0.7", "10.0.0.5"};
    form.S1->trigger();
    ASSERT_TRUE(shown);
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].text, "输入的地址格式错误！");
    EXPECT_TRUE(filter.IsBlockedIP("10.1.2.3"));
    EXPECT_TRUE(filter.IsBlockedIP("5.5.5.5"));
    EXPECT_NE(common::ReadWholeFile(dir / "BlockIPAreaList.txt")->find("5.5.5.1-5.5.5.9"), std::string::npos);
}

// "保存(&S)" in "安全过滤设置" writes both lists back with the lines that block nothing (comments, a
// host name, an empty line) where they were; the lists show the readable lines as written.
TEST_F(MainFormTest, SaveInTheSecurityWindowKeepsEveryLineOfTheFiles)
{
    const std::string blockFile = "# office\r\n127.0.0.3 \r\n\r\nhost.example\r\n\t127.0.0.4\r\n";
    const std::string areaFile = "; ranges\r\n127.0.0.10 - 127.0.0.20\r\nnot a range\r\n";
    fixtures::WriteBytes(dir / kBlockIPListFile, blockFile);
    fixtures::WriteBytes(dir / kBlockIPAreaListFile, areaFile);
    TIPAddrFilter filter(dir);
    ASSERT_TRUE(filter.LoadBlockIPList());
    ASSERT_TRUE(filter.LoadBlockIPAreaList());
    TfrmPacketRule rules(filter, *prompter);
    rules.Open();
    rules.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rules));
    const auto texts = [](QListWidget* box) {
        QStringList t;
        for (int i = 0; i < box->count(); ++i)
            t << box->item(i)->text();
        return t;
    };
    EXPECT_EQ(texts(rules.ListBoxBlockList), (QStringList {"\t127.0.0.4", "127.0.0.3 "}));
    EXPECT_EQ(texts(rules.ListBoxIPAreaFilter), QStringList {"127.0.0.10 - 127.0.0.20"});

    prompter->inputs = {std::string("5.5.5.1-5.5.5.9")};
    rules.Action("MenuItem_IPAreaAdd")->trigger();
    ASSERT_TRUE(rules.btnSave->isEnabled());
    QTest::mouseClick(rules.btnSave, Qt::LeftButton);
    EXPECT_FALSE(rules.btnSave->isEnabled());
    EXPECT_TRUE(prompter->messages.empty());
    EXPECT_EQ(common::ReadWholeFile(dir / kBlockIPListFile), blockFile);
    EXPECT_EQ(common::ReadWholeFile(dir / kBlockIPAreaListFile), areaFile + "5.5.5.1-5.5.5.9\r\n");
    EXPECT_TRUE(filter.IsBlockedIP("127.0.0.3"));
    EXPECT_TRUE(filter.IsBlockedIP("127.0.0.15"));
}

// Opens the menu of `item` in the window's menu bar with the mouse and clicks the item.
void MenuBarClick(TMainForm& form, QAction* item)
{
    auto* menu = qobject_cast<QMenu*>(item->parent());
    ASSERT_NE(menu, nullptr);
    QMenuBar* bar = form.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// The operator adds an address to BlockIPList.txt by hand while the service runs and restarts it
// from the menu: the stop leaves the file as written and the start puts the address in force. A
// second hand edit while "安全过滤设置" is open is read again before its "增加" writes the file:
// the file and the list hold the operator's lines and the new one, in the file's own encoding (a
// UTF-16 file without a mark too).
TEST_F(MainFormTest, HandEditsOfTheBlockListSurviveARestartAndAnAddFromTheWindow)
{
    const std::string before = "10.0.0.3\r\n", after = before + "10.0.0.4\r\n# 手工\r\n",
                      later = after + "10.0.0.5\r\n";
    for (common::TextEncoding encoding : {common::TextEncoding::Gbk, common::TextEncoding::Utf16BeBom}) {
        SCOPED_TRACE(encoding == common::TextEncoding::Gbk ? "GBK" : "UTF-16 without a mark");
        const auto bytes = [encoding](const std::string& text) { return common::EncodeText(text, encoding); };
        const fs::path file = dir / kBlockIPListFile;
        fixtures::WriteBytes(file, bytes(before));
        service = {};
        loader = {};
        TIPAddrFilter filter(dir);
        TMainForm form(Deps(), &filter, prompter);
        ASSERT_NO_FATAL_FAILURE(ShowServing(form));
        EXPECT_TRUE(filter.IsBlockedIP("10.0.0.3"));

        fixtures::WriteBytes(file, bytes(after));
        MenuBarClick(form, form.N6); // "停止服务"
        EXPECT_FALSE(service.running);
        EXPECT_EQ(common::ReadWholeFile(file), bytes(after));
        MenuBarClick(form, form.N5); // "启动服务"
        EXPECT_TRUE(service.running);
        EXPECT_TRUE(filter.IsBlockedIP("10.0.0.4"));

        MenuBarClick(form, form.S1); // "安全过滤"
        auto* rules = form.findChild<TfrmPacketRule*>();
        ASSERT_NE(rules, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(rules));
        ASSERT_EQ(rules->ListBoxBlockList->count(), 2);

        fixtures::WriteBytes(file, bytes(later));
        prompter->inputs = {std::string("10.0.0.6")};
        QListWidget* box = rules->ListBoxBlockList;
        const QPoint at = box->viewport()->mapTo(rules, box->visualItemRect(box->item(0)).center());
        EXPECT_TRUE(testsupport::RightClick(rules->windowHandle(), at, [&](QMenu& open) {
            testsupport::ClickItem(open, rules->Action("BPOPMENU_ADD"));
        }));
        EXPECT_EQ(common::ReadWholeFile(file), bytes(later + "10.0.0.6\r\n"));
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->item(i)->text();
        EXPECT_EQ(shown, (QStringList {"10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6"}));
        EXPECT_TRUE(filter.IsBlockedIP("10.0.0.5"));
        EXPECT_TRUE(prompter->messages.empty());
        Tick(form);
        EXPECT_EQ(Memo(form).count(Q(file.string() + " 已在磁盘上被修改，已重新读取")), 1);
        rules->close();
    }
}

// An address added in "安全过滤设置" while the block list file cannot be read cannot be saved (the
// window says so) and the file stays as it is; once the operator has made it readable again,
// closing the window writes the address into what the file then holds.
TEST_F(MainFormTest, AnEditWhoseSaveFailedIsWrittenAtTheCloseIntoTheFileAsItIsThen)
{
    const fs::path file = dir / kBlockIPListFile;
    fixtures::WriteBytes(file, "");
    const std::uintmax_t huge = (std::uintmax_t(1) << 31) + 1; // larger than any list is read; sparse
    fs::resize_file(file, huge);
    TIPAddrFilter filter(dir);
    TMainForm form(Deps(), &filter, prompter);
    form.ShowModal = [](QDialog& dialog) { dialog.show(); };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Start();
    Tick(form);
    EXPECT_EQ(Memo(form).count(Q("无法读取 " + file.string() + "（")), 1) << Memo(form).toStdString();

    MenuBarClick(form, form.S1);
    auto* rules = form.findChild<TfrmPacketRule*>();
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rules));
    prompter->inputs = {std::string("10.0.0.7")};
    QListWidget* box = rules->ListBoxBlockList;
    EXPECT_TRUE(
        testsupport::RightClick(rules->windowHandle(), box->viewport()->mapTo(rules, QPoint(10, 10)),
                                [&](QMenu& open) { testsupport::ClickItem(open, rules->Action("BPOPMENU_ADD")); }));
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].text, common::UnreadableNotSavedText(file, common::SystemErrorWords(EFBIG)));
    EXPECT_EQ(fs::file_size(file), huge);
    rules->close();

    fixtures::WriteBytes(file, "10.0.0.9\r\n");
    MenuBarClick(form, form.N11); // "退出"
    EXPECT_EQ(common::ReadWholeFile(file), "10.0.0.9\r\n10.0.0.7\r\n");
}

// "增加" in "安全过滤设置" on a UTF-16 block list (no byte-order mark) that a crash left with a
// line of U+0000, NUL padding and a last byte of an odd length: the memo names only those lines, the
// other addresses are listed and block, and the file gets the new address with every damaged byte
// kept as it was.
TEST_F(MainFormTest, AnAddKeepsTheDamagedBytesOfAUtf16BlockList)
{
    const auto le = [](const std::string& text) { return common::EncodeText(text, common::TextEncoding::Utf16LeBom); };
    const std::string lines = "127.0.0.1\r\n" + std::string(1, '\0') + "\r\n10.0.0.1\r\n", padding(4095, '\0');
    const fs::path file = dir / kBlockIPListFile;
    fixtures::WriteBytes(file, le(lines) + padding);
    TIPAddrFilter filter(dir);
    TMainForm form(Deps(), &filter, prompter);
    ASSERT_NO_FATAL_FAILURE(ShowServing(form));
    EXPECT_EQ(Memo(form).count(Q(file.string() + " 第 2、4 行无法识别")), 1) << Memo(form).toStdString();
    EXPECT_TRUE(filter.IsBlockedIP("127.0.0.1"));

    MenuBarClick(form, form.S1);
    auto* rules = form.findChild<TfrmPacketRule*>();
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rules));
    prompter->inputs = {std::string("10.0.0.7")};
    QListWidget* box = rules->ListBoxBlockList;
    EXPECT_TRUE(
        testsupport::RightClick(rules->windowHandle(), box->viewport()->mapTo(rules, QPoint(10, 10)),
                                [&](QMenu& open) { testsupport::ClickItem(open, rules->Action("BPOPMENU_ADD")); }));
    EXPECT_TRUE(prompter->messages.empty());
    EXPECT_EQ(common::ReadWholeFile(file), le(lines + "10.0.0.7\r\n") + padding);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->item(i)->text();
    EXPECT_EQ(shown, (QStringList {"10.0.0.1", "10.0.0.7", "127.0.0.1"})); // the box sorts
    EXPECT_TRUE(filter.IsBlockedIP("10.0.0.7"));
    rules->close();
}

// A block list of binary bytes (no NUL, control bytes and lone CRs and LFs among them) takes no
// "增加" from the window: its lines are no text, so the window names the file and leaves it byte for
// byte as it is. A range list that cannot be read (a folder has its name) is named once in
// the memo, through the start-up and the service's start.
TEST_F(MainFormTest, AnAddLeavesABinaryListAsItIsAndAListThatCannotBeReadIsNamed)
{
    const fs::path file = dir / kBlockIPListFile, areas = dir / kBlockIPAreaListFile;
    std::string binary;
    unsigned seed = 7;
    while (binary.size() < 300) {
        seed = seed * 1103515245u + 12345u;
        const char c = static_cast<char>((seed >> 16) % 255 + 1); // never NUL
        binary += c;
        if (binary.size() % 40 == 13)
            binary += "x\ry";
        if (binary.size() % 40 == 29)
            binary += "x\ny";
    }
    fixtures::WriteBytes(file, binary);
    fs::create_directories(areas);
    TIPAddrFilter filter(dir);
    TMainForm form(Deps(), &filter, prompter);
    ASSERT_NO_FATAL_FAILURE(ShowServing(form));
    const QString unreadable = Q("无法读取 " + areas.string() + "（");
    EXPECT_EQ(Memo(form).count(unreadable), 1) << Memo(form).toStdString();
    EXPECT_TRUE(Memo(form).contains(Q("），未用于过滤")));

    MenuBarClick(form, form.S1);
    auto* rules = form.findChild<TfrmPacketRule*>();
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rules));
    const int shown = rules->ListBoxBlockList->count();
    prompter->inputs = {std::string("10.0.0.6")};
    QListWidget* box = rules->ListBoxBlockList;
    EXPECT_TRUE(
        testsupport::RightClick(rules->windowHandle(), box->viewport()->mapTo(rules, QPoint(10, 10)),
                                [&](QMenu& open) { testsupport::ClickItem(open, rules->Action("BPOPMENU_ADD")); }));
    const std::string refused = file.string() + " 中有无法原样写回的行（不是文本），此修改未执行，文件保持原样";
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].text, refused);
    EXPECT_EQ(common::ReadWholeFile(file), binary);
    EXPECT_EQ(box->count(), shown);
    EXPECT_FALSE(filter.IsBlockedIP("10.0.0.6"));
    rules->close();
    Tick(form);
    EXPECT_EQ(Memo(form).count(Q(refused)), 1);

    MenuBarClick(form, form.N6); // "停止服务"
    MenuBarClick(form, form.N11); // "退出"
    EXPECT_EQ(common::ReadWholeFile(file), binary);
    EXPECT_TRUE(fs::is_directory(areas));
}

// "基本设置" → "保存设置" writes only what the operator changed in the dialog, into Config.ini as it
// is now: a MaxBandwidth edited by hand while the window runs stays; a port edited by hand while the
// dialog is open and changed in the dialog too takes the dialog's value, and the memo names it.
// A Config.ini that is there but cannot be read is not written over.
TEST_F(MainFormTest, SavingTheSettingsKeepsWhatTheOperatorWroteIntoConfigIni)
{
    fs::create_directories(dir / "Game");
    const fs::path config = dir / "Config.ini";
    const std::string start =
        "[Setup]\r\nPort=8800\r\nCount=1\r\nMaxBandwidth=100\r\nSearchDir=" + (dir / "Game").string() +
        "\r\nWClientDir=Resources\r\n";
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "unreadable" : "readable");
        fs::remove_all(config);
        fixtures::WriteBytes(config, start);
        prompter->messages.clear();
        TMainForm form(Deps(), nullptr, prompter);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.Start();
        ASSERT_EQ(form.Controller().Config().MaxBandwidth, 100);
        // By hand, while the window runs.
        const std::string hand =
            "[Setup]\r\nPort=8800\r\nCount=1\r\nMaxBandwidth=250\r\nSearchDir=" + (dir / "Game").string() +
            "\r\nWClientDir=Resources\r\n";
        fixtures::WriteBytes(config, hand);

        bool accepted = false;
        form.ShowModal = [&](QDialog& dialog) {
            auto* settings = qobject_cast<TFormConfig*>(&dialog);
            ASSERT_NE(settings, nullptr);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            EXPECT_EQ(settings->EditMaxBandwidth->value(), 100); // as filled
            settings->EditTitle->selectAll();
            QTest::keyClicks(settings->EditTitle, "Depot");
            fixtures::WriteBytes(config, "[Setup]\r\nPort=9001\r\nCount=1\r\nMaxBandwidth=250\r\nSearchDir=" +
                                             (dir / "Game").string() + "\r\nWClientDir=Resources\r\n");
            settings->EditServerPort->selectAll();
            QTest::keyClicks(settings->EditServerPort, "9002");
            if (unreadable) {
                fs::remove(config);
                fs::create_directories(config);
            }
            QTest::mouseClick(settings->ButtonSave, Qt::LeftButton);
            accepted = dialog.result() == QDialog::Accepted;
            if (!accepted)
                dialog.close();
        };
        MenuBarClick(form, form.N4); // "基本设置(&B)"
        Tick(form);
        if (unreadable) {
            EXPECT_FALSE(accepted);
            ASSERT_EQ(prompter->messages.size(), 1u);
            const std::string text = "无法读取 " + config.string() + "（";
            EXPECT_EQ(prompter->messages[0].text.substr(0, text.size()), text) << prompter->messages[0].text;
            EXPECT_TRUE(fs::is_directory(config));
            EXPECT_EQ(form.Controller().Config().Port, 8800);
            continue;
        }
        EXPECT_TRUE(accepted);
        EXPECT_TRUE(prompter->messages.empty());
        EXPECT_EQ(common::ReadWholeFile(config),
                  "[Setup]\r\nPort=9002\r\nCount=1\r\nMaxBandwidth=250\r\nSearchDir=" + (dir / "Game").string() +
                      "\r\nWClientDir=Resources\r\nTitle=Depot\r\n");
        // Title, which the file never held, is no value changed outside.
        const QStringList lines = Memo(form).split('\n');
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return line.endsWith(
                Q(" " + config.string() + " 中以下值已在本程序之外被修改，已按窗口中的修改写入：Port"));
        })) << Memo(form).toStdString();
        EXPECT_EQ(form.Controller().Config().MaxBandwidth, 250);
        EXPECT_EQ(form.Controller().Config().Port, 9002);
    }
}

// "保存设置" after Config.ini was changed by hand since the window read it: the save tells only
// what is true, and afterwards the settings in force and the dialog are what the file holds.
TEST_F(MainFormTest, SavingTheSettingsTellsAndUsesWhatTheFileHolds)
{
    fs::create_directories(dir / "Game");
    const fs::path config = dir / "Config.ini";
    const std::string setup = "[Setup]\r\nPort=8801\r\nCount=1\r\nSearchDir=" + (dir / "Game").string() + "\r\n";
    const std::string start = setup + "WClientDir=Resources\r\nWClientPass=secret\r\n";
    struct Case {
        const char* name;
        std::function<void()> byHand; // after the start, before the dialog
        std::string refusal; // the box; empty: saved
    } cases[] = {
        // A key deleted by hand is its default from the save on.
        {"WClientPass deleted", [&] { fixtures::WriteBytes(config, setup + "WClientDir=Resources\r\n"); }, ""},
        // Written whole from the window, naming nothing.
        {"Config.ini deleted", [&] { fs::remove(config); }, ""},
        {"a link to nothing",
         [&] {
             fs::remove(config);
             fs::create_symlink(dir / "shared" / "Config.ini", config);
         },
         "无法读取 " + config.string() + "（链接指向的文件不存在），未保存"},
        // The check runs on the root folder the file would name.
        {"SearchDir changed to a folder that is not there",
         [&] {
             fixtures::WriteBytes(config, "[Setup]\r\nPort=8801\r\nSearchDir=" + (dir / "gone").string() +
                                              "\r\nWClientDir=Resources\r\nWClientPass=secret\r\n");
         },
         "岚岐目录不存在..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(config);
        fixtures::WriteBytes(config, start);
        prompter->messages.clear();
        TMainForm form(Deps(), nullptr, prompter);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.Start();
        c.byHand();
        const std::optional<std::string> before = common::ReadWholeFile(config);

        bool accepted = false;
        form.ShowModal = [&](QDialog& dialog) {
            auto* settings = qobject_cast<TFormConfig*>(&dialog);
            ASSERT_NE(settings, nullptr);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            settings->EditTitle->selectAll();
            QTest::keyClicks(settings->EditTitle, "Depot");
            QTest::mouseClick(settings->ButtonSave, Qt::LeftButton);
            accepted = dialog.result() == QDialog::Accepted;
            if (!accepted)
                dialog.close();
        };
        MenuBarClick(form, form.N4);
        Tick(form);
        EXPECT_FALSE(Memo(form).contains(Q("已在本程序之外被修改"))) << Memo(form).toStdString();
        if (!c.refusal.empty()) {
            EXPECT_FALSE(accepted);
            ASSERT_EQ(prompter->messages.size(), 1u);
            EXPECT_EQ(prompter->messages[0].text, c.refusal);
            EXPECT_EQ(common::ReadWholeFile(config), before);
            EXPECT_EQ(fs::is_symlink(config), !before);
            EXPECT_FALSE(fs::exists(dir / "shared"));
            EXPECT_EQ(form.Controller().Config().Title, kDefaultTitle);
            continue;
        }
        EXPECT_TRUE(accepted);
        EXPECT_TRUE(prompter->messages.empty());
        common::IniFile saved;
        ASSERT_TRUE(saved.Load(config));
        const std::string pass = before ? std::string(kDefaultWClientPass) : "secret";
        common::FormValues expected = {{"Title", "Depot"},
                                       {"Port", "8801"},
                                       {"Count", "1"},
                                       {"SearchDir", (dir / "Game").string()},
                                       {"WClientDir", "Resources"}};
        if (!before) {
            expected["WClientPass"] = "secret";
            expected["MaxBandwidth"] = "100";
        }
        EXPECT_EQ(ServerConfigValues(saved), expected);
        EXPECT_EQ(form.Controller().Config().WClientPass, pass);
        EXPECT_EQ(form.Controller().Config().Title, "Depot");
        // The dialog opened again shows it.
        form.ShowModal = [&](QDialog& dialog) {
            auto* settings = qobject_cast<TFormConfig*>(&dialog);
            ASSERT_NE(settings, nullptr);
            EXPECT_EQ(settings->EditWClientPass->text(), Q(pass));
            EXPECT_EQ(settings->EditTitle->text(), "Depot");
            EXPECT_FALSE(settings->ButtonSave->isEnabled());
        };
        MenuBarClick(form, form.N4);
    }
}

// In "安全过滤设置" a right-button drag over a list onto where a delete item of its menu lies
// deletes nothing, in the list or in its file; a right-click and then a click on the item deletes.
TEST_F(MainFormTest, ARightButtonDragOverTheFilterListsDeletesNothing)
{
    TIPAddrFilter filter(dir);
    for (const char* address : {"10.1.2.3", "10.1.2.4"})
        ASSERT_EQ(filter.Add(TBlockList::Permanent, address), TFilterEdit::Done);
    for (const char* range : {"5.5.5.1-5.5.5.9", "6.6.6.1-6.6.6.9"})
        ASSERT_EQ(filter.AddRange(range), TFilterEdit::Done);
    const auto file = [this](std::string_view name) { return common::ReadWholeFile(dir / name).value_or(""); };
    const std::string blockFile = file(kBlockIPListFile), areaFile = file(kBlockIPAreaListFile);
    ASSERT_NE(blockFile.find("10.1.2.3"), std::string::npos);
    ASSERT_NE(areaFile.find("5.5.5.1-5.5.5.9"), std::string::npos);

    TfrmPacketRule rules(filter, *prompter);
    rules.Open();
    rules.resize(1000, 560); // room for the menus below the lists' first rows
    rules.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rules));
    // Where the first row of `box` lies in the window.
    const auto firstRow = [&rules](QListWidget* box) {
        return box->viewport()->mapTo(&rules, box->visualItemRect(box->item(0)).center());
    };
    const struct {
        QListWidget* box;
        const char* item;
    } drags[] = {
        {rules.ListBoxBlockList, "BPOPMENU_DELETE"},
        {rules.ListBoxBlockList, "BPOPMENU_DELETE_ALL"},
        {rules.ListBoxIPAreaFilter, "MenuItem_IPAreaDel"},
        {rules.ListBoxIPAreaFilter, "MenuItem_IPAreaDelAll"},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.item);
        QAction* item = rules.Action(drag.item);
        ASSERT_NE(item, nullptr);
        auto* menu = qobject_cast<QMenu*>(item->parent());
        ASSERT_NE(menu, nullptr);
        const QPoint from = firstRow(drag.box), onItem = from + menu->actionGeometry(item).center();
        ASSERT_TRUE(rules.rect().contains(onItem));
        const bool opened = testsupport::RightDrag(rules.windowHandle(), from, onItem, [&](QMenu& open) {
            EXPECT_EQ(&open, menu);
            EXPECT_TRUE(item->isEnabled()); // the first row is chosen
            open.close();
        });
        EXPECT_TRUE(opened);
        EXPECT_EQ(file(kBlockIPListFile), blockFile);
        EXPECT_EQ(file(kBlockIPAreaListFile), areaFile);
        ASSERT_EQ(rules.ListBoxBlockList->count(), 2);
        ASSERT_EQ(rules.ListBoxIPAreaFilter->count(), 2);
    }

    const auto choose = [&](QListWidget* box, const char* name) {
        EXPECT_TRUE(testsupport::RightClick(rules.windowHandle(), firstRow(box),
                                            [&](QMenu& open) { testsupport::ClickItem(open, rules.Action(name)); }));
    };
    choose(rules.ListBoxBlockList, "BPOPMENU_DELETE");
    ASSERT_EQ(rules.ListBoxBlockList->count(), 1);
    EXPECT_EQ(rules.ListBoxBlockList->item(0)->text(), "10.1.2.4");
    EXPECT_EQ(file(kBlockIPListFile).find("10.1.2.3"), std::string::npos);
    EXPECT_NE(file(kBlockIPListFile).find("10.1.2.4"), std::string::npos);
    choose(rules.ListBoxIPAreaFilter, "MenuItem_IPAreaDelAll");
    EXPECT_EQ(rules.ListBoxIPAreaFilter->count(), 0);
    EXPECT_EQ(file(kBlockIPAreaListFile).find("5.5.5.1"), std::string::npos);
    EXPECT_TRUE(prompter->messages.empty());
}

// A right press on a filter list that Escape cancels opens no menu at the release, and the Escape
// closes nothing else; from the keyboard, Shift+F10 opens the list's menu.
TEST_F(MainFormTest, EscapeCancelsAPressedMenuAndShiftF10OpensOne)
{
    TIPAddrFilter filter(dir);
    ASSERT_EQ(filter.Add(TBlockList::Permanent, "10.1.2.3"), TFilterEdit::Done);
    TfrmPacketRule rules(filter, *prompter);
    rules.Open();
    rules.resize(1000, 560);
    rules.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rules));
    QListWidget* box = rules.ListBoxBlockList;
    auto* menu = qobject_cast<QMenu*>(rules.Action("BPOPMENU_DELETE")->parent());
    ASSERT_NE(menu, nullptr);
    const QPoint row = box->viewport()->mapTo(&rules, box->visualItemRect(box->item(0)).center());
    QWindow* window = rules.windowHandle();

    EXPECT_FALSE(testsupport::RightGesture(
        window, row, row, [window] { QTest::keyClick(window, Qt::Key_Escape); }, [](QMenu&) {}));
    EXPECT_TRUE(rules.isVisible());
    EXPECT_EQ(box->count(), 1);

    box->setFocus();
    box->setCurrentRow(0);
    QMenu* opened = nullptr;
    QPoint at;
    EXPECT_TRUE(testsupport::MenuFrom([window] { QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier); },
                                      [&](QMenu& open) {
                                          opened = &open;
                                          at = open.pos();
                                      }));
    EXPECT_EQ(opened, menu);
    EXPECT_TRUE(box->rect().contains(box->mapFromGlobal(at))) << at.x() << "," << at.y(); // at the list
    // A press that Escape did not cancel still opens its menu at the release.
    EXPECT_TRUE(testsupport::RightClick(window, row, [](QMenu&) {}));
    EXPECT_TRUE(rules.isVisible());
}

// Counts the timer events that reach a window or any object inside it.
class TimerEventCounter : public QObject {
public:
    explicit TimerEventCounter(QObject* window) : window_(window) { qApp->installEventFilter(this); }
    ~TimerEventCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            for (QObject* o = watched; o; o = o->parent())
                if (o == window_) {
                    ++count;
                    break;
                }
        return false;
    }

private:
    QObject* window_;
};

// On the real clock and the real event loop: the window is told of a finished load, a log line and
// a counter change made on other threads, and once nothing changes it arms no timer and gets no
// timer events.
TEST_F(MainFormTest, AnIdleWindowArmsNoTimerAndIsToldOfChanges)
{
    TServerDeps d = Deps();
    d.TickMs = nullptr; // the real clock
    d.MakeLoader = [this](TGameLib::TOptions o) {
        loader.options = std::move(o);
        return std::make_unique<FakeLoader>(loader, nullptr);
    };
    TMainForm form(std::move(d), nullptr, prompter);
    form.show();
    form.Start();
    const auto timerArmed = [&form] {
        const QList<QTimer*> timers = form.findChildren<QTimer*>();
        return std::any_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); });
    };
    const auto idleFor = [&](int ms) {
        TimerEventCounter events(&form);
        QTest::qWait(ms);
        return events.count == 0 && !timerArmed();
    };
    constexpr int kWaitMs = 10000; // an upper bound only: a loaded machine may be slow

    // The load ends on the loader's thread; its label starts the service, the counters replace it.
    std::thread([this] {
        loader.FinishLoad(100);
        loader.options.LabelShown();
    }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.running; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Panels[kPanelLabel]->text() == Q("发出: 0 B/0 B"); }, kWaitMs));
    EXPECT_EQ(form.Panels[kPanelRequests]->text(), Q("请求: 0"));
    ASSERT_TRUE(service.countersChanged);

    // Serving, but nothing happens: longer than a counter second, without a timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timerArmed(); }, kWaitMs));
    EXPECT_TRUE(idleFor(1500));

    // A log line written on another thread.
    std::thread([&form] { form.Controller().Log().AddMainLog("来自请求线程"); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Memo(form).contains(Q("来自请求线程")); }, kWaitMs));

    // Requests on request threads: the counters follow; the next second reads 0 sent, then idle.
    service.requests = 3;
    service.second = 2048;
    service.total = 2048;
    std::thread([this] {
        for (int i = 0; i < 1000; ++i)
            service.countersChanged();
    }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Panels[kPanelRequests]->text() == Q("请求: 3"); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form.Panels[kPanelLabel]->text() == Q("发出: 0 B/2.00 KB") && !timerArmed(); }, kWaitMs));
    EXPECT_TRUE(idleFor(1500));
}

TEST(FileRulesDlg, GridIsReadOnlyWithMaskedPasswordsAndMarkedFailures)
{
    fs::path dir = fixtures::FreshTempDir("file_rules_dlg");
    fixtures::JpkPackage package;
    package.Password = "right";
    fixtures::WriteJpk(dir / "a.jpk", package);
    TResourceLists lists;
    lists.Jpk = {{"a.jpk", "right"}, {"a.jpk", "wrong"}, {"gone.jpk", "x"}};
    lists.Wav = {"s1.wav"};
    TFrmFileRulesDlg dlg(lists, dir);
    dlg.Open("", "", "/opt/program");
    QTableWidget* grid = dlg.StringGridPak;
    ASSERT_EQ(grid->rowCount(), 3);
    ASSERT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), Q("序号"));
    EXPECT_EQ(grid->columnWidth(1), 500);
    EXPECT_EQ(grid->item(0, 3)->text(), Q("正常"));
    EXPECT_EQ(grid->item(1, 3)->text(), Q("密码错误"));
    EXPECT_EQ(grid->item(2, 3)->text(), Q("文件不存在"));
    EXPECT_EQ(grid->item(1, 3)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(grid->item(1, 3)->background().color(), QColor(Qt::yellow));
    EXPECT_NE(grid->item(0, 3)->background().color(), QColor(Qt::yellow));
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid->item(1, 2)->text(), "******");
    dlg.CheckShowPass->setChecked(true);
    EXPECT_EQ(grid->item(1, 2)->text(), "wrong");
    EXPECT_TRUE(dlg.MemoResources_Wav->isReadOnly());
    EXPECT_EQ(dlg.MemoResources_Wav->toPlainText(), "s1.wav\n");
    EXPECT_EQ(dlg.Model().SearchDir, "/opt/program");
}

} // namespace
} // namespace microdepot
