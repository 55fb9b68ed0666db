#pragma once
// The small dialogs around the guild window: create a guild, edit the titles, the join requests,
// declare war, offer an alliance and the alliance requests.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDGuildCreate_TE : public TTableScreen {
public:
    explicit TDGuildCreate_TE(TDControl* container);
};
class TDGuildSetRank_TE : public TTableScreen {
public:
    explicit TDGuildSetRank_TE(TDControl* container);
};
class TDGuildJoin_TE : public TTableScreen {
public:
    explicit TDGuildJoin_TE(TDControl* container);
};
class TDGuildWar_TE : public TTableScreen {
public:
    explicit TDGuildWar_TE(TDControl* container);
};
class TDGuildAlliance_TE : public TTableScreen {
public:
    explicit TDGuildAlliance_TE(TDControl* container);
};
class TDGuildAllianceApply_TE : public TTableScreen {
public:
    explicit TDGuildAllianceApply_TE(TDControl* container);
};

// Settings shared with the guild window.
void PresetGuildClose(TDControl& control); // Jpk_NewopUI 750/750/751, 20 x 32 at the top
void PresetHeaderLabel(TDControl& control); // white, centred
template<uint32_t Colour> void PresetCommandButton(TDControl& control);

} // namespace uiforge
