#pragma once
// A built screen as text, one line per control, compared with a reviewed manifest file in
// tests/golden/screens/<ScreenClass>.txt. The folders' files spell a line two ways (LineFormat):
//   Name | Class | Parent | ShowName | Left Top Width Height | ImageLib Face/Move/Down/Ena | Caption
//   Name|Class|Parent|Left,Top,Width,Height|ImageLib Face/Move/Down/Ena|Caption
// with texts in UTF-8 and a control with no image library written as "csNone -1/-1/-1/-1".
// Manifest files may hold blank lines and lines starting with "#" (section notes); both are
// skipped.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace uiforge {
class TDControl;
class TGuiManager;
class TScreen;
} // namespace uiforge

namespace uiforge::manifest {

// How a line is spelled; the reviewed files of the screen folders differ only in this.
struct LineFormat {
    std::string_view field; // between columns
    std::string_view bounds; // between Left, Top, Width and Height
    bool showName; // whether the ShowName column is there
    std::string_view noParent; // the parent column of a top control
    std::string_view unnamedLib; // before the number of an image library without a name
};
inline constexpr LineFormat kSpacedLine {" | ", " ", true, "-", "#"};
inline constexpr LineFormat kCompactLine {"|", ",", false, "", ""};

std::string ManifestLine(const TDControl& control, const LineFormat& format = kSpacedLine);
// The control and everything it owns, depth first, in the order they were made. With
// namedOnly, controls a widget makes for itself without a Name (and what they own) are left out.
std::vector<std::string> ControlManifest(const TDControl& root, const LineFormat& format = kSpacedLine,
                                         bool namedOnly = false);
// Every top control of the screen with what it owns.
std::vector<std::string> ScreenManifest(const TScreen& screen, const LineFormat& format = kSpacedLine,
                                        bool namedOnly = false);
// The screens' controls in the order their default records were registered (the tables' order);
// a control is taken from the first of the screens that has it.
std::vector<std::string> RegisteredManifest(const TGuiManager& manager, const std::vector<const TScreen*>& screens,
                                            const LineFormat& format = kCompactLine);
// The reviewed lines of tests/golden/screens/<name>.txt (blank and "#" lines left out); a missing
// file gives no lines.
std::vector<std::string> ReadManifest(std::string_view name);
// Compares the lines with the manifest, which must have some; on a mismatch names the first
// differing line and writes the actual list beside the build as screens/<name>.actual.txt.
::testing::AssertionResult MatchesManifest(const std::vector<std::string>& actual, std::string_view name);
::testing::AssertionResult MatchesManifest(const TScreen& screen, std::string_view name);

} // namespace uiforge::manifest
