#pragma once
// The table tool's work, without its window: the run of "生成PC表格" (eighteen spreadsheets and five
// text files into the data tables of the program folder's "cfgData") and the file writer.
#include "common/text_codec.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/tables/gbk_stream.h"
#include "launcher/tables/sheet_exporter.h"
#include "launcher/tables/stop_signal.h"
#include "launcher/tables/table_maps.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace launchsmith {

struct TCfgToolHooks {
    // One line of the run's log. During Export it is called on the exporting thread.
    std::function<void(const std::string& line)> Log;
    std::function<void()> ClearLog;
    std::function<void(const std::string& text, std::string_view caption)> Message; // a message box
};

class TCfgTool {
public:
    TCfgTool(TMakerState& state, TCfgToolHooks hooks);

    // How workbooks are read: the reader program, its limits and time-out.
    void SetReaderOptions(TXlsReaderOptions options) { readerOptions_ = std::move(options); }

    // What the dialog shows at start: the data folder of Config.ini, or, when that holds none of the
    // spreadsheets, the sample server data of the program folder where there is one.
    std::string InitialDataDir() const;

    // The whole run on the calling thread. `dataDir` is the folder text of the edit, `sensitiveFile`
    // the word list's name in the program folder. False when the data folder does not exist (then
    // only a message box is shown). A spreadsheet that cannot be read is logged and the run goes on
    // with the next table.
    bool Run(std::string_view dataDir, std::string_view sensitiveFile);

    // The same run in three steps, for a window whose thread must stay free: Prepare and Complete
    // read and change the settings and run on their thread; Export works only on what Prepare took
    // from them and may run on another thread (never two at once).
    // The data folder checked and the log cleared; false as for Run.
    bool Prepare(std::string_view dataDir, std::string_view sensitiveFile);
    // The spreadsheets and text files into "cfgData". A signalled `stop` ends the reader being waited
    // for and starts no further table; each table's file is written whole or not at all. False when
    // it was stopped.
    bool Export(const TStopSignal* stop = nullptr);
    // After an Export that ran to its end: the Envir folders into the settings and Config.ini, and
    // the run's last log line.
    void Complete();

    // Writes the document, in GBK and zlib-compressed at level 2, to "cfgData/<label>" of the program
    // folder through a temporary file. Logs the outcome; false when it could not be written.
    bool WriteCfgData(std::string_view document, std::string_view label);
    // A spreadsheet's document, whose file bytes are already made.
    bool WriteCfgData(const TSheetDocument& document, std::string_view label);

private:
    // The file's bytes to "<folder>/<label>"; logs the outcome.
    bool SaveCfgData(const std::filesystem::path& folder, std::string_view bytes, std::string_view label);
    std::filesystem::path CfgDataFolder() const;
    void ExportTable(const TTableMap& map, const TStopSignal* stop);
    void ExportTextFile(std::string_view label, const std::string& storedPath, common::TextEncoding encoding);
    void Log(const std::string& line) const;

    TMakerState& state_;
    TCfgToolHooks hooks_;
    std::string sEnvirDataDir;
    TXlsReaderOptions readerOptions_;
    // What Export works on, taken from the settings by Prepare.
    std::filesystem::path workDir_;
    std::filesystem::path cfgDataFolder_;
    std::string envirDir_; // the parent of the data folder, as the settings will store it
    std::string sensitivePath_;
};

// The sample server data that ./run.sh puts into the program folder (samples/server-data of the
// source tree): its data folder, relative to the program folder.
inline constexpr std::string_view kSampleServerDataDir = "sample-server-data/Envir/Data";

// "%s" and "%d" of a message pattern replaced by the arguments in order.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace launchsmith
