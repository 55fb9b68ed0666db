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

// The fields of TBloodWidget, TDBlood and TDBloodCell, in the columns of UIFORGE_TDCONTROL_FIELDS
// (d_control.h).
// clang-format off
#define UIFORGE_TBLOODWIDGET_FIELDS(F)                                                                                \
    F(FDownX,       int32_t, 0,     Plain, SetFDownX,            NoSlot,             (),                 "")             \
    F(FDownY,       int32_t, 0,     Plain, SetFDownY,            NoSlot,             (),                 "")             \
    F(boFollowHP,   bool,    false, Plain, SetboFollowHP,        Kind(boFollowHP),   (GUI1100, GUI1112), "boFollowHP")   \
    F(boFollowMP,   bool,    false, Plain, SetboFollowMP,        Kind(boFollowMP),   (GUI1110, GUI1113), "boFollowMP")   \
    /* the orb's GUI1111 also turns its attached windows (TDBloodCell::Setbohorizontal) */                             \
    F(bohorizontal, bool,    false, Plain, SetbohorizontalField, Kind(bohorizontal), (GUI1111),          "bohorizontal") \
    F(Downed,       bool,    false, Plain, SetDowned,            NoSlot,             (),                 "")             \
    F(FDragMinX,    int32_t, 0,     Plain, SetFDragMinX,         NoSlot,             (),                 "")             \
    F(FDragMinY,    int32_t, 0,     Plain, SetFDragMinY,         NoSlot,             (),                 "")             \
    F(FDragMaxX,    int32_t, 0,     Plain, SetFDragMaxX,         NoSlot,             (),                 "")             \
    F(FDragMaxY,    int32_t, 0,     Plain, SetFDragMaxY,         NoSlot,             (),                 "")

#define UIFORGE_TDBLOOD_FIELDS(F)                                                                                     \
    F(DParentType, TDParentControl, TDParentControl::dpChatBotGrid, Own,   SetDParentType, Kind(DParentType), (GUI1230), "") \
    /* plain stores; GUI1210, GUI1220 and the layout apply go through SetboFixBottom and SetboFixRight */             \
    F(boFixBottom, bool,            false,                          Plain, SetboFixBottomField, Kind(boFixBottom), (GUI1210), "") \
    F(boFixRight,  bool,            false,                          Plain, SetboFixRightField,  Kind(boFixRight),  (GUI1220), "") \
    /* written by the orb */                                                                                          \
    F(FValue,      int32_t,         0,                              Plain, SetFValue,      NoSlot,            (),        "") \
    F(FMax,        int32_t,         0,                              Plain, SetFMax,        NoSlot,            (),        "") \
    F(FCrop1,      int32_t,         0,                              Plain, SetFCrop1,      NoSlot,            (),        "") \
    F(FCrop2,      int32_t,         0,                              Plain, SetFCrop2,      NoSlot,            (),        "")

#define UIFORGE_TDBLOODCELL_FIELDS(F)                                                                                 \
    F(ShowType,    TBloodCellType, TBloodCellType::bsHPMP, Plain, SetShowType,    Kind(ShowType),    (),                 "ShowType")    \
    F(boStopDPChg, bool,           false,                  Plain, SetboStopDPChg, Kind(boStopDPChg), (GUI1114, GUI1115), "boStopDPChg") \
    F(FHPCrop,     int32_t,        0,                      Plain, SetFHPCrop,     NoSlot,            (),                 "")            \
    F(FMPCrop,     int32_t,        0,                      Plain, SetFMPCrop,     NoSlot,            (),                 "")
// clang-format on

// What the orb and the bar share: the press, the drag within the margins of the surface size at
// creation, the click, and the animation layers that follow the crop.
class TBloodWidget : public TDControl {
public:
    explicit TBloodWidget(TComponent* owner);

    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void DrawAniImage(TDXDrawCanvas& canvas) override;

    // The widget's own click (separate from the base's OnClick).
    TOnClickEx OnClick;

    using TFieldOwner = TBloodWidget;
    UIFORGE_TBLOODWIDGET_FIELDS(UIFORGE_FIELD_MEMBER)

protected:
    // The crops of the last paint that the first and the second layer follow.
    virtual int32_t HPCrop() const = 0;
    virtual int32_t MPCrop() const = 0;
    // Draws the part of `face` that a crop leaves, at the drawing position.
    void DrawCropped(TDXDrawCanvas& canvas, TDXTexture* face, const TRect& part, int32_t crop, bool horizontal);

private:
    // The class's answer once the event was taken (`accepted`) by it or by a child, or refused.
    bool FollowMouseDown(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseMove(bool accepted, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseUp(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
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

    using TFieldOwner = TDBlood;
    UIFORGE_TDBLOOD_FIELDS(UIFORGE_FIELD_MEMBER)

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

    using TFieldOwner = TDBloodCell;
    UIFORGE_TDBLOODCELL_FIELDS(UIFORGE_FIELD_MEMBER)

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
