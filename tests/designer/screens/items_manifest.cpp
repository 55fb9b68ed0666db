/*
 * Builds the text manifest of built screens and compares it with the golden file. ManifestLine
 * formats one control, and BuiltManifest orders controls by the manager's default records.
 * ReadManifest loads the golden lines, and CompareManifest reports the differences between the two
 * lists.
 */
#include "tests/designer/screens/items_manifest.h"

#include "common/text_codec.h"
#include "designer/widgets/property_table.h"
#include "designer/widgets/widget_types.h"

#include <filesystem>
#include <fstream>

namespace uiforge::testing {

std::string ManifestLine(const TDControl& c)
{
    const TEnumNames& libs = EnumNamesOf<TImageLib>();
    // An ImageLib value outside the enum name table is written as its number instead of a name.
    const auto lib = static_cast<uint8_t>(c.ImageLib);
    std::string line = c.Name + "|" + std::string(c.Properties().ClassName()) + "|" +
                       (c.DParent != nullptr ? c.DParent->Name : std::string()) + "|";
    line += std::to_string(c.Left) + "," + std::to_string(c.Top) + "," + std::to_string(c.Width) + "," +
            std::to_string(c.Height) + "|";
    line += (lib < libs.Count ? std::string(libs.Names[lib]) : std::to_string(lib)) + " " +
            std::to_string(c.FaceIndex) + "/" + std::to_string(c.MoveIndex) + "/" + std::to_string(c.DownIndex) + "/" +
            std::to_string(c.EnaIndex) + "|";
    // Captions are held in GBK and written as UTF-8, so the golden file is UTF-8 text.
    line += common::GbkToUtf8(c.Caption);
    return line;
}

std::vector<std::string> BuiltManifest(const TGuiManager& manager, const TScreen& screen)
{
    return BuiltManifest(manager, std::vector<const TScreen*> {&screen});
}

std::vector<std::string> BuiltManifest(const TGuiManager& manager, const std::vector<const TScreen*>& screens)
{
    // The default records are kept in registration order; the screens' own controls among them.
    std::vector<std::string> out;
    const TRecordList& records = manager.DefaultRecords();
    for (std::size_t i = 0; i < records.Size(); ++i)
        for (const TScreen* screen : screens)
            if (const TDControl* c = screen->Control(records.At(i).Name())) {
                out.push_back(ManifestLine(*c));
                break;
            }
    return out;
}

std::vector<std::string> ReadManifest(const std::string& screenClass)
{
    const auto path = std::filesystem::path(SUITE_SOURCE_DIR) / "tests" / "golden" / "screens" / (screenClass + ".txt");
    // A missing file leaves the stream failed, so getline reads nothing and the result is empty.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Binary mode keeps a trailing carriage return, so it is removed here and files with CRLF
        // line ends compare equal.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

std::string CompareManifest(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    std::string report;
    int shown = 0;
    // At most ten differing lines are reported, numbered from 1, and the shorter list is padded
    // with "(none)".
    for (size_t i = 0; i < std::max(expected.size(), actual.size()) && shown < 10; ++i) {
        const std::string e = i < expected.size() ? expected[i] : "(none)";
        const std::string a = i < actual.size() ? actual[i] : "(none)";
        if (e != a) {
            report += "line " + std::to_string(i + 1) + "\n  expected: " + e + "\n  actual:   " + a + "\n";
            ++shown;
        }
    }
    // The line-count note is added even when ten differences were already shown.
    if (expected.size() != actual.size())
        report +=
            "expected " + std::to_string(expected.size()) + " lines, built " + std::to_string(actual.size()) + "\n";
    return report;
}

} // namespace uiforge::testing
