#pragma once
// The private chat window: its text area, the scroll bar with its three parts, the auto-reply
// box and field.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDPrivateChat : public TTableScreen {
public:
    explicit TDPrivateChat(TDControl* container);
};

} // namespace uiforge
