#pragma once
// The ranking window: personal and hero tabs, a list with four column titles and one row of
// sample labels, paging buttons and a character preview beside the window.
#include "designer/editor/layout_record.h"
#include "designer/editor/screen_table.h"

#include <array>
#include <vector>

namespace uiforge {

class TDXDrawCanvas;

class TDRank : public TTableScreen {
public:
    explicit TDRank(TDControl* container);
    // Presses the tab that is selected; any other control of the window releases both.
    void SelectControl(TDControl* control) override;

    // One caption the list's painter draws under the sample labels: a copy of a label's record
    // moved down by whole rows, and the surface origin of the label's parent.
    struct TSampleCell {
        TLayoutRecord Record;
        int32_t X = 0;
        int32_t Y = 0;
    };
    // The sample rows of one paint, row by row and column by column; raises the first label to
    // the row height of 12 at least, as the paint does.
    std::vector<TSampleCell> SampleRows();
    // The preview beside the window: its face, then the model window's frame picked by its Tag.
    void RankModelDirectPaint(TDControl* sender, TDXDrawCanvas& canvas);

protected:
    void AfterBuild(TGuiManager& manager) override;

private:
    // The character model window in view on the other player's equipment screen, or none.
    TDControl* ModelWindow() const;

    TGuiManager* manager_ = nullptr;
    std::array<TLayoutRecord, 4> sampleRowRecords_ {};
};

} // namespace uiforge
