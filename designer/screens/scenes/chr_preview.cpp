/*
 * Runs the two-slot character preview. Each slot has four animation entries and the flags
 * selected, stone, petrifying and reviving. LoadSlotEntries copies layer settings from the male or
 * female figure. PaintSlot is called per frame, reads the tick once and advances each slot's state
 * through PlayChrAnimation, which steps and draws one entry. Select starts a revive on the chosen
 * slot and clears every flag of the other, so that slot's next paint begins petrifying. Entry 2
 * plays forwards to revive, backwards to petrify, and as its first frame while stone.
 */
#include "designer/screens/scenes/chr_preview.h"

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/render/hge_types.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/widget_types.h"

namespace uiforge {

void TChrPreview::Reset()
{
    // Slot 0 starts live and selected; slot 1 starts female and already stone.
    slots_ = {};
    slots_[0].Active = true;
    slots_[0].Selected = true;
    slots_[1].Active = true;
    slots_[1].Stone = true;
    slots_[1].Female = true;
}

void TChrPreview::LoadSlotEntries(const TChrFigure& male, const TChrFigure& female)
{
    for (TChrSlot& slot : slots_) {
        const TChrFigure& figure = slot.Female ? female : male;
        for (std::size_t i = 0; i < slot.Entries.size(); ++i) {
            TChrAniEntry& e = slot.Entries[i];
            // Entry i takes layer i. When a layer is missing, only ImageIdx changes; Frame,
            // LastTick and the other fields keep their earlier values.
            if (const TImageVal* layer = figure.Layers[i]) {
                e.ALeft = layer->ALeft;
                e.BTop = layer->BTop;
                e.ImageIdx = layer->ImageIdx;
                e.ImageCount = layer->ImageCount;
                e.OffSetX = layer->OffSetX;
                e.OffSetY = layer->OffSetY;
                e.ImageTime = layer->ImageTime;
                e.Blend = layer->Blend ? 1 : 0;
                e.DrawMode = uint8_t(layer->DrawMode);
                e.ImageLib = uint8_t(layer->ImageLib);
            } else {
                e.ImageIdx = -1; // a holder without the layer shows nothing
            }
            e.Enabled = i == 2 ? figure.PlayStone : true;
        }
    }
}

bool TChrPreview::PlayChrAnimation(TChrAniEntry& e, int32_t x, int32_t y, TChrPlayMode mode,
                                   const TChrDrawTarget& target, uint32_t now)
{
    if (e.ImageIdx < 0)
        return false;
    // Once held on its last frame, an entry returns true at once and draws nothing more.
    if (mode == TChrPlayMode::OnceForwardsHold && e.Frame == e.ImageCount - 1)
        return true;

    bool ended = false;
    // The unsigned subtraction survives tick wraparound. At most one frame is advanced per call,
    // however long the gap.
    const uint32_t elapsed = now - e.LastTick;
    if (int64_t(elapsed) >= int64_t(e.ImageTime)) {
        e.LastTick = now;
        ++e.Frame;
        // With ImageCount 4, frame 3 steps to 4, which wraps to 0, or stays at 3 when held, and
        // reports the end.
        if (e.Frame >= e.ImageCount) {
            e.Frame = mode == TChrPlayMode::OnceForwardsHold ? e.ImageCount - 1 : 0;
            ended = true;
        }
    }

    TImageSource* lib = target.Library ? target.Library(e.ImageLib) : nullptr;
    if (lib == nullptr)
        return ended;
    int32_t index = e.Frame;
    if (mode == TChrPlayMode::OnceBackwards) {
        // A disabled entry still advances its frame but draws nothing. The call that ends a
        // backwards pass also draws nothing. With ImageCount 10, frame 3 shows picture ImageIdx +
        // 6.
        if (!e.Enabled || ended)
            return ended;
        index = e.ImageCount - e.Frame - 1;
    } else if (mode == TChrPlayMode::FirstFrame) {
        if (!e.Enabled)
            return ended;
        index = 0;
    }
    int32_t px = 0, py = 0;
    TDXTexture* texture = lib->GetCachedImage(Add32(e.ImageIdx, index), px, py);
    if (texture == nullptr || target.Canvas == nullptr)
        return ended;
    const int32_t dx = Add32(Add32(Add32(e.ALeft, e.OffSetX), x), px);
    const int32_t dy = Add32(Add32(Add32(e.BTop, e.OffSetY), y), py);
    const int32_t blend = e.Blend != 0 ? kDrawModeBlendBase + int32_t(e.DrawMode) : BLEND_TRANSPARENT;
    target.Canvas->TDXCanvas::Draw(texture, dx, dy, texture->GetClientRect(), blend, 0xFFFFFFFF, false, false);
    return ended;
}

void TChrPreview::PaintSlot(int index, int32_t x, int32_t y, const TChrDrawTarget& target)
{
    TChrSlot& s = Slot(index);
    if (!s.Active)
        return;
    auto& en = s.Entries;
    const uint32_t now = tick_();
    if (s.Reviving) {
        if (PlayChrAnimation(en[2], x, y, TChrPlayMode::OnceForwardsHold, target, now)) {
            s.Reviving = false;
            s.Stone = false;
        } else {
            PlayChrAnimation(en[3], x, y, TChrPlayMode::OnceForwardsHold, target, now);
        }
    } else if (!s.Selected && !s.Stone && !s.Petrifying) {
        s.Petrifying = true;
        en[2].LastTick = now;
    }
    if (s.Petrifying && PlayChrAnimation(en[2], x, y, TChrPlayMode::OnceBackwards, target, now)) {
        s.Petrifying = false;
        s.Stone = true;
    }
    // During a transition only entries 2 and 3 are drawn. Entry 3 misses the frame on which the
    // revive ends.
    if (s.Reviving || s.Petrifying)
        return;
    if (!s.Stone) {
        PlayChrAnimation(en[0], x, y, TChrPlayMode::Loop, target, now);
        PlayChrAnimation(en[1], x, y, TChrPlayMode::Loop, target, now);
    } else {
        PlayChrAnimation(en[2], x, y, TChrPlayMode::FirstFrame, target, now);
    }
}

bool TChrPreview::Select(int index)
{
    TChrSlot& s = Slot(index);
    TChrSlot& o = Slot(index == 0 ? 1 : 0);
    // Any index other than 0 pairs with slot 0.
    if (s.Selected || !s.Active)
        return false;
    o.Selected = false;
    // A reversal continues from the picture shown instead of jumping to the other end.
    o.Entries[2].Frame = o.Reviving ? o.Entries[2].ImageCount - o.Entries[2].Frame : 0;
    o.Stone = o.Petrifying = o.Reviving = false;

    const uint32_t now = tick_();
    s.Entries[2].Frame = s.Petrifying ? s.Entries[2].ImageCount - s.Entries[2].Frame : 0;
    // Fresh ticks make the revive's first step wait a full ImageTime.
    s.Entries[2].LastTick = now;
    s.Entries[3].Frame = 0;
    s.Entries[3].LastTick = now;
    s.Selected = true;
    s.Reviving = true;
    s.Petrifying = false;
    return true;
}

void TChrPreview::SetJob(uint8_t job)
{
    // Only the job is changed; the animation state stays as it is.
    for (TChrSlot& s : slots_)
        s.Job = job;
}

} // namespace uiforge
