// The game options dialog and the joint-operation parameter editor, offscreen, driven through their
// controls with scripted boxes.
#include "common/opt_info.h"
#include "launcher/configurator/ui/game_config_dlg.h"
#include "launcher/configurator/ui/write_juhe_params.h"
#include "tests/fixtures/file_util.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace launchsmith {
namespace {

struct ScriptedPrompter : IPrompter {
    std::vector<std::string> shown; // caption + "|" + text
    void Message(std::string_view text, std::string_view caption, TMessageIcon) override
    {
        shown.push_back(std::string(caption) + "|" + std::string(text));
    }
    bool Ask(std::string_view text, std::string_view caption, TMessageIcon) override
    {
        shown.push_back(std::string(caption) + "|" + std::string(text));
        return true;
    }
};

TEST(GameConfigDlg, OkWritesTheChecksIntoTheValuesAndTheRecord)
{
    MakerState state;
    state.GCheckedValues.fill(0);
    state.GCheckedValues[0] = 1;
    TFrmGameConfigDlg dlg(state);
    ASSERT_EQ(dlg.RzCheckGroupClientConfig.size(), 64u);
    ASSERT_EQ(dlg.RzCheckGroupClientConfig2.size(), 32u);
    dlg.Open();
    EXPECT_TRUE(dlg.RzCheckGroupClientConfig[0]->isChecked());
    EXPECT_EQ(dlg.RzCheckGroupClientConfig[9]->text().toStdString(), "物品过滤");
    dlg.RzCheckGroupClientConfig[0]->setChecked(false);
    dlg.RzCheckGroupClientConfig[9]->setChecked(true);
    dlg.ButtonOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(state.GCheckedValues[0], 0);
    EXPECT_EQ(state.GCheckedValues[9], 1);
    EXPECT_EQ(state.GLauncherConfig.Checked[1], 0x40);
    EXPECT_EQ(state.GLauncherConfig.Checked[0], 0x00);
}

TEST(WriteJuheParams, ButtonsWriteTheirGroupsAndSayWhatHappened)
{
    fs::path dir = fixtures::FreshTempDir("juhe-dlg");
    ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", Json::parse(R"({"channel":4,"gamename":"甲","sdkAppid":"a"})")));
    ScriptedPrompter prompter;
    TFrmWriteJuheParams dlg(dir / "Opt.txt", prompter);
    ASSERT_TRUE(dlg.Load());
    EXPECT_EQ(dlg.RzEditAppName->text().toStdString(), "甲");
    EXPECT_EQ(dlg.RzEditGMChannel->text().toStdString(), "4");
    EXPECT_FALSE(dlg.RzEditGMChannel->isEnabled());
    EXPECT_TRUE(dlg.Modules[0]->isChecked());
    EXPECT_TRUE(dlg.Modules[3]->isChecked());

    dlg.RzEditExtraAgentID->setText(QStringLiteral("77"));
    dlg.Modules[1]->setChecked(true);
    dlg.ButtonWriteOptFile->click();
    dlg.RzEdit2->setText(QStringLiteral("b"));
    dlg.Button1->click();
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0], "提示信息|联运配置已写入Opt.txt！");
    EXPECT_EQ(prompter.shown[1], "提示信息|配置已写入Opt.txt！");

    Json j = common::ReadOptJson(dir / "Opt.txt").json;
    EXPECT_EQ(j["extraParams"]["agentid"], "77");
    EXPECT_EQ(j["extraParams"]["modules"], Json::parse("[true,true,false,true,false]"));
    EXPECT_EQ(j["sdkAppid"], "b");
    EXPECT_EQ(j["channel"], 4);
}

TEST(WriteJuheParams, AnUnreadableFileIsReportedAndTheDialogStaysClosed)
{
    fs::path dir = fixtures::FreshTempDir("juhe-dlg-bad");
    fixtures::WriteBytes(dir / "Opt.txt", "not base64 at all!\r\n");
    ScriptedPrompter prompter;
    TFrmWriteJuheParams dlg(dir / "Opt.txt", prompter);
    EXPECT_FALSE(dlg.Load());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].rfind("错误信息|Opt.txt 无法读取：", 0), 0u);
}

} // namespace
} // namespace launchsmith
