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

// What the orb and the bar share: the press, the drag within the margins of the surface size at
// creation, the click, and the animation layers that follow the crop.
class TBloodWidget : public TDControl {
public:
    explicit TBloodWidget(TComponent* owner);

    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void DrawAniImage(TDXDrawCanvas& canvas) override;

    int32_t FDownX = 0;
    int32_t FDownY = 0;
    // The widget's own click (separate from the base's OnClick).
    TOnClickEx OnClick;
    bool boFollowHP = false;
    bool boFollowMP = false;
    bool bohorizontal = false;
    bool Downed = false;
    int32_t FDragMinX = 0;
    int32_t FDragMinY = 0;
    int32_t FDragMaxX = 0;
    int32_t FDragMaxY = 0;

protected:
    // The crops of the last paint that the first and the second layer follow.
    virtual int32_t HPCrop() const = 0;
    virtual int32_t MPCrop() const = 0;
    // Draws the part of `face` that a crop leaves, at the drawing position.
    void DrawCropped(TDXDrawCanvas& canvas, TDXTexture* face, const TRect& part, int32_t crop, bool horizontal);
};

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

    TDParentControl DParentType = TDParentControl::dpChatBotGrid;
    bool boFixBottom = false;
    bool boFixRight = false;
    // Written by the orb.
    int32_t FValue = 0;
    int32_t FMax = 0;
    int32_t FCrop1 = 0;
    int32_t FCrop2 = 0;

protected:
    int32_t HPCrop() const override { return FCrop1; }
    int32_t MPCrop() const override { return FCrop2; }
};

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
    TBloodCellType ShowType = TBloodCellType::bsHPMP;
    bool boStopDPChg = false;
    int32_t FHPCrop = 0;
    int32_t FMPCrop = 0;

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

} // namespace uiforge
