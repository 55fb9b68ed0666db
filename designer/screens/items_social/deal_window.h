#pragma once
// The trade windows: the own player's and the other player's.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDDeal : public TTableScreen {
public:
    explicit TDDeal(TDControl* container);

protected:
    void AfterBuild(TGuiManager& manager) override;
};

} // namespace uiforge
