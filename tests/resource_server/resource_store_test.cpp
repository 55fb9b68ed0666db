/*
 * Drives LoadGameLib over temporary client folders built with the fixture writers, then checks the
 * TResourceSnapshot it returns. Each resource is filed under a key that MakeResourceKey derives
 * from its path: the search folder is removed, ASCII letters are lowered and slashes become
 * backslashes. ClientFolder owns the folder and collects the log and label lines that the load
 * reports through its TLoadReport callbacks. The tests then ask the snapshot for libraries, image
 * answers, compressed maps and sounds, and the JPK index table.
 */
#include "resource_server/game_lib.h"
#include "resource_server/resource_store.h"

#include "common/byte_io.h"
#include "common/jpk_lib.h"
#include "common/resource_lists.h"
#include "common/text_codec.h"
#include "common/zlib_util.h"
#include "common/vel2_wzl.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/fixtures/wzl_writer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace microdepot;

namespace {

// A linear congruential sequence, so a seed always yields the same bytes and a test can rebuild an
// expected image; WZL image i uses seed 100 + i. When (x >> 16) % 7 is 0 the byte comes from x.
// Otherwise it is a letter that changes every 64 positions, so most of the text lies in long runs.
std::string Pattern(std::size_t n, unsigned seed)
{
    std::string s(n, '\0');
    unsigned x = seed;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Runs of repeated bytes so that deflate has something to do.
        s[i] = static_cast<char>((x >> 16) % 7 == 0 ? (x >> 8) : 'a' + (i / 64) % 26);
    }
    return s;
}

fixtures::JpkPackage Package(const std::string& password, int images)
{
    fixtures::JpkPackage pkg;
    pkg.Password = password;
    for (int i = 0; i < images; ++i) {
        fixtures::JpkImage img;
        img.Zip = false;
        img.Width = 2;
        img.Height = 2;
        img.Pixels = Pattern(16, static_cast<unsigned>(i + 1));
        img.Path = "\\ui\\" + std::to_string(i) + ".png";
        pkg.Images.push_back(img);
    }
    return pkg;
}

// Images are 3 by 2 at bit mode 5, each with 16 data bytes from seed 100 + i.
fixtures::WzlLibrary Wzl(int images)
{
    fixtures::WzlLibrary lib;
    for (int i = 0; i < images; ++i) {
        fixtures::WzlImage img;
        img.BitMode = 5;
        img.Width = 3;
        img.Height = 2;
        img.Data = Pattern(16, static_cast<unsigned>(100 + i));
        lib.Images.push_back(img);
    }
    return lib;
}

// A client folder with a few resources and the lists that name them.
struct ClientFolder {
    fs::path fresh; // the test's own folder
    fs::path root; // the search folder inside it
    std::string dir; // root as text
    std::vector<std::string> logs;
    std::vector<std::string> labels;

    // The search folder is the Game subfolder, so list files written into fresh lie outside it.
    explicit ClientFolder(const std::string& name)
        : fresh(fixtures::FreshTempDir("md-store-" + name)), root(fresh / "Game"), dir(root.string())
    {
        fs::create_directories(root);
    }
    // Removes the whole test folder, lists and packages included, when the test ends.
    ~ClientFolder() { fs::remove_all(fresh); }
    // Joins with a forward slash. Keys come out the same for either separator, as the
    // mixed-separator cases in KeysTable show.
    std::string Path(const std::string& rel) const { return dir + "/" + rel; }
    // The callbacks capture this, so the ClientFolder must stay alive and in place for as long as
    // the loader may call them.
    TLoadReport Report()
    {
        TLoadReport r;
        r.Log = [this](const std::string& s) { logs.push_back(s); };
        r.Label = [this](const std::string& s) { labels.push_back(s); };
        return r;
    }
};

} // namespace

TEST(ResourceKey, KeysTable)
{
    struct Case {
        const char* path;
        const char* searchDir;
        const char* key;
    } cases[] = {
        {"D:\\Game\\Data\\Hum.wzl", "D:\\Game", "\\data\\hum.wzl"},
        {"D:\\Game\\Map\\0.map", "D:\\Game", "\\map\\0.map"},
        {"D:\\Game\\Map\\0.map", "", "d:\\game\\map\\0.map"}, // nothing removed
        {"D:\\Game\\x\\D:\\Game\\y.map", "D:\\Game", "\\x\\\\y.map"}, // both occurrences
        {"d:\\game\\Data\\A.wzl", "D:\\Game", "d:\\game\\data\\a.wzl"}, // removal is case-sensitive
        {"/srv/Game/Data/Hum.WZL", "/srv/Game", "\\data\\hum.wzl"}, // lists written on Linux
        {"/srv/Game/Data\\Mixed/B.Jpk", "/srv/Game", "\\data\\mixed\\b.jpk"},
        {"D:\\Game\\Data\\ÄB.wzl", "D:\\Game", "\\data\\Äb.wzl"}, // only ASCII letters change
        {"aXa", "a", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case is checked twice: Text is the lowered key as UTF-8, and Bytes is the same key
        // in GBK, the form the lookups compare.
        TResourceKey k = MakeResourceKey(c.path, c.searchDir);
        EXPECT_EQ(k.Text, c.key);
        EXPECT_EQ(k.Bytes, common::Utf8ToGbk(c.key));
    }
    // Non-ASCII characters keep their letters and turn into their GBK bytes.
    EXPECT_EQ(MakeResourceKey("D:\\Game\\Map\\地图.map", "D:\\Game").Bytes, "\\map\\\xB5\xD8\xCD\xBC.map");
}

TEST(ResourceStore, ListsGiveTheirLogLinesInOrder)
{
    ClientFolder c("lists");
    fixtures::WriteJpk(c.root / "Data" / "Good.jpk", Package("right", 3));
    fixtures::WriteJpk(c.root / "Data" / "NoPass.jpk", Package("right", 1));
    fixtures::WriteJpk(c.root / "Data" / "Wrong.jpk", Package("right", 1));
    fixtures::WriteBytes(c.root / "Data" / "Bad.txt", "not a package");
    fixtures::WriteWzl(c.root / "Data" / "Hum.wzl", Wzl(2));
    fixtures::WriteBytes(c.root / "Data" / "Odd.bin", "neither");
    fixtures::WriteBytes(c.root / "Map" / "0.map", Pattern(1000, 1));
    fixtures::WriteBytes(c.root / "Wav" / "1.wav", Pattern(500, 2));
    fs::create_directories(c.root / "Map" / "folder.map");

    TResourceLists lists;
    // Missing.jpk is not on disk, NoPass.jpk is listed with an empty password, Wrong.jpk with the
    // wrong one, and Bad.txt exists but is no package.
    lists.Jpk = {{c.Path("Data/Good.jpk"), "right"},
                 {c.Path("Data/Missing.jpk"), "right"},
                 {c.Path("Data/NoPass.jpk"), ""},
                 {c.Path("Data/Wrong.jpk"), "wrong"},
                 {c.Path("Data/Bad.txt"), "right"}};
    lists.Wzl = {c.Path("Data/Hum.wzl"), c.Path("Data/Odd.bin"), c.Path("Data/Gone.wzl")};
    // folder.map is a directory; it is reported with the missing files, not loaded.
    lists.Map = {c.Path("Map/folder.map"), c.Path("Map/0.map")};
    lists.Wav = {c.Path("Wav/1.wav")};

    bool completed = false;
    // The completed flag is set once the load has gone through every list.
    TResourceSnapshot store = LoadGameLib(lists, c.dir, ".", c.Report(), &completed);
    EXPECT_TRUE(completed);
    // Faults of single entries are logged as they are met, while each list's missing files
    // collapse into one line with their count and the first path. The Data completion line follows
    // both the Jpk and Wzl lists.
    EXPECT_EQ(c.logs, (std::vector<std::string> {
                          "准备加载 Jpk 资源 [5]",
                          "\\data\\nopass.jpk Jpk密码不能为空！",
                          "\\data\\wrong.jpk Jpk密码错误！",
                          "\\data\\bad.txt Jpk文件不存在！",
                          "JpkList.txt：1 个文件不存在，已跳过（首个：" + c.Path("Data/Missing.jpk") + "）",
                          "准备加载 Wzl 资源 [3]",
                          "\\data\\odd.bin Wzl资源文件异常！",
                          "WzlList.txt：1 个文件不存在，已跳过（首个：" + c.Path("Data/Gone.wzl") + "）",
                          "Data 资源全部加载完成!",
                          "准备加载 Map 资源 [2]",
                          "MapList.txt：1 个文件不存在，已跳过（首个：" + c.Path("Map/folder.map") + "）",
                          "Map 资源全部加载完成!",
                          "准备加载 Wav 资源 [1]",
                          "Wav 资源全部加载完成!",
                      }));
    // Labels name loaded entries only, with their position among all lines.
    EXPECT_EQ(c.labels, (std::vector<std::string> {
                            "\\data\\good.jpk [0/5]",
                            "\\data\\hum.wzl [0/3]",
                            "正在加载 map 资源！",
                            "\\map\\0.map [1/2]",
                            "正在加载 Wav 资源！",
                            "\\wav\\1.wav [0/1]",
                        }));
    // Only Good.jpk and Hum.wzl load; every other JPK and WZL line failed.
    EXPECT_EQ(store->LibCount(), 2u);
    EXPECT_EQ(store->MapCount(), 1u);
    EXPECT_EQ(store->WavCount(), 1u);
    ASSERT_NE(store->GetLib("\\data\\good.jpk"), nullptr);
    EXPECT_EQ(store->GetLib("\\Data\\Good.jpk"), nullptr); // keys compare byte for byte
}

TEST(ResourceStore, ImageAnswers)
{
    ClientFolder c("images");
    fixtures::WriteJpk(c.root / "Data" / "Pack.jpk", Package("pw", 3));
    fixtures::WzlBuilt wzl = fixtures::WriteWzl(c.root / "Data" / "Hum.wzl", Wzl(2));
    TResourceLists lists;
    lists.Jpk = {{c.Path("Data/Pack.jpk"), "pw"}};
    lists.Wzl = {c.Path("Data/Hum.wzl")};
    TResourceSnapshot store = LoadGameLib(lists, c.dir, ".", c.Report());

    // Runs the same checks for a JPK package and a WZL library, since both are served through
    // TKVImages.
    for (const char* key : {"\\data\\pack.jpk", "\\data\\hum.wzl"}) {
        SCOPED_TRACE(key);
        const common::TKVImages* lib = store->GetLib(key);
        ASSERT_NE(lib, nullptr);
        const int count = lib->ImageCount();
        ASSERT_GT(count, 0);
        // value() throws if the library gives no header, which would end the test here.
        std::string header = lib->GetWClientHeader().value();
        struct Case {
            std::string name;
            std::string answer;
        } cases[] = {
            {"Header", header},
            {"header", header},
            {"HEADER", header},
            {"0", lib->GetWClientImage(0)->ToBytes()},
            {std::to_string(count - 1), lib->GetWClientImage(count - 1)->ToBytes()},
            {"-1", ""},
            {std::to_string(count), ""},
            {"4294967296", ""}, // not image 0 by a 32-bit cut
            {"abc", ""},
            {"", ""},
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(k.name);
            EXPECT_EQ(store->GetDataImageBuff(key, k.name), k.answer);
        }
        EXPECT_EQ(store->GetDataImageBuff("\\data\\none.jpk", "0"), "");
    }

    // The record of an image: its kind and number, then the stored bytes it announces.
    std::string answer = store->GetDataImageBuff("\\data\\hum.wzl", "1");
    common::ByteReader r(answer);
    // Image 1 of the WZL library, so the number at offset 4 is 1.
    EXPECT_EQ(r.I32At(0), 1);
    EXPECT_EQ(r.I32At(4), 1);
    // The record is 64 bytes, and the 32-bit value at offset 60 gives the length of the stored
    // bytes that follow.
    EXPECT_EQ(answer.size(), 64u + static_cast<std::size_t>(r.I32At(60)));
    // Image 1 was written from seed 101, so its stored data comes back unchanged.
    EXPECT_EQ(answer.substr(64), Pattern(16, 101));
    // The WZL header answer: kind, format marker, the data file's header, the whole WZX file.
    std::string header = store->GetDataImageBuff("\\data\\hum.wzl", "Header");
    EXPECT_EQ(header.substr(0, 8), std::string("\x01\x00\x00\x00\xD0\x5B\x03\x00", 8));
    EXPECT_EQ(header.substr(8, 64), wzl.Wzl.substr(0, 64));
    EXPECT_EQ(header.substr(72), wzl.Wzx);

    // Answers append one after the other.
    std::string out;
    // A failed append returns false and adds nothing, as the final comparison with the two
    // successful answers shows.
    EXPECT_TRUE(store->AppendDataImageBuff(out, "\\data\\pack.jpk", "0"));
    EXPECT_FALSE(store->AppendDataImageBuff(out, "\\data\\pack.jpk", "99999"));
    EXPECT_TRUE(store->AppendDataImageBuff(out, "\\data\\pack.jpk", "Header"));
    EXPECT_EQ(out,
              store->GetDataImageBuff("\\data\\pack.jpk", "0") + store->GetDataImageBuff("\\data\\pack.jpk", "Header"));
}

TEST(ResourceStore, MapsAndSoundsInflateBackToTheFiles)
{
    ClientFolder c("files");
    // Larger than one read chunk, so the stream is built in pieces.
    const std::string map = Pattern(3 * 1024 * 1024 + 17, 5);
    const std::string wav = Pattern(1024 * 1024 + 3, 6);
    fixtures::WriteBytes(c.root / "Map" / "0.map", map);
    // An empty map is still stored, and its stored bytes inflate to an empty text.
    fixtures::WriteBytes(c.root / "Map" / "1.map", "");
    fixtures::WriteBytes(c.root / "Wav" / "a.wav", wav);
    TResourceLists lists;
    lists.Map = {c.Path("Map/0.map"), c.Path("Map/1.map")};
    lists.Wav = {c.Path("Wav/a.wav")};
    TResourceSnapshot store = LoadGameLib(lists, c.dir, ".", c.Report());

    std::string storedMap = store->GetMapBuff("\\map\\0.map");
    std::string storedWav = store->GetWavBuff("\\wav\\a.wav");
    // Stored maps and sounds are zlib streams; the original size is passed as the inflate bound.
    EXPECT_EQ(common::ZlibInflate(storedMap, map.size()), map);
    EXPECT_EQ(common::ZlibInflate(store->GetMapBuff("\\map\\1.map"), 16), "");
    EXPECT_EQ(common::ZlibInflate(storedWav, wav.size()), wav);
    // The pattern's runs let deflate shrink the map.
    EXPECT_LT(storedMap.size(), map.size());
    // Sounds are only wrapped (stored blocks): a little larger than the file.
    EXPECT_GT(storedWav.size(), wav.size());
    EXPECT_EQ(store->GetMap("\\map\\0.map")->sFileName, c.Path("Map/0.map"));
    // LoadedBytes sums the stored sizes of every entry, not the sizes of the files on disk.
    EXPECT_EQ(store->LoadedBytes(),
              static_cast<int64_t>(storedMap.size() + store->GetMapBuff("\\map\\1.map").size() + storedWav.size()));
    // Lookups keep to their kind, so a sound key finds nothing among the maps.
    EXPECT_EQ(store->GetMapBuff("\\wav\\a.wav"), ""); // a sound is no map
    EXPECT_EQ(store->GetWavBuff("\\map\\none.wav"), "");
}

TEST(ResourceStore, FilesOverTwoGigabytesAreSkipped)
{
    ClientFolder c("huge");
    fs::path huge = c.root / "Map" / "huge.map";
    fixtures::WriteBytes(huge, "x");
    // Exactly 2 to the 31st bytes, so a file of that size is already skipped. The file is sparse,
    // so it takes almost no disk space.
    fs::resize_file(huge, std::uintmax_t(1) << 31); // sparse
    fixtures::WriteBytes(c.root / "Map" / "small.map", "small");
    TResourceLists lists;
    lists.Map = {c.Path("Map/huge.map"), c.Path("Map/small.map")};
    TResourceSnapshot store = LoadGameLib(lists, c.dir, ".", c.Report());
    // The small file after the skipped one still loads.
    EXPECT_EQ(store->MapCount(), 1u);
    EXPECT_EQ(store->GetMap("\\map\\huge.map"), nullptr);
    EXPECT_NE(std::find(c.logs.begin(), c.logs.end(), "\\map\\huge.map 文件超过 2GB，已跳过！"), c.logs.end());
}

TEST(ResourceStore, IndexTableListsJpkLibrariesInLoadingOrder)
{
    ClientFolder c("index");
    fixtures::WriteJpk(c.root / "Data" / "B.jpk", Package("pw", 2));
    fixtures::WriteJpk(c.root / "Data" / "A.jpk", Package("pw", 1));
    // On a case-sensitive file system this is a separate file, yet it lowers to the same key as
    // Data/B.jpk.
    fixtures::WriteJpk(c.root / "data" / "b.jpk", Package("pw", 3)); // the same key as Data/B.jpk
    fixtures::WriteWzl(c.root / "Data" / "Hum.wzl", Wzl(1));
    TResourceLists lists;
    lists.Jpk = {{c.Path("Data/B.jpk"), "pw"}, {c.Path("Data/A.jpk"), "pw"}, {c.Path("data/b.jpk"), "pw"}};
    lists.Wzl = {c.Path("Data/Hum.wzl")};
    TResourceSnapshot store = LoadGameLib(lists, c.dir, ".", c.Report());
    const common::TKVImages* b = store->GetLib("\\data\\b.jpk");
    const common::TKVImages* a = store->GetLib("\\data\\a.jpk");
    ASSERT_TRUE(a && b);
    // b is listed before a in the table because B.jpk came first in the list, although the data
    // now comes from the later file.
    EXPECT_EQ(b->ImageCount(), 3); // the later line is served; its line keeps the first place
    // Each line is key, a bar, the library's IndexesHash and CR LF, in list order.
    std::string table = "\\data\\b.jpk|" + b->IndexesHash() + "\r\n\\data\\a.jpk|" + a->IndexesHash() + "\r\n";
    EXPECT_EQ(store->IndexesTables(), table);
    EXPECT_EQ(a->IndexesHash().size(), 32u);
    // CompressedIndexesTables is the zlib form of the same text; 4096 only bounds the inflated
    // size.
    EXPECT_EQ(common::ZlibInflate(store->CompressedIndexesTables(), 4096), table);

    // Entries of the WZL list get no line, a package listed there included (it opens without
    // a password, so it answers nothing).
    TResourceLists noJpk;
    noJpk.Wzl = lists.Wzl;
    noJpk.Wzl.push_back(c.Path("Data/A.jpk"));
    TResourceSnapshot other = LoadGameLib(noJpk, c.dir, ".", c.Report());
    // Hum.wzl and A.jpk both load from the WZL list.
    EXPECT_EQ(other->LibCount(), 2u);
    EXPECT_EQ(other->IndexesTables(), "");
    EXPECT_EQ(common::ZlibInflate(other->CompressedIndexesTables(), 16), "");
}

TEST(ResourceStore, LaterLineUnderTheSameKeyIsServed)
{
    ClientFolder c("dupes");
    fixtures::WriteBytes(c.root / "Map" / "0.map", "first");
    fixtures::WriteBytes(c.root / "MAP" / "0.MAP", "second, longer");
    TResourceLists lists;
    lists.Map = {c.Path("Map/0.map"), c.Path("MAP/0.MAP")};
    TResourceSnapshot store = LoadGameLib(lists, c.dir, ".", c.Report());
    EXPECT_EQ(store->MapCount(), 1u);
    EXPECT_EQ(common::ZlibInflate(store->GetMapBuff("\\map\\0.map"), 64), "second, longer");
    // Only the served entry counts; the replaced one adds nothing to LoadedBytes.
    EXPECT_EQ(store->LoadedBytes(), static_cast<int64_t>(store->GetMapBuff("\\map\\0.map").size()));
}

TEST(ResourceStore, ListFilesWrittenOnWindowsOrLinuxGiveTheSameKeys)
{
    ClientFolder c("listfiles");
    fixtures::WriteJpk(c.root / "Data" / "Good.jpk", Package("密码", 1));
    fixtures::WriteWzl(c.root / "Data" / "Hum.wzl", Wzl(1));
    fixtures::WriteBytes(c.root / "Map" / "0.map", "map");
    // Backslashes and other letter cases in the lists; the files are found all the same.
    const std::string winRoot = c.dir + "\\";
    // The JPK list is GBK with CR LF, opens with a comment line, and names the file with other
    // letter cases and backslashes. The password is GBK too.
    fixtures::WriteBytes(c.fresh / "JpkList.txt",
                         common::Utf8ToGbk("; packages\r\n" + winRoot + "data\\GOOD.jpk|密码\r\n"));
    fixtures::WriteBytes(c.fresh / "WzlList.txt", c.dir + "/Data/Hum.wzl\r\n");
    fixtures::WriteBytes(c.fresh / "MapList.txt", winRoot + "Map\\0.map\r\n");
    common::ResourceLists files(c.fresh);
    ASSERT_TRUE(files.LoadJpkListFile());
    // No WavList.txt is written, and its load is still expected to succeed.
    for (int kind : {common::kResListWzl, common::kResListMap, common::kResListWav})
        ASSERT_TRUE(files.LoadResListFile(kind));

    // ToResourceLists turns the parsed list files into the form that LoadGameLib takes.
    TResourceSnapshot store = LoadGameLib(ToResourceLists(files), c.dir, ".", c.Report());
    EXPECT_NE(store->GetLib("\\data\\good.jpk"), nullptr);
    EXPECT_NE(store->GetLib("\\data\\hum.wzl"), nullptr);
    EXPECT_NE(store->GetMap("\\map\\0.map"), nullptr);
    // The map is not a library, so only the package and the WZL file count.
    EXPECT_EQ(store->LibCount(), 2u);
}
