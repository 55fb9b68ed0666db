/*
 * Implements IPrompter through common's Qt boxes, each given the parent widget from construction.
 * Message shows an OK-only box, and Input and ChooseFolder return the optional text those boxes
 * give back.
 */
#include "resource_server/ui/qt_prompter.h"

#include "common/ui/qt_boxes.h"

namespace microdepot {

void TQtPrompter::Message(std::string_view text, std::string_view caption, TMessageIcon icon)
{
    common::ButtonBox(parent_, icon, caption, text, QMessageBox::Ok);
}

bool TQtPrompter::Confirm(std::string_view text, std::string_view caption, TMessageIcon icon)
{
    // True only when the box returns QMessageBox::Ok; Cancel or any other result gives false.
    return common::ButtonBox(parent_, icon, caption, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

std::optional<std::string> TQtPrompter::Input(std::string_view caption, std::string_view prompt,
                                              std::string_view initial)
{
    return common::InputBox(parent_, caption, prompt, initial);
}

std::optional<std::string> TQtPrompter::ChooseFolder(std::string_view caption, std::string_view start)
{
    return common::ChooseFolderBox(parent_, caption, start);
}

} // namespace microdepot
