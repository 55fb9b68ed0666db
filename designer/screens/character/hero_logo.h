#pragma once
// TDHeroLogo: the hero portrait panel with its HP, MP and experience bars, which fill and empty
// in the preview; TDHBagDlg: the hero's item bag.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDHeroLogo : public TTableScreen {
public:
    explicit TDHeroLogo(TDControl* container);
    // The bars' value callback: every call moves the one shared value a step.
    bool AnimateBar(int64_t& value, int64_t& max);

protected:
    void AfterBuild(TGuiManager& manager) override;

private:
    bool emptying_ = false;
    int32_t value_ = 0;
    int32_t max_ = 300;
};

class TDHBagDlg : public TTableScreen {
public:
    explicit TDHBagDlg(TDControl* container);
};

} // namespace uiforge
