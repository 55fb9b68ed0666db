/*
 * Tests the table tool and the client-files dialog without Qt's own dialogs. Each test swaps the
 * dialog's hooks (Message, ChooseFolder, OpenClientFiles, ShowModal, ChooseFile) for lambdas that
 * record their arguments and return answers the test sets. The fixture gives every test a fresh
 * program folder holding Envir/Data, with the state's two folder settings pointed there.
 * SavedEnvirDir reads Config.ini back through a second state, which shows what the dialogs wrote
 * to disk rather than what they hold in memory. Runs go on while events are processed, so each
 * click of Button1 is followed by WaitForRun before anything is checked.
 */
#include "common/ini_file.h"
#include "common/paths.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/tables/ui/cfg_tool_dlg.h"
#include "launcher/tables/ui/write_client_files_dlg.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/tables/ui/wait_for_run.h"
#include "tests/launcher/ui/click_harness.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace launchsmith;

namespace {

// Converts to UTF-8 bytes so captions and log lines compare directly with the std::string values
// below.
std::string Text(const QString& text)
{
    return text.toUtf8().toStdString();
}

class TableDialogs : public ::testing::Test {
protected:
    // Settings start with EnvirDir as the parent of EnvirDataDir, the same pairing a finished run
    // writes back.
    void SetUp() override
    {
        root_ = fixtures::FreshTempDir("table_dialogs");
        fs::create_directories(root_ / "Envir" / "Data");
        state_.SetProgramDir(root_);
        state_.Settings.EnvirDataDir = (root_ / "Envir" / "Data").string();
        state_.Settings.EnvirDir = (root_ / "Envir").string();
    }
    void TearDown() override { fs::remove_all(root_); }

    // Config.ini's EnvirDir as saved.
    std::string SavedEnvirDir() const
    {
        // A separate state loaded from disk, so only what was saved into Config.ini counts and
        // state_'s in-memory settings cannot mask a missing save.
        TMakerState reread;
        reread.SetProgramDir(root_);
        LoadConfig(reread);
        return reread.Settings.EnvirDir;
    }

    fs::path root_;
    TMakerState state_;
};

} // namespace

TEST_F(TableDialogs, ToolStartsWithTheConfiguredFolderAndRuns)
{
    TCfgToolDlg dlg(state_);
    std::vector<std::string> messages;
    // Each box is recorded as "caption|text", so a good run can be checked for no boxes and a bad
    // folder for exactly one.
    dlg.Message = [&](const std::string& text, std::string_view caption) {
        messages.push_back(std::string(caption) + "|" + text);
    };
    EXPECT_EQ(Text(dlg.windowTitle()), "表格集成工具");
    EXPECT_EQ(dlg.size(), QSize(494, 319));
    EXPECT_EQ(Text(dlg.RzButtonEdit1->text()), state_.Settings.EnvirDataDir);
    EXPECT_EQ(Text(dlg.RzEdit1->text()), "sensitive_words.txt");
    EXPECT_TRUE(dlg.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(Text(dlg.Button1->text()), "生成PC表格");
    EXPECT_EQ(Text(dlg.Button2->text()), "集成特殊文件");

    // Only one special file exists; the other three special files and all workbooks are missing.
    fixtures::WriteBytes(root_ / "Envir" / "ItemDescList.txt", "a\r\n");
    dlg.Button1->click();
    ASSERT_TRUE(tables_test::WaitForRun(dlg));
    const QStringList lines = dlg.Memo1->toPlainText().split(QLatin1Char('\n'));
    // One line for each of the 18 workbooks (all missing here), one for each of the 4 special
    // files, and the closing line: 23 in all.
    ASSERT_EQ(lines.size(), 18 + 4 + 1);
    EXPECT_EQ(Text(lines[0]), "表格不存在: " + state_.Settings.EnvirDataDir + "/cfg_att_score.xls");
    EXPECT_EQ(Text(lines[18]), "导出成功: FilterItemList");
    EXPECT_EQ(Text(lines.back()), "导出完成.目录: .\\cfgData\\");
    // The special file is written even though every workbook was missing.
    EXPECT_TRUE(fs::exists(root_ / "cfgData" / "ItemDescList"));
    EXPECT_TRUE(messages.empty());

    // A folder that does not exist: a message, and the log stays as it was.
    dlg.RzButtonEdit1->setText(QString::fromStdString((root_ / "gone").string()));
    dlg.Button1->click();
    // A missing folder is refused before any run starts, so Running is already false without
    // waiting.
    EXPECT_FALSE(dlg.Running());
    ASSERT_EQ(messages.size(), 1u);
    // The checked folder is reported with a trailing "/".
    EXPECT_EQ(messages[0], "提示信息|文件路径不存在: " + (root_ / "gone").string() + "/");
    EXPECT_EQ(dlg.Memo1->toPlainText().split(QLatin1Char('\n')), lines);
}

TEST_F(TableDialogs, BrowseReplacesTheFolderOnlyWhenOneIsChosen)
{
    TCfgToolDlg dlg(state_);
    std::string title, start;
    // Resetting the answer later makes the hook report a cancel.
    std::optional<std::string> answer = "/srv/Envir/Data";
    dlg.ChooseFolder = [&](const std::string& t, const std::string& s) {
        title = t;
        start = s;
        return answer;
    };
    dlg.RzButtonEdit1Button->click();
    EXPECT_EQ(title, "版本数据目录");
    // The chooser opens on the folder the field currently shows.
    EXPECT_EQ(start, state_.Settings.EnvirDataDir);
    EXPECT_EQ(Text(dlg.RzButtonEdit1->text()), "/srv/Envir/Data");
    answer.reset();
    dlg.RzButtonEdit1Button->click();
    // A cancelled choice leaves the previous folder in place.
    EXPECT_EQ(Text(dlg.RzButtonEdit1->text()), "/srv/Envir/Data");
}

TEST_F(TableDialogs, ClientFilesDialogPicksTheEnvirFolder)
{
    TCfgToolDlg tool(state_);
    bool opened = false;
    // The hook receives the dialog before it is shown, so the whole test of the client-files
    // dialog runs inside it.
    tool.OpenClientFiles = [&](TFrmWriteClientFiles& dlg) {
        opened = true;
        int shown = 0;
        // Open calls ShowModal; a counting stub lets Open return instead of blocking.
        dlg.ShowModal = [&](QDialog&) { ++shown; };
        std::vector<std::string> starts;
        std::optional<std::string> answer = "/srv/other/any-name.dat";
        dlg.ChooseFile = [&](const std::string& initialDir) {
            starts.push_back(initialDir);
            return answer;
        };
        dlg.Open();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(Text(dlg.windowTitle()), "集成特殊文件");
        EXPECT_EQ(dlg.size(), QSize(480, 373));
        EXPECT_TRUE(Text(dlg.Label7->text()).starts_with("为什么要集成？\n优点："));
        const std::string envir = (root_ / "Envir").string();
        const char* names[] {"FilterItemList.txt", "ItemDescList.txt", "DZItemDescList.txt", "TzItemDescList.txt"};
        // The first four entries default to fixed names in the Envir folder; entries 4 to 6 start
        // empty.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Text(dlg.RzButtonEdits[i]->text()), envir + "/" + names[i]);
        for (int i = 4; i < 7; ++i)
            EXPECT_TRUE(dlg.RzButtonEdits[i]->text().isEmpty());

        // The buttons of the custom files do nothing.
        dlg.RzButtonEditButtons[5]->click();
        // A custom entry's button never asks for a file.
        EXPECT_TRUE(starts.empty());
        // Any file of a folder makes that folder the Envir folder.
        dlg.RzButtonEditButtons[2]->click();
        // Only the folder of the picked file matters ("any-name.dat" is dropped); all four names
        // are rebuilt in /srv/other.
        ASSERT_EQ(starts, std::vector<std::string> {envir});
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Text(dlg.RzButtonEdits[i]->text()), std::string("/srv/other/") + names[i]);
        // The new folder is saved to Config.ini at once, not when the dialog closes.
        EXPECT_EQ(SavedEnvirDir(), "/srv/other");
        // Cancelled: the folder stays and Config.ini is saved all the same.
        fs::remove(root_ / "Config.ini");
        answer.reset();
        dlg.RzButtonEditButtons[0]->click();
        // After the move, the chooser starts in the new Envir folder.
        EXPECT_EQ(starts.back(), "/srv/other");
        EXPECT_EQ(SavedEnvirDir(), "/srv/other");
    };
    tool.Button2->click();
    EXPECT_TRUE(opened);
    // The tool and the dialog share state_, so the move is visible here once the dialog returns.
    EXPECT_EQ(state_.Settings.EnvirDir, "/srv/other");

    // A later run takes the Envir folder from the data folder again.
    tool.Message = [](const std::string&, std::string_view) {};
    tool.Button1->click();
    ASSERT_TRUE(tables_test::WaitForRun(tool));
    // The run sets EnvirDir back to the parent of the data folder, undoing the client-files
    // choice, and saves it.
    EXPECT_EQ(state_.Settings.EnvirDir, (root_ / "Envir").string());
    EXPECT_EQ(SavedEnvirDir(), (root_ / "Envir").string());
}

// A run ends by saving its folders into Config.ini, which the operator may have edited by hand
// while the window was open: those lines stay, and the run's folders go in beside them.
TEST_F(TableDialogs, ARunKeepsWhatTheOperatorWroteInConfigIniMeanwhile)
{
    // The file as it stands when the program starts.
    fixtures::WriteBytes(root_ / "Config.ini", "[Setup]\r\nUpdateBaseUrl=http://old.example\r\n");
    // state_ now holds the old UpdateBaseUrl.
    LoadConfig(state_); // as the program's start reads it
    TCfgToolDlg dlg(state_);
    dlg.Message = [](const std::string&, std::string_view) {};
    // Edited by hand while the dialog is open, changing one key and adding another.
    fixtures::WriteBytes(root_ / "Config.ini",
                         "[Setup]\r\nUpdateBaseUrl=http://hand.example\r\nBaseDir=/hand/client\r\n");

    dlg.RzButtonEdit1->setText(QString::fromStdString((root_ / "Envir" / "Data").string()));
    dlg.Button1->click();
    ASSERT_TRUE(tables_test::WaitForRun(dlg));
    common::IniFile ini;
    ASSERT_TRUE(ini.Load(root_ / "Config.ini"));
    // The run merges its two folder keys into the file on disk instead of writing back the stale
    // settings loaded earlier.
    EXPECT_EQ(ini.ReadString("Setup", "UpdateBaseUrl", ""), "http://hand.example");
    EXPECT_EQ(ini.ReadString("Setup", "BaseDir", ""), "/hand/client");
    EXPECT_EQ(ini.ReadString("Setup", "EnvirDataDir", ""), (root_ / "Envir" / "Data").string());
    EXPECT_EQ(ini.ReadString("Setup", "EnvirDir", ""), (root_ / "Envir").string());
}
