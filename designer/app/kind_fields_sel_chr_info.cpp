#include "designer/app/kind_fields.h"
#include "designer/app/layout_record.h"
#include "designer/widgets/d_sel_chr_info.h"
#include "designer/widgets/val_unit.h"

namespace uiforge {

namespace {

// Blocks 0-3 hold the male figure's layers, 4-7 the female's; the flag byte of the third block
// of each figure is its petrification flag, every other block's flag is 1.
constexpr int kStoneBlock = 2;

} // namespace

void WriteSelChrInfoFields(const TDControl& control, TLayoutRecord& record)
{
    const auto* c = dynamic_cast<const TDSelChrInfo*>(&control);
    if (c == nullptr)
        return;
    for (int figure = 0; figure < 2; ++figure) {
        const bool female = figure == 1;
        const bool stone = female ? c->FemalePlayStone : c->MalePlayStone;
        for (int i = 0; i < TDSelChrInfo::kLayerCount; ++i) {
            const uint8_t flag = i == kStoneBlock ? uint8_t(stone ? 1 : 0) : uint8_t(1);
            record.SetChrBlock(figure * TDSelChrInfo::kLayerCount + i,
                               LayerOf(*(female ? c->FemaleLayers : c->MaleLayers)[static_cast<size_t>(i)]), flag);
        }
    }
}

void ApplySelChrInfoFields(TDControl& control, const TLayoutRecord& record, TGuiManager& /*manager*/)
{
    auto* c = dynamic_cast<TDSelChrInfo*>(&control);
    if (c == nullptr)
        return;
    for (int figure = 0; figure < 2; ++figure) {
        const bool female = figure == 1;
        for (int i = 0; i < TDSelChrInfo::kLayerCount; ++i)
            ApplyLayer(record.ChrLayer(figure * TDSelChrInfo::kLayerCount + i), c->Layer(female, i));
    }
    c->MalePlayStone = record.MaleboPlayStone();
    c->FemalePlayStone = record.FemaleboPlayStone();
}

} // namespace uiforge
