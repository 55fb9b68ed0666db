// The skin editor window offscreen: the default skin, plain and advanced design, the tree, the
// inspector, hot keys, and the file commands with scripted dialogs.
#include "launcher/skin_editor/ui/main_form.h"

#include "launcher/configurator/inspector_prop_names.h"
#include "launcher/skin_editor/default_skin_resource.h"
#include "launcher/skin_editor/editor_texts.h"
#include "launcher/skin_editor/skin_tables.h"

#include "common/paths.h"
#include "common/text_codec.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/skin_writer.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace launchsmith::skin {
namespace {

// One call of the form's Message dependency: its text, its caption and the flag that marks it as
// an error. The tests compare these in the order they were shown.
struct Shown {
    std::string text;
    std::string caption;
    bool error;
};

// Each test gets its own temporary program folder and a form whose file dialogs are scripted by
// the optional paths. Messages are collected into a list instead of being shown.
class SkinEditorTest : public ::testing::Test {
protected:
    // Each test starts in a fresh folder, so a Default.JSkin written by Prepare in one test is
    // never seen by the next.
    void SetUp() override { dir = fixtures::FreshTempDir("skin_editor"); }
    void TearDown() override
    {
        // The form is destroyed while its program folder still exists; only then is the folder
        // removed.
        form.reset();
        fs::remove_all(dir);
    }

    // Builds the form with the temporary folder as its program folder and Default.JSkin as its
    // skin. Calling it again replaces the earlier form. The returned reference lives only as long
    // as the form member.
    TMainForm& MakeForm()
    {
        TSkinEditorDeps deps;
        deps.ProgramDir = dir;
        deps.SkinFileName = "Default.JSkin";
        InitInspectorPropNames(deps.PropNames);
        // The loaded skin lands in the fixture's own pointer, so a test can read the records and
        // pictures after Prepare or an open.
        deps.CurrentSkin = &currentSkin;
        // Each dialog lambda reads its optional when it is called, not when the form is made. A
        // test therefore sets openPath, savePath or picturePath just before N3Click, N4Click or
        // PickPicture.
        deps.ChooseOpenFile = [this](const fs::path&) { return openPath; };
        deps.ChooseSaveFile = [this](const fs::path&) { return savePath; };
        deps.ChoosePictureFile = [this] { return picturePath; };
        // Messages are appended rather than shown, so nothing modal blocks an offscreen test.
        deps.Message = [this](const std::string& t, const std::string& c, bool e) { messages.push_back({t, c, e}); };
        form = std::make_unique<TMainForm>(std::move(deps));
        return *form;
    }

    // Returns the first design control whose record has this component type, or nullptr. Callers
    // dereference the result, so the kind must exist in the loaded skin.
    TDControl* ControlOf(std::uint8_t kind)
    {
        for (TDControl* c : form->Context().DControls) {
            if (c->Element().Rec.ComType == kind)
                return c;
        }
        return nullptr;
    }
    // Looks only at the direct children of the first top-level item, matching each child's node
    // object against the widget. It returns nullptr when none matches.
    QTreeWidgetItem* NodeOf(QWidget* object)
    {
        QTreeWidgetItem* root = form->TreeView1->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i) {
            if (form->NodeObject(root->child(i)) == object)
                return root->child(i);
        }
        return nullptr;
    }
    // Ticking the node is what puts a control on the surface and marks its record Checked, as the
    // tree test below shows. NodeOf must find the node, since its result is dereferenced.
    void Tick(TDControl* c) { NodeOf(c)->setCheckState(0, Qt::Checked); }

    // Mouse input as the window system delivers it to the widget under a captured pointer.
    static void Mouse(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A release reports no held buttons, while a press or move reports the button as held. A
        // move carries no triggering button of its own, as real drag moves do.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        // The local position is mapped from the global one, so it may lie far outside the widget.
        // An example is the -5000 offset below, which plays the role of a pointer that has been
        // captured.
        QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
        // sendEvent delivers at once without an event loop, so positions can be checked on the
        // next line.
        QApplication::sendEvent(w, &e);
    }
    // Press, a move halfway, a move to the end, then release. Modifiers go only with the press.
    // With by = (15,7), the halfway point is (8,4), because QPoint division rounds.
    static void Drag(QWidget* w, QPoint fromLocal, QPoint by, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The start is fixed in global coordinates before anything moves. Every later point is
        // therefore relative to where the press happened, even after the widget has moved under
        // the pointer.
        const QPoint start = w->mapToGlobal(fromLocal);
        Mouse(w, QEvent::MouseButtonPress, start, Qt::LeftButton, mods);
        Mouse(w, QEvent::MouseMove, start + by / 2);
        Mouse(w, QEvent::MouseMove, start + by);
        Mouse(w, QEvent::MouseButtonRelease, start + by);
    }

    // A small skin: background, a login button, a status label whose caption differs from its
    // name, an input box (no design control) and two pictures that no control shows.
    void WriteSmallSkin(const fs::path& path)
    {
        // The shared 20x10 picture fills the background and three login states. The other pictures
        // get their own sizes, so a saved picture can be recognised by its width alone.
        const std::string png = fixtures::TinyPng(20, 10);
        fixtures::SkinFile f;
        // The 4 and the 8 agree with the four records and eight entries that follow. The login
        // button's state 0 is given twice: 30x12 first, then 4x4.
        f.Header(4, 8)
            .Record(lcBack, common::Utf8ToGbk("背景"), "", 3, 4, 20, 10)
            .Record(lcButLogin, common::Utf8ToGbk("登录按钮"), "go", 5, 6, 7, 8, 0, 1, 1)
            .Record(lcLabelState, common::Utf8ToGbk("提示信息框"), "other", 1, 1, 50, 12, 0, 1, 1)
            .Record(lcInputBox_2, "input", "txt", 9, 9, 40, 20, 1, 1, 1)
            .Entry(lcBack, 0, png)
            .Entry(lcButLogin, 0, fixtures::TinyPng(30, 12, 0xFF00FF00))
            .Entry(lcButLogin, 1, png)
            .Entry(lcButLogin, 2, png)
            .Entry(lcButLogin, 3, png)
            .Entry(lcLabelState, 0, fixtures::TinyPng(3, 3, 0xFF112233))
            .Entry(lcButLogin, 0, fixtures::TinyPng(4, 4, 0xFF445566))
            .Entry(lcInputBox_2, 1, fixtures::TinyPng(5, 5, 0xFF778899));
        // The file is written in its compressed form, as a skin file is stored.
        fixtures::WriteBytes(path, f.Compressed());
    }

    // This folder is created fresh in SetUp and removed in TearDown.
    fs::path dir;
    std::unique_ptr<TJSkin> currentSkin;
    std::unique_ptr<TMainForm> form;
    // These stay empty unless a test sets them before triggering a dialog.
    std::optional<fs::path> openPath;
    std::optional<fs::path> savePath;
    std::optional<fs::path> picturePath;
    // Every message the form raised, oldest first; tests assert on its size to count failures.
    std::vector<Shown> messages;
};

TEST_F(SkinEditorTest, DefaultSkinIsWrittenAndShownWithEveryElementUnticked)
{
    TMainForm& f = MakeForm();
    ASSERT_TRUE(f.Prepare());
    // In an empty program folder, Prepare writes the built-in resource out byte for byte before
    // loading it.
    EXPECT_EQ(common::ReadWholeFile(dir / "Default.JSkin"), std::string(DefaultSkinResource()));
    EXPECT_EQ(f.windowTitle().toStdString(), "登录器皮肤编辑器 (Default.JSkin)");
    EXPECT_EQ(f.StatusPanel1->text().toStdString(), kHotKeyHint);

    TDControlCanvas* surface = f.Context().SkinCanvas;
    ASSERT_NE(surface, nullptr);
    // The surface takes the background picture's size; the built-in lcBack picture below is also
    // 946x662.
    EXPECT_EQ(surface->size(), QSize(946, 662));
    QTreeWidgetItem* root = f.TreeView1->topLevelItem(0);
    // The tree has the background node plus one node per design control, and the 26 controls equal
    // 15 + 11.
    ASSERT_EQ(root->childCount(), 1 + 15 + 11);
    EXPECT_EQ(root->child(0)->checkState(0), Qt::Checked);
    for (int i = 1; i < root->childCount(); ++i)
        EXPECT_EQ(root->child(i)->checkState(0), Qt::Unchecked) << i;
    EXPECT_EQ(f.Context().DControls.size(), 26u);
    for (TDControl* c : f.Context().DControls)
        EXPECT_FALSE(c->OnSurface()) << c->Element().Rec.sName;
    EXPECT_EQ(root->child(26)->text(0).toStdString(), "多版本选择5");

    // The built-in skin: its records in order, 35 pictures of the listed sizes.
    const TJSkin& skin = *currentSkin;
    // The loaded skin's records must equal the built-in table index by index.
    const auto table = DefaultSkinComps();
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(skin.Comp(static_cast<int>(i)), table[i]) << i;
    // A second copy is loaded straight from the resource, so its pictures are checked apart from
    // the form.
    auto builtIn = TJSkin::FromMemory(std::string(DefaultSkinResource()));
    builtIn->Initialize();
    ASSERT_EQ(builtIn->ImageList().size(), 35u);
    EXPECT_EQ(builtIn->Header().VerFlag, kSkinVerFlag);
    const std::pair<std::uint8_t, QSize> sizes[] = {{lcBack, {946, 662}},   {lcButMin, {26, 27}},
                                                    {lcButClose, {26, 27}}, {lcButLogin, {193, 132}},
                                                    {lcButHome, {70, 132}}, {lcProBarMax, {216, 17}}};
    for (auto [kind, size] : sizes) {
        const TSkinPicturePtr p = builtIn->GetImage(kind, 0);
        ASSERT_NE(p, nullptr) << int(kind);
        EXPECT_EQ(QSize(p->Width(), p->Height()), size) << int(kind);
    }
    // The account button's state 3 reuses state 2's bytes, while states 0 and 1 differ.
    EXPECT_EQ(builtIn->GetImage(lcButAccount, 3)->Bytes(), builtIn->GetImage(lcButAccount, 2)->Bytes());
    EXPECT_NE(builtIn->GetImage(lcButAccount, 1)->Bytes(), builtIn->GetImage(lcButAccount, 0)->Bytes());
    EXPECT_EQ(builtIn->GetImage(lcProBarMin, 0)->Bytes(), builtIn->GetImage(lcProBarMax, 0)->Bytes());
}

TEST_F(SkinEditorTest, PlainPressSelectsAndDragStopsAtMinusTen)
{
    TMainForm& f = MakeForm();
    ASSERT_TRUE(f.Prepare());
    TDControl* login = ControlOf(lcButLogin);
    Tick(login);
    ASSERT_TRUE(login->OnSurface());

    // This press is at local (5,5) of the login button, which the status shows at 723,510.
    const QPoint start = login->mapToGlobal(QPoint(5, 5));
    Mouse(login, QEvent::MouseButtonPress, start);
    EXPECT_EQ(f.Context().SelectedObject(), login);
    EXPECT_TRUE(login->Element().boSelect);
    EXPECT_EQ(f.StatusPanel0->text().toStdString(), "当前选中 [登录按钮] [X:723 - Y:510]");
    EXPECT_EQ(f.GroupBox2->title().toStdString(), "[登录按钮] ");
    EXPECT_EQ(f.TreeView1->currentItem(), NodeOf(login));
    EXPECT_EQ(f.ComponentInspector1->Instance(), login);
    const std::vector<std::string> shown = f.ComponentInspector1->ShownNames();
    EXPECT_EQ(shown, (std::vector<std::string> {"AImage", "BMoveImage", "CDownImage", "DEnaPicture", "ELeft", "GTop",
                                                "HWidth", "IHeight", "MyEna", "Text", "Visible"}));
    EXPECT_EQ(f.ComponentInspector1->CaptionOf("HWidth").toStdString(), "宽度");

    // A move of (-23,10) shifts the control by the same amount: 723-23 = 700 and 510+10 = 520.
    // While dragging, the status text gains a trailing space.
    Mouse(login, QEvent::MouseMove, start + QPoint(-23, 10));
    EXPECT_EQ(login->pos(), QPoint(700, 520));
    EXPECT_EQ(f.StatusPanel0->text().toStdString(), "当前选中 [登录按钮] [X:700 - Y:520] ");
    // A pointer far off the surface pins both coordinates at kDragMinPos rather than following it.
    Mouse(login, QEvent::MouseMove, start + QPoint(-5000, -5000));
    EXPECT_EQ(login->pos(), QPoint(kDragMinPos, kDragMinPos));
    Mouse(login, QEvent::MouseButtonRelease, start + QPoint(-5000, -5000));
    EXPECT_FALSE(login->Element().boDown);

    // Pressing another control clears the first one's mark; the surface's own mark stays once set.
    f.Context().SkinCanvas->Click();
    TDControl* close = ControlOf(lcButClose);
    Tick(close);
    close->Click();
    EXPECT_FALSE(login->Element().boSelect);
    EXPECT_TRUE(f.Context().SkinCanvas->Element().boSelect);
}

TEST_F(SkinEditorTest, ASelectionLongerThanItsPaneIsCutAndItsTooltipHoldsTheWhole)
{
    TMainForm& f = MakeForm();
    ASSERT_TRUE(f.Prepare());
    f.show();
    TDControl* login = ControlOf(lcButLogin);
    Tick(login);
    // The longest name a skin record holds, in wide letters: more than the 300-pixel pane.
    login->Element().Rec.sName = std::string(TCompInfo::kNameCapacity, 'W');
    Mouse(login, QEvent::MouseButtonPress, login->mapToGlobal(QPoint(5, 5)));
    const QString whole = QString("当前选中 [%1] [X:723 - Y:510]").arg(QString(TCompInfo::kNameCapacity, 'W'));
    EXPECT_EQ(f.StatusPanel0->toolTip(), whole);
    EXPECT_EQ(f.StatusPanel0->text(), whole);
    // The pane keeps the whole text and tooltip but draws a cut version. The "…" sits in the
    // middle and the coordinates stay at the end.
    EXPECT_TRUE(f.StatusPanel0->ShownText().contains(QChar(0x2026))) << f.StatusPanel0->ShownText().toStdString();
    EXPECT_TRUE(f.StatusPanel0->ShownText().endsWith("[X:723 - Y:510]")) << f.StatusPanel0->ShownText().toStdString();
    EXPECT_EQ(f.StatusPanel1->toolTip().toStdString(), kHotKeyHint);
    Mouse(login, QEvent::MouseButtonRelease, login->mapToGlobal(QPoint(5, 5)));
}

TEST_F(SkinEditorTest, AdvancedDesignDragMovesEverySelectedControlOnce)
{
    TMainForm& f = MakeForm();
    ASSERT_TRUE(f.Prepare());
    TDControl* a = ControlOf(lcButAccount);
    TDControl* b = ControlOf(lcButHome);
    TDControl* c = ControlOf(lcButService);
    for (TDControl* x : {a, b, c})
        Tick(x);
    // N9 switches to advanced design and installs the designer hook that the rest of this test
    // relies on.
    f.N9->trigger();
    TDesignerHook* hook = f.Designer();
    ASSERT_NE(hook, nullptr);

    // Shift+press adds each control to the designer's selection in turn.
    for (TDControl* x : {a, b, c})
        Mouse(x, QEvent::MouseButtonPress, x->mapToGlobal(QPoint(3, 3)), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(hook->ControlCount(), 3);
    // With several selected, only the four corner handles of each show.
    int visible = 0;
    for (TGrabHandle* h : hook->GrabHandles())
        visible += h->isVisibleTo(f.Context().SkinCanvas) ? 1 : 0;
    // Three selected controls times four corner handles gives twelve visible handles.
    EXPECT_EQ(visible, 12);

    const QPoint aBefore = a->pos();
    const QPoint bBefore = b->pos();
    const QPoint cBefore = c->pos();
    // Dragging one selected control moves all three by the same (15,7); none of them is moved
    // twice. The dragged control becomes the selected object.
    Drag(b, QPoint(10, 10), QPoint(15, 7));
    EXPECT_EQ(a->pos(), aBefore + QPoint(15, 7));
    EXPECT_EQ(b->pos(), bBefore + QPoint(15, 7));
    EXPECT_EQ(c->pos(), cBefore + QPoint(15, 7));
    EXPECT_EQ(f.Context().SelectedObject(), b);

    // Shift+click on a selected control takes it out; Ctrl+click clears the selection.
    Mouse(c, QEvent::MouseButtonPress, c->mapToGlobal(QPoint(3, 3)), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(hook->ControlCount(), 2);
    Mouse(a, QEvent::MouseButtonPress, a->mapToGlobal(QPoint(3, 3)), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(hook->ControlCount(), 0);

    // Leaving advanced design gives the controls their plain input back.
    f.N10->trigger();
    EXPECT_EQ(f.Designer(), nullptr);
    const QPoint before = a->pos();
    Drag(a, QPoint(3, 3), QPoint(4, 0));
    EXPECT_EQ(a->pos(), before + QPoint(4, 0));
}

TEST_F(SkinEditorTest, GrabHandlesAndShiftArrowsResizeButNeverBelowTwoPixels)
{
    TMainForm& f = MakeForm();
    ASSERT_TRUE(f.Prepare());
    TDControl* label = ControlOf(lcLabelState); // a label keeps the size it is given
    Tick(label);
    // The hook is installed directly here, without going through the menu item N9.
    f.InstallDesignerHook();
    TDesignerHook* hook = f.Designer();
    // A plain press and release with the hook installed selects just this label, which shows all
    // eight handles.
    Mouse(label, QEvent::MouseButtonPress, label->mapToGlobal(QPoint(2, 2)));
    Mouse(label, QEvent::MouseButtonRelease, label->mapToGlobal(QPoint(2, 2)));
    ASSERT_EQ(hook->ControlCount(), 1);
    ASSERT_EQ(hook->GrabHandles().size(), 8u);
    TGrabHandle* right = hook->GrabHandles()[fdRight];
    TGrabHandle* left = hook->GrabHandles()[fdLeft];
    // Each handle is 4x4 and centred on the edge. For a 50x12 label at (1,1), the right handle
    // would be at x = 1+50-2 = 49 and y = 1+(12-4)/2 = 5.
    EXPECT_EQ(right->geometry(), QRect(label->x() + label->width() - 2, label->y() + (label->height() - 4) / 2, 4, 4));

    const QRect start = label->geometry();
    const QPoint g = right->mapToGlobal(QPoint(1, 1));
    Mouse(right, QEvent::MouseButtonPress, g);
    // A one-pixel move leaves the geometry alone; the two-pixel move that follows widens the label
    // by exactly two.
    Mouse(right, QEvent::MouseMove, g + QPoint(1, 0));
    EXPECT_EQ(label->geometry(), start);
    Mouse(right, QEvent::MouseMove, g + QPoint(2, 0));
    EXPECT_EQ(label->width(), start.width() + 2);
    Mouse(right, QEvent::MouseButtonRelease, g + QPoint(2, 0));

    const QPoint l = left->mapToGlobal(QPoint(1, 1));
    Mouse(left, QEvent::MouseButtonPress, l);
    // Dragging the left edge 1000 pixels right would leave less than two pixels of width, so the
    // whole step is refused.
    Mouse(left, QEvent::MouseMove, l + QPoint(1000, 0));
    Mouse(left, QEvent::MouseButtonRelease, l + QPoint(1000, 0));
    EXPECT_EQ(label->width(), start.width() + 2); // the step would leave less than 2: refused
    const int keepRight = label->x() + label->width();
    Mouse(left, QEvent::MouseButtonPress, l);
    // Moving the left edge by the original width leaves exactly 2 pixels, and the right edge stays
    // where it was.
    Mouse(left, QEvent::MouseMove, l + QPoint(start.width(), 0));
    Mouse(left, QEvent::MouseButtonRelease, l + QPoint(start.width(), 0));
    EXPECT_EQ(label->width(), 2);
    EXPECT_EQ(label->x() + label->width(), keepRight);

    // Shift+Left would shrink below two pixels and is ignored. Shift+Down grows the height by one.
    hook->KeyDown(f.Context().SkinCanvas, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(label->width(), 2);
    hook->KeyDown(f.Context().SkinCanvas, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(label->height(), start.height() + 1);
    const QPoint pos = label->pos();
    // A real key event sent to the surface goes through the hook. Ctrl+Shift+Right moves the label
    // by one pixel instead of resizing it.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(f.Context().SkinCanvas, &key);
    EXPECT_EQ(label->pos(), pos + QPoint(1, 0));

    // With two selected, a handle does not resize.
    TDControl* other = ControlOf(lcComBox);
    Tick(other);
    Mouse(other, QEvent::MouseButtonPress, other->mapToGlobal(QPoint(2, 2)), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(hook->ControlCount(), 2);
    // corner->Control() names the control that this handle belongs to, and its geometry must not
    // change.
    TGrabHandle* corner = hook->GrabHandles()[fdRightDown];
    const QRect before = corner->Control()->geometry();
    const QPoint cg = corner->mapToGlobal(QPoint(1, 1));
    Mouse(corner, QEvent::MouseButtonPress, cg);
    Mouse(corner, QEvent::MouseMove, cg + QPoint(9, 9));
    Mouse(corner, QEvent::MouseButtonRelease, cg + QPoint(9, 9));
    EXPECT_EQ(corner->Control()->geometry(), before);
}

TEST_F(SkinEditorTest, RubberBandOnTheSurfaceSelectsTheControlsItTouches)
{
    TMainForm& f = MakeForm();
    ASSERT_TRUE(f.Prepare());
    // The noted positions are where the default skin places each button.
    TDControl* min = ControlOf(lcButMin); // 886,4
    TDControl* close = ControlOf(lcButClose); // 913,4
    TDControl* login = ControlOf(lcButLogin); // 723,510
    for (TDControl* x : {min, close, login})
        Tick(x);
    f.InstallDesignerHook();
    TDControlCanvas* surface = f.Context().SkinCanvas;
    // Each band is a press, one move and a release on the surface itself, not on a control.
    auto band = [&](QPoint from, QPoint to) {
        Mouse(surface, QEvent::MouseButtonPress, surface->mapToGlobal(from));
        Mouse(surface, QEvent::MouseMove, surface->mapToGlobal(to));
        Mouse(surface, QEvent::MouseButtonRelease, surface->mapToGlobal(to));
    };
    // The band from 880,0 to 920,10 touches the minimise button at 886 and the close button at
    // 913. They are selected in that order, and the login button far below is not.
    band(QPoint(880, 0), QPoint(920, 10));
    ASSERT_EQ(f.Designer()->ControlCount(), 2);
    EXPECT_EQ(f.Designer()->Control(0), min);
    EXPECT_EQ(f.Designer()->Control(1), close);
    // A band that touches no control clears the earlier selection.
    band(QPoint(10, 300), QPoint(20, 310));
    EXPECT_EQ(f.Designer()->ControlCount(), 0);
}

TEST_F(SkinEditorTest, RightClickOnADesignControlOpensThePanelMenuInAdvancedDesign)
{
    TMainForm& f = MakeForm();
    ASSERT_TRUE(f.Prepare());
    TDControl* login = ControlOf(lcButLogin);
    Tick(login);
    f.InstallDesignerHook();
    f.show();
    // The window must be exposed before a popup menu can become visible.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // A right press, then the menu request that the window system sends after it.
    const QPoint at = login->mapToGlobal(QPoint(5, 5));
    Mouse(login, QEvent::MouseButtonPress, at, Qt::RightButton);
    Mouse(login, QEvent::MouseButtonRelease, at, Qt::RightButton);
    // The menu is opened by the context menu event, not by the right press itself.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), at);
    QApplication::sendEvent(login, &request);
    EXPECT_TRUE(f.PopupMenu1->isVisible());
    f.PopupMenu1->hide();
    EXPECT_EQ(f.Designer()->ControlCount(), 0); // the right button selects nothing
}

TEST_F(SkinEditorTest, SaveKeepsRecordsAndPicturesThatNoControlShows)
{
    WriteSmallSkin(dir / "small.JSkin");
    TMainForm& f = MakeForm();
    ASSERT_TRUE(f.Prepare());
    openPath = dir / "small.JSkin";
    // N3Click opens whatever openPath names; a successful open raises no message.
    f.N3Click();
    ASSERT_TRUE(messages.empty());
    EXPECT_EQ(f.windowTitle().toStdString(), "登录器皮肤编辑器 (small.JSkin)");
    // The surface is placed at the background record's 3,4.
    EXPECT_EQ(f.Context().SkinCanvas->pos(), QPoint(3, 4));
    // The input box record has no design control, so it is kept aside rather than shown.
    ASSERT_EQ(f.AsideRecords().size(), 1u);
    // A label shows its name, not its caption.
    EXPECT_EQ(ControlOf(lcLabelState)->Element().Rec.sText, "提示信息框");

    // The chosen name ends in .txt, yet the skin is written as saved.JSkin. The success message
    // names that file after a \r.
    savePath = dir / "saved.txt";
    f.N4Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "皮肤保存成功！\rsaved.JSkin");
    EXPECT_EQ(messages[0].caption, "提示信息");

    auto saved = TJSkin::FromFile(dir / "saved.JSkin");
    saved->Initialize();
    // The count is the background, the two controls this skin ticks, eleven more, and the
    // set-aside input box.
    ASSERT_EQ(saved->CompCount(), 1 + 2 + 11 + 1);
    EXPECT_EQ(saved->Comp(0).sName, "背景");
    const TCompInfo& input = saved->Comp(saved->IndexOfKind(lcInputBox_2));
    EXPECT_EQ(input.sText, "txt");
    EXPECT_TRUE(input.MyEna);
    EXPECT_EQ(saved->Comp(saved->IndexOfKind(lcLabelState)).sText, "提示信息框");
    // Background, four login pictures, four placeholders for each of eight newer buttons, and the
    // three pictures that nothing showed.
    ASSERT_EQ(saved->ImageList().size(), 1u + 4 + 32 + 3);
    EXPECT_EQ(saved->GetImage(lcLabelState, 0)->Width(), 3);
    EXPECT_EQ(saved->GetImage(lcInputBox_2, 1)->Width(), 5);
    // Of the two pictures given for login state 0, the first (30 wide) is the one kept as shown.
    EXPECT_EQ(saved->GetImage(lcButLogin, 0)->Width(), 30);
    EXPECT_EQ(saved->GetImage(lcSelectGameBox_4, 3)->Width(), kPlaceholderWidth);
    // Unticked newer buttons keep the table's 0 x 0, not their placeholder's size.
    for (std::uint8_t kind : {lcButtonRegPassport, lcSelectGameBox_1, lcSelectGameBox_5}) {
        const TCompInfo& rec = saved->Comp(saved->IndexOfKind(kind));
        EXPECT_FALSE(rec.Checked);
        EXPECT_EQ(rec.Width, 0) << int(kind);
        EXPECT_EQ(rec.Height, 0) << int(kind);
    }

    // Saved again, the skin keeps every record and picture.
    openPath = dir / "saved.JSkin";
    f.N3Click();
    savePath = dir / "again.JSkin";
    f.N4Click();
    auto again = TJSkin::FromFile(dir / "again.JSkin");
    again->Initialize();
    EXPECT_EQ(again->CompCount(), saved->CompCount());
    EXPECT_EQ(again->ImageList().size(), saved->ImageList().size());
}

TEST_F(SkinEditorTest, BrokenSkinIsRefusedWithAMessageAndTheShownSkinStays)
{
    fixtures::WriteBytes(dir / "Default.JSkin", "no skin at all");
    TMainForm& f = MakeForm();
    // A file that does not inflate makes Prepare fail with a single error whose text joins the two
    // message parts.
    EXPECT_FALSE(f.Prepare());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].error);
    EXPECT_EQ(messages[0].caption, "错误信息");
    EXPECT_EQ(messages[0].text, std::string(kMsgLoadFailed) + std::string(kMsgSkinInflate));

    WriteSmallSkin(dir / "small.JSkin");
    openPath = dir / "small.JSkin";
    f.N3Click();
    ASSERT_NE(f.Context().SkinCanvas, nullptr);
    const std::size_t controls = f.Context().DControls.size();

    fixtures::SkinFile cut;
    cut.Header(5, 0).Record(lcBack, "b", "", 0, 0, 1, 1);
    fixtures::WriteBytes(dir / "cut.JSkin", cut.Compressed());
    openPath = dir / "cut.JSkin";
    // A header claiming five records with only one present is reported as truncated. The controls
    // and title of the small skin stay.
    f.N3Click();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, std::string(kMsgLoadFailed) + std::string(kMsgSkinTruncated));
    EXPECT_EQ(f.Context().DControls.size(), controls);
    EXPECT_EQ(f.windowTitle().toStdString(), "登录器皮肤编辑器 (small.JSkin)");

    // Saving into a folder that does not exist is reported, not claimed.
    savePath = dir / "none" / "x.JSkin";
    // The error text carries the folder that could not take the temporary file.
    f.N4Click();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[2].error);
    EXPECT_EQ(messages[2].text, std::string(kMsgSaveFailed) + std::string(kMsgSkinWrite) + "：无法在 " +
                                    (dir / "none").string() + " 中创建临时文件：文件或文件夹不存在");

    // A compression that fails is reported too, and the file already there stays.
    savePath = dir / "small.JSkin";
    const std::string before = *common::ReadWholeFile(dir / "small.JSkin");
    // Compress is a replaceable function on the skin, so this save fails at compression and
    // reports it.
    f.CurrentSkin()->Compress = [](std::string_view) -> std::string { throw std::runtime_error("deflate failed"); };
    f.N4Click();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_TRUE(messages[3].error);
    EXPECT_EQ(messages[3].text, std::string(kMsgSaveFailed) + std::string(kMsgSkinWrite) + "：压缩失败");
    // A compression that returns nothing also counts as a failure, and the existing file keeps its
    // bytes.
    f.CurrentSkin()->Compress = [](std::string_view) { return std::string(); };
    f.N4Click();
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_TRUE(messages[4].error);
    EXPECT_EQ(*common::ReadWholeFile(dir / "small.JSkin"), before);
}

TEST_F(SkinEditorTest, HotKeysMoveOnlyADesignControl)
{
    TMainForm& f = MakeForm();
    ASSERT_TRUE(f.Prepare());
    TDControlCanvas* surface = f.Context().SkinCanvas;
    // With only the surface selected, a hot key leaves it where it is.
    surface->Click();
    const QPoint surfacePos = surface->pos();
    f.HotKey(kHotKeyLeft);
    EXPECT_EQ(surface->pos(), surfacePos);

    TDControl* login = ControlOf(lcButLogin);
    Tick(login);
    login->Click();
    // The position is set through the document, so the moves start from a known -10,5. Negative
    // positions are kept.
    f.Document().MoveTo(login->Id(), -10, 5);
    f.HotKey(kHotKeyLeft);
    f.HotKey(kHotKeyDown);
    EXPECT_EQ(login->pos(), QPoint(-11, 6));
    f.HotKey(kHotKeyRight);
    f.HotKey(kHotKeyUp);
    // Each arrow key moves by one pixel. The unknown code 99 changes nothing, so the control ends
    // back at -10,5.
    f.HotKey(99);
    EXPECT_EQ(login->pos(), QPoint(-10, 5));
}

TEST_F(SkinEditorTest, TreeTicksAndInspectorEditsReachTheControls)
{
    TMainForm& f = MakeForm();
    ASSERT_TRUE(f.Prepare());
    // The background node keeps its tick.
    f.Context().BackgroundNode->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(f.Context().BackgroundNode->checkState(0), Qt::Checked);

    TDControl* radio = ControlOf(lcRadioClassic);
    Tick(radio);
    EXPECT_TRUE(radio->OnSurface());
    EXPECT_TRUE(radio->Element().Rec.Checked);
    // Unticking takes the control off the surface and clears its record's Checked.
    NodeOf(radio)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(radio->OnSurface());
    EXPECT_FALSE(radio->Element().Rec.Checked);

    // Choosing a node selects its object.
    f.TreeView2Click(f.Context().BackgroundNode);
    EXPECT_EQ(f.Context().SelectedObject(), f.Context().SkinCanvas);
    EXPECT_EQ(f.ComponentInspector1->ShownNames(),
              (std::vector<std::string> {"AImage", "ELeft", "GTop", "HWidth", "IHeight"}));

    TDControl* passport = ControlOf(lcButtonRegPassport);
    Tick(passport);
    f.TreeView2Click(NodeOf(passport));
    EXPECT_EQ(f.Context().SelectedObject(), passport);
    EXPECT_FALSE(passport->Element().Rec.Visible);
    ASSERT_TRUE(f.ComponentInspector1->SetBool("Visible", true));
    EXPECT_TRUE(passport->Element().Rec.Visible);
    ASSERT_TRUE(f.ComponentInspector1->SetInt("ELeft", 321));
    EXPECT_EQ(passport->x(), 321);
    // Checked is not among the shown properties, so setting it through the inspector fails.
    EXPECT_FALSE(f.ComponentInspector1->SetBool("Checked", true)); // not shown: the tree owns it

    // A picture chosen in the inspector replaces the normal face, and the button takes its size.
    fixtures::WriteBytes(dir / "face.png", fixtures::TinyPng(40, 30));
    picturePath = dir / "face.png";
    // The chosen picture becomes the normal face.
    ASSERT_TRUE(f.ComponentInspector1->PickPicture("AImage"));
    auto* button = qobject_cast<TDButton*>(passport);
    EXPECT_EQ(button->Picture(psNormal)->Width(), 40);
    // grab() paints the button, and the size checks in this file are made only after such a paint.
    button->grab();
    EXPECT_EQ(button->size(), QSize(40, 30));
    fixtures::WriteBytes(dir / "bad.png", "not a picture");
    picturePath = dir / "bad.png";
    // A file that does not decode is refused, and an error message is raised.
    EXPECT_FALSE(f.ComponentInspector1->PickPicture("AImage"));
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().error);
}

TEST_F(SkinEditorTest, ButtonTakesTheSizeOfTheFaceItShows)
{
    TMainForm& f = MakeForm();
    ASSERT_TRUE(f.Prepare());
    auto picture = [](int w, int h) { return AsQtPicture(DecodeQtPicture(fixtures::TinyPng(w, h))); };
    struct Case {
        const char* what;
        bool disabled;
        bool withDisabledPicture;
        bool hovered;
        QSize want;
    };
    // In each case the button is first set to 33x33. Its size afterwards shows which face it took:
    // normal 70x132, disabled 9x8, pressed 11x12, or none when hovered.
    const Case cases[] = {
        {"normal", false, true, false, QSize(70, 132)},
        {"disabled", true, true, false, QSize(9, 8)},
        {"disabled without its picture shows the pressed one", true, false, false, QSize(11, 12)},
        {"hover keeps the size", false, true, true, QSize(33, 33)},
    };
    for (const Case& c : cases) {
        TSkinDocument& doc = f.Document();
        TCompInfo rec;
        rec.ComType = lcButLogin;
        const int id = doc.AddElement(rec);
        // A new record and button are made for each case, so no case sees another's pictures.
        TDButton button(f.Context().SkinCanvas, f.Context(), id);
        doc.SetBounds(id, 0, 0, 33, 33);
        doc.Element(id).boMove = c.hovered;
        doc.SetPicture(id, psHover, picture(50, 50));
        doc.SetPicture(id, psDown, picture(11, 12));
        if (c.withDisabledPicture)
            doc.SetPicture(id, psDisabled, picture(9, 8));
        // The hovered case gets no normal picture and keeps 33x33, not the 50x50 hover picture.
        if (!c.hovered)
            doc.SetPicture(id, psNormal, picture(70, 132));
        // SetMyEna gets the case's disabled flag. A disabled button without a disabled picture
        // falls back to the 11x12 pressed one.
        doc.SetMyEna(id, c.disabled);
        button.grab();
        EXPECT_EQ(button.size(), c.want) << c.what;
    }
    // Buttons made directly like this are never selected, so the inspector shows nothing.
    EXPECT_EQ(f.ComponentInspector1->Instance(), nullptr);
}

TEST_F(SkinEditorTest, SkinWithNothingToShowIsListedEmptyAndNotSaved)
{
    TMainForm& f = MakeForm();
    ASSERT_TRUE(f.Prepare());
    fixtures::SkinFile noBackground;
    noBackground.Header(1, 0).Record(lcButLogin, "b", "", 0, 0, 1, 1);
    fixtures::SkinFile otherTitle;
    otherTitle.Header(1, 0, "583JSKIM").Record(lcBack, "b", "", 0, 0, 1, 1);
    // One file has no background record and the other has a different title in its header. After
    // each is opened, there is no surface and the tree is empty.
    for (const fixtures::SkinFile* file : {&noBackground, &otherTitle}) {
        fixtures::WriteBytes(dir / "empty.JSkin", file->Compressed());
        openPath = dir / "empty.JSkin";
        f.N3Click();
        EXPECT_EQ(f.Context().SkinCanvas, nullptr);
        EXPECT_EQ(f.TreeView1->topLevelItemCount(), 0);
        savePath = dir / "nothing.JSkin";
        // With nothing loaded, saving writes no file and raises no message.
        f.N4Click();
        EXPECT_FALSE(fs::exists(dir / "nothing.JSkin"));
        EXPECT_TRUE(messages.empty());
    }
}

TEST(DesignerHookTest, UniqueNameAppendsAGuidWithoutBracesAndItsFirstDash)
{
    const QString name = TDesignerHook::UniqueName(QStringLiteral("Button"));
    ASSERT_TRUE(name.startsWith(QStringLiteral("Button")));
    // The six characters of "Button" are skipped; what follows is the GUID part.
    const QString guid = name.mid(6);
    // A GUID without braces has 36 characters with dashes at 8, 13, 18 and 23. Dropping the first
    // dash leaves 35 characters and three dashes, the first of them at index 12.
    EXPECT_EQ(guid.size(), 35);
    EXPECT_EQ(guid.count(QLatin1Char('-')), 3);
    EXPECT_FALSE(guid.contains(QLatin1Char('{')));
    EXPECT_EQ(guid.indexOf(QLatin1Char('-')), 12);
    // Two names from the same empty prefix still differ, because each gets its own GUID.
    EXPECT_NE(TDesignerHook::UniqueName(QString()), TDesignerHook::UniqueName(QString()));
}

} // namespace
} // namespace launchsmith::skin
