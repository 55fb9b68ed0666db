#pragma once
// The social window (nearby players, groups, friends and blacklist, mail) on a page control with
// four tabs down its right edge, with the group-request list and the group-invitation dialog.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDSocial : public TTableScreen {
public:
    explicit TDSocial(TDControl* container);

    // Shows the sub-page of the pressed sub-page button and hides the other three.
    void SubPageClick(TDControl* sender);

protected:
    void AfterBuild(TGuiManager& manager) override;
};

} // namespace uiforge
