#pragma once
// The round trip of a kind's record fields: a control with non-default values goes to a record,
// the record into a fresh control of the same kind, and that one back to the same bytes.

#include <gtest/gtest.h>

#include "designer/editor/gui_manager.h"
#include "designer/editor/layout_record.h"

namespace uiforge::test {

struct TKindRoundTrip {
    TDControl* Fresh = nullptr;
    TDControl* Source = nullptr; // the control with the non-default values
    TLayoutRecord Written; // the source's record
};

// `make` builds a control of the kind and `setNonDefaults` moves its fields off their defaults;
// the controls stay with the caller.
template<class Make, class SetNonDefaults>
TKindRoundTrip ExpectKindRoundTrip(TGuiManager& manager, Make&& make, SetNonDefaults&& setNonDefaults)
{
    TKindRoundTrip trip;
    trip.Fresh = make();
    TLayoutRecord defaults;
    TGuiManager::RecordFromControl(*trip.Fresh, defaults);

    trip.Source = make();
    setNonDefaults(*trip.Source);
    TGuiManager::RecordFromControl(*trip.Source, trip.Written);
    EXPECT_FALSE(trip.Written == defaults) << "the non-default values reach the record";

    manager.ApplyKindFields(*trip.Fresh, trip.Written);
    TLayoutRecord again;
    TGuiManager::RecordFromControl(*trip.Fresh, again);
    EXPECT_TRUE(again == trip.Written);
    return trip;
}

} // namespace uiforge::test
