// The main window offscreen: a setting edited and saved is found again by a new window, and the
// pages follow the set-up.
#include "launcher/configurator/ui/new_pc_form.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/support/session_doubles.h"
#include "tests/launcher/ui/find_widget.h"
#include "common/text_codec.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

using testsupport::RecordingPrompter;

using clicks::Find;
using testsupport::PcWindow;

TEST(NewPCForm, EditedSettingIsSavedAndFoundByTheNextWindow)
{
    const fs::path dir = fixtures::FreshTempDir("newpc_form_save");
    RecordingPrompter prompter;
    {
        PcWindow window(dir, &prompter);
        TNewPCForm& form = window.form;
        // The title is compared as UTF-8 bytes, since toStdString() encodes the window title as
        // UTF-8.
        EXPECT_EQ(form.windowTitle().toStdString(), "583引擎登录器配置器(支持传统PC)");
        // In the plain set-up the SDK page is hidden and the server list page is shown.
        EXPECT_FALSE(Find<QTabWidget>(form, "PageControl")->isTabVisible(kPageSdk));
        EXPECT_TRUE(Find<QTabWidget>(form, "PageControl")->isTabVisible(kPageList));
        // Save starts disabled because nothing has been edited yet. It becomes enabled after an
        // edit and disabled again once a save succeeds.
        EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled());
        EXPECT_FALSE(Find<QPlainTextEdit>(form, "MemoFormat")->toPlainText().isEmpty());

        // Plain set-up: the game's own settings are editable here.
        ASSERT_FALSE(Find<QLineEdit>(form, "EditGameName")->isReadOnly());
        Find<QLineEdit>(form, "EditGameName")->setText(QString::fromUtf8("窗口游戏"));
        Find<QLineEdit>(form, "EditGameList1")->setText("http://h.example/lists/L1.txt");
        Find<QLineEdit>(form, "EditGameList2")->setText("http://h.example/lists/L2.txt");
        Find<QLineEdit>(form, "EditGateLoginKey")->setText("Key-1");
        Find<QLineEdit>(form, "EditHomeHost")->setText("h.example");
        Find<QLineEdit>(form, "EditGameId")->setText("12");
        Find<QLineEdit>(form, "EditResourcesDir")->setText("Res9");
        // In Qt, setText does not emit textEdited, so the signal is emitted here by hand, as
        // typing would. That is what enables the save button checked next.
        Find<QLineEdit>(form, "EditResourcesDir")->textEdited("Res9");
        // The colour is set before the save, so the window opened later can show whether the saved
        // record holds it.
        form.SetTreeColor(0, 0x0000FF);
        EXPECT_TRUE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
        Find<QPushButton>(form, "ButtonSaveInfo")->click();
        // The prompter records each message the form shows, so an empty list means the save was
        // not refused. The streamed front() is only evaluated when the check fails, which is when
        // the list is not empty.
        EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front();
        EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
        // A look at the window as its user sees it.
        if (const char* shot = std::getenv("NEWPC_SCREENSHOT"))
            form.grab().save(shot);
    }
    // The first window was destroyed at the end of the block above. This window on the same folder
    // can only find what the save wrote there.
    PcWindow window(dir, &prompter);
    TNewPCForm& form = window.form;
    TMakerState& state = window.State();
    EXPECT_EQ(Find<QLineEdit>(form, "EditGameName")->text().toStdString(), "窗口游戏");
    EXPECT_EQ(Find<QLineEdit>(form, "EditResourcesDir")->text().toStdString(), "Res9");
    EXPECT_EQ(Find<QLineEdit>(form, "EditGateLoginKey")->text().toStdString(), "Key-1");
    EXPECT_EQ(state.Lists.ListFileName(), "L1.txt");
    EXPECT_EQ(state.Inputs.Record().nGroupColor, 0x0000FFu);
}

TEST(NewPCForm, TheTreeOpensTheGroupsTheListAsksFor)
{
    const fs::path dir = fixtures::FreshTempDir("newpc_form_expand");
    // The last server of a group decides: A stays closed, B opens.
    fixtures::WriteBytes(dir / "GameList.txt", common::Utf8ToGbk("[Server]\r\n1=A|a1|n|h|1|1|\r\n1=A|a2|n|h|1|0|\r\n"
                                                                 "2=B|b1|n|h|1|1|\r\n"));
    RecordingPrompter prompter;
    PcWindow window(dir, &prompter);
    TNewPCForm& form = window.form;
    // A's two servers end in 1 and then 0, so A stays closed. B's one server ends in 1, so B
    // opens.
    ASSERT_EQ(Find<QTreeWidget>(form, "TreeView1")->topLevelItemCount(), 2);
    EXPECT_FALSE(Find<QTreeWidget>(form, "TreeView1")->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(Find<QTreeWidget>(form, "TreeView1")->topLevelItem(1)->isExpanded());
    // What the operator opens stays open when the tree is drawn again (a node click redraws it).
    Find<QTreeWidget>(form, "TreeView1")->topLevelItem(0)->setExpanded(true);
    // Setting a colour redraws the tree, which checks that the group opened by hand survives the
    // redraw.
    form.SetTreeColor(0, 0x00FF0000);
    EXPECT_TRUE(Find<QTreeWidget>(form, "TreeView1")->topLevelItem(0)->isExpanded());
}

TEST(NewPCForm, ATreeColourRepaintsTheTreeWithoutMarkingTheSettingsChanged)
{
    const fs::path dir = fixtures::FreshTempDir("newpc_form_colour");
    RecordingPrompter prompter;
    PcWindow window(dir, &prompter);
    TNewPCForm& form = window.form;
    TMakerState& state = window.State();
    const std::uint32_t before = state.Inputs.Record().nGroupColor;
    ASSERT_GT(Find<QTreeWidget>(form, "TreeView1")->topLevelItemCount(), 0);
    form.SetTreeColor(0, 0x00FF0000); // blue, as 0x00BBGGRR
    // 0x00FF0000 read as 0x00BBGGRR is blue 255, green 0 and red 0, which is QColor(0, 0, 255).
    EXPECT_EQ(Find<QTreeWidget>(form, "TreeView1")->topLevelItem(0)->foreground(0).color(), QColor(0, 0, 255));
    EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
    // The record keeps its colour, which matches the save button staying disabled.
    EXPECT_EQ(state.Inputs.Record().nGroupColor, before);
}

TEST(NewPCForm, SaveWithAnEmptyRequiredTextIsRefused)
{
    const fs::path dir = fixtures::FreshTempDir("newpc_form_refuse");
    RecordingPrompter prompter;
    PcWindow window(dir, &prompter);
    TNewPCForm& form = window.form;
    // A required text is cleared, and textEdited is emitted by hand so the form treats the field
    // as changed by the operator.
    Find<QLineEdit>(form, "EditWClientPass")->setText("");
    Find<QLineEdit>(form, "EditWClientPass")->textEdited("");
    Find<QPushButton>(form, "ButtonSaveInfo")->click();
    // The refusal shows at least one message. The save stays enabled because the change is still
    // unsaved, and no Config.ini is written.
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_TRUE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
    EXPECT_FALSE(fs::exists(dir / "Config.ini"));
    // With unsaved settings the file rules dialog does not open.
    prompter.shown.clear();
    // The file rules command is refused with one message while changes are unsaved.
    Find<QPushButton>(form, "ButtonFileRules")->click();
    EXPECT_EQ(prompter.shown, std::vector<std::string> {"配置有更改请先保存！"});
}

TEST(NewPCForm, PageKeysPassOverAHiddenPage)
{
    // Plain set-up: the SDK page is hidden; Ctrl+Tab, Ctrl+Shift+Tab and the tab bar's arrows step
    // over it as they step over a page that is not there.
    const fs::path dir = fixtures::FreshTempDir("newpc_form_page_keys");
    RecordingPrompter prompter;
    PcWindow window(dir, &prompter);
    TNewPCForm& form = window.form;
    // The window is shown before any keys are sent to its pages.
    form.show();
    auto* pages = Find<QTabWidget>(form, "PageControl");
    ASSERT_FALSE(pages->isTabVisible(kPageSdk));
    // The pages start at the settings page, so one step forward must reach the list page and one
    // step back must return to settings.
    ASSERT_EQ(pages->currentIndex(), kPageSettings);
    QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), kPageList);
    QTest::keyClick(pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pages->currentIndex(), kPageSettings);
    // The arrow keys go to the tab bar itself rather than the tab widget, and they must step over
    // the hidden page just as Ctrl+Tab does.
    QTest::keyClick(pages->tabBar(), Qt::Key_Right);
    EXPECT_EQ(pages->currentIndex(), kPageList);
    QTest::keyClick(pages->tabBar(), Qt::Key_Left);
    EXPECT_EQ(pages->currentIndex(), kPageSettings);
}

} // namespace
} // namespace launchsmith
