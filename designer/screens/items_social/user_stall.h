#pragma once
// Another player's street stall.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDUserStall : public TTableScreen {
public:
    explicit TDUserStall(TDControl* container);
};

} // namespace uiforge
