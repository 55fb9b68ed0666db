#pragma once
// The in-game mall: five goods pages on a page control (the last one the recharge form), the
// bottom bar with the player's currency, and the purchase window.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDShop_TE : public TTableScreen {
public:
    explicit TDShop_TE(TDControl* container);
    // A page shows it; a recharge-method button is pressed alone; anything else changes nothing.
    void SelectControl(TDControl* control) override;

protected:
    void AfterBuild(TGuiManager& manager) override;
};

} // namespace uiforge
