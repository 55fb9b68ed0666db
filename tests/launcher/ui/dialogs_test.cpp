// The game options dialog and the joint-operation parameter editor, offscreen, driven through their
// controls with scripted boxes.
#include "common/opt_info.h"
#include "common/paths.h"
#include "launcher/configurator/ui/file_rules_dlg.h"
#include "launcher/configurator/ui/game_config_dlg.h"
#include "tests/fixtures/jpk_writer.h"
#include "launcher/configurator/ui/write_juhe_params.h"
#include "tests/fixtures/file_util.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace launchsmith {
namespace {

// Stands in for every box the dialogs raise: each message, question and folder prompt is logged in
// the order shown, every question is answered yes, and the folder choice returns whatever `folder`
// holds at that moment.
struct ScriptedPrompter : IPrompter {
    std::vector<std::string> shown; // caption + "|" + text
    std::optional<std::string> folder;
    void Message(std::string_view text, std::string_view caption, TMessageIcon) override
    {
        shown.push_back(std::string(caption) + "|" + std::string(text));
    }
    bool Ask(std::string_view text, std::string_view caption, TMessageIcon) override
    {
        shown.push_back(std::string(caption) + "|" + std::string(text));
        return true;
    }
    std::optional<std::string> ChooseFolder(std::string_view title, std::string_view) override
    {
        shown.push_back("folder|" + std::string(title));
        // An empty `folder` is how a test makes the operator cancel the folder choice.
        return folder;
    }
};

TEST(GameConfigDlg, OkWritesTheChecksIntoTheValuesAndTheRecord)
{
    TMakerState state;
    // Clearing the values first and then checking only index 0 makes the dialog open with just the
    // first box ticked, so any other tick seen later came from this test.
    state.Inputs.SetCheckedValues({});
    state.Inputs.SetCheckedValue(0, 1);
    TFrmGameConfigDlg dlg(state);
    ASSERT_EQ(dlg.RzCheckGroupClientConfig.size(), 64u);
    ASSERT_EQ(dlg.RzCheckGroupClientConfig2.size(), 32u);
    dlg.Open();
    EXPECT_TRUE(dlg.RzCheckGroupClientConfig[0]->isChecked());
    EXPECT_EQ(dlg.RzCheckGroupClientConfig[9]->text().toStdString(), "物品过滤");
    dlg.RzCheckGroupClientConfig[0]->setChecked(false);
    dlg.RzCheckGroupClientConfig[9]->setChecked(true);
    // OK copies the boxes back into the checked values and packs them into the record's bytes.
    dlg.ButtonOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(state.Inputs.CheckedValues()[0], 0);
    EXPECT_EQ(state.Inputs.CheckedValues()[9], 1);
    // With box 0 cleared and box 9 ticked, the record holds 0x40 in byte 1 and nothing in byte 0.
    EXPECT_EQ(state.Inputs.Record().Checked[1], 0x40);
    EXPECT_EQ(state.Inputs.Record().Checked[0], 0x00);
}

TEST(WriteJuheParams, ButtonsWriteTheirGroupsAndSayWhatHappened)
{
    fs::path dir = fixtures::FreshTempDir("juhe-dlg");
    // The file is written by the same helper the test later reads with; it has no modules and no
    // agent id, only the channel, game name and `sdkAppid`.
    ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", Json::parse(R"({"channel":4,"gamename":"甲","sdkAppid":"a"})")));
    ScriptedPrompter prompter;
    TFrmWriteJuheParams dlg(dir / "Opt.txt", prompter);
    ASSERT_TRUE(dlg.Load());
    // The three unlabelled edits say which key each one holds.
    EXPECT_TRUE(dlg.RzEdit2->toolTip().startsWith("sdkAppid"));
    EXPECT_TRUE(dlg.RzEdit3->toolTip().startsWith("sdkAppkey"));
    EXPECT_TRUE(dlg.RzEdit1->toolTip().startsWith("modlist"));
    EXPECT_EQ(dlg.RzEdit3->placeholderText(), "sdkAppkey");
    EXPECT_EQ(dlg.RzEditAppName->text().toStdString(), "甲");
    EXPECT_EQ(dlg.RzEditGMChannel->text().toStdString(), "4");
    // The channel is shown from the file but cannot be edited here, so it survives both writes
    // below.
    EXPECT_FALSE(dlg.RzEditGMChannel->isEnabled());
    // With no modules in the file, modules 0 and 3 start checked; the saved list later shows 1
    // added to them.
    EXPECT_TRUE(dlg.Modules[0]->isChecked());
    EXPECT_TRUE(dlg.Modules[3]->isChecked());

    dlg.RzEditExtraAgentID->setText(QStringLiteral("77"));
    dlg.Modules[1]->setChecked(true);
    // Each button writes only its own group into the same Opt.txt and reports it in its own box.
    // The agent id and modules go first, then the `sdkAppid` change, and the final file must hold
    // both.
    dlg.ButtonWriteOptFile->click();
    dlg.RzEdit2->setText(QStringLiteral("b"));
    dlg.Button1->click();
    // Exactly two boxes are expected, one per write, in click order.
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0], "提示信息|联运配置已写入Opt.txt！");
    EXPECT_EQ(prompter.shown[1], "提示信息|配置已写入Opt.txt！");

    Json j = common::ReadOptJson(dir / "Opt.txt").json;
    EXPECT_EQ(j["extraParams"]["agentid"], "77");
    EXPECT_EQ(j["extraParams"]["modules"], Json::parse("[true,true,false,true,false]"));
    EXPECT_EQ(j["sdkAppid"], "b");
    EXPECT_EQ(j["channel"], 4);
}

TEST(WriteJuheParams, AnEmptyFileIsReportedAndTheDialogStaysClosed)
{
    fs::path dir = fixtures::FreshTempDir("juhe-dlg-empty");
    fixtures::WriteBytes(dir / "Opt.txt", "");
    ScriptedPrompter prompter;
    TFrmWriteJuheParams dlg(dir / "Opt.txt", prompter);
    // For a zero-byte file `Load` fails and shows one box naming the path between two fixed texts.
    EXPECT_FALSE(dlg.Load());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0], "提示信息|" + std::string(kJuheMsgEmptyOptFile) + (dir / "Opt.txt").string() +
                                     std::string(kJuheMsgOptFromPlatform));
    // The `value_or("x")` fallback would turn an unreadable file into a mismatch, so this checks
    // the file is still there and still empty.
    EXPECT_EQ(common::ReadWholeFile(dir / "Opt.txt").value_or("x"), "");
}

TEST(WriteJuheParams, AnUnreadableFileIsReportedAndTheDialogStaysClosed)
{
    fs::path dir = fixtures::FreshTempDir("juhe-dlg-bad");
    fixtures::WriteBytes(dir / "Opt.txt", "not base64 at all!\r\n");
    ScriptedPrompter prompter;
    TFrmWriteJuheParams dlg(dir / "Opt.txt", prompter);
    EXPECT_FALSE(dlg.Load());
    ASSERT_EQ(prompter.shown.size(), 1u);
    // `rfind(..., 0) == 0` only checks the prefix, so the reason text after the colon may be
    // anything.
    EXPECT_EQ(prompter.shown[0].rfind("错误信息|Opt.txt 无法读取：", 0), 0u);
}

TEST(FileRulesDlg, AScanFillsTheGridAndMemosAndSaveWritesTheLists)
{
    fs::path root = fixtures::FreshTempDir("file-rules-dlg");
    fs::path client = root / "client";
    fixtures::JpkPackage good;
    // A package built with a password is expected to show "正常" in column 3 once scanned.
    good.Password = "Kq3Zt.QWX";
    fixtures::WriteJpk(client / "Resources" / "Data" / "ui.jpk", good);
    fixtures::WriteBytes(client / "Resources" / "Data" / "Prguse.wzl", "x");
    fixtures::WriteBytes(client / "Resources" / "Wav" / "list.lst", "x");
    fs::create_directories(root / "work");
    TMakerState state;
    state.SetProgramDir(root / "work");
    ScriptedPrompter prompter;
    TFrmFileRulesDlg dlg(state, prompter);
    // `ResourcesDir` is set before `Prepare` so that the scan looks under client/Resources, where
    // the three files were written.
    dlg.Rules().ResourcesDir = "Resources";
    dlg.Prepare();
    // `Prepare` leaves the grid empty until a folder has been scanned.
    EXPECT_EQ(dlg.StringGridPak->rowCount(), 0);

    prompter.folder.reset();
    dlg.ButtonLoadFile->click(); // cancelled: nothing changes
    EXPECT_EQ(dlg.StringGridPak->rowCount(), 0);
    // With a folder preset, the same click now scans it and fills the grid and the memos.
    prompter.folder = client.string();
    dlg.ButtonLoadFile->click();
    ASSERT_EQ(dlg.StringGridPak->rowCount(), 1);
    EXPECT_EQ(dlg.StringGridPak->item(0, 3)->text().toStdString(), "正常");
    EXPECT_NE(dlg.MemoWzl->toPlainText().toStdString().find("Prguse.wzl"), std::string::npos);
    EXPECT_NE(dlg.MemoResources_Wav->toPlainText().toStdString().find("list.lst"), std::string::npos);

    dlg.StringGridPak->item(0, 2)->setText(QStringLiteral("other"));
    EXPECT_EQ(dlg.StringGridPak->item(0, 2)->text().toStdString(), "other");
    dlg.StringGridPak->item(0, 2)->setText(QString()); // not kept
    EXPECT_EQ(dlg.StringGridPak->item(0, 2)->text().toStdString(), "other");
    dlg.MemoResources_Map->setPlainText(QStringLiteral("E:\\c\\Map\\0.map"));
    // Save accepts the dialog and writes the lists into the program folder given to the state. The
    // edited column-2 text shows up as "|other" in JpkList.txt, and the memo's map path ends up in
    // MapList.txt.
    dlg.ButtonSave->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    std::string jpkList = common::ReadWholeFile(root / "work" / "JpkList.txt").value_or("");
    EXPECT_NE(jpkList.find("|other"), std::string::npos);
    EXPECT_NE(common::ReadWholeFile(root / "work" / "MapList.txt").value_or("").find("0.map"), std::string::npos);
}

} // namespace
} // namespace launchsmith
