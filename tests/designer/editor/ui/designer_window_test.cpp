// The designer's two windows offscreen: the settings window's start-up writes and loads the
// layout and opens the designer; in the designer a tree click selects a control, a value typed
// into the inspector changes it, and the preview shows the change.
#include "common/disk_copy.h"
#include "common/file_at_name.h"
#include "common/ini_file.h"
#include "common/form_merge.h"
#include "common/paths.h"
#include "common/system_error_words.h"
#include "common/text_codec.h"
#include "common/ui/elided_label.h"
#include "designer/editor/gui_manager.h"
#include "designer/editor/inspector_model.h"
#include "designer/editor/layout_file.h"
#include "designer/editor/screen_table.h"
#include "tests/designer/editor/table_screen.h"
#include "designer/editor/ui/gui_config_form.h"
#include "designer/editor/ui/inspector_view.h"
#include "designer/editor/ui/main_form.h"
#include "designer/editor/ui/window_fit.h"
#include "designer/render/soft_engine.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/ui/render_panel.h"
#include "tests/fixtures/file_util.h"
#include "tests/support/frame_fit.h"
#include "tests/support/key_on_modal.h"
#include "tests/support/right_button.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace uiforge {
namespace {

// The designer window on every screen of the layout, shown, its drawing started.
void ShowEveryScreen(TMainForm& form)
{
    form.Manager().SetupBackground();
    form.Manager().BuildAllScreens();
    form.RebuildTree();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(form.Render().Started());
}

namespace fs = std::filesystem;

std::vector<TScreenRow> WindowRows()
{
    std::vector<TScreenRow> rows(2);
    rows[0].Name = "DTestWin";
    rows[0].Class = "TDWindow";
    rows[0].ShowName = "测试窗口";
    rows[0].SetImage = true; // picture 0 of the sample's UI_Common.wzl: 61 x 24
    rows[0].ImageLib = TImageLib::wzl_ui_common;
    rows[0].Face = 0;
    rows[0].L = TCoord::Val(100);
    rows[0].T = TCoord::Val(100);
    rows[0].W = TCoord::Val(300);
    rows[0].H = TCoord::Val(200);
    rows[1].Name = "DTestOk";
    rows[1].Class = "TDControl";
    rows[1].Parent = "DTestWin";
    rows[1].ShowName = "确定";
    rows[1].L = TCoord::Val(20);
    rows[1].T = TCoord::Val(150);
    return rows;
}

// A window with an edit field, for typing in the preview.
std::vector<TScreenRow> EditRows()
{
    std::vector<TScreenRow> rows(2);
    rows[0].Name = "DEditWin";
    rows[0].Class = "TDWindow";
    rows[0].ShowName = "输入窗口";
    rows[0].L = TCoord::Val(100);
    rows[0].T = TCoord::Val(320);
    rows[0].W = TCoord::Val(300);
    rows[0].H = TCoord::Val(100);
    rows[1].Name = "DTestEdit";
    rows[1].Class = "TDEdit";
    rows[1].Parent = "DEditWin";
    rows[1].ShowName = "输入栏";
    rows[1].L = TCoord::Val(20);
    rows[1].T = TCoord::Val(30);
    rows[1].W = TCoord::Val(120);
    rows[1].H = TCoord::Val(20);
    return rows;
}

// A window and two buttons whose pictures come from three libraries other than the test window's.
std::vector<TScreenRow> LibraryRows()
{
    std::vector<TScreenRow> rows(3);
    const auto place = [](TScreenRow& row, TImageLib lib, int32_t l, int32_t t, int32_t w, int32_t h) {
        row.SetImage = true;
        row.ImageLib = lib;
        row.Face = 0;
        row.L = TCoord::Val(l);
        row.T = TCoord::Val(t);
        row.W = TCoord::Val(w);
        row.H = TCoord::Val(h);
    };
    rows[0].Name = "DLibWin";
    rows[0].Class = "TDWindow";
    rows[0].ShowName = "图片窗口";
    place(rows[0], TImageLib::wzl_ui_n, 450, 100, 300, 200);
    rows[1].Name = "DLibOk";
    rows[1].Class = "TDButton";
    rows[1].Parent = "DLibWin";
    rows[1].ShowName = "图片按钮";
    place(rows[1], TImageLib::Wzl_ChrSel, 20, 40, 61, 24);
    rows[2].Name = "DLibGo";
    rows[2].Class = "TDButton";
    rows[2].Parent = "DLibWin";
    rows[2].ShowName = "选择按钮";
    place(rows[2], TImageLib::wzl_nselect, 20, 100, 61, 24);
    return rows;
}

// A nine-slice window: a colour, a byte and signed-byte insets among its properties.
std::vector<TScreenRow> SliceRows()
{
    std::vector<TScreenRow> rows(1);
    rows[0].Name = "DRangeSlice";
    rows[0].Class = "TDWindowSlice";
    rows[0].ShowName = "范围窗口";
    rows[0].L = TCoord::Val(600);
    rows[0].T = TCoord::Val(400);
    rows[0].W = TCoord::Val(200);
    rows[0].H = TCoord::Val(100);
    return rows;
}

class DesignerWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry.Add({"TWindowScreen", "", test::TableScreen(WindowRows)});
        prompter.Info = [this](const std::string& text, const std::string&) { messages.push_back(text); };
        prompter.Error = prompter.Info;
        prompter.Ask = [](const std::string&, const std::string&) { return true; };
        dir = fixtures::FreshTempDir("designer-windows");
    }
    void TearDown() override { fs::remove_all(dir); }

    static uint32_t Tick() { return 1000; }

    // The sample client's designer libraries, written into `client`, as the settings.
    void UseSampleClient(const fs::path& client)
    {
        const fs::path tool = fs::path(SUITE_BINARY_DIR) / "tools" / "make-sample-client";
        ASSERT_TRUE(fs::exists(tool)) << tool;
        ASSERT_EQ(std::system((tool.string() + " '" + client.string() + "' > /dev/null").c_str()), 0);
        LoadDesignerConfig(settings, client / "UiForge", nullptr);
        passwords.Load(client / "UiForge");
    }

    // The settings window over the fixture's settings; Start shows it and starts its layout as its
    // timer does. The designer window it opens is not shown.
    struct TSettingsWindow {
        TDesignerApp app;
        TMainForm designer;
        TfrmGUIConfig form;
        explicit TSettingsWindow(DesignerWindowsTest& t)
            : app(t.settings, t.passwords, t.registry),
              designer(app, t.prompter),
              form(app, designer, t.settings, t.dir, t.dir, t.prompter)
        {
            form.ShowDesigner = [](TMainForm&) {};
        }
        void Start()
        {
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            form.Timer1Timer();
        }
    };

    TScreenRegistry registry;
    TDesignerPrompter prompter;
    std::vector<std::string> messages;
    TDesignerSettings settings;
    TJpkPasswordList passwords;
    fs::path dir;
};

TEST_F(DesignerWindowsTest, TreeClickThenInspectorEditChangesThePreview)
{
    ASSERT_NO_FATAL_FAILURE(UseSampleClient(dir));

    TDesignerApp app(settings, passwords, registry, &Tick);
    TMainForm form(app, prompter);
    form.Manager().SetupBackground();
    form.Manager().BuildAllScreens();
    form.RebuildTree();
    form.show();
    ASSERT_TRUE(form.Render().Started()) << (messages.empty() ? "" : messages.front());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    TDControl* win = form.Manager().Screen("TWindowScreen")->Control("DTestWin");
    QTreeWidgetItem* item = form.ItemOf(form.Manager().Tree().FindByControl(win));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), QString::fromUtf8("测试窗口"));
    // The grouping windows' labels read as written, not as bytes of another code page.
    EXPECT_FALSE(form.TreeView->findItems(QString::fromUtf8("英雄UI"), Qt::MatchExactly).isEmpty());
    QTest::mouseClick(form.TreeView->viewport(), Qt::LeftButton, {}, form.TreeView->visualItemRect(item).center());
    EXPECT_EQ(form.App().Selected(), win);
    EXPECT_EQ(form.ComponentInspector->Instance(), win);
    ASSERT_NE(form.ComponentInspector->ItemOf("GUI0100.ALeft"), nullptr);

    form.DrawFrameNow();
    const QImage before = form.Panel1->Frame().copy();
    ASSERT_EQ(before.size(), QSize(1024, 768));
    // The window's face comes from the library: the sample button's grey, not the backdrop.
    const QRgb backdrop = before.pixel(600, 600);
    EXPECT_NE(before.pixel(130, 112), backdrop);
    EXPECT_EQ(before.pixel(130, 140), backdrop); // below the 24-pixel picture
    EXPECT_TRUE(form.ComponentInspector->EditValue("GUI0100.ALeft", "400"));
    EXPECT_EQ(win->Left, 400);
    const QImage after = form.Panel1->Frame();
    // The selected window's frame left its old left edge and stands at the new one.
    const QRgb frame = before.pixel(100, 150);
    EXPECT_NE(frame, before.pixel(250, 150));
    EXPECT_NE(after.pixel(100, 150), frame);
    EXPECT_EQ(after.pixel(400, 150), frame);

    // A value the inspector refuses changes nothing and shows the old value again.
    EXPECT_FALSE(form.ComponentInspector->EditValue("GUI0100.ALeft", "left"));
    EXPECT_EQ(win->Left, 400);
    EXPECT_EQ(form.ComponentInspector->ItemOf("GUI0100.ALeft")->text(1), "400");

    // Ctrl+Left nudges the selection while this window is active; the inspector follows.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.Panel1, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(win->Left, 399);
    EXPECT_EQ(form.ComponentInspector->ItemOf("GUI0100.ALeft")->text(1), "399");
    // A key that reaches another window does not.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(win->Left, 399);
    other.hide();

    // The preview menu needs a loaded layout file.
    form.N1->trigger();
    EXPECT_FALSE(form.N1->isChecked());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "请先打开GUI文件！");

    // What a user sees: the whole window, kept in the build folder.
    form.grab().save(QString::fromStdString((fs::path(SUITE_BINARY_DIR) / "designer_window.png").string()));
}

// A number typed into the inspector's editor that the property cannot hold is refused and the old
// value stays, as for text that is no number; the limits themselves are taken. Each kind with the
// range it has: whole numbers, a width, a colour (32 bits, signed or not), a byte, a signed byte.
TEST_F(DesignerWindowsTest, ANumberBeyondThePropertysRangeTypedIntoTheInspectorIsRefused)
{
    registry.Add({"TSliceScreen", "", test::TableScreen(SliceRows)});
    TDesignerApp app(settings, passwords, registry, &Tick);
    TMainForm form(app, prompter);
    ASSERT_NO_FATAL_FAILURE(ShowEveryScreen(form));
    TDControl* win = form.Manager().Screen("TSliceScreen")->Control("DRangeSlice");
    QTreeWidgetItem* node = form.ItemOf(form.Manager().Tree().FindByControl(win));
    ASSERT_NE(node, nullptr);
    form.TreeView->scrollToItem(node);
    QTest::mouseClick(form.TreeView->viewport(), Qt::LeftButton, {}, form.TreeView->visualItemRect(node).center());
    TInspectorView& inspector = *form.ComponentInspector;
    ASSERT_EQ(inspector.Instance(), win);

    // Opens the row's editor with the mouse, types over what it shows and presses Enter.
    const auto type = [&](const std::string& path, const QString& text) {
        QTreeWidgetItem* item = inspector.ItemOf(path);
        ASSERT_NE(item, nullptr) << path;
        inspector.scrollToItem(item);
        QCoreApplication::processEvents(); // the view lays its rows out
        const QPoint value(inspector.columnViewportPosition(1) + 4, inspector.visualItemRect(item).center().y());
        QTest::mouseClick(inspector.viewport(), Qt::LeftButton, {}, value);
        QTest::mouseDClick(inspector.viewport(), Qt::LeftButton, {}, value);
        auto* line = inspector.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr) << path << ": no editor";
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto shown = [&](const std::string& path) { return inspector.ItemOf(path)->text(1).toStdString(); };

    const struct {
        std::string path;
        const char* typed;
        const char* after; // nullptr: refused, the old value still shown
    } cases[] = {
        {"GUI0100.ALeft", "4294967297", nullptr},
        {"GUI0100.ALeft", "99999999999", nullptr},
        {"GUI0100.ALeft", "2147483648", nullptr},
        {"GUI0100.ALeft", "-2147483649", nullptr},
        {"GUI0100.ALeft", "$FFFFFFFF", nullptr},
        {"GUI0100.ALeft", "-2147483648", "-2147483648"},
        {"GUI0100.ALeft", "2147483647", "2147483647"},
        {"GUI0100.ALeft", "left", nullptr},
        {"GUI0100.ALeft", "100", "100"},
        {"GUI0100.CWidth", "4294967297", nullptr},
        {"GUI0100.CWidth", "4294967596", nullptr}, // 300 in its low 32 bits
        {"GUI0100.CWidth", "300", "300"},
        {"GUI0100.CWidth", "-5", "0"}, // a negative width is 0, as before
        {"GUI0609", "4294967296", nullptr},
        {"GUI0609", "-2147483649", nullptr},
        {"GUI0609", "4294967295", "$FFFFFFFF"},
        {"GUI0609", "$00FF00", "$0000FF00"},
        {"GUI0609", "-1", "$FFFFFFFF"},
        {"GUI0620", "256", nullptr},
        {"GUI0620", "-1", nullptr},
        {"GUI0620", "0", "0"},
        {"GUI0620", "255", "255"},
        {"GUI0475", "128", nullptr},
        {"GUI0475", "-129", nullptr},
        {"GUI0475", "255", nullptr},
        {"GUI0475", "-128", "-128"},
        {"GUI0475", "127", "127"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " <- " + c.typed);
        ASSERT_NE(inspector.ItemOf(c.path), nullptr);
        const std::string before = shown(c.path);
        ASSERT_NO_FATAL_FAILURE(type(c.path, QString::fromUtf8(c.typed)));
        EXPECT_EQ(inspector.LastAccepted(), c.after != nullptr);
        // The row shows what the control holds now.
        EXPECT_EQ(shown(c.path), c.after != nullptr ? std::string(c.after) : before);
    }
    EXPECT_EQ(win->Width, 0);
    EXPECT_EQ(win->DFBackColor.Get(), 0xFFFFFFFFu);
}

// The designer window opens within the screen's available area whatever the screen, with the
// tree and the inspector on it; the preview scrolls where it does not fit beside them. It draws
// frames only while shown. A Boolean row is chosen from False/True like an enumeration, and a
// centred window's position rows say that they are computed and take no typing.
TEST_F(DesignerWindowsTest, WindowFitsTheScreenDrawsWhileShownAndEditsOnlyWhatLasts)
{
    struct TScreenCase {
        QRect available;
        QRect client;
    };
    const QMargins frame(4, 30, 4, 4);
    const TScreenCase screens[] = {
        {QRect(0, 0, 1920, 1040), QRect(199, 87, 1521, 891)}, // fits: the size asked for, centred
        {QRect(0, 0, 1280, 1024), QRect(4, 79, 1272, 891)},
        {QRect(0, 0, 1366, 768), QRect(4, 30, 1358, 734)},
        {QRect(100, 20, 800, 600), QRect(104, 50, 792, 566)},
    };
    for (const TScreenCase& c : screens)
        EXPECT_EQ(FitClientRect(QSize(1521, 891), c.available, frame), c.client) << c.available.width();

    TDesignerApp app(settings, passwords, registry, &Tick);
    TMainForm form(app, prompter);
    ASSERT_NO_FATAL_FAILURE(ShowEveryScreen(form));
    const QRect available = form.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(form.frameGeometry())) << available.width() << "x" << available.height();
    for (QGroupBox* group : form.findChildren<QGroupBox*>()) {
        const QRect on(group->mapTo(&form, QPoint(0, 0)), group->size());
        EXPECT_TRUE(form.rect().contains(on)) << group->title().toStdString();
    }

    // Frames while shown, none while hidden, again when shown.
    EXPECT_TRUE(form.TimerRun->isActive());
    form.hide();
    EXPECT_FALSE(form.TimerRun->isActive());
    form.show();
    EXPECT_TRUE(form.TimerRun->isActive());

    TDControl* win = form.Manager().Screen("TWindowScreen")->Control("DTestWin");
    form.SelectNode(form.Manager().Tree().FindByControl(win));
    QTreeWidgetItem* centre = form.ComponentInspector->ItemOf("GUI3000");
    ASSERT_NE(centre, nullptr);
    form.ComponentInspector->scrollToItem(centre);
    QCoreApplication::processEvents(); // the view lays its rows out
    const QPoint at = form.ComponentInspector->visualItemRect(centre).center();
    const QPoint value(form.ComponentInspector->columnViewportPosition(1) + 4, at.y());
    QTest::mouseClick(form.ComponentInspector->viewport(), Qt::LeftButton, {}, value);
    QTest::mouseDClick(form.ComponentInspector->viewport(), Qt::LeftButton, {}, value);
    auto* box = form.ComponentInspector->viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr) << "a Boolean opens a text field";
    EXPECT_FALSE(box->isEditable());
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), "False");
    EXPECT_EQ(box->itemText(1), "True");
    box->setCurrentIndex(1);
    QTest::keyClick(box, Qt::Key_Tab); // commits the choice
    EXPECT_EQ(centre->text(1), "True");
    // Now centred in the preview: the left is worked out and shown as such.
    EXPECT_EQ(win->Left, (1024 - win->Width) / 2);
    QTreeWidgetItem* left = form.ComponentInspector->ItemOf("GUI0100.ALeft");
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(left->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(left->text(1), QString::number(win->Left) + QString::fromUtf8("（居中）"));
    EXPECT_FALSE(left->toolTip(1).isEmpty());
    EXPECT_FALSE(form.ComponentInspector->EditValue("GUI0100.ALeft", "5"));
    EXPECT_EQ(win->Left, (1024 - win->Width) / 2);

    form.grab().save(QString::fromStdString((fs::path(SUITE_BINARY_DIR) / "designer_window_fit.png").string()));
}

// CTest runs these on offscreen screens of 800x600, 1366x768 and 1280x1024.
class WindowFit : public DesignerWindowsTest {};

// Libraries missing from a client folder with a long name: the frames drawn after the window shows
// name them in the status bar, and the window, its frame counted, still lies within the screen's
// available area with the tree and the inspector on it. One library shows its file name whatever
// the folder; several, reported at once by one frame, show their count, and the tooltip holds
// every whole report.
TEST_F(WindowFit, MissingLibrariesInALongFolderAreAllNamedAndTheDesignerStaysWithinTheScreen)
{
    registry.Add({"TLibraryScreen", "", test::TableScreen(LibraryRows)});
    struct TCase {
        std::vector<std::string> removed;
        const char* shows; // the window whose pictures are asked for
        const char* shown; // in the pane, whatever its width
    };
    const TCase cases[] = {
        {{"UI_Common.wzl"}, "DTestWin", "UI_Common.wzl"},
        {{"UI_n.wzl", "ChrSel.wzl", "nselect.wzl"}, "DLibWin", "（3 个）"},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.shown);
        const fs::path client = dir / ("client-folder-" + std::to_string(++n) + "-" + std::string(120, 'x'));
        ASSERT_NO_FATAL_FAILURE(UseSampleClient(client));
        for (const std::string& file : c.removed)
            ASSERT_TRUE(fs::remove(client / "Data" / file)) << file;

        TDesignerApp app(settings, passwords, registry); // the real clock: the window's timer draws
        TMainForm form(app, prompter);
        ASSERT_NO_FATAL_FAILURE(ShowEveryScreen(form));
        form.SelectNode(form.Manager().Tree().FindByName(c.shows));

        // Every library, each with its whole path and the pictures it could not give (a report wider
        // than the screen goes on in the tooltip's next line).
        const auto allNamed = [&] {
            const QString tip = form.LibraryLabel->toolTip().remove(QRegularExpression("\\s"));
            if (tip.count(QString::fromUtf8("图片库缺失或无法读取：")) != qsizetype(c.removed.size()))
                return false;
            for (const std::string& file : c.removed) {
                const QString named = QString::fromStdString("图片库缺失或无法读取：" +
                                                             (client / "Data" / file).string() + "（当前界面有");
                if (!tip.contains(named))
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(QTest::qWaitFor(allNamed, 30000)) << form.LibraryLabel->toolTip().toStdString();
        QTest::qWait(50); // the layout has followed the status
        EXPECT_TRUE(form.LibraryLabel->isVisible());
        EXPECT_TRUE(form.LibraryLabel->ShownText().contains(QString::fromUtf8(c.shown)))
            << form.LibraryLabel->ShownText().toStdString() << " at " << form.LibraryLabel->width();
        for (const std::string& file : c.removed)
            EXPECT_TRUE(form.LibraryLabel->text().contains(QString::fromStdString(file))) << file;

        const QRect area = form.screen()->availableGeometry();
        const QRect frame = testsupport::FrameCounted(form);
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height() << " on " << area.width() << "x" << area.height();
        for (QGroupBox* group : form.findChildren<QGroupBox*>()) {
            const QRect on(group->mapTo(&form, QPoint(0, 0)), group->size());
            EXPECT_TRUE(form.rect().contains(on)) << group->title().toStdString();
        }
        const QRect pane(form.LibraryLabel->mapTo(&form, QPoint(0, 0)), form.LibraryLabel->size());
        EXPECT_TRUE(form.rect().contains(pane));
    }
}

// The inspector reads as the label dictionary has it: a value object's type and an enumerated
// value by their labels, the drop-down offers the labels, and a label chosen there is stored in
// the layout file as the value it stands for.
TEST_F(DesignerWindowsTest, InspectorShowsLabelsForTypesAndValuesAndTheLayoutKeepsTheValues)
{
    registry.Add({"TLibraryScreen", "", test::TableScreen(LibraryRows)});
    TDesignerApp app(settings, passwords, registry, &Tick);
    TMainForm designer(app, prompter);
    TfrmGUIConfig form(app, designer, settings, dir, dir, prompter);
    form.ShowDesigner = [](TMainForm&) {};
    form.show();
    form.Timer1Timer();
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));

    TDControl* button = designer.Manager().Screen("TLibraryScreen")->Control("DLibOk");
    QTreeWidgetItem* node = designer.ItemOf(designer.Manager().Tree().FindByControl(button));
    ASSERT_NE(node, nullptr);
    designer.TreeView->scrollToItem(node);
    QTest::mouseClick(designer.TreeView->viewport(), Qt::LeftButton, {},
                      designer.TreeView->visualItemRect(node).center());
    TInspectorView& inspector = *designer.ComponentInspector;
    ASSERT_EQ(inspector.Instance(), button);

    const auto shown = [&](const char* path) {
        QTreeWidgetItem* item = inspector.ItemOf(path);
        return item != nullptr ? item->text(1).toStdString() : std::string("(no row)");
    };
    EXPECT_EQ(shown("GUI0100"), "基本属性");
    EXPECT_EQ(shown("GUI0200"), "动画属性");
    EXPECT_EQ(shown("GUI0200.ImageVal"), "动画设置");
    EXPECT_EQ(shown("GUI0530"), "宋体9");
    EXPECT_EQ(shown("GUI3014"), "无");
    // A value with no label keeps its name.
    EXPECT_EQ(shown("GUI0400"), "Wzl_ChrSel");

    // Opens the value's drop-down with the mouse, picks `label` and commits it; the offered texts.
    const auto choose = [&](const char* path, const char* label) {
        QTreeWidgetItem* item = inspector.ItemOf(path);
        EXPECT_NE(item, nullptr) << path;
        if (item == nullptr)
            return QStringList();
        inspector.scrollToItem(item);
        QCoreApplication::processEvents(); // the view lays its rows out
        const QPoint value(inspector.columnViewportPosition(1) + 4, inspector.visualItemRect(item).center().y());
        QTest::mouseClick(inspector.viewport(), Qt::LeftButton, {}, value);
        QTest::mouseDClick(inspector.viewport(), Qt::LeftButton, {}, value);
        auto* box = inspector.viewport()->findChild<QComboBox*>();
        EXPECT_NE(box, nullptr) << path;
        if (box == nullptr)
            return QStringList();
        QStringList offered;
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        box->setCurrentIndex(box->findText(QString::fromUtf8(label)));
        QTest::keyClick(box, Qt::Key_Return); // commits the choice and closes the list
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return offered;
    };
    EXPECT_EQ(choose("GUI0530", "宋体12粗").join('|').toStdString(), "宋体9|宋体9粗|宋体12粗");
    EXPECT_EQ(shown("GUI0530"), "宋体12粗");
    EXPECT_EQ(static_cast<TDButton*>(button)->FontType, TFontType::ftSize12b);
    const QStringList tips = choose("GUI3014", "物品名");
    ASSERT_EQ(tips.size(), 17);
    EXPECT_EQ(tips.front().toStdString(), "无");
    EXPECT_EQ(tips.back().toStdString(), "底部备注");
    EXPECT_EQ(shown("GUI3014"), "物品名");
    EXPECT_EQ(button->ItemTipSection, TGuiItemTip::tipName);

    // "保存界面文件": the record holds the values the labels stand for.
    messages.clear();
    QTest::mouseClick(form.btnSaveGuiToFile, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    const LayoutReadResult saved =
        ReadLayoutFile(dir / "NewUI" / "周年新界面.JUI", common::Utf8ToGbk(settings.GUIPassword));
    const auto record = std::find_if(saved.records.begin(), saved.records.end(),
                                     [](const TLayoutRecord& r) { return r.Name() == "DLibOk"; });
    ASSERT_NE(record, saved.records.end()) << messages.front();
    EXPECT_EQ(record->FontType(), uint8_t(TFontType::ftSize12b));
    EXPECT_EQ(record->ItemTipSection(), int32_t(TGuiItemTip::tipName));
}

TEST_F(DesignerWindowsTest, SettingsWindowStartsTheLayoutAndOpensTheDesigner)
{
    TDesignerApp app(settings, passwords, registry);
    TMainForm designer(app, prompter);
    TfrmGUIConfig form(app, designer, settings, dir, dir, prompter);
    TMainForm* opened = nullptr;
    int ready = 0;
    form.LayoutReady = [&] { ++ready; };
    form.ShowDesigner = [&](TMainForm& designer) { opened = &designer; };

    // Before the start-up step there is no layout to open.
    form.btnGuiEditClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.back(), "GUI界面文件读取失败，可能因为文件损坏或密码错误！");

    form.Timer1Timer();
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(fs::exists(dir / "NewUI" / "周年新界面.JUI"));
    EXPECT_EQ(form.cbbClientVersion->currentText(), QString::fromUtf8("周年新界面"));
    EXPECT_FALSE(form.cbbClientVersion->isEnabled());
    EXPECT_TRUE(form.Panel1->isHidden());
    // The ten grouping windows and the test window.
    EXPECT_EQ(designer.TreeView->topLevelItemCount(), 11);

    form.btnGuiEditClick();
    EXPECT_EQ(opened, &designer);
    EXPECT_TRUE(designer.windowTitle().startsWith(QString::fromUtf8("583V2 客户端界面编辑器 ")));

    // A repeated package name stops the save before anything is written.
    form.edtUI[0]->setText("A.jpk");
    form.edtUIPW[0]->setText("p");
    form.edtUI[1]->setText("a.JPK");
    form.edtUIPW[1]->setText("q");
    form.btnSaveGuiClick();
    EXPECT_EQ(messages.back(), "自定义NewUI2包名出现重复！");
    EXPECT_FALSE(fs::exists(dir / "GUI_Config.ini"));

    // A pass phrase the launchers cannot hold is refused before the question.
    form.edtGUIPassword->setText("012345678901234567890");
    form.edtGUIPasswordButtonClick();
    EXPECT_NE(messages.back().find("20"), std::string::npos);

    form.grab().save(QString::fromStdString((fs::path(SUITE_BINARY_DIR) / "settings_window.png").string()));
}

// An edit typed into the inspector is not lost on close: the settings window asks to save,
// stays open on Cancel, and writes the layout file on Save; with nothing changed it just closes.
TEST_F(DesignerWindowsTest, ClosingWithUnsavedEditsAsksToSave)
{
    std::vector<TSaveChoice> answers;
    int asked = 0;
    prompter.AskSave = [&](const std::string&, const std::string&) {
        ++asked;
        const TSaveChoice a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    TDesignerApp app(settings, passwords, registry);
    TMainForm designerWindow(app, prompter);
    TfrmGUIConfig form(app, designerWindow, settings, dir, dir, prompter);
    form.ShowDesigner = [](TMainForm&) {};
    form.show();
    form.Timer1Timer();
    const fs::path file = dir / "NewUI" / "周年新界面.JUI";
    const auto savedLeft = [&] {
        for (const TLayoutRecord& r : ReadLayoutFile(file, common::Utf8ToGbk(settings.GUIPassword)).records)
            if (r.Name() == "DTestWin")
                return r.Left();
        return -1;
    };
    ASSERT_EQ(savedLeft(), 100);

    // Nothing changed: no question.
    EXPECT_TRUE(form.close());
    EXPECT_EQ(asked, 0);
    form.show();

    TMainForm& designer = form.Designer();
    TDControl* win = designer.Manager().Screen("TWindowScreen")->Control("DTestWin");
    designer.SelectNode(designer.Manager().Tree().FindByControl(win));
    ASSERT_TRUE(designer.ComponentInspector->EditValue("GUI0100.ALeft", "250"));

    answers = {TSaveChoice::Cancel, TSaveChoice::Save};
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(savedLeft(), 100);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(savedLeft(), 250);
}

// Replaces an edit's text as the operator does: all of it selected, then the new text typed.
void TypeInto(QLineEdit* edit, const QString& text)
{
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// "保存配置" while GUI_Config.ini is edited by hand: the file keeps the operator's lines and takes
// the window's changes; where both changed one value the window's wins and is named.
TEST_F(DesignerWindowsTest, SettingsSaveWritesTheWindowsChangesIntoTheFileAsItIsNow)
{
    const fs::path ini = dir / "GUI_Config.ini";
    fixtures::WriteBytes(ini, "[Setup]\r\nImageLibrary=/client\r\nResourcesDir=Res\r\n\r\n"
                              "[JPK_NewUI1]\r\nFileName=A.jpk\r\nPassword=pa\r\n");
    LoadDesignerConfig(settings, dir, nullptr);
    TSettingsWindow window(*this);
    ASSERT_NO_FATAL_FAILURE(window.Start());
    TfrmGUIConfig& form = window.form;
    ASSERT_EQ(form.edtUIPW[0]->text().toStdString(), "pa");

    // By hand while the window runs: another resources folder, a note and NewUI1's password.
    fixtures::WriteBytes(ini, "[Setup]\r\nImageLibrary=/client\r\nResourcesDir=HandRes\r\n; by hand\r\n\r\n"
                              "[JPK_NewUI1]\r\nFileName=A.jpk\r\nPassword=hand\r\n");
    // In the window: the client folder and NewUI1's password.
    TypeInto(form.edtVelDir, "/other/");
    TypeInto(form.edtUIPW[0], "mine");
    messages.clear();
    QTest::mouseClick(form.btnSaveGui, Qt::LeftButton);
    EXPECT_EQ(common::ReadWholeFile(ini), "[Setup]\r\nImageLibrary=/other\r\nResourcesDir=HandRes\r\n; by hand\r\n\r\n"
                                          "[JPK_NewUI1]\r\nFileName=A.jpk\r\nPassword=mine\r\n");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "客户端GUI配置保存成功！\n" + common::ReplacedValuesText(ini, {"JPK_NewUI1/Password"}));
    // The window shows the file as saved.
    EXPECT_EQ(form.edtResourcesDir->text().toStdString(), "HandRes");
    EXPECT_EQ(form.edtVelDir->text().toStdString(), "/other");
    EXPECT_EQ(settings.ResourcesDir, "HandRes");

    // Changed by hand once more and nothing in the window: the save leaves the file as it is.
    const std::string later = "[Setup]\nImageLibrary=/later\nResourcesDir=HandRes\n";
    fixtures::WriteBytes(ini, later);
    QTest::mouseClick(form.btnSaveGui, Qt::LeftButton);
    EXPECT_EQ(common::ReadWholeFile(ini), later);
    EXPECT_EQ(form.edtVelDir->text().toStdString(), "/later");
}

// A GUI_Config.ini that cannot be read (here: larger than a settings file is ever read) is left as
// it is, and the message says why; once it can be read again, the save reads it first and keeps
// what it holds.
TEST_F(DesignerWindowsTest, SettingsSaveNeverWritesOverAFileItCannotRead)
{
    const fs::path ini = dir / "GUI_Config.ini";
    const std::string head = "[Setup]\r\nGUIPassword=Big.QWX\r\n";
    fixtures::WriteBytes(ini, head);
    const std::uintmax_t size = common::TDiskCopy::kMaxBytes + 1;
    fs::resize_file(ini, size); // sparse: it takes no room on the disk
    std::vector<std::string> said;
    LoadDesignerConfig(settings, dir, [&](std::string_view text, std::string_view) { said.emplace_back(text); });
    ASSERT_EQ(said.size(), 1u);
    TSettingsWindow window(*this);
    ASSERT_NO_FATAL_FAILURE(window.Start());
    TfrmGUIConfig& form = window.form;

    TypeInto(form.edtVelDir, "/other");
    messages.clear();
    QTest::mouseClick(form.btnSaveGui, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], common::UnreadableNotSavedText(ini, common::SystemErrorWords(EFBIG)));
    EXPECT_EQ(fs::file_size(ini), size);
    std::ifstream in(ini, std::ios::binary);
    std::string start(head.size(), '\0');
    in.read(start.data(), std::streamsize(start.size()));
    EXPECT_EQ(start, head);
    EXPECT_EQ(form.edtVelDir->text().toStdString(), "/other");

    // Readable again, with values of its own, which the window never read.
    const std::string hand = "[Setup]\r\nGUIPassword=Hand.QWX\r\nExtra=1\r\n";
    fixtures::WriteBytes(ini, hand);
    messages.clear();
    QTest::mouseClick(form.btnSaveGui, Qt::LeftButton);
    EXPECT_EQ(common::ReadWholeFile(ini), hand + "ImageLibrary=/other\r\n");
    EXPECT_EQ(messages, std::vector<std::string> {"客户端GUI配置保存成功！"});
    EXPECT_EQ(form.edtGUIPassword->text().toStdString(), "Hand.QWX");
}

// "保存配置" names a value as changed outside only where the file now differs from what the window
// read (not from what it showed: a repeated package name shows as its slot's default), and after
// each save the window and the settings are what the file holds, a key deleted by hand at its
// default. Each save's message is that save's alone; a file deleted since is written whole.
TEST_F(DesignerWindowsTest, SettingsSaveNamesOnlyWhatTheFileChangedAndShowsWhatItHolds)
{
    const fs::path ini = dir / "GUI_Config.ini";
    fixtures::WriteBytes(ini, "[Setup]\r\nImageLibrary=/client\r\nResourcesDir=Res\r\n\r\n"
                              "[JPK_NewUI1]\r\nFileName=A.jpk\r\nPassword=p1\r\n\r\n"
                              "[JPK_NewUI2]\r\nFileName=a.JPK\r\nPassword=p2\r\n");
    LoadDesignerConfig(settings, dir, nullptr);
    TSettingsWindow window(*this);
    ASSERT_NO_FATAL_FAILURE(window.Start());
    TfrmGUIConfig& form = window.form;
    ASSERT_EQ(form.edtUI[1]->text().toStdString(), "NewUI2.jpk"); // the repeat is not taken
    const std::string saved = "客户端GUI配置保存成功！";
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = common::ReadWholeFile(ini).value_or("");
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        fixtures::WriteBytes(ini, text.replace(at, from.size(), to));
    };
    const auto save = [&] {
        messages.clear();
        QTest::mouseClick(form.btnSaveGui, Qt::LeftButton);
        return messages.size() == 1 ? messages[0] : "(" + std::to_string(messages.size()) + " messages)";
    };

    // The window renames NewUI2's package; by hand, ResourcesDir is deleted.
    TypeInto(form.edtUI[1], "B.jpk");
    replace("ResourcesDir=Res\r\n", "");
    EXPECT_EQ(save(), saved);
    EXPECT_NE(common::ReadWholeFile(ini).value_or("").find("FileName=B.jpk\r\nPassword=p2\r\n"), std::string::npos);
    EXPECT_EQ(form.edtResourcesDir->text().toStdString(), "Resources");
    EXPECT_EQ(settings.ResourcesDir, "Resources");
    EXPECT_EQ(settings.ResourcesDataPrefix, "Resources\\Data\\");
    EXPECT_EQ(form.edtUIPW[1]->text().toStdString(), "p2");

    // Both change the client folder: the window's wins and is named; the next save names nothing.
    replace("ImageLibrary=/client", "ImageLibrary=/hand");
    TypeInto(form.edtVelDir, "/mine");
    EXPECT_EQ(save(), saved + "\n" + common::ReplacedValuesText(ini, {"Setup/ImageLibrary"}));
    TypeInto(form.edtVelDir, "/again");
    EXPECT_EQ(save(), saved);

    // Deleted since: the window is written whole.
    fs::remove(ini);
    TypeInto(form.edtResourcesDir, "Res3");
    EXPECT_EQ(save(), saved);
    common::IniFile back;
    ASSERT_TRUE(back.Load(ini));
    EXPECT_EQ(back.ReadString("Setup", "ImageLibrary", "-"), "/again");
    EXPECT_EQ(back.ReadString("Setup", "ResourcesDir", "-"), "Res3");
    EXPECT_EQ(back.ReadString("Setup", "GUIPassword", "-"), "Kq3Zt.QWX");
    EXPECT_EQ(back.ReadString("JPK_NewUI2", "FileName", "-"), "B.jpk");
    EXPECT_EQ(back.ReadString("JPK_NewUI2", "Password", "-"), "p2");
    EXPECT_EQ(back.ReadString("JPK_NewopUI", "FileName", "-"), "NewopUI.jpk");
}

// The save's checks run on what the file will hold: a package name deleted by hand counts as its
// slot's default, which the name typed in the window then repeats.
TEST_F(DesignerWindowsTest, SettingsSaveChecksTheValuesTheFileWillHold)
{
    const fs::path ini = dir / "GUI_Config.ini";
    fixtures::WriteBytes(ini, "[JPK_NewUI1]\r\nFileName=X.jpk\r\nPassword=p1\r\n");
    LoadDesignerConfig(settings, dir, nullptr);
    TSettingsWindow window(*this);
    ASSERT_NO_FATAL_FAILURE(window.Start());
    TfrmGUIConfig& form = window.form;

    const std::string hand = "[JPK_NewUI1]\r\nPassword=p1\r\n";
    fixtures::WriteBytes(ini, hand);
    TypeInto(form.edtUI[1], "NewUI1.jpk");
    messages.clear();
    QTest::mouseClick(form.btnSaveGui, Qt::LeftButton);
    EXPECT_EQ(messages, std::vector<std::string> {"自定义NewUI2包名出现重复！"});
    EXPECT_EQ(common::ReadWholeFile(ini), hand);
    EXPECT_EQ(settings.PackageList[1].Name, "X.jpk");
}

// A link whose file is missing is no missing file: the start-up writes no new layout over it, and
// "保存配置" and "保存界面文件" refuse with the reason; the links stay as they were.
TEST_F(DesignerWindowsTest, ALinkToNothingIsNeitherWrittenOverNorTakenForNoFile)
{
    const fs::path ini = dir / "GUI_Config.ini";
    const fs::path layout = dir / "NewUI" / "周年新界面.JUI";
    fs::create_directories(layout.parent_path());
    fs::create_symlink(dir / "gone" / "GUI_Config.ini", ini);
    fs::create_symlink(dir / "gone" / "layout.JUI", layout);
    const std::string danglingLink(common::kDanglingLink);
    LoadDesignerConfig(settings, dir, nullptr);
    TSettingsWindow window(*this);
    ASSERT_NO_FATAL_FAILURE(window.Start());
    TfrmGUIConfig& form = window.form;
    EXPECT_EQ(messages, std::vector<std::string> {"无法读取 " + layout.string() + "（" + danglingLink + "）"});

    TypeInto(form.edtVelDir, "/client");
    const struct {
        QPushButton* button;
        fs::path file;
    } saves[] = {{form.btnSaveGui, ini}, {form.btnSaveGuiToFile, layout}};
    for (const auto& c : saves) {
        SCOPED_TRACE(c.button->text().toStdString());
        messages.clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(messages, std::vector<std::string> {common::UnreadableNotSavedText(c.file, common::kDanglingLink)});
    }
    for (const fs::path& link : {ini, layout}) {
        EXPECT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_FALSE(fs::exists(link)) << link;
    }
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

// The layout file changed outside since the designer read or wrote it: every command that writes
// it whole asks first, and "否" leaves the file byte for byte and the window's edits in place. A
// layout file that cannot be read (larger than a layout is ever read) is written by none of them.
TEST_F(DesignerWindowsTest, LayoutWritesAskBeforeWritingOverAFileChangedOutside)
{
    const fs::path file = dir / "NewUI" / "周年新界面.JUI";
    bool overwrite = false;
    int asked = 0;
    prompter.Ask = [&](const std::string& text, const std::string&) {
        if (text != common::OverwriteQuestion(file))
            return true; // the commands' own questions
        ++asked;
        return overwrite;
    };
    prompter.AskSave = [](const std::string&, const std::string&) { return TSaveChoice::Save; };
    TSettingsWindow window(*this);
    ASSERT_NO_FATAL_FAILURE(window.Start());
    TfrmGUIConfig& form = window.form;
    const std::optional<std::string> first = common::ReadWholeFile(file);
    ASSERT_TRUE(first.has_value());

    TMainForm& designer = form.Designer();
    TDControl* win = designer.Manager().Screen("TWindowScreen")->Control("DTestWin");
    designer.SelectNode(designer.Manager().Tree().FindByControl(win));
    ASSERT_TRUE(designer.ComponentInspector->EditValue("GUI0100.ALeft", "250"));
    TypeInto(form.edtGUIPassword, "New.QWX");

    const struct {
        const char* what;
        std::function<void()> run;
    } commands[] = {
        {"保存界面文件", [&] { QTest::mouseClick(form.btnSaveGuiToFile, Qt::LeftButton); }},
        {"恢复默认", [&] { QTest::mouseClick(form.btnRecoverGui, Qt::LeftButton); }},
        {"修改", [&] { QTest::mouseClick(form.btnGUIPassword, Qt::LeftButton); }},
        {"close, 保存", [&] { form.close(); }},
    };
    std::string outside = *first;
    outside.back() = char(outside.back() ^ 0x5A);
    const std::uintmax_t tooLarge = kMaxLayoutFileBytes + 1;
    for (const bool readable : {true, false}) {
        fixtures::WriteBytes(file, outside);
        if (!readable)
            fs::resize_file(file, tooLarge);
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(c.what) + (readable ? ", changed outside, 否" : ", unreadable"));
            messages.clear();
            asked = 0;
            c.run();
            EXPECT_EQ(asked, readable ? 1 : 0);
            if (readable) {
                EXPECT_TRUE(common::ReadWholeFile(file) == outside) << "the layout file was written";
                EXPECT_TRUE(messages.empty()) << messages.front();
            } else {
                EXPECT_EQ(fs::file_size(file), tooLarge);
                EXPECT_EQ(messages, std::vector<std::string> {
                                        common::UnreadableNotSavedText(file, common::SystemErrorWords(EFBIG))});
            }
            EXPECT_EQ(win->Left, 250);
            EXPECT_EQ(settings.GUIPassword, "Kq3Zt.QWX");
            EXPECT_TRUE(form.isVisible());
        }
    }

    // "是": the window's layout is written, and the next save has nothing to ask.
    fixtures::WriteBytes(file, outside);
    overwrite = true;
    asked = 0;
    QTest::mouseClick(form.btnSaveGuiToFile, Qt::LeftButton);
    QTest::mouseClick(form.btnSaveGuiToFile, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(messages.back(), "客户端GUI界面文件保存成功！");
    int savedLeft = -1;
    for (const TLayoutRecord& r : ReadLayoutFile(file, "Kq3Zt.QWX").records)
        if (r.Name() == "DTestWin")
            savedLeft = r.Left();
    EXPECT_EQ(savedLeft, 250);
}

// Answers the message boxes that open while it lives, from a timer (each runs its own loop): a
// Yes/No question with `key` as the operator presses it, save / discard / cancel with "保存". The
// texts shown, in order.
class TBoxKeys {
public:
    explicit TBoxKeys(Qt::Key key)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            shown.push_back(box->text().toStdString());
            if (QAbstractButton* save = box->button(QMessageBox::Save))
                QTest::mouseClick(save, Qt::LeftButton);
            else
                testsupport::KeyOnModal(box, key);
            if (box->isVisible()) {
                ADD_FAILURE() << "the box stayed open: " << shown.back();
                box->reject();
            }
        });
        timer_.start();
    }
    std::vector<std::string> shown;

private:
    QTimer timer_;
};

// The real boxes of the designer's questions whose "是" writes the layout file (over one changed
// outside, back to its defaults, under a new password): Enter and Escape on them write nothing and
// keep the window's edits.
TEST_F(DesignerWindowsTest, EnterOrEscapeOnAQuestionThatWritesTheLayoutWritesNothing)
{
    const TDesignerPrompter boxes = TDesignerPrompter::QtBoxes(nullptr);
    prompter.Ask = boxes.Ask;
    prompter.AskSave = boxes.AskSave;
    const fs::path file = dir / "NewUI" / "周年新界面.JUI";
    TSettingsWindow window(*this);
    ASSERT_NO_FATAL_FAILURE(window.Start());
    TfrmGUIConfig& form = window.form;
    const std::optional<std::string> first = common::ReadWholeFile(file);
    ASSERT_TRUE(first.has_value());
    TMainForm& designer = form.Designer();
    TDControl* win = designer.Manager().Screen("TWindowScreen")->Control("DTestWin");
    designer.SelectNode(designer.Manager().Tree().FindByControl(win));
    ASSERT_TRUE(designer.ComponentInspector->EditValue("GUI0100.ALeft", "250"));
    TypeInto(form.edtGUIPassword, "New.QWX");
    std::string outside = *first;
    outside.back() = char(outside.back() ^ 0x5A);

    const struct {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> shown;
    } commands[] = {
        {"保存界面文件",
         [&] { QTest::mouseClick(form.btnSaveGuiToFile, Qt::LeftButton); },
         {common::OverwriteQuestion(file)}},
        {"恢复默认",
         [&] { QTest::mouseClick(form.btnRecoverGui, Qt::LeftButton); },
         {"你确定要重置客户端GUI文件到初始状态吗？"}},
        {"修改",
         [&] { QTest::mouseClick(form.btnGUIPassword, Qt::LeftButton); },
         {"你确定要修改客户端GUI界面文件密码？"}},
        {"close, 保存",
         [&] { form.close(); },
         {"客户端GUI界面已修改，是否保存到界面文件？", common::OverwriteQuestion(file)}},
    };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(c.what) + ", key " + std::to_string(key));
            fixtures::WriteBytes(file, outside);
            messages.clear();
            {
                TBoxKeys keys(key);
                c.run();
                EXPECT_EQ(keys.shown, c.shown);
            }
            EXPECT_TRUE(common::ReadWholeFile(file) == outside) << "the layout file was written";
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_EQ(win->Left, 250);
            EXPECT_EQ(settings.GUIPassword, "Kq3Zt.QWX");
            EXPECT_TRUE(form.isVisible());
        }
    }
}

// The inspector's rows belong to the application: code that never made the designer window (a
// fresh process) lists the same rows for a control as the window shows for it.
TEST_F(DesignerWindowsTest, InspectorRowsAreTheSameWithoutTheWindow)
{
    const auto paths = [](const std::vector<TInspectorRow>& rows) {
        std::string text;
        for (const TInspectorRow& row : rows)
            text += row.Path + "\n";
        return text;
    };
    constexpr std::string_view kMark = "rows:\n";
    std::string printed;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TDesignerApp app(settings, passwords, registry, &Tick);
            app.Manager().SetupBackground();
            app.Manager().BuildAllScreens();
            TDControl* win = app.Manager().Screen("TWindowScreen")->Control("DTestWin");
            std::fputs((std::string(kMark) + paths(InspectorRows(*win))).c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::Truly([&](const std::string& err) {
            printed = err;
            return true;
        }));
    ASSERT_NE(printed.find(kMark), std::string::npos) << printed;
    const std::string withoutWindow = printed.substr(printed.find(kMark) + kMark.size());

    TDesignerApp app(settings, passwords, registry, &Tick);
    TMainForm form(app, prompter);
    form.Manager().SetupBackground();
    form.Manager().BuildAllScreens();
    form.RebuildTree();
    TDControl* win = form.Manager().Screen("TWindowScreen")->Control("DTestWin");
    form.SelectNode(form.Manager().Tree().FindByControl(win));
    ASSERT_EQ(form.ComponentInspector->Instance(), win);
    std::string shown;
    for (QTreeWidgetItemIterator it(form.ComponentInspector); *it != nullptr; ++it)
        shown += (*it)->data(0, Qt::UserRole).toString().toStdString() + "\n";
    EXPECT_NE(shown.find("\nGUI0410\n"), std::string::npos) << shown;
    EXPECT_EQ(withoutWindow, shown);
}

// The designer as it starts (layout written and loaded), shown and active.
class DesignerInputTest : public DesignerWindowsTest {
protected:
    TMainForm& Open()
    {
        registry.Add({"TEditScreen", "", test::TableScreen(EditRows)});
        app = std::make_unique<TDesignerApp>(settings, passwords, registry);
        designer = std::make_unique<TMainForm>(*app, prompter);
        config = std::make_unique<TfrmGUIConfig>(*app, *designer, settings, dir, dir, prompter);
        config->ShowDesigner = [](TMainForm&) {};
        config->Timer1Timer();
        TMainForm& form = config->Designer();
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }
    static TDControl* Control(TMainForm& form, const char* screen, const char* name)
    {
        return form.Manager().Screen(screen)->Control(name);
    }
    // Pointer input as the window system delivers it to the window, at a point of the preview.
    static QPoint OnWindow(TMainForm& form, QPoint at) { return form.Panel1->mapTo(&form, at); }
    static void Press(TMainForm& form, Qt::MouseButton b, QPoint at)
    {
        QTest::mousePress(form.windowHandle(), b, {}, OnWindow(form, at));
    }
    static void Release(TMainForm& form, Qt::MouseButton b, QPoint at)
    {
        QTest::mouseRelease(form.windowHandle(), b, {}, OnWindow(form, at));
    }
    static void Move(TMainForm& form, QPoint at) { QTest::mouseMove(form.windowHandle(), OnWindow(form, at)); }
    // A right-click on the preview: the menu opens once the button is up, and stays open.
    static void RightClick(TMainForm& form, QPoint at)
    {
        EXPECT_TRUE(testsupport::RightClick(form.windowHandle(), OnWindow(form, at)));
        ASSERT_TRUE(form.PopupMenu1->isVisible());
    }
    static void Choose(TMainForm& form, QAction* action)
    {
        if (!form.PopupMenu1->isVisible())
            form.PopupMenu1->popup(form.Panel1->mapToGlobal(QPoint(5, 5)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.PopupMenu1));
        QTest::mouseClick(form.PopupMenu1->windowHandle(), Qt::LeftButton, {},
                          form.PopupMenu1->actionGeometry(action).center());
        QCoreApplication::processEvents();
    }
    static QPoint Inside(const TDControl* c) { return QPoint(c->SurfaceRect().Left + 10, c->SurfaceRect().Top + 10); }
    // In preview mode one click on an edit field of the preview is enough: the keys typed next
    // reach it, whether the tree showed the edit already or the click chooses it there (which
    // shows its window again).
    static void TypeAfterOneClick(TMainForm& form, TDControl* chosenInTree, TDEdit* edit)
    {
        QTreeWidgetItem* item = form.ItemOf(form.Manager().Tree().FindByControl(chosenInTree));
        ASSERT_NE(item, nullptr);
        form.TreeView->scrollToItem(item);
        QTest::mouseClick(form.TreeView->viewport(), Qt::LeftButton, {}, form.TreeView->visualItemRect(item).center());
        ASSERT_EQ(form.App().Selected(), chosenInTree);
        RightClick(form, QPoint(5, 5));
        Choose(form, form.N1);
        ASSERT_TRUE(form.N1->isChecked());

        Press(form, Qt::LeftButton, Inside(edit));
        Release(form, Qt::LeftButton, Inside(edit));
        EXPECT_EQ(QApplication::focusWidget(), form.Panel1);
        EXPECT_EQ(form.App().Selected(), edit);
        QTest::keyClicks(nullptr, "abc");
        EXPECT_EQ(edit->GetText(), "abc");
    }

    std::unique_ptr<TDesignerApp> app;
    std::unique_ptr<TMainForm> designer;
    std::unique_ptr<TfrmGUIConfig> config;
};

// After a right-click, after a menu command, after the window lost the
// focus and after it was hidden or closed, plain moves of the pointer drag nothing and no control
// holds the capture or the pointer.
TEST_F(DesignerInputTest, APressEndsWhereverItsReleaseGoes)
{
    TMainForm& form = Open();
    TDWinManager& windows = form.App().WindowManager();
    TDControl* win = Control(form, "TWindowScreen", "DTestWin");
    form.SelectNode(form.Manager().Tree().FindByControl(win));
    const int32_t left = win->Left, top = win->Top;
    ASSERT_EQ(left, 100);

    RightClick(form, Inside(win));
    EXPECT_EQ(form.App().Selected(), win);
    EXPECT_EQ(windows.Capture(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    form.PopupMenu1->hide();
    Move(form, Inside(win) + QPoint(40, 30));
    Move(form, Inside(win) + QPoint(80, 60));
    EXPECT_EQ(win->Left, left);
    EXPECT_EQ(win->Top, top);

    // A drag moves the window; "还原选中UI的所有修改" puts it back, and moves leave it there.
    Press(form, Qt::LeftButton, Inside(win));
    Move(form, Inside(win) + QPoint(30, 20));
    Release(form, Qt::LeftButton, Inside(win));
    ASSERT_EQ(win->Left, left + 30);
    ASSERT_EQ(win->Top, top + 20);
    RightClick(form, Inside(win));
    Choose(form, form.UI1);
    EXPECT_FALSE(form.PopupMenu1->isVisible());
    EXPECT_EQ(win->Left, left);
    EXPECT_EQ(win->Top, top);
    Move(form, Inside(win) + QPoint(50, 40));
    Move(form, Inside(win) + QPoint(-20, 70));
    EXPECT_EQ(win->Left, left);
    EXPECT_EQ(win->Top, top);
    EXPECT_EQ(windows.Capture(), nullptr);

    // A press that another window's activation, hiding or closing interrupts.
    const std::function<void()> interruptions[] = {
        [&] {
            QWidget other;
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            EXPECT_EQ(windows.Capture(), nullptr);
            other.hide();
        },
        [&] { form.hide(); },
        [&] { form.close(); },
    };
    int n = 0;
    for (const auto& interrupt : interruptions) {
        SCOPED_TRACE(n++);
        Press(form, Qt::LeftButton, Inside(win));
        ASSERT_EQ(windows.Capture(), win);
        EXPECT_EQ(QWidget::mouseGrabber(), form.Panel1);
        interrupt();
        EXPECT_EQ(windows.Capture(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        Move(form, Inside(win) + QPoint(60, 45));
        EXPECT_EQ(win->Left, left);
        EXPECT_EQ(win->Top, top);
        Release(form, Qt::LeftButton, Inside(win) + QPoint(60, 45));
    }
}

// A right-button drag from the preview's background onto where an item of its menu lies runs no
// item: the menu opens where the button comes up. A right-click and then a click on an item runs it.
TEST_F(DesignerInputTest, ARightButtonDragRunsNoMenuItem)
{
    TMainForm& form = Open();
    TDControl* win = Control(form, "TWindowScreen", "DTestWin");
    TDControl* ok = Control(form, "TWindowScreen", "DTestOk");
    auto* node = form.Manager().Tree().FindByControl(win);
    form.SelectNode(node);
    // The window dragged and its child moved, so that every item but the preview would change the
    // layout back.
    const QPoint grip = Inside(win);
    Press(form, Qt::LeftButton, grip);
    Move(form, grip + QPoint(30, 20));
    Release(form, Qt::LeftButton, grip + QPoint(30, 20));
    ok->SetLeft(ok->Left + 7);
    ASSERT_EQ(win->Left, 130);
    ASSERT_EQ(win->Top, 120);
    const int32_t okLeft = ok->Left;

    const QPoint at(5, 5); // the background: no control takes the press
    for (QAction* item : {form.N1, form.UI1, form.UI2, form.UI3}) {
        SCOPED_TRACE(item->text().toStdString());
        form.SelectNode(node);
        ASSERT_EQ(form.App().Selected(), win);
        const QPoint onItem = OnWindow(form, at) + form.PopupMenu1->actionGeometry(item).center();
        bool closed = false;
        const bool opened = testsupport::RightDrag(form.windowHandle(), OnWindow(form, at), onItem, [&](QMenu& menu) {
            EXPECT_EQ(&menu, form.PopupMenu1);
            EXPECT_EQ(menu.pos(), form.mapToGlobal(onItem)); // where the button came up
            menu.close();
            closed = true;
        });
        EXPECT_TRUE(opened && closed);
        EXPECT_FALSE(form.N1->isChecked());
        EXPECT_FALSE(form.Controller().PreviewOn());
        EXPECT_EQ(win->Left, 130);
        EXPECT_EQ(win->Top, 120);
        EXPECT_EQ(ok->Left, okLeft);
    }

    form.SelectNode(node);
    EXPECT_TRUE(testsupport::RightClick(form.windowHandle(), OnWindow(form, at),
                                        [&](QMenu& menu) { testsupport::ClickItem(menu, form.UI3); }));
    EXPECT_FALSE(form.PopupMenu1->isVisible());
    EXPECT_EQ(win->Left, 100);
    EXPECT_EQ(win->Top, 100);
    EXPECT_EQ(ok->Left, 20);
    EXPECT_FALSE(form.Controller().PreviewOn());
}

TEST_F(DesignerInputTest, KeysTypedAfterOneClickOnTheEditChosenInTheTreeReachIt)
{
    TMainForm& form = Open();
    auto* edit = dynamic_cast<TDEdit*>(Control(form, "TEditScreen", "DTestEdit"));
    ASSERT_NE(edit, nullptr);
    TypeAfterOneClick(form, edit, edit);
}

TEST_F(DesignerInputTest, KeysTypedAfterOneClickOnAnEditOfTheWindowChosenInTheTreeReachIt)
{
    TMainForm& form = Open();
    auto* edit = dynamic_cast<TDEdit*>(Control(form, "TEditScreen", "DTestEdit"));
    ASSERT_NE(edit, nullptr);
    TypeAfterOneClick(form, Control(form, "TEditScreen", "DEditWin"), edit);
}

// In design mode a pick on the preview hands the keys to the tree, whose own keys then move its
// current row; in preview mode, in the same window, a click on an edit still keeps them for the edit.
TEST_F(DesignerInputTest, APickInDesignModeGivesTheTreeTheKeys)
{
    TMainForm& form = Open();
    TDControl* win = Control(form, "TEditScreen", "DEditWin");
    auto* edit = dynamic_cast<TDEdit*>(Control(form, "TEditScreen", "DTestEdit"));
    ASSERT_NE(edit, nullptr);
    QTreeWidgetItem* winItem = form.ItemOf(form.Manager().Tree().FindByControl(win));
    QTreeWidgetItem* editItem = form.ItemOf(form.Manager().Tree().FindByControl(edit));
    ASSERT_NE(winItem, nullptr);
    ASSERT_NE(editItem, nullptr);
    form.TreeView->scrollToItem(winItem);
    QTest::mouseClick(form.TreeView->viewport(), Qt::LeftButton, {}, form.TreeView->visualItemRect(winItem).center());
    ASSERT_EQ(form.App().Selected(), win);

    Press(form, Qt::LeftButton, Inside(edit));
    Release(form, Qt::LeftButton, Inside(edit));
    ASSERT_EQ(form.App().Selected(), edit);
    ASSERT_EQ(form.TreeView->currentItem(), editItem);
    EXPECT_EQ(QApplication::focusWidget(), form.TreeView);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(form.TreeView->currentItem(), winItem);
    EXPECT_EQ(form.App().Selected(), edit) << "moving the tree's current row selects nothing";

    TypeAfterOneClick(form, win, edit);
}

// The press that picks a control in design mode also drags it: the tree takes the keys only once
// the press is over.
TEST_F(DesignerInputTest, APressThatPicksAControlDragsIt)
{
    TMainForm& form = Open();
    TDControl* edit = Control(form, "TEditScreen", "DTestEdit");
    form.SelectNode(form.Manager().Tree().FindByControl(Control(form, "TEditScreen", "DEditWin")));
    const int32_t left = edit->Left, top = edit->Top;
    const QPoint at = Inside(edit);

    Press(form, Qt::LeftButton, at);
    ASSERT_EQ(form.App().Selected(), edit);
    Move(form, at + QPoint(30, 20));
    Release(form, Qt::LeftButton, at + QPoint(30, 20));
    EXPECT_EQ(edit->Left, left + 30);
    EXPECT_EQ(edit->Top, top + 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form.TreeView);
}

} // namespace
} // namespace uiforge
