#pragma once
// Message and question boxes as the launcher maker's windows ask for them. The windows get the Qt
// boxes; tests get scripted answers, so nothing ever waits for a person.
#include <functional>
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
    // Yes and No for a question whose Yes writes over or replaces what the operator has: No is the
    // default button, so Enter (and Escape) keep it. True on Yes. Prompters without buttons answer
    // it as Ask.
    virtual bool AskOverwrite(std::string_view text, std::string_view caption,
                              TMessageIcon icon = TMessageIcon::Question)
    {
        return Ask(text, caption, icon);
    }
    // Save, Discard and Cancel. Prompters without a third button answer Yes as Save, No as Discard.
    virtual TSaveChoice AskSave(std::string_view text, std::string_view caption)
    {
        return Ask(text, caption) ? TSaveChoice::Save : TSaveChoice::Discard;
    }
    // A folder choice starting at `start`; nothing when cancelled.
    virtual std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) = 0;
};

// Whether a window may close: with unsaved changes it asks save / discard / cancel. A save that was
// refused or failed has said why and leaves the changes unsaved, so the window stays open.
inline bool MayCloseAfterAsking(IPrompter& prompter, std::string_view question, std::string_view caption,
                                const std::function<bool()>& unsaved, const std::function<void()>& save)
{
    if (!unsaved())
        return true;
    switch (prompter.AskSave(question, caption)) {
    case TSaveChoice::Discard: return true;
    case TSaveChoice::Cancel: return false;
    case TSaveChoice::Save: break;
    }
    save();
    return !unsaved();
}

} // namespace launchsmith
