#pragma once
// The message and question boxes of the designer's windows; tests put their own answers in.
#include <functional>
#include <string>

#include "common/prompt_types.h"

class QWidget;

namespace uiforge {

using common::TSaveChoice;

struct TDesignerPrompter {
    // Texts and captions are UTF-8.
    std::function<void(const std::string& text, const std::string& caption)> Info;
    std::function<void(const std::string& text, const std::string& caption)> Error;
    // Yes/No with No as the default button; true for Yes.
    std::function<bool(const std::string& text, const std::string& caption)> Ask;
    // Save / discard / cancel, with Save as the default button; none: Discard.
    std::function<TSaveChoice(const std::string& text, const std::string& caption)> AskSave;

    // Qt's message boxes owned by `parent`.
    static TDesignerPrompter QtBoxes(QWidget* parent);
};

} // namespace uiforge
