/*
 * Turns a built screen into text, one line per named control, and checks it against a golden file.
 * ScreenManifest visits each root of the screen and Walk descends depth first, with ManifestLine
 * formatting every control it reaches. ReadManifest loads the golden lines and drops carriage
 * returns, blank lines and "#" notes. MatchesManifest compares the two lists; on a mismatch it
 * writes the actual list under the build directory and reports the first differing line.
 */
#include "tests/designer/screens/character_manifest.h"

#include "common/text_codec.h"
#include "designer/app/gui_manager.h"
#include "designer/widgets/d_control.h"

#include <filesystem>
#include <fstream>

namespace uiforge::charmanifest {

namespace {

// Ordinals past the name table print as "#" and the number; with 10 names, ordinal 12 gives "#12".
std::string ImageLibName(TImageLib lib)
{
    const TEnumNames& names = EnumNamesOf<TImageLib>();
    const auto ordinal = uint8_t(lib);
    return ordinal < names.Count ? std::string(names.Names[ordinal]) : "#" + std::to_string(ordinal);
}

// An owned component that is not a TDControl, or has an empty Name, is skipped together with
// everything below it.
void Walk(const TDControl& control, std::vector<std::string>& out)
{
    out.push_back(ManifestLine(control));
    for (const TComponent* c : control.Components())
        if (const auto* child = dynamic_cast<const TDControl*>(c); child != nullptr && !child->Name.empty())
            Walk(*child, out);
}

std::filesystem::path ManifestPath(std::string_view name)
{
    return std::filesystem::path(SUITE_SOURCE_DIR) / "tests" / "golden" / "screens" / (std::string(name) + ".txt");
}

} // namespace

std::string ManifestLine(const TDControl& c)
{
    std::string line = c.Name + " | " + std::string(c.Properties().ClassName()) + " | ";
    line += c.DParent != nullptr ? c.DParent->Name : std::string("-");
    line += " | " + common::GbkToUtf8(c.ShowName);
    line += " | " + std::to_string(c.Left) + " " + std::to_string(c.Top) + " " + std::to_string(c.Width) + " " +
            std::to_string(c.Height);
    // A control without an image library reads, for example, "csNone -1/-1/-1/-1".
    line += " | " + ImageLibName(c.ImageLib) + " " + std::to_string(c.FaceIndex) + "/" + std::to_string(c.MoveIndex) +
            "/" + std::to_string(c.DownIndex) + "/" + std::to_string(c.EnaIndex);
    line += " | " + common::GbkToUtf8(c.Caption);
    return line;
}

std::vector<std::string> ScreenManifest(const TScreen& screen)
{
    std::vector<std::string> out;
    for (const TDControl* top : screen.CollectRoots())
        Walk(*top, out);
    return out;
}

std::vector<std::string> ReadManifest(std::string_view name)
{
    std::vector<std::string> lines;
    // The file is read in binary mode, so a trailing '\r' is removed by hand. A missing file fails
    // the first getline and yields an empty list.
    std::ifstream in(ManifestPath(name), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        lines.push_back(line);
    }
    return lines;
}

::testing::AssertionResult MatchesManifest(const TScreen& screen, std::string_view name)
{
    const std::vector<std::string> actual = ScreenManifest(screen);
    const std::vector<std::string> expected = ReadManifest(name);
    // An empty expected list never matches, even when nothing was built, so a missing golden file
    // still writes the actual list for review.
    if (!expected.empty() && actual == expected)
        return ::testing::AssertionSuccess();
    const std::filesystem::path dir = std::filesystem::path(SUITE_BINARY_DIR) / "screens";
    std::error_code ec;
    // This is the error_code overload, so a failure to create the directory does not throw; only
    // the later write fails.
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path written = dir / (std::string(name) + ".actual.txt");
    {
        std::ofstream out(written, std::ios::binary);
        for (const std::string& l : actual)
            out << l << '\n';
    }
    std::size_t i = 0;
    // i stops at the first unequal line. When one list is a prefix of the other, i is the shorter
    // size and that side prints "(end)". The report counts lines from 1.
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    return ::testing::AssertionFailure() << name << ": " << actual.size() << " controls built, " << expected.size()
                                         << " in the manifest; first difference at line " << i + 1
                                         << "\n  expected: " << (i < expected.size() ? expected[i] : "(end)")
                                         << "\n  actual:   " << (i < actual.size() ? actual[i] : "(end)")
                                         << "\n  actual list written to " << written.string();
}

} // namespace uiforge::charmanifest
