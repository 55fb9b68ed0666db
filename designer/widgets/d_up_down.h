#pragma once
// TDUpDown: the scroll bar: a track image with up and down arrow buttons and a thumb, a position
// between 0 and MaxPosition, wheel steps, and auto-repeat while an arrow is held and the pointer
// moves.

#include <cstdint>
#include <functional>

#include "designer/widgets/d_button.h"

namespace uiforge {

using TOnPosChange = std::function<void(TDControl* sender, int32_t oldPosition, int32_t position)>;

class TDUpDown : public TDButton {
public:
    explicit TDUpDown(TComponent* owner);
    ~TDUpDown() override;

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }

    bool MouseWheel(TShiftState shift, TMouseWheel wheel, int32_t x, int32_t y) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    void SetPosition(int32_t value);
    void SetMaxPosition(int32_t value);

    TDButton* UpButton() const { return up_; }
    TDButton* DownButton() const { return down_; }
    TDButton* MoveButton() const { return thumb_; }
    int32_t TrackTop() const { return trackTop_; }
    int32_t TrackLength() const { return trackLength_; }
    int32_t ThumbOffset() const { return thumbOffset_; }

    TOnPosChange OnPositionChange;

    // ---- fields: read by everyone, written by the class; TDUpDownFields lists the stored, inspected
    // and published ones ----
    // kept within 0 .. MaxPosition; its setter moves the thumb
    TFieldValue<int32_t, TDUpDown> Position {0};
    // never below 0; its setter lowers Position and moves the thumb
    TFieldValue<int32_t, TDUpDown> MaxPosition {0};
    TFieldValue<int32_t, TDUpDown> Offset {1};
    TFieldValue<bool, TDUpDown> MoveShow {false};
    TFieldValue<bool, TDUpDown> MoveFlicker {false};
    TFieldValue<bool, TDUpDown> Normal {false};
    TFieldValue<int32_t, TDUpDown> MovePosition {1};

private:
    // The interval of the arrows' auto-repeat.
    static constexpr uint32_t kRepeatMs = 100;

    int32_t OffsetOf(int32_t position) const;
    void PartPress(TDControl* part, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    void PartMove(TDControl* part, TShiftState shift, int32_t x, int32_t y);
    void PartRelease(TDControl* part, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    void DrawPart(TDXDrawCanvas& canvas, TDButton* part, int32_t index, bool clipped);

    TDButton* up_ = nullptr;
    TDButton* down_ = nullptr;
    TDButton* thumb_ = nullptr;
    int32_t trackTop_ = 0;
    int32_t thumbOffset_ = 0;
    int32_t trackLength_ = 0;
    int32_t dragStartY_ = -1;
    int32_t dragStartOffset_ = 0;
    uint32_t lastStepTick_ = 0;
};

namespace TDUpDownFields {
// kept within 0 .. MaxPosition; its setter moves the thumb
inline constexpr auto Position = FieldRow(&TDUpDown::Position, "Position").Publish().Through(&TDUpDown::SetPosition);
// never below 0; its setter lowers Position and moves the thumb
inline constexpr auto MaxPosition =
    FieldRow(&TDUpDown::MaxPosition, "MaxPosition").Publish().Through(&TDUpDown::SetMaxPosition);
inline constexpr auto Offset = FieldRow(&TDUpDown::Offset, "Offset").Publish();
inline constexpr auto MoveShow = FieldRow(&TDUpDown::MoveShow, "MoveShow").Publish();
inline constexpr auto MoveFlicker = FieldRow(&TDUpDown::MoveFlicker, "MoveFlicker").Publish();
inline constexpr auto Normal = FieldRow(&TDUpDown::Normal, "Normal").Publish();
inline constexpr auto MovePosition = FieldRow(&TDUpDown::MovePosition, "MovePosition").Publish();
} // namespace TDUpDownFields

} // namespace uiforge
