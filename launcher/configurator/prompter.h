#pragma once
// Message and question boxes as the launcher maker's windows ask for them. The windows get the Qt
// boxes; tests get scripted answers, so nothing ever waits for a person.
#include <optional>
#include <string>
#include <string_view>

#include "common/prompt_types.h"

namespace launchsmith {

using common::TMessageIcon;
using common::TSaveChoice;

class IPrompter {
public:
    virtual ~IPrompter() = default;
    // A box with one OK button.
    virtual void Message(std::string_view text, std::string_view caption, TMessageIcon icon) = 0;
    // Yes and No; true on Yes.
    virtual bool Ask(std::string_view text, std::string_view caption, TMessageIcon icon = TMessageIcon::Question) = 0;
    // Save, Discard and Cancel. Prompters without a third button answer Yes as Save, No as Discard.
    virtual TSaveChoice AskSave(std::string_view text, std::string_view caption)
    {
        return Ask(text, caption) ? TSaveChoice::Save : TSaveChoice::Discard;
    }
    // A folder choice starting at `start`; nothing when cancelled.
    virtual std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) = 0;
};

} // namespace launchsmith
