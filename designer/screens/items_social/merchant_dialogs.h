#pragma once
// The dialogs of a non-player character: its dialog window, the confirmation box for selling or
// repairing an item, and its shop list.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDMerchant : public TTableScreen {
public:
    explicit TDMerchant(TDControl* container);
};

class TDSell : public TTableScreen {
public:
    explicit TDSell(TDControl* container);
};

class TDMerMenu : public TTableScreen {
public:
    explicit TDMerMenu(TDControl* container);
};

} // namespace uiforge
