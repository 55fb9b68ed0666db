#pragma once
// TDGameConfig: the game options dialog: eight tab buttons over eight pages (basic, job,
// protection, fight, item, auto-attack, keys, help), the job and protection pages with sub-tabs.
#include "designer/editor/screen_table.h"

#include <array>

namespace uiforge {

class TDGameConfig : public TTableScreen {
public:
    explicit TDGameConfig(TDControl* container);
    // Makes the tab and page pair that holds the control the active one of its group.
    void SelectControl(TDControl* control) override;

protected:
    void AfterBuild(TGuiManager& manager) override;

private:
    struct TGroup {
        std::vector<TControlRef> Tabs;
        std::vector<TControlRef> Pages;
    };
    static bool Activate(TGroup& group, TDControl* control);
    TGroup main_, job_, protect_;
};

} // namespace uiforge
