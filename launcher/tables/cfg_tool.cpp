#include "launcher/tables/cfg_tool.h"

#include "common/atomic_file.h"
#include "common/file_at_name.h"
#include "common/paths.h"
#include "common/read_only_file.h"
#include "common/system_error_words.h"
#include "common/versioned_values.h"
#include "launcher/configurator/launcher_builder.h"
#include "launcher/tables/gbk_stream.h"
#include "launcher/tables/sheet_exporter.h"
#include "launcher/tables/stored_path.h"
#include "launcher/launcher_texts.h"
#include "launcher/tables/xls_sheet.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace launchsmith {

namespace fs = std::filesystem;

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string text;
    auto arg = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd') &&
            arg != args.end()) {
            text += *arg++;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

TCfgTool::TCfgTool(TMakerState& state, TCfgToolHooks hooks) : state_(state), hooks_(std::move(hooks)) {}

namespace {

bool HoldsSpreadsheets(const fs::path& dir)
{
    std::error_code ec;
    for (const TTableMap& map : TableMaps())
        if (fs::is_regular_file(common::ResolvePath(dir, map.sFileName), ec))
            return true;
    return false;
}

} // namespace

std::string TCfgTool::InitialDataDir() const
{
    // A folder without any spreadsheet (none chosen yet) would only give "表格不存在" lines.
    if (!HoldsSpreadsheets(common::ResolvePath(state_.ProgramDir(), state_.Settings.EnvirDataDir))) {
        const fs::path sample = state_.ProgramDir() / std::string(kSampleServerDataDir);
        if (HoldsSpreadsheets(sample))
            return sample.lexically_normal().string();
    }
    return state_.Settings.EnvirDataDir;
}

void TCfgTool::Log(const std::string& line) const
{
    if (hooks_.Log)
        hooks_.Log(line);
}

bool TCfgTool::Run(std::string_view dataDir, std::string_view sensitiveFile)
{
    if (!Prepare(dataDir, sensitiveFile))
        return false;
    if (Export())
        Complete();
    return true;
}

bool TCfgTool::Prepare(std::string_view dataDir, std::string_view sensitiveFile)
{
    // 1. The data folder must exist.
    sEnvirDataDir = WithTrailingSeparator(dataDir);
    workDir_ = state_.ProgramDir();
    std::error_code ec;
    if (!fs::is_directory(common::ResolvePath(workDir_, sEnvirDataDir), ec)) {
        if (hooks_.Message)
            hooks_.Message(FormatText(kMsgDataDirMissing, {sEnvirDataDir}), kCfgToolMessageCaption);
        return false;
    }
    // 2.
    if (hooks_.ClearLog)
        hooks_.ClearLog();
    cfgDataFolder_ = CfgDataFolder();
    envirDir_ = StoredFolderOf(WithoutTrailingSeparator(sEnvirDataDir));
    sensitivePath_ = JoinStoredPath((state_.ProgramDir() / "").string(), sensitiveFile);
    return true;
}

bool TCfgTool::Export(const TStopSignal* stop)
{
    const auto stopped = [stop] { return stop && stop->Stopped(); };
    // 3. The spreadsheets, in their fixed order.
    for (const TTableMap& map : TableMaps()) {
        if (stopped())
            return false;
        ExportTable(map, stop);
    }
    // 5. The client text files of the Envir folder (the parent of the data folder, which Complete
    // stores); a missing one gives an empty table.
    for (const TExportFile& file : kExportFiles) {
        if (stopped())
            return false;
        ExportTextFile(file.sExportName, JoinStoredPath(envirDir_, file.sFileName), common::TextEncoding::Gbk);
    }
    // 6. The sensitive-word list of the program folder, only when it is there.
    if (stopped())
        return false;
    if (common::LookAtName(common::ResolvePath(workDir_, sensitivePath_), UINTMAX_MAX).Holds !=
        common::NameHolds::Nothing)
        ExportTextFile(kSensitiveWordsLabel, sensitivePath_, common::TextEncoding::Utf8Bom);
    return true;
}

void TCfgTool::Complete()
{
    // 4. The data folder and its parent become the Envir folders of the settings.
    state_.Settings.EnvirDataDir = WithoutTrailingSeparator(sEnvirDataDir);
    state_.Settings.EnvirDir = envirDir_;
    // 7.
    std::string error;
    if (!SaveConfig(state_, &error))
        Log(FormatText(kLogConfigNotSaved, {error}));
    // 8.
    Log(FormatText(kLogRunDone, {kRunDoneFolderText}));
}

void TCfgTool::ExportTable(const TTableMap& map, const TStopSignal* stop)
{
    const std::string pathText = sEnvirDataDir + std::string(map.sFileName);
    const fs::path path = common::ResolvePath(workDir_, pathText);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::is_regular_file(status)) {
        // A folder or a pipe under the name is there, only not a workbook.
        Log(FormatText(fs::exists(status) ? kLogSheetNotAFile : kLogSheetMissing, {pathText}));
        return;
    }
    // The workbook is read by the reader program: whatever the file does to it costs this table only.
    TSheetDocument document;
    try {
        TXlsSheet sheet;
        std::string error;
        if (!sheet.Open(path, &error, readerOptions_, stop)) {
            if (sheet.Failure() == TXlsSheet::TFailure::Stopped)
                return;
            if (sheet.Failure() == TXlsSheet::TFailure::NoReader)
                Log(FormatText(kLogSheetReaderMissing, {error}));
            else
                Log(FormatText(kLogSheetUnreadable, {map.sFileName}));
            return;
        }
        document = ExportSheet(map, sheet, 0, stop);
    } catch (const TExportStopped&) {
        return;
    } catch (const std::exception&) {
        Log(FormatText(kLogSheetUnreadable, {map.sFileName}));
        return;
    }
    for (const std::uint32_t row : document.LossyRows)
        Log(FormatText(kLogCharactersLost, {map.sLabel, std::to_string(row + 1)}));
    SaveCfgData(cfgDataFolder_, document.sFileBytes, map.sLabel);
}

void TCfgTool::ExportTextFile(std::string_view label, const std::string& storedPath, common::TextEncoding encoding)
{
    const fs::path path = common::ResolvePath(workDir_, storedPath);
    // Something at the name that cannot be read as the file (a folder, a pipe, a link to nothing) is
    // not a missing file, whose table would be empty: the old table stays.
    std::string why;
    if (!common::EncodeLinesFile(label, path, encoding, &why)) {
        if (why == common::SystemErrorWords(EISDIR) || why == common::kNotARegularFile)
            Log(FormatText(kLogTextFileNotAFile, {storedPath}));
        else
            Log(FormatText(kLogTextFileUnreadable, {storedPath}) + "（" + why + "）");
        return;
    }
    if (const auto document = common::GVersionedValues().Value(label))
        SaveCfgData(cfgDataFolder_, CompressAsGbk(*document, kCfgDataZlibLevel), label);
}

bool TCfgTool::WriteCfgData(std::string_view document, std::string_view label)
{
    return SaveCfgData(CfgDataFolder(), CompressAsGbk(document, kCfgDataZlibLevel), label);
}

bool TCfgTool::WriteCfgData(const TSheetDocument& document, std::string_view label)
{
    return SaveCfgData(CfgDataFolder(), document.sFileBytes, label);
}

fs::path TCfgTool::CfgDataFolder() const
{
    return state_.ProgramDir() / kClientDataFolderName;
}

bool TCfgTool::SaveCfgData(const fs::path& folder, std::string_view bytes, std::string_view label)
{
    std::string error;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "无法创建文件夹 " + folder.string() + "：" + common::SystemErrorWords(ec);
    } else if (common::SaveFileAtomic(folder / std::string(label), bytes, common::FileAccess::Normal, &error)) {
        Log(FormatText(kLogExported, {label}));
        return true;
    }
    Log(FormatText(kLogExportFailed, {label, error}));
    return false;
}

} // namespace launchsmith
