/*
 * Builds a scroll bar from three child TDButton parts (up arrow, down arrow and thumb) whose mouse
 * handlers call back into this control. Position lies within 0..MaxPosition, and thumbOffset_ is
 * the thumb's pixel offset along the track, scaled by trackLength_ / MaxPosition. DirectPaint lays
 * the parts out each frame from their image heights and recomputes trackTop_ and trackLength_ from
 * them. Offsets computed before the first paint therefore use a track length of 0. Arrow presses
 * and wheel turns step Position by MovePosition and report through OnPositionChange, and dragging
 * the thumb maps pixel offsets back to positions.
 */
#include "designer/widgets/d_up_down.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include <algorithm>
#include <cmath>

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

namespace {

// Rounds half to even, like the client.
int32_t RoundEven(double v)
{
    // NaN and infinities give 0.
    if (!std::isfinite(v))
        return 0;
    // In the default rounding mode nearbyint rounds halves to even (2.5 gives 2, 3.5 gives 4); the
    // clamp keeps the cast within int32 range.
    return static_cast<int32_t>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

} // namespace

TDUpDown::TDUpDown(TComponent* owner) : TDButton(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::UpDown);
    // Each part is created with this control as owner and parent, sends its mouse events to
    // PartMove, PartPress and PartRelease, and passes wheel turns on to this control.
    for (TDButton** slot : {&up_, &down_, &thumb_}) {
        auto* part = new TDButton(this);
        part->SetDParent(this);
        part->OnMouseMove = [this](TDControl* s, TShiftState sh, int32_t x, int32_t y) { PartMove(s, sh, x, y); };
        part->OnMouseDown = [this](TDControl* s, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
            PartPress(s, b, sh, x, y);
        };
        part->OnMouseUp = [this](TDControl* s, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
            PartRelease(s, b, sh, x, y);
        };
        part->SetWheelDControl(this);
        AddChild(this, part);
        *slot = part;
    }
    SetWheelDControl(this);
}

TDUpDown::~TDUpDown()
{
    // The parts die with their owner.
    up_ = down_ = thumb_ = nullptr;
}

int32_t TDUpDown::OffsetOf(int32_t position) const
{
    if (MaxPosition <= 0 || position == 0)
        return 0;
    // Example: trackLength_ 90, MaxPosition 10 and position 5 give 45; trackLength_ 25 and
    // position 1 give 2.5, rounded to 2.
    return RoundEven(static_cast<double>(trackLength_) / MaxPosition * position);
}

void TDUpDown::SetMaxPosition(int32_t value)
{
    // Negative values store 0.
    value = std::max(value, 0);
    if (value == MaxPosition)
        return;
    MaxPosition = value;
    // Position is lowered directly, so OnPositionChange is not called; with a maximum of 0 the
    // thumb offset keeps its old value.
    Position = std::min(Position.Get(), value);
    if (value > 0)
        thumbOffset_ = OffsetOf(Position);
}

void TDUpDown::SetPosition(int32_t value)
{
    // The setters move the thumb but never call OnPositionChange.
    value = std::clamp(value, 0, std::max(MaxPosition.Get(), 0));
    if (value == Position)
        return;
    Position = value;
    if (MaxPosition > 0)
        thumbOffset_ = OffsetOf(Position);
}

bool TDUpDown::MouseWheel(TShiftState shift, TMouseWheel wheel, int32_t x, int32_t y)
{
    // Wheel up acts as a press on the up arrow, otherwise as one on the down arrow; this also
    // fires OnMouseDown. The turn is always reported as taken.
    PartPress(wheel == TMouseWheel::mw_Up ? up_ : down_, TMouseButton::mbLeft, shift, x, y);
    return true;
}

void TDUpDown::PartPress(TDControl* part, TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    // Every press restarts the auto-repeat interval.
    lastStepTick_ = Tick();
    if (part == up_ || part == down_) {
        const int32_t old = Position;
        // The step is computed in 64 bits so Position plus step cannot overflow. Example: Position
        // 3 and MovePosition 5 pressed up gives max(-2, 0) = 0.
        const int64_t step = MovePosition;
        if (part == up_)
            Position = static_cast<int32_t>(std::max<int64_t>(Position - step, 0));
        else
            Position = static_cast<int32_t>(std::min<int64_t>(Position + step, MaxPosition));
        // A negative MovePosition could take a down step below 0; this keeps Position at 0 or
        // above.
        Position = std::max(Position.Get(), 0);
        thumbOffset_ = OffsetOf(Position);
        // The notice is sent even when Position did not change, such as an up press at 0.
        if (OnPositionChange)
            OnPositionChange(this, old, Position);
    } else if (part == thumb_) {
        // A dragStartY_ of 0 or more marks a thumb drag in progress until PartRelease sets it to
        // -1.
        dragStartY_ = y;
        dragStartOffset_ = thumbOffset_;
    }
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TDUpDown::PartMove(TDControl* part, TShiftState shift, int32_t x, int32_t y)
{
    if (part == up_ || part == down_) {
        const auto* b = static_cast<TDButton*>(part);
        // Repeat happens only on moves: a held arrow steps again when the pointer moves more than
        // kRepeatMs after the last step.
        if (b->Pressed && Tick() - lastStepTick_ > kRepeatMs)
            PartPress(part, TMouseButton::mbLeft, shift, x, y);
    } else if (part == thumb_ && dragStartY_ >= 0 && y != dragStartY_) {
        // Example: a drag started at y 40 with offset 20 and now at y 55 wants offset 35, clamped
        // to 0..trackLength_.
        const int64_t want = int64_t(y) + dragStartOffset_ - dragStartY_;
        thumbOffset_ = static_cast<int32_t>(std::clamp<int64_t>(want, 0, std::max(trackLength_, 0)));
        const int32_t old = Position;
        if (MaxPosition <= 0 || trackLength_ <= 0)
            Position = 0;
        else
            Position = std::clamp(RoundEven(thumbOffset_ / (static_cast<double>(trackLength_) / MaxPosition)), 0,
                                  MaxPosition.Get());
        if (Position != old && OnPositionChange)
            OnPositionChange(this, old, Position);
    }
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TDUpDown::PartRelease(TDControl*, TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    // A release on any part ends a thumb drag.
    dragStartY_ = -1;
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TDUpDown::DrawPart(TDXDrawCanvas& canvas, TDButton* part, int32_t index, bool clipped)
{
    // With no image list, or no image at that index, nothing is drawn.
    TDXTexture* image = part->Images != nullptr ? part->Images->GetImage(index) : nullptr;
    if (image == nullptr)
        return;
    const int32_t x = part->ToScreenX(part->Left), y = part->ToScreenY(part->Top);
    if (clipped)
        canvas.Texture()->DrawClip(x, y, image->GetClientRect(), image, true, ClipRect);
    else
        canvas.Texture()->Draw(x, y, image->GetClientRect(), image, true);
}

void TDUpDown::DirectPaint(TDXDrawCanvas& canvas, const TRect&)
{
    TDispatchScope scope(*this);
    ResolveImages();
    UpdateClipRect();
    if (Images != nullptr) {
        // The track image is stretched over the whole surface.
        if (TDXTexture* track = Images->GetImage(FaceIndex))
            canvas.Texture()->StretchDrawClip(SurfaceRect(), track->GetClientRect(), track, true, ClipRect);
        const int32_t show = MoveShow ? 1 : 0;
        // Example with FaceIndex 10: with MoveShow a pressed part uses 12, a hovered one 11 and an
        // unhovered one 10; without MoveShow a pressed part uses 11, otherwise 10.
        const auto imageOf = [show](const TDButton* part) {
            if (part->Pressed)
                return part->FaceIndex + show + 1;
            return part->IsMouseOut ? part->FaceIndex.Get() : part->FaceIndex + show;
        };
        for (TDButton* part : {up_, down_, thumb_})
            part->ResolveImages();
        Set(*up_, TDControlFields::Left, Offset);
        // A Normal bar puts the up arrow at the very top, otherwise it sits Offset pixels down.
        Set(*up_, TDControlFields::Top, Normal ? 0 : Offset.Get());
        TDXTexture* upImage = up_->Images != nullptr ? up_->Images->GetImage(imageOf(up_)) : nullptr;
        if (upImage != nullptr) {
            // The track starts just below the up arrow.
            trackTop_ = upImage->GetHeight() + up_->Top;
            DrawPart(canvas, up_, imageOf(up_), true);
        }
        Set(*down_, TDControlFields::Left, Offset);
        if (upImage != nullptr) {
            const int32_t h = upImage->GetHeight();
            // Example with Height 100 and an arrow 12 high: Normal gives 88, MoveShow 89,
            // otherwise 87.
            Set(*down_, TDControlFields::Top, Normal ? Height - h : (MoveShow ? Height - h + 1 : Height - h - 1));
        }
        if (down_->Images != nullptr && down_->Images->GetImage(imageOf(down_)) != nullptr) {
            // The track length is updated only when the down image exists.
            trackLength_ = down_->Top - trackTop_;
            DrawPart(canvas, down_, imageOf(down_), true);
        }
        Set(*thumb_, TDControlFields::Left, Offset);
        int32_t thumbIndex = thumb_->FaceIndex;
        if (MoveShow) {
            // The flicker cycle is 400 ms, counted from the thumb's creation tick, and it is lit
            // for the first 200 ms of each cycle.
            const bool blink = MoveFlicker && (Tick() - thumb_->CreateTick()) % 400 < 200;
            if (thumb_->Pressed)
                thumbIndex = thumb_->FaceIndex + 2;
            else if (!thumb_->IsMouseOut || blink)
                thumbIndex = thumb_->FaceIndex + 1;
        }
        TDXTexture* thumbImage = thumb_->Images != nullptr ? thumb_->Images->GetImage(thumbIndex) : nullptr;
        if (thumbImage != nullptr) {
            const int32_t t = thumbImage->GetHeight();
            // Taking off the thumb's height makes the largest offset put the thumb against the
            // down arrow. Example: track top 12, down top 88 and thumb 10 give 66.
            trackLength_ -= t;
            if (MaxPosition > 0)
                Set(*thumb_, TDControlFields::Top, std::min(OffsetOf(Position) + trackTop_, down_->Top - t));
            else
                Set(*thumb_, TDControlFields::Top, std::min(trackTop_, down_->Top - t));
            // Without MoveShow the thumb is always drawn clipped; with MoveShow it is drawn
            // unclipped, and only when there is a range.
            if (!MoveShow)
                DrawPart(canvas, thumb_, thumbIndex, true);
            else if (MaxPosition > 0)
                DrawPart(canvas, thumb_, thumbIndex, false);
        }
        // The parts' hit areas follow the places they were drawn at in this frame.
        for (TDButton* part : {up_, down_, thumb_})
            part->UpdateClipRect();
    }
    if (OnEndDirectPaint)
        OnEndDirectPaint(this, canvas);
    // The parts' design overlays appear only in design mode; the bar's own overlay call is made
    // every frame.
    if (InDesignMode()) {
        for (TDButton* part : {up_, thumb_, down_})
            part->PaintDesignOverlay(canvas);
    }
    PaintDesignOverlay(canvas);
}

namespace {
namespace TDUpDownTable {
// Position and MaxPosition rows write through SetPosition and SetMaxPosition, so the clamping
// above also applies to inspector and loaded values.
constexpr auto kFields =
    std::tuple(Row(TDUpDownFields::Position).NoCodes().Says("clamps to 0 .. MaxPosition; moves the thumb"),
               Row(TDUpDownFields::MaxPosition).NoCodes().Says("below 0 stores 0; lowers Position; moves the thumb"),
               Row(TDUpDownFields::Offset).NoCodes(), Row(TDUpDownFields::MoveShow).NoCodes(),
               Row(TDUpDownFields::MoveFlicker).NoCodes(), Row(TDUpDownFields::Normal).NoCodes(),
               Row(TDUpDownFields::MovePosition).NoCodes());
} // namespace TDUpDownTable
} // namespace

const TPropertyTable& TDUpDown::ClassProperties()
{
    static const TPropertyTable table("TDUpDown", &TDButton::ClassProperties(),
                                      OwnProperties<TDUpDownTable::kFields>());
    return table;
}

} // namespace uiforge
