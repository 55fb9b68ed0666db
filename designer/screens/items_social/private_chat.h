#pragma once
// The private chat window: its text area, the scroll bar with its three parts, the auto-reply
// box and field.
#include "designer/app/screen_table.h"

namespace uiforge {

class TDPrivateChat : public TTableScreen {
public:
    explicit TDPrivateChat(TDControl* container);
};

// Adds the widget "classes" that hand out the parts a scroll bar makes itself, so that a table
// can name, place and register them: "TDUpDown.Move", "TDUpDown.Up", "TDUpDown.Down".
void AddScrollBarPartClasses();

} // namespace uiforge
