/*
 * Copies a TDPageControl's tab-name positions and increments, its tab index and type, its panel
 * rectangle, its tab count and its tab names into its record, and restores all of them except the
 * count and the names. The names go into the ten kind texts starting at byte 792.
 */
#include "designer/app/kind_fields.h"
#include "designer/app/layout_record.h"
#include "designer/widgets/d_page_control.h"

#include <algorithm>

namespace uiforge {

void WritePageControlFields(const TDControl& control, TLayoutRecord& record)
{
    const auto* p = dynamic_cast<const TDPageControl*>(&control);
    if (p == nullptr)
        return;
    record.SetTabNameLeftForLeftTabs(p->LeftTabNameLeft);
    record.SetTabNameTopForLeftTabs(p->LeftTabNameTop);
    record.SetTabNameLeftForTopTabs(p->TopTabNameLeft);
    record.SetTabNameTopForTopTabs(p->TopTabNameTop);
    record.SetTabNameIncForTopTabs(p->TopTabNameInc);
    record.SetTabNameIncForLeftTabs(p->LeftTabNameInc);
    record.SetTabIndex(p->TabIndex);
    record.SetTabCount(p->TabCount);
    record.SetTabType(uint8_t(p->TabType));
    record.SetPanelX(p->PanelX);
    record.SetPanelY(p->PanelY);
    record.SetPanelWidth(p->PanelWidth);
    record.SetPanelHeight(p->PanelHeight);
    // Tabs past the tenth have no text to hold them and are dropped; with three tabs only texts 0
    // to 2 are written, and texts 3 to 9 keep what the record already held.
    const int names = std::min<int>(static_cast<int>(p->TabName.size()), TLayoutRecord::kKindTextCount);
    for (int j = 0; j < names; ++j)
        record.SetTabName(j, p->TabName[static_cast<size_t>(j)]);
    record.SetShowTabName(p->ShowTabName);
}

// The tab count and the captions belong to the screen that made the control: they are written
// for the game client but never applied.
void ApplyPageControlFields(TDControl& control, const TLayoutRecord& record, TGuiManager& /*manager*/)
{
    auto* p = dynamic_cast<TDPageControl*>(&control);
    if (p == nullptr)
        return;
    // These four positions come from bytes 508 to 523; the increments and everything after them
    // come from byte 760 on.
    p->LeftTabNameLeft = record.TabNameLeftForLeftTabs();
    p->LeftTabNameTop = record.TabNameTopForLeftTabs();
    p->TopTabNameLeft = record.TabNameLeftForTopTabs();
    p->TopTabNameTop = record.TabNameTopForTopTabs();
    p->TopTabNameInc = record.TabNameIncForTopTabs();
    p->LeftTabNameInc = record.TabNameIncForLeftTabs();
    p->TabIndex = record.TabIndex();
    // A tab-type byte that fails the check falls back to top tabs.
    p->TabType = CheckedEnum<TTabType>(record.TabType(), TTabType::tpTop, "TabType");
    p->PanelX = record.PanelX();
    p->PanelY = record.PanelY();
    p->PanelWidth = record.PanelWidth();
    p->PanelHeight = record.PanelHeight();
    p->ShowTabName = record.ShowTabName();
    // A page control always ends an apply on its first tab.
    p->SwitchToTab(0);
}

} // namespace uiforge
