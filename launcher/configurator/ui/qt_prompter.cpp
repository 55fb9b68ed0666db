#include "launcher/configurator/ui/qt_prompter.h"

#include "launcher/configurator/ui/qt_text.h"

#include <QFileDialog>
#include <QMessageBox>

namespace launchsmith {
namespace {

QMessageBox::Icon QtIcon(TMessageIcon icon)
{
    switch (icon) {
    case TMessageIcon::Information: return QMessageBox::Information;
    case TMessageIcon::Warning: return QMessageBox::Warning;
    case TMessageIcon::Error: return QMessageBox::Critical;
    case TMessageIcon::Question: return QMessageBox::Question;
    case TMessageIcon::None: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void TQtPrompter::Message(std::string_view text, std::string_view caption, TMessageIcon icon)
{
    QMessageBox box(QtIcon(icon), Q(caption), Q(text), QMessageBox::Ok, parent_);
    box.exec();
}

bool TQtPrompter::Ask(std::string_view text, std::string_view caption, TMessageIcon icon)
{
    QMessageBox box(QtIcon(icon), Q(caption), Q(text), QMessageBox::Yes | QMessageBox::No, parent_);
    return box.exec() == QMessageBox::Yes;
}

TSaveChoice AskSaveBox(QWidget* parent, std::string_view text, std::string_view caption)
{
    QMessageBox box(QMessageBox::Question, Q(caption), Q(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save: return TSaveChoice::Save;
    case QMessageBox::Discard: return TSaveChoice::Discard;
    default: return TSaveChoice::Cancel;
    }
}

TSaveChoice TQtPrompter::AskSave(std::string_view text, std::string_view caption)
{
    return AskSaveBox(parent_, text, caption);
}

std::optional<std::string> TQtPrompter::ChooseFolder(std::string_view title, std::string_view start)
{
    const QString dir = QFileDialog::getExistingDirectory(parent_, Q(title), Q(start));
    if (dir.isEmpty())
        return std::nullopt;
    return U(dir);
}

} // namespace launchsmith
