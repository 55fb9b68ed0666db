#pragma once
// TDAbility: the attribute-point window, with plus and minus buttons and labels for nine
// attributes, hints and the points left.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDAbility : public TTableScreen {
public:
    explicit TDAbility(TDControl* container);
};

} // namespace uiforge
