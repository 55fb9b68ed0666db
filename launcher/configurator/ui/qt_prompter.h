/*
 * Holds one possibly null widget pointer and passes it as the parent of every box it opens.
 */
#pragma once
// The Qt message boxes behind IPrompter.
#include "launcher/configurator/prompter.h"

class QWidget;

namespace launchsmith {

class TQtPrompter : public IPrompter {
public:
    // The widget is only pointed to, not owned, so it must stay alive while the prompter opens
    // boxes.
    explicit TQtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void Message(std::string_view text, std::string_view caption, TMessageIcon icon) override;
    bool Ask(std::string_view text, std::string_view caption, TMessageIcon icon) override;
    bool AskOverwrite(std::string_view text, std::string_view caption, TMessageIcon icon) override;
    TSaveChoice AskSave(std::string_view text, std::string_view caption) override;
    std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) override;

private:
    QWidget* parent_;
};

} // namespace launchsmith
