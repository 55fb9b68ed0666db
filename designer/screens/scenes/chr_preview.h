#pragma once
// The animated figures of the two character slots of a character-selection scene: the selected
// character plays its idle loop, the other stands as stone; selecting a slot revives its figure
// (stone transition forwards with a flash) and petrifies the other (the transition backwards).
// The layers each job's figures play come from the scene's three holder controls.
#include "designer/render/tick_source.h"
#include "designer/widgets/val_unit.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

namespace uiforge {

class TDXDrawCanvas;
class TImageSource;

// One layer as a slot plays it.
struct TChrAniEntry {
    int32_t ALeft = 0, BTop = 0, ImageIdx = 0, ImageCount = 0, OffSetX = 0, OffSetY = 0, ImageTime = 0;
    uint8_t Blend = 0, DrawMode = 0, ImageLib = 0;
    uint32_t LastTick = 0; // tick of the last frame step
    int32_t Frame = 0;
    bool Enabled = false;
};

struct TChrSlot {
    bool Active = false; // the slot shows a character
    uint8_t Job = 0; // 0 warrior, 1 wizard, 2 taoist
    bool Female = false;
    bool Selected = false, Stone = false, Reviving = false, Petrifying = false;
    // Entry i plays layer i + 1: idle figure, idle effect, stone transition, revive flash.
    std::array<TChrAniEntry, 4> Entries {};
};

// The four layers of one figure of a holder and whether it shows the stone transition.
struct TChrFigure {
    std::array<const TImageVal*, 4> Layers {};
    bool PlayStone = true;
};

enum class TChrPlayMode : uint8_t { Loop = 0, OnceBackwards = 1, FirstFrame = 2, OnceForwardsHold = 3 };

// Where a slot draws: the image library of a layer's ImageLib value, and the surface.
struct TChrDrawTarget {
    std::function<TImageSource*(uint8_t imageLib)> Library;
    TDXDrawCanvas* Canvas = nullptr; // nothing is drawn without one
};

class TChrPreview {
public:
    // `tick`: the clock the animations step by.
    explicit TChrPreview(TTickSource tick = &MonotonicTick) : tick_(std::move(tick)) { Reset(); }
    // Slot 1 a live male warrior, selected; slot 2 a female warrior in stone.
    void Reset();

    TChrSlot& Slot(int index) { return slots_[index == 0 ? 0 : 1]; }
    const TChrSlot& Slot(int index) const { return slots_[index == 0 ? 0 : 1]; }

    // Copies the figures' layers into both slots (each slot takes the figure of its sex), keeping
    // frames and ticks; the stone entry is enabled by the figure's PlayStone.
    void LoadSlotEntries(const TChrFigure& male, const TChrFigure& female);
    // Draws one step of an entry at the slot position at time `now`; true when its cycle ended.
    static bool PlayChrAnimation(TChrAniEntry& entry, int32_t x, int32_t y, TChrPlayMode mode,
                                 const TChrDrawTarget& target, uint32_t now);
    // One paint of a slot window at surface position (x, y), after LoadSlotEntries.
    void PaintSlot(int index, int32_t x, int32_t y, const TChrDrawTarget& target);
    // The select button of a slot: revives it and lets the other petrify. False when ignored.
    bool Select(int index);
    // Both slots show the job's figures from their next paint.
    void SetJob(uint8_t job);

private:
    TTickSource tick_;
    std::array<TChrSlot, 2> slots_;
};

} // namespace uiforge
