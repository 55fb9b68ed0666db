#pragma once
// The group window: members' text area with sample names, the allow-group box and three actions.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDGroup : public TTableScreen {
public:
    explicit TDGroup(TDControl* container);
};

} // namespace uiforge
