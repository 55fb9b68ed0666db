#pragma once
// The system message box and the game-notice box, built in their grouping window so that the
// operator can place the boxes, their buttons and the spot where the client writes the text.
#include "designer/editor/screen_table.h"

namespace uiforge {

class TDMsgDlg final : public TTableScreen {
public:
    explicit TDMsgDlg(TDControl* container);
};

} // namespace uiforge
