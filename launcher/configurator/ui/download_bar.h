#pragma once
// The progress bar beside downloads, as the main windows and the generator dialog show it.
#include <QProgressBar>

#include <algorithm>
#include <cstdint>

namespace launchsmith {

// `position` of `total` in the bar's own range: empty when `total` is 0, never beyond full (a bar
// refuses a value outside its range and would keep the one before).
inline void ShowBarShare(QProgressBar& bar, std::int64_t position, std::int64_t total)
{
    const std::int64_t range = std::int64_t(bar.maximum()) - bar.minimum();
    const std::int64_t part = total > 0 ? std::clamp<std::int64_t>(position, 0, total) * range / total : 0;
    bar.setValue(bar.minimum() + static_cast<int>(part));
}

} // namespace launchsmith
