#pragma once
// Health and mana shown by cropping an image in proportion to a value: TDBloodCell, the orb of
// the bottom bar (HP, MP, or both halves of one image), which hands the values on to two attached
// bars; and TDBlood, such a bar. The animation layers can follow the crop so that an effect stays
// on the surface of the liquid.

#include <cstdint>
#include <functional>

#include "designer/widgets/d_control.h"

namespace uiforge {

class TDWindow;

// Supplies HP, maximum HP, MP and maximum MP (the result is not used).
using TBackCallHPMP = std::function<bool(int64_t& hp, int64_t& maxHp, int64_t& mp, int64_t& maxMp)>;

// The visible part of an image of iw x ih for value v of maximum m: horizontally the right edge
// (0 when m is 0), vertically the top edge (0 when m is 0, so the whole image shows). Rounded to
// the nearest integer, halves to even; below 0 gives 0, beyond the 32-bit range saturates.
int32_t BloodCrop(int64_t value, int64_t max, int32_t iw, int32_t ih, bool horizontal);

// What the orb and the bar share: the press, the drag bounds (the surface size at creation), the
// click, and the animation layers that follow the crop.
class TBloodWidget : public TDControl {
public:
    explicit TBloodWidget(TComponent* owner);

    bool MouseDown(const TMouseEvent& e) override;
    bool MouseMove(const TMouseEvent& e) override;
    bool MouseUp(const TMouseEvent& e) override;
    TDragRule DragRule() const override { return TDragRule::Anchored; }
    // The surface size when the widget was made.
    TRect DragBounds() const override { return TRect {FDragMinX, FDragMinY, FDragMaxX, FDragMaxY}; }
    void DrawAniImage(TDXDrawCanvas& canvas) override;

    // The widget's own click (separate from the base's OnClick).
    TOnClickEx OnClick;

    // ---- fields: read by everyone, written by the class; TBloodWidgetFields lists the stored, inspected
    // and published ones ----
    TFieldValue<bool, TBloodWidget> boFollowHP {false};
    TFieldValue<bool, TBloodWidget> boFollowMP {false};
    // the orb's GUI1111 also turns its attached windows (TDBloodCell::Setbohorizontal)
    TFieldValue<bool, TBloodWidget> bohorizontal {false};
    TFieldValue<bool, TBloodWidget> Downed {false};

private:
    TFieldValue<int32_t, TBloodWidget> FDragMinX {0};
    TFieldValue<int32_t, TBloodWidget> FDragMinY {0};
    TFieldValue<int32_t, TBloodWidget> FDragMaxX {0};
    TFieldValue<int32_t, TBloodWidget> FDragMaxY {0};

protected:
    // The crops of the last paint that the first and the second layer follow.
    virtual int32_t HPCrop() const = 0;
    virtual int32_t MPCrop() const = 0;
    // Draws the part of `face` that a crop leaves, at the drawing position.
    void DrawCropped(TDXDrawCanvas& canvas, TDXTexture* face, const TRect& part, int32_t crop, bool horizontal);
};

namespace TBloodWidgetFields {
inline constexpr auto boFollowHP = FieldRow(&TBloodWidget::boFollowHP, "boFollowHP")
                                       .At(LayoutSlots::boFollowHP)
                                       .Codes(TPropCode::GUI1100, TPropCode::GUI1112)
                                       .Publish();
inline constexpr auto boFollowMP = FieldRow(&TBloodWidget::boFollowMP, "boFollowMP")
                                       .At(LayoutSlots::boFollowMP)
                                       .Codes(TPropCode::GUI1110, TPropCode::GUI1113)
                                       .Publish();
// the orb's GUI1111 also turns its attached windows (TDBloodCell::Setbohorizontal)
inline constexpr auto bohorizontal = FieldRow(&TBloodWidget::bohorizontal, "bohorizontal")
                                         .At(LayoutSlots::bohorizontal)
                                         .Codes(TPropCode::GUI1111)
                                         .Publish();
} // namespace TBloodWidgetFields

class TDBlood : public TBloodWidget {
public:
    explicit TDBlood(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // GUI1210, GUI1220: stored only while bound to the main bar.
    void SetboFixBottom(bool value);
    void SetboFixRight(bool value);
    // GUI1230: any binding but the main bar clears both fixed distances.
    void SetDParentType(TDParentControl value);

    // ---- fields: read by everyone, written by the class; TDBloodFields lists the stored, inspected
    // and published ones ----
    TFieldValue<TDParentControl, TDBlood> DParentType {TDParentControl::dpChatBotGrid};
    // plain stores; GUI1210, GUI1220 and the layout apply go through SetboFixBottom and SetboFixRight
    TFieldValue<bool, TDBlood> boFixBottom {false};
    TFieldValue<bool, TDBlood> boFixRight {false};
    // written by the orb
    TFieldValue<int32_t, TDBlood> FValue {0};
    void SetFValue(int32_t value) { FValue = std::move(value); }
    TFieldValue<int32_t, TDBlood> FMax {0};
    void SetFMax(int32_t value) { FMax = std::move(value); }

private:
    TFieldValue<int32_t, TDBlood> FCrop1 {0};
    TFieldValue<int32_t, TDBlood> FCrop2 {0};

protected:
    int32_t HPCrop() const override { return FCrop1; }
    int32_t MPCrop() const override { return FCrop2; }
};

namespace TDBloodFields {
inline constexpr auto DParentType = FieldRow(&TDBlood::DParentType, "DParentType")
                                        .At(LayoutSlots::DParentType, TDParentControl::dpChatBotGrid)
                                        .Codes(TPropCode::GUI1230)
                                        .Through(&TDBlood::SetDParentType);
// plain stores; GUI1210, GUI1220 and the layout apply go through SetboFixBottom and SetboFixRight
inline constexpr auto boFixBottom =
    FieldRow(&TDBlood::boFixBottom, "boFixBottom").At(LayoutSlots::boFixBottom).Codes(TPropCode::GUI1210);
inline constexpr auto boFixRight =
    FieldRow(&TDBlood::boFixRight, "boFixRight").At(LayoutSlots::boFixRight).Codes(TPropCode::GUI1220);
} // namespace TDBloodFields

class TDBloodCell : public TBloodWidget {
public:
    explicit TDBloodCell(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // GUI1111: stores the direction and turns the attached windows a quarter (width and height
    // swap, and so do left and top).
    void Setbohorizontal(bool value);

    TDWindow* MWin() const;
    TDBlood* LWin() const;
    TDBlood* RWin() const;
    void SetMWin(TDWindow* window);
    void SetLWin(TDBlood* bar);
    void SetRWin(TDBlood* bar);

    TBackCallHPMP BackCallHPMP;

    // ---- fields: read by everyone, written by the class; TDBloodCellFields lists the stored, inspected
    // and published ones ----
    TFieldValue<TBloodCellType, TDBloodCell> ShowType {TBloodCellType::bsHPMP};
    TFieldValue<bool, TDBloodCell> boStopDPChg {false};
    TFieldValue<int32_t, TDBloodCell> FHPCrop {0};
    TFieldValue<int32_t, TDBloodCell> FMPCrop {0};

protected:
    int32_t HPCrop() const override { return FHPCrop; }
    int32_t MPCrop() const override { return FMPCrop; }

private:
    void PaintValues(TDXDrawCanvas& canvas);
    // The middle window's rectangle in the orb's coordinates when it can separate the halves.
    bool UsableMiddle(TRect& m) const;

    TControlRef mWin_;
    TControlRef lWin_;
    TControlRef rWin_;
};

namespace TDBloodCellFields {
inline constexpr auto ShowType =
    FieldRow(&TDBloodCell::ShowType, "ShowType").At(LayoutSlots::ShowType, TBloodCellType::bsHPMP).Publish();
inline constexpr auto boStopDPChg = FieldRow(&TDBloodCell::boStopDPChg, "boStopDPChg")
                                        .At(LayoutSlots::boStopDPChg)
                                        .Codes(TPropCode::GUI1114, TPropCode::GUI1115)
                                        .Publish();
} // namespace TDBloodCellFields

} // namespace uiforge
