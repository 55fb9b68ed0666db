#pragma once
// A built character screen as text, one line per registered control, compared with its reviewed
// file tests/golden/screens/<ScreenClass>.txt. A line reads
//   Name | Class | Parent | ShowName | Left Top Width Height | ImageLib Face/Move/Down/Ena | Caption
// (UTF-8; no image library is "csNone -1/-1/-1/-1"). Blank lines and "#" lines of the file are
// notes. Order: each top control of the screen, then what it owns, depth first. Controls a widget
// makes for itself without a Name (a combo box's list scroll bar) are not part of the screen.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace uiforge {
class TDControl;
class TScreen;
} // namespace uiforge

namespace uiforge::charmanifest {

std::string ManifestLine(const TDControl& control);
std::vector<std::string> ScreenManifest(const TScreen& screen);
std::vector<std::string> ReadManifest(std::string_view name);
// On a mismatch names the first differing line and writes the actual list beside the build.
::testing::AssertionResult MatchesManifest(const TScreen& screen, std::string_view name);

} // namespace uiforge::charmanifest
