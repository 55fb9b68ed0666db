/*
 * Keeps a stack of living toolkit states, and Current returns the most recent one, or a fallback
 * when none lives. Forget clears every remembered control pointer that names a control being
 * removed. Controls whose deletion was deferred are deleted when the state is flushed or
 * destroyed.
 */
#include "designer/widgets/toolkit_state.h"

#include <algorithm>

#include "designer/widgets/d_control.h"

namespace uiforge {

namespace {

std::vector<TToolkitState*>& LivingStates()
{
    // A function-local static, so the list exists before any state registers.
    static std::vector<TToolkitState*> states;
    return states;
}

} // namespace

TToolkitState::TToolkitState()
{
    LivingStates().push_back(this);
}

TToolkitState::TToolkitState(TFallback) : registered_(false) {}

TToolkitState::~TToolkitState()
{
    // Deferred controls are deleted before the state leaves the stack.
    FlushPendingFrees();
    if (registered_)
        std::erase(LivingStates(), this);
}

TToolkitState& TToolkitState::Current()
{
    // The fallback is built with the TFallback constructor, so it never joins the stack; it serves
    // only while no registered state lives.
    static TToolkitState fallback {TFallback {}};
    const std::vector<TToolkitState*>& states = LivingStates();
    return states.empty() ? fallback : *states.back();
}

void TToolkitState::SetScreenSize(int32_t width, int32_t height)
{
    GScreenWidth = width;
    GScreenHeight = height;
}

void TToolkitState::Forget(TDControl* control)
{
    for (TDControl** slot : {&GCaptureControl, &GMouseFocusControl, &GFocusedControl, &GTopWindow, &GPopupControl,
                             &GPopupMenu, &GMouseEntryControl, &GKeyDownControl, &GSelectedControl}) {
        if (*slot == control)
            *slot = nullptr;
    }
    // Every occurrence is removed from the modal windows, duplicates included.
    std::erase(GModalWindows, control);
}

void TToolkitState::FlushPendingFrees()
{
    // Deleting a control may queue further frees, so batches repeat until a swap finds the queue
    // empty.
    while (!pendingFrees_.empty()) {
        std::vector<TDControl*> batch;
        batch.swap(pendingFrees_);
        for (TDControl* c : batch)
            delete c;
    }
}

} // namespace uiforge
