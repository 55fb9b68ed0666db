#pragma once
// The guild window: three pages (guild, members, guild list) on a page control with its tabs down
// the right edge; selecting a page in the designer's tree brings it into view.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDGuildDlg_TE : public TTableScreen {
public:
    explicit TDGuildDlg_TE(TDControl* container);
    // A page of the page control: its tab becomes the current one and the page is shown.
    void SelectControl(TDControl* control) override;

protected:
    void AfterBuild(TGuiManager& manager) override;
};

} // namespace uiforge
