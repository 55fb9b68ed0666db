// The dialogs the main windows open, each command clicked through the real widget with the real
// boxes and file dialogs: the generator, the SDK parameter editor, the game options and the file
// rules.
#include "common/atomic_file.h"
#include "common/opt_info.h"
#include "common/paths.h"
#include "common/resource_lists.h"
#include "common/text_helpers.h"
#include "launcher/configurator/new_pc_model.h"
#include "launcher/configurator/ui/build_login_dlg.h"
#include "launcher/configurator/ui/file_rules_dlg.h"
#include "launcher/configurator/ui/game_config_dlg.h"
#include "launcher/configurator/ui/output_file_chooser.h"
#include "launcher/configurator/ui/qt_cross_socket.h"
#include "launcher/configurator/ui/qt_prompter.h"
#include "launcher/configurator/ui/write_juhe_params.h"
#include "launcher/launcher_texts.h"
#include "resource_server/game_lib.h"
#include "resource_server/game_lib_loader.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/folder_watch.h"
#include "tests/fixtures/killed_save.h"
#include "tests/fixtures/update_site_writer.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/support/session_doubles.h"
#include "tests/launcher/support/record_edits.h"
#include "tests/launcher/ui/click_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace launchsmith {
namespace {

using namespace clicks;

// An update server with two kernels, a program folder with every input, the workers of a session
// and the generation over them, as the application object owns it, for the generator dialog.
struct GeneratorSite {
    explicit GeneratorSite(std::string_view name) : dir(fixtures::FreshTempDir(name))
    {
        server.Set("/client/BuildLogin/version.dat",
                   {200, R"({"version2":"2.0","build2":"plain/","resVer2":"r2","resURL-sole-pc":")" + server.Url("/k") +
                             R"(","suffix-sole-pc":["24.08.06.0","24.08.07.0"]})"});
        server.Set("/k24.08.06.0/version.dat", {200, R"({"version":"k8","make":"kmake"})"});
        server.Set("/client/BuildLogin/plain/r2", {200, "MZTEMPLATE"});
        server.Set("/k/24.08.06.0/kmake", {200, "KERNEL"});
        fixtures::WriteBytes(dir / "Default.JSkin", "skin bytes");
        fixtures::WriteBytes(dir / "NewopUI.Jpk", "ui pack");
        fixtures::WriteBytes(dir / "NewUI" / "周年新界面.JUI", "layout");
        state.SetProgramDir(dir);
        testsupport::EditIdentity(state.Inputs, [](auto& id) { id.sGameName = "热血"; });
        testsupport::EditSettings(state.Inputs, [](auto& s) {
            s.sGameUIPack = "NewopUI.Jpk";
            s.sResourcesDir = "Resources";
            s.nUIVersion = 2;
        });
        state.Settings.UpdateBaseUrl = server.Url("");
        session = std::make_unique<TLauncherSession>(TLauncherSessionDeps {state, loop, prompter});
        loop.Drive(session.get());
        TGenerationDeps deps = session->GenerationDeps();
        deps.TickMs = [this] { return tick; };
        deps.UnixSeconds = [] { return std::int64_t {1700000000}; };
        deps.Random = [] { return 12345; };
        deps.ChooseOutput = LauncherOutputChooser(nullptr, dir);
        generation = std::make_unique<TLauncherGeneration>(std::move(deps));
    }
    ~GeneratorSite()
    {
        generation.reset();
        loop.Drive(nullptr);
    }

    testsupport::FakeUpdateServer server;
    const fs::path dir;
    TMakerState state;
    // The session's requests and downloader on the Qt loop, as the application object has them.
    TQtSessionLoop loop;
    testsupport::SilentPrompter prompter;
    std::unique_ptr<TLauncherSession> session;
    std::int64_t tick = 100000;
    std::unique_ptr<TLauncherGeneration> generation;
};

// The generator dialog's widgets, found by their names.
struct GeneratorWidgets {
    explicit GeneratorWidgets(const QWidget& dlg)
        : kernels(Find<QComboBox>(dlg, "RzComboBox1")),
          refresh(Find<QPushButton>(dlg, "ButtonRefClient")),
          build(Find<QPushButton>(dlg, "ButtonBuildLogin")),
          makeUpdate(Find<QPushButton>(dlg, "ButtonMakeUpdate")),
          status(Find<QLabel>(dlg, "RzStatusPane1")),
          templateVersion(Find<QLabel>(dlg, "LabelBuildLoginVersion"))
    {}
    QComboBox* kernels;
    QPushButton* refresh;
    QPushButton* build;
    QPushButton* makeUpdate;
    QLabel* status;
    QLabel* templateVersion;
};

// Shows the dialog once its two kernels are listed, and chooses the one the server has.
void ShowWithTheServedKernel(TFormBuildLogin& dlg, const GeneratorWidgets& w)
{
    dlg.Prepare();
    dlg.show();
    ASSERT_TRUE(WaitUntil([&] { return w.kernels->count() == 2 && w.build->isEnabled(); }));
    w.kernels->setFocus();
    QTest::keyClick(w.kernels, Qt::Key_Up); // the kernel the server has
}

TEST(GeneratorClicks, EveryCommandOfTheGenerator)
{
    GeneratorSite site("generator_clicks");
    testsupport::FakeUpdateServer& server = site.server;
    const fs::path& dir = site.dir;
    TMakerState& state = site.state;
    TFormBuildLogin dlg(*site.generation);
    const GeneratorWidgets w(dlg);
    dlg.Prepare();
    dlg.show();
    ASSERT_TRUE(WaitUntil([&] { return w.kernels->count() == 2 && w.build->isEnabled(); }));
    std::unique_ptr<ModalWatch> after;
    const fs::path output = dir / "out" / "launcher.exe";
    fs::create_directories(output.parent_path());

    const std::vector<Row> rows {
        {"刷新 within 3 s is refused",
         {},
         [&] { Click(w.refresh); },
         {},
         [&](const Modal&) { EXPECT_EQ(w.status->text(), S(kStatusRefreshTooFast)); }},
        {"生成后台热更配置 is off in the plain set-up",
         {},
         [&] { Click(w.makeUpdate); },
         {},
         [&](const Modal&) { EXPECT_FALSE(w.makeUpdate->isEnabled()); }},
        {"the kernel list chooses a kernel",
         {},
         [&] {
             w.kernels->setFocus();
             QTest::keyClick(w.kernels, Qt::Key_Up);
         },
         {},
         [&](const Modal&) { EXPECT_EQ(site.generation->SelectedKernel(), 0); }},
        {"生成独立包登陆器 with a layout pass phrase longer than its field",
         [&] { state.Settings.GuiPassword = "界面密码583界面密码583界面"; }, [&] { Click(w.build); }, ModalWatch::Close,
         [&](const Modal& m) {
             EXPECT_EQ(m.text, S(kMsgGuiPasswordTooLong));
             EXPECT_EQ(server.Hits("/k24.08.06.0/version.dat"), 0);
         }},
        {"生成独立包登陆器 downloads, asks where and builds", [&] { state.Settings.GuiPassword = "Kq3Zt.QWX"; },
         [&] { Click(w.build); },
         [&](QWidget* w) {
             after = std::make_unique<ModalWatch>(); // the confirmation after the save dialog
             ChoosePath(output)(w);
         },
         [&](const Modal& m) {
             EXPECT_EQ(m.className.toStdString(), "QFileDialog");
             ASSERT_TRUE(after && after->Seen());
             EXPECT_EQ(site.generation->LastBuild().Status, TBuildStatus::Built)
                 << site.generation->LastBuild().Message;
             EXPECT_TRUE(fs::exists(output));
             EXPECT_EQ(w.kernels->itemText(0).toStdString(), "24.08.06.0 (build: k8)");
         }},
    };
    RunRows(rows);
    dlg.close();
}

// The save dialog asks before any file the build writes replaces one that exists, names just the
// files that would be replaced, and on "否" writes nothing.
TEST(GeneratorClicks, AnExistingLauncherIsReplacedOnlyWhenTheOperatorSaysSo)
{
    GeneratorSite site("generator_replace");
    testsupport::FakeUpdateServer& server = site.server;
    const fs::path& dir = site.dir;
    TMakerState& state = site.state;
    // The SDK set-up, so that "生成后台热更配置" is offered too, with one kernel.
    server.Set("/client/BuildLogin/version.dat",
               {200, R"({"version2":"2.0","build2":"plain/","resVer2":"r2","resURL-pc":")" + server.Url("/k") +
                         R"(","suffix-pc":["24.08.07.0"]})"});
    server.Set("/k24.08.07.0/version.dat", {200, R"({"version":"k8","build":"kb","resVer":"1"})"});
    server.Set("/k/24.08.07.0/kb1", {200, "KERNEL"});
    testsupport::EditIdentity(state.Inputs, [](auto& id) { id.nChannel = 1; });
    auto whiteList = [&](bool on) {
        testsupport::EditSettings(state.Inputs, [on](auto& s) { s.Fun[kFunWhiteList] = on; });
    };

    TFormBuildLogin dlg(*site.generation);
    const GeneratorWidgets w(dlg);
    dlg.Prepare();
    dlg.show();
    ASSERT_TRUE(
        WaitUntil([&] { return w.kernels->count() == 1 && w.build->isEnabled() && w.makeUpdate->isEnabled(); }));

    const std::string old = "the launcher players have";
    const fs::path exe = dir / "热血.exe", dat = dir / "热血.dat", core = dir / "热血_LauncherCore.dat",
                   header = dir / "热血_LauncherHeader.txt";
    SaveAnswer seen;
    // Before each row only the files it names exist, each holding `old`, and nothing waits for a box
    // of an earlier row.
    auto only = [&](std::vector<fs::path> files) {
        seen = SaveAnswer();
        for (const fs::path& f : {exe, dat, core, header, dir / "新名.exe"})
            fs::remove(f);
        for (const fs::path& f : files)
            fixtures::WriteBytes(f, old);
    };
    const QString ownQuestion = S(kAskReplaceOutputsHead) + "\n%1\n" + S(kAskReplaceOutputsTail);
    auto built = [&] { return site.generation->LastBuild().Status; };

    auto save = [&](QString name, QMessageBox::StandardButton reply) { return SaveAs(std::move(name), reply, seen); };
    auto finished = [&] {
        EXPECT_TRUE(WaitUntil([&] {
            const TGenerationState s = site.generation->State();
            return s == TGenerationState::Done || s == TGenerationState::Cancelled || s == TGenerationState::Failed;
        }));
    };
    const std::vector<Row> rows {
        {"生成独立包登陆器 over 热血.exe: asked, 否",
         [&] {
             whiteList(false);
             only({exe});
         },
         [&] { Click(w.build); }, save({}, QMessageBox::No),
         [&](const Modal&) {
             finished();
             ASSERT_EQ(seen.questions.size(), 1u);
             EXPECT_TRUE(seen.questions[0].text.contains(S("热血.exe"))) << seen.questions[0].text.toStdString();
             EXPECT_TRUE(seen.dialogStayed);
             EXPECT_EQ(built(), TBuildStatus::Cancelled);
             EXPECT_EQ(FileText(exe), old);
             EXPECT_FALSE(seen.after->Seen()) << seen.after->Result().text.toStdString();
         }},
        {"生成独立包登陆器 over 热血.exe: 是 replaces it", [&] { only({exe}); }, [&] { Click(w.build); },
         save({}, QMessageBox::Yes),
         [&](const Modal&) {
             finished();
             ASSERT_EQ(seen.questions.size(), 1u);
             EXPECT_FALSE(seen.dialogStayed);
             EXPECT_EQ(built(), TBuildStatus::Built) << site.generation->LastBuild().Message;
             EXPECT_EQ(FileText(exe).substr(0, 10), "MZTEMPLATE");
             EXPECT_TRUE(seen.after->Seen());
         }},
        {"a name typed without .exe is the .exe, and it is asked about", [&] { only({dir / "新名.exe"}); },
         [&] { Click(w.build); }, save(S("新名"), QMessageBox::No),
         [&](const Modal&) {
             finished();
             ASSERT_EQ(seen.questions.size(), 1u);
             EXPECT_TRUE(seen.questions[0].text.contains(S("新名.exe"))) << seen.questions[0].text.toStdString();
             EXPECT_EQ(built(), TBuildStatus::Cancelled);
             EXPECT_EQ(FileText(dir / "新名.exe"), old);
         }},
        {"white-list, only 热血.dat exists: one question naming it, 否",
         [&] {
             whiteList(true);
             only({dat});
         },
         [&] { Click(w.build); }, save({}, QMessageBox::No),
         [&](const Modal&) {
             finished();
             ASSERT_EQ(seen.questions.size(), 1u);
             EXPECT_EQ(seen.questions[0].text, ownQuestion.arg(S("热血.dat")));
             EXPECT_EQ(built(), TBuildStatus::Cancelled);
             EXPECT_EQ(FileText(dat), old);
             EXPECT_FALSE(fs::exists(exe));
         }},
        {"white-list, both exist: one question naming both, 是 writes both",
         [&] {
             only({exe, dat});
         },
         [&] { Click(w.build); }, save({}, QMessageBox::Yes),
         [&](const Modal&) {
             finished();
             ASSERT_EQ(seen.questions.size(), 1u);
             EXPECT_EQ(seen.questions[0].text, ownQuestion.arg(S("热血.exe\n热血.dat")));
             EXPECT_EQ(built(), TBuildStatus::Built) << site.generation->LastBuild().Message;
             EXPECT_EQ(FileText(exe), "MZTEMPLATE");
             EXPECT_NE(FileText(dat), old);
             ASSERT_TRUE(seen.after->Seen());
             EXPECT_TRUE(seen.after->Result().text.startsWith(S(kMsgBuiltExeAndDat)));
         }},
        {"生成后台热更配置 beside 热血.exe: nothing is replaced, nothing asked", [&] { only({exe}); },
         [&] { Click(w.makeUpdate); }, save({}, QMessageBox::No),
         [&](const Modal&) {
             finished();
             EXPECT_TRUE(seen.questions.empty()) << seen.questions[0].text.toStdString();
             EXPECT_EQ(built(), TBuildStatus::Built) << site.generation->LastBuild().Message;
             EXPECT_EQ(FileText(exe), old);
             EXPECT_TRUE(fs::exists(header));
             EXPECT_TRUE(fs::exists(core));
         }},
        {"生成后台热更配置 over 热血_LauncherCore.dat: asked, 否", [&] { only({core}); }, [&] { Click(w.makeUpdate); },
         save({}, QMessageBox::No),
         [&](const Modal&) {
             finished();
             ASSERT_EQ(seen.questions.size(), 1u);
             EXPECT_EQ(seen.questions[0].text, ownQuestion.arg(S("热血_LauncherCore.dat")));
             EXPECT_EQ(built(), TBuildStatus::Cancelled);
             EXPECT_EQ(FileText(core), old);
             EXPECT_FALSE(fs::exists(header));
         }},
    };
    RunRows(rows);
    dlg.close();
}

// A game name that looks like markup: the question before its launcher is replaced shows the file
// name as its characters and the question itself, in the programs' own plain box; "否" keeps the
// file, "是" replaces it.
TEST(GeneratorClicks, TheReplaceQuestionShowsAMarkupNameAsItsCharacters)
{
    GeneratorSite site("generator_replace_markup");
    testsupport::EditIdentity(site.state.Inputs, [](auto& id) { id.sGameName = "<b>名<!--"; });
    TFormBuildLogin dlg(*site.generation);
    const GeneratorWidgets w(dlg);
    ASSERT_NO_FATAL_FAILURE(ShowWithTheServedKernel(dlg, w));
    const fs::path exe = site.dir / "<b>名<!--.exe", typed = site.dir / "<i>x.exe";
    SaveAnswer seen;
    auto finished = [&] {
        EXPECT_TRUE(WaitUntil([&] {
            const TGenerationState s = site.generation->State();
            return s == TGenerationState::Done || s == TGenerationState::Cancelled || s == TGenerationState::Failed;
        }));
    };
    auto asked = [&](const std::string& name) {
        ASSERT_EQ(seen.questions.size(), 1u);
        EXPECT_EQ(seen.questions[0].text,
                  S(name + std::string(kAskReplaceOneExists) + "\n" + std::string(kAskReplaceOneTail)));
        EXPECT_EQ(seen.formats[0], Qt::PlainText);
    };
    const std::vector<Row> rows {
        {"the suggested name, 否", [&] { fixtures::WriteBytes(exe, "old"); }, [&] { Click(w.build); },
         SaveAs({}, QMessageBox::No, seen),
         [&](const Modal&) {
             finished();
             asked("<b>名<!--.exe");
             EXPECT_TRUE(seen.dialogStayed);
             EXPECT_EQ(FileText(exe), "old");
         }},
        {"a typed name without its extension, 是",
         [&] {
             seen = SaveAnswer(); // nothing waits for a box of the row before
             fixtures::WriteBytes(typed, "old");
         },
         [&] { Click(w.build); }, SaveAs(S("<i>x"), QMessageBox::Yes, seen),
         [&](const Modal&) {
             finished();
             asked("<i>x.exe");
             EXPECT_FALSE(seen.dialogStayed);
             EXPECT_EQ(FileText(typed).substr(0, 10), "MZTEMPLATE");
             EXPECT_EQ(FileText(exe), "old");
         }},
    };
    RunRows(rows);
    dlg.close();
}

// Escape while the kernel downloads: the download stops, the window closes, and the main window
// may start another download at once.
TEST(GeneratorClicks, EscapeWhileDownloadingStopsTheDownload)
{
    GeneratorSite site("generator_escape");
    site.server.Set("/k/24.08.06.0/kmake", {200, "KERNEL", testsupport::Delivery::Delayed, std::chrono::seconds(2)});
    TFormBuildLogin dlg(*site.generation);
    const GeneratorWidgets w(dlg);
    ASSERT_NO_FATAL_FAILURE(ShowWithTheServedKernel(dlg, w));
    Click(w.build);
    ASSERT_TRUE(WaitUntil([&] { return site.server.Hits("/k/24.08.06.0/kmake") == 1; }));
    EXPECT_EQ(site.generation->State(), TGenerationState::Downloading);
    // Nothing can be started twice or replaced under the run.
    EXPECT_FALSE(w.build->isEnabled());
    EXPECT_FALSE(w.refresh->isEnabled());
    EXPECT_EQ(w.kernels->itemText(0).toStdString(), "24.08.06.0 (build: k8)");
    EXPECT_TRUE(site.session->DownloadRunning());

    ModalWatch none;
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(site.generation->State(), TGenerationState::Cancelled);
    EXPECT_FALSE(site.session->DownloadRunning());
    Pump(50);
    EXPECT_FALSE(none.Seen()); // no build, no message
    EXPECT_FALSE(fs::exists(site.dir / "out"));
}

// The application object's generation outlives its dialog: answers that come after the dialog has
// gone reach only the generation, and the next opening starts afresh (it fetches at once, and
// nothing learned before is shown when that fetch fails).
TEST(GeneratorClicks, TheGenerationOutlivesItsDialogAndEachOpeningStartsAfresh)
{
    GeneratorSite site("generator_owned");
    TLauncherGeneration& generation = *site.generation;
    {
        TFormBuildLogin dlg(generation);
        const GeneratorWidgets w(dlg);
        dlg.Prepare();
        dlg.show();
        ASSERT_TRUE(WaitUntil([&] { return w.kernels->count() == 2 && w.build->isEnabled(); }));
        EXPECT_EQ(w.templateVersion->text(), "2.0");
        EXPECT_EQ(w.kernels->currentText(), "24.08.07.0");
        site.tick += kRefreshIntervalMs;
        Click(w.refresh);
        EXPECT_EQ(generation.State(), TGenerationState::FetchingVersions);
    }
    ASSERT_TRUE(WaitUntil([&] { return generation.State() == TGenerationState::Ready; }));
    EXPECT_EQ(generation.KernelEntries().size(), 2u);
    EXPECT_EQ(site.server.Hits("/client/BuildLogin/version.dat"), 2);

    site.server.Set("/client/BuildLogin/version.dat", {500, "down"});
    TFormBuildLogin dlg(generation);
    const GeneratorWidgets w(dlg);
    dlg.Prepare(); // at the same tick: an opening is no refresh "too fast"
    dlg.show();
    EXPECT_EQ(w.status->text(), S(kStatusGettingVersions));
    const QString failed = S(std::string(kStatusTemplateVersionFailed) + "（" +
                             site.server.Url("/client/BuildLogin/version.dat") + "：服务器答复错误（HTTP状态 500））");
    ASSERT_TRUE(WaitUntil([&] { return w.status->text() == failed; }));
    EXPECT_EQ(site.server.Hits("/client/BuildLogin/version.dat"), 3);
    EXPECT_EQ(w.kernels->count(), 0);
    EXPECT_TRUE(generation.KernelEntries().empty());
    EXPECT_EQ(w.templateVersion->text(), "");
    dlg.close();
}

// A status far longer than the pane (here an unreachable update server with a long address) keeps
// the dialog's size: the pane shows what fits and the tooltip the whole text (in lines within the
// screen).
TEST(GeneratorClicks, ALongStatusKeepsTheDialogSize)
{
    GeneratorSite site("generator_long_status");
    const std::string url =
        "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/" + std::string(300, 'x');
    site.state.Settings.UpdateBaseUrl = url;
    TFormBuildLogin dlg(*site.generation);
    const GeneratorWidgets w(dlg);
    dlg.Prepare();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QSize shown = dlg.size();
    const QString failed = S(std::string(kStatusTemplateVersionFailed) + "（" + url +
                             "/client/BuildLogin/version.dat：无法连接服务器（服务器未开启或端口被拒绝））");
    ASSERT_TRUE(WaitUntil([&] { return w.status->text() == failed; }));
    Pump(50); // the layout has settled
    EXPECT_EQ(dlg.size(), shown);
    EXPECT_LE(dlg.minimumSizeHint().width(), shown.width());
    EXPECT_EQ(Unbroken(w.status->toolTip()), Unbroken(failed));
    dlg.close();
}

// The sample site's kernel entry shows whole in the kernel list at the dialog's own size, and a
// pointer resting on the list shows it whole too (a server may name a kernel longer than the list).
TEST(GeneratorClicks, TheKernelListShowsTheWholeEntry)
{
    GeneratorSite site("generator_kernel_entry");
    const std::string name(fixtures::kSampleKernelName);
    site.server.Set("/client/BuildLogin/version.dat",
                    {200, R"({"version2":"2.0","build2":"plain/","resVer2":"r2","resURL-sole-pc":")" +
                              site.server.Url("/k") + R"(","suffix-sole-pc":[")" + name + R"("]})"});
    site.server.Set("/k" + name + "/version.dat",
                    {200, R"({"version":")" + std::string(fixtures::kSampleVersion) + R"(","make":"kmake"})"});
    site.server.Set("/k/" + name + "/kmake", {200, "KERNEL"});
    TFormBuildLogin dlg(*site.generation);
    const GeneratorWidgets w(dlg);
    dlg.Prepare();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(WaitUntil([&] { return w.kernels->count() == 1 && w.build->isEnabled(); }));
    // The kernel's build joins its entry once the generation has learnt it.
    {
        std::unique_ptr<ModalWatch> done;
        ModalWatch save([&](QWidget* fileDialog) {
            done = std::make_unique<ModalWatch>(); // the box that confirms the files
            ChoosePath(site.dir / "launcher.exe")(fileDialog);
        });
        Click(w.build);
        ASSERT_TRUE(WaitUntil([&] { return save.Seen() && done && done->Seen(); }));
    }
    const QString entry = S(name + " (build: " + std::string(fixtures::kSampleVersion) + ")");
    ASSERT_EQ(w.kernels->currentText(), entry);
    Pump(50); // the layout has settled

    // The field the closed list draws its text in holds the whole entry.
    QStyleOptionComboBox option;
    option.initFrom(w.kernels);
    option.editable = false;
    option.frame = true;
    option.currentText = entry;
    const QRect field =
        w.kernels->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, w.kernels);
    EXPECT_GE(field.width(), w.kernels->fontMetrics().horizontalAdvance(entry) + 2)
        << "list " << w.kernels->width() << " px in a dialog of " << dlg.width() << " px";

    // The tooltip, as the pointer asks for it.
    const QPoint centre = w.kernels->rect().center();
    QHelpEvent help(QEvent::ToolTip, centre, w.kernels->mapToGlobal(centre));
    QApplication::sendEvent(w.kernels, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), entry);
    EXPECT_EQ(w.kernels->itemData(0, Qt::ToolTipRole).toString(), entry); // the open list's item
    QToolTip::hideText();
    dlg.close();
}

// A version file may list as many kernels as the generator takes: every one is an item, and an item
// of the open list pointed at shows its name, chosen by a click it is the kernel generated from. One
// name more and the list is refused whole, the status naming the limit, as an answer too large is.
TEST(GeneratorClicks, AKernelListIsTakenUpToItsLimitAndRefusedBeyondIt)
{
    GeneratorSite site("generator_many_kernels");
    const auto name = [](std::size_t i) { return "24.08." + std::to_string(i) + ".0"; };
    const std::string url = site.server.Url("/client/BuildLogin/version.dat");
    const struct {
        const char* name;
        std::size_t names;
        std::string status;
    } cases[] = {
        {"as many as it takes", kMaxKernelNames, std::string(kStatusReady)},
        {"one more", kMaxKernelNames + 1,
         std::string(kStatusNoUsableKernel) +
             ListFetchFailureDetail(url, "“suffix-sole-pc”中的内核名称过多（" + std::to_string(kMaxKernelNames + 1) +
                                             "个，上限" + std::to_string(kMaxKernelNames) + "个）")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc {
            {"version2", "2.0"}, {"build2", "plain/"}, {"resVer2", "r2"}, {"resURL-sole-pc", site.server.Url("/k")}};
        Json names = Json::array();
        for (std::size_t i = 0; i < c.names; ++i)
            names.push_back(name(i));
        doc["suffix-sole-pc"] = std::move(names);
        site.server.Set("/client/BuildLogin/version.dat", {200, doc.dump()});
        TFormBuildLogin dlg(*site.generation);
        const GeneratorWidgets w(dlg);
        dlg.Prepare();
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        ASSERT_TRUE(WaitUntil([&] { return w.status->text() == S(c.status); })) << w.status->text().toStdString();
        if (c.names > kMaxKernelNames) {
            EXPECT_EQ(w.kernels->count(), 0);
            EXPECT_TRUE(site.generation->KernelEntries().empty());
            dlg.close();
            continue;
        }
        ASSERT_EQ(w.kernels->count(), static_cast<int>(c.names));
        EXPECT_EQ(w.kernels->currentText(), S(name(c.names - 1))); // no default kernel among them: the last
        EXPECT_EQ(w.kernels->toolTip(), S(name(c.names - 1)));

        // The open list, an item far down it pointed at and then clicked.
        QTest::mouseClick(w.kernels, Qt::LeftButton);
        QAbstractItemView* list = w.kernels->view();
        ASSERT_TRUE(WaitUntil([&] { return list->isVisible(); }));
        const int row = static_cast<int>(c.names) * 2 / 3;
        const QModelIndex item = list->model()->index(row, 0);
        list->scrollTo(item);
        Pump(20);
        const QPoint at = list->visualRect(item).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), S(name(static_cast<std::size_t>(row))));
        QToolTip::hideText();
        QTest::qWait(QApplication::doubleClickInterval() + 50); // the list takes no click as quick as its opening
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(WaitUntil([&] { return !list->isVisible(); }));
        EXPECT_EQ(w.kernels->currentText(), S(name(static_cast<std::size_t>(row))));
        EXPECT_EQ(w.kernels->toolTip(), S(name(static_cast<std::size_t>(row))));
        EXPECT_EQ(site.generation->SelectedKernel(), row);
        dlg.close();
    }
}

// A generation killed between its two renames in an output folder of its own left a new ".exe"
// beside the old ".dat", its journal and the hidden new ".dat"; one killed earlier left the hidden
// copy of its ".exe". The next generation there, under another name, completes the first and
// clears up the second before it writes, and leaves the operator's look-alike files alone.
TEST(GeneratorClicks, AGenerationCompletesWhatAKilledOneLeftInItsOutputFolder)
{
    const fs::path out = fixtures::FreshTempDir("generator_killed_output");
    ASSERT_TRUE(common::SaveFilesAtomic({{out / "Old.exe", "old exe"}, {out / "Old.dat", "old dat"}}));
    // Before the site's server and the windows start threads of their own.
    ASSERT_TRUE(fixtures::KillSaveAt({{out / "Old.exe", "new exe"}, {out / "Old.dat", "new dat"}},
                                     common::SaveStep::Renamed, 1));
    ASSERT_EQ(FileText(out / "Old.exe"), "new exe");
    ASSERT_EQ(FileText(out / "Old.dat"), "old dat");
    const fs::path journal = out / ".Old.exe.save.journal";
    ASSERT_TRUE(fs::exists(journal));
    const fs::path stale = common::LeaveSaveTempForTest(out / "Older.exe", "killed before its renames");
    ASSERT_TRUE(fs::exists(stale));
    const std::vector<fs::path> kept {out / ".Old.exe.save-backup", out / ".notes.save-123456",
                                      common::LeaveSaveTempForTest(out / "notes.txt", "kept")};
    for (const fs::path& p : kept)
        if (!fs::exists(p))
            fixtures::WriteBytes(p, "kept");

    GeneratorSite site("generator_killed_program");
    TFormBuildLogin dlg(*site.generation);
    const GeneratorWidgets w(dlg);
    dlg.Prepare();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(WaitUntil([&] { return w.kernels->count() == 2 && w.build->isEnabled(); }));
    w.kernels->setFocus();
    QTest::keyClick(w.kernels, Qt::Key_Up); // the kernel the site serves
    ASSERT_EQ(site.generation->SelectedKernel(), 0);
    std::unique_ptr<ModalWatch> done;
    ModalWatch save([&](QWidget* fileDialog) {
        done = std::make_unique<ModalWatch>(); // the box that confirms the files
        ChoosePath(out / "Fresh.exe")(fileDialog);
    });
    Click(w.build);
    ASSERT_TRUE(WaitUntil([&] { return save.Seen() && done && done->Seen(); }));
    EXPECT_EQ(done->Result().text.toStdString().rfind(std::string(kMsgBuiltExe), 0), 0u)
        << done->Result().text.toStdString();
    dlg.close();

    EXPECT_TRUE(FileText(out / "Fresh.exe").starts_with("MZTEMPLATE"));
    EXPECT_EQ(FileText(out / "Old.exe"), "new exe");
    EXPECT_EQ(FileText(out / "Old.dat"), "new dat");
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_FALSE(fs::exists(stale)) << stale;
    for (const fs::path& p : kept)
        EXPECT_EQ(FileText(p), "kept") << p;
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(out))
        ++files;
    EXPECT_EQ(files, 3 + kept.size()); // Fresh.exe, Old.exe, Old.dat and the operator's
}

TEST(WriteJuheParamsClicks, BothWriteButtonsAndWhatTheNextStartUpReads)
{
    const fs::path dir = fixtures::FreshTempDir("juhe_clicks");
    ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", Json {{"uid", 7},
                                                            {"channel", 1},
                                                            {"extension", 3},
                                                            {"gamelsturl", ""},
                                                            {"signkey", "Sign1"},
                                                            {"gamename", "游戏"},
                                                            {"cpgameid", "7"},
                                                            {"sdkAppid", "app-id"},
                                                            {"sdkAppkey", "app-key"},
                                                            {"sdkChannel", "ch"},
                                                            {"modlist", "http://h/modlist/1"},
                                                            {"modlistPlanB", "http://b/list"},
                                                            {"extraParams", Json::object()}}));
    TQtPrompter prompter;
    TFrmWriteJuheParams dlg(dir / "Opt.txt", prompter);
    ASSERT_TRUE(dlg.Load());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Every edit gets the height its text needs, the six joint-operation ones above all.
    for (QLineEdit* e : dlg.findChildren<QLineEdit*>()) {
        EXPECT_GE(e->height(), e->sizeHint().height()) << e->text().toStdString();
        EXPECT_TRUE(dlg.rect().contains(QRect(e->mapTo(&dlg, QPoint(0, 0)), e->size())));
    }
    const std::vector<Row> rows {
        {"注册时绑定手机 ticks",
         {},
         [&] { Click(Button<QCheckBox>(&dlg, S("注册时绑定手机"))); },
         {},
         [&](const Modal&) { EXPECT_TRUE(dlg.Modules[1]->isChecked()); }},
        {"写入联运配置(Opt.txt) writes the switches as Booleans", [&] { TypeInto(dlg.RzEditExtraAgentID, "77"); },
         [&] { Click(Button(&dlg, S("写入联运配置(Opt.txt)"))); }, ModalWatch::Close,
         [&](const Modal& m) {
             EXPECT_EQ(m.text.toStdString(), "联运配置已写入Opt.txt！");
             const Json j = common::ReadOptJson(dir / "Opt.txt").json;
             EXPECT_EQ(j["extraParams"]["modules"], Json::parse("[true,true,false,true,false]"));
             EXPECT_EQ(j["extraParams"]["agentid"], "77");
         }},
        {"写入配置(Opt.txt) writes the SDK keys", [&] { TypeInto(dlg.RzEdit2, "app-2"); },
         [&] { Click(Button(&dlg, S("写入配置(Opt.txt)"))); }, ModalWatch::Close,
         [&](const Modal& m) {
             EXPECT_EQ(m.text.toStdString(), "配置已写入Opt.txt！");
             EXPECT_EQ(common::ReadOptJson(dir / "Opt.txt").json["sdkAppid"], "app-2");
         }},
    };
    RunRows(rows);
    dlg.close();

    // The next start-up of LaunchSmith takes the Booleans as switched on and off.
    TMakerState state;
    TNewPCModel model(state, {});
    model.Startup(dir);
    EXPECT_EQ(state.Inputs.Record().ModuleFlags, (std::array<std::uint8_t, 8> {1, 1, 0, 1, 0, 0, 0, 0}));
}

TEST(GameConfigClicks, ConfirmKeepsTheChoiceAndTheCloseBoxDropsIt)
{
    TMakerState state;
    state.Inputs.SetCheckedValues({});
    std::unique_ptr<TFrmGameConfigDlg> dlg;
    auto open = [&] {
        dlg = std::make_unique<TFrmGameConfigDlg>(state);
        dlg->Open();
        dlg->show();
    };
    const std::vector<Row> rows {
        {"a ticked option and 确定",
         open,
         [&] {
             Click(Button<QCheckBox>(dlg.get(), S("显示血条")));
             Click(Button<QCheckBox>(dlg.get(), S("预留4")));
             Click(Button(dlg.get(), S("确定(&O)")));
         },
         {},
         [&](const Modal&) {
             EXPECT_EQ(dlg->result(), QDialog::Accepted);
             EXPECT_EQ(state.Inputs.CheckedValues()[0], 1);
             EXPECT_EQ(state.Inputs.ExtraCheckedValues()[31], 1);
             EXPECT_EQ(state.Inputs.Record().ExtraChecked[3] & 0x01, 0x01);
         }},
        {"reopened, unticked and closed by its close box: nothing changes",
         open,
         [&] {
             EXPECT_TRUE(dlg->RzCheckGroupClientConfig[0]->isChecked());
             Click(Button<QCheckBox>(dlg.get(), S("显示血条")));
             dlg->close();
         },
         {},
         [&](const Modal&) {
             EXPECT_EQ(dlg->result(), QDialog::Rejected);
             EXPECT_EQ(state.Inputs.CheckedValues()[0], 1);
         }},
    };
    RunRows(rows);
}

TEST(FileRulesClicks, ScanThroughTheFolderDialogThenSave)
{
    const fs::path root = fixtures::FreshTempDir("file_rules_clicks");
    const fs::path client = root / "client";
    fixtures::WriteBytes(client / "Resources" / "Data" / "Prguse.wzl", "x");
    fs::create_directories(root / "work");
    TMakerState state;
    state.SetProgramDir(root / "work");
    TQtPrompter prompter;
    TFrmFileRulesDlg dlg(state, prompter);
    dlg.Rules().ResourcesDir = "Resources";
    dlg.Prepare();
    dlg.show();
    const std::vector<Row> rows {
        {"选择岚岐客户端自动读取, cancelled",
         {},
         [&] { Click(dlg.ButtonLoadFile); },
         ModalWatch::Close,
         [&](const Modal& m) {
             EXPECT_EQ(m.title.toStdString(), "请选择岚岐根目录");
             EXPECT_TRUE(dlg.MemoWzl->toPlainText().isEmpty());
         }},
        {"选择岚岐客户端自动读取 scans the chosen client",
         {},
         [&] { Click(dlg.ButtonLoadFile); },
         [&](QWidget* w) {
             auto* dialog = qobject_cast<QFileDialog*>(w);
             ASSERT_NE(dialog, nullptr);
             dialog->setDirectory(QString::fromStdString(client.string()));
             dialog->selectFile(QString::fromStdString(client.string()));
             static_cast<QDialog*>(dialog)->accept();
         },
         [&](const Modal&) { EXPECT_TRUE(dlg.MemoWzl->toPlainText().contains("Prguse.wzl")); }},
        {"保存 writes the lists and closes",
         {},
         [&] { Click(dlg.ButtonSave); },
         {},
         [&](const Modal&) {
             EXPECT_EQ(dlg.result(), QDialog::Accepted);
             EXPECT_NE(common::ReadWholeFile(root / "work" / "WzlList.txt").value_or("").find("Prguse.wzl"),
                       std::string::npos);
         }},
    };
    RunRows(rows);
}

// "保存" writes the four resource lists and Config.ini (the client folder) as one save: the journal
// that binds them is in place before any of them is replaced, so a kill leaves all old or all new.
// The package passwords and Config.ini stay the owner's alone.
TEST(FileRulesClicks, OneSaveWritesTheFourListsAndConfigIniAsOneSave)
{
    const fs::path work = fixtures::FreshTempDir("file_rules_one_save");
    TMakerState state;
    state.SetProgramDir(work);
    TQtPrompter prompter;
    TFrmFileRulesDlg dlg(state, prompter);
    dlg.show();
    dlg.MemoWzl->setPlainText("Data\\Prguse.wzl");
    fixtures::FolderWatch watch(work);
    Click(dlg.ButtonSave);
    Pump(20);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const std::vector<std::string> expected {
        ".JpkList.txt.save.journal", "JpkList.txt", "WzlList.txt", "MapList.txt", "WavList.txt", "Config.ini"};
    EXPECT_EQ(watch.Replaced(), expected);
    EXPECT_NE(FileText(work / "WzlList.txt").find("Data\\Prguse.wzl"), std::string::npos);
    EXPECT_NE(FileText(work / "Config.ini").find("Checked0="), std::string::npos);
    for (const char* secret : {"JpkList.txt", "Config.ini"})
        EXPECT_EQ(fs::status(work / secret).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << secret;
    fs::remove_all(work);
}

// The suite's sample client, two levels below the temporary folder as a client in a home folder
// is: the scan asks nothing and finds all eight packages; with their passwords entered in the
// grid, the saved lists are the ones MicroDepot loads, every package and library of them.
TEST(FileRulesClicks, TheSampleClientIsScannedSavedAndServedByMicroDepot)
{
    const fs::path tool = fs::path(SUITE_BINARY_DIR) / "tools" / "make-sample-client";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const fs::path root = fixtures::FreshTempDir("file_rules_sample");
    const fs::path client = root / "op" / "client";
    ASSERT_EQ(std::system((tool.string() + " " + client.string() + " > /dev/null").c_str()), 0);
    // The passwords the sample writes beside its packages, by file name.
    std::map<std::string, std::string> passwords;
    for (const fs::path& list : {client / "JpkList.txt", client / "UiForge" / "JpkList.txt"}) {
        common::ResourceLists lists(list.parent_path());
        ASSERT_TRUE(lists.LoadJpkListFile());
        for (const auto& [path, password] : lists.JpkPassList.Entries())
            passwords[fs::path(common::ReplaceChar(path, '\\', '/')).filename().string()] = password;
    }
    ASSERT_EQ(passwords.size(), 8u);
    const fs::path work = root / "work";
    fs::create_directories(work);
    TMakerState state;
    state.SetProgramDir(work);
    TQtPrompter prompter;
    TFrmFileRulesDlg dlg(state, prompter);
    dlg.Rules().ResourcesDir = "Resources";
    dlg.Prepare();
    dlg.show();
    std::unique_ptr<ModalWatch> question; // any box after the folder choice

    const std::vector<Row> rows {
        {"选择岚岐客户端自动读取 on the sample client",
         {},
         [&] { Click(dlg.ButtonLoadFile); },
         [&](QWidget* w) {
             question = std::make_unique<ModalWatch>();
             ChoosePath(client, true)(w);
         },
         [&](const Modal&) {
             Pump(100);
             EXPECT_FALSE(question->Seen()) << question->Result().text.toStdString();
             QTableWidget* grid = dlg.StringGridPak;
             ASSERT_EQ(grid->rowCount(), 8);
             for (int r = 0; r < grid->rowCount(); ++r) {
                 const std::string file = grid->item(r, 1)->text().toStdString();
                 EXPECT_EQ(fs::path(file).parent_path(), client / "Data") << file;
                 EXPECT_NE(grid->item(r, 3)->text(), S(kJpkStateMissing)) << file;
                 // The operator types each package's password into its cell.
                 grid->item(r, 2)->setText(S(passwords[fs::path(file).filename().string()]));
             }
         }},
        {"保存 writes lists MicroDepot loads whole",
         {},
         [&] { Click(dlg.ButtonSave); },
         {},
         [&](const Modal&) {
             EXPECT_EQ(dlg.result(), QDialog::Accepted);
             std::vector<std::string> log;
             const auto lists =
                 microdepot::ReadResourceListFiles(work, [&](const std::string& l) { log.push_back(l); });
             EXPECT_EQ(lists.Jpk.size(), 8u);
             bool completed = false;
             microdepot::TLoadReport report;
             report.Log = [&](const std::string& l) { log.push_back(l); };
             const auto store = microdepot::LoadGameLib(lists, client.string(), work, report, &completed);
             EXPECT_TRUE(completed);
             // 8 packages, Prguse.wzl, Items.wzl and the ten designer WZL files.
             std::string shown;
             for (const std::string& l : log)
                 shown += l + "\n";
             EXPECT_EQ(store->LibCount(), 8u + 2u + 10u) << shown;
             EXPECT_EQ(store->MapCount(), 2u);
             EXPECT_EQ(store->WavCount(), 2u);
             EXPECT_NE(store->GetLib("\\data\\icons.jpk"), nullptr);
         }},
    };
    RunRows(rows);
}

} // namespace
} // namespace launchsmith
