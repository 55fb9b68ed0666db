// The main window's downloads against a local update server, reached by the operator's clicks: a
// UI pack that trickles just above the speed floor ends at the time its size allows, one past its
// cap ends at the cap, one under it is written as it arrives (the window's memory does not grow
// with it), a web page or a part of the file in its place is not saved, the commands that wait for
// the version file or the download say so, "停止下载" ends it with nothing written, a sound link
// below 32 KiB a second gets its pack, and what killed downloads left goes at start.
#include "common/atomic_file.h"
#include "common/text_helpers.h"
#include "launcher/constants.h"
#include "launcher/configurator/designer_update.h"
#include "launcher/configurator/ui/new_pc_form.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/ui/click_harness.h"
#include "tests/launcher/ui/sample_site_windows.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The heap counted through the address sanitizer's hooks, in a sanitizer build of either compiler.
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_HOOKS 1
#endif
#endif

#if defined(HEAP_HOOKS)
// The address sanitizer's allocator interface (GCC installs no header for it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <utility>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

using namespace clicks;
using testsupport::Delivery;
using testsupport::Route;

const std::string kPackPath = "/tools/GUI/SolePC/NewopUI-sample.Jpk";

// A package header under the default package password, as a real UI pack begins.
std::string PackHead()
{
    fixtures::JpkPackage pkg;
    pkg.Password = std::string(kDefaultPackagePassword);
    fixtures::JpkImage image;
    image.Width = 2;
    image.Height = 2;
    image.Pixels.assign(2 * 2 * 4, '\x7F');
    image.Path = "ui\\0.png";
    pkg.Images.push_back(image);
    return fixtures::BuildJpk(pkg).Bytes;
}

// The files of the program folder whose names begin with `prefix` (temporary files included).
std::vector<std::string> FilesStartingWith(const fs::path& dir, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 || name.rfind("." + prefix, 0) == 0)
            out.push_back(name);
    }
    return out;
}

#if defined(HEAP_HOOKS)
// The most bytes the heap held at once since Start(): every allocation and release of every thread
// counted as it happens (the sanitizer's hooks), so that nothing between two samples is missed and
// memory the allocator keeps after a release (its quarantine) is not counted.
class LiveHeapPeak {
public:
    static bool Start()
    {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&Allocated, &Released) != 0;
        live_.store(0);
        peak_.store(0);
        on_.store(installed);
        return installed;
    }
    static std::int64_t Stop()
    {
        on_.store(false);
        return peak_.load();
    }

private:
    static void Allocated(const volatile void*, std::size_t size)
    {
        if (!on_.load(std::memory_order_relaxed))
            return;
        const std::int64_t now = live_.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
        for (std::int64_t peak = peak_.load(); now > peak && !peak_.compare_exchange_weak(peak, now);) {}
    }
    static void Released(const volatile void* p)
    {
        if (on_.load(std::memory_order_relaxed))
            live_.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(p)));
    }
    static inline std::atomic<bool> on_ {false};
    static inline std::atomic<std::int64_t> live_ {0};
    static inline std::atomic<std::int64_t> peak_ {0};
};

// How much the memory that a download could fill grew from Start() to Stop(): the bytes the heap
// held (the resident size here also holds what the sanitizer keeps of released memory).
class MemoryGrowth {
public:
    void Start() { ASSERT_TRUE(LiveHeapPeak::Start()); }
    void Sample() {}
    std::uint64_t Stop()
    {
        grown_ = static_cast<std::uint64_t>(std::max<std::int64_t>(0, LiveHeapPeak::Stop()));
        return grown_;
    }
    std::string What() const { return "the heap held up to " + std::to_string(grown_) + " bytes more"; }

private:
    std::uint64_t grown_ = 0;
};
#else
// Resident and peak resident memory of this process, in bytes, and the reset of the peak.
std::uint64_t StatusBytes(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stoull(line.substr(std::string(key).size())) * 1024;
    return 0;
}
bool ResetPeakResident()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

// How much the memory that a download could fill grew from Start() to Stop(): the resident size,
// sampled and, where the kernel allows, its peak.
class MemoryGrowth {
public:
    void Start()
    {
        peakReset_ = ResetPeakResident();
        before_ = peak_ = StatusBytes("VmRSS:");
        ASSERT_GT(before_, 0u);
    }
    void Sample() { peak_ = std::max(peak_, StatusBytes("VmRSS:")); }
    std::uint64_t Stop()
    {
        Sample();
        if (peakReset_)
            peak_ = std::max(peak_, StatusBytes("VmHWM:"));
        return peak_ - before_;
    }
    std::string What() const { return "peak " + std::to_string(peak_) + " before " + std::to_string(before_); }

private:
    bool peakReset_ = false;
    std::uint64_t before_ = 0, peak_ = 0;
};
#endif

class DownloadLimits : public testsupport::SampleSiteWindows {
protected:
    void SetUp() override
    {
        StartSite("download_limits");
        fixtures::WriteBytes(dir_ / "Config.ini", "[Setup]\r\nUpdateBaseUrl=" + server_.Url("") + "\r\n");
    }
    static QString Status(TNewPCForm& form) { return Find<QLabel>(form, "StatusPane")->text(); }
    // The list-cache servers on (where nothing listens), saved: "通知缓存服务器同步列表" may start.
    void SaveListCacheOn()
    {
        const std::string server = "127.0.0.1:" + std::to_string(testsupport::ClosedPort());
        fixtures::WriteBytes(dir_ / "Config.ini", "[Setup]\r\nUpdateBaseUrl=" + server_.Url("") + "\r\nFun5=1\r\n" +
                                                      "GameListCross1=" + server + "\r\nGameListCross2=" + server +
                                                      "\r\n");
    }
    // The UI pack's download, started by the label; waits until the pack itself is arriving.
    void StartPackDownload(TNewPCForm& form)
    {
        ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&form));
        ASSERT_TRUE(WaitUntil([&] { return Status(form).contains("(NewopUI.Jpk)"); })) << Status(form).toStdString();
    }
    // Each command of the window that has to wait while it is busy, as the operator gives it.
    static std::vector<std::pair<const char*, std::function<void()>>> WindowCommands(TNewPCForm& form)
    {
        QLabel* label = UiPackLabel(&form);
        EXPECT_NE(label, nullptr);
        return {
            {"生成登录器", [&form] { Click(Find<QPushButton>(form, "ButtonLaunchSmith")); }},
            {"客户端GUI编辑", [&form] { Click(Find<QPushButton>(form, "ButtonGUIEditor")); }},
            {"通知缓存服务器同步列表", [&form] { Click(Find<QPushButton>(form, "ButtonCrossSync")); }},
            {"必备补丁名称：",
             [label] { QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(6, label->height() / 2)); }},
        };
    }
    // The box that reports the pack that was not kept.
    std::string ReportOfTheRun(TNewPCForm& form)
    {
        ModalWatch report;
        EXPECT_TRUE(WaitUntil([&] { return report.Seen(); })) << Status(form).toStdString();
        return report.Result().text.toStdString();
    }
};

// A pack trickled at about 100 bytes a second passes a floor of 20 bytes a second, but its 3,000
// bytes are allowed 1 s plus 3 s at 1,000 bytes a second: the download ends there, named so.
TEST_F(DownloadLimits, APackTrickledJustAboveTheFloorEndsAtTheTimeItsSizeAllows)
{
    THttpTimeouts t;
    t.nConnectMs = 10000;
    t.nLowSpeedBytes = 20;
    t.nLowSpeedSeconds = 3;
    t.nDownloadGraceMs = 1000;
    t.nDownloadAverageBytes = 1000;
    server_.Set(kPackPath,
                Route(200, PackHead() + std::string(3000, 'p'), Delivery::Trickle, std::chrono::milliseconds(10)));
    const std::size_t size = PackHead().size() + 3000;
    auto window = ShowPc(/*offline=*/true, t);
    ASSERT_NO_FATAL_FAILURE(StartPackDownload(window->form));
    EXPECT_EQ(ReportOfTheRun(window->form),
              DownloadFailedText(server_.Url(kPackPath), DownloadDeadlineWords(DownloadAllowedMs(t, size), 1000)));
    EXPECT_TRUE(FilesStartingWith(dir_, "NewopUI").empty());
}

// A pack announced one byte past its cap ends with the cap named and leaves nothing; one of 64 MiB
// under it is written to its file as it arrives: the window's peak memory grows by far less than the
// pack (held in memory, it would grow by the whole).
TEST_F(DownloadLimits, APackPastItsCapEndsThereAndOneUnderItNeverSitsInMemory)
{
    THttpTimeouts t;
    t.nConnectMs = 10000;
    t.nMaxUiPackBytes = std::uint64_t(8) << 20;
    Route tooLarge(200, PackHead(), Delivery::Padded);
    tooLarge.size = t.nMaxUiPackBytes + 1;
    server_.Set(kPackPath, tooLarge);
    {
        auto window = ShowPc(/*offline=*/true, t);
        ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&window->form));
        EXPECT_EQ(ReportOfTheRun(window->form),
                  DownloadFailedText(server_.Url(kPackPath), TooLargeWords(t.nMaxUiPackBytes)));
        EXPECT_TRUE(FilesStartingWith(dir_, "NewopUI").empty());
    }

    const std::uint64_t packBytes = std::uint64_t(64) << 20;
    Route large(200, PackHead(), Delivery::Padded);
    large.size = packBytes;
    server_.Set(kPackPath, large);
    auto window = ShowPc(/*offline=*/true);
    TNewPCForm& form = window->form;
    Pump(50);
    // The memory the pack could take: in a sanitizer build the bytes the heap holds, counted at
    // every allocation (the resident size there also holds what the sanitizer keeps of released
    // memory, which grows with every step of the window's progress, so with how slow the machine
    // is); elsewhere the resident size, sampled and, where the kernel allows, its peak.
    MemoryGrowth growth;
    ASSERT_NO_FATAL_FAILURE(growth.Start());
    ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&form));
    ModalWatch none;
    ASSERT_TRUE(WaitUntil(
        [&] {
            growth.Sample();
            return Status(form) == S(kStatusFinished);
        },
        60000))
        << Status(form).toStdString();
    const std::uint64_t grown = growth.Stop();
    EXPECT_EQ(fs::file_size(dir_ / "NewopUI.Jpk"), packBytes);
    EXPECT_LT(grown, packBytes / 4) << growth.What();
    EXPECT_FALSE(none.Seen()) << none.Result().text.toStdString();
    EXPECT_EQ(FilesStartingWith(dir_, "NewopUI"), std::vector<std::string> {"NewopUI.Jpk"});
}

// A web host's page where the pack should be, or a part of the pack (206 to a request that asked
// for no range): not saved, and the report says what came.
TEST_F(DownloadLimits, AWebPageOrAPartInThePlaceOfThePackIsNotSaved)
{
    const std::string pack = PackHead() + std::string(4000, 'p');
    Route part(206, pack.substr(0, 2000));
    part.headers = "Content-Range: bytes 0-1999/" + std::to_string(pack.size()) + "\r\n";
    const struct {
        const char* what;
        Route route;
        std::string reason;
    } cases[] = {
        {"web page", Route(200, kHtmlPage),
         AnswerNotWords(kAnswerUiPack, common::PrintableHead(kHtmlPage, kAnswerHeadChars))},
        {"206 part", part, "服务器答复错误（HTTP状态 206）"},
    };
    auto window = ShowPc(/*offline=*/true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Set(kPackPath, c.route);
        ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&window->form));
        EXPECT_EQ(ReportOfTheRun(window->form), DownloadFailedText(server_.Url(kPackPath), c.reason));
        EXPECT_TRUE(FilesStartingWith(dir_, "NewopUI").empty());
        ASSERT_TRUE(WaitUntil([&] { return !window->app.Session().DownloadRunning(); }));
    }
}

// A sound link slower than 32 KiB a second: a pack at a steady 20 KiB a second arrives whole. Its
// 120 KiB need 6 s; the grace time is cut to 1 s so that the rate alone decides (the average the
// deadline is held to is the shipped one; at 32 KiB a second the pack would get 5 s).
TEST_F(DownloadLimits, APackAtASteadyRateBelow32KiBASecondArrivesWhole)
{
    THttpTimeouts t;
    t.nConnectMs = 10000;
    t.nDownloadGraceMs = 1000;
    const std::string pack = PackHead() + std::string(120 * 1024 - PackHead().size(), 'p');
    Route paced(200, pack, Delivery::Paced);
    paced.rate = 20 * 1024;
    server_.Set(kPackPath, paced);
    auto window = ShowPc(/*offline=*/true, t);
    TNewPCForm& form = window->form;
    ASSERT_NO_FATAL_FAILURE(StartPackDownload(form));
    ModalWatch none;
    ASSERT_TRUE(WaitUntil([&] { return !window->app.Session().DownloadRunning(); }, 60000))
        << Status(form).toStdString();
    EXPECT_EQ(Status(form), S(kStatusFinished));
    EXPECT_EQ(clicks::FileText(dir_ / "NewopUI.Jpk"), pack);
    EXPECT_FALSE(none.Seen()) << none.Result().text.toStdString();
}

// What killed downloads left in the program folder (hidden temporary files beside a name that is
// new each time) goes when LaunchSmith starts, and what killed saves left goes when either edition
// starts; a temporary file that a running save holds (its lock taken), and other files, stay. The
// Cocos edition downloads no UI pack and no designer: what looks like theirs is not its own.
TEST_F(DownloadLimits, StaleDownloadTempsGoAtStart)
{
    const fs::path cocosDir = fixtures::FreshTempDir("download_limits_cocos");
    const std::vector<std::string> downloads {"NewopUI-20261201101010.Jpk", "NewopUI-20261202111111.Jpk", "NewopUI.Jpk",
                                              "UiForge"};
    for (const fs::path& dir : {dir_, cocosDir}) {
        SCOPED_TRACE(dir.string());
        std::vector<fs::path> stale, kept;
        for (const std::string& name : downloads)
            (dir == dir_ ? stale : kept).push_back(common::LeaveSaveTempForTest(dir / name, std::string(1000, 'x')));
        for (const char* name : {"Config.ini", "Default.JSkin", "Login.ico"})
            stale.push_back(common::LeaveSaveTempForTest(dir / name, "x"));
        const fs::path held = common::LeaveSaveTempForTest(dir / "NewopUI-20261203121212.Jpk", "kept");
        kept.push_back(held);
        for (const char* name : {".hidden-note", "NewopUI-20261201101010.Jpk", ".x.save-toolong7"}) {
            fixtures::WriteBytes(dir / name, "kept");
            kept.push_back(dir / name);
        }
        const int holder = ::open(held.c_str(), O_RDONLY);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        if (dir == dir_) {
            auto window = ShowPc(/*offline=*/true);
            Pump(50);
        } else {
            testsupport::CocosWindow window(dir);
            window.form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.form));
            Pump(50);
        }
        ::close(holder);
        for (const fs::path& path : stale) {
            EXPECT_FALSE(path.empty());
            EXPECT_FALSE(fs::exists(path)) << path;
        }
        for (const fs::path& path : kept)
            EXPECT_TRUE(fs::is_regular_file(path)) << path;
    }
}

// While the version file of the UI pack is still on its way, every command of the window waits:
// "客户端GUI编辑", "生成登录器", "通知缓存服务器同步列表" and the label itself send nothing and
// open nothing (no designer, no generator, no question) and say why; the version file asked for
// first is not replaced, and the pack the operator agreed to arrives whole.
TEST_F(DownloadLimits, TheCommandsWaitForTheVersionFileAndThePackStillArrives)
{
    SaveListCacheOn();
    const std::string versionPath = "/tools/GUI/SolePC/version.dat";
    server_.Set(versionPath, Route(200, FileText(site_ / "tools/GUI/SolePC/version.dat"), Delivery::Delayed,
                                   std::chrono::seconds(4)));
    auto window = ShowPc(/*offline=*/true);
    TNewPCForm& form = window->form;
    ASSERT_TRUE(Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled());
    ASSERT_TRUE(Find<QPushButton>(form, "ButtonCrossSync")->isEnabled());
    ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&form));
    ASSERT_TRUE(WaitUntil([&] { return server_.Hits(versionPath) == 1; }));
    EXPECT_EQ(Status(form), S(kStatusGettingVersion));
    for (const auto& [command, click] : WindowCommands(form)) {
        SCOPED_TRACE(command);
        ModalWatch none;
        click();
        Pump(100);
        EXPECT_EQ(Status(form), S(kStatusVersionBusy));
        EXPECT_FALSE(none.Seen()) << none.Result().title.toStdString() << " " << none.Result().text.toStdString();
    }
    EXPECT_EQ(server_.Hits(versionPath), 1);

    ModalWatch none;
    ASSERT_TRUE(WaitUntil([&] { return Status(form) == S(kStatusFinished); })) << Status(form).toStdString();
    Pump(100);
    EXPECT_FALSE(none.Seen()) << none.Result().title.toStdString() << " " << none.Result().text.toStdString();
    EXPECT_EQ(FileText(dir_ / "NewopUI.Jpk"), FileText(site_ / "tools/GUI/SolePC/NewopUI-sample.Jpk"));
    EXPECT_EQ(server_.Hits(versionPath), 1);
}

// While the pack downloads, "生成登录器", "客户端GUI编辑", "通知缓存服务器同步列表" and the UI pack
// label open nothing (no generator, no designer, no question) and say why in the status, which
// keeps saying it as the download goes on.
TEST_F(DownloadLimits, TheCommandsThatWaitForTheDownloadSaySo)
{
    SaveListCacheOn();
    server_.Set(kPackPath,
                Route(200, PackHead() + std::string(2000, 'p'), Delivery::Trickle, std::chrono::milliseconds(20)));
    auto window = ShowPc(/*offline=*/true);
    TNewPCForm& form = window->form;
    ASSERT_TRUE(Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled());
    ASSERT_NO_FATAL_FAILURE(StartPackDownload(form));
    for (const auto& [command, click] : WindowCommands(form)) {
        SCOPED_TRACE(command);
        ModalWatch none;
        click();
        Pump(100);
        EXPECT_TRUE(Status(form).startsWith(S(kStatusDownloadBusy))) << Status(form).toStdString();
        EXPECT_FALSE(none.Seen()) << none.Result().title.toStdString();
    }
    const QString first = Status(form);
    ASSERT_TRUE(WaitUntil([&] { return Status(form) != first; })); // the download goes on
    EXPECT_TRUE(Status(form).startsWith(S(kStatusDownloadBusy))) << Status(form).toStdString();
    EXPECT_TRUE(Status(form).contains("(NewopUI.Jpk)")) << Status(form).toStdString();
}

// "停止下载" shows while the pack downloads; a click ends the download, writes nothing and hides it.
TEST_F(DownloadLimits, TheStopEndsTheDownloadAndWritesNothing)
{
    server_.Set(kPackPath,
                Route(200, PackHead() + std::string(2000, 'p'), Delivery::Trickle, std::chrono::milliseconds(20)));
    auto window = ShowPc(/*offline=*/true);
    TNewPCForm& form = window->form;
    auto* stop = Find<QPushButton>(form, "StopDownloadButton");
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isVisible());
    ASSERT_NO_FATAL_FAILURE(StartPackDownload(form));
    EXPECT_TRUE(stop->isVisible());
    EXPECT_EQ(stop->text(), S(kStopDownloadCaption));
    // The pack arrives in a temporary file beside its name.
    ASSERT_TRUE(WaitUntil([&] { return !FilesStartingWith(dir_, "NewopUI").empty(); }));
    EXPECT_FALSE(fs::exists(dir_ / "NewopUI.Jpk"));

    {
        ModalWatch none;
        Click(stop);
        EXPECT_EQ(Status(form), S(kStatusDownloadStopped));
        EXPECT_FALSE(stop->isVisible());
        Pump(500);
        EXPECT_EQ(Status(form), S(kStatusDownloadStopped)); // no news of the stopped run follows
        EXPECT_TRUE(FilesStartingWith(dir_, "NewopUI").empty());
        EXPECT_FALSE(none.Seen()) << none.Result().text.toStdString();
    }

    // The commands work again at once: the label asks and fetches anew.
    server_.Set(kPackPath, Route(200, PackHead()));
    ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&form));
    EXPECT_TRUE(WaitUntil([&] { return Status(form) == S(kStatusFinished); })) << Status(form).toStdString();
    EXPECT_EQ(FilesStartingWith(dir_, "NewopUI"), std::vector<std::string> {"NewopUI.Jpk"});
}

} // namespace
} // namespace launchsmith
