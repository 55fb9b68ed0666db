#include "resource_server/ip_filter.h"

#include "common/atomic_file.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "tests/fixtures/file_util.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;
using namespace microdepot;

namespace {

uint32_t A(int a, int b, int c, int d)
{
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(c) << 8 |
           static_cast<uint32_t>(d);
}

struct IPFilterTest : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        dir = fixtures::FreshTempDir(std::string("md-ipfilter-") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string File(std::string_view name) { return common::ReadWholeFile(dir / name).value_or("<missing>"); }
};

} // namespace

TEST(IPAddress, ParseTable)
{
    struct Case {
        const char* text;
        std::optional<uint32_t> value;
    } cases[] = {
        {"10.0.0.1", A(10, 0, 0, 1)},
        {"010.0.0.1", A(10, 0, 0, 1)}, // leading zeros are decimal
        {"192.168.001.255", A(192, 168, 1, 255)},
        {"0.0.0.0", 0u},
        {"128.0.0.1", A(128, 0, 0, 1)},
        {"255.255.255.254", A(255, 255, 255, 254)},
        {"255.255.255.255", std::nullopt}, // the parser's failure value
        {"256.0.0.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        // Blanks around the address, as hand-edited files have them; nothing else beside it.
        {"1.2.3.4 ", A(1, 2, 3, 4)},
        {" 1.2.3.4", A(1, 2, 3, 4)},
        {"\t 1.2.3.4 \t", A(1, 2, 3, 4)},
        {" 255.255.255.255 ", std::nullopt},
        {"1.2.3.4 x", std::nullopt},
        {"1.2.3.4 # office", std::nullopt},
        {"1.2. 3.4", std::nullopt},
        {"1.2.3.4\r", std::nullopt},
        {" \t ", std::nullopt},
        {"1..3.4", std::nullopt},
        {"0010.0.0.1", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-1.2.3.4", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseIPv4(c.text), c.value);
    }
    EXPECT_EQ(ParsePeerAddress("::ffff:10.0.0.1"), A(10, 0, 0, 1));
    EXPECT_EQ(ParsePeerAddress("::FFFF:10.0.0.1"), A(10, 0, 0, 1));
    EXPECT_EQ(ParsePeerAddress("::1"), std::nullopt);
    EXPECT_EQ(FormatIPv4(A(192, 168, 1, 255)), "192.168.1.255");
}

TEST(IPAddress, RangeTexts)
{
    struct Case {
        const char* text;
        TRangeTextError error;
        TIPRange range;
    } cases[] = {
        {"192.168.1.1-192.168.1.255", TRangeTextError::None, {A(192, 168, 1, 1), A(192, 168, 1, 255)}},
        {"192.168.1.255-192.168.1.1", TRangeTextError::None, {A(192, 168, 1, 1), A(192, 168, 1, 255)}},
        {"128.0.0.1-127.0.0.1", TRangeTextError::None, {A(127, 0, 0, 1), A(128, 0, 0, 1)}}, // bit 31 set
        {"--1.1.1.1-1.1.1.9", TRangeTextError::None, {A(1, 1, 1, 1), A(1, 1, 1, 9)}}, // leading "-" skipped
        {" 1.1.1.9 -\t1.1.1.1 ", TRangeTextError::None, {A(1, 1, 1, 1), A(1, 1, 1, 9)}},
        {"1.1.1.1 x-1.1.1.9", TRangeTextError::BadLow, {}},
        {"1.1.1.1", TRangeTextError::NoDash, {}},
        {"1.1.1-1.1.1.9", TRangeTextError::BadLow, {}},
        {"1.1.1.1-", TRangeTextError::BadHigh, {}},
        {"1.1.1.1-1.1.1.9-2", TRangeTextError::BadHigh, {}},
        {"1.1.1.1--1.1.1.9", TRangeTextError::BadHigh, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TRangeParse p = ParseIPRange(c.text);
        EXPECT_EQ(p.error, c.error);
        if (c.error == TRangeTextError::None) {
            EXPECT_EQ(p.range, c.range);
        }
    }
}

TEST_F(IPFilterTest, BlockListLoadTable)
{
    TIPAddrFilter f(dir);
    struct Case {
        std::string file;
        std::vector<std::string> texts;
    } cases[] = {
        {"10.0.0.1\r\n\r\nabc\r\n255.255.255.255\r\n", {"10.0.0.1"}},
        {"010.0.0.1\n1.2.3.4\r\n", {"010.0.0.1", "1.2.3.4"}},
        {"\xEF\xBB\xBF"
         "5.6.7.8",
         {"5.6.7.8"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fixtures::WriteBytes(dir / "BlockIPList.txt", c.file);
        EXPECT_TRUE(f.LoadBlockIPList());
        std::vector<std::string> texts;
        for (const auto& e : f.Entries(TBlockList::Permanent))
            texts.push_back(e.Text);
        EXPECT_EQ(texts, c.texts);
    }
    // A missing file is created empty.
    fs::remove(dir / "BlockIPList.txt");
    EXPECT_TRUE(f.LoadBlockIPList());
    EXPECT_TRUE(f.Entries(TBlockList::Permanent).empty());
    EXPECT_EQ(File("BlockIPList.txt"), "");
}

TEST_F(IPFilterTest, LoadingRemovesTheTemporaryFilesOfKilledSaves)
{
    const std::vector<fs::path> stale = {common::LeaveSaveTempForTest(dir / "BlockIPList.txt", "1.2.3.4\r\n"),
                                         common::LeaveSaveTempForTest(dir / "BlockIPAreaList.txt", "1.2.3.4\r\n")};
    // Not a save's temporary file of these lists: kept.
    const std::vector<std::string> kept = {".BlockIPList.txt.save-toolong7", ".BlockIPList.txt.save-",
                                           "BlockIPList.txt.save-a1B2c3",    ".Other.txt.save-a1B2c3",
                                           ".BlockIPList.txt.backup",        ".BlockIPList.txt.save-backup"};
    for (const auto& name : kept)
        fixtures::WriteBytes(dir / name, "x");
    TIPAddrFilter f(dir);
    EXPECT_TRUE(f.LoadBlockIPList());
    EXPECT_TRUE(f.LoadBlockIPAreaList());
    for (const auto& path : stale) {
        EXPECT_FALSE(path.empty());
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(dir / name)) << name;
}

TEST_F(IPFilterTest, RangeListLoadKeepsTextsAndOrdersBounds)
{
    fixtures::WriteBytes(dir / "BlockIPAreaList.txt",
                         "192.168.1.255-192.168.1.1\r\n127.0.0.1-128.0.0.1\r\nbad\r\n\r\n1.1.1.1-x\r\n");
    TIPAddrFilter f(dir);
    EXPECT_TRUE(f.LoadBlockIPAreaList());
    std::vector<TRangeEntry> r = f.Ranges();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Text, "192.168.1.255-192.168.1.1");
    EXPECT_EQ(r[0].Range, (TIPRange {A(192, 168, 1, 1), A(192, 168, 1, 255)}));
    EXPECT_EQ(r[1].Range, (TIPRange {A(127, 0, 0, 1), A(128, 0, 0, 1)}));

    // The listed ranges block what they hold, bounds included, across bit 31.
    for (const char* peer :
         {"192.168.1.1", "192.168.1.128", "192.168.1.255", "127.0.0.1", "127.255.255.255", "128.0.0.0", "128.0.0.1"})
        EXPECT_TRUE(f.IsBlockedIP(peer)) << peer;
    for (const char* peer : {"192.168.1.0", "192.168.2.0", "127.0.0.0", "128.0.0.2", "10.0.0.1", "garbage", ""})
        EXPECT_FALSE(f.IsBlockedIP(peer)) << peer;

    fs::remove(dir / "BlockIPAreaList.txt");
    EXPECT_TRUE(f.LoadBlockIPAreaList());
    EXPECT_TRUE(f.Ranges().empty());
    EXPECT_FALSE(f.IsBlockedIP("127.0.0.1"));
    EXPECT_TRUE(fs::exists(dir / "BlockIPAreaList.txt"));
}

TEST_F(IPFilterTest, AddressesMatchByValue)
{
    TIPAddrFilter f(dir);
    EXPECT_EQ(f.Add(TBlockList::Temporary, "010.0.0.1"), TFilterEdit::Done);
    EXPECT_TRUE(f.IsBlockedIP("10.0.0.1"));
    EXPECT_TRUE(f.IsBlockedIP("::ffff:10.0.0.1"));
    EXPECT_TRUE(f.IsBlockedIP("010.000.0.01"));
    EXPECT_FALSE(f.IsBlockedIP("10.0.0.2"));
    EXPECT_EQ(f.Remove(TBlockList::Temporary, "010.0.0.1", 0), TFilterEdit::Done);
    EXPECT_FALSE(f.IsBlockedIP("10.0.0.1"));
    EXPECT_EQ(f.Remove(TBlockList::Temporary, "010.0.0.1", 0), TFilterEdit::NotFound);
    EXPECT_EQ(f.Add(TBlockList::Permanent, "10.0.0.300"), TFilterEdit::BadAddress);
    EXPECT_EQ(f.Add(TBlockList::Permanent, "255.255.255.255"), TFilterEdit::BadAddress);
    // The temporary list is never written.
    EXPECT_FALSE(fs::exists(dir / "BlockIPList.txt"));
}

TEST_F(IPFilterTest, EveryEditIsSavedAtOnce)
{
    TIPAddrFilter f(dir);
    EXPECT_EQ(f.Add(TBlockList::Permanent, "1.2.3.4"), TFilterEdit::Done);
    EXPECT_EQ(f.Add(TBlockList::Permanent, "5.6.7.8"), TFilterEdit::Done);
    EXPECT_EQ(f.Add(TBlockList::Permanent, "1.2.3.4"), TFilterEdit::Done); // no duplicate test
    EXPECT_EQ(File("BlockIPList.txt"), "1.2.3.4\r\n5.6.7.8\r\n1.2.3.4\r\n");
    // The entry at the position when its text matches, else the first with that text.
    EXPECT_EQ(f.Remove(TBlockList::Permanent, "1.2.3.4", 2), TFilterEdit::Done);
    EXPECT_EQ(File("BlockIPList.txt"), "1.2.3.4\r\n5.6.7.8\r\n");
    EXPECT_EQ(f.Remove(TBlockList::Permanent, "5.6.7.8", 0), TFilterEdit::Done);
    EXPECT_EQ(File("BlockIPList.txt"), "1.2.3.4\r\n");
    EXPECT_TRUE(f.IsBlockedIP("1.2.3.4"));
    EXPECT_FALSE(f.IsBlockedIP("5.6.7.8"));
    EXPECT_EQ(f.Clear(TBlockList::Permanent), TFilterEdit::Done);
    EXPECT_EQ(File("BlockIPList.txt"), "");
    EXPECT_FALSE(f.IsBlockedIP("1.2.3.4"));

    TRangeTextError why {};
    EXPECT_EQ(f.AddRange("1.1.1.1-1.1.1.9"), TFilterEdit::Done);
    EXPECT_EQ(f.AddRange("1.1.1.9-1.1.1.1"), TFilterEdit::Duplicate);
    EXPECT_EQ(f.AddRange("1.1.1.1"), TFilterEdit::BadRange);
    EXPECT_EQ(f.AddRange("1.1.1.1-1.1.1", &why), TFilterEdit::BadRange);
    EXPECT_EQ(why, TRangeTextError::BadHigh);
    EXPECT_EQ(f.AddRange("2.0.0.0-2.0.0.5"), TFilterEdit::Done);
    EXPECT_EQ(f.AddRange("3.0.0.0-3.0.0.5"), TFilterEdit::Done);
    EXPECT_EQ(File("BlockIPAreaList.txt"), "1.1.1.1-1.1.1.9\r\n2.0.0.0-2.0.0.5\r\n3.0.0.0-3.0.0.5\r\n");
    EXPECT_TRUE(f.IsBlockedIP("1.1.1.5"));

    // Modify and delete find the entry by its range.
    EXPECT_EQ(f.ModifyRange(5, {A(2, 0, 0, 0), A(2, 0, 0, 5)}, "2.0.0.0-2.0.0.200"), TFilterEdit::Done);
    EXPECT_EQ(f.ModifyRange(0, {A(9, 0, 0, 0), A(9, 0, 0, 5)}, "9.0.0.0-9.0.0.1"), TFilterEdit::NotFound);
    EXPECT_TRUE(f.IsBlockedIP("2.0.0.100"));
    EXPECT_EQ(f.DeleteRange(2, {A(3, 0, 0, 0), A(3, 0, 0, 5)}), TFilterEdit::Done);
    EXPECT_EQ(File("BlockIPAreaList.txt"), "1.1.1.1-1.1.1.9\r\n2.0.0.0-2.0.0.200\r\n");
    EXPECT_FALSE(f.IsBlockedIP("3.0.0.1"));
    EXPECT_TRUE(f.IsBlockedIP("1.1.1.1"));

    // What was saved is what the next start loads.
    TIPAddrFilter again(dir);
    again.LoadBlockIPAreaList();
    EXPECT_TRUE(again.IsBlockedIP("2.0.0.200"));
    EXPECT_EQ(f.ClearRanges(), TFilterEdit::Done);
    EXPECT_EQ(File("BlockIPAreaList.txt"), "");
}

// Lines that are no entry stay in the file through every save, in their places among the entries
// that remain, in the file's own encoding; each is named once, with its file and line number.
TEST_F(IPFilterTest, LinesThatAreNoEntryStayInTheirPlaces)
{
    const std::string bom = "\xEF\xBB\xBF";
    fixtures::WriteBytes(dir / kBlockIPListFile,
                         bom + "# 办公室\r\n10.0.0.1\r\n\r\nhost.example\r\n 10.0.0.2\t\r\n# 末尾\r\n");
    fixtures::WriteBytes(dir / kBlockIPAreaListFile, "; a\r\n1.1.1.1 - 1.1.1.9\r\n; b\r\n2.0.0.0-2.0.0.9\r\n");
    std::vector<std::string> log;
    const auto toLog = [&log](const std::string& line) { log.push_back(line); };
    TIPAddrFilter f(dir);
    ASSERT_TRUE(f.LoadBlockIPList(toLog));
    ASSERT_TRUE(f.LoadBlockIPAreaList(toLog));
    ASSERT_EQ(f.Entries(TBlockList::Permanent).size(), 2u);
    EXPECT_EQ(f.Entries(TBlockList::Permanent)[1].Text, " 10.0.0.2\t"); // as written
    EXPECT_TRUE(f.IsBlockedIP("10.0.0.2"));
    EXPECT_TRUE(f.IsBlockedIP("1.1.1.5"));
    EXPECT_EQ(log,
              (std::vector<std::string> {
                  (dir / kBlockIPListFile).string() + " 第 1、4、6 行无法识别，未用于过滤，保存时原样保留（共 3 行）",
                  (dir / kBlockIPAreaListFile).string() + " 第 1、3 行无法识别，未用于过滤，保存时原样保留（共 2 行）",
              }));
    // The service's start reads the files again: nothing is named twice.
    ASSERT_TRUE(f.LoadBlockIPList(toLog));
    ASSERT_TRUE(f.LoadBlockIPAreaList(toLog));
    EXPECT_EQ(log.size(), 2u);

    EXPECT_TRUE(f.SaveBlockIPList());
    EXPECT_EQ(File(kBlockIPListFile), bom + "# 办公室\r\n10.0.0.1\r\n\r\nhost.example\r\n 10.0.0.2\t\r\n# 末尾\r\n");
    EXPECT_EQ(f.Remove(TBlockList::Permanent, "10.0.0.1", 0), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPListFile), bom + "# 办公室\r\n\r\nhost.example\r\n 10.0.0.2\t\r\n# 末尾\r\n");
    EXPECT_EQ(f.Add(TBlockList::Permanent, "10.0.0.3"), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPListFile), bom + "# 办公室\r\n\r\nhost.example\r\n 10.0.0.2\t\r\n# 末尾\r\n10.0.0.3\r\n");
    EXPECT_EQ(f.Clear(TBlockList::Permanent), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPListFile), bom + "# 办公室\r\n\r\nhost.example\r\n# 末尾\r\n");
    EXPECT_FALSE(f.IsBlockedIP("10.0.0.2"));

    EXPECT_EQ(f.DeleteRange(0, {A(1, 1, 1, 1), A(1, 1, 1, 9)}), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPAreaListFile), "; a\r\n; b\r\n2.0.0.0-2.0.0.9\r\n");
    EXPECT_EQ(f.ModifyRange(0, {A(2, 0, 0, 0), A(2, 0, 0, 9)}, "3.0.0.0-3.0.0.9"), TFilterEdit::Done);
    EXPECT_EQ(f.AddRange("4.0.0.0-4.0.0.9"), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPAreaListFile), "; a\r\n; b\r\n3.0.0.0-3.0.0.9\r\n4.0.0.0-4.0.0.9\r\n");
    EXPECT_EQ(f.ClearRanges(), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPAreaListFile), "; a\r\n; b\r\n");

    // Lines moved by those edits are not named again; a line new in the file is, when it appears.
    ASSERT_TRUE(f.LoadBlockIPAreaList(toLog));
    EXPECT_EQ(log.size(), 2u);
    fixtures::WriteBytes(dir / kBlockIPAreaListFile, "; a\r\n; b\r\n; a\r\n");
    ASSERT_TRUE(f.LoadBlockIPAreaList(toLog));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2],
              (dir / kBlockIPAreaListFile).string() + " 第 3 行无法识别，未用于过滤，保存时原样保留（共 1 行）");
}

TEST_F(IPFilterTest, AFileThatCannotBeReadIsNeitherEmptiedNorWrittenOver)
{
    TIPAddrFilter f(dir);
    ASSERT_EQ(f.Add(TBlockList::Permanent, "1.2.3.4"), TFilterEdit::Done);
    ASSERT_EQ(f.AddRange("1.1.1.1-1.1.1.9"), TFilterEdit::Done);
    // Larger than any list file is read: both files are there but cannot be read.
    const std::uintmax_t huge = (std::uintmax_t(1) << 31) + 1; // sparse
    for (std::string_view name : {kBlockIPListFile, kBlockIPAreaListFile})
        fs::resize_file(dir / name, huge);

    EXPECT_FALSE(f.LoadBlockIPList());
    EXPECT_FALSE(f.LoadBlockIPAreaList());
    EXPECT_EQ(f.Entries(TBlockList::Permanent).size(), 1u);
    EXPECT_EQ(f.Ranges().size(), 1u);
    EXPECT_TRUE(f.IsBlockedIP("1.2.3.4"));
    EXPECT_TRUE(f.IsBlockedIP("1.1.1.5"));
    // The window's save writes both lists; an edit saves at once. Neither replaces the file.
    EXPECT_FALSE(f.SaveBlockIPList());
    EXPECT_FALSE(f.SaveBlockIPAreaList());
    EXPECT_EQ(f.Add(TBlockList::Permanent, "5.6.7.8"), TFilterEdit::SaveFailed);
    EXPECT_EQ(f.ClearRanges(), TFilterEdit::SaveFailed);
    for (std::string_view name : {kBlockIPListFile, kBlockIPAreaListFile})
        EXPECT_EQ(fs::file_size(dir / name), huge) << name;

    // Once the file reads again, it loads and saves as usual.
    fixtures::WriteBytes(dir / kBlockIPListFile, "9.9.9.9\r\n");
    EXPECT_TRUE(f.LoadBlockIPList());
    EXPECT_FALSE(f.IsBlockedIP("1.2.3.4"));
    EXPECT_EQ(f.Add(TBlockList::Permanent, "5.6.7.8"), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPListFile), "9.9.9.9\r\n5.6.7.8\r\n");
}

// The operator edits both files by hand while the program runs. The next write of a list reads its
// file again first (said once in the log) and applies the window's edit to what the file now
// holds; a stop writes nothing, as every edit is in its file already.
TEST_F(IPFilterTest, AnEditAfterAHandEditKeepsTheOperatorsLines)
{
    const std::string block = "10.0.0.1\r\n# note\r\n", handBlock = block + "10.0.0.2\r\n";
    const std::string areas = "1.1.1.1-1.1.1.9\r\n", handAreas = areas + "2.0.0.0-2.0.0.9\r\n";
    const TIPRange first {A(1, 1, 1, 1), A(1, 1, 1, 9)};
    using Edit = std::function<TFilterEdit(TIPAddrFilter&)>;
    const auto saved = [](bool ok) { return ok ? TFilterEdit::Done : TFilterEdit::SaveFailed; };
    struct Case {
        const char* name;
        Edit edit;
        TFilterEdit result;
        std::string block, areas; // the files afterwards
        std::string_view reread; // the file said to be read again; empty: none
    } cases[] = {
        {"add", [](auto& f) { return f.Add(TBlockList::Permanent, "10.0.0.3"); }, TFilterEdit::Done,
         "10.0.0.1\r\n# note\r\n10.0.0.2\r\n10.0.0.3\r\n", handAreas, kBlockIPListFile},
        {"remove", [](auto& f) { return f.Remove(TBlockList::Permanent, "10.0.0.1", 0); }, TFilterEdit::Done,
         "# note\r\n10.0.0.2\r\n", handAreas, kBlockIPListFile},
        {"remove the hand-added entry", [](auto& f) { return f.Remove(TBlockList::Permanent, "10.0.0.2", 1); },
         TFilterEdit::Done, block, handAreas, kBlockIPListFile},
        {"clear", [](auto& f) { return f.Clear(TBlockList::Permanent); }, TFilterEdit::Done, "# note\r\n", handAreas,
         kBlockIPListFile},
        {"save", [&](auto& f) { return saved(f.SaveBlockIPList()); }, TFilterEdit::Done,
         "10.0.0.1\r\n# note\r\n10.0.0.2\r\n", handAreas, kBlockIPListFile},
        {"stop", [&](auto& f) { return saved(f.SaveUnsavedEdits()); }, TFilterEdit::Done, handBlock, handAreas, ""},
        {"temporary list", [](auto& f) { return f.Add(TBlockList::Temporary, "10.0.0.3"); }, TFilterEdit::Done,
         handBlock, handAreas, ""},
        {"add range", [](auto& f) { return f.AddRange("3.0.0.0-3.0.0.9"); }, TFilterEdit::Done, handBlock,
         handAreas + "3.0.0.0-3.0.0.9\r\n", kBlockIPAreaListFile},
        {"modify range", [&](auto& f) { return f.ModifyRange(0, first, "1.1.1.1-1.1.1.5"); }, TFilterEdit::Done,
         handBlock, "1.1.1.1-1.1.1.5\r\n2.0.0.0-2.0.0.9\r\n", kBlockIPAreaListFile},
        {"delete range", [&](auto& f) { return f.DeleteRange(0, first); }, TFilterEdit::Done, handBlock,
         "2.0.0.0-2.0.0.9\r\n", kBlockIPAreaListFile},
        {"clear ranges", [](auto& f) { return f.ClearRanges(); }, TFilterEdit::Done, handBlock, "",
         kBlockIPAreaListFile},
        {"add the hand-added range", [](auto& f) { return f.AddRange("2.0.0.0-2.0.0.9"); }, TFilterEdit::Duplicate,
         handBlock, handAreas, kBlockIPAreaListFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::WriteBytes(dir / kBlockIPListFile, block);
        fixtures::WriteBytes(dir / kBlockIPAreaListFile, areas);
        std::vector<std::string> log;
        TIPAddrFilter f(dir);
        f.SetLog([&log](const std::string& line) { log.push_back(line); });
        ASSERT_TRUE(f.LoadBlockIPList());
        ASSERT_TRUE(f.LoadBlockIPAreaList());
        log.clear(); // the load names "# note"
        fixtures::WriteBytes(dir / kBlockIPListFile, handBlock);
        fixtures::WriteBytes(dir / kBlockIPAreaListFile, handAreas);

        EXPECT_EQ(c.edit(f), c.result);
        EXPECT_EQ(File(kBlockIPListFile), c.block);
        EXPECT_EQ(File(kBlockIPAreaListFile), c.areas);
        std::vector<std::string> said;
        if (!c.reread.empty())
            said.push_back((dir / c.reread).string() + " 已在磁盘上被修改，已重新读取");
        EXPECT_EQ(log, said);
        // What the file holds is in force.
        EXPECT_EQ(f.IsBlockedIP("10.0.0.2"),
                  c.reread == kBlockIPListFile && c.block.find("10.0.0.2") != std::string::npos);
        if (c.reread == kBlockIPAreaListFile) {
            EXPECT_EQ(f.IsBlockedIP("2.0.0.5"), c.areas.find("2.0.0.0") != std::string::npos);
        }
    }
}

// A file saved as UTF-16 without its byte-order mark, little- or big-endian, is read as such (a
// character with a NUL low byte, "最", in it too) and written back in the same form.
TEST_F(IPFilterTest, Utf16WithoutAMarkIsReadAndWrittenInItsOwnForm)
{
    for (common::TextEncoding encoding : {common::TextEncoding::Utf16LeBom, common::TextEncoding::Utf16BeBom}) {
        SCOPED_TRACE(encoding == common::TextEncoding::Utf16LeBom ? "LE" : "BE");
        const std::string bytes = common::EncodeText("# 最新\r\n10.0.0.1\r\n", encoding); // no mark
        fixtures::WriteBytes(dir / kBlockIPListFile, bytes);
        std::vector<std::string> log;
        TIPAddrFilter f(dir);
        ASSERT_TRUE(f.LoadBlockIPList([&log](const std::string& line) { log.push_back(line); }));
        ASSERT_EQ(f.Entries(TBlockList::Permanent).size(), 1u);
        EXPECT_EQ(f.Entries(TBlockList::Permanent)[0].Text, "10.0.0.1");
        EXPECT_TRUE(f.IsBlockedIP("10.0.0.1"));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(" 第 1 行无法识别"), std::string::npos) << log[0];
        EXPECT_EQ(f.Add(TBlockList::Permanent, "10.0.0.2"), TFilterEdit::Done);
        EXPECT_EQ(File(kBlockIPListFile), bytes + common::EncodeText("10.0.0.2\r\n", encoding));
    }
}

// A list that cannot be read (larger than any list is read) is named once and never written over;
// an edit is refused as a failed save and kept, and the stop writes it once the operator has made
// the file readable again, applied to what it then holds.
TEST_F(IPFilterTest, AnEditOfAFileThatCannotBeReadIsWrittenAtTheStopIntoWhatItThenHolds)
{
    const fs::path file = dir / kBlockIPListFile;
    fixtures::WriteBytes(file, "");
    const std::uintmax_t huge = (std::uintmax_t(1) << 31) + 1; // sparse
    fs::resize_file(file, huge);
    std::vector<std::string> log;
    const auto toLog = [&log](const std::string& line) { log.push_back(line); };
    TIPAddrFilter f(dir);
    f.SetLog(toLog);
    EXPECT_FALSE(f.LoadBlockIPList(toLog));
    EXPECT_FALSE(f.LoadBlockIPList(toLog)); // the service's start: not named twice
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(0, log[0].find("（")), "无法读取 " + file.string()) << log[0];
    EXPECT_EQ(f.Add(TBlockList::Permanent, "10.0.0.2"), TFilterEdit::SaveFailed);
    EXPECT_TRUE(f.IsBlockedIP("10.0.0.2")); // in force all the same
    EXPECT_FALSE(f.SaveUnsavedEdits());
    EXPECT_FALSE(f.SaveBlockIPList());
    EXPECT_EQ(fs::file_size(file), huge);
    EXPECT_EQ(log.size(), 1u);

    fixtures::WriteBytes(file, "10.0.0.9\r\n");
    EXPECT_TRUE(f.SaveUnsavedEdits());
    EXPECT_EQ(File(kBlockIPListFile), "10.0.0.9\r\n10.0.0.2\r\n");
    EXPECT_TRUE(f.IsBlockedIP("10.0.0.9"));
    EXPECT_TRUE(f.SaveUnsavedEdits()); // nothing left to write
}

// Stray bytes in a list read line by line cost only the lines they sit in: those are named and
// kept, every address on another line blocks, and an edit writes the file only where every line
// it did not touch comes back byte for byte, each with its own line end; a line that is no text (a
// control character other than tab) makes the edit refused, the file named and left as it is.
TEST_F(IPFilterTest, StrayBytesCostOnlyTheirLinesAndAFileIsWrittenOnlyWhereItsLinesComeBack)
{
    const std::string two = "10.0.0.1\r\n127.0.0.1\r\n";
    const std::string le = common::EncodeText(two, common::TextEncoding::Utf16LeBom);
    const auto marked = [](std::string_view text) {
        return common::EncodeTextBytes(text, common::TextEncoding::Utf16LeBom);
    };
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> entries;
        std::string named; // the lines named; empty: none
        std::string after; // the file after adding 10.0.0.9; empty: the add is refused
    } cases[] = {
        // Lines of nothing but NULs cost only themselves, and an edit keeps them as they are; a NUL
        // among other characters is no text.
        {"one NUL at the end",
         two + std::string(1, '\0'),
         {"10.0.0.1", "127.0.0.1"},
         "3",
         two + std::string(1, '\0') + "\r\n10.0.0.9\r\n"},
        {"two NULs at the end",
         two + std::string(2, '\0'),
         {"10.0.0.1", "127.0.0.1"},
         "3",
         two + std::string(2, '\0') + "\r\n10.0.0.9\r\n"},
        {"NUL padding",
         two + std::string(4096, '\0'),
         {"10.0.0.1", "127.0.0.1"},
         "3",
         two + std::string(4096, '\0') + "\r\n10.0.0.9\r\n"},
        {"a NUL in a line", std::string("10.0.0.1\0\r\n127.0.0.1\r\n", 22), {"127.0.0.1"}, "1", ""},
        {"binary bytes without a NUL", "10.0.0.1\r\n\x01\xFF\x7F\x1B\r\n", {"10.0.0.1"}, "2", ""},
        {"DEL", "10.0.0.1\r\n# \x7F\r\n", {"10.0.0.1"}, "2", ""},
        {"a C1 control in UTF-8", std::string("\xEF\xBB\xBF") + "10.0.0.1\r\n# \xC2\x85\r\n", {"10.0.0.1"}, "2", ""},
        {"a tab", "10.0.0.1\r\n#\tx\r\n", {"10.0.0.1"}, "2", "10.0.0.1\r\n#\tx\r\n10.0.0.9\r\n"},
        {"UTF-16 without a mark",
         le,
         {"10.0.0.1", "127.0.0.1"},
         "",
         le + common::EncodeText("10.0.0.9\r\n", common::TextEncoding::Utf16LeBom)},
        {"LF line ends", "10.0.0.1\n# x\n", {"10.0.0.1"}, "2", "10.0.0.1\n# x\n10.0.0.9\n"},
        {"CR line ends", "10.0.0.1\r127.0.0.1", {"10.0.0.1", "127.0.0.1"}, "", "10.0.0.1\r127.0.0.1\r10.0.0.9\r"},
        {"no line end after the last line", "10.0.0.1", {"10.0.0.1"}, "", "10.0.0.1\r\n10.0.0.9\r\n"},
        // Each line keeps its own line end; an added one gets the end most lines have, of ends as
        // common as each other the one found first.
        {"a CR LF list with a line appended on Linux",
         "10.0.0.1\r\n# office\r\n127.0.0.1\r\n10.0.0.5\n",
         {"10.0.0.1", "127.0.0.1", "10.0.0.5"},
         "2",
         "10.0.0.1\r\n# office\r\n127.0.0.1\r\n10.0.0.5\n10.0.0.9\r\n"},
        {"mostly LF, the last line open",
         "10.0.0.1\n10.0.0.2\r\n# x\r10.0.0.3\n10.0.0.4",
         {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"},
         "3",
         "10.0.0.1\n10.0.0.2\r\n# x\r10.0.0.3\n10.0.0.4\n10.0.0.9\n"},
        {"line ends of two forms as common",
         "10.0.0.1\n127.0.0.1\r\n",
         {"10.0.0.1", "127.0.0.1"},
         "",
         "10.0.0.1\n127.0.0.1\r\n10.0.0.9\n"},
        {"UTF-16 with line ends of two forms",
         marked("10.0.0.1\r\n127.0.0.1\n\n"),
         {"10.0.0.1", "127.0.0.1"},
         "",
         marked("10.0.0.1\r\n127.0.0.1\n\n10.0.0.9\n")},
        {"UTF-16 ending in a U+0000 line",
         le + std::string(2, '\0'),
         {"10.0.0.1", "127.0.0.1"},
         "3",
         le + std::string(2, '\0') + common::EncodeText("\r\n10.0.0.9\r\n", common::TextEncoding::Utf16LeBom)},
        {"a picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), {}, "1、2、3、4", ""},
    };
    const std::string file = (dir / kBlockIPListFile).string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::WriteBytes(dir / kBlockIPListFile, c.bytes);
        std::vector<std::string> log;
        const auto toLog = [&log](const std::string& line) { log.push_back(line); };
        TIPAddrFilter f(dir);
        f.SetLog(toLog);
        EXPECT_TRUE(f.LoadBlockIPList(toLog));
        std::vector<std::string> entries;
        for (const TAddressEntry& e : f.Entries(TBlockList::Permanent))
            entries.push_back(e.Text);
        EXPECT_EQ(entries, c.entries);
        for (const std::string& e : c.entries)
            EXPECT_TRUE(f.IsBlockedIP(e)) << e;
        if (c.named.empty()) {
            EXPECT_TRUE(log.empty()) << log[0];
        } else {
            ASSERT_EQ(log.size(), 1u);
            const std::string named = file + " 第 " + c.named + " 行无法识别，未用于过滤";
            EXPECT_EQ(log[0].substr(0, named.size()), named);
        }
        log.clear();

        if (c.after.empty()) {
            EXPECT_EQ(f.Add(TBlockList::Permanent, "10.0.0.9"), TFilterEdit::Refused);
            EXPECT_EQ(log, std::vector<std::string> {file + " 中有无法原样写回的行（不是文本），"
                                                            "此修改未执行，文件保持原样"});
            EXPECT_FALSE(f.IsBlockedIP("10.0.0.9"));
            EXPECT_EQ(f.Clear(TBlockList::Permanent), TFilterEdit::Refused);
            EXPECT_EQ(f.Entries(TBlockList::Permanent).size(), c.entries.size());
            // Nothing of the window's waits to be written, so a save or a stop has nothing to do.
            EXPECT_TRUE(f.SaveBlockIPList());
            EXPECT_TRUE(f.SaveUnsavedEdits());
            EXPECT_EQ(File(kBlockIPListFile), c.bytes);
        } else {
            EXPECT_EQ(f.Add(TBlockList::Permanent, "10.0.0.9"), TFilterEdit::Done);
            EXPECT_EQ(File(kBlockIPListFile), c.after);
            EXPECT_TRUE(f.IsBlockedIP("10.0.0.9"));
        }
    }
}

// UTF-16 with a crash's or a full disk's damage, with or without its byte-order mark, in either
// list: NUL padding, a line of U+0000 and a last byte of an odd length cost only their own lines
// (named, kept), every other entry blocks, and an added entry writes the file back with the damaged
// bytes as they were (a last byte of an odd length stays last, with the line it ends, so that the
// lines before it keep their places in the byte pairs). The file written reads again the same way.
TEST_F(IPFilterTest, DamagedUtf16CostsOnlyItsOwnLines)
{
    using common::TextEncoding;
    const auto le = [](const std::string& t) { return common::EncodeText(t, TextEncoding::Utf16LeBom); };
    const auto be = [](const std::string& t) { return common::EncodeText(t, TextEncoding::Utf16BeBom); };
    const std::string pad(4096, '\0'), oddPad(4095, '\0'), leMark = "\xFF\xFE", beMark = "\xFE\xFF";
    // The two lines a list holds, and the line added.
    struct TLines {
        std::string a, b, added;
    };
    const struct {
        const char* name;
        std::function<std::string(const TLines&)> bytes, after;
        std::string named;
        bool bBlocks = true; // line b is an entry
    } cases[] = {
        {"NUL padding, little-endian", [&](const TLines& l) { return le(l.a + "\r\n" + l.b + "\r\n") + pad; },
         [&](const TLines& l) { return le(l.a + "\r\n" + l.b + "\r\n") + pad + le("\r\n" + l.added + "\r\n"); }, "3"},
        {"NUL padding, big-endian", [&](const TLines& l) { return be(l.a + "\r\n" + l.b + "\r\n") + pad; },
         [&](const TLines& l) { return be(l.a + "\r\n" + l.b + "\r\n") + pad + be("\r\n" + l.added + "\r\n"); }, "3"},
        {"NUL padding of an odd length", [&](const TLines& l) { return le(l.a + "\r\n" + l.b + "\r\n") + oddPad; },
         [&](const TLines& l) { return le(l.a + "\r\n" + l.b + "\r\n" + l.added + "\r\n") + oddPad; }, "3"},
        {"an odd last byte, little-endian", [&](const TLines& l) { return le(l.a + "\r\n" + l.b + "\r\n") + "1"; },
         [&](const TLines& l) { return le(l.a + "\r\n" + l.b + "\r\n" + l.added + "\r\n") + "1"; }, "3"},
        {"an odd last byte, big-endian", [&](const TLines& l) { return be(l.a + "\n" + l.b + "\n") + "\x81"; },
         [&](const TLines& l) { return be(l.a + "\n" + l.b + "\n" + l.added + "\n") + "\x81"; }, "3"},
        // Cut in the middle of a character of its last line (it may have held a longer address).
        {"an odd last byte in a line without a line end", [&](const TLines& l) { return le(l.a + "\r\n" + l.b) + "0"; },
         [&](const TLines& l) { return le(l.a + "\r\n" + l.added + "\r\n" + l.b) + "0"; }, "2", false},
        {"a U+0000 line",
         [&](const TLines& l) { return le(l.a + "\r\n" + std::string(3, '\0') + "\r\n" + l.b + "\r\n"); },
         [&](const TLines& l) {
             return le(l.a + "\r\n" + std::string(3, '\0') + "\r\n" + l.b + "\r\n" + l.added + "\r\n");
         },
         "2"},
        {"a mark, little-endian, one byte too many",
         [&](const TLines& l) { return leMark + le(l.a + "\r\n" + l.b + "\r\n") + "1"; },
         [&](const TLines& l) { return leMark + le(l.a + "\r\n" + l.b + "\r\n" + l.added + "\r\n") + "1"; }, "3"},
        {"a mark, big-endian, one byte too many",
         [&](const TLines& l) { return beMark + be(l.a + "\r\n" + l.b + "\r\n") + "1"; },
         [&](const TLines& l) { return beMark + be(l.a + "\r\n" + l.b + "\r\n" + l.added + "\r\n") + "1"; }, "3"},
        {"a mark, NUL padding of an odd length",
         [&](const TLines& l) { return leMark + le(l.a + "\r\n" + l.b + "\r\n") + std::string(4097, '\0'); },
         [&](const TLines& l) {
             return leMark + le(l.a + "\r\n" + l.b + "\r\n" + l.added + "\r\n") + std::string(4097, '\0');
         },
         "3"},
    };
    // Each list: its file, its lines, an address inside each of them, and how it is loaded,
    // added to and listed.
    const struct {
        const char* name;
        std::string_view file;
        TLines lines;
        std::string inA, inB, inAdded;
        std::function<bool(TIPAddrFilter&, const TIPAddrFilter::TLog&)> load;
        std::function<TFilterEdit(TIPAddrFilter&, const std::string&)> add;
        std::function<std::vector<std::string>(const TIPAddrFilter&)> texts;
    } lists[] = {
        {"addresses",
         kBlockIPListFile,
         {"10.0.0.1", "127.0.0.1", "10.0.0.9"},
         "10.0.0.1",
         "127.0.0.1",
         "10.0.0.9",
         [](TIPAddrFilter& f, const TIPAddrFilter::TLog& log) { return f.LoadBlockIPList(log); },
         [](TIPAddrFilter& f, const std::string& t) { return f.Add(TBlockList::Permanent, t); },
         [](const TIPAddrFilter& f) {
             std::vector<std::string> v;
             for (const TAddressEntry& e : f.Entries(TBlockList::Permanent))
                 v.push_back(e.Text);
             return v;
         }},
        {"ranges",
         kBlockIPAreaListFile,
         {"10.0.0.1-10.0.0.3", "127.0.0.1-127.0.0.1", "10.0.0.9-10.0.0.12"},
         "10.0.0.2",
         "127.0.0.1",
         "10.0.0.11",
         [](TIPAddrFilter& f, const TIPAddrFilter::TLog& log) { return f.LoadBlockIPAreaList(log); },
         [](TIPAddrFilter& f, const std::string& t) { return f.AddRange(t); },
         [](const TIPAddrFilter& f) {
             std::vector<std::string> v;
             for (const TRangeEntry& e : f.Ranges())
                 v.push_back(e.Text);
             return v;
         }},
    };
    for (const auto& list : lists) {
        const std::string file = (dir / list.file).string();
        const TLines& l = list.lines;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(list.name) + ": " + c.name);
            const std::string bytes = c.bytes(l);
            fixtures::WriteBytes(file, bytes);
            std::vector<std::string> log;
            const auto toLog = [&log](const std::string& line) { log.push_back(line); };
            TIPAddrFilter f(dir);
            f.SetLog(toLog);
            EXPECT_TRUE(list.load(f, toLog));
            const std::vector<std::string> entries =
                c.bBlocks ? std::vector<std::string> {l.a, l.b} : std::vector<std::string> {l.a};
            EXPECT_EQ(list.texts(f), entries);
            EXPECT_TRUE(f.IsBlockedIP(list.inA));
            EXPECT_EQ(f.IsBlockedIP(list.inB), c.bBlocks);
            ASSERT_EQ(log.size(), 1u);
            const std::string named = file + " 第 " + c.named + " 行无法识别，未用于过滤";
            EXPECT_EQ(log[0].substr(0, named.size()), named) << log[0];

            EXPECT_EQ(list.add(f, l.added), TFilterEdit::Done);
            EXPECT_EQ(File(list.file), c.after(l));
            EXPECT_TRUE(f.IsBlockedIP(list.inAdded));
            EXPECT_EQ(log.size(), 1u); // nothing more is said

            TIPAddrFilter again(dir);
            EXPECT_TRUE(list.load(again, {}));
            std::vector<std::string> written = entries;
            written.push_back(l.added);
            EXPECT_EQ(list.texts(again), written);
            fs::remove(file);
        }
    }
}

// Every edit of a list whose lines end in more than one way writes each line it did not touch with
// its own bytes and line end: removing, changing and clearing entries, in both lists. A last line
// that gained a line end when a line was added after it keeps it when that line goes again.
TEST_F(IPFilterTest, EditsKeepEachLineItsOwnLineEnd)
{
    fixtures::WriteBytes(dir / kBlockIPListFile, "10.0.0.1\r\n# office\n10.0.0.2\r10.0.0.3\r\n  \n10.0.0.4");
    fixtures::WriteBytes(dir / kBlockIPAreaListFile, "1.0.0.0-1.0.0.9\n2.0.0.0-2.0.0.9\r\n# x\r3.0.0.0-3.0.0.9");
    TIPAddrFilter f(dir);
    ASSERT_TRUE(f.LoadBlockIPList());
    ASSERT_TRUE(f.LoadBlockIPAreaList());

    EXPECT_EQ(f.Remove(TBlockList::Permanent, "10.0.0.2", 1), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPListFile), "10.0.0.1\r\n# office\n10.0.0.3\r\n  \n10.0.0.4");
    EXPECT_EQ(f.Add(TBlockList::Permanent, "10.0.0.9"), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPListFile), "10.0.0.1\r\n# office\n10.0.0.3\r\n  \n10.0.0.4\r\n10.0.0.9\r\n");
    EXPECT_EQ(f.Remove(TBlockList::Permanent, "10.0.0.9", 3), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPListFile), "10.0.0.1\r\n# office\n10.0.0.3\r\n  \n10.0.0.4\r\n");
    EXPECT_EQ(f.Clear(TBlockList::Permanent), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPListFile), "# office\n  \n");
    EXPECT_FALSE(f.IsBlockedIP("10.0.0.1"));

    EXPECT_EQ(f.ModifyRange(0, {A(1, 0, 0, 0), A(1, 0, 0, 9)}, "1.0.0.0-1.0.0.5"), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPAreaListFile), "1.0.0.0-1.0.0.5\n2.0.0.0-2.0.0.9\r\n# x\r3.0.0.0-3.0.0.9");
    EXPECT_EQ(f.DeleteRange(1, {A(2, 0, 0, 0), A(2, 0, 0, 9)}), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPAreaListFile), "1.0.0.0-1.0.0.5\n# x\r3.0.0.0-3.0.0.9");
    EXPECT_EQ(f.AddRange("4.0.0.0-4.0.0.9"), TFilterEdit::Done);
    EXPECT_EQ(File(kBlockIPAreaListFile), "1.0.0.0-1.0.0.5\n# x\r3.0.0.0-3.0.0.9\n4.0.0.0-4.0.0.9\n");
    EXPECT_TRUE(f.IsBlockedIP("1.0.0.5"));
    EXPECT_FALSE(f.IsBlockedIP("1.0.0.6"));
    EXPECT_FALSE(f.IsBlockedIP("2.0.0.1"));
    EXPECT_TRUE(f.IsBlockedIP("4.0.0.1"));
}

// A list that is there but cannot be read (here a folder has its name) is named once while it
// stays so, with why, and keeps the list held.
TEST_F(IPFilterTest, AListThatCannotBeReadIsNamedOnce)
{
    fs::create_directories(dir / kBlockIPListFile);
    std::vector<std::string> log;
    const auto toLog = [&log](const std::string& line) { log.push_back(line); };
    TIPAddrFilter f(dir);
    EXPECT_FALSE(f.LoadBlockIPList(toLog));
    EXPECT_FALSE(f.LoadBlockIPList(toLog));
    ASSERT_EQ(log.size(), 1u);
    const std::string start = "无法读取 " + (dir / kBlockIPListFile).string() + "（";
    EXPECT_EQ(log[0].substr(0, start.size()), start) << log[0];
    EXPECT_EQ(log[0].substr(log[0].size() - std::string("）").size() - std::string("，未用于过滤").size()),
              "），未用于过滤")
        << log[0];
    EXPECT_EQ(f.Add(TBlockList::Permanent, "10.0.0.9"), TFilterEdit::SaveFailed);
    EXPECT_TRUE(fs::is_directory(dir / kBlockIPListFile));
}

// A list whose name is a link to nothing is no missing list: the load names it with why and leaves
// the link (nothing is created where it points), and an edit of it is refused with why. Once the
// link is gone, the next edit creates the file.
TEST_F(IPFilterTest, AListThatIsALinkToNothingIsNamedAndLeftAsALink)
{
    for (const bool ranges : {false, true}) {
        const std::string_view name = ranges ? kBlockIPAreaListFile : kBlockIPListFile;
        SCOPED_TRACE(name);
        const fs::path file = dir / name, target = dir / "shared" / name;
        fs::create_symlink(target, file);
        std::vector<std::string> log;
        TIPAddrFilter f(dir);
        EXPECT_FALSE(ranges ? f.LoadBlockIPAreaList([&log](const std::string& l) { log.push_back(l); })
                            : f.LoadBlockIPList([&log](const std::string& l) { log.push_back(l); }));
        EXPECT_EQ(log, std::vector<std::string> {"无法读取 " + file.string() + "（链接指向的文件不存在），未用于过滤"});
        EXPECT_EQ(ranges ? f.AddRange("1.1.1.1-1.1.1.9") : f.Add(TBlockList::Permanent, "1.1.1.1"),
                  TFilterEdit::SaveFailed);
        EXPECT_EQ(ranges ? f.BlockIPAreaListNotSaved() : f.BlockIPListNotSaved(),
                  "无法读取 " + file.string() + "（链接指向的文件不存在），未保存");
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_FALSE(fs::exists(fs::symlink_status(target)));

        fs::remove(file);
        EXPECT_EQ(ranges ? f.AddRange("2.2.2.1-2.2.2.9") : f.Add(TBlockList::Permanent, "2.2.2.2"), TFilterEdit::Done);
        EXPECT_EQ(File(name), ranges ? "1.1.1.1-1.1.1.9\r\n2.2.2.1-2.2.2.9\r\n" : "1.1.1.1\r\n2.2.2.2\r\n");
        EXPECT_EQ(ranges ? f.BlockIPAreaListNotSaved() : f.BlockIPListNotSaved(), "");
    }
}

// A list file deleted by hand since it was read: the next edit writes the list held whole, its
// lines that are no entry included, with the edit.
TEST_F(IPFilterTest, AnEditOfAListDeletedSinceItWasReadWritesTheListHeld)
{
    for (const bool ranges : {false, true}) {
        const std::string_view name = ranges ? kBlockIPAreaListFile : kBlockIPListFile;
        SCOPED_TRACE(name);
        const std::string held = ranges ? "1.1.1.1-1.1.1.9\r\n# note\r\n" : "1.1.1.1\r\n# note\r\n";
        fixtures::WriteBytes(dir / name, held);
        TIPAddrFilter f(dir);
        ASSERT_TRUE(ranges ? f.LoadBlockIPAreaList() : f.LoadBlockIPList());
        fs::remove(dir / name);
        EXPECT_EQ(ranges ? f.AddRange("2.2.2.1-2.2.2.9") : f.Add(TBlockList::Permanent, "2.2.2.2"), TFilterEdit::Done);
        EXPECT_EQ(File(name), held + (ranges ? "2.2.2.1-2.2.2.9\r\n" : "2.2.2.2\r\n"));
        EXPECT_TRUE(f.IsBlockedIP("1.1.1.1"));
    }
}

TEST_F(IPFilterTest, SaveFailureIsReported)
{
    TIPAddrFilter f(dir / "missing-folder");
    EXPECT_EQ(f.Add(TBlockList::Permanent, "1.2.3.4"), TFilterEdit::SaveFailed);
    EXPECT_TRUE(f.IsBlockedIP("1.2.3.4")); // in force all the same
    EXPECT_EQ(f.Add(TBlockList::Temporary, "1.2.3.5"), TFilterEdit::Done);
}

TEST_F(IPFilterTest, RequestsReadWhileTheListsChange)
{
    TIPAddrFilter f(dir);
    f.Add(TBlockList::Permanent, "9.9.9.9");
    std::atomic<bool> done {false};
    std::atomic<int> wrong {0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!done.load())
                if (!f.IsBlockedIP("9.9.9.9") || f.IsBlockedIP("8.8.8.8"))
                    ++wrong;
        });
    for (int i = 0; i < 200; ++i) {
        f.Add(TBlockList::Temporary, "7.7.7." + std::to_string(i));
        f.AddRange("6.0.0." + std::to_string(i) + "-6.0.1." + std::to_string(i));
    }
    f.Clear(TBlockList::Temporary);
    done = true;
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(wrong.load(), 0);
}
