#pragma once
// TDSelChrInfo: the place of a character figure on the character-selection screens and the
// animation settings of that figure, four layers for a male and four for a female figure, each
// with a flag for the petrification animation. It draws nothing of its own (the screen paints the
// figure through OnDirectPaint); in design mode it shows its frame so that it can be placed.

#include <array>
#include <cstdint>
#include <memory>

#include "designer/widgets/d_control.h"
#include "designer/widgets/design_mode.h"
#include "designer/widgets/val_unit.h"

namespace uiforge {

class TDSelChrInfo : public TDControl {
public:
    static constexpr int kLayerCount = 4;

    explicit TDSelChrInfo(TComponent* owner);
    ~TDSelChrInfo() override;

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool MouseDown(const TMouseEvent& e) override;
    TDragRule DragRule() const override { return TDragRule::Free; }
    bool MouseUp(const TMouseEvent& e) override;
    bool MouseMove(const TMouseEvent& e) override;
    void SetVisible(bool value) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // Layer 0..3 of a figure.
    TImageVal& Layer(bool female, int index) { return *(female ? FemaleLayers : MaleLayers)[index & 3]; }

    using TLayers = std::array<std::unique_ptr<TImageVal>, kLayerCount>;
    // ---- fields: read by everyone, written by the class; TDSelChrInfoFields lists the stored, inspected
    // and published ones ----
    TFieldValue<bool, TDSelChrInfo> Pressed {false};
    void SetPressed(bool value) { Pressed = std::move(value); }
    TFieldValue<int32_t, TDSelChrInfo> LastX {0};
    TFieldValue<int32_t, TDSelChrInfo> LastY {0};
    TFieldValue<bool, TDSelChrInfo> MalePlayStone {true};
    void SetMalePlayStone(bool value) { MalePlayStone = std::move(value); }
    TFieldValue<TDSelChrInfo::TLayers, TDSelChrInfo> MaleLayers {TDSelChrInfo::TLayers()};
    TFieldValue<bool, TDSelChrInfo> FemalePlayStone {true};
    void SetFemalePlayStone(bool value) { FemalePlayStone = std::move(value); }
    TFieldValue<TDSelChrInfo::TLayers, TDSelChrInfo> FemaleLayers {TDSelChrInfo::TLayers()};
    // The two figures as the inspector shows them (GUI0201, GUI0202).
    TFieldValue<std::unique_ptr<TAniImage_ChrInfo>, TDSelChrInfo> MaleInfo {nullptr};
    TFieldValue<std::unique_ptr<TAniImage1_ChrInfo>, TDSelChrInfo> FemaleInfo {nullptr};
};

} // namespace uiforge
