#include "launcher/configurator/ui/replace_asking_save_dialog.h"

#include "common/file_at_name.h"
#include "common/ui/qt_boxes.h"
#include "launcher/configurator/ui/qt_text.h"
#include "launcher/launcher_texts.h"

#include <QFileInfo>

#include <cstdint>
#include <string>

namespace fs = std::filesystem;

namespace launchsmith {

TReplaceAskingSaveDialog::TReplaceAskingSaveDialog(QWidget* parent, const QString& directory, const QString& filter,
                                                   TFilesOf filesOf)
    : QFileDialog(parent, QString(), directory, filter), filesOf_(std::move(filesOf))
{
    setAcceptMode(AcceptSave);
    // The question is asked in accept(), which a platform dialog would never call; never by Qt.
    setOption(DontUseNativeDialog);
    setOption(DontConfirmOverwrite);
}

void TReplaceAskingSaveDialog::accept()
{
    const QStringList files = selectedFiles();
    // No name, or a folder the dialog opens: Qt's own handling. Otherwise the first name is the
    // one saved to, as Qt takes it.
    if (files.isEmpty() || QFileInfo(files.first()).isDir()) {
        QFileDialog::accept();
        return;
    }
    const fs::path chosen(U(files.first()));
    std::vector<fs::path> existing;
    for (const fs::path& file : filesOf_(chosen)) {
        // Anything at the name, also a link to nothing, is named: the save may not go over it.
        if (common::LookAtName(file, UINTMAX_MAX).Holds != common::NameHolds::Nothing)
            existing.push_back(file);
    }
    if (!existing.empty()) {
        std::string text;
        if (existing.size() == 1 && existing.front() == chosen) {
            text = existing.front().filename().string() + std::string(kAskReplaceOneExists) + "\n" +
                   std::string(kAskReplaceOneTail);
        } else {
            text = std::string(kAskReplaceOutputsHead);
            for (const fs::path& file : existing)
                text += "\n" + file.filename().string();
            text += "\n" + std::string(kAskReplaceOutputsTail);
        }
        if (common::ButtonBox(this, common::TMessageIcon::Warning, U(windowTitle()), text,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return; // the dialog stays open for another name
    }
    QFileDialog::accept();
}

} // namespace launchsmith
