// The main window offscreen: a setting edited and saved is found again by a new window, and the
// pages follow the set-up.
#include "launcher/configurator/ui/new_pc_form.h"
#include "tests/fixtures/file_util.h"
#include "common/text_codec.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdlib>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

struct CollectingPrompter : IPrompter {
    std::vector<std::string> shown;
    void Message(std::string_view text, std::string_view, TMessageIcon) override { shown.emplace_back(text); }
    bool Ask(std::string_view text, std::string_view, TMessageIcon) override
    {
        shown.emplace_back(text);
        return false;
    }
    std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }
};

TNewPCFormOptions Offline(const fs::path& dir, IPrompter& prompter)
{
    TNewPCFormOptions o;
    o.ProgramDir = dir;
    o.ExePath = dir / "LaunchSmith";
    o.Offline = true;
    o.Prompter = &prompter;
    return o;
}

TEST(NewPCForm, EditedSettingIsSavedAndFoundByTheNextWindow)
{
    const fs::path dir = fixtures::FreshTempDir("newpc_form_save");
    CollectingPrompter prompter;
    {
        MakerState state;
        TNewPCForm form(state, Offline(dir, prompter));
        EXPECT_EQ(form.windowTitle().toStdString(), "583引擎登录器配置器(支持传统PC)");
        EXPECT_FALSE(form.PageControl->isTabVisible(kPageSdk));
        EXPECT_TRUE(form.PageControl->isTabVisible(kPageList));
        EXPECT_FALSE(form.ButtonSaveInfo->isEnabled());
        EXPECT_TRUE(form.ButtonLaunchSmith->isEnabled());
        EXPECT_FALSE(form.MemoFormat->toPlainText().isEmpty());

        // Plain set-up: the game's own settings are editable here.
        ASSERT_FALSE(form.EditGameName->isReadOnly());
        form.EditGameName->setText(QString::fromUtf8("窗口游戏"));
        form.EditGameList1->setText("http://h.example/lists/L1.txt");
        form.EditGameList2->setText("http://h.example/lists/L2.txt");
        form.EditGateLoginKey->setText("Key-1");
        form.EditHomeHost->setText("h.example");
        form.EditGameId->setText("12");
        form.EditResourcesDir->setText("Res9");
        form.EditResourcesDir->textEdited("Res9");
        form.SetTreeColor(0, 0x0000FF);
        EXPECT_TRUE(form.ButtonSaveInfo->isEnabled());
        form.ButtonSaveInfo->click();
        EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front();
        EXPECT_FALSE(form.ButtonSaveInfo->isEnabled());
        // A look at the window as its user sees it.
        if (const char* shot = std::getenv("NEWPC_SCREENSHOT"))
            form.grab().save(shot);
    }
    MakerState state;
    TNewPCForm form(state, Offline(dir, prompter));
    EXPECT_EQ(form.EditGameName->text().toStdString(), "窗口游戏");
    EXPECT_EQ(form.EditResourcesDir->text().toStdString(), "Res9");
    EXPECT_EQ(form.EditGateLoginKey->text().toStdString(), "Key-1");
    EXPECT_EQ(state.GListFileName, "L1.txt");
    EXPECT_EQ(state.GLauncherConfig.nGroupColor, 0x0000FFu);
}

TEST(NewPCForm, TheTreeOpensTheGroupsTheListAsksFor)
{
    const fs::path dir = fixtures::FreshTempDir("newpc_form_expand");
    // The last server of a group decides: A stays closed, B opens.
    fixtures::WriteBytes(dir / "GameList.txt", common::Utf8ToGbk("[Server]\r\n1=A|a1|n|h|1|1|\r\n1=A|a2|n|h|1|0|\r\n"
                                                                 "2=B|b1|n|h|1|1|\r\n"));
    CollectingPrompter prompter;
    MakerState state;
    TNewPCForm form(state, Offline(dir, prompter));
    ASSERT_EQ(form.TreeView1->topLevelItemCount(), 2);
    EXPECT_FALSE(form.TreeView1->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(form.TreeView1->topLevelItem(1)->isExpanded());
    // What the operator opens stays open when the tree is drawn again (a node click redraws it).
    form.TreeView1->topLevelItem(0)->setExpanded(true);
    form.SetTreeColor(0, 0x00FF0000);
    EXPECT_TRUE(form.TreeView1->topLevelItem(0)->isExpanded());
}

TEST(NewPCForm, ATreeColourRepaintsTheTreeWithoutMarkingTheSettingsChanged)
{
    const fs::path dir = fixtures::FreshTempDir("newpc_form_colour");
    CollectingPrompter prompter;
    MakerState state;
    TNewPCForm form(state, Offline(dir, prompter));
    const std::uint32_t before = state.GLauncherConfig.nGroupColor;
    ASSERT_GT(form.TreeView1->topLevelItemCount(), 0);
    form.SetTreeColor(0, 0x00FF0000); // blue, as 0x00BBGGRR
    EXPECT_EQ(form.TreeView1->topLevelItem(0)->foreground(0).color(), QColor(0, 0, 255));
    EXPECT_FALSE(form.ButtonSaveInfo->isEnabled());
    EXPECT_EQ(state.GLauncherConfig.nGroupColor, before);
}

TEST(NewPCForm, SaveWithAnEmptyRequiredTextIsRefused)
{
    const fs::path dir = fixtures::FreshTempDir("newpc_form_refuse");
    CollectingPrompter prompter;
    MakerState state;
    TNewPCForm form(state, Offline(dir, prompter));
    form.EditWClientPass->setText("");
    form.EditWClientPass->textEdited("");
    form.ButtonSaveInfo->click();
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_TRUE(form.ButtonSaveInfo->isEnabled());
    EXPECT_FALSE(fs::exists(dir / "Config.ini"));
    // With unsaved settings the file rules dialog does not open.
    prompter.shown.clear();
    form.ButtonFileRulesClick();
    EXPECT_EQ(prompter.shown, std::vector<std::string> {"配置有更改请先保存！"});
}

} // namespace
} // namespace launchsmith
