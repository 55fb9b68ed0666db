#pragma once
// Assembly of a launcher: checks the inputs, zips the patch folder, lays the chosen parts one after
// another into a payload, completes and enciphers the configuration record and writes the output
// files of the chosen mode. Outputs are written to temporary files and renamed into place only
// when every one of them was written.
#include "common/resource_lists.h"
#include "launcher/configurator/launcher_config_rec.h"
#include "launcher/constants.h"
#include "launcher/launcher_texts.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

// Files and folders of the program folder.
inline constexpr std::string_view kPatchFolderName = "补丁文件夹";
inline constexpr std::string_view kPatchArchiveName = "patch.zip";
inline constexpr std::string_view kLauncherIconName = "Login.ico";
inline constexpr std::string_view kClientDataFolderName = "cfgData";
// Layout file of each client edition (nUIVersion 0, 1, 2).
inline constexpr std::array<std::string_view, 3> kEditionLayoutFiles {"NewUI\\内功连击版.JUI", "NewUI\\复古经典版.JUI",
                                                                      "NewUI\\周年新界面.JUI"};

// The file-list block: marker line of each of the four sections.
inline constexpr std::array<std::string_view, 4> kFileListMarkers {";583V2_clientdat1", ";583V2_clientdat2",
                                                                   ";583V2_clientdat3", ";583V2_clientdat4"};
inline constexpr int kFileListZlibLevel = 2;

// The six parts the operator can choose (check group items, in this order); the template is
// chosen by the white-list switch instead.
enum TCheckedPart : int {
    kCheckKernel = 0,
    kCheckPatch = 1,
    kCheckSkin = 2,
    kCheckUiPack = 3,
    kCheckLayout = 4,
    kCheckFileRules = 5,
};

struct TBuildInputs {
    std::filesystem::path ProgramDir; // every relative input name is resolved here
    std::string_view TemplateBytes; // body of the download "BuildLogin"
    std::string_view KernelBytes; // body of the download "BuildClient"
    std::string SkinFileName; // Settings.SkinFileName
    std::string GuiPassword; // Settings.GuiPassword: pass phrase of the layout files
    std::array<bool, 6> CheckedParts {}; // by TCheckedPart
    bool MakeUpdate = false; // "生成后台热更配置" pressed, else "生成独立包登陆器"
    bool MakeNewLogin = false; // the Cocos edition: a missing file's message names LaunchSmith
    std::int32_t Random = 0; // fresh random number 0..1999999998
    std::uint16_t BrandNumber = 0;
    std::string RecordPassPhrase;
    std::array<std::string_view, 4> FileListPassPhrases = kDefaultFileListPassPhrases;
};

// Which files a build writes, by the white-list switch and the button pressed.
enum class TOutputForm {
    Exe, // NAME.exe: template, payload and record
    ExeAndDat, // white-list: NAME.exe the template alone, NAME.dat the payload and record
    UpdateFiles, // white-list and "生成后台热更配置": NAME_LauncherHeader.txt, NAME_LauncherCore.dat
};
TOutputForm OutputFormOf(const TLauncherConfigRec& rec, bool makeUpdate);
// The files of `form` named after the chosen file, whose extension they replace, in the order the
// confirmation names them.
std::vector<std::filesystem::path> OutputFiles(const std::filesystem::path& chosen, TOutputForm form);

// Asks for the output file (the save dialog), offering the suggested name; `form` tells which files
// the choice names, so that replacing any of them is asked first. Nothing when the operator cancels.
using TChooseOutputFile =
    std::function<std::optional<std::filesystem::path>(std::string_view suggestedName, TOutputForm form)>;

enum class TBuildStatus {
    Built, // files written; Message is the confirmation
    InputMissing, // a check failed; Message is its message; nothing written, record unchanged
    // The operator chose no file: no launcher file is written. What the run did before the save
    // dialog stays, as after every run: the patch folder (made when missing, "Login.ico" and
    // "cfgData" copied in), a new "patch.zip", and `rec` completed.
    Cancelled,
    // A file could not be read or written; Message says which. No launcher file is left behind;
    // the patch folder and "patch.zip" may have been written.
    Failed,
};

struct TBuildResult {
    TBuildStatus Status = TBuildStatus::Failed;
    std::string Message;
    std::vector<std::filesystem::path> Files; // the output files, in the order of the message
};

// The file-list text before compression: the four sections with their marker lines, every name
// relative to the client folder ("\" separators) and enciphered, in the system code page.
std::string BuildFileListText(const common::ResourceLists& lists, std::string_view resourcesDir,
                              const std::array<std::string_view, 4>& passPhrases = kDefaultFileListPassPhrases);

// Why a layout pass phrase (UTF-8) cannot go into a launcher: longer than the record's field once
// in GBK. Nothing when it fits.
std::optional<std::string_view> LayoutPassPhraseRefusal(std::string_view passPhrase);

// Builds a launcher from its inputs and completes `rec` (random number, brand word, part table,
// layout pass phrase, magic) as the launcher will read it.
TBuildResult BuildLauncher(const TBuildInputs& in, const common::ResourceLists& lists, TLauncherConfigRec& rec,
                           const TChooseOutputFile& chooseOutput);

} // namespace launchsmith
