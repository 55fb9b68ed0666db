// The sample server data (samples/server-data, copied into the program folder by ./run.sh): the
// table tool of a fresh program folder starts on it, and "生成PC表格" writes every table with rows.
#include "common/zlib_util.h"
#include "common/outside_json.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/tables/cfg_tool.h"
#include "launcher/tables/table_maps.h"
#include "launcher/configurator/ui/new_pc_form.h"
#include "launcher/tables/ui/cfg_tool_dlg.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/sample_sdk_params.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/tables/ui/wait_for_run.h"
#include "tests/launcher/ui/click_harness.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace launchsmith {
namespace {

using namespace clicks;

// A fresh program folder with the sample copied in, as ./run.sh lays it out.
fs::path ProgramFolderWithSample(const char* name)
{
    const fs::path prog = fixtures::FreshTempDir(name);
    fs::copy(fs::path(SUITE_SOURCE_DIR) / "samples" / "server-data", prog / "sample-server-data",
             fs::copy_options::recursive);
    return prog;
}

// The document of a written table ("Value" as parsed), or nothing.
std::optional<Json> TableValue(const fs::path& file)
{
    const auto bytes = common::ReadWholeFile(file);
    if (!bytes)
        return std::nullopt;
    const auto text = common::ZlibInflate(*bytes, 1 << 24);
    if (!text)
        return std::nullopt;
    auto doc = common::ParseOutsideObject<Json>(common::GbkToUtf8(*text));
    if (!doc || !doc->contains("Value"))
        return std::nullopt;
    return (*doc)["Value"];
}

TEST(TableToolSample, AFreshProgramFolderStartsOnTheSampleAndWritesEveryTable)
{
    const fs::path prog = ProgramFolderWithSample("table_sample_fresh");
    TMakerState state;
    state.SetProgramDir(prog);
    LoadConfig(state); // no Config.ini: the built-in folder, which holds no spreadsheet
    TCfgToolDlg tool(state);
    tool.show();
    const fs::path data = prog / "sample-server-data" / "Envir" / "Data";
    EXPECT_EQ(tool.RzButtonEdit1->text().toStdString(), data.string());

    ModalWatch none;
    Click(tool.Button1);
    ASSERT_TRUE(tables_test::WaitForRun(tool));
    EXPECT_FALSE(none.Seen()) << none.Result().text.toStdString();
    const QString log = tool.Memo1->toPlainText();
    EXPECT_TRUE(log.contains(S("导出完成"))) << log.toStdString();
    EXPECT_FALSE(log.contains(S("表格不存在"))) << log.toStdString();
    for (const TTableMap& map : TableMaps()) {
        SCOPED_TRACE(std::string(map.sLabel));
        const auto value = TableValue(prog / "cfgData" / std::string(map.sLabel));
        ASSERT_TRUE(value);
        EXPECT_GE(value->size(), 2u) << value->dump(); // a few rows (members of cfg_game_data)
    }
    for (const char* label : {"FilterItemList", "ItemDescList", "ItemDescTopList", "TzItemDescList"}) {
        const auto value = TableValue(prog / "cfgData" / label);
        ASSERT_TRUE(value) << label;
        EXPECT_FALSE(value->get<std::string>().empty()) << label;
    }
    // The run keeps the sample's folders as the Envir folders of the settings.
    EXPECT_EQ(state.Settings.EnvirDataDir, data.string());
    EXPECT_EQ(state.Settings.EnvirDir, data.parent_path().string());
}

TEST(TableToolSample, AFolderWithSpreadsheetsKeepsItsPlaceAndNoSampleLeavesTheSetting)
{
    const fs::path prog = ProgramFolderWithSample("table_sample_own");
    const fs::path own = prog / "server" / "Envir" / "Data";
    fs::create_directories(own);
    fs::copy_file(prog / "sample-server-data" / "Envir" / "Data" / "cfg_sound.xls", own / "CFG_SOUND.XLS");
    TMakerState state;
    state.SetProgramDir(prog);
    state.Settings.EnvirDataDir = own.string();
    {
        TCfgToolDlg tool(state);
        EXPECT_EQ(tool.RzButtonEdit1->text().toStdString(), own.string());
    }
    fs::remove_all(own);
    fs::remove_all(prog / "sample-server-data");
    TCfgToolDlg tool(state);
    EXPECT_EQ(tool.RzButtonEdit1->text().toStdString(), own.string());
}

// The walk of the README: the sample SDK parameters make the window offer "集成表格数据", whose
// tool starts on the sample and writes the tables.
TEST(TableToolSample, TheWindowOfTheSampleSdkSetUpOffersTheToolOnTheSample)
{
    const fs::path prog = ProgramFolderWithSample("table_sample_window");
    ASSERT_TRUE(fixtures::WriteSampleSdkParams(prog / "Opt.txt"));
    auto startBox = std::make_unique<ModalWatch>(); // start-up must not stop on a box
    testsupport::PcWindow window(prog);
    TNewPCForm& form = window.form;
    TMakerState& state = window.State();
    EXPECT_FALSE(startBox->Seen()) << startBox->Result().text.toStdString();
    startBox.reset();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(state.Inputs.Record().nChannel, 1);
    ASSERT_TRUE(Find<QPushButton>(form, "ButtonIncludeEnvirData")->isVisible());

    std::string shownFolder;
    QString log;
    ModalWatch tool([&](QWidget* w) {
        auto* dlg = qobject_cast<TCfgToolDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        shownFolder = dlg->RzButtonEdit1->text().toStdString();
        ModalWatch noBox;
        Click(dlg->Button1);
        EXPECT_TRUE(tables_test::WaitForRun(*dlg));
        EXPECT_FALSE(noBox.Seen()) << noBox.Result().title.toStdString() << " " << noBox.Result().text.toStdString();
        log = dlg->Memo1->toPlainText();
        ModalWatch::Close(dlg);
    });
    Click(Find<QPushButton>(form, "ButtonIncludeEnvirData"));
    ASSERT_TRUE(WaitUntil([&] { return tool.Seen(); }));
    EXPECT_EQ(tool.Result().title.toStdString(), "表格集成工具");
    EXPECT_EQ(shownFolder, (prog / "sample-server-data" / "Envir" / "Data").string());
    EXPECT_TRUE(log.contains(S("导出成功: cfg_redpoint"))) << log.toStdString();
    EXPECT_TRUE(fs::is_regular_file(prog / "cfgData" / "cfg_att_score"));
}

} // namespace
} // namespace launchsmith
