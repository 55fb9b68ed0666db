#pragma once
// TDStateDlg: the player's character window (six pages on a left tab strip, ten custom buttons,
// the model windows), its zodiac and jewellery boxes and the skill hot-key dialog.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDStateDlg : public TTableScreen {
public:
    // The window and the hot-key dialog go to the background, the two boxes to boxContainer.
    explicit TDStateDlg(TDControl* boxContainer);
    void SelectControl(TDControl* control) override;
    void PrevPage();
    void NextPage();
    // The window's painter: its face, then the guild-rank label follows the equipment page.
    void PaintStateWindow(TDControl* sender, TDXDrawCanvas& canvas);

protected:
    void AfterBuild(TGuiManager& manager) override;

private:
    TControlRef pages_;
    TControlRef guildRank_;
    TControlRef hotKeys_[16];
};

} // namespace uiforge
