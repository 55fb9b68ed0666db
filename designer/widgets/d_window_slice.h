#pragma once
// TDWindowSlice: a window whose face image is drawn as nine slices (corners keep their size,
// edges and centre stretch), over an optional translucent background. It carries four signed
// insets that a screen reads when it fits the window around its content; they live in the low
// and high halves of Tag and in the image offsets.

#include <cstdint>

#include "designer/widgets/d_bottom_windows.h"

namespace uiforge {

class TDWindowSlice : public TDBarWindowBase {
public:
    explicit TDWindowSlice(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;
    // Hiding an auto-free window also takes it out of its parent and frees it.
    void SetVisible(bool value) override;

    // The insets (GUI0475 to GUI0478), each a signed byte.
    int8_t FixedLeft() const { return static_cast<int8_t>(Tag); }
    int8_t FixedTop() const { return static_cast<int8_t>(Tag >> 16); }
    int8_t FixedRight() const { return static_cast<int8_t>(OffSetX); }
    int8_t FixedBottom() const { return static_cast<int8_t>(OffSetY); }
    void SetFixedLeft(int8_t value);
    void SetFixedTop(int8_t value);
    void SetFixedRight(int8_t value) { Set(*this, TDControlFields::OffSetX, value); }
    void SetFixedBottom(int8_t value) { Set(*this, TDControlFields::OffSetY, value); }

    // ---- fields: read by everyone, written by the class; TDWindowSliceFields lists the stored, inspected
    // and published ones ----
    TFieldValue<bool, TDWindowSlice> HaveBGColor {false};
    TFieldValue<uint8_t, TDWindowSlice> BackAlpha {255};

    TDragRule DragRule() const override { return TDragRule::Free; }

private:
    void PaintFace(TDXDrawCanvas& canvas);
};

namespace TDWindowSliceFields {
inline constexpr auto HaveBGColor = FieldRow(&TDWindowSlice::HaveBGColor, "HaveBGColor")
                                        .At(LayoutSlots::HaveBGColor)
                                        .Codes(TPropCode::GUI0610)
                                        .Publish();
inline constexpr auto BackAlpha =
    FieldRow(&TDWindowSlice::BackAlpha, "BackAlpha").At(LayoutSlots::BackAlpha).Codes(TPropCode::GUI0620).Publish();
} // namespace TDWindowSliceFields

} // namespace uiforge
