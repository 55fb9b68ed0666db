#include "launcher/configurator/ui/output_file_chooser.h"

#include "launcher/configurator/ui/qt_text.h"

#include <QFileDialog>

namespace launchsmith {

TChooseOutputFile LauncherOutputChooser(QWidget* parent, std::filesystem::path programDir)
{
    return [parent,
            programDir = std::move(programDir)](std::string_view suggested) -> std::optional<std::filesystem::path> {
        const QString file = QFileDialog::getSaveFileName(
            parent, QString(), Q((programDir / std::string(suggested)).string()), Q("游戏登录器 (*.exe)"));
        if (file.isEmpty())
            return std::nullopt;
        return std::filesystem::path(U(file));
    };
}

} // namespace launchsmith
