#pragma once
// The auction house: four tabs over three pages (auction list, own bids, own listings), and its
// four pop-up windows (bid, buy-out, list an item, withdraw a listing) beside it.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDPaiMai : public TTableScreen {
public:
    explicit TDPaiMai(TDControl* container);
    // A page shows that page; a tab presses that tab and shows its page; the search box follows
    // the world tab. Any other control changes nothing.
    void SelectControl(TDControl* control) override;

protected:
    void AfterBuild(TGuiManager& manager) override;
};

} // namespace uiforge
