#pragma once
// Qt's save dialog that asks, in the programs' own plain box, before a chosen name replaces the
// files it writes: Qt's own question takes the file name as markup, so a name such as "<b>名<!--"
// would hide the question itself.
#include <QFileDialog>

#include <filesystem>
#include <functional>
#include <vector>

namespace launchsmith {

class TReplaceAskingSaveDialog : public QFileDialog {
public:
    // The files that saving under `chosen` writes (the chosen one, or others beside it).
    using TFilesOf = std::function<std::vector<std::filesystem::path>(const std::filesystem::path& chosen)>;

    // `directory` may name a file, which is then offered in its folder, as Qt's own dialogs do.
    TReplaceAskingSaveDialog(QWidget* parent, const QString& directory, const QString& filter, TFilesOf filesOf);

    void accept() override;

private:
    TFilesOf filesOf_;
};

} // namespace launchsmith
