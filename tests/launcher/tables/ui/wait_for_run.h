#pragma once
// Waiting for the table tool's run to end, with the window's events running meanwhile.
#include "launcher/tables/ui/cfg_tool_dlg.h"
#include "tests/launcher/ui/click_harness.h"

namespace launchsmith::tables_test {

// Bounded generously: eighteen workbooks read by a sanitized reader on a loaded machine take long.
inline bool WaitForRun(const TCfgToolDlg& dlg)
{
    return clicks::WaitUntil([&] { return !dlg.Running(); }, 600000);
}

} // namespace launchsmith::tables_test
