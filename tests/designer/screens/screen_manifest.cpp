/*
 * Turns built designer controls into text lines, one per control, and checks them against reviewed
 * manifest files. ManifestLine spells one control with the separators of a LineFormat. Walk,
 * ControlManifest and ScreenManifest gather these lines depth first over owned components, while
 * RegisteredManifest orders them by the manager's default records. ReadManifest loads a golden
 * file from the source tree, and MatchesManifest compares it with the built list, writing that
 * list under the build tree when they differ.
 */
#include "tests/designer/screens/screen_manifest.h"

#include "common/text_codec.h"
#include "designer/editor/gui_manager.h"
#include "designer/widgets/d_control.h"

#include <filesystem>
#include <fstream>

namespace uiforge::manifest {

namespace {

std::string ImageLibName(TImageLib lib, const LineFormat& format)
{
    const TEnumNames& names = EnumNamesOf<TImageLib>();
    const auto ordinal = uint8_t(lib);
    // An ordinal inside the names table gives its name; any other gets unnamedLib followed by the
    // number, so ordinal 40 spells "#40" with kSpacedLine and "40" with kCompactLine.
    return ordinal < names.Count ? std::string(names.Names[ordinal])
                                 : std::string(format.unnamedLib) + std::to_string(ordinal);
}

void Walk(const TDControl& control, const LineFormat& format, bool namedOnly, std::vector<std::string>& out)
{
    out.push_back(ManifestLine(control, format));
    // A control's line is pushed before its children's, giving preorder. Only components that are
    // TDControl are visited, and with namedOnly a nameless child is dropped together with its
    // whole subtree, because the walk never descends into it.
    for (const TComponent* c : control.Components())
        if (const auto* child = dynamic_cast<const TDControl*>(c);
            child != nullptr && (!namedOnly || !child->Name.empty()))
            Walk(*child, format, namedOnly, out);
}

std::filesystem::path ManifestPath(std::string_view name)
{
    return std::filesystem::path(SUITE_SOURCE_DIR) / "tests" / "golden" / "screens" / (std::string(name) + ".txt");
}

} // namespace

std::string ManifestLine(const TDControl& c, const LineFormat& format)
{
    const std::string field(format.field);
    const std::string bounds(format.bounds);
    std::string line = c.Name + field + std::string(c.Properties().ClassName()) + field;
    // A control without DParent writes noParent here: "-" in the spaced format, nothing in the
    // compact one.
    line += c.DParent != nullptr ? c.DParent->Name : std::string(format.noParent);
    line += field;
    if (format.showName)
        line += common::GbkToUtf8(c.ShowName) + field;
    // The four bounds are joined by format.bounds, so -32,138,94,38 becomes "-32 138 94 38" spaced
    // and "-32,138,94,38" compact.
    line += std::to_string(c.Left) + bounds + std::to_string(c.Top) + bounds + std::to_string(c.Width) + bounds +
            std::to_string(c.Height) + field;
    line += ImageLibName(c.ImageLib, format) + " " + std::to_string(c.FaceIndex) + "/" + std::to_string(c.MoveIndex) +
            "/" + std::to_string(c.DownIndex) + "/" + std::to_string(c.EnaIndex) + field;
    // Caption is the last column and gets no separator after it, so an empty caption leaves the
    // line ending in the field separator, as in "... | ".
    line += common::GbkToUtf8(c.Caption);
    return line;
}

std::vector<std::string> ControlManifest(const TDControl& root, const LineFormat& format, bool namedOnly)
{
    std::vector<std::string> out;
    Walk(root, format, namedOnly, out);
    return out;
}

std::vector<std::string> ScreenManifest(const TScreen& screen, const LineFormat& format, bool namedOnly)
{
    std::vector<std::string> out;
    for (const TDControl* top : screen.CollectRoots())
        Walk(*top, format, namedOnly, out);
    return out;
}

std::vector<std::string> RegisteredManifest(const TGuiManager& manager, const std::vector<const TScreen*>& screens,
                                            const LineFormat& format)
{
    std::vector<std::string> out;
    const TRecordList& records = manager.DefaultRecords();
    // The outer loop over records keeps registration order. The break takes the control from the
    // first screen that has it, and a record whose name no screen holds adds no line.
    for (std::size_t i = 0; i < records.Size(); ++i)
        for (const TScreen* screen : screens)
            if (const TDControl* c = screen->Control(records.At(i).Name())) {
                out.push_back(ManifestLine(*c, format));
                break;
            }
    return out;
}

std::vector<std::string> ReadManifest(std::string_view name)
{
    std::vector<std::string> lines;
    std::ifstream in(ManifestPath(name), std::ios::binary);
    std::string line;
    // The file is read in binary mode, so CRLF lines keep their '\r', which is stripped here. A
    // missing file leaves the stream failed, the loop never runs and no lines come back.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        lines.push_back(line);
    }
    return lines;
}

::testing::AssertionResult MatchesManifest(const std::vector<std::string>& actual, std::string_view name)
{
    const std::vector<std::string> expected = ReadManifest(name);
    // An empty manifest never matches, even when actual is empty too, so a missing or blank file
    // always fails.
    if (!expected.empty() && actual == expected)
        return ::testing::AssertionSuccess();

    const std::filesystem::path dir = std::filesystem::path(SUITE_BINARY_DIR) / "screens";
    std::error_code ec;
    // The error_code overload keeps a directory failure from throwing; the ofstream below then
    // simply fails to open and nothing is written.
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path written = dir / (std::string(name) + ".actual.txt");
    {
        std::ofstream out(written, std::ios::binary);
        for (const std::string& l : actual)
            out << l << '\n';
    }
    auto fail = ::testing::AssertionFailure();
    if (expected.empty())
        fail << "no manifest lines in " << ManifestPath(name).string() << "; ";
    const std::size_t n = std::min(actual.size(), expected.size());
    std::size_t i = 0;
    // i stops at the first differing index, or at n when one list is a prefix of the other. It is
    // reported 1-based, and the shorter side shows "(end)".
    while (i < n && actual[i] == expected[i])
        ++i;
    fail << name << ": " << actual.size() << " controls built, " << expected.size()
         << " in the manifest; first difference at line " << i + 1
         << "\n  expected: " << (i < expected.size() ? expected[i] : "(end)")
         << "\n  actual:   " << (i < actual.size() ? actual[i] : "(end)") << "\n  actual list written to "
         << written.string();
    return fail;
}

::testing::AssertionResult MatchesManifest(const TScreen& screen, std::string_view name)
{
    return MatchesManifest(ScreenManifest(screen), name);
}

} // namespace uiforge::manifest
