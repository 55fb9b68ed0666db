/*
 * Tests how the configurator's file rules find the resource folder in a package path, scan a
 * client folder into the shared wzl, map, wav and jpk lists, and save those lists. Each scan test
 * builds a ClientTree on disk, passes its TMakerState to a TFileRules, and calls Open before
 * LoadClientFolder. Open fixes the scan folders and may offer to rename the package list's
 * resource folder. Questions go through a callback that the tests count or answer, and results are
 * checked in the shared lists, in the RefViewList rows and in the files Save writes.
 */
#include "launcher/configurator/file_rules.h"

#include "common/ini_file.h"
#include "common/paths.h"
#include "common/text_helpers.h"
#include "launcher/configurator/resource_path.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/jpk_writer.h"

#include <gtest/gtest.h>

namespace launchsmith {
namespace {

namespace fs = std::filesystem;

// Each case pairs a path with the folder expected just above its Data or Graphics folder. Both
// separators work, a trailing separator is ignored, folder names must match case exactly, and a
// .pak file names no folder.
TEST(FileRules, ResourceFolderOfPath)
{
    struct Case {
        std::string path, folder;
    } cases[] = {
        {"E:\\client\\Resources\\Data\\Prguse.jpk", "Resources"},
        {"E:\\client\\Res2\\Data\\Prguse.jpk\\", "Res2"},
        {"E:\\client\\Resources\\Data\\NewopUI.pak", ""},
        {"E:\\client\\Res\\Graphics\\Human\\hum.jpk", "Res"},
        {"E:\\client\\Res\\Graphics\\Weapon\\w.jpk", "Res"},
        {"client\\Res\\Graphics\\Human\\hum.jpk", ""}, // too few parts
        {"E:\\Resources\\Data\\Prguse.jpk", ""}, // too few parts
        {"E:\\client\\Resources\\data\\Prguse.jpk", ""}, // exact comparison
        {"E:\\client\\Res\\graphics\\Human\\hum.jpk", ""},
        {"/srv/client\\Res3\\Data\\x.jpk", "Res3"},
        {"/srv/client/Res4/Graphics/Human/x.jpk", "Res4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResourceFolderOfPath(c.path), c.folder) << c.path;
}

// The folder is counted from the chosen client folder, so a package directly in the client's Data
// folder names none however deep the client is. A client prefix matches only at a separator, as
// the clientele case shows.
TEST(FileRules, ResourceFolderIsCountedFromTheChosenClientFolder)
{
    struct Case {
        std::string path, client, folder;
    } cases[] = {
        // Packages right in the client's Data folder name no resource folder, however deep the client.
        {"/home/op/client\\Data\\Icons.jpk", "/home/op/client", ""},
        {"/home/op/client/Data/Icons.jpk", "/home/OP/client/", ""},
        {"/home/op/client/Res2/Data/a.jpk", "/home/op/client", "Res2"},
        {"/home/op/client/Res/Graphics/Human/h.jpk", "/home/op/client", "Res"},
        {"E:\\client\\Res2\\Data\\a.jpk", "E:\\client", "Res2"},
        // Outside the client: a drive path keeps its meaning, any other path names nothing.
        {"E:\\c\\Res3\\Data\\a.jpk", "/home/op/client", "Res3"},
        {"/home/op/old/Data/a.jpk", "/home/op/client", ""},
        {"/home/op/clientele/Res/Data/a.jpk", "/home/op/client", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClientResourceFolder(c.path, c.client), c.folder) << c.path << " in " << c.client;

    // The name is joined in the client folder's own style: a trailing slash is not doubled, and
    // backslashes become slashes only for a slash-style client.
    EXPECT_EQ(ClientFilePath("/home/op/client/", "Data\\Icons.jpk"), "/home/op/client/Data/Icons.jpk");
    EXPECT_EQ(ClientFilePath("E:\\client", "Data\\Icons.jpk"), "E:\\client\\Data\\Icons.jpk");
}

// Builds a fresh client under a non-ASCII folder name, with the work folder as the program
// directory. weapon.JPK gets a different password and version from the other two packages. Plain
// files, top-level Data, Map and Wav folders and a directory named folder.jpk cover what the scan
// must take or skip.
struct ClientTree {
    fs::path root = fixtures::FreshTempDir("file-rules");
    fs::path client = root / "热血客户端";
    TMakerState state;

    ClientTree()
    {
        state.SetProgramDir(root / "work");
        fs::create_directories(root / "work");
        fixtures::JpkPackage good;
        good.Password = "Kq3Zt.QWX";
        fixtures::JpkPackage wrong;
        wrong.Password = "another";
        wrong.Version = 1;
        // Folder names on disk differ in case from the scan folders.
        fixtures::WriteJpk(client / "resources" / "graphics" / "human" / "hum.jpk", good);
        fixtures::WriteJpk(client / "resources" / "graphics" / "Weapon" / "weapon.JPK", wrong);
        fixtures::WriteJpk(client / "resources" / "DATA" / "ui.jpk", good);
        for (const char* file :
             {"resources/DATA/Prguse.wzl", "resources/DATA/Prguse.wzx", "resources/map/0.map", "resources/wav/1.wav",
              "resources/wav/list.lst", "resources/wav/readme.txt", "Data/old.wzl", "Map/x.MAP", "Wav/y.wav"})
            fixtures::WriteBytes(client / file, "x");
        // The expected jpk count of 4 (the stale entry plus three files) shows that this directory
        // is not listed as a package.
        fs::create_directories(client / "resources" / "DATA" / "folder.jpk");
    }

    // A file of the client as the lists name it: the client folder's own form, "/" on this machine.
    std::string P(const std::string& rest) const
    {
        // client.string() keeps the temp path's native form, so only the relative part is turned
        // to slashes.
        return client.string() + "/" + common::ReplaceChar(rest, '\\', '/');
    }
};

TEST(FileRules, ScanOfAClientFolderFillsTheListsAndShowsEachPackagesState)
{
    ClientTree t;
    // The stale package survives the scan with its password and gets a missing-file row, while the
    // stale wzl list is replaced outright.
    t.state.Lists.MutableResourceLists().JpkPassList.SetValue("E:\\old\\Resources\\Data\\gone.jpk", "x");
    t.state.Lists.MutableResourceLists().WzlFileList = {"stale.wzl"};
    TFileRules rules(t.state);
    rules.ResourcesDir = "Resources";
    // Both Open and the scan share this counter. The stale entry already uses the configured
    // folder name, so no question is expected.
    int questions = 0;
    auto ask = [&](std::string_view, std::string_view) {
        ++questions;
        return true;
    };
    rules.Open(ask);
    // Folders on disk are matched to these scan folders without regard to case, and listed paths
    // take the scan folders' spelling.
    EXPECT_EQ(rules.ScanFolders(),
              (std::vector<std::string> {"Resources\\Graphics\\Human\\", "Resources\\Graphics\\Weapon\\",
                                         "Resources\\Data\\", "Resources\\Map\\", "Resources\\Wav\\"}));

    // The trailing slash is dropped from SearchDir but kept in ClientBaseDir.
    rules.LoadClientFolder(t.client.string() + "/", ask);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(rules.SearchDir, t.client.string());
    EXPECT_EQ(t.state.Settings.ClientBaseDir, t.client.string() + "/");
    const auto& lists = t.state.Lists.ResourceLists();
    // Scan-folder files come first, then the client's top-level folders. readme.txt is left out of
    // the wav list while list.lst is taken.
    EXPECT_EQ(lists.WzlFileList, (std::vector<std::string> {t.P("Resources\\Data\\Prguse.wzl"), t.P("Data\\old.wzl")}));
    EXPECT_EQ(lists.MapFileList, (std::vector<std::string> {t.P("Resources\\Map\\0.map"), t.P("Map\\x.MAP")}));
    EXPECT_EQ(lists.WavFileList, (std::vector<std::string> {t.P("Resources\\Wav\\1.wav"),
                                                            t.P("Resources\\Wav\\list.lst"), t.P("Wav\\y.wav")}));
    // Three found packages plus the stale one. Each found package gets the same password, even
    // weapon.JPK, whose own differs.
    ASSERT_EQ(lists.JpkPassList.Count(), 4u);
    EXPECT_EQ(lists.JpkPassList.Value(t.P("Resources\\Graphics\\Human\\hum.jpk")), "Kq3Zt.QWX");

    // Rows follow list order with the stale entry first and are numbered from 0. The state column
    // separates a missing file, a matching password and a wrong one.
    auto rows = rules.RefViewList();
    ASSERT_EQ(rows.size(), 4u);
    struct Row {
        std::string name, password, state;
    } expected[] = {
        {"Resources\\Data\\gone.jpk", "x", "文件不存在"},
        {"Resources\\Graphics\\Human\\hum.jpk", "Kq3Zt.QWX", "正常"},
        {"Resources\\Graphics\\Weapon\\weapon.JPK", "Kq3Zt.QWX", "密码错误"},
        {"Resources\\Data\\ui.jpk", "Kq3Zt.QWX", "正常"},
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rows[k].nNumber, k);
        EXPECT_EQ(rows[k].sFullName, t.P(expected[k].name));
        EXPECT_EQ(rows[k].sPassword, expected[k].password);
        EXPECT_EQ(rows[k].sState, expected[k].state);
    }

    // The right password fixes the state; a second scan gives every found package the default again.
    EXPECT_TRUE(rules.EditPassword(3, "another"));
    // The edit with index 3 reached row 2 (weapon.JPK), so the index runs one above nNumber. An
    // empty password and an index past the rows are refused.
    EXPECT_FALSE(rules.EditPassword(3, ""));
    EXPECT_FALSE(rules.EditPassword(9, "x"));
    EXPECT_EQ(rules.RefViewList()[2].sState, "正常");
    // StoreJpkList writes the edited passwords into the shared list; the following scan sets
    // weapon.JPK back.
    rules.StoreJpkList();
    EXPECT_EQ(lists.JpkPassList.Value(t.P("Resources\\Graphics\\Weapon\\weapon.JPK")), "another");
    rules.LoadClientFolder(t.client.string(), ask);
    EXPECT_EQ(lists.JpkPassList.Value(t.P("Resources\\Graphics\\Weapon\\weapon.JPK")), "Kq3Zt.QWX");

    // A missing client folder adds nothing.
    rules.LoadClientFolder((t.root / "nowhere").string(), ask);
    // Scanning a folder that does not exist leaves the wzl list empty rather than keeping the
    // previous one.
    EXPECT_TRUE(lists.WzlFileList.empty());
}

// One question is asked even though both Res2 and Res3 differ from ResourcesDir, and it names only
// Res2. The entry with neither Data nor Graphics is dropped from JpkList.
TEST(FileRules, AnotherResourceFolderInTheListIsAskedAboutOnce)
{
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        ClientTree t;
        auto& jpk = t.state.Lists.MutableResourceLists().JpkPassList;
        jpk.SetValue("E:\\c\\Res2\\Data\\a.jpk", "p1");
        jpk.SetValue("E:\\c\\Res2\\Graphics\\Human\\b.jpk", "p2");
        jpk.SetValue("E:\\c\\Res3\\Data\\c.jpk", "p3");
        jpk.SetValue("E:\\c\\Resources\\Data\\d.jpk", "p4");
        jpk.SetValue("E:\\c\\nothing\\e.jpk", "p5"); // no prefix: left out
        TFileRules rules(t.state);
        rules.ResourcesDir = "Resources";
        std::vector<std::string> asked;
        rules.Open([&](std::string_view caption, std::string_view text) {
            EXPECT_EQ(caption, "确认信息");
            asked.emplace_back(text);
            return yes;
        });
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], "【JpkList.txt】中搜索到的资源名字与设置的不一致！\r\n\r\n-----> "
                            "是否需要自动将【Res2】替换为【Resources】？？？");
        std::vector<std::pair<std::string, std::string>> expected;
        // Answering yes rewrites every folder prefix to Resources. Answering no adopts Res2 as
        // ResourcesDir, keeps the Res2 entries and cuts other prefixes down to the part from Data
        // on.
        if (yes) {
            EXPECT_EQ(rules.ResourcesDir, "Resources");
            expected = {{"Resources\\Data\\a.jpk", "p1"},
                        {"Resources\\Graphics\\Human\\b.jpk", "p2"},
                        {"Resources\\Data\\c.jpk", "p3"},
                        {"Resources\\Data\\d.jpk", "p4"}};
        } else {
            EXPECT_EQ(rules.ResourcesDir, "Res2");
            expected = {{"Res2\\Data\\a.jpk", "p1"},
                        {"Res2\\Graphics\\Human\\b.jpk", "p2"},
                        {"Data\\c.jpk", "p3"},
                        {"Data\\d.jpk", "p4"}};
        }
        // JpkList is the rules' own copy, so the shared list still holds all five entries here.
        EXPECT_EQ(rules.JpkList.Entries(), expected);
        // The shared list itself is only rewritten on saving.
        EXPECT_EQ(jpk.Count(), 5u);
    }
}

// Open and LoadClientFolder accept a null callback. Save writes the wzl, map and wav lists it is
// given, plus the state's jpk list and client folder, into the program directory.
TEST(FileRules, SaveWritesTheFourListsAndTheClientFolder)
{
    ClientTree t;
    TFileRules rules(t.state);
    rules.ResourcesDir = "Resources";
    rules.Open(nullptr);
    rules.LoadClientFolder(t.client.string(), nullptr);
    std::string error;
    ASSERT_TRUE(rules.Save({"a.wzl"}, {}, {"b.wav", "c.lst"}, &error)) << error;

    common::ResourceLists loaded(t.root / "work");
    ASSERT_TRUE(loaded.LoadAll());
    EXPECT_EQ(loaded.JpkPassList, t.state.Lists.ResourceLists().JpkPassList);
    // No stale entry was added in this test, so only the three found packages are saved.
    EXPECT_EQ(loaded.JpkPassList.Count(), 3u);
    EXPECT_EQ(loaded.WzlFileList, (std::vector<std::string> {"a.wzl"}));
    EXPECT_TRUE(loaded.MapFileList.empty());
    EXPECT_EQ(loaded.WavFileList, (std::vector<std::string> {"b.wav", "c.lst"}));
    TMakerState reread;
    reread.SetProgramDir(t.root / "work");
    LoadConfig(reread);
    // The folder was given without a trailing slash, so none is read back.
    EXPECT_EQ(reread.Settings.ClientBaseDir, t.client.string());
}

} // namespace
} // namespace launchsmith
