// The skin editor's commands through its real menus, pop-up menu, hot keys and tree, with Qt's
// own file dialogs and boxes answered from a timer.
#include "launcher/configurator/inspector_prop_names.h"
#include "launcher/launcher_texts.h"
#include "launcher/skin_editor/editor_texts.h"
#include "launcher/skin_editor/ui/main_form.h"

#include "common/paths.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/ui/click_harness.h"
#include "tests/support/right_button.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace launchsmith::skin {
namespace {

using namespace clicks;

// Opens the menu bar's "文件" menu with the mouse and clicks the item.
void MenuClick(TMainForm& form, std::string_view item)
{
    auto* bar = form.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* file = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == S(kMenuFile))
            file = a;
    ASSERT_NE(file, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
    QMenu* menu = file->menu();
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }, 2000));
    QAction* target = Action(menu, S(item));
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(target).center());
}

// A point of the design panel, in the window's coordinates.
QPoint OnPanel(TMainForm& form)
{
    return form.Panel1->mapTo(&form, QPoint(5, 5));
}

// Right-clicks the design panel through the window and clicks the pop-up menu's item.
void PopupClick(TMainForm& form, std::string_view item)
{
    QAction* target = Action(form.PopupMenu1, S(item));
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(testsupport::RightClick(form.windowHandle(), OnPanel(form), [&](QMenu& menu) {
        EXPECT_EQ(&menu, form.PopupMenu1);
        testsupport::ClickItem(menu, target);
    }));
}

TEST(SkinEditorClicks, EveryCommandOfTheEditor)
{
    const fs::path dir = fixtures::FreshTempDir("skin_editor_clicks");
    std::vector<std::string> props;
    InitInspectorPropNames(props);
    TMainForm form(DefaultSkinEditorDeps(dir, "Default.JSkin", props, nullptr));
    ASSERT_TRUE(form.Prepare());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeWidget* tree = form.TreeView1;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // The login button's node: ticked, so that it is on the surface.
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < root->childCount(); ++i)
        if (form.NodeObject(root->child(i)) && form.NodeObject(root->child(i)) != form.Context().SkinCanvas) {
            node = root->child(i);
            break;
        }
    ASSERT_NE(node, nullptr);
    auto* control = qobject_cast<TDControl*>(form.NodeObject(node));
    ASSERT_NE(control, nullptr);
    std::unique_ptr<ModalWatch> after;
    QPoint moved;

    const std::vector<Row> rows {
        {"ticking an element in the tree puts it on the surface",
         {},
         [&] {
             QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
             QTest::keyClick(tree, Qt::Key_Space); // ticks the selected node
         },
         {},
         [&](const Modal&) {
             EXPECT_TRUE(control->OnSurface());
             EXPECT_EQ(form.Context().SelectedObject(), control);
         }},
        {"Ctrl+Right moves the selected element by one pixel",
         [&] { moved = control->pos(); },
         [&] { QTest::keyClick(&form, Qt::Key_Right, Qt::ControlModifier); },
         {},
         [&](const Modal&) {
             EXPECT_EQ(control->pos(), moved + QPoint(1, 0));
             EXPECT_TRUE(form.Modified());
             // The status bar follows the move.
             const TCompInfo& rec = control->Element().Rec;
             EXPECT_TRUE(form.StatusPanel0->text().contains(QString("[X:%1 - Y:%2]").arg(rec.Left).arg(rec.Top)))
                 << form.StatusPanel0->text().toStdString();
         }},
        {"进入高级设计 from the pop-up menu",
         {},
         [&] { PopupClick(form, kPopupEnterDesign); },
         {},
         [&](const Modal&) { EXPECT_NE(form.Designer(), nullptr); }},
        {"退出高级设计 from the pop-up menu",
         {},
         [&] { PopupClick(form, kPopupLeaveDesign); },
         {},
         [&](const Modal&) { EXPECT_EQ(form.Designer(), nullptr); }},
        {"打开皮肤 with the moved element asks as closing does; cancel keeps the skin shown",
         {},
         [&] { MenuClick(form, kMenuOpen); },
         ModalWatch::Press(QMessageBox::Cancel),
         [&](const Modal& m) {
             EXPECT_EQ(m.text, S(kMsgSkinSaveBeforeClose));
             EXPECT_EQ(control->pos(), moved + QPoint(1, 0));
             EXPECT_TRUE(form.Modified());
         }},
        {"打开皮肤, discard: the file dialog follows; cancelled, the skin shown stays",
         {},
         [&] { MenuClick(form, kMenuOpen); },
         [&](QWidget* w) {
             after = std::make_unique<ModalWatch>();
             ModalWatch::Press(QMessageBox::Discard)(w);
         },
         [&](const Modal&) {
             ASSERT_TRUE(after && after->Seen());
             EXPECT_EQ(after->Result().className.toStdString(), "QFileDialog");
             EXPECT_EQ(control->pos(), moved + QPoint(1, 0));
         }},
        {"退出 with the moved element: cancel keeps the window",
         {},
         [&] { MenuClick(form, kMenuExit); },
         ModalWatch::Press(QMessageBox::Cancel),
         [&](const Modal& m) {
             EXPECT_EQ(m.text, S(kMsgSkinSaveBeforeClose));
             EXPECT_TRUE(form.isVisible());
         }},
        {"保存皮肤 writes the chosen file and says so",
         {},
         [&] { MenuClick(form, kMenuSave); },
         [&](QWidget* w) {
             after = std::make_unique<ModalWatch>();
             ChoosePath(dir / "mine.JSkin")(w);
         },
         [&](const Modal&) {
             ASSERT_TRUE(after && after->Seen());
             EXPECT_TRUE(after->Result().text.startsWith(S(kMsgSaved)));
             EXPECT_TRUE(fs::exists(dir / "mine.JSkin"));
             EXPECT_FALSE(form.Modified());
         }},
        {"保存皮肤配置 from the pop-up menu asks for the file as well",
         {},
         [&] { PopupClick(form, kPopupSave); },
         ModalWatch::Close,
         [](const Modal& m) { EXPECT_EQ(m.className.toStdString(), "QFileDialog"); }},
        {"读取皮肤配置 from the pop-up menu opens the chosen skin",
         {},
         [&] { PopupClick(form, kPopupOpen); },
         ChoosePath(dir / "mine.JSkin"),
         [&](const Modal&) { EXPECT_EQ(form.windowTitle().toStdString(), "登录器皮肤编辑器 (mine.JSkin)"); }},
        {"退出 after the save closes without a question",
         {},
         [&] { MenuClick(form, kMenuExit); },
         {},
         [&](const Modal&) { EXPECT_FALSE(form.isVisible()); }},
    };
    RunRows(rows);
}

// A right-button drag over the panel onto where an item of its menu lies runs none of them: no
// design mode, no file dialog, no close.
TEST(SkinEditorClicks, ARightButtonDragRunsNoPanelMenuItem)
{
    const fs::path dir = fixtures::FreshTempDir("skin_editor_drag");
    std::vector<std::string> props;
    InitInspectorPropNames(props);
    TMainForm form(DefaultSkinEditorDeps(dir, "Default.JSkin", props, nullptr));
    ASSERT_TRUE(form.Prepare());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint at = OnPanel(form);
    for (std::string_view caption : {kPopupEnterDesign, kPopupOpen, kPopupSave, kMenuExit}) {
        SCOPED_TRACE(std::string(caption));
        QAction* item = Action(form.PopupMenu1, S(caption));
        ASSERT_NE(item, nullptr);
        const QPoint onItem = at + form.PopupMenu1->actionGeometry(item).center();
        ASSERT_TRUE(form.rect().contains(onItem));
        ModalWatch none; // a dialog that opens anyway is noted and closed
        const bool opened = testsupport::RightDrag(form.windowHandle(), at, onItem, [&](QMenu& menu) {
            EXPECT_EQ(&menu, form.PopupMenu1);
            menu.close();
        });
        EXPECT_TRUE(opened);
        EXPECT_FALSE(none.Seen()) << none.Result().className.toStdString();
        EXPECT_EQ(form.Designer(), nullptr);
        EXPECT_TRUE(form.isVisible());
    }
}

// The editor on a fresh program folder, shown.
struct ShownEditor {
    explicit ShownEditor(const char* name)
        : dir(fixtures::FreshTempDir(name)), form(DefaultSkinEditorDeps(dir, "Default.JSkin", Props(), nullptr))
    {
        EXPECT_TRUE(form.Prepare());
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    static std::vector<std::string> Props()
    {
        std::vector<std::string> props;
        InitInspectorPropNames(props);
        return props;
    }
    fs::path dir;
    TMainForm form;
};

// "保存皮肤" under a name that looks like markup, over a skin that exists: the question shows the
// file the skin goes to as its characters, in the programs' own plain box, whether or not the name
// was typed with its extension; "否" keeps the file and the dialog, "是" replaces it.
TEST(SkinEditorClicks, TheReplaceQuestionNamesTheSkinFileAsItsCharacters)
{
    ShownEditor editor("skin_editor_replace");
    TMainForm& form = editor.form;
    const fs::path target = editor.dir / "<b>名<!--.JSkin";
    SaveAnswer seen;
    auto asked = [&] {
        ASSERT_EQ(seen.questions.size(), 1u);
        EXPECT_EQ(seen.questions[0].text,
                  S("<b>名<!--.JSkin" + std::string(kAskReplaceOneExists) + "\n" + std::string(kAskReplaceOneTail)));
        EXPECT_EQ(seen.formats[0], Qt::PlainText);
    };
    const std::vector<Row> rows {
        {"typed without its extension, 否", [&] { fixtures::WriteBytes(target, "old"); },
         [&] { MenuClick(form, kMenuSave); }, SaveAs(S("<b>名<!--"), QMessageBox::No, seen),
         [&](const Modal&) {
             asked();
             EXPECT_TRUE(seen.dialogStayed);
             EXPECT_EQ(FileText(target), "old");
             EXPECT_FALSE(seen.after->Seen()) << seen.after->Result().text.toStdString();
         }},
        {"typed with its extension, 是", [&] { seen = SaveAnswer(); }, [&] { MenuClick(form, kMenuSave); },
         SaveAs(S("<b>名<!--.JSkin"), QMessageBox::Yes, seen),
         [&](const Modal&) {
             asked();
             EXPECT_FALSE(seen.dialogStayed);
             EXPECT_TRUE(WaitUntil([&] { return seen.after->Seen(); }));
             EXPECT_EQ(seen.after->Result().text, S(std::string(kMsgSaved) + "<b>名<!--.JSkin"));
             EXPECT_NE(FileText(target), "old");
         }},
    };
    RunRows(rows);
}

// After a click on the design panel, Shift+F10 and the Menu key (which the window system hands to
// the window as a keyboard request for a menu) open the panel's menu, as a right-click does.
TEST(SkinEditorClicks, TheKeyboardOpensThePanelMenu)
{
    ShownEditor editor("skin_editor_menu_keys");
    TMainForm& form = editor.form;
    QWindow* window = form.windowHandle();
    const std::pair<const char*, std::function<void()>> keys[] = {
        {"Shift+F10", [window] { QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier); }},
        {"the Menu key",
         [window] {
             QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
             QCoreApplication::sendEvent(window, &request);
         }},
    };
    for (const auto& [name, press] : keys) {
        SCOPED_TRACE(name);
        // The keys go to the window in front (a menu closed before may have left none in front).
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::mouseClick(window, Qt::LeftButton, {}, OnPanel(form));
        QMenu* opened = nullptr;
        EXPECT_TRUE(testsupport::MenuFrom(press, [&](QMenu& menu) { opened = &menu; }));
        EXPECT_EQ(opened, form.PopupMenu1);
    }
}

// Escape held down while the right button is down on the panel: its first press cancels the menu,
// and neither its repeats then nor those after the button's release close the editor behind it.
// Once it is let go, a new Escape closes the editor as ever.
TEST(SkinEditorClicks, HoldingEscapeWithTheRightButtonDownClosesNothing)
{
    ShownEditor editor("skin_editor_escape_held");
    TMainForm& form = editor.form;
    QWindow* window = form.windowHandle();
    auto escape = [window](bool press, bool repeat) {
        QTest::simulateEvent(window, press, Qt::Key_Escape, Qt::NoModifier, QString(), repeat);
    };
    // What the window system sends for a held key: repeated releases and presses, marked as repeats.
    auto repeats = [escape] {
        for (int i = 0; i < 3; ++i) {
            escape(false, true);
            escape(true, true);
        }
    };
    const bool opened = testsupport::RightGesture(
        window, OnPanel(form), OnPanel(form),
        [&] {
            escape(true, false);
            repeats();
        },
        [](QMenu&) {});
    EXPECT_FALSE(opened);
    EXPECT_TRUE(form.isVisible());
    repeats();
    Pump(20);
    EXPECT_TRUE(form.isVisible());
    escape(false, false);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !form.isVisible(); }, 5000));
}

} // namespace
} // namespace launchsmith::skin
