/*
 * Copies the fields of the chat frame, the bottom windows and the belt windows (kinds 23 to 25)
 * between each control and its layout record. Each function casts the control to its class and
 * returns on a mismatch. The centring and fixed-edge fields that all three share go through
 * WriteAnchoring and ApplyAnchoring. On apply, a centred control is then handed to the manager's
 * PlaceInBottomSlot with the record's slot byte, once every flag it depends on has been set.
 */
#include "designer/app/gui_manager.h"
#include "designer/app/kind_fields.h"
#include "designer/app/layout_record.h"
#include "designer/widgets/d_bottom_windows.h"

namespace uiforge {

namespace {

// The anchoring fields the panels, bound windows and the chat box share (kinds 23 to 25). The
// fixed distances are applied when read but written as zero; the slot byte is written by the
// layout manager, which holds the slots.
void WriteAnchoring(const TDBarWindowBase& w, TLayoutRecord& record)
{
    // IsCenter (byte 529) and the two fix flags (bytes 1812 and 1813) are the only anchoring bytes
    // written here.
    record.SetIsCenter(w.IsCenter);
    record.SetboFixBottom(w.boFixBottom);
    record.SetboFixRight(w.boFixRight);
}

void ApplyAnchoring(TDBarWindowBase& w, const TLayoutRecord& record)
{
    // The flags go through setters and the distances are assigned after them, so the record's
    // nFixBottom and nFixRight are the last values stored, whatever the setters did.
    w.SetCenter(record.IsCenter());
    w.SetFixBottom(record.boFixBottom());
    w.SetFixRight(record.boFixRight());
    w.nFixBottom = record.nFixBottom();
    w.nFixRight = record.nFixRight();
}

} // namespace

void WriteChatBotGridFields(const TDControl& control, TLayoutRecord& record)
{
    const auto* g = dynamic_cast<const TDChatBotGrid*>(&control);
    if (g == nullptr)
        return;
    WriteAnchoring(*g, record);
    record.SetWidthType(uint8_t(g->WidthType));
    record.SetCanMove(g->CanMove);
    // CCAlpha shares byte 1825 with fields of other kinds; the four edge values take bytes 760 to
    // 763.
    record.SetCCAlpha(g->SizeGrid->CCAlpha);
    record.SetCCTop(g->SizeGrid->CCTop);
    record.SetCCBottom(g->SizeGrid->CCBottom);
    record.SetCCLeft(g->SizeGrid->CCLeft);
    record.SetCCRight(g->SizeGrid->CCRight);
}

void ApplyChatBotGridFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager)
{
    auto* g = dynamic_cast<TDChatBotGrid*>(&control);
    if (g == nullptr)
        return;
    ApplyAnchoring(*g, record);
    g->WidthType = CheckedEnum<TWidthType>(record.WidthType(), TWidthType::wfill, "WidthType");
    g->AdaptiveWidth = record.AdaptiveWidth();
    g->CanMove = record.CanMove();
    g->SizeGrid->CCAlpha = record.CCAlpha();
    g->SizeGrid->CCTop = record.CCTop();
    g->SizeGrid->CCBottom = record.CCBottom();
    g->SizeGrid->CCLeft = record.CCLeft();
    g->SizeGrid->CCRight = record.CCRight();
    if (g->IsCenter)
        manager.PlaceInBottomSlot(g, record.BottomSlot());
    // The home position is taken after any slot placement, so it holds where PlaceInBottomSlot
    // left the frame, or the current position when the frame is not centred.
    g->HomeLeft = g->Left;
    g->HomeTop = g->Top;
}

void WriteBotWindowFields(const TDControl& control, TLayoutRecord& record)
{
    // A bottom window has no fields beyond the shared anchoring.
    if (const auto* w = dynamic_cast<const TDBotWindow*>(&control))
        WriteAnchoring(*w, record);
}

void ApplyBotWindowFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager)
{
    auto* w = dynamic_cast<TDBotWindow*>(&control);
    if (w == nullptr)
        return;
    ApplyAnchoring(*w, record);
    if (w->IsCenter)
        manager.PlaceInBottomSlot(w, record.BottomSlot());
}

void WriteBotBelWindowFields(const TDControl& control, TLayoutRecord& record)
{
    const auto* w = dynamic_cast<const TDBotBelWindow*>(&control);
    if (w == nullptr)
        return;
    record.SetDParentType(uint8_t(w->DParentType));
    WriteAnchoring(*w, record);
    record.SetboFlowChatBot(w->boFlowChatBot);
}

void ApplyBotBelWindowFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager)
{
    auto* w = dynamic_cast<TDBotBelWindow*>(&control);
    if (w == nullptr)
        return;
    // The binding first: the fixed distances are kept only on a window bound to the main bar.
    w->SetDParentType(
        CheckedEnum<TDParentControl>(record.DParentType(), TDParentControl::dpChatBotGrid, "DParentType"));
    ApplyAnchoring(*w, record);
    w->boFlowChatBot = record.boFlowChatBot();
    // Only a centred belt window bound to the bottom takes a slot; one bound to the chat frame,
    // which is also the fallback for a bad binding byte, is not placed here.
    if (w->IsCenter && w->DParentType == TDParentControl::dpBottom)
        manager.PlaceInBottomSlot(w, record.BottomSlot());
}

} // namespace uiforge
