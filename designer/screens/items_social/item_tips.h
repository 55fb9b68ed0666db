#pragma once
// The item tooltip: sixteen sections (a head button, its sample lines, a separator line) stacked
// in a nine-slice window. The window's end-of-paint handler lays the stack out anew at every
// paint from the positions the operator gave the members, writing each member's gap into its
// layout; dragging a head carries its line and keeps it below the head it is bound to.
#include "designer/editor/screen_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace uiforge {

class TDXDrawCanvas;

class TDItemTips : public TTableScreen {
public:
    static constexpr int kSections = 17; // TGuiItemTip values, tipNo included

    explicit TDItemTips(TDControl* container);

    // The label of a TGuiItemTip value (UTF-8); anything outside 1..16 is "无".
    static std::string_view SectionCaption(int value);

    // One gap annotation drawn beside the tooltip.
    struct TAnnotation {
        int32_t X = 0;
        int32_t Y = 0;
        uint32_t Color = 0;
        std::string Text; // UTF-8
        const TDControl* Control = nullptr; // the control it is written at
    };

    // The window's end-of-paint handler: re-lays out the sections and draws the annotations.
    void DItemTipDlgDirectPaint(TDControl* sender, TDXDrawCanvas& canvas);
    // The re-layout of one paint without drawing: the annotations it would draw, in order.
    std::vector<TAnnotation> Relayout();
    // The picture frame's painter.
    void BackgroundDirectPaint(TDControl* sender, TDXDrawCanvas& canvas);
    // The design-mode drag of a head or a separator line.
    void SectionGUIMove(TDControl* sender, int32_t& x, int32_t& y, int32_t& spotX, int32_t& spotY);
    void RegroupSections();

    // Gathering of the heads that move together while Ctrl is held: a key pressed with Ctrl
    // alone gathers them, a key released with no modifier lets them go (while the tooltip shows).
    void DesignKey(bool down, uint16_t key, TShiftState shift) override;
    void BeginSectionDrag();
    void EndSectionDrag() { DragGroupsGathered = false; }
    // Whether Ctrl is held now (the host's input state by default); without it, later sections
    // never move along.
    std::function<bool()> CtrlHeld;

    TDControl* HeadOfSection(int section) const;
    TDControl* LineOfHead(const TDControl* head) const;
    const std::vector<TDControl*>* MembersOfHead(const TDControl* head) const;

    std::vector<TDControl*> AllControls;
    std::vector<TDControl*> SectionHeads;
    std::array<std::vector<TDControl*>, kSections> SectionMembers;
    std::array<std::vector<TDControl*>, kSections> BoundGroups;
    std::array<std::vector<TDControl*>, kSections> DragGroups;
    bool DragGroupsGathered = false;

protected:
    void AfterBuild(TGuiManager& manager) override;

private:
    void ClampSectionOrder(const std::vector<TDControl*>& members, int group);
    void ComputeMemberGaps(const std::vector<TDControl*>& members, bool source);
    void ComputeTrailingGaps(const std::vector<TDControl*>& group);
    void MoveLaterSections(const TDControl* sender, int32_t dx, int32_t dy);
    int SectionOfHead(const TDControl* head) const; // 1..16, or 0

    TDControl* window_ = nullptr;
    TDControl* bg_ = nullptr;
    TDControl* bgInfo_ = nullptr;
    TDControl* source_ = nullptr;
};

} // namespace uiforge
