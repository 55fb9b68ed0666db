#pragma once
// TDHeroState: the player's own hero (five pages), and TDUHeroState: another player's hero (the
// first two pages under other Names); each with its zodiac and jewellery boxes.
#include "designer/editor/screen_table.h"

namespace uiforge {

class THeroStateBase : public TTableScreen {
public:
    void SelectControl(TDControl* control) override;

protected:
    THeroStateBase(TDControl* container, std::vector<TScreenRow> rows, std::string_view pageControl, bool mapPages);
    void AfterBuild(TGuiManager& manager) override;

private:
    std::string pageControlName_;
    bool mapPages_;
    TControlRef pages_;
};

class TDHeroState : public THeroStateBase {
public:
    explicit TDHeroState(TDControl* container);
};

class TDUHeroState : public THeroStateBase {
public:
    explicit TDUHeroState(TDControl* container);
};

} // namespace uiforge
