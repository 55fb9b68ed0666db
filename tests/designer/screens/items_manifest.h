#pragma once
// The control list of a built screen as text, one line per control in the order the screen
// registered them (its table's order), compared with a reviewed manifest under
// tests/golden/screens/.
// Line: Name|Class|Parent|Left,Top,Width,Height|ImageLib Face/Move/Down/Ena|Caption (UTF-8).
#include "designer/app/gui_manager.h"

#include <string>
#include <vector>

namespace uiforge::testing {

std::string ManifestLine(const TDControl& control);
std::vector<std::string> BuiltManifest(const TGuiManager& manager, const TScreen& screen);
// The same over a screen and the sub-screens it builds itself.
std::vector<std::string> BuiltManifest(const TGuiManager& manager, const std::vector<const TScreen*>& screens);
// The golden's lines, without blank lines and lines starting with '#'; empty when missing.
std::vector<std::string> ReadManifest(const std::string& screenClass);
// Empty when equal; else the first differences, line by line.
std::string CompareManifest(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

} // namespace uiforge::testing
