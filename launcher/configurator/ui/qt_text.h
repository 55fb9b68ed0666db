#pragma once
// The suite's UTF-8 ↔ Qt text converters, by their short names.
#include "common/ui/qt_text.h"

namespace launchsmith {

using common::Q;
using common::U;

} // namespace launchsmith
