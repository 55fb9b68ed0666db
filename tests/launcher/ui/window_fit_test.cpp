// Every window of the launcher maker on the screen it meets: CTest runs these on offscreen screens of
// 1280x1024, 1366x768 and 800x600. A window lies inside the screen's available area, opens at least
// at its designed size where that fits, and its buttons and inspector are in view; red notes show
// their whole text.
#include "common/opt_info.h"
#include "common/ui/elided_label.h"
#include "common/ui/program_font.h"
#include "common/ui/screen_fit.h"
#include "launcher/cocos/ui/new_cocos_pc_form.h"
#include "launcher/configurator/designer_update.h"
#include "launcher/configurator/inspector_prop_names.h"
#include "launcher/configurator/http_request.h"
#include "launcher/configurator/downloader.h"
#include "launcher/configurator/ui/build_login_dlg.h"
#include "launcher/configurator/ui/file_rules_dlg.h"
#include "launcher/configurator/ui/game_config_dlg.h"
#include "launcher/configurator/ui/new_pc_form.h"
#include "launcher/configurator/ui/write_juhe_params.h"
#include "launcher/skin_editor/ui/main_form.h"
#include "launcher/tables/ui/cfg_tool_dlg.h"
#include "launcher/tables/ui/write_client_files_dlg.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/support/session_doubles.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/ui/find_widget.h"
#include "tests/support/frame_fit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace launchsmith {
namespace {

using clicks::Find;

using testsupport::SilentPrompter;

std::string Describe(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The part of `w` that its ancestors let show, in window coordinates, equals all of `w`.
bool WhollyInView(const QWidget* w)
{
    const QWidget* window = w->window();
    QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
    const QRect whole = shown;
    for (const QWidget* a = w->parentWidget(); a && a != window; a = a->parentWidget())
        shown &= QRect(a->mapTo(window, QPoint(0, 0)), a->size());
    shown &= window->rect();
    return w->isVisible() && !whole.isEmpty() && shown == whole;
}

// The scroll area whose content holds `w`, if any.
QScrollArea* ScrollAreaAround(const QWidget* w)
{
    for (QWidget* a = w->parentWidget(); a; a = a->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(a))
            return scroll;
    return nullptr;
}

// Shows the window as the program does and checks what the brief of this file says.
void CheckFits(QWidget& window, QSize designed, const std::vector<QWidget*>& keys, const char* name)
{
    SCOPED_TRACE(name);
    window.show();
    QTest::qWait(20);
    // Under a window manager (a look with FIT_SHOTS) the frame arrives a little later, and the
    // window is fitted once more when it is larger than allowed for.
    if (QGuiApplication::platformName() != "offscreen") {
        // A frame that never comes is judged below as the window stands.
        (void)QTest::qWaitFor([&] { return !common::FrameAssumed(&window); }, 2000);
        QTest::qWait(200);
    }
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = testsupport::FrameCounted(window);
    SCOPED_TRACE("screen area " + Describe(area) + ", window frame " + Describe(frame));
    EXPECT_TRUE(area.contains(frame)) << "the window or its title bar leaves the screen";
    // A look at it as its user sees it (under a real display: FIT_SHOTS=folder).
    if (const char* shots = std::getenv("FIT_SHOTS")) {
        QTest::qWait(300);
        window.screen()->grabWindow(0).save(QString("%1/%2_%3x%4.png")
                                                .arg(shots, QString::fromUtf8(name).replace(' ', '_'))
                                                .arg(area.width())
                                                .arg(area.height()));
    }
    const QSize frameExtra = frame.size() - window.size();
    if (designed.width() + frameExtra.width() <= area.width()) {
        EXPECT_GE(window.width(), designed.width()) << "narrower than designed on a screen with room";
    }
    if (designed.height() + frameExtra.height() <= area.height()) {
        EXPECT_GE(window.height(), designed.height()) << "lower than designed on a screen with room";
    }
    for (QWidget* key : keys) {
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(WhollyInView(key)) << key->metaObject()->className() << " " << key->objectName().toStdString()
                                       << " is not wholly in view";
    }
    // A red note either shows whole or lies in a page that scrolls to it; it is never cut short.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || !label->styleSheet().contains("red", Qt::CaseInsensitive))
            continue;
        if (label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        }
        EXPECT_GE(label->width(), std::min(label->sizeHint().width(), label->minimumSizeHint().width()))
            << label->text().toStdString();
    }
}

Json CocosOpt()
{
    return Json {{"channel", 6},
                 {"signkey", "k"},
                 {"gamename", "测试服"},
                 {"cpgameid", "88"},
                 {"sdkAppid", "id"},
                 {"sdkAppkey", "key"},
                 {"modlist", "http://127.0.0.1:1/list-new-dev"},
                 {"modlistPlanB", "x"},
                 {"extraParams", Json::object()}};
}

class WindowFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Measured in another face, a window can fit here and not in the program.
        ASSERT_EQ(QApplication::font(), common::ProgramFont()) << "the test start did not set the programs' font";
        dir_ = fixtures::FreshTempDir("window_fit");
        state_.SetProgramDir(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    TMakerState state_;
    SilentPrompter prompter_;
};

TEST_F(WindowFit, LaunchSmithMainWindow)
{
    testsupport::PcWindow window(dir_, &prompter_);
    TNewPCForm& form = window.form;
    CheckFits(form, QSize(816, 556),
              {Find<QPushButton>(form, "ButtonSaveInfo"), Find<QPushButton>(form, "ButtonFileRules"),
               Find<QPushButton>(form, "ButtonGameConfig"), Find<QPushButton>(form, "ButtonBuildExtraOpt"),
               Find<QPushButton>(form, "ButtonSkinEditor"), Find<QPushButton>(form, "ButtonLaunchSmith")},
              "LaunchSmith");
    // As wide as designed, or as the screen allows with the frame allowed for.
    const int room =
        form.screen()->availableGeometry().width() - common::kFrameAllowance.left() - common::kFrameAllowance.right();
    EXPECT_GE(form.width(), std::min(816, room));
    EXPECT_LE(form.width(), 816);
    // The status bar, the last thing the window draws, is on the screen with the title bar above.
    EXPECT_TRUE(WhollyInView(form.statusBar()));
}

TEST_F(WindowFit, LaunchSmithCocosMainWindow)
{
    ASSERT_TRUE(common::WriteOptJson(dir_ / "Opt.txt", CocosOpt()));
    testsupport::CocosWindow window(dir_, &prompter_);
    TNewCocosPCForm& form = window.form;
    CheckFits(form, QSize(816, 454),
              {Find<QPushButton>(form, "ButtonSkinEditor"), Find<QPushButton>(form, "BitBtn1"),
               Find<QPushButton>(form, "ButtonBuildExtraOpt"), Find<QPushButton>(form, "ButtonSaveInfo"),
               Find<QPushButton>(form, "ButtonLaunchSmith")},
              "LaunchSmithCocos");
    Find<QTabWidget>(form, "PageControl")->setCurrentIndex(1);
    QTest::qWait(10);
    CheckFits(form, QSize(816, 454), {Find<QPushButton>(form, "ButtonSaveUpgradeSettings")},
              "LaunchSmithCocos SDK page");
}

// A status far wider than the window keeps the window's size: the status pane cuts it out of the
// middle, keeping what failed and the start of the address before the "…" and the innermost cause
// after it, and its tooltip holds the whole text. LaunchSmith: an unreachable update server with a
// long address; LaunchSmithCocos: an Opt.txt that cannot be read, in a folder with a long name.
TEST_F(WindowFit, ALongStatusKeepsEitherMainWindowsSize)
{
    auto check = [](QMainWindow& window, const char* paneName, const QString& expected, const QString& head,
                    const QString& tail) {
        SCOPED_TRACE(paneName);
        window.show();
        auto* pane = Find<common::TElidedLabel>(window, paneName);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane->text() == expected; }, 10000)) << pane->text().toStdString();
        const QSize shown = window.size();
        QTest::qWait(50); // the layout has settled
        EXPECT_EQ(window.size(), shown);
        EXPECT_LE(window.minimumSizeHint().width(), shown.width());
        EXPECT_LE(pane->geometry().right(), window.width());
        EXPECT_LE(pane->minimumSizeHint().width(), pane->width()) << "the pane asks for the whole text's width";
        // Every character of it: a tooltip wider than the screen is broken into lines.
        EXPECT_EQ(QString(pane->toolTip()).remove(QRegularExpression("\\s")),
                  QString(expected).remove(QRegularExpression("\\s")));
        const QString drawn = pane->ShownText();
        EXPECT_TRUE(drawn.startsWith(head)) << drawn.toStdString();
        EXPECT_TRUE(drawn.contains(QChar(0x2026))) << drawn.toStdString();
        EXPECT_TRUE(drawn.endsWith(tail)) << drawn.toStdString();
        EXPECT_LE(pane->fontMetrics().horizontalAdvance(drawn), pane->contentsRect().width());
    };

    const std::string url =
        "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/" + std::string(400, 'x');
    fixtures::WriteBytes(dir_ / "Config.ini", "[Setup]\r\nUpdateBaseUrl=" + url + "\r\n");
    testsupport::PcWindow pc(dir_, &prompter_, /*offline=*/false);
    check(pc.form, "StatusPane",
          QString::fromStdString(std::string(kStatusVersionFailed) + "（" + url +
                                 "/tools/GUI/SolePC/version.dat：无法连接服务器（服务器未开启或端口被拒绝））"),
          QString::fromStdString(std::string(kStatusVersionFailed) + "（http://127.0.0.1:"),
          QString::fromUtf8("服务器未开启或端口被拒绝））"));

    const fs::path cocosDir = dir_ / std::string(200, 'c');
    fs::create_directories(cocosDir / "Opt.txt");
    testsupport::CocosWindow cocos(cocosDir, &prompter_);
    check(cocos.form, "RzStatusPane1",
          QString::fromStdString(std::string(kCocosStatusOptInvalid) + "无法读取 " + (cocosDir / "Opt.txt").string() +
                                 "：该位置是一个文件夹"),
          QString::fromStdString(std::string(kCocosStatusOptInvalid) + "无法读取 /"),
          QString::fromUtf8("：该位置是一个文件夹"));
}

TEST_F(WindowFit, SkinEditorKeepsTheInspectorInViewAndScrollsTheSurface)
{
    std::unique_ptr<TJSkin> current;
    skin::TSkinEditorDeps deps;
    deps.ProgramDir = dir_;
    deps.SkinFileName = "Default.JSkin";
    InitInspectorPropNames(deps.PropNames);
    deps.CurrentSkin = &current;
    skin::TMainForm form(std::move(deps));
    ASSERT_TRUE(form.Prepare());
    // Opened at the main window's place, as the main window does.
    form.move(form.screen()->availableGeometry().topLeft() + QPoint(300, 200));
    CheckFits(form, QSize(1512, 780),
              {form.TreeView1, form.GroupBox2, form.ComponentInspector1, static_cast<QWidget*>(form.StatusPanel0),
               form.StatusPanel0->parentWidget()},
              "skin editor");
    // The whole surface is within the scrolled panel's reach.
    QWidget* surface = form.Context().SkinCanvas;
    ASSERT_NE(surface, nullptr);
    EXPECT_GT(surface->width(), 0);
    EXPECT_GE(form.Panel1->width(), surface->geometry().right() + 1);
    EXPECT_GE(form.Panel1->height(), surface->geometry().bottom() + 1);
}

TEST_F(WindowFit, DialogsOfTheMainWindows)
{
    // Each dialog is placed where its main window stands, here near the screen's far corner.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint corner = area.bottomRight() - QPoint(100, 80);
    {
        TFrmFileRulesDlg dlg(state_, prompter_);
        dlg.move(corner);
        CheckFits(dlg, QSize(960, 560), {dlg.ButtonLoadFile, dlg.ButtonSave}, "file rules");
    }
    {
        TFrmGameConfigDlg dlg(state_);
        dlg.move(corner);
        CheckFits(dlg, QSize(), {dlg.ButtonOK}, "game options");
        // Every switch is in view, or its list scrolls to it with the button still in view.
        std::vector<QCheckBox*> items = dlg.RzCheckGroupClientConfig;
        items.insert(items.end(), dlg.RzCheckGroupClientConfig2.begin(), dlg.RzCheckGroupClientConfig2.end());
        ASSERT_EQ(items.size(), 96u);
        for (QCheckBox* item : items) {
            if (QScrollArea* scroll = ScrollAreaAround(item)) {
                scroll->ensureWidgetVisible(item, 0, 0);
                EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "the lists scroll sideways too";
            }
            EXPECT_TRUE(WhollyInView(item)) << item->text().toStdString();
        }
        EXPECT_TRUE(WhollyInView(dlg.ButtonOK));
    }
    {
        ASSERT_TRUE(common::WriteOptJson(dir_ / "Opt.txt", CocosOpt()));
        TFrmWriteJuheParams dlg(dir_ / "Opt.txt", prompter_);
        dlg.move(corner);
        CheckFits(dlg, QSize(480, 476),
                  {dlg.ButtonWriteOptFile, dlg.Button1, dlg.RzEditExtraGameID, dlg.RzEditExtraPassportUrl,
                   static_cast<QWidget*>(dlg.RzEdit1)},
                  "SDK parameters");
        // The edits are as tall as their text needs.
        EXPECT_GE(dlg.RzEditExtraGameID->height(), dlg.RzEditExtraGameID->minimumSizeHint().height());
    }
    {
        THttpRequests requests;
        TDownloader downloads(dir_, [](std::function<void()>) {});
        state_.Settings.UpdateBaseUrl = "http://127.0.0.1:1";
        TLauncherGeneration generation(TGenerationDeps {state_, requests, downloads});
        TFormBuildLogin dlg(generation);
        dlg.move(corner);
        CheckFits(dlg, QSize(),
                  {Find<QPushButton>(dlg, "ButtonRefClient"), Find<QPushButton>(dlg, "ButtonBuildLogin"),
                   Find<QPushButton>(dlg, "ButtonMakeUpdate")},
                  "generator");
    }
    {
        TCfgToolDlg dlg(state_);
        dlg.move(corner);
        CheckFits(dlg, QSize(494, 319), {dlg.Button1, dlg.Button2, static_cast<QWidget*>(dlg.Memo1)}, "table tool");
    }
    {
        TFrmWriteClientFiles dlg(state_);
        dlg.move(corner);
        CheckFits(dlg, QSize(480, 373),
                  {dlg.RzButtonEditButtons[0], dlg.RzButtonEditButtons[3], static_cast<QWidget*>(dlg.Label7)},
                  "client files");
    }
}

TEST(WindowFitRule, SizeAndPosition)
{
    struct Case {
        QSize designed, needed, room, want;
    };
    const Case sizes[] = {
        {{816, 583}, {492, 400}, {1276, 1020}, {816, 583}}, // room: the designed size
        {{816, 454}, {722, 711}, {1276, 1020}, {816, 711}}, // the controls need more: grown
        {{1512, 780}, {600, 300}, {1276, 1020}, {1276, 780}}, // too wide: the screen's width
        {{816, 583}, {492, 647}, {796, 596}, {796, 596}}, // too small a screen: its area, and scrolling
    };
    for (const Case& c : sizes)
        EXPECT_EQ(common::FittedSize(c.designed, c.needed, c.room), c.want);

    const QRect area(0, 0, 800, 600);
    EXPECT_EQ(common::FittedPosition(QRect(10, 20, 300, 200), area), QPoint(10, 20));
    EXPECT_EQ(common::FittedPosition(QRect(700, 500, 300, 200), area), QPoint(500, 400));
    EXPECT_EQ(common::FittedPosition(QRect(-50, -10, 300, 200), area), QPoint(0, 0));
    EXPECT_EQ(common::FittedPosition(QRect(100, 100, 900, 700), area), QPoint(0, 0));
}

} // namespace
} // namespace launchsmith
