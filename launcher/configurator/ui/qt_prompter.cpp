/*
 * Implements IPrompter by passing each call to the shared Qt box helpers, with the widget given at
 * construction as parent. Ask and AskOverwrite return true only for a Yes result. AskOverwrite
 * also passes QMessageBox::No to ButtonBox.
 */
#include "launcher/configurator/ui/qt_prompter.h"

#include "common/ui/qt_boxes.h"

namespace launchsmith {

void TQtPrompter::Message(std::string_view text, std::string_view caption, TMessageIcon icon)
{
    common::ButtonBox(parent_, icon, caption, text, QMessageBox::Ok);
}

bool TQtPrompter::Ask(std::string_view text, std::string_view caption, TMessageIcon icon)
{
    // Any result other than Yes gives false.
    return common::ButtonBox(parent_, icon, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool TQtPrompter::AskOverwrite(std::string_view text, std::string_view caption, TMessageIcon icon)
{
    return common::ButtonBox(parent_, icon, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

TSaveChoice TQtPrompter::AskSave(std::string_view text, std::string_view caption)
{
    return common::AskSaveBox(parent_, text, caption);
}

std::optional<std::string> TQtPrompter::ChooseFolder(std::string_view title, std::string_view start)
{
    return common::ChooseFolderBox(parent_, title, start);
}

} // namespace launchsmith
