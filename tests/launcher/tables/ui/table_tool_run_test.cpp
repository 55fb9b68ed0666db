// "生成PC表格" with a workbook whose reader hangs, through the real dialog: the window answers
// meanwhile, the log fills as tables finish, and closing the dialog ends the run and the reader.
#include "common/outside_json.h"
#include "common/paths.h"
#include "common/zlib_util.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/tables/table_maps.h"
#include "launcher/tables/ui/cfg_tool_dlg.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/tables/ui/wait_for_run.h"
#include "tests/launcher/ui/click_harness.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cerrno>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace launchsmith {
namespace {

using namespace clicks;

// The table whose reader hangs: the sixth of the run.
constexpr std::string_view kHungTable = "cfg_damage_number";

bool Alive(pid_t pid)
{
    return kill(pid, 0) == 0 || errno != ESRCH;
}

TEST(TableToolRun, AHungReaderNeitherFreezesTheWindowNorOutlivesIt)
{
    const fs::path root = fixtures::FreshTempDir("table_tool_run");
    const fs::path data = root / "Envir" / "Data";
    fs::create_directories(data);
    for (const TTableMap& map : TableMaps())
        fixtures::WriteBytes(data / std::string(map.sFileName), "workbook");
    // A reader of our own: an empty sheet for every workbook, but it hangs on one, after saying
    // which process it is.
    const fs::path pidFile = root / "hung.pid";
    const fs::path reader = root / "reader";
    fixtures::WriteBytes(reader,
                         "#!/bin/sh\ncase \"$3\" in *" + std::string(kHungTable) + ".xls) echo $$ > '" +
                             pidFile.string() + ".new'; mv '" + pidFile.string() + ".new' '" + pidFile.string() +
                             "'; exec sleep 600;; esac\n"
                             "printf 'XSF1S\\000\\000\\000\\000\\000\\000E\\000\\000\\000\\000\\000\\000\\000\\000'\n");
    fs::permissions(reader, fs::perms::owner_all);

    TMakerState state;
    state.SetProgramDir(root);
    state.Settings.EnvirDataDir = data.string();
    state.Settings.EnvirDir = "/before";
    auto dlg = std::make_unique<TCfgToolDlg>(state);
    TXlsReaderOptions options;
    options.Program = reader;
    options.Timeout = std::chrono::minutes(10);
    dlg->SetReaderOptions(options);
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));

    Click(dlg->Button1);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(pidFile); })) << dlg->Memo1->toPlainText().toStdString();
    pid_t pid = 0;
    ASSERT_TRUE(WaitUntil([&] {
        pid = static_cast<pid_t>(std::atoi(common::ReadWholeFile(pidFile).value_or("0").c_str()));
        return pid > 0;
    }));

    // While the reader hangs: timers fire, clicks are handled, the finished tables are in the log.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    EXPECT_TRUE(WaitUntil([&] { return ticks >= 3; }));
    const fs::path chosen = root / "elsewhere";
    dlg->ChooseFolder = [&](const std::string&, const std::string&) { return std::optional(chosen.string()); };
    Click(dlg->RzButtonEdit1Button);
    EXPECT_EQ(dlg->RzButtonEdit1->text().toStdString(), chosen.string());
    const std::vector<std::string> finished {"cfg_att_score", "cfg_auction_type", "cfg_buff", "cfg_colour_style",
                                             "cfg_colour_style-win32"};
    EXPECT_TRUE(WaitUntil([&] {
        return dlg->Memo1->toPlainText().split(QLatin1Char('\n')).size() == int(finished.size());
    })) << dlg->Memo1->toPlainText().toStdString();
    const QStringList lines = dlg->Memo1->toPlainText().split(QLatin1Char('\n'));
    for (std::size_t i = 0; i < finished.size() && i < std::size_t(lines.size()); ++i)
        EXPECT_EQ(lines[int(i)].toStdString(), "导出成功: " + finished[i]);
    EXPECT_TRUE(dlg->Running());
    EXPECT_FALSE(dlg->Button1->isEnabled()); // one run at a time
    EXPECT_TRUE(Alive(pid));

    // Closing ends the run and the reader; the tables written stay whole, nothing later is written.
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->Running());
    EXPECT_FALSE(Alive(pid));
    Pump(50);
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(root / "cfgData"))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, std::set<std::string>(finished.begin(), finished.end()));
    for (const std::string& label : finished) {
        const auto bytes = common::ReadWholeFile(root / "cfgData" / label);
        const auto text = common::ZlibInflate(bytes.value_or(""), 1 << 20);
        ASSERT_TRUE(text) << label;
        const auto doc = common::ParseOutsideObject<Json>(*text);
        ASSERT_TRUE(doc) << label;
        EXPECT_EQ((*doc)["LableName"], label);
        EXPECT_EQ((*doc)["Value"], Json::array());
    }
    EXPECT_FALSE(dlg->Memo1->toPlainText().contains(S("导出完成")));
    // A run that was stopped leaves the settings as they were.
    EXPECT_EQ(state.Settings.EnvirDir, "/before");
    EXPECT_FALSE(fs::exists(root / "Config.ini"));

    // Opened again, the tool runs to its end.
    fs::remove(data / (std::string(kHungTable) + ".xls"));
    dlg->RzButtonEdit1->setText(QString::fromStdString(data.string()));
    dlg->show();
    Click(dlg->Button1);
    ASSERT_TRUE(tables_test::WaitForRun(*dlg));
    EXPECT_TRUE(dlg->Memo1->toPlainText().endsWith(S("导出完成.目录: .\\cfgData\\")))
        << dlg->Memo1->toPlainText().toStdString();
    EXPECT_TRUE(dlg->Button1->isEnabled());
    EXPECT_EQ(state.Settings.EnvirDir, (root / "Envir").string());
    dlg.reset();
    fs::remove_all(root);
}

} // namespace
} // namespace launchsmith
