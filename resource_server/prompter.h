#pragma once
// Message, question, input and folder boxes, as the dialogs ask for them. The windows get the Qt
// boxes; tests get scripted answers, so nothing ever waits for a person.
#include <optional>
#include <string>
#include <string_view>

#include "common/prompt_types.h"

namespace microdepot {

using common::TMessageIcon;

class IPrompter {
public:
    virtual ~IPrompter() = default;
    virtual void Message(std::string_view text, std::string_view caption, TMessageIcon icon) = 0;
    // OK and Cancel with `icon`; true on OK.
    virtual bool Confirm(std::string_view text, std::string_view caption,
                         TMessageIcon icon = TMessageIcon::Question) = 0;
    // An input box; no value when cancelled.
    virtual std::optional<std::string> Input(std::string_view caption, std::string_view prompt,
                                             std::string_view initial) = 0;
    // A folder choice starting at `start`; no value when cancelled.
    virtual std::optional<std::string> ChooseFolder(std::string_view caption, std::string_view start) = 0;
};

} // namespace microdepot
