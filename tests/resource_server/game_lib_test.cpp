/*
 * Tests TGameLib, the background loader that reads the listed client files into a TResourceStore
 * and publishes it as a shared snapshot. LoaderFixture builds a small client folder with one
 * package of two images, five maps and one wav. It routes the loader's log through OnLog, which
 * can block the loader thread at a chosen line until the test releases it. That hold lets tests
 * call Clear or Stop in the middle of a load and check what a cancelled or failed load leaves
 * published, while snapshots taken earlier stay whole. The last test reads snapshots from four
 * threads across repeated clear and load rounds.
 */
#include "resource_server/game_lib.h"

#include "common/zlib_util.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/jpk_writer.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace microdepot;
using namespace std::chrono_literals;

namespace {

constexpr auto kBound = 60s; // generous: the sanitizer builds are slow

// A loader over a small client folder; its log can hold the loader at one line.
struct LoaderFixture : ::testing::Test {
    fs::path root;
    TResourceLists lists;
    std::mutex m;
    std::vector<std::string> logs;
    std::string holdAt; // a log line starting with this holds the loader once
    // Set on the loader thread when it reaches holdAt; the test waits on its future.
    std::promise<void> reached;
    // Set by the test to let the held loader continue; it is shared so OnLog can wait on it from
    // the loader thread.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::unique_ptr<TGameLib> lib;

    void SetUp() override
    {
        root = fixtures::FreshTempDir(std::string("md-loader-") +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fixtures::JpkPackage pkg;
        pkg.Password = "pw";
        fixtures::JpkImage img;
        img.Zip = false;
        img.Width = 1;
        img.Height = 1;
        img.Pixels = "abcd";
        pkg.Images = {img, img};
        fixtures::WriteJpk(root / "Data" / "P.jpk", pkg);
        // Each package is listed with its password.
        lists.Jpk = {{(root / "Data" / "P.jpk").string(), "pw"}};
        for (int i = 0; i < 5; ++i) {
            fs::path p = root / "Map" / (std::to_string(i) + ".map");
            // Map i holds 1000+i copies of the letter 'a'+i, so 4.map is 1004 'e' bytes, which
            // lets a test check contents after inflating.
            fixtures::WriteBytes(p, std::string(1000 + i, static_cast<char>('a' + i)));
            lists.Map.push_back(p.string());
        }
        fixtures::WriteBytes(root / "Wav" / "0.wav", "RIFF....");
        lists.Wav = {(root / "Wav" / "0.wav").string()};

        TGameLib::TOptions o;
        // These options read the fixture's fields through callbacks, so a test may change lists
        // after SetUp and before RequestLoad.
        o.Lists = [this] { return lists; };
        o.SearchDir = [this] { return root.string(); };
        o.Log = [this](const std::string& s) { OnLog(s); };
        lib = std::make_unique<TGameLib>(o);
    }
    void TearDown() override
    {
        lib.reset();
        fs::remove_all(root); // the fresh folder this test made, nothing above it
    }

    void OnLog(const std::string& s)
    {
        // The lock is released before waiting, so Logged and HoldAt on the test thread do not
        // block while the loader is held.
        bool hold = false;
        {
            std::lock_guard g(m);
            logs.push_back(s);
            // An rfind at position 0 matches only at the start, which makes this a prefix test;
            // clearing holdAt makes the hold happen at most once.
            if (!holdAt.empty() && s.rfind(holdAt, 0) == 0) {
                holdAt.clear();
                hold = true;
            }
        }
        if (hold) {
            reached.set_value();
            released.wait();
        }
    }
    bool Logged(const std::string& s)
    {
        std::lock_guard g(m);
        return std::find(logs.begin(), logs.end(), s) != logs.end();
    }
    void HoldAt(std::string prefix)
    {
        std::lock_guard g(m);
        holdAt = std::move(prefix);
    }
    // Labels shown so far, the last one.
    std::string LastLabel()
    {
        std::string last;
        // Drains every queued label and keeps the newest; returns an empty string when none were
        // queued.
        while (auto l = lib->TakeLoadLabel())
            last = *l;
        return last;
    }
};

} // namespace

TEST_F(LoaderFixture, LoadPublishesACompleteStore)
{
    EXPECT_EQ(lib->Snapshot()->LibCount(), 0u);
    lib->Start();
    lib->RequestLoad();
    ASSERT_TRUE(lib->WaitIdle(kBound));
    EXPECT_TRUE(lib->Loaded());
    TResourceSnapshot s = lib->Snapshot();
    EXPECT_EQ(s->LibCount(), 1u);
    EXPECT_EQ(s->MapCount(), 5u);
    EXPECT_EQ(s->WavCount(), 1u);
    EXPECT_EQ(lib->LoadedBytes(), s->LoadedBytes());
    EXPECT_GT(s->LoadedBytes(), 0);
    EXPECT_EQ(LastLabel(), "微端资源加载完毕！");
    EXPECT_EQ(lib->TakeLoadLabel(), std::nullopt);
    // The index table starts with the package's lowercased path relative to the search folder,
    // with backslashes and a trailing bar.
    EXPECT_EQ(s->IndexesTables().substr(0, 12), "\\data\\p.jpk|");

    // Clear empties the store; requests that hold the old snapshot keep it whole.
    lib->Clear();
    EXPECT_FALSE(lib->Loaded());
    EXPECT_EQ(lib->LoadedBytes(), 0);
    EXPECT_EQ(lib->Snapshot()->MapCount(), 0u);
    EXPECT_EQ(lib->Snapshot()->IndexesTables(), "");
    EXPECT_EQ(s->MapCount(), 5u);
    // Map buffers are stored compressed; inflating with a 2000-byte bound gives back 4.map's 1004
    // 'e' bytes.
    EXPECT_EQ(common::ZlibInflate(s->GetMapBuff("\\map\\4.map"), 2000), std::string(1004, 'e'));
}

TEST_F(LoaderFixture, UnloadDuringALoadCancelsIt)
{
    HoldAt("准备加载 Map 资源");
    lib->Start();
    lib->RequestLoad();
    // The loader thread is now blocked inside OnLog at the Map stage.
    ASSERT_EQ(reached.get_future().wait_for(kBound), std::future_status::ready);

    lib->Clear(); // does not wait for the loader, which is held
    EXPECT_EQ(lib->Snapshot()->LibCount(), 0u);
    EXPECT_FALSE(lib->Loaded());
    // Lets the loader resume; it has to notice the cancellation before loading any map.
    release.set_value();
    ASSERT_TRUE(lib->WaitIdle(kBound));

    // The cancelled load published nothing and loaded no further entry.
    EXPECT_EQ(lib->Snapshot()->LibCount(), 0u);
    EXPECT_EQ(lib->Snapshot()->MapCount(), 0u);
    EXPECT_FALSE(lib->Loaded());
    EXPECT_FALSE(Logged("Map 资源全部加载完成!"));
    EXPECT_NE(LastLabel(), "微端资源加载完毕！");

    // The next load runs whole.
    lib->RequestLoad();
    ASSERT_TRUE(lib->WaitIdle(kBound));
    EXPECT_TRUE(lib->Loaded());
    EXPECT_EQ(lib->Snapshot()->MapCount(), 5u);
}

TEST_F(LoaderFixture, StopCancelsARunningLoad)
{
    HoldAt("准备加载 Map 资源");
    lib->Start();
    lib->RequestLoad();
    ASSERT_EQ(reached.get_future().wait_for(kBound), std::future_status::ready);

    // Stop runs on its own thread because it may wait for the held loader, which only returns once
    // release is set below.
    std::thread stopper([&] { lib->Stop(); });
    // WaitIdle answers at once when the loader is stopping: then the cancellation is set.
    auto until = std::chrono::steady_clock::now() + kBound;
    // Spins, bounded by kBound, until WaitIdle reports true, so release happens only after Stop
    // has set the cancellation.
    while (!lib->WaitIdle(1ms) && std::chrono::steady_clock::now() < until) {}
    release.set_value();
    stopper.join();
    EXPECT_FALSE(Logged("Map 资源全部加载完成!"));
    EXPECT_FALSE(lib->Loaded());
    EXPECT_EQ(lib->Snapshot()->MapCount(), 0u);
}

TEST_F(LoaderFixture, AnUnreadableFileEndsTheLoadWithWhatWasLoaded)
{
    // Inserted second, after 0.map, so exactly one map is loaded before the failure.
    lists.Map.insert(lists.Map.begin() + 1, "/proc/self/mem"); // a regular file whose first read fails
    lib->Start();
    lib->RequestLoad();
    ASSERT_TRUE(lib->WaitIdle(kBound));
    // The failure is logged once, with the path and the system error text.
    EXPECT_TRUE(Logged("[Exception] TGameLib::Execute Error Cannot read file \"/proc/self/mem\": Input/output error"));
    EXPECT_FALSE(Logged("Map 资源全部加载完成!"));
    EXPECT_FALSE(lib->Loaded());
    TResourceSnapshot s = lib->Snapshot();
    EXPECT_EQ(s->LibCount(), 1u);
    EXPECT_EQ(s->MapCount(), 1u);
    EXPECT_NE(LastLabel(), "微端资源加载完毕！");
}

TEST_F(LoaderFixture, ALibraryCutWhileServedIsNamedOnce)
{
    lib->Start();
    lib->RequestLoad();
    ASSERT_TRUE(lib->WaitIdle(kBound));
    TResourceSnapshot s = lib->Snapshot();
    ASSERT_FALSE(s->GetDataImageBuff("\\data\\p.jpk", "1").empty());
    const fs::path file = root / "Data" / "P.jpk";
    auto named = [&] {
        std::lock_guard g(m);
        return std::count_if(logs.begin(), logs.end(),
                             [&](const std::string& l) { return l.find(file.string()) != std::string::npos; });
    };
    const auto before = named(); // the load's own lines
    // First cuts the package to half its size, then to zero; every image request must then return
    // empty rather than a partial buffer.
    for (const std::uintmax_t size : {fs::file_size(file) / 2, std::uintmax_t {0}}) {
        fs::resize_file(file, size);
        for (const char* name : {"0", "1", "0"})
            EXPECT_EQ(s->GetDataImageBuff("\\data\\p.jpk", name), "") << size << " " << name;
    }
    // Across the six failing reads (two sizes times three names), only one new log line names the
    // file.
    EXPECT_EQ(named(), before + 1);
    EXPECT_TRUE(Logged("资源文件无法读取（已损坏或被改动），请重新加载：" + file.string()));
}

TEST_F(LoaderFixture, RequestsReadSnapshotsWhileLoadsAndUnloadsRun)
{
    lib->Start();
    lib->RequestLoad();
    ASSERT_TRUE(lib->WaitIdle(kBound));
    const std::string image = lib->Snapshot()->GetDataImageBuff("\\data\\p.jpk", "1");
    const std::string map = lib->Snapshot()->GetMapBuff("\\map\\2.map");
    ASSERT_FALSE(image.empty());
    ASSERT_FALSE(map.empty());

    std::atomic<bool> done {false};
    std::atomic<int> mismatches {0}, served {0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!done.load()) {
                TResourceSnapshot s = lib->Snapshot();
                std::string a = s->GetDataImageBuff("\\data\\p.jpk", "1");
                std::string b = s->GetMapBuff("\\map\\2.map");
                // A snapshot is either empty or whole.
                if ((a != image && !a.empty()) || (b != map && !b.empty()) || a.empty() != b.empty())
                    ++mismatches;
                if (!a.empty())
                    ++served;
            }
        });
    }
    // Five rounds of clear then load, each awaited, while the readers run.
    for (int round = 0; round < 5; ++round) {
        lib->Clear();
        lib->RequestLoad();
        ASSERT_TRUE(lib->WaitIdle(kBound));
    }
    done = true;
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(mismatches.load(), 0);
    // At least one read must have landed on a loaded snapshot, or the check above proved nothing.
    EXPECT_GT(served.load(), 0);
    EXPECT_TRUE(lib->Loaded());
}
