// The main window's commands, each clicked through the real widget with the real message boxes and
// dialogs (answered from a timer), checked by what the user then sees: the window that opens, the
// file that changes, the status text, the button that becomes enabled.
#include "common/ini_file.h"
#include "common/opt_info.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "launcher/configurator/game_list.h"
#include "launcher/configurator/new_pc_model.h"
#include "launcher/configurator/ui/build_login_dlg.h"
#include "launcher/configurator/ui/new_pc_form.h"
#include "launcher/configurator/ui/write_juhe_params.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/folder_watch.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/ui/click_harness.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <array>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace launchsmith {
namespace {

using namespace clicks;

// A program folder whose update server refuses every connection: the machine is offline.
fs::path OfflineFolder(const char* name)
{
    // The Config.ini written next is what the window finds at start; the name only labels the
    // folder among the tests' temporary ones.
    const fs::path dir = fixtures::FreshTempDir(name);
    // The update address points at a local port nothing listens on, so every fetch from the update
    // server fails at once with a refused connection instead of waiting for a timeout.
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nUpdateBaseUrl=http://127.0.0.1:" +
                                                 std::to_string(testsupport::ClosedPort()) + "\r\n");
    return dir;
}

// The default is offline; passing false lets the window make its start-up fetches, as the fetch
// tests do. The window is returned owned so that a caller can reset it to close it before
// reopening the same folder.
std::unique_ptr<testsupport::PcWindow> OpenWindow(const fs::path& dir, bool offline = true)
{
    // No prompter: the real message boxes, which the rows answer.
    ModalWatch startBox; // start-up must not stop on a box; one that opens is closed and fails below
    // The watch exists before the window is built, so a box raised while the window starts is
    // caught and closed rather than blocking the test.
    auto window = std::make_unique<testsupport::PcWindow>(dir, nullptr, offline);
    // Checked right after construction and before show, so only boxes from start-up itself count
    // here.
    EXPECT_FALSE(startBox.Seen()) << startBox.Result().text.toStdString();
    window->form.show();
    // EXPECT rather than ASSERT: gtest's ASSERT macros return from the function and can only be
    // used in one that returns void, and this one returns the window.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window->form));
    return window;
}

// Searches every level of the tree for an exact match on column 0; the first match is returned
// when captions repeat, and nullptr when none matches.
QTreeWidgetItem* TreeItem(QTreeWidget* tree, const QString& caption)
{
    const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

void ClickTreeItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    // Scrolled into view first: an item outside the viewport has a rect the click would miss.
    tree->scrollToItem(item);
    // A real mouse click at the centre of the item's rect, in viewport coordinates, so the tree's
    // click handling runs as it does for the user, not just a change of current item.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// The plain set-up's own settings, which a save needs.
void FillPlainSettings(TNewPCForm& form, const std::string& listUrl = "http://h.example/lists/L1.txt")
{
    // These six fields are what the plain save checks; a test that needs the fetch to reach a fake
    // server passes its address as the first list.
    TypeInto(Find<QLineEdit>(form, "EditGameName"), QString::fromUtf8("窗口游戏"));
    TypeInto(Find<QLineEdit>(form, "EditGameList1"), QString::fromStdString(listUrl));
    // Only the first list address follows the parameter; the second stays fixed.
    TypeInto(Find<QLineEdit>(form, "EditGameList2"), "http://h.example/lists/L2.txt");
    TypeInto(Find<QLineEdit>(form, "EditGateLoginKey"), "Key-1");
    TypeInto(Find<QLineEdit>(form, "EditHomeHost"), "h.example");
    TypeInto(Find<QLineEdit>(form, "EditGameId"), "12");
}

// The rows run one after another on one window and build on each other: the option turned off in
// the first row is what the 保存配置 row finds saved, and the unsaved-settings rows must come before
// that save.
TEST(NewPCFormClicks, EveryCommandOfThePlainSetUp)
{
    const fs::path dir = OfflineFolder("newpc_clicks_plain");
    // Bytes that are no icon, for the row where 更换图标 must refuse the chosen file.
    fixtures::WriteBytes(dir / "new.ico", "not really an icon");
    auto window = OpenWindow(dir);
    TNewPCForm& form = window->form;
    TMakerState& state = window->State();
    // Each page widget is kept so that buttons are looked up by caption within one page, where the
    // same caption, such as 增加 or 删除, appears on several pages.
    QWidget* page0 = Find<QTabWidget>(form, "PageControl")->widget(kPageSettings);
    QWidget* page2 = Find<QTabWidget>(form, "PageControl")->widget(kPageList);
    QWidget* page3 = Find<QTabWidget>(form, "PageControl")->widget(kPagePatch);
    QWidget* page5 = Find<QTabWidget>(form, "PageControl")->widget(kPageMd5);
    // Returns a step that switches the tab; index is captured by value because the returned lambda
    // runs after this call has returned.
    auto page = [&](int index) {
        return [&form, index] { Find<QTabWidget>(form, "PageControl")->setCurrentIndex(index); };
    };
    // The caption is matched through S, and index picks among buttons with the same caption; a
    // missing one is reported with its caption, yet null is still returned.
    auto button = [](QWidget* root, const char* caption, int index = 0) {
        QAbstractButton* b = Button(root, S(caption), index);
        EXPECT_NE(b, nullptr) << caption;
        return b;
    };
    // Everything is captured by value: the rows are built here and run later, after these
    // parameters are gone.
    auto press = [button](QWidget* root, const char* caption, int index = 0) {
        return [=] { Click(button(root, caption, index)); };
    };
    // An enabled save button is how the window shows unsaved changes, so its state stands for
    // "changed" in the checks.
    auto saveDirty = [&] { return Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled(); };
    auto listDirty = [&] { return Find<QPushButton>(form, "ButtonSaveGameList")->isEnabled(); };
    QTreeWidget* tree = Find<QTreeWidget>(form, "TreeView1");
    FillPlainSettings(form);
    // Read before any row runs; later rows save, encipher and read the list file under this name.
    const std::string listFile = state.Lists.ListFileName();
    // Created inside a dialog's answer, so it is watching before the box that follows the dialog
    // opens; the row's check then reads what it saw.
    std::unique_ptr<ModalWatch> after; // a box that follows a dialog a row answered

    const std::vector<Row> rows {
        // --- page 0 ---
        {"内挂默认配置 opens the options; a change confirmed marks the settings changed", page(kPageSettings),
         press(page0, "内挂默认配置"),
         [](QWidget* w) {
             // Restricted to check boxes so that the caption cannot match a label with the same
             // text.
             QAbstractButton* item = Button<QCheckBox>(w, S("物品过滤"));
             ASSERT_NE(item, nullptr);
             Click(item);
             // The caption includes its mnemonic, as the dialog's button carries it.
             Click(Button(w, S("确定(&O)")));
         },
         [&](const Modal& m) {
             EXPECT_EQ(m.title.toStdString(), "内挂默认设置 (登录器第一次启动时内挂的各个选项默认是开启或关闭)");
             // Confirming the options dialog is what marks the settings as changed; cancelling is
             // not tried here.
             EXPECT_TRUE(saveDirty());
         }},
        {"资源读取规则 with unsaved settings",
         {},
         press(page0, "资源读取规则"),
         ModalWatch::Close,
         ShowsText(kMsgSaveSettingsFirst)},
        {"生成登录器 with unsaved settings",
         {},
         press(page0, "生成登录器"),
         ModalWatch::Close,
         ShowsText(kMsgSaveSettingsFirst)},
        {"通知缓存服务器同步列表 is off while the list-cache servers are",
         {},
         press(page0, "通知缓存服务器同步列表"),
         {},
         [&](const Modal&) { EXPECT_FALSE(button(page0, "通知缓存服务器同步列表")->isEnabled()); }},
        {"通知缓存服务器同步列表 with unsaved settings",
         [&] {
             // Turning the list-cache group on and filling both hosts enables the sync button, and
             // also makes the settings unsaved, which is why the click is refused.
             Find<QGroupBox>(form, "RzGroupBoxOpenCross")->setChecked(true);
             TypeInto(Find<QLineEdit>(form, "EditCrossServerHost"), "127.0.0.1");
             TypeInto(Find<QLineEdit>(form, "EditCrossServerHost2"), "127.0.0.1");
             // The closed port keeps the later sync from ever reaching a server.
             Find<QSpinBox>(form, "SpinEditCrossServerPort")->setValue(testsupport::ClosedPort());
             Find<QSpinBox>(form, "SpinEditCrossServerPort2")->setValue(testsupport::ClosedPort());
         },
         press(page0, "通知缓存服务器同步列表"), ModalWatch::Close, ShowsText(kMsgSaveSettingsFirst)},
        {"保存配置 writes Config.ini",
         {},
         press(page0, "保存配置"),
         {},
         [&](const Modal&) {
             // The save leaves the save button disabled: nothing is unsaved any more.
             EXPECT_FALSE(saveDirty());
             EXPECT_EQ(state.Inputs.CheckedValues()[9], 0); // "物品过滤" is on by default; the click turned it off
             // The value is checked in the file on disk too, not only in the model.
             EXPECT_NE(FileText(dir / "Config.ini").find("Checked9=0"), std::string::npos);
         }},
        {"资源读取规则 opens the file rules",
         {},
         press(page0, "资源读取规则"),
         ModalWatch::Close,
         [](const Modal& m) { EXPECT_EQ(m.className.toStdString(), "launchsmith::TFrmFileRulesDlg"); }},
        {"登录器皮肤编辑 opens the skin editor on the default skin",
         {},
         press(page0, "登录器皮肤编辑"),
         ModalWatch::Close,
         [&](const Modal& m) {
             // The class name carries its namespace, as Qt's meta-object reports it.
             EXPECT_EQ(m.className.toStdString(), "launchsmith::skin::TMainForm");
             // Opening the editor writes the default skin into the program folder when it is not
             // there.
             EXPECT_TRUE(fs::exists(dir / "Default.JSkin"));
         }},
        // Without Opt.txt the editor would make one from nothing and turn this set-up into an SDK
        // set-up that cannot be saved: it says why it does not open instead, and writes nothing.
        {"联运参数配置 without Opt.txt says where the file comes from",
         {},
         press(page0, "联运参数配置"),
         ModalWatch::Close,
         [&](const Modal& m) {
             // A plain message box, not the parameters dialog: the command stops before any editor
             // opens.
             EXPECT_EQ(m.className.toStdString(), "QMessageBox");
             EXPECT_EQ(m.title.toStdString(), "提示信息");
             EXPECT_EQ(m.text.toStdString(), std::string(kJuheMsgNoOptFile) + (dir / "Opt.txt").string() +
                                                 std::string(kJuheMsgOptFromPlatform));
             // The refusal writes no Opt.txt.
             EXPECT_FALSE(fs::exists(dir / "Opt.txt"));
             // The SDK set-up gives this field a tooltip naming its Opt.txt key, as the SDK test
             // checks; an empty one shows the set-up is still plain.
             EXPECT_TRUE(Find<QLineEdit>(form, "EditGameName")->toolTip().isEmpty());
         }},
        {"集成表格数据 is not offered in the plain set-up",
         {},
         [] {},
         {},
         [&](const Modal&) { EXPECT_FALSE(button(page0, "集成表格数据")->isVisible()); }},
        {"生成登录器 offline: the generator says why nothing can be generated",
         {},
         press(page0, "生成登录器"),
         [&](QWidget* w) {
             // The generator's dialog answers this row; anything else fails it here.
             auto* dlg = qobject_cast<TFormBuildLogin*>(w);
             ASSERT_NE(dlg, nullptr);
             // Both conditions are awaited: the status names the version file's address under the
             // update server, and the generate button becomes usable even though that fetch
             // failed.
             ASSERT_TRUE(WaitUntil([&] {
                 // The version file's address, then why it could not be had.
                 return Find<QLabel>(*dlg, "RzStatusPane1")
                            ->text()
                            .startsWith(S(std::string(kStatusTemplateVersionFailed) + "（" +
                                          state.Settings.UpdateBaseUrl + "/client/BuildLogin/version.dat：")) &&
                        Find<QPushButton>(*dlg, "ButtonBuildLogin")->isEnabled();
             }));
             // With no version file no kernel can be listed, so the combo stays empty.
             EXPECT_EQ(Find<QComboBox>(*dlg, "RzComboBox1")->count(), 0);
             ModalWatch box;
             // Generate is pressed anyway, to see the reason given when nothing is listed.
             Click(Find<QPushButton>(*dlg, "ButtonBuildLogin"));
             ASSERT_TRUE(WaitUntil([&] { return box.Seen(); }));
             // The message names the update server the kernel list was to come from.
             EXPECT_EQ(box.Result().text, S(WithUpdateServer(kMsgNoKernelList, state.Settings.UpdateBaseUrl)));
             // Closing the dialog ends the modal run, so the row's check can see its title.
             ModalWatch::Close(dlg);
         },
         [](const Modal& m) { EXPECT_EQ(m.title.toStdString(), "登陆器生成"); }},
        {"客户端GUI编辑 offline without a designer: says why",
         {},
         press(page0, "客户端GUI编辑"),
         ModalWatch::Close,
         ShowsText(kMsgNoDesigner)},
        {"通知缓存服务器同步列表 starts a synchronisation",
         {},
         press(page0, "通知缓存服务器同步列表"),
         {},
         [&](const Modal&) { EXPECT_EQ(Find<QLabel>(form, "StatusPane")->text(), S(kStatusPrepareSync)); }},
        {"the list-cache servers off again",
         [&] { Find<QGroupBox>(form, "RzGroupBoxOpenCross")->setChecked(false); },
         [&] {
             // A save with the list-cache servers off again must raise no box at all.
             ModalWatch none;
             Find<QPushButton>(form, "ButtonSaveInfo")->click();
             EXPECT_FALSE(none.Seen());
         },
         {},
         [&](const Modal&) { EXPECT_FALSE(saveDirty()); }},
        {"更换图标 refuses a file that is not an icon",
         {},
         press(page0, "更换图标"),
         [&](QWidget* w) {
             // The dialog is answered first; the refusal box opens after it, so the watch must be
             // set up before.
             after = std::make_unique<ModalWatch>(); // the refusal that follows the dialog
             ChoosePath(dir / "new.ico")(w);
         },
         [&](const Modal&) {
             // Without the refusal the check stops here, since reading its result would mean
             // nothing.
             ASSERT_TRUE(after && after->Seen());
             EXPECT_EQ(after->Result().text.toStdString(), std::string(kMsgNotAnIcon) + (dir / "new.ico").string());
             // Login.ico still holds the default icon: the refused file was not copied over it.
             EXPECT_EQ(FileText(dir / "Login.ico"), DefaultLauncherIcon());
         }},
        {"更换图标 takes the chosen icon",
         [&] {
             // A copy of the default icon with only its last byte changed: it still passes as an
             // icon, yet differs, so equal bytes afterwards show the chosen file was copied.
             std::string icon = DefaultLauncherIcon();
             icon.back() ^= 0x5A; // another picture, the same header
             fixtures::WriteBytes(dir / "other.ico", icon);
         },
         press(page0, "更换图标"), ChoosePath(dir / "other.ico"),
         [&](const Modal&) { EXPECT_EQ(FileText(dir / "Login.ico"), FileText(dir / "other.ico")); }},
        {"a click on the icon asks for one too; cancelled, nothing changes",
         [&] { fixtures::WriteBytes(dir / "Login.ico", "kept"); }, [&] { Click(Find<QLabel>(form, "ImageIcon")); },
         ModalWatch::Close,
         [&](const Modal& m) {
             // A click on the image opens a file dialog, which the row cancels.
             EXPECT_EQ(m.className.toStdString(), "QFileDialog");
             // The marker written in this row's first step is still there after the cancel.
             EXPECT_EQ(FileText(dir / "Login.ico"), "kept");
         }},
        {"the UI pack label asks before downloading; No downloads nothing",
         {},
         [&] {
             // The label with a link is found by its rich text; should several carry one, the last
             // found is used.
             QLabel* link = nullptr;
             for (QLabel* l : page0->findChildren<QLabel*>())
                 if (l->text().contains("<a href"))
                     link = l;
             ASSERT_NE(link, nullptr);
             // The click lands 8 pixels from the left at half height rather than at the label's
             // centre.
             QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(8, link->height() / 2));
         },
         ModalWatch::Press(QMessageBox::No),
         [&](const Modal& m) {
             // The box asks before any download starts.
             EXPECT_EQ(m.text, S(kAskPackDownload));
             // No creates no UI pack file.
             EXPECT_FALSE(fs::exists(dir / "NewopUI.Jpk"));
         }},

        // --- page 2: servers and groups ---
        {"a server node shows its group and fields",
         page(kPageList),
         [&] { ClickTreeItem(tree, TreeItem(tree, S("热血岚岐7008"))); },
         {},
         [&](const Modal&) {
             // The group field, normally hidden, shows the selected server's group.
             EXPECT_EQ(Find<QLineEdit>(form, "EditGroupNameBak")->text(), S("电信服务器"));
             EXPECT_TRUE(Find<QLineEdit>(form, "EditGroupNameBak")->isVisible());
             EXPECT_EQ(Find<QLineEdit>(form, "EditShowName")->text(), S("热血岚岐7008"));
             // The port field shows the server's port as text.
             EXPECT_EQ(Find<QLineEdit>(form, "EditServerPort")->text(), "7008");
         }},
        {"a tree click keeps what was typed in the app secret and the patch fields",
         [&] {
             // These edits are made on two other pages before the tree click, so the check can
             // show that selecting a node does not reset them.
             Find<QPlainTextEdit>(form, "Memo4")->setFocus();
             QTest::keyClicks(Find<QPlainTextEdit>(form, "Memo4"), "eyMhsQQIWTR4SF6=");
             page(kPagePatch)();
             TypeInto(Find<QLineEdit>(form, "EditDownName"), "typed.zip");
             page(kPageList)();
         },
         [&] { ClickTreeItem(tree, TreeItem(tree, S("岚岐归来7000"))); },
         {},
         [&](const Modal&) {
             EXPECT_EQ(Find<QLineEdit>(form, "EditShowName")->text(), S("岚岐归来7000"));
             EXPECT_EQ(Find<QPlainTextEdit>(form, "Memo4")->toPlainText(), "eyMhsQQIWTR4SF6=");
             EXPECT_EQ(Find<QLineEdit>(form, "EditDownName")->text(), "typed.zip");
             // Cleared again so that the text typed in this row does not reach the later saves.
             Find<QPlainTextEdit>(form, "Memo4")->clear();
         }},
        {"a collapsed group shows its expand sign",
         [&] { tree->collapseItem(TreeItem(tree, S("电信服务器"))); },
         [] {},
         {},
         [&](const Modal&) {
             // Something light is drawn in the branch column of the group's row, on the black.
             const QRect row = tree->visualItemRect(TreeItem(tree, S("电信服务器")));
             // The viewport is grabbed as an image and the pixels of the branch column in the
             // group's row counted when their grey exceeds 96; with an indentation of 20 and a row
             // 18 high, 360 pixels are looked at and more than 3 must be light.
             const QImage shot = tree->viewport()->grab().toImage();
             int light = 0;
             for (int y = row.top(); y <= row.bottom(); ++y)
                 for (int x = 0; x < tree->indentation(); ++x)
                     light += qGray(shot.pixel(x, y)) > 96;
             EXPECT_GT(light, 3);
             // Expanded again, so the later rows can click the group's servers.
             tree->expandItem(TreeItem(tree, S("电信服务器")));
         }},
        {"增加 with a server selected adds to the group shown",
         [&] { TypeInto(Find<QLineEdit>(form, "EditShowName"), S("新服")); },
         press(page2, "增加"),
         {},
         [&](const Modal&) {
             QTreeWidgetItem* added = TreeItem(tree, S("新服"));
             // Without the new node the parent check would dereference null, hence ASSERT.
             ASSERT_NE(added, nullptr);
             // The new server goes into the group of the server that was selected.
             EXPECT_EQ(added->parent()->text(0), S("电信服务器"));
             // Adding a server marks the list as unsaved.
             EXPECT_TRUE(listDirty());
         }},
        {"修改 renames the selected server",
         [&] {
             // The server just added is selected before its name is changed.
             ClickTreeItem(tree, TreeItem(tree, S("新服")));
             TypeInto(Find<QLineEdit>(form, "EditShowName"), S("新服改"));
         },
         press(page2, "修改"),
         {},
         [&](const Modal&) {
             // The old name is gone: the node was renamed in place, not copied.
             EXPECT_NE(TreeItem(tree, S("新服改")), nullptr);
             EXPECT_EQ(TreeItem(tree, S("新服")), nullptr);
         }},
        {"删分组 with a server selected does nothing",
         {},
         press(page2, "删分组"),
         {},
         [&](const Modal&) { EXPECT_NE(TreeItem(tree, S("电信服务器")), nullptr); }},
        {"删除 removes the selected server",
         {},
         press(page2, "删除"),
         {},
         [&](const Modal&) { EXPECT_EQ(TreeItem(tree, S("新服改")), nullptr); }},
        {"加分组 appends a group",
         [&] { TypeInto(Find<QLineEdit>(form, "EditGroupName"), S("新分组")); },
         press(page2, "加分组"),
         {},
         [&](const Modal&) {
             // Checked by name first; then that the group is the last top-level item.
             ASSERT_NE(TreeItem(tree, S("新分组")), nullptr);
             EXPECT_EQ(tree->topLevelItem(tree->topLevelItemCount() - 1)->text(0), S("新分组"));
         }},
        {"加分组 with a name already there",
         {},
         press(page2, "加分组"),
         ModalWatch::Close,
         ShowsText(kMsgGroupNameDuplicate)},
        {"改分组 renames the selected group",
         [&] {
             // The group added just before is selected, then renamed.
             ClickTreeItem(tree, TreeItem(tree, S("新分组")));
             TypeInto(Find<QLineEdit>(form, "EditGroupName"), S("改名分组"));
         },
         press(page2, "改分组"),
         {},
         [&](const Modal&) {
             EXPECT_NE(TreeItem(tree, S("改名分组")), nullptr);
             // The hidden group field follows the rename too.
             EXPECT_EQ(Find<QLineEdit>(form, "EditGroupNameBak")->text(), S("改名分组"));
         }},
        {"删分组 removes the selected group",
         {},
         press(page2, "删分组"),
         {},
         [&](const Modal&) { EXPECT_EQ(TreeItem(tree, S("改名分组")), nullptr); }},
        {"分组颜色 repaints the groups",
         {},
         [&] { Click(Find<QPushButton>(form, "ColorBoxGroup")); },
         [](QWidget* w) {
             // The colour is set on the dialog itself and accepted, as a user's choice would be.
             auto* dialog = qobject_cast<QColorDialog*>(w);
             ASSERT_NE(dialog, nullptr);
             dialog->setCurrentColor(QColor(0, 0, 255));
             dialog->accept();
         },
         [&](const Modal&) { EXPECT_EQ(tree->topLevelItem(0)->foreground(0).color(), QColor(0, 0, 255)); }},
        {"保存列表 writes the list file",
         {},
         press(page2, "保存列表"),
         ModalWatch::Close,
         [&](const Modal& m) {
             // The box text begins with the saved message; what follows it is not checked.
             EXPECT_TRUE(m.text.startsWith(S(kMsgListSaved))) << m.text.toStdString();
             // The list's save button is disabled again after the write.
             EXPECT_FALSE(listDirty());
             // The list file is GBK on disk, so it is decoded before the search; group and server
             // appear joined by a bar.
             const std::string text = common::GbkToUtf8(FileText(dir / listFile));
             EXPECT_NE(text.find("电信服务器|岚岐归来7000"), std::string::npos);
         }},

        // --- page 3: patches ---
        {"typing a patch file name counts as a change",
         page(kPagePatch),
         [&] { TypeInto(Find<QLineEdit>(form, "EditDownName"), "patch.zip"); },
         {},
         [&](const Modal&) { EXPECT_TRUE(listDirty()); }},
        {"增加 adds a patch row",
         [&] {
             // An MD5 of 32 hex digits and an address complete the row the click will add.
             TypeInto(Find<QLineEdit>(form, "EditDownMD5"), "0123456789abcdef0123456789abcdef");
             TypeInto(Find<QLineEdit>(form, "EditDownUrl"), "http://h/patch.zip");
         },
         press(page3, "增加"),
         {},
         [&](const Modal&) {
             // The five columns are file name, folder, type, MD5 and address, as their captions
             // are checked at the end.
             ASSERT_EQ(Find<QTableWidget>(form, "ListViewUpgrade")->rowCount(), 1);
             EXPECT_EQ(Find<QTableWidget>(form, "ListViewUpgrade")->item(0, 0)->text(), "patch.zip");
             EXPECT_EQ(Find<QTableWidget>(form, "ListViewUpgrade")->item(0, 4)->text(), "http://h/patch.zip");
         }},
        {"增加 again with the same name", {}, press(page3, "增加"), ModalWatch::Close, ShowsText(kMsgFileExists)},
        {"a row click fills the fields",
         [&] {
             // Other values are typed first, so the row click must visibly bring the row's own
             // back.
             TypeInto(Find<QLineEdit>(form, "EditDownName"), "other");
             TypeInto(Find<QLineEdit>(form, "EditDownUrl"), "x");
         },
         [&] {
             QTableWidget* v = Find<QTableWidget>(form, "ListViewUpgrade");
             // Clicking the first cell's centre selects the row and fills the fields from it.
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualItemRect(v->item(0, 0)).center());
         },
         {},
         [&](const Modal&) {
             EXPECT_EQ(Find<QLineEdit>(form, "EditDownName")->text(), "patch.zip");
             EXPECT_EQ(Find<QLineEdit>(form, "EditDownUrl")->text(), "http://h/patch.zip");
         }},
        {"修改 rewrites the selected row",
         [&] { TypeInto(Find<QLineEdit>(form, "EditDownUrl"), "http://h/new.zip"); },
         press(page3, "修改"),
         {},
         [&](const Modal&) {
             // 修改 rewrites the row that the click selected.
             EXPECT_EQ(Find<QTableWidget>(form, "ListViewUpgrade")->item(0, 4)->text(), "http://h/new.zip");
         }},
        {"choosing a folder counts as a change",
         [&] {
             // The list is saved first so that the folder choice below is the only change the
             // check can see.
             ModalWatch saved;
             Find<QPushButton>(form, "ButtonSaveGameList")->click();
             EXPECT_TRUE(saved.Seen());
             EXPECT_FALSE(listDirty());
         },
         [&] {
             Find<QComboBox>(form, "ComboBox1")->setFocus();
             // The arrow key moves the combo's choice as a user would, through its own change
             // signal.
             QTest::keyClick(Find<QComboBox>(form, "ComboBox1"), Qt::Key_Down);
         },
         {},
         [&](const Modal&) { EXPECT_TRUE(listDirty()); }},
        {"删除 removes the selected row",
         {},
         press(page3, "删除"),
         {},
         [&](const Modal&) { EXPECT_EQ(Find<QTableWidget>(form, "ListViewUpgrade")->rowCount(), 0); }},

        // --- page 5 ---
        {"加密列表 enciphers the chosen list beside it", page(kPageMd5), press(page5, "加密列表"),
         [&](QWidget* w) {
             after = std::make_unique<ModalWatch>(); // the confirmation that follows the dialog
             ChoosePath(dir / listFile)(w);
         },
         [&](const Modal& m) {
             // The dialog that opens is the crypt dialog, answered with the list file.
             EXPECT_EQ(m.title, S(kCryptDialogTitle));
             ASSERT_TRUE(after && after->Seen());
             EXPECT_EQ(after->Result().text, S(kMsgListEncrypted));
             // The enciphered copy sits beside the list, named by its stem plus _加密.txt:
             // GameList.txt gives GameList_加密.txt.
             const fs::path out = dir / (fs::path(listFile).stem().string() + "_加密.txt");
             // The copy begins with the marker line.
             EXPECT_EQ(FileText(out).substr(0, kListMarkerLine.size()), kListMarkerLine);
             EXPECT_TRUE(Find<QPlainTextEdit>(form, "MemoMd5")->toPlainText().contains(S(kCryptLogEncrypt)));
         }},
    };
    // RunRows runs them in the order written; one row's result is the next row's start.
    RunRows(rows);

    // The list fields of page 3 and the patch table as the user sees them.
    QHeaderView* header = Find<QTableWidget>(form, "ListViewUpgrade")->horizontalHeader();
    // Captions and widths go column by column; a width of -1 leaves the type column's width
    // unchecked.
    const char* captions[] = {"文件名", "存放目录", "类型", "MD5", "下载地址"};
    const int widths[] = {160, 60, -1, 210, 280};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(Find<QTableWidget>(form, "ListViewUpgrade")->horizontalHeaderItem(c)->text(), S(captions[c]));
        if (widths[c] > 0) {
            EXPECT_EQ(header->sectionSize(c), widths[c]) << c;
        }
    }
}

// Each red note is found by its text and must show every line and fit inside what holds it.
TEST(NewPCFormClicks, TheRedNotesShowWholeOnBothPages)
{
    const fs::path dir = OfflineFolder("newpc_clicks_notes");
    auto window = OpenWindow(dir);
    TNewPCForm* form = &window->form;
    // An exact text match; the first label found with that text is used.
    auto noteOf = [&](std::string_view text) -> QLabel* {
        for (QLabel* l : form->findChildren<QLabel*>())
            if (l->text() == S(text))
                return l;
        return nullptr;
    };
    for (std::string_view text : {kNoteCrossDefault, kNoteCrossSync, kNoteWhiteListIcon}) {
        SCOPED_TRACE(std::string(text));
        QLabel* note = noteOf(text);
        ASSERT_NE(note, nullptr);
        // Red is shown through the label's style sheet.
        EXPECT_TRUE(note->styleSheet().contains("red"));
        // Every line fits the label at the width it has (the notes wrap), and the label fits
        // what holds it.
        EXPECT_GE(note->height(), note->wordWrap() ? note->heightForWidth(note->width()) : note->sizeHint().height());
        // The label's geometry, in its parent's coordinates, lies wholly inside the parent.
        EXPECT_TRUE(note->parentWidget()->rect().contains(note->geometry()));
    }
    // These SDK notes must sit on the SDK page even when the set-up is plain.
    for (std::string_view text : {kNoteSdkNoRebuild, kNoteSdkCipherPlace}) {
        QLabel* note = noteOf(text);
        ASSERT_NE(note, nullptr) << text;
        EXPECT_TRUE(Find<QTabWidget>(*form, "PageControl")->widget(kPageSdk)->isAncestorOf(note)) << text;
        EXPECT_TRUE(note->styleSheet().contains("red")) << text;
    }
}

// A list without the home, notice and service addresses, as a fetch brings it: the plain set-up
// hides the page of those fields, and saving the list does not ask for them.
TEST(NewPCFormClicks, APlainListWithoutTheHiddenAddressesSaves)
{
    const fs::path dir = OfflineFolder("newpc_clicks_plain_list");
    // One server line, in GBK, with no home, notice or service address in the file.
    fixtures::WriteBytes(dir / "GameList.txt", common::Utf8ToGbk("[Server]\r\n1=甲|乙|丙|127.0.0.1|7000|1|\r\n"));
    auto window = OpenWindow(dir);
    TNewPCForm* form = &window->form;
    TMakerState& state = window->State();
    // The window uses the GameList.txt found in the folder.
    ASSERT_EQ(state.Lists.ListFileName(), "GameList.txt");
    Find<QTabWidget>(*form, "PageControl")->setCurrentIndex(kPageList);
    QTreeWidget* tree = Find<QTreeWidget>(*form, "TreeView1");
    ClickTreeItem(tree, TreeItem(tree, S("乙")));
    TypeInto(Find<QLineEdit>(*form, "EditShowName"), S("丁"));
    // 修改 applies the new name to the selected server before the save.
    Click(Button(Find<QTabWidget>(*form, "PageControl")->widget(kPageList), S("修改")));
    ModalWatch saved;
    Click(Find<QPushButton>(*form, "ButtonSaveGameList"));
    ASSERT_TRUE(WaitUntil([&] { return saved.Seen(); }));
    EXPECT_TRUE(saved.Result().text.startsWith(S(kMsgListSaved))) << saved.Result().text.toStdString();
    // The rename shows in the saved line, between the group and the server's name.
    EXPECT_NE(common::GbkToUtf8(FileText(dir / "GameList.txt")).find("甲|丁|丙"), std::string::npos);
}

// A Config.ini that cannot be read is named at start-up, with the reason in the user's words.
TEST(NewPCFormClicks, AnUnreadableConfigIniIsNamedInChinese)
{
    const fs::path dir = fixtures::FreshTempDir("newpc_clicks_config_folder");
    // A folder where Config.ini should be makes the file unreadable.
    fs::create_directories(dir / "Config.ini");
    ModalWatch startBox;
    // Start-up falls back to defaults and reports why in a box.
    testsupport::PcWindow window(dir);
    ASSERT_TRUE(WaitUntil([&] { return startBox.Seen(); }));
    EXPECT_EQ(startBox.Result().text.toStdString(),
              "无法读取 " + (dir / "Config.ini").string() + "：该位置是一个文件夹，已使用默认配置");
}

// Bytes that are no character (a GBK file with stray bytes) in the list settings, a micro-client
// row and a server: the edits show them as replacement marks, yet what the user leaves alone,
// "修改" without a change included, is saved byte for byte; the server the user renames is written
// from its record.
TEST(NewPCFormClicks, ListValuesTheUserLeavesAloneKeepTheirBytes)
{
    const fs::path dir = OfflineFolder("newpc_clicks_list_bytes");
    // The stray bytes sit in the server's name field and in its address; the rest of the line is
    // GBK text.
    const std::string server = common::Utf8ToGbk("0=甲|乙|名") + "\xFF|127.0.0.1|7000|1|http://w\xFF/";
    const std::string wclient = "0=http://w\xFF/";
    const std::string home = common::Utf8ToGbk("官方首页=") + "http://h\xFF";
    const std::string notice = common::Utf8ToGbk("公告地址=") + "http://n\xFE";
    // The file holds two servers, a micro-client row and three list settings; of them only the
    // second server will be changed.
    fixtures::WriteBytes(dir / "GameList.txt", "[Server]\r\n" + server + "\r\n" +
                                                   common::Utf8ToGbk("1=甲|丙|丙|127.0.0.1|7001|1|") +
                                                   "\r\n[WClient]\r\n" + wclient + "\r\n[Setup]\r\n" + home + "\r\n" +
                                                   notice + "\r\n" + common::Utf8ToGbk("客户服务=http://c") + "\r\n");
    auto window = OpenWindow(dir);
    TNewPCForm* form = &window->form;
    Find<QTabWidget>(*form, "PageControl")->setCurrentIndex(kPageList);
    QTreeWidget* tree = Find<QTreeWidget>(*form, "TreeView1");
    QWidget* page = Find<QTabWidget>(*form, "PageControl")->widget(kPageList);
    ClickTreeItem(tree, TreeItem(tree, S("乙")));
    // The edit shows the name's readable part; the exact bytes are checked only in the saved file.
    EXPECT_TRUE(Find<QLineEdit>(*form, "EditServerName")->text().startsWith(S("名"))); // and a replacement mark
    // 修改 without a change must not rewrite the row from its shown text.
    Click(Button(page, S("修改")));
    ClickTreeItem(tree, TreeItem(tree, S("丙")));
    // The second server is renamed, so its line must be written from its record.
    TypeInto(Find<QLineEdit>(*form, "EditShowName"), S("丁"));
    Click(Button(page, S("修改")));
    ModalWatch saved;
    Click(Find<QPushButton>(*form, "ButtonSaveGameList"));
    ASSERT_TRUE(WaitUntil([&] { return saved.Seen(); }));
    EXPECT_TRUE(saved.Result().text.startsWith(S(kMsgListSaved))) << saved.Result().text.toStdString();
    const std::string file = FileText(dir / "GameList.txt");
    // Each line must appear whole between line breaks, byte for byte, in the saved file.
    for (const std::string& line : {server, wclient, home, notice, common::Utf8ToGbk("1=甲|丁|丙|127.0.0.1|7001|1|")})
        EXPECT_NE(file.find("\r\n" + line + "\r\n"), std::string::npos) << common::GbkToUtf8(line);
}

TEST(NewPCFormClicks, CloseAsksOnlyWhileSomethingIsUnsaved)
{
    // The rows here share one window: the cancelled close keeps it open for the save, and the save
    // makes the next close ask nothing.
    const fs::path dir = OfflineFolder("newpc_clicks_close");
    auto window = OpenWindow(dir);
    TNewPCForm* form = &window->form;
    FillPlainSettings(*form);
    const std::vector<Row> rows {
        {"close with a changed game name: cancel keeps the window",
         [&] { TypeInto(Find<QLineEdit>(*form, "EditGameName"), S("改过的名字")); }, [&] { form->close(); },
         ModalWatch::Press(QMessageBox::Cancel),
         [&](const Modal& m) {
             // The question names saving before closing.
             EXPECT_EQ(m.text, S(kMsgSaveBeforeClose));
             EXPECT_TRUE(form->isVisible());
         }},
        {"close, save: the settings are written and the window closes",
         {},
         [&] { form->close(); },
         ModalWatch::Press(QMessageBox::Save),
         [&](const Modal&) {
             EXPECT_FALSE(form->isVisible());
             // Save in the close question writes Config.ini before the window goes.
             EXPECT_NE(FileText(dir / "Config.ini").size(), 0u);
         }},
        {"shown again after the save, close asks nothing",
         [&] { form->show(); },
         [&] { form->close(); },
         {},
         [&](const Modal&) { EXPECT_FALSE(form->isVisible()); }},
        {"close with a list change: discard closes",
         [&] {
             // Shown again, then an unsaved change on the patch page makes the next close ask once
             // more.
             form->show();
             Find<QTabWidget>(*form, "PageControl")->setCurrentIndex(kPagePatch);
             TypeInto(Find<QLineEdit>(*form, "EditDownName"), "x");
         },
         [&] { form->close(); }, ModalWatch::Press(QMessageBox::Discard),
         [&](const Modal&) { EXPECT_FALSE(form->isVisible()); }},
    };
    RunRows(rows);
}

TEST(NewPCFormClicks, EveryCommandOfTheSdkSetUp)
{
    // The SDK set-up is chosen by Opt.txt being in the folder; its values fill the read-only
    // texts.
    const fs::path dir = OfflineFolder("newpc_clicks_sdk");
    // Channel 1 with a development module list: no fetch, and generating is allowed at once.
    ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", Json {{"uid", 7},
                                                            {"channel", 1},
                                                            {"extension", 3},
                                                            {"gamelsturl", ""},
                                                            {"signkey", "Sign1"},
                                                            {"gamename", "游戏"},
                                                            {"cpgameid", "7"},
                                                            {"sdkAppid", "app-id"},
                                                            {"sdkAppkey", "app-key"},
                                                            {"sdkChannel", "ch"},
                                                            {"modlist", "http://h/list-new-dev/m"},
                                                            {"modlistPlanB", "http://b/list"},
                                                            {"extraParams", Json::object()}}));
    auto window = OpenWindow(dir);
    TNewPCForm& form = window->form;
    TMakerState& state = window->State();
    QWidget* page0 = Find<QTabWidget>(form, "PageControl")->widget(kPageSettings);
    QWidget* page1 = Find<QTabWidget>(form, "PageControl")->widget(kPageSdk);
    // The read-only texts say where they come from.
    EXPECT_TRUE(Find<QLineEdit>(form, "EditGameList2")->isReadOnly());
    EXPECT_TRUE(Find<QLineEdit>(form, "EditGameList2")->toolTip().contains("Opt.txt"));
    EXPECT_TRUE(Find<QLineEdit>(form, "EditGameList2")->toolTip().contains("modlistPlanB"));
    EXPECT_TRUE(Find<QLineEdit>(form, "EditGameName")->toolTip().contains("gamename"));
    const std::vector<Row> rows {
        {"集成表格数据 opens the table tool",
         [&] { Find<QTabWidget>(form, "PageControl")->setCurrentIndex(kPageSettings); },
         [&] { Click(Button(page0, S("集成表格数据"))); }, ModalWatch::Close,
         [](const Modal& m) { EXPECT_EQ(m.className.toStdString(), "launchsmith::TCfgToolDlg"); }},
        {"联运参数配置 opens the parameters of Opt.txt",
         {},
         [&] { Click(Button(page0, S("联运参数配置"))); },
         [](QWidget* w) {
             auto* dlg = qobject_cast<TFrmWriteJuheParams*>(w);
             ASSERT_NE(dlg, nullptr);
             // The dialog shows the channel from Opt.txt.
             EXPECT_EQ(dlg->RzEditGMChannel->text(), "1");
             ModalWatch::Close(w);
         },
         {}},
        {"a double-click on the list key shows its plain form",
         {},
         [&] {
             QTest::mouseDClick(Find<QLineEdit>(form, "EditGateLoginKey"), Qt::LeftButton, {},
                                Find<QLineEdit>(form, "EditGateLoginKey")->rect().center());
         },
         {},
         [&](const Modal&) { EXPECT_EQ(Find<QLineEdit>(form, "EditGateLoginKey")->text(), "Sign1"); }},
        {"a double-click on the back-end text shows its plain form",
         [&] { Find<QTabWidget>(form, "PageControl")->setCurrentIndex(kPageSdk); },
         [&] {
             QTest::mouseDClick(Find<QPlainTextEdit>(form, "Memo2")->viewport(), Qt::LeftButton, {},
                                Find<QPlainTextEdit>(form, "Memo2")->viewport()->rect().center());
         },
         {},
         [&](const Modal&) {
             // The back-end text shown plainly begins with its micro-client section.
             EXPECT_TRUE(Find<QPlainTextEdit>(form, "Memo2")->toPlainText().startsWith("[WClient]"));
         }},
        {"a second double-click keeps the plain form",
         {},
         [&] {
             QTest::mouseDClick(Find<QPlainTextEdit>(form, "Memo2")->viewport(), Qt::LeftButton, {},
                                Find<QPlainTextEdit>(form, "Memo2")->viewport()->rect().center());
         },
         {},
         [&](const Modal&) {
             // A second double-click leaves the plain form as it is rather than turning it back.
             EXPECT_TRUE(Find<QPlainTextEdit>(form, "Memo2")->toPlainText().startsWith("[WClient]"));
         }},
        // The back-end text is what the operator copies to the SDK platform: after a save it is the
        // saved settings' text, the same that the next start builds from the list file.
        {"保存配置  of the list settings writes the list file and renews the back-end text",
         [&] { TypeInto(Find<QLineEdit>(form, "EditHome"), "http://home.example"); },
         [&] { Click(Find<QPushButton>(form, "ButtonSaveUpgradeSettings")); }, ModalWatch::Close,
         [&](const Modal& m) {
             // The save reports the list as saved and the address reaches the list file.
             EXPECT_TRUE(m.text.startsWith(S(kMsgListSaved)));
             EXPECT_NE(FileText(dir / state.Lists.ListFileName()).find("http://home.example"), std::string::npos);
             EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveUpgradeSettings")->isEnabled());
             const std::string shown = Find<QPlainTextEdit>(form, "Memo2")->toPlainText().toStdString();
             bool ok = false;
             // The shown text decodes, and the decoded form holds the new home address as a line
             // of its own.
             EXPECT_NE(DecodeSdkBackendText(shown, &ok).find("官方首页=http://home.example\r\n"), std::string::npos);
             EXPECT_TRUE(ok);
             auto saved = LoadGameListFile(dir / state.Lists.ListFileName(), "");
             ASSERT_TRUE(saved);
             // What is shown equals what the list file, read back, builds: the back-end text comes
             // from the saved settings.
             EXPECT_EQ(shown, BuildSdkBackendText(saved->WClientRows, saved->Settings, saved->Patches));
         }},
    };
    RunRows(rows);
    // The SDK page carries its own 保存配置, apart from the one on the settings page.
    EXPECT_NE(Button(page1, S("保存配置")), nullptr);
}

// An Opt.txt without a backup list and list key (as an editor once made one from nothing): the save
// names the missing key of Opt.txt and who supplies it, instead of only "cannot be empty".
TEST(NewPCFormClicks, AnEmptyReadOnlyTextSaysWhereItsValueComesFrom)
{
    const fs::path dir = OfflineFolder("newpc_clicks_thin_opt");
    // An Opt.txt with a game name and module list, but no modlistPlanB and no signkey.
    ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", Json {{"gamename", "ziru"},
                                                            {"modlist", "http://h/list-new-dev/m"},
                                                            {"sdkAppid", ""},
                                                            {"sdkAppkey", ""},
                                                            {"extraParams", Json::object()}}));
    auto window = OpenWindow(dir);
    TNewPCForm& form = window->form;
    QLineEdit* list2 = Find<QLineEdit>(form, "EditGameList2");
    EXPECT_TRUE(list2->isReadOnly());
    EXPECT_TRUE(list2->text().isEmpty());
    // The empty read-only field says by its placeholder which key Opt.txt lacks.
    EXPECT_EQ(list2->placeholderText(), S("Opt.txt中没有“modlistPlanB”"));
    const std::vector<Row> rows {
        {"保存配置 names the key of Opt.txt that the backup list comes from",
         [&] { TypeInto(Find<QLineEdit>(form, "EditWClientPass"), "pass-2"); },
         [&] { Click(Find<QPushButton>(form, "ButtonSaveInfo")); }, ModalWatch::Close,
         [&](const Modal& m) {
             // The refusal is the empty-list message, then the field's caption and where its value
             // comes from.
             EXPECT_EQ(m.text.toStdString(), std::string(kCocosMsgGameList2Empty) + "\r\n“备用地址”" +
                                                 SdkTextSource(TSdkText::GameList2, window->State().Inputs.Record()));
             EXPECT_TRUE(m.text.contains("modlistPlanB"));
             EXPECT_TRUE(m.text.contains(S("SDK平台")));
             // The refused save leaves the save button enabled: the settings are still unsaved.
             EXPECT_TRUE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
         }},
    };
    RunRows(rows);
}

// One click of "保存配置" in the plain set-up replaces Config.ini once, with [Setup] and
// [PlainSetup] both new: a kill at any moment leaves the old file or the new one.
TEST(NewPCFormClicks, OneSaveOfThePlainSetUpReplacesConfigIniOnce)
{
    const fs::path dir = OfflineFolder("newpc_clicks_one_save");
    auto window = OpenWindow(dir);
    TNewPCForm& form = window->form;
    FillPlainSettings(form);
    TypeInto(Find<QLineEdit>(form, "EditUpdateUrl"), "http://updates.example/new");
    // Events are pumped first, so the typing has settled before the folder is watched.
    Pump(20);
    fixtures::FolderWatch watch(dir);
    // Nothing has replaced Config.ini yet, so the counts below belong to the one click.
    ASSERT_EQ(watch.Of("Config.ini").replaced, 0);

    ModalWatch refusal;
    Click(Find<QPushButton>(form, "ButtonSaveInfo"));
    Pump(20);
    // A refusal box would mean nothing was saved at all.
    ASSERT_FALSE(refusal.Seen()) << refusal.Result().text.toStdString();
    EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());

    const fixtures::FolderWatch::Changes changes = watch.Of("Config.ini");
    // One replacement and no write in place: the old file stays whole until the new one takes its
    // place.
    EXPECT_EQ(changes.replaced, 1);
    EXPECT_EQ(changes.written, 0);
    common::IniFile ini;
    ASSERT_TRUE(ini.Load(dir / "Config.ini"));
    // One file carries both sections' new values.
    EXPECT_EQ(ini.ReadString("Setup", "UpdateBaseUrl", ""), "http://updates.example/new");
    EXPECT_EQ(ini.ReadString("PlainSetup", "GameName", ""), "窗口游戏");
    EXPECT_EQ(ini.ReadString("PlainSetup", "GameListUrl1", ""), "http://h.example/lists/L1.txt");
}

// One click of the list's save, in either set-up, is one save of the list file and Config.ini (the
// app secret, the list settings): the journal that binds them is in place before either is
// replaced, so a kill at any moment leaves both old or, once the next start completed it, both new.
TEST(NewPCFormClicks, OneListSaveWritesTheListAndConfigIniAsOneSave)
{
    struct Case {
        const char* name;
        bool sdk;
        const char* button;
    } cases[] = {
        {"plain set-up, 保存列表", false, "ButtonSaveGameList"},
        {"SDK set-up, 保存配置 ", true, "ButtonSaveUpgradeSettings"},
    };
    // Each case has its own folder and window; the SDK case starts from written SDK parameters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = OfflineFolder("newpc_clicks_one_list_save");
        if (c.sdk) {
            ASSERT_TRUE(testsupport::WriteSdkParams(dir, "http://127.0.0.1:1/list-new-dev"));
        }
        auto window = OpenWindow(dir);
        TNewPCForm& form = window->form;
        const std::string listFile = window->State().Lists.ListFileName();
        if (c.sdk) {
            Find<QTabWidget>(form, "PageControl")->setCurrentIndex(kPageSdk);
            TypeInto(Find<QLineEdit>(form, "EditHome"), "http://home.example/new");
        } else {
            Find<QTabWidget>(form, "PageControl")->setCurrentIndex(kPageList);
            // Focus goes to the text first, so the key clicks land in it.
            Find<QPlainTextEdit>(form, "Memo4")->setFocus();
            QTest::keyClicks(Find<QPlainTextEdit>(form, "Memo4"), "eyMhsQQIWTR4SF6=");
        }
        // Events are pumped before the watch starts, so only the save's own file changes are
        // counted.
        Pump(20);
        fixtures::FolderWatch watch(dir);

        ModalWatch saved;
        Click(Find<QPushButton>(form, c.button));
        ASSERT_TRUE(WaitUntil([&] { return saved.Seen(); }));
        EXPECT_TRUE(saved.Result().text.startsWith(S(kMsgListSaved))) << saved.Result().text.toStdString();

        const std::vector<std::string> expected {"." + listFile + ".save.journal", listFile, "Config.ini"};
        // The order of replacements is the journal first, then the list, then Config.ini.
        EXPECT_EQ(watch.Replaced(), expected);
        // The journal is gone after a completed save.
        EXPECT_FALSE(fs::exists(dir / expected[0]));
        common::IniFile ini;
        ASSERT_TRUE(ini.Load(dir / "Config.ini"));
        const std::string list = FileText(dir / listFile);
        if (c.sdk) {
            EXPECT_NE(list.find("http://home.example/new"), std::string::npos);
            EXPECT_EQ(ini.ReadString("Setup", "Checked0", ""), "1"); // written by the save
        } else {
            EXPECT_EQ(ini.ReadString("Setup", "ExchangeAppSecret", ""), "eyMhsQQIWTR4SF6=");
            EXPECT_NE(list.find("[Server]"), std::string::npos);
        }
        // The window is closed before its folder is removed.
        window.reset();
        fs::remove_all(dir);
    }
}

// Config.ini edited by hand while the window is open: the list's save, which also writes the app
// secret there, and a save of the settings after it write what the window changed and leave the
// operator's lines as they are.
TEST(NewPCFormClicks, SavesKeepWhatTheOperatorWroteInConfigIniMeanwhile)
{
    const fs::path dir = OfflineFolder("newpc_clicks_outside_edit");
    auto window = OpenWindow(dir);
    TNewPCForm& form = window->form;
    common::IniFile hand;
    ASSERT_TRUE(hand.Load(dir / "Config.ini"));
    // Keys the window does not show, written as an operator's editor would, replacing the file
    // whole.
    hand.WriteString("Setup", "BaseDir", "/hand/client");
    hand.WriteString("Setup", "MakeLibPrepare", "1");
    ASSERT_TRUE(common::SaveFileAtomic(dir / "Config.ini", hand.ToBytes()));
    // Each call reads Config.ini from disk afresh, so it sees what the last save left.
    auto setup = [&](const char* key) {
        common::IniFile ini;
        EXPECT_TRUE(ini.Load(dir / "Config.ini"));
        return ini.ReadString("Setup", key, "");
    };

    Find<QTabWidget>(form, "PageControl")->setCurrentIndex(kPageList);
    Find<QPlainTextEdit>(form, "Memo4")->setFocus();
    QTest::keyClicks(Find<QPlainTextEdit>(form, "Memo4"), "eyMhsQQIWTR4SF6=");
    ModalWatch saved;
    Click(Find<QPushButton>(form, "ButtonSaveGameList"));
    ASSERT_TRUE(WaitUntil([&] { return saved.Seen(); }));
    EXPECT_TRUE(saved.Result().text.startsWith(S(kMsgListSaved))) << saved.Result().text.toStdString();
    // The list's save writes the app secret into Config.ini, next to the hand-written keys.
    EXPECT_EQ(setup("ExchangeAppSecret"), "eyMhsQQIWTR4SF6=");
    // The hand-written keys the window never read survive the list's save.
    EXPECT_EQ(setup("BaseDir"), "/hand/client");
    EXPECT_EQ(setup("MakeLibPrepare"), "1");

    Find<QTabWidget>(form, "PageControl")->setCurrentIndex(kPageSettings);
    FillPlainSettings(form);
    TypeInto(Find<QLineEdit>(form, "EditUpdateUrl"), "http://updates.example/new");
    ModalWatch refusal;
    Click(Find<QPushButton>(form, "ButtonSaveInfo"));
    Pump(20);
    ASSERT_FALSE(refusal.Seen()) << refusal.Result().text.toStdString();
    // The settings' save writes its own change, and the hand-written lines stay too.
    EXPECT_EQ(setup("UpdateBaseUrl"), "http://updates.example/new");
    EXPECT_EQ(setup("BaseDir"), "/hand/client");
    EXPECT_EQ(setup("MakeLibPrepare"), "1");
}

TEST(NewPCFormClicks, AFetchInThePlainSetUpWritesTheListFileInUse)
{
    testsupport::FakeUpdateServer server;
    // The fake server answers this list with one server line.
    server.Set("/lists/L1.txt", {200, "[Server]\r\n1=甲|乙|丙|127.0.0.1|7000|1|\r\n"});
    const fs::path dir = OfflineFolder("newpc_clicks_fetch");
    {
        auto window = OpenWindow(dir);
        TNewPCForm* form = &window->form;
        // The first list address now points at the fake server, so the next start fetches from it.
        FillPlainSettings(*form, server.Url("/lists/L1.txt"));
        ModalWatch refusal;
        Click(Find<QPushButton>(*form, "ButtonSaveInfo"));
        Pump(20);
        ASSERT_FALSE(refusal.Seen()) << refusal.Result().text.toStdString();
        ASSERT_FALSE(Find<QPushButton>(*form, "ButtonSaveInfo")->isEnabled());
    }
    // GameList.txt is removed, so a list file named after the address can only come from the
    // fetch.
    fs::remove(dir / "GameList.txt");
    ModalWatch anyBox; // the offline UI pack download must not stop on a box either
    auto window = OpenWindow(dir, /*offline=*/false);
    TNewPCForm* form = &window->form;
    TMakerState& state = window->State();
    // The list file's name is taken from the address's last segment.
    ASSERT_EQ(state.Lists.ListFileName(), "L1.txt");
    EXPECT_TRUE(WaitUntil([&] { return FileText(dir / "L1.txt").find("甲|乙|丙") != std::string::npos; }));
    // No GameList.txt is written beside it.
    EXPECT_FALSE(fs::exists(dir / "GameList.txt"));
    // Once the list is in, the generate button is usable.
    EXPECT_TRUE(Find<QPushButton>(*form, "ButtonLaunchSmith")->isEnabled());
}

// The list the program fetches by itself at start-up replaces the list file only while that holds
// what the program read there; a file edited by hand meanwhile stays as it is, and the status
// line says so.
TEST(NewPCFormClicks, AFetchedListNeverReplacesAListFileEditedMeanwhile)
{
    testsupport::FakeUpdateServer server;
    server.Set("/lists/L1.txt", {200, "[Server]\r\n1=甲|乙|丙|127.0.0.1|7000|1|\r\n"});
    const fs::path dir = OfflineFolder("newpc_clicks_fetch_kept");
    {
        auto window = OpenWindow(dir);
        FillPlainSettings(window->form, server.Url("/lists/L1.txt"));
        Click(Find<QPushButton>(window->form, "ButtonSaveInfo"));
        Pump(20);
        ASSERT_FALSE(Find<QPushButton>(window->form, "ButtonSaveInfo")->isEnabled());
    }
    ModalWatch anyBox; // the offline UI pack download must not stop on a box either
    testsupport::PcWindow window(dir, nullptr, /*offline=*/false); // its start reads the list file
    // The first start already wrote L1.txt.
    ASSERT_TRUE(fs::exists(dir / "L1.txt"));
    // The operator's editor saves the file before the fetch's answer is in.
    const std::string hand = common::Utf8ToGbk("[Server]\r\n1=手写|手写|手写|127.0.0.1|7100|1|\r\n");
    // The file is rewritten before the window is shown and events run.
    fixtures::WriteBytes(dir / "L1.txt", hand);
    QStringList statuses;
    QLabel* status = Find<QLabel>(window.form, "StatusPane");
    window.form.show();
    const QString kept = S(std::string(kStatusListFileKept) + (dir / "L1.txt").string());
    // Until the answer was handled: the file replaced, or the status line saying why not.
    ASSERT_TRUE(WaitUntil([&] {
        // Each distinct status is recorded as it is polled, so one shown only for a moment still
        // counts and the failure message lists them all.
        if (statuses.isEmpty() || statuses.back() != status->text())
            statuses.push_back(status->text());
        return statuses.contains(kept) || FileText(dir / "L1.txt") != hand;
    })) << statuses.join(" | ").toStdString();
    // One fetch only: the kept file makes the window ask no second time.
    EXPECT_EQ(server.Hits("/lists/L1.txt"), 1);
    // The hand-written bytes are still the file's.
    EXPECT_EQ(FileText(dir / "L1.txt"), hand);
    EXPECT_TRUE(Find<QPushButton>(window.form, "ButtonLaunchSmith")->isEnabled());
    EXPECT_TRUE(statuses.contains(kept)) << statuses.join(" | ").toStdString();
}

} // namespace
} // namespace launchsmith
