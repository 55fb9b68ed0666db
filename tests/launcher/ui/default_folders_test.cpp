// Where the folder dialogs start on a fresh install and after a choice: the client folder dialog at
// the home folder, the table tool's at the program folder, and each then where the last choice was.
#include "launcher/configurator/maker_state.h"
#include "launcher/configurator/ui/file_rules_dlg.h"
#include "launcher/tables/ui/cfg_tool_dlg.h"
#include "tests/fixtures/file_util.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

// Stands in for the folder dialog: each ChooseFolder call records the folder it would open on and
// returns `answer`, where an empty `answer` acts as a cancel; messages are dropped and every
// question is answered no.
struct FolderPrompter : IPrompter {
    std::vector<std::string> starts;
    std::optional<std::string> answer;
    void Message(std::string_view, std::string_view, TMessageIcon) override {}
    bool Ask(std::string_view, std::string_view, TMessageIcon) override { return false; }
    std::optional<std::string> ChooseFolder(std::string_view, std::string_view start) override
    {
        starts.emplace_back(start);
        return answer;
    }
};

TEST(DefaultFolders, ClientFolderDialogStartsAtHomeThenAtTheLastChoice)
{
    const fs::path dir = fixtures::FreshTempDir("default_folders_client");
    const fs::path client = dir / "client";
    fs::create_directories(client);
    TMakerState state;
    state.SetProgramDir(dir);
    // The test reads the default client folder from this loaded state, so it is loaded before the
    // dialog is built.
    LoadConfig(state);
    FolderPrompter prompter;
    {
        TFrmFileRulesDlg dlg(state, prompter);
        dlg.Prepare();
        QTest::mouseClick(dlg.ButtonLoadFile, Qt::LeftButton);
        // Set between two clicks: the second click still starts where the cancelled first did, and
        // the folder it returns is where the third starts.
        prompter.answer = client.string();
        QTest::mouseClick(dlg.ButtonLoadFile, Qt::LeftButton);
        QTest::mouseClick(dlg.ButtonLoadFile, Qt::LeftButton);
    }
    // The next opening of the dialog starts at the last choice too.
    TFrmFileRulesDlg again(state, prompter);
    // A fresh dialog on the same state and prompter, so the fourth start shows that the last
    // choice outlives the first dialog object.
    again.Prepare();
    QTest::mouseClick(again.ButtonLoadFile, Qt::LeftButton);
    // Four clicks in all: 493, 495 and 496 in the first dialog and 501 in the second.
    ASSERT_EQ(prompter.starts.size(), 4u);
    EXPECT_EQ(prompter.starts[0], DefaultClientBaseDir(state));
    EXPECT_TRUE(fs::is_directory(prompter.starts[0])) << prompter.starts[0];
    EXPECT_EQ(prompter.starts[1], prompter.starts[0]); // cancelled: unchanged
    EXPECT_EQ(prompter.starts[2], client.string());
    EXPECT_EQ(prompter.starts[3], client.string());
}

TEST(DefaultFolders, TableToolStartsAtTheProgramFolderThenAtTheLastChoice)
{
    const fs::path dir = fixtures::FreshTempDir("default_folders_tables");
    const fs::path data = dir / "server" / "Envir" / "Data";
    fs::create_directories(data);
    TMakerState state;
    state.SetProgramDir(dir);
    LoadConfig(state);
    TCfgToolDlg dlg(state);
    std::vector<std::string> starts;
    // Each call records its start folder and answers `data`, so the second click has to start
    // where the first one chose.
    dlg.ChooseFolder = [&](const std::string&, const std::string& start) -> std::optional<std::string> {
        starts.push_back(start);
        return data.string();
    };
    // Before any choice, the folder field holds the program folder, which is also where the first
    // dialog starts.
    EXPECT_EQ(dlg.RzButtonEdit1->text().toStdString(), dir.string());
    QTest::mouseClick(dlg.RzButtonEdit1Button, Qt::LeftButton);
    QTest::mouseClick(dlg.RzButtonEdit1Button, Qt::LeftButton);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], dir.string());
    EXPECT_EQ(starts[1], data.string());
    EXPECT_EQ(dlg.RzButtonEdit1->text().toStdString(), data.string());
}

} // namespace
} // namespace launchsmith
