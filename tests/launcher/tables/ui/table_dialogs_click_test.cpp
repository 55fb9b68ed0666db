// The table tool and the client-files dialog: each command clicked through the real widget with
// Qt's own folder, file and message dialogs, answered from a timer.
#include "common/paths.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/tables/ui/cfg_tool_dlg.h"
#include "launcher/tables/ui/write_client_files_dlg.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/tables/ui/wait_for_run.h"
#include "tests/launcher/ui/click_harness.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

using namespace clicks;

// The rows share one dialog and one folder tree, so their order matters: the crash row copies its
// workbook into Envir2/Data, which becomes the tool's folder only through the first row.
TEST(TableToolClicks, EveryCommandOfTheToolAndTheClientFilesDialog)
{
    const fs::path root = fixtures::FreshTempDir("table_tool_clicks");
    fs::create_directories(root / "Envir" / "Data");
    fs::create_directories(root / "Envir2" / "Data");
    fs::create_directories(root / "other");
    // The file lies outside Envir, so picking it in the last row must move every client file to
    // "other".
    fixtures::WriteBytes(root / "other" / "ItemDescList.txt", "a\r\n");
    TMakerState state;
    state.SetProgramDir(root);
    state.Settings.EnvirDataDir = (root / "Envir" / "Data").string();
    state.Settings.EnvirDir = (root / "Envir").string();
    TCfgToolDlg tool(state);
    tool.show();

    const std::vector<Row> rows {
        {"the folder button takes the chosen data folder",
         {},
         [&] { Click(tool.RzButtonEdit1Button); },
         ChoosePath(root / "Envir2" / "Data", true),
         [&](const Modal& m) {
             // The folder comes back through Qt's real folder dialog, answered by ChoosePath.
             EXPECT_EQ(m.title.toStdString(), "版本数据目录");
             EXPECT_EQ(tool.RzButtonEdit1->text().toStdString(), (root / "Envir2" / "Data").string());
         }},
        {"生成PC表格 exports and logs",
         {},
         [&] { Click(tool.Button1); },
         {},
         [&](const Modal&) {
             // The export runs while events are processed; waiting lets the log and cfgData fill
             // before they are checked.
             EXPECT_TRUE(tables_test::WaitForRun(tool));
             EXPECT_TRUE(tool.Memo1->toPlainText().contains(S("导出完成")));
             EXPECT_TRUE(fs::exists(root / "cfgData"));
         }},
        {"生成PC表格 with a workbook that crashes its reader: the log names it, the dialog stays",
         [&] {
             // Named cfg_buff.xls and placed in the folder the first row chose, so this run reads
             // it as one of its workbooks.
             fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "tests/fuzz-findings/xls_sheet" /
                               "crash-9af5b6979058bd6c0fbcbf313007578cef835651",
                           root / "Envir2" / "Data" / "cfg_buff.xls");
         },
         [&] { Click(tool.Button1); },
         {},
         [&](const Modal&) {
             EXPECT_TRUE(tables_test::WaitForRun(tool));
             // The broken workbook is named in the log, yet the run still reaches its closing
             // line.
             EXPECT_TRUE(tool.Memo1->toPlainText().contains(S("表格文件已损坏或无法读取：cfg_buff.xls")));
             EXPECT_TRUE(tool.Memo1->toPlainText().contains(S("导出完成")));
             EXPECT_TRUE(tool.isVisible());
         }},
        {"生成PC表格 on a folder that does not exist", [&] { TypeInto(tool.RzButtonEdit1, "/gone/x"); },
         [&] { Click(tool.Button1); }, ModalWatch::Close,
         [](const Modal& m) { EXPECT_TRUE(m.text.startsWith(S("文件路径不存在"))); }},
        {"集成特殊文件 opens the client files; a file of another folder moves them all there",
         {},
         [&] { Click(tool.Button2); },
         [&](QWidget* w) {
             auto* dlg = qobject_cast<TFrmWriteClientFiles*>(w);
             ASSERT_NE(dlg, nullptr);
             // A custom file's button does nothing.
             {
                 ModalWatch none;
                 // Entry 5 is one of the custom entries, which start empty.
                 Click(dlg->RzButtonEditButtons[5]);
                 // Events are processed for a short while so that a dialog, had one been opened,
                 // would be seen.
                 Pump(30);
                 EXPECT_FALSE(none.Seen());
             }
             ModalWatch pick(ChoosePath(root / "other" / "ItemDescList.txt"));
             Click(dlg->RzButtonEditButtons[1]);
             EXPECT_TRUE(pick.Seen());
             // Picking a file for entry 1 rewrote entry 0 too: every default name now sits in the
             // picked file's folder.
             EXPECT_EQ(dlg->RzButtonEdits[0]->text().toStdString(), (root / "other" / "FilterItemList.txt").string());
             ModalWatch::Close(dlg);
         },
         [&](const Modal& m) {
             EXPECT_EQ(m.title.toStdString(), "集成特殊文件");
             // After the dialog closes, the settings hold the folder of the picked file as
             // EnvirDir.
             EXPECT_EQ(state.Settings.EnvirDir, (root / "other").string());
         }},
    };
    RunRows(rows);
}

} // namespace
} // namespace launchsmith
