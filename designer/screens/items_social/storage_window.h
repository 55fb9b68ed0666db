#pragma once
// The storage window: item grid, five page buttons (page 1 pressed after the build) and a hint.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDStorage : public TTableScreen {
public:
    explicit TDStorage(TDControl* container);
    // Presses the selected page button and releases the others; other controls change nothing.
    void SelectControl(TDControl* control) override;

protected:
    void AfterBuild(TGuiManager& manager) override;
};

} // namespace uiforge
