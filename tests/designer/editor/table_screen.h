#pragma once
// Test screens that are their table alone.

#include <memory>
#include <vector>

#include "designer/editor/screen_table.h"

namespace uiforge::test {

// A registry factory making a table screen of `rows`.
inline auto TableScreen(std::vector<TScreenRow> (*rows)())
{
    return [rows](TDControl* container) -> std::unique_ptr<TScreen> {
        return std::make_unique<TTableScreen>(container, rows());
    };
}

} // namespace uiforge::test
