#pragma once
// The ranking window: personal and hero tabs, a list with four column titles and one row of
// sample labels, paging buttons and a character preview beside the window.
#include "designer/app/screen_table.h"

namespace uiforge {

class TDRank : public TTableScreen {
public:
    explicit TDRank(TDControl* container);
    // Presses the tab that is selected; any other control of the window releases both.
    void SelectControl(TDControl* control) override;

protected:
    void AfterBuild(TGuiManager& manager) override;
};

} // namespace uiforge
