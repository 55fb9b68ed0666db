#include "common/atomic_file.h"
#include "common/byte_io.h"
#include "common/digests.h"
#include "common/disk_copy.h"
#include "common/paths.h"
#include "common/read_only_file.h"
#include "common/text_codec.h"
#include "common/text_lines.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/killed_save.h"

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace common;

TEST(TextCodec, GbkRoundTripKeepsChineseAndEuro)
{
    const std::string utf8 = "登录器 €5 abc";
    std::string gbk = Utf8ToGbk(utf8);
    EXPECT_EQ(gbk, std::string("\xB5\xC7\xC2\xBC\xC6\xF7 \x80"
                               "5 abc"));
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(TextCodec, UnmappableCharactersBecomeQuestionMarksAndStrayBytesSurvive)
{
    // U+1F600 has no GBK form; malformed UTF-8 is no character either.
    EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80z"), "a?z");
    EXPECT_EQ(Utf8ToGbk("x\xFFy"), "x?y");
    // A lone lead byte and 0xFF are no GBK characters: carried as escapes, written back as they were.
    EXPECT_EQ(GbkToUtf8("ab\xB5"), "ab\xED\xB2\xB5");
    EXPECT_EQ(Utf8ToGbk(GbkToUtf8("ab\xB5")), "ab\xB5");
    EXPECT_EQ(GbkToUtf8("\xFF\xB5\xC7"), "\xED\xB3\xBF登");
    // The same in UTF-8 files, and lone surrogates in UTF-16 files.
    EXPECT_EQ(DecodeText("a\xE7\x99", TextEncoding::Utf8), "a\xED\xB3\xA7\xED\xB2\x99");
    EXPECT_EQ(EncodeText(DecodeText("a\xE7\x99", TextEncoding::Utf8), TextEncoding::Utf8), "a\xE7\x99");
    const std::string lone("\x00\xD8\x41\x00", 4);
    EXPECT_EQ(EncodeText(DecodeText(lone, TextEncoding::Utf16LeBom), TextEncoding::Utf16LeBom), lone);
    EXPECT_EQ(Utf16LeToUtf8(lone), "?A");
}

TEST(TextCodec, ByteOrderMarksDecide)
{
    struct Case {
        std::string bytes;
        std::string utf8;
        TextEncoding enc;
    };
    const Case cases[] = {
        {"\xB5\xC7", "登", TextEncoding::Gbk},
        {"\xEF\xBB\xBF\xE7\x99\xBB", "登", TextEncoding::Utf8Bom},
        {std::string("\xFF\xFE\x7B\x76", 4), "登", TextEncoding::Utf16LeBom},
        {std::string("\xFE\xFF\x76\x7B", 4), "登", TextEncoding::Utf16BeBom},
        {"\xE7\x99\xBB", "登", TextEncoding::Utf8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DetectEncoding(c.bytes), c.enc);
        EXPECT_EQ(DecodeTextBytes(c.bytes), c.utf8);
        EXPECT_EQ(EncodeTextBytes(c.utf8, c.enc), c.bytes);
        // Without the mark: the text alone in that encoding.
        const std::size_t mark = ByteOrderMark(c.enc).size();
        EXPECT_EQ(c.bytes.substr(0, mark), ByteOrderMark(c.enc));
        EXPECT_EQ(EncodeText(c.utf8, c.enc), c.bytes.substr(mark));
        EXPECT_EQ(DecodeText(c.bytes.substr(mark), c.enc), c.utf8);
    }
    EXPECT_EQ(ByteOrderMark(TextEncoding::Gbk), "");
    EXPECT_EQ(DetectEncoding("\xEF\xBB"), TextEncoding::Gbk); // a cut mark is no mark
}

TEST(TextCodec, UnmarkedTextIsUtf8OnlyWhenItReadsBetterThanGbk)
{
    struct Case {
        std::string bytes;
        TextEncoding enc;
    };
    const Case cases[] = {
        {"", TextEncoding::Gbk},
        {"[Setup]\r\nPort=8800\r\n", TextEncoding::Gbk}, // plain ASCII keeps the game's code page
        {"Title=\xE7\x83\xAD\xE8\xA1\x80\r\n", TextEncoding::Utf8}, // 热血
        {"Title=\xC8\xC8\xD1\xAA\r\n", TextEncoding::Gbk}, // 热血 in GBK
        {"\xB5\xC7\xC2\xBC", TextEncoding::Gbk}, // 登录 in GBK
        {"a\xE7\x99", TextEncoding::Gbk}, // cut sequence
        {"\xC0\xAF", TextEncoding::Gbk}, // overlong "/"
        {"\xE0\x80\xAF", TextEncoding::Gbk}, // overlong, three bytes
        {"\xED\xA0\x80", TextEncoding::Gbk}, // surrogate
        {"\xF4\x90\x80\x80", TextEncoding::Gbk}, // above U+10FFFF
        {"\xF0\x9F\x98\x80", TextEncoding::Utf8}, // U+1F600
        {"\xC2\x80", TextEncoding::Gbk}, // two-byte forms only: a GBK pair is as likely
        {"Title=\xD1\xAA\r\n", TextEncoding::Gbk}, // 血 in GBK, well-formed UTF-8
        {"\xE7\x83\xAD\xC2\xB7", TextEncoding::Utf8}, // 热· : a two-byte sign beside Chinese
        {"K=\xC3\x97\xE7\x83\xAD", TextEncoding::Utf8}, // ×热
        {"K=\xEC\xB6\x95\x72\r\n", TextEncoding::Gbk}, // 於時 in GBK: Hangul in UTF-8
        {"K=" + Utf8ToGbk("閱沒") + "\r\n", TextEncoding::Gbk}, // in UTF-8 one ideograph and a letter
        {"K=\xE4\xB9\x83\xE7\xBA\xBD\r\n", TextEncoding::Utf8}, // 乃纽; also 涔冪航 in GBK
        {"K=\xEA\xB0\x80\xE7\x83\xAD\r\n", TextEncoding::Gbk}, // Hangul is no block of ours
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectEncoding(c.bytes), c.enc) << c.bytes;
}

TEST(TextCodec, GbkPrefixNeverSplitsACharacter)
{
    const std::string gbk = "a\xB5\xC7\xC2\xBC"; // a登录
    EXPECT_EQ(GbkPrefixLength(gbk, 0), 0u);
    EXPECT_EQ(GbkPrefixLength(gbk, 2), 1u);
    EXPECT_EQ(GbkPrefixLength(gbk, 3), 3u);
    EXPECT_EQ(GbkPrefixLength(gbk, 4), 3u);
    EXPECT_EQ(GbkPrefixLength(gbk, 99), 5u);
}

TEST(ByteIo, LittleEndianFieldsAtOffsets)
{
    ByteWriter w(16);
    w.U16At(0, 0x1234);
    w.I32At(2, -2);
    w.U64At(6, 0x0102030405060708ull);
    ByteReader r(w.Buffer());
    EXPECT_EQ(w.Buffer()[0], 0x34);
    EXPECT_EQ(r.U16At(0), 0x1234);
    EXPECT_EQ(r.I32At(2), -2);
    EXPECT_EQ(r.U64At(6), 0x0102030405060708ull);
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(r.U32At(14), 0u); // crosses the end
    EXPECT_TRUE(r.Failed());
}

TEST(ByteIo, ByteArraysAtOffsets)
{
    ByteWriter w;
    w.BytesAt(2, std::array<uint8_t, 3> {7, 8, 9});
    EXPECT_EQ(w.Buffer(), (std::vector<uint8_t> {0, 0, 7, 8, 9}));
    ByteReader r(w.Buffer());
    std::array<uint8_t, 3> a {1, 1, 1};
    r.CopyAt(1, a);
    EXPECT_EQ(a, (std::array<uint8_t, 3> {0, 7, 8}));
    EXPECT_FALSE(r.Failed());
    // Past the end: the bytes that are there, zeros for the rest, and a failure.
    r.CopyAt(3, a);
    EXPECT_EQ(a, (std::array<uint8_t, 3> {8, 9, 0}));
    EXPECT_TRUE(r.Failed());
    ByteReader far(w.Buffer());
    a = {1, 1, 1};
    far.CopyAt(99, a);
    EXPECT_EQ(a, (std::array<uint8_t, 3> {0, 0, 0}));
    EXPECT_TRUE(far.Failed());
}

TEST(ByteIo, ShortStringsAreCutAndClamped)
{
    ByteWriter w(8);
    w.ShortStringAt(0, 4, "a\xB5\xC7\xC2\xBC"); // GBK: cut before the second character
    EXPECT_EQ(w.Buffer()[0], 3);
    ByteReader r(w.Buffer());
    EXPECT_EQ(r.ShortStringAt(0, 4), "a\xB5\xC7");

    std::vector<uint8_t> bad = {200, 'x', 'y', 'z'};
    ByteReader rb(bad);
    EXPECT_EQ(rb.ShortStringAt(0, 3), "xyz");
    EXPECT_FALSE(rb.Failed());
}

TEST(ByteIo, SequentialReadsStopAtTheEnd)
{
    const std::string data("\x01\x02\x03", 3);
    ByteReader r(data);
    EXPECT_EQ(r.U16(), 0x0201);
    EXPECT_EQ(r.U16(), 0);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(Paths, ResolvesEachComponentIgnoringCase)
{
    fs::path d = fixtures::FreshTempDir("paths");
    fixtures::WriteBytes(d / "Data" / "Sub" / "Prguse.WZL", "x");
    auto found = FindExisting(d, "data\\SUB\\prguse.wzl");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, d / "Data" / "Sub" / "Prguse.WZL");
    EXPECT_EQ(FindExisting(d, ".\\Data\\Sub\\Prguse.wzl"), d / "Data" / "Sub" / "Prguse.WZL");
    EXPECT_FALSE(FindExisting(d, "data\\missing\\x"));
    EXPECT_EQ(ResolvePath(d, "DATA\\new\\f.txt"), d / "Data" / "new" / "f.txt");
    fs::remove_all(d);
}

// A named pipe where a user's file is expected: every reader refuses it at once (a blocking open
// would wait for a writer for ever), and the readers that say why give the one reason.
TEST(Paths, ReadersRefuseANamedPipeWithoutWaiting)
{
    const fs::path dir = fixtures::FreshTempDir("fifo-readers");
    const fs::path fifo = dir / "list.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A reader that waits after all is freed by a late writer, and the test fails instead of hanging.
    std::atomic<bool> done {false}, rescued {false};
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !done.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        while (!done.load()) {
            rescued = true;
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    EXPECT_EQ(ReadWholeFile(fifo), std::nullopt);
    std::string error;
    EXPECT_EQ(ReadTextLines(fifo, &error), std::nullopt);
    EXPECT_NE(error.find(kNotARegularFile), std::string::npos) << error;
    std::string reason;
    EXPECT_EQ(ReadWholeFileWithReason(fifo, 1024, &reason), std::nullopt);
    EXPECT_EQ(reason, kNotARegularFile);
    EXPECT_EQ(FileMD5Hex(fifo), "");
    done = true;
    watchdog.join();
    EXPECT_FALSE(rescued.load());
    fs::remove_all(dir);
}

TEST(AtomicFile, ReplacesContentsAndSetsPrivateMode)
{
    fs::path d = fixtures::FreshTempDir("atomic");
    fs::path f = d / "Config.ini";
    ASSERT_TRUE(SaveFileAtomic(f, "one", FileAccess::Private));
    ASSERT_TRUE(SaveFileAtomic(f, "two", FileAccess::Private));
    EXPECT_EQ(ReadWholeFile(f), "two");
    struct stat st {};
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1);

    std::string err;
    EXPECT_FALSE(SaveFileAtomic(d / "no-such-folder" / "x", "y", FileAccess::Normal, &err));
    EXPECT_FALSE(err.empty());
    fs::remove_all(d);
}

TEST(DiskCopy, TellsAFileChangedBySomeoneElseFromOneAsLastSeen)
{
    fs::path d = fixtures::FreshTempDir("diskcopy");
    fs::path f = d / "BlockIPList.txt";
    TDiskCopy copy;
    EXPECT_FALSE(copy.ChangedOnDisk(f)) << "no file and nothing seen";
    fixtures::WriteBytes(f, "10.0.0.1\r\n");
    EXPECT_TRUE(copy.ChangedOnDisk(f)) << "a file appeared before anything was read";

    copy.Seen("10.0.0.1\r\n");
    EXPECT_FALSE(copy.ChangedOnDisk(f));
    ASSERT_TRUE(SaveFileAtomic(f, "10.0.0.1\r\n")); // rewritten with the same bytes
    EXPECT_FALSE(copy.ChangedOnDisk(f));
    fixtures::WriteBytes(f, "10.0.0.1\r\n10.0.0.2\r\n"); // an editor's line added
    EXPECT_TRUE(copy.ChangedOnDisk(f));
    copy.Seen("10.0.0.1\r\n");
    fixtures::WriteBytes(f, "10.0.0.2\r\n"); // same size, other bytes
    EXPECT_TRUE(copy.ChangedOnDisk(f));

    fs::remove(f);
    EXPECT_TRUE(copy.ChangedOnDisk(f)) << "deleted since it was read";
    copy.SeenMissing();
    EXPECT_FALSE(copy.ChangedOnDisk(f));
    fs::create_directory(f);
    EXPECT_TRUE(copy.ChangedOnDisk(f)) << "a folder now stands at the name";
    fs::remove_all(d);
}

TEST(AtomicFile, SeveralFilesAreSavedAllOrNone)
{
    fs::path d = fixtures::FreshTempDir("atomic-set");
    ASSERT_TRUE(SaveFilesAtomic({{d / "a.exe", "A"}, {d / "a.dat", "B"}}));
    EXPECT_EQ(ReadWholeFile(d / "a.exe"), "A");
    EXPECT_EQ(ReadWholeFile(d / "a.dat"), "B");

    // A folder at the second name: the first file keeps its old contents and nothing else stays.
    fs::remove(d / "a.dat");
    fs::create_directory(d / "a.dat");
    std::string err;
    EXPECT_FALSE(SaveFilesAtomic({{d / "a.exe", "new"}, {d / "a.dat", "new"}}, FileAccess::Normal, &err));
    EXPECT_NE(err.find("a.dat"), std::string::npos) << err;
    EXPECT_EQ(ReadWholeFile(d / "a.exe"), "A");
    EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 2);

    // The second file cannot be written: the first is not renamed into place either.
    EXPECT_FALSE(SaveFilesAtomic({{d / "a.exe", "new"}, {d / "missing" / "b", "new"}}, FileAccess::Normal, &err));
    EXPECT_EQ(ReadWholeFile(d / "a.exe"), "A");
    EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 2);
    fs::remove_all(d);
}

TEST(AtomicFile, StaleTempFilesGoAtTheNextSaveOrStart)
{
    fs::path d = fixtures::FreshTempDir("atomic-stale");
    const fs::path f = d / "周年新界面.JUI";
    // A save of another process still running holds its file locked.
    const fs::path running = LeaveSaveTempForTest(f, "being written");
    ASSERT_FALSE(running.empty());
    const int held = open(running.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // Names that only look alike are not a save's, even in the same form (an operator's copies), nor
    // is the temporary file of a save of another file.
    const fs::path another = LeaveSaveTempForTest(d / "other", "x");
    std::set<std::string> others = {".周年新界面.JUI.backup",      ".周年新界面.JUI.save-toolong",
                                    ".周年新界面.JUI.save-backup", ".周年新界面.JUI.save-123456",
                                    "周年新界面.JUI.save-a1B2c3",  another.filename().string()};
    for (const std::string& name : others)
        fixtures::WriteBytes(d / name, "x");

    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart);
        const fs::path stale = LeaveSaveTempForTest(f, "left by a killed save");
        ASSERT_TRUE(fs::exists(stale));
        if (atStart)
            RemoveStaleSaveTemps(f);
        else
            ASSERT_TRUE(SaveFileAtomic(f, "layout"));
        std::set<std::string> expected = others;
        expected.insert(running.filename().string());
        if (!atStart)
            expected.insert(f.filename().string());
        EXPECT_EQ(fixtures::NamesIn(d), expected);
    }
    close(held);
    fs::remove_all(d);
}

// A save of two files killed at each step, in a child process; then the reader's start-up.
TEST(AtomicFile, APairKilledBetweenItsRenamesIsCompletedOrUndoneWhole)
{
    const struct {
        SaveStep step;
        std::size_t renamed;
        bool newPair; // what the reader finds afterwards
    } cases[] = {
        {SaveStep::TempsWritten, 0, false},
        {SaveStep::JournalWritten, 0, true},
        {SaveStep::Renamed, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step) * 10 + static_cast<int>(c.renamed));
        fs::path d = fixtures::FreshTempDir("atomic-pair-kill");
        const fs::path list = d / "GameList.txt", settings = d / "GameSettings.txt";
        ASSERT_TRUE(SaveFilesAtomic({{list, "old list"}, {settings, "old settings"}}));
        ASSERT_TRUE(fixtures::KillSaveAt({{list, "new list"}, {settings, "new settings"}}, c.step, c.renamed));
        if (c.renamed == 1) {
            // What the kill left: one file new, the other old.
            EXPECT_EQ(ReadWholeFile(list), "new list");
            EXPECT_EQ(ReadWholeFile(settings), "old settings");
        }

        // The reader clears up the file it reads before reading it.
        RemoveStaleSaveTemps(settings);
        EXPECT_EQ(ReadWholeFile(list), c.newPair ? "new list" : "old list");
        EXPECT_EQ(ReadWholeFile(settings), c.newPair ? "new settings" : "old settings");
        RemoveStaleSaveTemps(list);
        EXPECT_EQ(fixtures::NamesIn(d), (std::set<std::string> {"GameList.txt", "GameSettings.txt"}));

        // A further save works as usual.
        ASSERT_TRUE(SaveFilesAtomic({{list, "third list"}, {settings, "third settings"}}));
        EXPECT_EQ(ReadWholeFile(settings), "third settings");
        EXPECT_EQ(fixtures::NamesIn(d), (std::set<std::string> {"GameList.txt", "GameSettings.txt"}));
        fs::remove_all(d);
    }
}
