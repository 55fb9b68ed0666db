#include "resource_server/ui/qt_prompter.h"

#include "resource_server/ui/qt_text.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace microdepot {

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

bool TQtPrompter::Confirm(std::string_view text, std::string_view caption, TMessageIcon icon)
{
    QMessageBox box(QtIcon(icon), Q(caption), Q(text), QMessageBox::Ok | QMessageBox::Cancel, parent_);
    return box.exec() == QMessageBox::Ok;
}

std::optional<std::string> TQtPrompter::Input(std::string_view caption, std::string_view prompt,
                                              std::string_view initial)
{
    bool ok = false;
    QString text = QInputDialog::getText(parent_, Q(caption), Q(prompt), QLineEdit::Normal, Q(initial), &ok);
    if (!ok)
        return std::nullopt;
    return U(text);
}

std::optional<std::string> TQtPrompter::ChooseFolder(std::string_view caption, std::string_view start)
{
    QString dir = QFileDialog::getExistingDirectory(parent_, Q(caption), Q(start));
    if (dir.isEmpty())
        return std::nullopt;
    return U(dir);
}

} // namespace microdepot
