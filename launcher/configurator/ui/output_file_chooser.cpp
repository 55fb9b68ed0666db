#include "launcher/configurator/ui/output_file_chooser.h"

#include "common/ui/qt_boxes.h"
#include "launcher/configurator/ui/qt_text.h"
#include "launcher/launcher_texts.h"

#include <QFileDialog>
#include <QFileInfo>

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

// Qt's save dialog, which asks before the build replaces any of the files it writes: Qt's own
// question when that is the chosen file alone, one question naming them all otherwise (a ".dat"
// beside the ".exe", the update files, or a name whose extension the build replaces).
class TOutputFileDialog : public QFileDialog {
public:
    TOutputFileDialog(QWidget* parent, TOutputForm form) : QFileDialog(parent), form_(form) {}

    void accept() override
    {
        const QStringList files = selectedFiles();
        // No name, or a folder the dialog opens: Qt's own handling.
        if (files.size() != 1 || QFileInfo(files.first()).isDir()) {
            QFileDialog::accept();
            return;
        }
        const fs::path chosen(U(files.first()));
        std::vector<fs::path> existing;
        for (const fs::path& file : OutputFiles(chosen, form_)) {
            std::error_code ec;
            if (fs::exists(fs::symlink_status(file, ec)))
                existing.push_back(file);
        }
        // Qt asks about the chosen file itself, when it sees it (not a link to nothing).
        const bool qtAsks = existing.size() == 1 && existing.front() == chosen && QFileInfo::exists(files.first());
        setOption(DontConfirmOverwrite, !qtAsks);
        if (!existing.empty() && !qtAsks && !AskReplace(existing))
            return; // the dialog stays open for another name
        QFileDialog::accept();
    }

private:
    bool AskReplace(const std::vector<fs::path>& files)
    {
        std::string text(kAskReplaceOutputsHead);
        for (const fs::path& file : files)
            text += "\n" + file.filename().string();
        text += "\n" + std::string(kAskReplaceOutputsTail);
        return common::ButtonBox(this, common::TMessageIcon::Warning, U(windowTitle()), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    }

    TOutputForm form_;
};

} // namespace

TChooseOutputFile LauncherOutputChooser(QWidget* parent, fs::path programDir)
{
    return [parent, programDir = std::move(programDir)](std::string_view suggested,
                                                        TOutputForm form) -> std::optional<fs::path> {
        TOutputFileDialog dialog(parent, form);
        // The questions live in the dialog's accept: never a platform dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(Q(kLauncherFileFilter.substr(0, kLauncherFileFilter.find('|'))));
        // A name typed without an extension is the ".exe" the build writes, and Qt asks before
        // replacing it.
        dialog.setDefaultSuffix(QStringLiteral("exe"));
        dialog.setDirectory(Q(programDir.string()));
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
