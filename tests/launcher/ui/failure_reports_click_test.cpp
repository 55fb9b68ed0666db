// What the main window says when something fails, each reached by the operator's clicks in a fresh
// program folder: a download into a folder that cannot be written, a list address that answers
// 404, a synchronisation with the list cache off, a kernel that is not the one pinned, and an icon
// or skin whose name is taken by a folder. None of them may look like a success or say nothing.
#include "common/paths.h"
#include "common/ui/elided_label.h"
#include "launcher/configurator/launcher_generation.h"
#include "launcher/configurator/designer_update.h"
#include "launcher/configurator/download_proof.h"
#include "launcher/configurator/http_get.h"
#include "launcher/configurator/ui/build_login_dlg.h"
#include "launcher/cocos/ui/new_cocos_pc_form.h"
#include "launcher/configurator/ui/new_pc_form.h"
#include "launcher/launcher_texts.h"
#include "launcher/skin_editor/editor_texts.h"
#include "launcher/skin_editor/jskin.h"
#include "launcher/skin_editor/ui/default_skin_file.h"
#include "common/text_codec.h"
#include "common/text_helpers.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/sample_sdk_params.h"
#include "tests/fixtures/update_site_writer.h"
#include "tests/launcher/support/fake_list_cache_server.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/ui/click_harness.h"
#include "tests/launcher/ui/sample_site_windows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

using namespace clicks;
using testsupport::Route;

// A folder nothing can be written into, also for root, whom the mode does not stop: read-only mode
// and, where the file system has it, the immutable flag. Undone when it goes.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(fs::path dir) : dir_(std::move(dir))
    {
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        immutable_ = SetImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        if (immutable_)
            SetImmutable(false);
        fs::permissions(dir_, fs::perms::owner_all);
    }
    // True when a write into the folder really fails.
    bool Holds() const
    {
        const fs::path probe = dir_ / ".probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

private:
    bool SetImmutable(bool on) const
    {
        const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    fs::path dir_;
    bool immutable_ = false;
};

QString StatusText(TNewPCForm& form)
{
    return Find<QLabel>(form, "StatusPane")->text();
}

// The plain set-up's settings typed and saved with "保存配置".
void SavePlainSettings(TNewPCForm& form, const std::string& listUrl)
{
    TypeInto(Find<QLineEdit>(form, "EditGameName"), S("样例游戏"));
    TypeInto(Find<QLineEdit>(form, "EditGameList1"), QString::fromStdString(listUrl));
    TypeInto(Find<QLineEdit>(form, "EditGameList2"), QString::fromStdString(listUrl));
    TypeInto(Find<QLineEdit>(form, "EditGateLoginKey"), "Key-1");
    ModalWatch refusal;
    Click(Find<QPushButton>(form, "ButtonSaveInfo"));
    Pump(20);
    ASSERT_FALSE(refusal.Seen()) << refusal.Result().text.toStdString();
    ASSERT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
}

class FailureReports : public testsupport::SampleSiteWindows {
protected:
    void SetUp() override { StartSite("failure_reports"); }
    // The window on this folder, its update server the sample site.
    std::unique_ptr<testsupport::PcWindow> Open(bool offline, const std::string& configExtra = {})
    {
        if (!fs::exists(dir_ / "Config.ini"))
            fixtures::WriteBytes(dir_ / "Config.ini",
                                 "[Setup]\r\nUpdateBaseUrl=" + server_.Url("") + "\r\n" + configExtra);
        return ShowPc(offline);
    }
    // "生成登录器", then "生成独立包登陆器[Q]" once the kernel is listed: the box the generator
    // answers with and what its progress bar reads then (the dialog is closed after it).
    static void GeneratorAnswer(QWidget& form, Modal& answer, QString* barText = nullptr)
    {
        ModalWatch generator([&](QWidget* w) {
            auto* dlg = qobject_cast<TFormBuildLogin*>(w);
            ASSERT_NE(dlg, nullptr);
            ASSERT_TRUE(WaitUntil([&] {
                return Find<QPushButton>(*dlg, "ButtonBuildLogin")->isEnabled() &&
                       Find<QComboBox>(*dlg, "RzComboBox1")->count() == 1;
            }));
            ModalWatch box;
            Click(Find<QPushButton>(*dlg, "ButtonBuildLogin"));
            ASSERT_TRUE(WaitUntil([&] { return box.Seen(); }));
            answer = box.Result();
            if (barText)
                *barText = Find<QProgressBar>(*dlg, "RzProgressStatus1")->text();
            ModalWatch::Close(dlg);
        });
        ASSERT_TRUE(WaitUntil([&] { return Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled(); }));
        Click(Find<QPushButton>(form, "ButtonLaunchSmith"));
        ASSERT_TRUE(WaitUntil([&] { return generator.Seen(); }));
    }
    // Every input of a generation in `dir` but the two downloads (the UI pack of the edition's
    // folder `pack`), and a launcher built there before.
    void PrepareGeneration(const fs::path& dir, const char* pack)
    {
        fixtures::WriteBytes(dir / "NewUI" / "周年新界面.JUI", "layout written by the designer");
        fixtures::WriteBytes(dir / "NewopUI.Jpk", FileText(site_ / "tools" / "GUI" / pack / "NewopUI-sample.Jpk"));
        fixtures::WriteBytes(dir / "样例游戏.exe", kLauncherBefore);
    }
    // LaunchSmith's window on the prepared program folder, its plain set-up saved.
    std::unique_ptr<testsupport::PcWindow> OpenPcToGenerate()
    {
        PrepareGeneration(dir_, "SolePC");
        auto window = Open(/*offline=*/true);
        SavePlainSettings(window->form, "http://127.0.0.1:1/GameList.txt");
        return window;
    }
    // LaunchSmithCocos on a prepared folder of its own with the sample SDK parameters, its update
    // server the sample site, saved.
    std::unique_ptr<testsupport::CocosWindow> OpenCocosToGenerate(const fs::path& dir)
    {
        EXPECT_TRUE(fixtures::WriteSampleSdkParams(dir / "Opt.txt"));
        PrepareGeneration(dir, "TwinPC");
        auto window = std::make_unique<testsupport::CocosWindow>(
            dir, nullptr, [](const fs::path& p) { return skin::WriteDefaultSkinIfMissing(p); });
        TNewCocosPCForm& form = window->form;
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        TypeInto(Find<QLineEdit>(form, "EditUpdateUrl"), QString::fromStdString(server_.Url("")));
        ModalWatch refusal;
        Click(Find<QPushButton>(form, "ButtonSaveInfo"));
        Pump(20);
        EXPECT_FALSE(refusal.Seen()) << refusal.Result().text.toStdString();
        return window;
    }
    static constexpr const char* kLauncherBefore = "MZ the launcher the operator built before";
};

// "必备补丁名称：" → 是 in a program folder that cannot be written: the pack arrives but is not
// kept, and the operator reads which file and why, never "文件更新完成……".
TEST_F(FailureReports, AUiPackThatCannotBeWrittenIsNamedWithTheReason)
{
    auto window = Open(/*offline=*/true);
    TNewPCForm& form = window->form;
    ReadOnlyFolder readOnly(dir_);
    if (!readOnly.Holds())
        GTEST_SKIP() << "this file system lets the test write into a read-only folder";
    ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&form));
    ModalWatch report;
    ASSERT_TRUE(WaitUntil([&] { return report.Seen(); })) << StatusText(form).toStdString();
    const std::string head = "文件写入失败：" + (dir_ / "NewopUI.Jpk").string() + "（";
    EXPECT_EQ(report.Result().text.toStdString().rfind(head, 0), 0u) << report.Result().text.toStdString();
    EXPECT_GT(report.Result().text.size(), QString::fromStdString(head).size() + 1); // a reason follows
    EXPECT_FALSE(fs::exists(dir_ / "NewopUI.Jpk"));
    EXPECT_TRUE(WaitUntil([&] { return StatusText(form).startsWith(S("文件写入失败：")); }))
        << StatusText(form).toStdString();
    EXPECT_FALSE(StatusText(form).contains(S(kStatusFinished)));
}

// "客户端GUI编辑" on a site that serves no designer program: the status pane takes the room the bar
// has beside the progress, so that what failed, the whole address and the HTTP status show as they
// are; the tooltip keeps the text too.
TEST_F(FailureReports, TheStatusPaneShowsTheWholeAddressWhereTheBarHasRoom)
{
    auto window = Open(/*offline=*/true);
    TNewPCForm& form = window->form;
    fixtures::WriteBytes(dir_ / "UiForge", "#!/bin/sh\n"); // the designer at hand, started after the failure
    fs::permissions(dir_ / "UiForge", fs::perms::owner_all);
    Click(Find<QPushButton>(form, "ButtonGUIEditor"));
    auto* pane = Find<common::TElidedLabel>(form, "StatusPane");
    ASSERT_TRUE(WaitUntil([&] { return pane->text().startsWith(S(kStatusDesignerDownloadFailed)); }))
        << pane->text().toStdString();
    EXPECT_TRUE(pane->text().endsWith(S("（服务器答复错误（HTTP状态 404））"))) << pane->text().toStdString();
    EXPECT_EQ(pane->toolTip(), pane->text());
    EXPECT_EQ(pane->ShownText(), pane->text());
    EXPECT_LE(pane->geometry().right(), form.statusBar()->width());
}

// A list address that answers 404: the start-up fetch says which address and what it answered, in
// the words of the HTTP fetch that ran (no list cache is in use).
TEST_F(FailureReports, AListAddressThatAnswers404IsNamedWithItsStatus)
{
    const std::string listUrl = server_.Url("/lists/missing.txt");
    {
        auto window = Open(/*offline=*/true);
        SavePlainSettings(window->form, listUrl);
    }
    fixtures::WriteBytes(dir_ / "NewopUI.Jpk", "pack"); // no UI pack download at start-up
    auto window = Open(/*offline=*/false);
    TNewPCForm& form = window->form;
    const QString failed =
        S(std::string(kStatusHttpListFailed) + "（" + listUrl + "：服务器答复错误（HTTP状态 404））");
    EXPECT_TRUE(WaitUntil([&] { return StatusText(form) == failed; })) << StatusText(form).toStdString();
}

// LaunchSmithCocos offers "通知缓存服务器同步列表" also with the list cache off: the request then
// goes over HTTP, where no server answers 404 or 200, and the module list's address refuses it.
// The command ends with a message that says so, never at "准备发起同步..." for ever.
TEST_F(FailureReports, ASyncWithTheListCacheOffEndsWithAMessage)
{
    const std::string modList = server_.Url("/sdk/modlist.json");
    ASSERT_TRUE(testsupport::WriteSdkParams(dir_, modList));
    testsupport::CocosWindow window(dir_);
    TNewCocosPCForm& form = window.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto status = [&] { return Find<QLabel>(form, "RzStatusPane1")->text(); };
    const std::string cause = "（" + modList + "：服务器答复错误（HTTP状态 404））";
    // The start-up fetch names the address and the answer too.
    EXPECT_TRUE(WaitUntil([&] { return status() == S(std::string(kStatusModListFailed) + cause); }))
        << status().toStdString();

    ModalWatch none;
    Click(Find<QPushButton>(form, "BitBtn1"));
    EXPECT_EQ(status(), S(kStatusPrepareSync));
    const QString ended = S(std::string(kStatusSyncNoListCache) + std::string(kSyncListUnreachable) + cause);
    EXPECT_TRUE(WaitUntil([&] { return status() == ended; })) << status().toStdString();
    EXPECT_FALSE(none.Seen()) << none.Result().text.toStdString();
}

// A kernel whose SHA-256 is not the one pinned in Config.ini: the generator refuses it with both
// digests and writes nothing (no save dialog is even offered).
TEST_F(FailureReports, AKernelThatIsNotThePinnedOneIsRefusedWithBothDigests)
{
    const std::string pinned = Sha256Hex("the kernel the operator checked");
    auto window = Open(/*offline=*/true, std::string(kPinnedKernelKey) + "=" + pinned + "\r\n");
    TNewPCForm& form = window->form;
    SavePlainSettings(form, "http://127.0.0.1:1/GameList.txt");
    const std::string kernel = fixtures::SampleKernelBytes();
    ASSERT_FALSE(kernel.empty());

    Modal answer;
    ASSERT_NO_FATAL_FAILURE(GeneratorAnswer(form, answer));
    const std::string refusal = answer.text.toStdString();
    EXPECT_EQ(answer.className.toStdString(), "QMessageBox");
    EXPECT_EQ(refusal, PinMismatchText(kUnprovenKernelName, kPinnedKernelKey, pinned, Sha256Hex(kernel)));
    EXPECT_NE(refusal.find(pinned), std::string::npos);
    EXPECT_NE(refusal.find(Sha256Hex(kernel)), std::string::npos);
}

// A part of the template (206 to a request that asked for no range), a web page in its place, or a
// kernel that is a web page (by its type, or by "<" first after blanks or a byte-order mark, as a
// web host's error page or script warning comes), an answer of nothing but a byte-order mark and
// blanks: the generator of either edition builds nothing and asks for no file; its box names the
// download and what came (a GBK page readably), and its bar does not read as done; the launcher
// written before stays as it was; after a failed template the kernel is not fetched. A binary
// kernel that begins with blanks is no page: the generator goes on to ask where to save.
TEST_F(FailureReports, TheGeneratorBuildsNothingFromAPartOrAWebPage)
{
    const std::string templatePath = "/client/BuildLogin/sample-launcher-template-1.0.0.bin";
    std::vector<std::string> kernelPaths;
    for (const char* edition : {"sole-pc", "sole-pcv2", "pc", "lua-pc", "twin176-pc"})
        kernelPaths.push_back("/client/kernel/" + std::string(edition) + "/" +
                              std::string(fixtures::kSampleKernelName) + "/sample-client-kernel.bin");
    auto kernelHits = [&] {
        int n = 0;
        for (const std::string& path : kernelPaths)
            n += server_.Hits(path);
        return n;
    };
    const std::string sample = fixtures::SampleTemplateBytes();
    Route part(206, sample.substr(0, sample.size() / 2));
    part.headers = "Content-Range: bytes 0-" + std::to_string(sample.size() / 2 - 1) + "/" +
                   std::to_string(sample.size()) + "\r\n";
    Route typedPage(200, "KERNEL");
    typedPage.headers = "Content-Type: text/html\r\n";
    auto octets = [](std::string body) {
        Route route(200, std::move(body));
        route.headers = "Content-Type: application/octet-stream\r\n";
        return route;
    };
    const std::string htmlHead = common::PrintableHead(kHtmlPage, kAnswerHeadChars);
    const std::string errorPage = "<html><body>error page</body></html>";
    const struct {
        const char* what;
        bool ofTemplate; // else of the kernel
        Route route;
        std::string reason;
    } cases[] = {
        {"a part of the template", true, part, "服务器答复错误（HTTP状态 206）"},
        {"a web page as the template", true, Route(200, kHtmlPage), AnswerNotWords(kAnswerTemplate, htmlHead)},
        {"a kernel served as text/html", false, typedPage, AnswerNotWords(kAnswerKernel, "KERNEL")},
        {"a web page as the kernel", false, Route(200, kHtmlPage), AnswerNotWords(kAnswerKernel, htmlHead)},
        {"blanks before a web page as the kernel", false, octets("\r\n  " + errorPage),
         AnswerNotWords(kAnswerKernel, errorPage)},
        {"a byte-order mark before a web page as the kernel", false, octets("\xEF\xBB\xBF" + errorPage),
         AnswerNotWords(kAnswerKernel, errorPage)},
        {"a script warning as the kernel", false,
         octets("\n<br />\n<b>Warning</b>:  Cannot modify header information - headers already sent in "
                "/var/www/get.php on line 12<br />\n"),
         AnswerNotWords(kAnswerKernel, "<br /> <b>Warning</b>:  Cannot modify he…")},
        {"blanks as the kernel", false, octets("\r\n"), std::string(kEmptyBodyWords)},
        {"a byte-order mark and blanks as the kernel", false, octets("\xEF\xBB\xBF  \r\n"),
         std::string(kEmptyBodyWords)},
        {"a UTF-16 mark and blanks as the kernel", false, octets("\xFF\xFE" + common::Utf8ToUtf16Le(" \t\r\n")),
         std::string(kEmptyBodyWords)},
        {"blanks as the template", true, Route(200, "\xEF\xBB\xBF\r\n"), std::string(kEmptyBodyWords)},
        {"a GBK web page as the template", true, Route(200, common::Utf8ToGbk("404 页面不存在")),
         AnswerNotWords(kAnswerTemplate, "404 页面不存在")},
        {"blanks before a binary kernel", false, octets(" \r\n" + fixtures::SampleKernelBytes()), ""},
    };
    auto runCases = [&](QWidget& form, const fs::path& dir) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            server_.Set(c.ofTemplate ? templatePath : std::string("/none"), c.route);
            for (const std::string& path : kernelPaths)
                server_.Set(path, c.ofTemplate ? Route(200, fixtures::SampleKernelBytes()) : c.route);
            const int kernelsBefore = kernelHits();
            Modal answer;
            QString bar;
            ASSERT_NO_FATAL_FAILURE(GeneratorAnswer(form, answer, &bar));
            EXPECT_EQ(FileText(dir / "样例游戏.exe"), kLauncherBefore);
            EXPECT_FALSE(fs::exists(dir / "样例游戏.dat"));
            server_.Set(templatePath, Route(200, sample));
            if (c.reason.empty()) {
                EXPECT_EQ(answer.className.toStdString(), "QFileDialog"); // the save dialog, cancelled
                continue;
            }
            const std::string text = answer.text.toStdString();
            EXPECT_EQ(answer.className.toStdString(), "QMessageBox");
            const std::string head = std::string(c.ofTemplate ? kMsgNoTemplate : kMsgNoKernel) + "\r\n下载失败：" +
                                     server_.Url(c.ofTemplate ? templatePath : "/client/kernel/");
            EXPECT_EQ(text.rfind(head, 0), 0u) << text;
            EXPECT_TRUE(text.ends_with("（" + c.reason + "）")) << text;
            EXPECT_EQ(text.find("生成完毕"), std::string::npos) << text;
            EXPECT_EQ(bar.toStdString(), "0%");
            if (c.ofTemplate) {
                EXPECT_EQ(kernelHits(), kernelsBefore);
            }
        }
    };

    {
        auto window = OpenPcToGenerate();
        SCOPED_TRACE("LaunchSmith");
        runCases(window->form, dir_);
    }
    const fs::path cocosDir = fixtures::FreshTempDir("failure_reports_cocos");
    auto window = OpenCocosToGenerate(cocosDir);
    SCOPED_TRACE("LaunchSmithCocos");
    runCases(window->form, cocosDir);
}

// The progress bars beside downloads read what the command's own run did: empty while a command
// waits for its version file (never the last run's full bar), full once a run has brought all it
// asked for, empty beside a run that failed. The main window's UI pack label, and the generator of
// both editions.
TEST_F(FailureReports, TheProgressBarsShowWhatTheRunReallyDid)
{
    // The site's file at `path`, answered long after any check that follows the click.
    auto late = [&](const std::string& path, bool isLate = true) {
        server_.Set(path, Route(200, FileText(site_ / path.substr(1)), testsupport::Delivery::Delayed,
                                std::chrono::milliseconds(isLate ? 8000 : 0)));
    };
    std::vector<std::string> kernelVersions;
    for (const char* edition : {"sole-pc", "sole-pcv2", "pc", "lua-pc", "twin176-pc"})
        kernelVersions.push_back("/client/kernel/" + std::string(edition) + "/" +
                                 std::string(fixtures::kSampleKernelName) + "/version.dat");
    // A run whose save dialog is cancelled (both downloads came whole), then the generate button
    // again while the kernel's version file is awaited.
    auto generateTwice = [&](QWidget& form) {
        ModalWatch generator([&](QWidget* w) {
            auto* dlg = qobject_cast<TFormBuildLogin*>(w);
            ASSERT_NE(dlg, nullptr);
            auto* generate = Find<QPushButton>(*dlg, "ButtonBuildLogin");
            auto* bar = Find<QProgressBar>(*dlg, "RzProgressStatus1");
            auto ready = [&] { return generate->isEnabled() && Find<QComboBox>(*dlg, "RzComboBox1")->count() == 1; };
            ASSERT_TRUE(WaitUntil(ready));
            {
                ModalWatch save;
                Click(generate);
                ASSERT_TRUE(WaitUntil([&] { return save.Seen(); }));
                EXPECT_EQ(save.Result().className.toStdString(), "QFileDialog");
            }
            ASSERT_TRUE(WaitUntil(ready));
            EXPECT_EQ(bar->text().toStdString(), "100%");
            for (const std::string& path : kernelVersions)
                late(path);
            Click(generate);
            EXPECT_EQ(bar->text().toStdString(), "0%");
            ModalWatch::Close(dlg);
            for (const std::string& path : kernelVersions)
                late(path, false);
        });
        ASSERT_TRUE(WaitUntil([&] { return Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled(); }));
        Click(Find<QPushButton>(form, "ButtonLaunchSmith"));
        ASSERT_TRUE(WaitUntil([&] { return generator.Seen(); }));
    };

    {
        auto window = OpenPcToGenerate();
        TNewPCForm& form = window->form;
        auto* bar = Find<QProgressBar>(form, "ProgressBar");
        SCOPED_TRACE("LaunchSmith");
        ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&form));
        ASSERT_TRUE(WaitUntil([&] { return StatusText(form) == S(kStatusFinished); }))
            << StatusText(form).toStdString();
        EXPECT_EQ(bar->text().toStdString(), "100%");

        late("/tools/GUI/SolePC/version.dat");
        server_.Set("/tools/GUI/SolePC/NewopUI-sample.Jpk", Route(404, "not found"));
        ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&form));
        EXPECT_EQ(StatusText(form), S(kStatusGettingVersion));
        EXPECT_EQ(bar->text().toStdString(), "0%");
        ModalWatch report(nullptr, 60000);
        ASSERT_TRUE(WaitUntil([&] { return report.Seen(); }, 60000)) << StatusText(form).toStdString();
        EXPECT_NE(report.Result().text.toStdString().find("404"), std::string::npos);
        EXPECT_EQ(bar->text().toStdString(), "0%");
        late("/tools/GUI/SolePC/version.dat", false);

        generateTwice(form);
    }
    const fs::path cocosDir = fixtures::FreshTempDir("failure_reports_bar_cocos");
    auto window = OpenCocosToGenerate(cocosDir);
    SCOPED_TRACE("LaunchSmithCocos");
    generateTwice(window->form);
    // This window downloads nothing itself: its bar stays empty.
    EXPECT_EQ(Find<QProgressBar>(window->form, "RzProgressStatus1")->value(), 0);
}

// A list-cache server that answers the start-up fetch with a status is named by that status, as it
// came, in both editions: also 000 and 099, the codes of a list and of a failed request, are never
// taken for an empty answer.
TEST_F(FailureReports, AListCacheStatusIsNamedAsItCame)
{
    const std::string listUrl = "http://127.0.0.1:1/GameList.txt";
    const std::string modList = "http://127.0.0.1:1/sdk/modlist.json";
    for (const std::string status : {"000", "099", "404"}) {
        SCOPED_TRACE(status);
        testsupport::FakeListCacheServer cache;
        cache.SetHandler(
            [&](const std::string&) { return testsupport::ListCacheReply {{testsupport::Frame(status)}}; });
        const std::string cause = std::string(kListCacheStatusWords) + status;
        const std::string config =
            "[Setup]\r\nUpdateBaseUrl=" + server_.Url("") + "\r\nFun5=1\r\nGameListCross1=" + cache.Address() + "\r\n";
        {
            const fs::path dir = fixtures::FreshTempDir("failure_reports_cache_pc");
            fixtures::WriteBytes(dir / "Config.ini", config + "[PlainSetup]\r\nGameListUrl1=" + listUrl + "\r\n");
            fixtures::WriteBytes(dir / "NewopUI.Jpk", "pack"); // no UI pack download at start-up
            testsupport::PcWindow window(dir, nullptr, /*offline=*/false);
            window.form.show();
            const QString failed = S(std::string(kStatusServerListFailed) + ListFetchFailureDetail(listUrl, cause));
            EXPECT_TRUE(WaitUntil([&] { return StatusText(window.form) == failed; }, 60000))
                << StatusText(window.form).toStdString();
        }
        const fs::path dir = fixtures::FreshTempDir("failure_reports_cache_cocos");
        ASSERT_TRUE(testsupport::WriteSdkParams(dir, modList));
        fixtures::WriteBytes(dir / "Config.ini", config);
        testsupport::CocosWindow window(dir);
        window.form.show();
        auto shown = [&] { return Find<QLabel>(window.form, "RzStatusPane1")->text(); };
        const QString failed = S(std::string(kStatusModListFailed) + ListFetchFailureDetail(modList, cause));
        EXPECT_TRUE(WaitUntil([&] { return shown() == failed; }, 60000)) << shown().toStdString();
    }
}

// "NewopUI.Jpk" taken by a folder: start-up fetches nothing and says why, and the generator's
// refusal says to remove the folder, since "必备补丁名称：" would save a download under another name.
TEST_F(FailureReports, AUiPackNameTakenByAFolderIsNamedAtStartUpAndByTheGenerator)
{
    fs::create_directories(dir_ / "NewopUI.Jpk");
    const std::string pack = (dir_ / "NewopUI.Jpk").string();
    std::unique_ptr<testsupport::PcWindow> window;
    {
        ModalWatch startBox;
        window = Open(/*offline=*/false);
        ASSERT_TRUE(WaitUntil([&] { return startBox.Seen(); }));
        EXPECT_EQ(startBox.Result().text.toStdString(),
                  std::string(kMsgUiPackIsFolder) + pack + "\r\n" + std::string(kHintUiPackIsFolder));
    }
    TNewPCForm& form = window->form;
    SavePlainSettings(form, "http://127.0.0.1:1/GameList.txt");
    Modal answer;
    ASSERT_NO_FATAL_FAILURE(GeneratorAnswer(form, answer));
    const std::string refusal = answer.text.toStdString();
    EXPECT_EQ(refusal, std::string(kMsgNoUiPack) + "\r\n" + pack + "\r\n" + std::string(kHintUiPackIsFolder));
    EXPECT_TRUE(fs::is_directory(dir_ / "NewopUI.Jpk"));
}

// "Login.ico" and the skin file taken by folders: start-up names the icon, and "登录器皮肤编辑"
// names the skin file instead of opening an empty editor.
TEST_F(FailureReports, AnIconOrSkinThatIsAFolderIsNamed)
{
    fs::create_directories(dir_ / "Login.ico");
    fs::create_directories(dir_ / "Default.JSkin");
    std::unique_ptr<testsupport::PcWindow> window;
    {
        ModalWatch startBox;
        window = Open(/*offline=*/true);
        ASSERT_TRUE(WaitUntil([&] { return startBox.Seen(); }));
        EXPECT_EQ(startBox.Result().text.toStdString(), std::string(kMsgIconNotAFile) + (dir_ / "Login.ico").string());
    }
    ModalWatch box;
    Click(Find<QPushButton>(window->form, "ButtonSkinEditor"));
    ASSERT_TRUE(WaitUntil([&] { return box.Seen(); }));
    EXPECT_EQ(box.Result().className.toStdString(), "QMessageBox"); // not the editor
    EXPECT_EQ(box.Result().text.toStdString(),
              std::string(kMsgLoadFailed) + std::string(kMsgSkinNotAFile) + (dir_ / "Default.JSkin").string());
}

} // namespace
} // namespace launchsmith
