/*
 * Declares the Qt prompter, an IPrompter whose only state is the parent widget it is built with,
 * which it passes to every box it opens.
 */
#pragma once
// The prompter of the windows: Qt's message, input and folder boxes.
#include "resource_server/prompter.h"

class QWidget;

namespace microdepot {

class TQtPrompter : public IPrompter {
public:
    // explicit, so a bare QWidget pointer never becomes a prompter by implicit conversion.
    explicit TQtPrompter(QWidget* parent) : parent_(parent) {}
    void Message(std::string_view text, std::string_view caption, TMessageIcon icon) override;
    bool Confirm(std::string_view text, std::string_view caption, TMessageIcon icon) override;
    std::optional<std::string> Input(std::string_view caption, std::string_view prompt,
                                     std::string_view initial) override;
    std::optional<std::string> ChooseFolder(std::string_view caption, std::string_view start) override;

private:
    QWidget* parent_;
};

} // namespace microdepot
