#include "launcher/configurator/ui/output_file_chooser.h"

#include "launcher/configurator/ui/qt_text.h"
#include "launcher/configurator/ui/replace_asking_save_dialog.h"
#include "launcher/launcher_texts.h"

namespace fs = std::filesystem;

namespace launchsmith {

TChooseOutputFile LauncherOutputChooser(QWidget* parent, fs::path programDir)
{
    return [parent, programDir = std::move(programDir)](std::string_view suggested,
                                                        TOutputForm form) -> std::optional<fs::path> {
        // Asks before the build replaces any of the files it writes: the chosen file alone, or a
        // ".dat" beside the ".exe", the update files, or a name whose extension the build replaces.
        TReplaceAskingSaveDialog dialog(parent, Q(programDir.string()),
                                        Q(kLauncherFileFilter.substr(0, kLauncherFileFilter.find('|'))),
                                        [form](const fs::path& chosen) { return OutputFiles(chosen, form); });
        // A name typed without an extension is the ".exe" the build writes.
        dialog.setDefaultSuffix(QStringLiteral("exe"));
        if (!suggested.empty())
            dialog.selectFile(Q(std::string(suggested) + ".exe"));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty())
            return std::nullopt;
        return fs::path(U(files.first()));
    };
}

} // namespace launchsmith
