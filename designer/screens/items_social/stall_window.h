#pragma once
// The own street stall and the window that puts an item on sale with its price.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDStall : public TTableScreen {
public:
    explicit TDStall(TDControl* container);

protected:
    void AfterBuild(TGuiManager& manager) override;
};

} // namespace uiforge
