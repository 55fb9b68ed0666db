#include "resource_server/logger.h"

#include "common/paths.h"
#include "common/text_codec.h"
#include "tests/fixtures/file_util.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>

namespace fs = std::filesystem;
using namespace microdepot;
using namespace std::chrono_literals;

namespace {

class FakeClock : public TLogClock {
public:
    std::chrono::steady_clock::time_point Now() override
    {
        std::lock_guard g(m);
        return now;
    }
    std::string LocalDate() override
    {
        std::lock_guard g(m);
        return date;
    }
    void Advance(std::chrono::milliseconds d)
    {
        std::lock_guard g(m);
        now += d;
    }
    void SetDate(std::string d)
    {
        std::lock_guard g(m);
        date = std::move(d);
    }

private:
    std::mutex m;
    std::chrono::steady_clock::time_point now {};
    std::string date = "20260105";
};

std::string Contents(const fs::path& p)
{
    return common::ReadWholeFile(p).value_or("<missing>");
}

struct LoggerTest : ::testing::Test {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    fs::path dir;
    void SetUp() override
    {
        dir = fixtures::FreshTempDir(std::string("md-logger-") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(dir); }
};

} // namespace

TEST_F(LoggerTest, LinesAreWrittenFiveSecondsAfterTheLastPass)
{
    TLogger log(clock);
    log.Initialize(dir / "Logs");
    const fs::path file = dir / "Logs" / "error_20260105_001.txt";
    EXPECT_EQ(log.ErrorFile(), file);

    EXPECT_TRUE(log.WriteError("错误格式：/wclientdat/abc/10.0.0.1"));
    EXPECT_TRUE(log.WriteError("b"));
    clock->Advance(4999ms);
    EXPECT_TRUE(log.WriteError("c"));
    log.Poll();
    EXPECT_FALSE(fs::exists(file));

    clock->Advance(1ms);
    log.Poll();
    // GBK bytes, CR LF after each line, one empty line after the pass.
    EXPECT_EQ(Contents(file), "\xB4\xED\xCE\xF3\xB8\xF1\xCA\xBD\xA3\xBA/wclientdat/abc/10.0.0.1\r\nb\r\nc\r\n\r\n");

    // The next pass is five seconds after this one; an empty queue touches no file.
    log.WriteError("d");
    clock->Advance(4s);
    log.Poll();
    EXPECT_EQ(Contents(file).find("d\r\n"), std::string::npos);
    clock->Advance(1s);
    log.Poll();
    EXPECT_NE(Contents(file).find("c\r\n\r\nd\r\n\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "Logs" / "debug_20260105_001.txt"));
}

TEST_F(LoggerTest, QueueHoldsAtMostTwoThousandLines)
{
    TLogger log(clock);
    log.Initialize(dir);
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(log.WriteError("line " + std::to_string(i)));
    EXPECT_FALSE(log.WriteError("dropped"));
    EXPECT_TRUE(log.WriteDebug("the debug queue is its own"));
    log.Flush();
    EXPECT_TRUE(log.WriteError("accepted again"));
    log.Flush();
    std::string text = Contents(log.ErrorFile());
    // The dropped line is counted after the lines that filled the queue.
    EXPECT_NE(text.find("line 1999\r\n" + common::Utf8ToGbk("错误日志队列已满，1 行未写入") +
                        "\r\n\r\naccepted again\r\n\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("dropped"), std::string::npos);
    EXPECT_EQ(Contents(dir / "debug_20260105_001.txt"), "the debug queue is its own\r\n\r\n");
}

TEST_F(LoggerTest, FilesOverFiftyMegabytesAreGivenUp)
{
    // A sparse file one byte over the limit: today's number 001 is full, 002 is next.
    fs::path full = dir / "error_20260105_001.txt";
    {
        std::ofstream(full).put('x');
    }
    fs::resize_file(full, TLogger::kMaxFileBytes + 1);
    fs::path second = dir / "error_20260105_002.txt";
    {
        std::ofstream(second) << "old\r\n";
    }
    fs::resize_file(second, TLogger::kMaxFileBytes - 7); // "abc" CR LF CR LF fills it

    TLogger log(clock);
    log.Initialize(dir);
    EXPECT_EQ(log.ErrorFile(), second);
    EXPECT_EQ(log.NextLogFileName("error"), second);
    EXPECT_EQ(log.NextLogFileName("debug"), dir / "debug_20260105_001.txt");

    // 002 holds exactly the limit after this pass, which is not over it; the next pass passes it.
    log.WriteError("abc");
    log.Flush();
    EXPECT_EQ(TLogger::GetLogFileSize(second), static_cast<int64_t>(TLogger::kMaxFileBytes));
    EXPECT_EQ(log.ErrorFile(), second);
    log.WriteError("x");
    log.Flush();
    EXPECT_EQ(log.ErrorFile(), dir / "error_20260105_003.txt");
    log.WriteError("y");
    log.Flush();
    EXPECT_EQ(Contents(dir / "error_20260105_003.txt"), "y\r\n\r\n");
    EXPECT_EQ(TLogger::GetLogFileSize(dir / "nothing.txt"), -1);
}

TEST_F(LoggerTest, ADayOverItsByteCapCountsLinesAndSaysHowManyWereDropped)
{
    // The day's files already hold 11 bytes (an earlier run); the cap is 40.
    {
        std::ofstream(dir / "error_20260105_001.txt") << "earlier\r\n\r\n";
    }
    TLogger log(clock, 40);
    log.Initialize(dir);
    log.WriteError("0123456789"); // 12 bytes with its line end
    log.WriteError("0123456789"); // 11 + 24 and the group's end: 37 of 40
    log.WriteError("abc"); // would make 42
    log.Flush();
    EXPECT_EQ(Contents(dir / "error_20260105_001.txt"), "earlier\r\n\r\n0123456789\r\n0123456789\r\n\r\n");
    for (int i = 0; i < 5; ++i)
        log.WriteError("more");
    log.Flush();
    // Midnight: the count goes into the full day's file, and the new day starts from nothing.
    clock->SetDate("20260106");
    log.WriteError("new day");
    log.Flush();
    EXPECT_EQ(common::GbkToUtf8(Contents(dir / "error_20260105_001.txt")),
              "earlier\r\n\r\n0123456789\r\n0123456789\r\n\r\n20260105 错误日志已达每日上限 40 字节，其后 6 "
              "行未写入\r\n\r\n");
    EXPECT_EQ(Contents(dir / "error_20260106_001.txt"), "new day\r\n\r\n");

    // Stop reports what the day dropped so far, once.
    for (int i = 0; i < 9; ++i)
        log.WriteError("0123456789");
    log.Stop();
    const std::string today = common::GbkToUtf8(Contents(dir / "error_20260106_001.txt"));
    EXPECT_EQ(today, "new day\r\n\r\n0123456789\r\n0123456789\r\n\r\n"
                     "20260106 错误日志已达每日上限 40 字节，其后 7 行未写入\r\n\r\n");
}

TEST_F(LoggerTest, FileNameFollowsTheDate)
{
    TLogger log(clock);
    log.Initialize(dir);
    log.WriteError("before midnight");
    log.Flush();
    clock->SetDate("20260106");
    log.WriteError("after midnight");
    log.Flush();
    EXPECT_EQ(Contents(dir / "error_20260105_001.txt"), "before midnight\r\n\r\n");
    EXPECT_EQ(Contents(dir / "error_20260106_001.txt"), "after midnight\r\n\r\n");
    EXPECT_EQ(log.ErrorFile(), dir / "error_20260106_001.txt");
}

TEST_F(LoggerTest, FailedWriteIsRetriedAtTheNextPassInOrder)
{
    TLogger log(clock);
    log.Initialize(dir);
    const fs::path file = log.ErrorFile();
    fs::create_directory(file); // a folder where the file should be: the append fails
    log.WriteError("first");
    clock->Advance(5s);
    log.Poll();
    log.WriteError("second");
    clock->Advance(1ms);
    log.Poll(); // not retried before the next pass is due
    fs::remove(file);
    clock->Advance(1ms);
    log.Poll();
    EXPECT_FALSE(fs::exists(file));
    clock->Advance(5s);
    log.Poll();
    EXPECT_EQ(Contents(file), "first\r\n\r\nsecond\r\n\r\n");
}

TEST_F(LoggerTest, AFullDiskIsReportedOnceAndDroppedLinesAreCountedWhenWritingWorksAgain)
{
    TLogger log(clock);
    std::vector<std::string> reports;
    log.SetTroubleReport([&](const std::string& line) { reports.push_back(line); });
    log.Initialize(dir);
    const fs::path file = log.ErrorFile();
    fs::create_symlink("/dev/full", file); // every write: no space left on the device
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 1500; ++i)
            log.WriteError("pass " + std::to_string(pass) + " line " + std::to_string(i));
        log.Flush();
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(file.string()), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(std::strerror(ENOSPC)), std::string::npos) << reports[0];

    fs::remove(file); // space again
    log.Flush();
    const std::string text = Contents(file);
    // The first pass's 1500 lines waited; 2000 more filled the queue and 1000 were refused by it.
    EXPECT_EQ(text.rfind("pass 0 line 0\r\n", 0), 0u);
    EXPECT_NE(text.find("pass 1 line 1499\r\n"), std::string::npos);
    EXPECT_NE(text.find("pass 2 line 499\r\n"), std::string::npos);
    EXPECT_EQ(text.find("pass 2 line 500\r\n"), std::string::npos);
    EXPECT_NE(text.find(common::Utf8ToGbk("错误日志队列已满，1000 行未写入") + "\r\n"), std::string::npos);
    EXPECT_EQ(reports.size(), 1u);

    // A later failure is said again.
    fs::remove(file);
    fs::create_symlink("/dev/full", file);
    log.WriteError("again");
    log.Flush();
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(LoggerTest, AWriteCutShortLeavesNoHalfLine)
{
    TLogger log(clock);
    log.Initialize(dir);
    log.WriteError("first pass");
    log.Flush();
    const fs::path file = log.ErrorFile();
    const auto before = fs::file_size(file);

    // A file size limit just past the current end: the next append stops in mid-line.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = before + 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    log.WriteError("a line longer than the ten bytes left");
    log.Flush();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(fs::file_size(file), before);

    log.Flush();
    EXPECT_EQ(Contents(file), "first pass\r\n\r\na line longer than the ten bytes left\r\n\r\n");
}

TEST_F(LoggerTest, StopWritesWhatIsQueued)
{
    // The system clock: the thread runs for real, and nothing is due when it stops.
    auto log = std::make_unique<TLogger>();
    log->Initialize(dir);
    log->Start();
    log->WriteError("queued just before the end");
    log->WriteDebug("debug too");
    fs::path errorFile = log->ErrorFile(), debugFile = log->DebugFile();
    log->Stop();
    EXPECT_EQ(Contents(errorFile), "queued just before the end\r\n\r\n");
    EXPECT_EQ(Contents(debugFile), "debug too\r\n\r\n");
    log->WriteError("after stop, written by the destructor");
    log.reset();
    EXPECT_NE(Contents(errorFile).find("after stop"), std::string::npos);
}
