#include "designer/app/kind_fields.h"
#include "designer/app/layout_record.h"
#include "designer/widgets/d_blood.h"

namespace uiforge {

void WriteBloodCellFields(const TDControl& control, TLayoutRecord& record)
{
    const auto* o = dynamic_cast<const TDBloodCell*>(&control);
    if (o == nullptr)
        return;
    record.SetShowType(uint8_t(o->ShowType));
    record.SetboFollowHP(o->boFollowHP);
    record.SetboFollowMP(o->boFollowMP);
    record.Setbohorizontal(o->bohorizontal);
    record.SetboStopDPChg(o->boStopDPChg);
}

// The direction is stored plainly: the attached windows carry their own turned geometry in
// their own records.
void ApplyBloodCellFields(TDControl& control, const TLayoutRecord& record, TGuiManager& /*manager*/)
{
    auto* o = dynamic_cast<TDBloodCell*>(&control);
    if (o == nullptr)
        return;
    o->ShowType = CheckedEnum<TBloodCellType>(record.ShowType(), TBloodCellType::bsHPMP, "ShowType");
    o->boFollowHP = record.boFollowHP();
    o->boFollowMP = record.boFollowMP();
    o->bohorizontal = record.bohorizontal();
    o->boStopDPChg = record.boStopDPChg();
}

void WriteBloodFields(const TDControl& control, TLayoutRecord& record)
{
    const auto* b = dynamic_cast<const TDBlood*>(&control);
    if (b == nullptr)
        return;
    record.SetboFollowHP(b->boFollowHP);
    record.SetboFollowMP(b->boFollowMP);
    record.Setbohorizontal(b->bohorizontal);
    record.SetboFixBottom(b->boFixBottom);
    record.SetboFixRight(b->boFixRight);
    record.SetDParentType(uint8_t(b->DParentType));
}

void ApplyBloodFields(TDControl& control, const TLayoutRecord& record, TGuiManager& /*manager*/)
{
    auto* b = dynamic_cast<TDBlood*>(&control);
    if (b == nullptr)
        return;
    b->boFollowHP = record.boFollowHP();
    b->boFollowMP = record.boFollowMP();
    b->bohorizontal = record.bohorizontal();
    // The binding first: the fixed distances are kept only while the bar is bound to the main
    // bar, so applying them before it would lose them.
    b->SetDParentType(
        CheckedEnum<TDParentControl>(record.DParentType(), TDParentControl::dpChatBotGrid, "DParentType"));
    b->SetboFixBottom(record.boFixBottom());
    b->SetboFixRight(record.boFixRight());
}

} // namespace uiforge
