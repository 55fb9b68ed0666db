#pragma once
// The friend window: a text area of sample names, three tabs (friends, target, blacklist) and
// two actions. Selecting a tab in the designer's tree presses it.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDFriend : public TTableScreen {
public:
    explicit TDFriend(TDControl* container);
    void SelectControl(TDControl* control) override;
};

} // namespace uiforge
