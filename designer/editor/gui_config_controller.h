#pragma once
// What the settings window decides, without a display: the command line, the settings form,
// the client version and the layout file actions. The Qt window only shows and forwards.
#include "common/disk_copy.h"
#include "designer/editor/designer_settings.h"
#include "designer/editor/gui_manager.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uiforge {

// The brands' default pass phrases, by command-line switch. Both the layout pass phrase and the
// default package password start from it; GUI_Config.ini overrides either.
struct TBrandDefault {
    std::string_view Switch;
    std::string_view PassPhrase;
};
inline constexpr std::array<TBrandDefault, 2> kBrandDefaults = {{
    {"/583V2", kDefaultGuiPassword},
    {"/RhoV2", kRhoGuiPassword},
}};

// The launchers keep the layout pass phrase in a field of this many bytes (GBK).
inline constexpr std::size_t kMaxLayoutPassPhraseBytes = 20;

// The client versions' layout files, relative to the program folder.
inline constexpr std::array<std::string_view, 3> kClientVersionFiles = {
    "NewUI\\内功连击版.JUI", "NewUI\\复古经典版.JUI", "NewUI\\周年新界面.JUI"};
inline constexpr int kStartVersion = 2;

// Version list captions: file names without folder and extension.
std::vector<std::string> ClientVersionCaptions();
// The layout file of a version, as a path on this system.
std::filesystem::path ClientVersionPath(const std::filesystem::path& programFolder, int version);

// What killed saves left of the files the designer writes: GUI_Config.ini in `workDir` and the
// versions' layout files in the layout folder of `programFolder`. Cleared up at its start; nothing
// else of either folder is touched.
void RemoveStaleDesignerSaves(const std::filesystem::path& programFolder, const std::filesystem::path& workDir);

// Argument 1 the resources folder, argument 2 the brand switch (an unknown switch keeps the
// built-in defaults).
void ApplyCommandLine(TDesignerSettings& settings, const std::vector<std::string>& args);

// The texts of the settings window's edits.
struct TSettingsForm {
    std::string VelDir;
    std::string ResourcesDir;
    std::string GUIPassword;
    std::array<TPackageEntry, kPackageSlotCount> Packages; // slot 0 NewopUI (name fixed)
};
TSettingsForm FormFromSettings(const TDesignerSettings& settings);

struct TActionResult {
    bool ok = false;
    std::string message; // UTF-8; empty for no message
    std::string caption = std::string(kInfoCaption);
};

// The settings window's save. GUI_Config.ini is read as it is now, and only the values the
// operator changed in the form since it was filled (`filled`: the form then; `read`: the file's
// values then, a key it lacked missing) are written into it; every other line stays as the file
// holds it. Where the file changed (from what was read) a value the operator changed too, the
// form's wins and the message names it. With no file at the name the form is written whole; what
// stands there and cannot be read (a link to nothing, a folder...) is left as it is and the message
// says why. The checks run on the values the file will hold. A refused or failed save changes
// nothing; a save made leaves the settings (and their ConfigRead) as the file now holds them, a
// value it lacks at its default.
TActionResult SaveSettingsForm(const TSettingsForm& filled, const common::FormValues& read, const TSettingsForm& form,
                               TDesignerSettings& settings, const std::filesystem::path& folder);
// The refusal message of a layout pass phrase the launchers cannot hold, or none.
std::optional<std::string> CheckLayoutPassPhrase(std::string_view utf8);

// The header's package list: the comma text of the name=password entries (GBK).
std::string PackageListText(const TDesignerSettings& settings);

// The layout actions of the settings window over the manager.
class TGuiConfigController {
public:
    TGuiConfigController(TDesignerSettings& settings, TGuiManager& manager, std::filesystem::path programFolder);

    // Builds the screens of a version from its layout file, or, with nothing at its name, writes a
    // new file of defaults. What stands there and cannot be read (a link to nothing, a folder...)
    // is left as it is and nothing counts as loaded. The returned text is the load's message, if
    // any.
    std::string ChooseVersion(int version);
    // The check of "打开GUI主界面"; on success selects the login dialog the first time.
    TActionResult OpenDesigner();

    // The saves below write the whole layout file (through a link, the file it leads to). Over
    // anything at its name that cannot be read they write nothing and say why; over one changed since this program read or wrote it they
    // ask AskOverwrite first, and on its "no" change nothing (not ok, no message).
    TActionResult SaveLayout();
    // Called after the user confirmed the reset.
    TActionResult RecoverDefaults();
    // Called after the user confirmed; `newPassPhrase` UTF-8.
    TActionResult ChangePassPhrase(const std::string& newPassPhrase);
    // The question whether to write over the layout file changed outside; true for yes. None: no.
    std::function<bool(const std::string& question)> AskOverwrite;
    // Asked before ChangePassPhrase: "" when the change may go on to the question.
    std::string PassPhraseChangeRefusal(const std::string& newPassPhrase) const;

    const std::filesystem::path& LayoutPath() const { return layoutPath_; }
    int Version() const { return version_; }
    std::string DesignerCaption() const;

private:
    std::string PassGbk() const;
    // The refusal of a whole-file write of the layout when its name holds what cannot be read.
    std::optional<TActionResult> UnreadableLayout() const;
    // Whether a whole-file write of the layout may go on: empty when it may; else the refusal
    // (`ok` false, a message) or the operator's "no" (no message).
    std::optional<TActionResult> MayWriteLayout() const;
    // After a write: what the file now holds.
    TActionResult Wrote(const TSaveOutcome& out, std::string success);

    TDesignerSettings& settings_;
    TGuiManager& manager_;
    std::filesystem::path programFolder_;
    std::filesystem::path layoutPath_;
    int version_ = -1;
    bool firstOpenDone_ = false;
    // The layout file as this program last read or wrote it.
    common::TDiskCopy layoutDisk_;
};

} // namespace uiforge
