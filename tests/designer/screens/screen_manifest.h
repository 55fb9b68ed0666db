#pragma once
// A built screen as text, one line per control, compared with a reviewed manifest file in
// tests/golden/screens/<ScreenClass>.txt. A line reads
//   Name | Class | Parent | ShowName | Left Top Width Height | ImageLib Face/Move/Down/Ena | Caption
// with texts in UTF-8 and a control with no image library written as "csNone -1/-1/-1/-1".
// Manifest files may hold blank lines and lines starting with "#" (section notes); both are
// skipped. The order is the screen's build order: each top control, then the controls it owns,
// depth first, in the order they were made.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace uiforge {
class TDControl;
class TScreen;
} // namespace uiforge

namespace uiforge::manifest {

std::string ManifestLine(const TDControl& control);
// The control and everything it owns, depth first.
std::vector<std::string> ControlManifest(const TDControl& root);
// Every top control of the screen with what it owns.
std::vector<std::string> ScreenManifest(const TScreen& screen);
// The reviewed lines of tests/golden/screens/<name>.txt (blank and "#" lines left out); a missing
// file gives no lines.
std::vector<std::string> ReadManifest(std::string_view name);
// Compares the screen with its manifest; on a mismatch names the first differing line and writes
// the actual list beside the build as screens/<name>.actual.txt.
::testing::AssertionResult MatchesManifest(const TScreen& screen, std::string_view name);
::testing::AssertionResult MatchesManifest(const std::vector<std::string>& actual, std::string_view name);

} // namespace uiforge::manifest
