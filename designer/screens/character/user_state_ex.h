#pragma once
// TDUserStateEx: the window that shows another player's equipment (three pages), with that
// player's zodiac and jewellery boxes.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDUserStateEx : public TTableScreen {
public:
    // The window goes to the background, the two boxes to boxContainer.
    explicit TDUserStateEx(TDControl* boxContainer);
    void SelectControl(TDControl* control) override;
    void PrevPage();
    void NextPage();
    // The window's after-paint handler: the guild label follows the equipment page.
    void SyncGuildLabel();
    // The model window of the page in view: the fashion one while tab 1 is active.
    TDControl* GetModelWindow() const;

protected:
    void AfterBuild(TGuiManager& manager) override;

private:
    TControlRef pages_;
    TControlRef guildLabel_;
    TControlRef model_;
    TControlRef fashionModel_;
};

} // namespace uiforge
