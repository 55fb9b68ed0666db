/*
 * Tests the case-insensitive name-value list, the JPK password list file, the three resource list
 * files and the line helpers they rely on. Files are written into a fresh temporary folder with
 * SaveFileAtomic, loaded through ResourceLists, saved again and compared byte for byte with
 * ReadWholeFile. The tests cover several things: a later entry replaces an earlier one with the
 * same name, text is converted from each file's encoding on load and back on save, and an emptied
 * list writes an empty file. A missing file loads as empty, while an unreadable one reports an
 * error.
 */
#include "common/ascii_case.h"
#include "common/name_value_list.h"
#include "common/paths.h"
#include "common/resource_lists.h"
#include "common/text_codec.h"
#include "common/text_lines.h"
#include "tests/fixtures/file_util.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace common;

namespace {

// The helper returns void because ASSERT_TRUE may only be used in a function that returns nothing.
void Write(const fs::path& p, std::string_view bytes)
{
    ASSERT_TRUE(SaveFileAtomic(p, bytes));
}

} // namespace

TEST(NameValueList, SetByNameReplacesInPlaceAndEmptyRemoves)
{
    NameValueList list;
    list.SetValue("Data\\a.jpk", "1");
    list.SetValue("Data\\b.jpk", "2");
    // The name matches the first entry regardless of case, so the entry is updated where it stands
    // instead of a third entry being added.
    list.SetValue("DATA\\A.JPK", "3");
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Name(0), "DATA\\A.JPK"); // the entry takes the spelling it was last set with
    EXPECT_EQ(list.Value("data\\a.jpk"), "3");
    // Lookups ignore case as well. A missing name gives -1 from IndexOfName and nullopt from Find.
    EXPECT_EQ(list.IndexOfName("data\\B.jpk"), 1);
    EXPECT_EQ(list.IndexOfName("c"), -1);
    EXPECT_EQ(list.Find("c"), std::nullopt);
    // An empty value removes the entry, and the later entry moves up to index 0.
    list.SetValue("data\\a.jpk", "");
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Name(0), "Data\\b.jpk");
}

// The name index stays in step with the entries through rewrites, case changes and removals:
// every state is checked against a plain first-match scan of the entries.
TEST(NameValueList, IndexAgreesWithAScanAfterEveryChange)
{
    NameValueList list;
    // The model keeps the expected rules in plain form: the first case-insensitive match is
    // replaced with the new spelling, a new name is appended, and an empty value erases the match.
    std::vector<NameValueList::Entry> model;
    // The names come in case pairs, so many steps hit an existing entry under a different
    // spelling.
    const std::string names[] = {"a", "A", "b", "B", "c", "dd", "Dd", "\xb0\xa1", "e"};
    uint32_t seed = 12345;
    // The fixed seed makes the 2000 steps the same on every run. Each call returns a 15-bit value
    // taken from the upper bits of the state.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int step = 0; step < 2000; ++step) {
        const std::string& name = names[next() % std::size(names)];
        // About one step in four uses an empty value, which removes the entry.
        const std::string value = next() % 4 == 0 ? "" : std::to_string(step);
        auto it = std::find_if(model.begin(), model.end(), [&](const auto& e) { return EqualsNoCase(e.first, name); });
        if (value.empty()) {
            if (it != model.end())
                model.erase(it);
        } else if (it != model.end()) {
            *it = {name, value};
        } else {
            model.emplace_back(name, value);
        }
        list.SetValue(name, value);
        ASSERT_EQ(list.Entries(), model) << "step " << step;
        for (const std::string& probe : names) {
            const auto m =
                std::find_if(model.begin(), model.end(), [&](const auto& e) { return EqualsNoCase(e.first, probe); });
            ASSERT_EQ(list.IndexOfName(probe), m == model.end() ? -1 : int(m - model.begin())) << "step " << step;
        }
    }
    // After Clear, old names must be forgotten, and a new entry must be indexed from 0 again.
    list.Clear();
    EXPECT_EQ(list.IndexOfName("a"), -1);
    list.SetValue("a", "1");
    EXPECT_EQ(list.IndexOfName("A"), 0);
}

TEST(JpkList, LineTable)
{
    struct Case {
        std::string line;
        bool ok;
        std::string path, password;
    };
    // The divider is '|' or a TAB. Lines starting with ';', and lines with an empty path or
    // password, are rejected. Spaces are kept as part of the text, and tokens after the password
    // are ignored.
    const Case cases[] = {
        {"Data\\ui.jpk|pw1", true, "Data\\ui.jpk", "pw1"},
        {"Data\\ui.jpk\tpw1", true, "Data\\ui.jpk", "pw1"},
        {";Data\\ui.jpk|pw1", false, "", ""},
        {"Data\\ui.jpk|", false, "", ""},
        {"|pw1", false, "", ""},
        {"", false, "", ""},
        {"Data\\ui.jpk", false, "", ""},
        {" Data\\ui.jpk | pw 1 ", true, " Data\\ui.jpk ", " pw 1 "},
        {"a|b|c", true, "a", "b"},
        {"\ta|b", true, "a", "b"}, // a leading TAB is a divider and is skipped
        {"a||b", false, "", ""}, // a second divider in leading position gives an empty token
        {"数据\\界面.jpk|密码", true, "数据\\界面.jpk", "密码"},
    };
    for (const Case& c : cases) {
        std::string path = "x", password = "y";
        EXPECT_EQ(ParseJpkListLine(c.line, path, password), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(path, c.path) << c.line;
            EXPECT_EQ(password, c.password) << c.line;
        }
    }
}

TEST(JpkList, LoadSetsByNameAndSaveWritesPlainLines)
{
    fs::path d = fixtures::FreshTempDir("lists-jpk");
    // The file mixes CR LF and bare LF, and holds a comment line, a blank line, a GBK name and a
    // second line for the first package that differs only in case.
    Write(d / "JpkList.txt",
          "; packages\r\n"
          "Data\\NewopUI.jpk|old\r\n"
          "\r\n"
          "Data\\\xBD\xE7\xC3\xE6.jpk\tpw2\n" // GBK 界面
          "data\\newopui.JPK|new\r\n");
    ResourceLists lists(d);
    ASSERT_TRUE(lists.LoadJpkListFile());
    ASSERT_EQ(lists.JpkPassList.Count(), 2u);
    // The later line updates the first entry in place, so it stays at index 0.
    EXPECT_EQ(lists.JpkPassList.Name(0), "data\\newopui.JPK"); // the later line wins, spelling and all
    EXPECT_EQ(lists.JpkPassList.ValueAt(0), "new");
    // The GBK bytes on disk come back as UTF-8 in memory.
    EXPECT_EQ(lists.JpkPassList.Name(1), "Data\\界面.jpk");

    ASSERT_TRUE(lists.SaveJpkListFile());
    // On save, comment and blank lines are gone, entries use '|' and CR LF, and the name is
    // converted back to GBK.
    EXPECT_EQ(ReadWholeFile(d / "JpkList.txt"), "data\\newopui.JPK|new\r\nData\\\xBD\xE7\xC3\xE6.jpk|pw2\r\n");
    struct stat st {};
    ASSERT_EQ(stat((d / "JpkList.txt").c_str(), &st), 0);
    // The password file is saved readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Deleting every entry sticks.
    lists.JpkPassList.Clear();
    ASSERT_TRUE(lists.SaveJpkListFile());
    EXPECT_EQ(ReadWholeFile(d / "JpkList.txt"), "");

    // A folder without the file loads as success with an empty list.
    ResourceLists none(d / "missing");
    EXPECT_TRUE(none.LoadJpkListFile());
    EXPECT_TRUE(none.JpkPassList.Empty());
    fs::remove_all(d);
}

TEST(ResList, KindsFilesEncodingsAndEmptySaves)
{
    fs::path d = fixtures::FreshTempDir("lists-res");
    // The three files use three encodings: GBK with a blank line and no final line end, UTF-16LE
    // with a byte-order mark, and UTF-8 without one.
    Write(d / "WzlList.txt", "Data\\Prguse.wzl\r\n\r\nData\\\xBD\xE7.wzl");
    Write(d / "MapList.txt", EncodeTextBytes("Map\\0.map\r\nMap\\地图.map\r\n", TextEncoding::Utf16LeBom));
    Write(d / "WavList.txt", "Wav\\\xE5\xA3\xB0.wav\n"); // UTF-8 without a mark
    ResourceLists lists(d);
    // The load must replace this stale entry, not append to it.
    lists.WavFileList = {"stale"};
    ASSERT_TRUE(lists.LoadResListFile(kResListWzl));
    ASSERT_TRUE(lists.LoadResListFile(kResListMap));
    ASSERT_TRUE(lists.LoadResListFile(kResListWav));
    // Unlike the JPK list, a resource list keeps blank lines as empty entries.
    EXPECT_EQ(lists.WzlFileList, (std::vector<std::string> {"Data\\Prguse.wzl", "", "Data\\界.wzl"}));
    EXPECT_EQ(lists.MapFileList, (std::vector<std::string> {"Map\\0.map", "Map\\地图.map"}));
    EXPECT_EQ(lists.WavFileList, (std::vector<std::string> {"Wav\\声.wav"}));
    lists.WavFileList.push_back("Wav\\新.wav");
    ASSERT_TRUE(lists.SaveResListFile(kResListWav));
    EXPECT_EQ(ReadWholeFile(d / "WavList.txt"), "Wav\\\xE5\xA3\xB0.wav\r\nWav\\\xE6\x96\xB0.wav\r\n");
    fs::remove(d / "WavList.txt");
    // When the file is missing, the load still succeeds and the list is emptied.
    ASSERT_TRUE(lists.LoadResListFile(kResListWav)); // no file: emptied
    EXPECT_TRUE(lists.WavFileList.empty());

    // Written back in the encoding each file was read in, CR LF after every line.
    lists.MapFileList.push_back("Map\\新.map");
    ASSERT_TRUE(lists.SaveResListFile(kResListMap));
    EXPECT_EQ(ReadWholeFile(d / "MapList.txt"),
              EncodeTextBytes("Map\\0.map\r\nMap\\地图.map\r\nMap\\新.map\r\n", TextEncoding::Utf16LeBom));
    ASSERT_TRUE(lists.SaveResListFile(kResListWzl));
    // The GBK file is written back as GBK. Its blank entry survives, and the last line gains the
    // CR LF it lacked.
    EXPECT_EQ(ReadWholeFile(d / "WzlList.txt"), "Data\\Prguse.wzl\r\n\r\nData\\\xBD\xE7.wzl\r\n");

    // An empty list empties its file, so that deleting every entry sticks.
    lists.WzlFileList.clear();
    ASSERT_TRUE(lists.SaveResListFile(kResListWzl));
    EXPECT_EQ(ReadWholeFile(d / "WzlList.txt"), "");
    // Also after a file with a byte-order mark: the mark alone is not written.
    lists.MapFileList.clear();
    ASSERT_TRUE(lists.SaveResListFile(kResListMap));
    // A size of zero shows that the UTF-16 byte-order mark is not written for an empty list.
    EXPECT_EQ(fs::file_size(d / "MapList.txt"), 0u);
    Write(d / "JpkList.txt", "\xEF\xBB\xBF"
                             "Data\\a.jpk|p\r\n");
    ASSERT_TRUE(lists.LoadJpkListFile());
    ASSERT_EQ(lists.JpkPassList.Count(), 1u);
    lists.JpkPassList.Clear();
    ASSERT_TRUE(lists.SaveJpkListFile());
    EXPECT_EQ(fs::file_size(d / "JpkList.txt"), 0u);

    // Unknown kinds do nothing.
    EXPECT_TRUE(lists.LoadResListFile(3));
    EXPECT_TRUE(lists.SaveResListFile(-1));
    EXPECT_EQ(lists.ResList(3), nullptr);

    // An existing file that cannot be read is an error.
    fs::create_directories(d / "sub" / "WavList.txt");
    ResourceLists broken(d / "sub");
    std::string error;
    EXPECT_FALSE(broken.LoadResListFile(kResListWav, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // LoadAll stops on the failing list, and its error names that file.
    EXPECT_FALSE(broken.LoadAll(&error));
    EXPECT_NE(error.find("WavList.txt"), std::string::npos) << error;
    fs::remove_all(d);
}

TEST(TextLines, LineEndsOfEveryKind)
{
    // CR LF, LF and a lone CR each end a line. A final line end adds no empty last line, but the
    // blank line before it is kept.
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string> {"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string> {"a", ""}));
    EXPECT_TRUE(SplitLines("").empty());
    // JoinLines converts to the given encoding and puts CR LF after every line, the last one
    // included. No lines give no bytes.
    EXPECT_EQ(JoinLines({"登", ""}, TextEncoding::Gbk), "\xB5\xC7\r\n\r\n");
    EXPECT_EQ(JoinLines({}, TextEncoding::Gbk), "");
}
