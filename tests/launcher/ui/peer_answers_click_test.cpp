// What the windows say when the update server or a list address answers with something that is not
// what was asked for (a web host's fallback page, a cut file) or trickles one byte a second: every
// command that fetches ends with a status naming the address and what came back, never at
// "正在获取版本信息……" for ever. Reached by the operator's clicks against a local server.
#include "common/paths.h"
#include "common/text_codec.h"
#include "common/text_helpers.h"
#include "launcher/cocos/ui/new_cocos_pc_form.h"
#include "launcher/configurator/designer_update.h"
#include "launcher/configurator/launcher_generation.h"
#include "launcher/configurator/ui/build_login_dlg.h"
#include "launcher/configurator/ui/new_pc_form.h"
#include "launcher/launcher_texts.h"
#include "launcher/skin_editor/ui/default_skin_file.h"
#include "common/ui/elided_label.h"
#include "common/ui/fit_text.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/sample_sdk_params.h"
#include "tests/fixtures/update_site_writer.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/ui/click_harness.h"
#include "tests/launcher/ui/sample_site_windows.h"
#include "tests/support/frame_fit.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

using namespace clicks;
using testsupport::Delivery;
using testsupport::Route;

const std::string kCutVersion = R"({"version":"2.0","build":"UiForge-","resVer":"0123456789AB)";
constexpr auto kOneByteASecond = std::chrono::milliseconds(1000);

// The limits a test shortens; a trickling peer would otherwise hold the test for half a minute.
THttpTimeouts ShortDeadline()
{
    THttpTimeouts t;
    t.nConnectMs = 10000;
    t.nTotalMs = 3000;
    return t;
}

THttpTimeouts SlowDownloadFloor()
{
    THttpTimeouts t;
    t.nConnectMs = 10000;
    t.nLowSpeedBytes = 100;
    t.nLowSpeedSeconds = 3;
    return t;
}

// What the status adds for an answer that is not what was asked for.
std::string NotWords(std::string_view what, const std::string& body)
{
    return AnswerNotWords(what, common::PrintableHead(body, kAnswerHeadChars));
}

// One kind of answer to a version file, and what the status then says after the address.
struct Answer {
    std::string name;
    Route route;
    THttpTimeouts timeouts;
    std::string cause;
};

// A web host's page in UTF-8, quoted as the characters it holds (never read as GBK first).
const std::string kUtf8Page = "<!DOCTYPE html><html><head><title>页面不存在</title></head></html>";

std::vector<Answer> VersionAnswers()
{
    return {
        {"an HTML page", Route(200, kHtmlPage), {}, NotWords(kAnswerVersionInfo, kHtmlPage)},
        {"an HTML page in UTF-8", Route(200, kUtf8Page), {}, NotWords(kAnswerVersionInfo, kUtf8Page)},
        {"a byte-order mark and blanks", Route(200, "\xEF\xBB\xBF \r\n\t "), {}, std::string(kEmptyBodyWords)},
        {"a cut version file", Route(200, kCutVersion), {}, NotWords(kAnswerVersionInfo, kCutVersion)},
        {"one byte a second", Route(200, std::string(1000, ' ') + "{}", Delivery::Trickle, kOneByteASecond),
         ShortDeadline(), DeadlineWords(3000)},
    };
}

class PeerAnswers : public testsupport::SampleSiteWindows {
protected:
    void SetUp() override { UseSite("peer_answers"); }
    // A fresh copy of the sample site, and a program folder whose Config.ini names it.
    void UseSite(const std::string& name)
    {
        StartSite(name);
        fixtures::WriteBytes(dir_ / "Config.ini", "[Setup]\r\nUpdateBaseUrl=" + server_.Url("") + "\r\n");
    }
    // The main window of each edition in turn: `run` gets its "生成登录器" button, once that is
    // enabled, and the window's generation.
    void InBothEditions(const std::function<void(QPushButton*, TLauncherGeneration&)>& run)
    {
        {
            SCOPED_TRACE("LaunchSmith");
            auto window = OpenPc(/*offline=*/true);
            QPushButton* open = Find<QPushButton>(window->form, "ButtonLaunchSmith");
            ASSERT_TRUE(WaitUntil([&] { return open->isEnabled(); }));
            run(open, window->app.Generation());
        }
        {
            SCOPED_TRACE("LaunchSmithCocos");
            ASSERT_TRUE(fixtures::WriteSampleSdkParams(dir_ / "Opt.txt"));
            testsupport::CocosWindow window(dir_);
            window.form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.form));
            QPushButton* open = Find<QPushButton>(window.form, "ButtonLaunchSmith");
            ASSERT_TRUE(WaitUntil([&] { return open->isEnabled(); }));
            run(open, window.app.Generation());
        }
    }
    std::unique_ptr<testsupport::PcWindow> OpenPc(bool offline, const THttpTimeouts& timeouts = {})
    {
        return ShowPc(offline, timeouts);
    }
    // A designer in the program folder that notes its arguments when it runs.
    void PlaceDesigner()
    {
        const fs::path program = dir_ / "UiForge";
        fixtures::WriteBytes(program, "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/started.txt\"\n");
        fs::permissions(program, fs::perms::owner_all);
    }
    static QString Status(TNewPCForm& form) { return Find<QLabel>(form, "StatusPane")->text(); }
};

// "客户端GUI编辑": the version answer is no version file. The status names the version file's
// address and what came back, and the designer at hand starts, as when the request fails.
TEST_F(PeerAnswers, TheDesignerCommandEndsWithTheAnswerNamedAndStartsTheDesignerAtHand)
{
    const std::string versionFile = "/tools/GUI/SolePC/version.dat";
    for (const Answer& a : VersionAnswers()) {
        SCOPED_TRACE(a.name);
        server_.Set(versionFile, a.route);
        PlaceDesigner();
        fs::remove(dir_ / "started.txt");
        auto window = OpenPc(/*offline=*/true, a.timeouts);
        TNewPCForm& form = window->form;
        ModalWatch none;
        Click(Find<QPushButton>(form, "ButtonGUIEditor"));
        const QString failed =
            S(std::string(kStatusVersionFailed) + ListFetchFailureDetail(server_.Url(versionFile), a.cause));
        EXPECT_TRUE(WaitUntil([&] { return Status(form) == failed; })) << Status(form).toStdString();
        EXPECT_TRUE(WaitUntil([&] { return fs::exists(dir_ / "started.txt"); }));
        EXPECT_EQ(clicks::FileText(dir_ / "started.txt"), "Resources /583V2\n"); // the default resources folder
        EXPECT_FALSE(fs::exists(dir_ / "version.dat")); // no copy of what is no version file
        EXPECT_FALSE(none.Seen()) << none.Result().text.toStdString();
    }
}

// "必备补丁名称：" → 是: the same answers end the UI pack fetch with the same words; nothing is
// downloaded or written.
TEST_F(PeerAnswers, TheUiPackFetchEndsWithTheAnswerNamed)
{
    const std::string versionFile = "/tools/GUI/SolePC/version.dat";
    for (const Answer& a : VersionAnswers()) {
        SCOPED_TRACE(a.name);
        server_.Set(versionFile, a.route);
        auto window = OpenPc(/*offline=*/true, a.timeouts);
        TNewPCForm& form = window->form;
        ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&form));
        const QString failed =
            S(std::string(kStatusVersionFailed) + ListFetchFailureDetail(server_.Url(versionFile), a.cause));
        EXPECT_TRUE(WaitUntil([&] { return Status(form) == failed; })) << Status(form).toStdString();
        EXPECT_FALSE(fs::exists(dir_ / "NewopUI.Jpk"));
        EXPECT_FALSE(fs::exists(dir_ / "version.dat"));
    }
}

// The UI pack itself trickles: the download runs into the speed floor and the message names it.
TEST_F(PeerAnswers, ADownloadBelowTheSpeedFloorEndsWithTheFloorNamed)
{
    const std::string pack = "/tools/GUI/SolePC/NewopUI-sample.Jpk";
    server_.Set(pack, Route(200, std::string(1000, 'p'), Delivery::Trickle, kOneByteASecond));
    auto window = OpenPc(/*offline=*/true, SlowDownloadFloor());
    TNewPCForm& form = window->form;
    ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&form));
    ModalWatch report;
    ASSERT_TRUE(WaitUntil([&] { return report.Seen(); })) << Status(form).toStdString();
    EXPECT_EQ(report.Result().text.toStdString(), DownloadFailedText(server_.Url(pack), LowSpeedWords(100, 3)));
    EXPECT_FALSE(fs::exists(dir_ / "NewopUI.Jpk"));
}

// The generator: a version list that is an HTML page, then (with the list mended) a kernel version
// file that is cut. Each ends in the dialog's status with the address and what came back.
TEST_F(PeerAnswers, TheGeneratorSaysWhatTheVersionFilesAnswered)
{
    const std::string versions = "/client/BuildLogin/version.dat";
    const std::string kernel = "/client/kernel/sole-pc/" + std::string(fixtures::kSampleKernelName) + "/version.dat";
    server_.Set(versions, Route(200, kHtmlPage));
    server_.Set(kernel, Route(200, kCutVersion));
    auto window = OpenPc(/*offline=*/true);
    TNewPCForm& form = window->form;
    ASSERT_TRUE(WaitUntil([&] { return Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled(); }));

    std::vector<std::string> seen;
    ModalWatch generator([&](QWidget* w) {
        auto* dlg = qobject_cast<TFormBuildLogin*>(w);
        ASSERT_NE(dlg, nullptr);
        auto status = [&] { return Find<QLabel>(*dlg, "RzStatusPane1")->text(); };
        const QString listFailed =
            S(std::string(kStatusTemplateVersionFailed) +
              ListFetchFailureDetail(server_.Url(versions), NotWords(kAnswerVersionInfo, kHtmlPage)));
        EXPECT_TRUE(WaitUntil([&] { return status() == listFailed; })) << status().toStdString();
        seen.push_back(status().toStdString());
        EXPECT_EQ(Find<QComboBox>(*dlg, "RzComboBox1")->count(), 0);

        server_.Set(versions, Route(200, clicks::FileText(site_ / "client" / "BuildLogin" / "version.dat")));
        QTest::qWait(3100); // "刷新" takes one request per three seconds
        Click(Find<QPushButton>(*dlg, "ButtonRefClient"));
        ASSERT_TRUE(WaitUntil([&] { return Find<QComboBox>(*dlg, "RzComboBox1")->count() == 1; }))
            << status().toStdString();
        Click(Find<QPushButton>(*dlg, "ButtonBuildLogin"));
        const QString kernelFailed =
            S(std::string(kStatusClientVersionFailed) +
              ListFetchFailureDetail(server_.Url(kernel), NotWords(kAnswerVersionInfo, kCutVersion)));
        EXPECT_TRUE(WaitUntil([&] { return status() == kernelFailed; })) << status().toStdString();
        seen.push_back(status().toStdString());
        ModalWatch::Close(dlg);
    });
    Click(Find<QPushButton>(form, "ButtonLaunchSmith"));
    ASSERT_TRUE(WaitUntil([&] { return generator.Seen(); }));
    EXPECT_EQ(seen.size(), 2u);
}

// The generator's version list answered by a page in UTF-8, then by a byte-order mark and blanks:
// the status quotes the page as it came and calls the other empty, as every other answer.
TEST_F(PeerAnswers, TheGeneratorQuotesAVersionAnswerAsItCameAndCallsBlanksEmpty)
{
    const std::string versions = "/client/BuildLogin/version.dat";
    const struct {
        const char* name;
        std::string body, cause;
    } cases[] = {
        {"a page in UTF-8", kUtf8Page, NotWords(kAnswerVersionInfo, kUtf8Page)},
        {"a byte-order mark and blanks", "\xEF\xBB\xBF\r\n  \t", std::string(kEmptyBodyWords)},
        {"UTF-16 with its mark, blanks only", std::string("\xFF\xFE \0\r\0\n\0", 8), std::string(kEmptyBodyWords)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.Set(versions, Route(200, c.body));
        auto window = OpenPc(/*offline=*/true);
        TNewPCForm& form = window->form;
        ASSERT_TRUE(WaitUntil([&] { return Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled(); }));
        QString shown;
        ModalWatch generator([&](QWidget* w) {
            auto* dlg = qobject_cast<TFormBuildLogin*>(w);
            ASSERT_NE(dlg, nullptr);
            auto status = [&] { return Find<QLabel>(*dlg, "RzStatusPane1")->text(); };
            const QString failed =
                S(std::string(kStatusTemplateVersionFailed) + ListFetchFailureDetail(server_.Url(versions), c.cause));
            EXPECT_TRUE(WaitUntil([&] { return status() == failed; })) << status().toStdString();
            shown = status();
            ModalWatch::Close(dlg);
        });
        Click(Find<QPushButton>(form, "ButtonLaunchSmith"));
        ASSERT_TRUE(WaitUntil([&] { return generator.Seen(); }));
        EXPECT_FALSE(shown.isEmpty());
    }
}

// A version list saved with a byte-order mark (as editors on Windows save UTF-8) is read past its
// mark, in the encoding the mark names: in both editions the generator lists the kernel and is ready.
TEST_F(PeerAnswers, TheGeneratorReadsAVersionAnswerPastItsByteOrderMark)
{
    const std::string versions = "/client/BuildLogin/version.dat";
    const std::string text = clicks::FileText(site_ / "client" / "BuildLogin" / "version.dat");
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"UTF-8", "\xEF\xBB\xBF" + text},
        {"UTF-16 LE", "\xFF\xFE" + common::Utf8ToUtf16Le(text)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseSite("marked_versions");
        server_.Set(versions, Route(200, c.body));
        ASSERT_NO_FATAL_FAILURE(InBothEditions([&](QPushButton* open, TLauncherGeneration&) {
            QString kernel;
            ModalWatch generator([&](QWidget* w) {
                auto* dlg = qobject_cast<TFormBuildLogin*>(w);
                ASSERT_NE(dlg, nullptr);
                auto status = [&] { return Find<QLabel>(*dlg, "RzStatusPane1")->text(); };
                EXPECT_TRUE(WaitUntil([&] { return status() == S(kStatusReady); })) << status().toStdString();
                kernel = Find<QComboBox>(*dlg, "RzComboBox1")->currentText();
                ModalWatch::Close(dlg);
            });
            Click(open);
            ASSERT_TRUE(WaitUntil([&] { return generator.Seen(); }));
            EXPECT_EQ(kernel, S(fixtures::kSampleKernelName));
        }));
    }
}

// A server list address that trickles one byte a second: the start-up fetch ends at the deadline,
// and its status is the HTTP fetch's (no list cache is in use), with the address and the limit.
TEST_F(PeerAnswers, AListFetchThatTricklesEndsAtTheDeadline)
{
    const std::string listUrl = server_.Url("/lists/GameList.txt");
    server_.Set("/lists/GameList.txt",
                Route(200, "[Server]\r\n" + std::string(1000, ';'), Delivery::Trickle, kOneByteASecond));
    {
        auto window = OpenPc(/*offline=*/true);
        TypeInto(Find<QLineEdit>(window->form, "EditGameName"), S("样例游戏"));
        TypeInto(Find<QLineEdit>(window->form, "EditGameList1"), QString::fromStdString(listUrl));
        TypeInto(Find<QLineEdit>(window->form, "EditGameList2"), QString::fromStdString(listUrl));
        TypeInto(Find<QLineEdit>(window->form, "EditGateLoginKey"), "Key-1");
        ModalWatch refusal;
        Click(Find<QPushButton>(window->form, "ButtonSaveInfo"));
        Pump(20);
        ASSERT_FALSE(refusal.Seen()) << refusal.Result().text.toStdString();
    }
    fixtures::WriteBytes(dir_ / "NewopUI.Jpk", "pack"); // no UI pack download at start-up
    auto window = OpenPc(/*offline=*/false, ShortDeadline());
    TNewPCForm& form = window->form;
    const QString failed = S(std::string(kStatusHttpListFailed) + ListFetchFailureDetail(listUrl, DeadlineWords(3000)));
    EXPECT_TRUE(WaitUntil([&] { return Status(form) == failed; })) << Status(form).toStdString();
}

// LaunchSmithCocos: the module list address answers with a web host's page. The start-up fetch says
// so with the address and the page's first characters; "生成登录器" stays disabled.
TEST_F(PeerAnswers, TheCocosModuleListSaysWhatCameBack)
{
    const std::string modList = server_.Url("/sdk/modlist.json");
    server_.Set("/sdk/modlist.json", Route(200, kHtmlPage));
    ASSERT_TRUE(testsupport::WriteSdkParams(dir_, modList));
    testsupport::CocosWindow window(dir_);
    TNewCocosPCForm& form = window.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto status = [&] { return Find<QLabel>(form, "RzStatusPane1")->text(); };
    const QString failed =
        S(std::string(kStatusModListFailed) + ListFetchFailureDetail(modList, NotWords(kAnswerModuleList, kHtmlPage)));
    EXPECT_TRUE(WaitUntil([&] { return status() == failed; })) << status().toStdString();
    EXPECT_FALSE(Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled());
}

// Sets `keys` of every version file under `folder` that has them to `value`.
void RewriteVersionFiles(const fs::path& folder, std::initializer_list<const char*> keys, const std::string& value)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename() != "version.dat")
            continue;
        auto doc = nlohmann::ordered_json::parse(clicks::FileText(entry.path()));
        for (const char* key : keys)
            if (doc.contains(key))
                doc[key] = value;
        fixtures::WriteBytes(entry.path(), doc.dump());
    }
}

// What a peer may name a version, a build or a file with: 5,000 characters without blanks, in
// lines of 80, in 834 lines, and of markup.
struct LongText {
    const char* name;
    std::string text;
};

std::vector<LongText> LongTexts()
{
    std::string noBlanks;
    while (noBlanks.size() < 5000)
        noBlanks += "1.0." + std::to_string(noBlanks.size()) + "-";
    noBlanks.resize(5000);
    std::string linesOf80 = noBlanks;
    for (std::size_t i = 80; i < linesOf80.size(); i += 81)
        linesOf80[i] = '\n';
    std::string manyLines;
    for (int i = 0; i < 834; ++i)
        manyLines += "1.0." + std::to_string(i % 10) + (i + 1 < 834 ? "\n" : "");
    std::string markup;
    while (markup.size() < 5000)
        markup += "<b>1.0</b> <a href=\"#\">build</a> <br>";
    markup.resize(5000);
    return {{"5,000 characters without blanks", noBlanks},
            {"lines of 80", linesOf80},
            {"834 lines", manyLines},
            {"5,000 characters of markup", markup}};
}

// The frame of `window` (with the window manager's frame allowed for) and each of its buttons lie
// on the screen.
void ExpectOnScreen(QWidget* window)
{
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = testsupport::FrameCounted(*window);
    EXPECT_TRUE(screen.contains(frame)) << frame.width() << "x" << frame.height() << " at " << frame.x() << ","
                                        << frame.y();
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible())
            continue;
        const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
        EXPECT_TRUE(screen.contains(at)) << b->text().toStdString();
    }
}

// A failure box that carries a long text: on the screen with its buttons, its text shown as the
// characters it holds and cut, and the whole of it in the pane "显示详情..." opens, which keeps
// the box on the screen. `names`: what the whole text holds. Escape closes it, as it does a box
// with "确定" alone.
void CheckLongBox(QWidget* w, const QString& names)
{
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr) << w->metaObject()->className();
    Pump(20);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    ExpectOnScreen(box);
    const QString whole = box->detailedText();
    EXPECT_TRUE(whole.contains(names)) << whole.left(200).toStdString();
    EXPECT_TRUE(box->text().contains(QStringLiteral("…"))) << box->text().left(200).toStdString();
    QAbstractButton* details = nullptr;
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::ActionRole)
            details = b;
    ASSERT_NE(details, nullptr);
    QTest::mouseClick(details, Qt::LeftButton);
    Pump(20);
    auto* pane = box->findChild<QTextEdit*>();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->toPlainText(), whole);
    EXPECT_TRUE(pane->isReadOnly());
    ExpectOnScreen(box);
    QPointer<QMessageBox> open(box);
    QTest::keyClick(box, Qt::Key_Escape); // as "确定" alone would be
    Pump(20);
    EXPECT_TRUE(!open || !open->isVisible());
}

// Hovers `widget` as the operator does: the tooltip that comes lies on the screen, beside the
// pointer.
void CheckLongTip(QWidget* widget)
{
    QHelpEvent hover(QEvent::ToolTip, widget->rect().center(), widget->mapToGlobal(widget->rect().center()));
    QApplication::sendEvent(widget, &hover);
    QWidget* tip = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->inherits("QTipLabel") && t->isVisible())
                tip = t;
        return tip != nullptr;
    }));
    if (tip) {
        const QRect screen = widget->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(tip->geometry())) << tip->width() << "x" << tip->height();
        // Beside the pointer, never under it: a tip under the pointer goes at once.
        EXPECT_FALSE(tip->geometry().contains(hover.globalPos()))
            << tip->width() << "x" << tip->height() << " at " << tip->x() << "," << tip->y();
    }
    QToolTip::hideText();
    Pump(20);
}

// The update server names a template version and a kernel build that are long texts: in both
// editions the generator dialog stays within 800x600 with its commands in view, each version label
// holds the whole text and its tooltip stays on the screen, and the box that says the kernel named
// by the build cannot be fetched stays on the screen with the whole address at hand.
TEST_F(PeerAnswers, TheGeneratorDialogStaysWithinTheScreenWhateverTheVersionsSay)
{
    // "生成登录器", then the generate button: the template version shows at once, the kernel build once
    // its version file has come.
    auto check = [&](QPushButton* openGenerator, TLauncherGeneration& generation, const std::string& text) {
        ModalWatch generator([&](QWidget* w) {
            auto* dlg = qobject_cast<TFormBuildLogin*>(w);
            ASSERT_NE(dlg, nullptr);
            auto* loginVersion = Find<common::TElidedLabel>(*dlg, "LabelBuildLoginVersion");
            auto* clientBuild = Find<common::TElidedLabel>(*dlg, "LabelBuildClientBuild");
            auto* build = Find<QPushButton>(*dlg, "ButtonBuildLogin");
            ASSERT_TRUE(
                WaitUntil([&] { return Find<QComboBox>(*dlg, "RzComboBox1")->count() == 1 && build->isEnabled(); }));
            bool boxChecked = false;
            ModalWatch failure([&](QWidget* box) { // the kernel named by the long build is not there
                CheckLongBox(box, S(text.substr(0, 40)));
                boxChecked = true;
            });
            Click(build);
            EXPECT_TRUE(WaitUntil([&] { return clientBuild->text() == S(text); }));
            EXPECT_TRUE(WaitUntil([&] { return failure.Seen(); }));
            EXPECT_TRUE(boxChecked);
            Pump(50); // the layout has settled
            const QRect frame = testsupport::FrameCounted(*dlg);
            EXPECT_LE(frame.width(), 800) << frame.width() << "x" << frame.height();
            EXPECT_LE(frame.height(), 600) << frame.width() << "x" << frame.height();
            for (common::TElidedLabel* label : {loginVersion, clientBuild}) {
                SCOPED_TRACE(label->objectName().toStdString());
                EXPECT_EQ(label->text(), S(text));
                EXPECT_LE(label->mapTo(dlg, QPoint(label->width(), label->height())).x(), dlg->width());
                EXPECT_LE(label->height(), 2 * label->fontMetrics().height());
                CheckLongTip(label);
            }
            for (const char* name : {"ButtonRefClient", "ButtonBuildLogin", "ButtonMakeUpdate", "RzStatusPane1"}) {
                QWidget* key = Find<QWidget>(*dlg, name);
                EXPECT_TRUE(dlg->rect().contains(QRect(key->mapTo(dlg, QPoint(0, 0)), key->size()))) << name;
            }
            EXPECT_TRUE(WaitUntil([&] {
                const TGenerationState s = generation.State();
                return s == TGenerationState::Done || s == TGenerationState::Failed || s == TGenerationState::Cancelled;
            }));
            ModalWatch::Close(dlg);
        });
        Click(openGenerator);
        ASSERT_TRUE(WaitUntil([&] { return generator.Seen(); }));
    };

    for (const LongText& c : LongTexts()) {
        SCOPED_TRACE(c.name);
        UseSite("long_versions");
        RewriteVersionFiles(site_ / "client", {"version", "version2", "build", "make"}, c.text);
        ASSERT_NO_FATAL_FAILURE(InBothEditions(
            [&](QPushButton* open, TLauncherGeneration& generation) { check(open, generation, c.text); }));
    }
}

// "必备补丁名称：" → 是, the UI pack named by the update server with a long text: the box that
// says its address cannot be fetched stays on the screen with the whole address at hand.
TEST_F(PeerAnswers, TheUiPackFailureBoxStaysWithinTheScreenWhateverThePackIsCalled)
{
    for (const LongText& c : LongTexts()) {
        SCOPED_TRACE(c.name);
        UseSite("long_pack");
        RewriteVersionFiles(site_ / "tools", {"resVer"}, c.text);
        auto window = OpenPc(/*offline=*/true);
        ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&window->form));
        bool boxChecked = false;
        ModalWatch report([&](QWidget* box) {
            CheckLongBox(box, S(c.text.substr(0, 40)));
            boxChecked = true;
        });
        EXPECT_TRUE(WaitUntil([&] { return report.Seen(); })) << Status(window->form).toStdString();
        EXPECT_TRUE(boxChecked);
        EXPECT_FALSE(fs::exists(dir_ / "NewopUI.Jpk"));
    }
}

// The update server names the template's and the kernel's versions with one word of 300,000 digits
// or 1.5 million characters of lines: in both editions the generator shows them cut, at once, and
// goes on answering: the generate button downloads the template and the kernel, every progress
// status naming the long version, and goes on to building; the whole version is at hand in a
// tooltip that leaves the pointer free.
TEST_F(PeerAnswers, TheGeneratorShowsAVersionOfAnyLengthAndGoesOnAnswering)
{
    QString lines; // ASCII: a version file is read as GBK
    while (lines.size() < 1500000)
        lines += QStringLiteral("build 1.0.%1\n").arg(lines.size());
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"one word of 300,000 digits", QStringLiteral("1234567890").repeated(30000).toStdString()},
        {"1.5 million characters of lines", lines.toStdString()},
    };
    auto generate = [&](QPushButton* openGenerator, TLauncherGeneration& generation, const std::string& text) {
        const QString whole = S(text);
        ModalWatch generator([&](QWidget* w) {
            auto* dlg = qobject_cast<TFormBuildLogin*>(w);
            ASSERT_NE(dlg, nullptr);
            auto* version = Find<common::TElidedLabel>(*dlg, "LabelBuildLoginVersion");
            auto* build = Find<QPushButton>(*dlg, "ButtonBuildLogin");
            ASSERT_TRUE(
                WaitUntil([&] { return Find<QComboBox>(*dlg, "RzComboBox1")->count() == 1 && build->isEnabled(); }));
            // Held as its start and end, and drawn cut.
            EXPECT_EQ(version->Status(), whole);
            EXPECT_LE(version->text().size(), common::kWidestLineChars);
            EXPECT_TRUE(version->text().startsWith(common::OneLine(whole.left(100))));
            EXPECT_TRUE(version->text().endsWith(common::OneLine(whole.right(100))));
            EXPECT_TRUE(version->ShownText().startsWith(whole.left(3)));
            EXPECT_TRUE(version->ShownText().contains(QChar(0x2026)));

            // The template and the kernel download, every step's status naming the long version,
            // and the run goes on to building, where the program folder lacks the client's files.
            ModalWatch after;
            Click(build);
            ASSERT_TRUE(WaitUntil([&] { return after.Seen(); }, 60000))
                << Find<common::TElidedLabel>(*dlg, "RzStatusPane1")->text().toStdString();
            EXPECT_EQ(after.Result().className.toStdString(), "QMessageBox");
            EXPECT_TRUE(after.Result().text.startsWith(S(kMsgNoLayout))) << after.Result().text.toStdString();
            EXPECT_TRUE(WaitUntil([&] { return generation.State() == TGenerationState::Failed; }));
            // The kernel's entry names its long build, on one line no longer than a screen shows.
            const QString entry = Find<QComboBox>(*dlg, "RzComboBox1")->itemText(0);
            EXPECT_TRUE(entry.startsWith(S(std::string(fixtures::kSampleKernelName) + " (build: ") +
                                         common::OneLine(whole.left(20))))
                << entry.left(100).toStdString();
            EXPECT_LE(entry.size(), common::kWidestLineChars);
            CheckLongTip(version);
            ModalWatch::Close(dlg);
        });
        Click(openGenerator);
        ASSERT_TRUE(WaitUntil([&] { return generator.Seen(); }, 60000));
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseSite("long_version_word");
        RewriteVersionFiles(site_ / "client", {"version", "version2"}, c.text);
        fs::copy_file(site_ / "tools" / "GUI" / "SolePC" / "NewopUI-sample.Jpk",
                      dir_ / "NewopUI.Jpk"); // the UI pack at hand
        ASSERT_NO_FATAL_FAILURE(InBothEditions(
            [&](QPushButton* open, TLauncherGeneration& generation) { generate(open, generation, c.text); }));
    }
}

// A kernel list entry that holds a line break: the drop-down draws it on one line, as a blank, and
// its tooltip keeps the whole name.
TEST_F(PeerAnswers, TheKernelListDrawsALineBreakAsABlank)
{
    const std::string name = std::string(fixtures::kSampleKernelName) + "\r\nsecond line";
    const fs::path list = site_ / "client" / "BuildLogin" / "version.dat";
    auto doc = nlohmann::ordered_json::parse(clicks::FileText(list));
    for (auto& [key, value] : doc.items())
        if (key.rfind("suffix-", 0) == 0)
            value = nlohmann::ordered_json::array({name});
    fixtures::WriteBytes(list, doc.dump());
    auto window = OpenPc(/*offline=*/true);
    QPushButton* open = Find<QPushButton>(window->form, "ButtonLaunchSmith");
    ASSERT_TRUE(WaitUntil([&] { return open->isEnabled(); }));
    ModalWatch generator([&](QWidget* w) {
        auto* dlg = qobject_cast<TFormBuildLogin*>(w);
        ASSERT_NE(dlg, nullptr);
        auto* kernels = Find<QComboBox>(*dlg, "RzComboBox1");
        ASSERT_TRUE(WaitUntil([&] { return kernels->count() == 1; }));
        EXPECT_EQ(kernels->itemText(0), S(std::string(fixtures::kSampleKernelName) + " second line"));
        EXPECT_EQ(kernels->currentText(), kernels->itemText(0));
        EXPECT_EQ(kernels->itemData(0, Qt::ToolTipRole).toString(), S(name));
        EXPECT_EQ(kernels->toolTip(), S(name));
        ModalWatch::Close(dlg);
    });
    Click(open);
    ASSERT_TRUE(WaitUntil([&] { return generator.Seen(); }));
}

} // namespace
} // namespace launchsmith
