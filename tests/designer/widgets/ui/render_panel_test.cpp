// The host's event order: Qt input sequences sent to the render panel and the toolkit events
// they produce; the frame shown; clipboard and capture through Qt.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "../widget_harness.h"
#include "designer/widgets/design_mode.h"
#include "designer/widgets/widget_log.h"
#include "designer/widgets/ui/render_panel.h"

namespace uiforge {
namespace {

using Events = std::vector<std::string>;

class RenderPanelTest : public test::WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        Window = Make(nullptr, "w", 0, 0, 160, 120);
        Edit = Make<test::TTestEdit>(Window, "e", 10, 10, 60, 30);
        Manager->AddWindow(Window, true);
        Window->SetVisible(false);
        Window->SetVisible(true);
        PaintFrame();
        Edit->SetLoseFocusOnClick(false); // keeps the key focus through the clicks below
        Edit->SetFocused();
        Watch(Edit);
        Watch(Window);
        Panel = std::make_unique<TRenderPanel>(*Router);
        Panel->resize(160, 120);
    }
    // The panel holds a reference to the fixture's router, so it is destroyed before the base
    // teardown resets the router and the manager.
    void TearDown() override
    {
        Panel.reset();
        WidgetFixture::TearDown();
    }

    // Builds a mouse event with an explicit timestamp, so cases can set the gaps that decide
    // double clicks. `sendEvent` delivers it at once, so the log is complete when this returns.
    void Send(QEvent::Type type, Qt::MouseButton button, QPoint pos, ulong timestamp, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(pos), QPointF(Panel->mapToGlobal(pos)), button, held, Qt::NoModifier);
        e.setTimestamp(timestamp);
        QCoreApplication::sendEvent(Panel.get(), &e);
    }
    // Sends a raw key event whose text and autorepeat flag are set apart from the key code, such
    // as `Key_unknown` carrying text, which `QTest::keyClick` does not allow.
    void Key(QEvent::Type type, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier,
             bool repeat = false)
    {
        QKeyEvent e(type, key, mods, text, repeat);
        QCoreApplication::sendEvent(Panel.get(), &e);
    }

    TDControl* Window = nullptr;
    TDControl* Edit = nullptr;
    std::unique_ptr<TRenderPanel> Panel;
};

TEST_F(RenderPanelTest, QtInputSequencesBecomeToolkitEventsInOrder)
{
    // The window sits at (0, 0), and the edit covers x 10..70 and y 10..40, so (20, 20) hits the
    // edit. Panel and toolkit coordinates match one to one, since both are 160 x 120.
    const QPoint at(20, 20); // on the edit: (10, 10) in its parent
    // (120, 100) lies outside the edit's 10..70 by 10..40 box but inside the 160 x 120 window, so
    // only w logs.
    const QPoint off(120, 100); // on the window only
    struct TCase {
        const char* Name;
        std::function<void()> Input;
        Events Expected;
    };
    // Each case pairs an input with the exact ordered log it must produce. For the key case,
    // KeyDown and KeyUp carry the key code 65, while KeyPress carries the character 97.
    const std::vector<TCase> cases = {
        {"key", [&] { QTest::keyClick(Panel.get(), Qt::Key_A); }, {"e:KeyDown(65)", "e:KeyPress(97)", "e:KeyUp(65)"}},
        {"Chinese text: GBK lead byte first",
         [&] {
             // Text with no key code yields no KeyDown, only one KeyPress per byte as the expected
             // list shows. The release with empty text then logs KeyUp(0).
             Key(QEvent::KeyPress, Qt::Key_unknown, QString::fromUtf8("中"));
             Key(QEvent::KeyRelease, Qt::Key_unknown, QString());
         },
         {"e:KeyPress(214)", "e:KeyPress(208)", "e:KeyUp(0)"}},
        {"input method commit",
         [&] {
             // An input method commit yields only KeyPress bytes, with no KeyDown or KeyUp around
             // them.
             QInputMethodEvent e;
             e.setCommitString(QString::fromUtf8("文"));
             QCoreApplication::sendEvent(Panel.get(), &e);
         },
         {"e:KeyPress(206)", "e:KeyPress(196)"}},
        {"held key repeats its key down only",
         [&] {
             // The middle release and press carry the autorepeat flag. The log shows the repeated
             // release dropped and the repeated press giving KeyDown and KeyPress again; only the
             // last release logs KeyUp.
             Key(QEvent::KeyPress, Qt::Key_B, "b");
             Key(QEvent::KeyRelease, Qt::Key_B, "b", Qt::NoModifier, true);
             Key(QEvent::KeyPress, Qt::Key_B, "b", Qt::NoModifier, true);
             Key(QEvent::KeyRelease, Qt::Key_B, "b");
         },
         {"e:KeyDown(66)", "e:KeyPress(98)", "e:KeyDown(66)", "e:KeyPress(98)", "e:KeyUp(66)"}},
        {"tab stays in the panel",
         [&] { QTest::keyClick(Panel.get(), Qt::Key_Tab); },
         {"e:KeyDown(9)", "e:KeyPress(9)", "e:KeyUp(9)"}},
        {"click: Click before MouseUp",
         [&] { QTest::mouseClick(Panel.get(), Qt::LeftButton, {}, off); },
         {"w:MouseDown(120,100)", "w:Click(120,100)", "w:MouseUp(120,100)"}},
        {"right click: no Click",
         [&] { QTest::mouseClick(Panel.get(), Qt::RightButton, {}, off); },
         {"w:MouseDown(120,100)", "w:MouseUp(120,100)"}},
        {"double click as the platform sends it",
         [&] {
             // The second press at 1100 logs nothing of its own. The DblClick event that follows
             // it yields DblClick and then a MouseDown marked double.
             Send(QEvent::MouseButtonPress, Qt::LeftButton, off, 1000, Qt::LeftButton);
             Send(QEvent::MouseButtonRelease, Qt::LeftButton, off, 1050, Qt::NoButton);
             Send(QEvent::MouseButtonPress, Qt::LeftButton, off, 1100, Qt::LeftButton);
             Send(QEvent::MouseButtonDblClick, Qt::LeftButton, off, 1100, Qt::LeftButton);
             Send(QEvent::MouseButtonRelease, Qt::LeftButton, off, 1150, Qt::NoButton);
         },
         {"w:MouseDown(120,100)", "w:Click(120,100)", "w:MouseUp(120,100)", "w:DblClick", "w:MouseDown+double(120,100)",
          "w:MouseUp(120,100)"}},
        {"double click event alone",
         [&] {
             // A double-click event with no press before it still gives DblClick and a double
             // MouseDown, then a plain MouseUp.
             Send(QEvent::MouseButtonDblClick, Qt::LeftButton, off, 5000, Qt::LeftButton);
             Send(QEvent::MouseButtonRelease, Qt::LeftButton, off, 5050, Qt::NoButton);
         },
         {"w:DblClick", "w:MouseDown+double(120,100)", "w:MouseUp(120,100)"}},
        {"slow second press is a new click",
         [&] {
             // The second press comes 10990 ms after the first release, and it logs a fresh
             // MouseDown and Click rather than a double click.
             Send(QEvent::MouseButtonPress, Qt::LeftButton, off, 9000, Qt::LeftButton);
             Send(QEvent::MouseButtonRelease, Qt::LeftButton, off, 9010, Qt::NoButton);
             Send(QEvent::MouseButtonPress, Qt::LeftButton, off, 20000, Qt::LeftButton);
             Send(QEvent::MouseButtonRelease, Qt::LeftButton, off, 20010, Qt::NoButton);
         },
         {"w:MouseDown(120,100)", "w:Click(120,100)", "w:MouseUp(120,100)", "w:MouseDown(120,100)", "w:Click(120,100)",
          "w:MouseUp(120,100)"}},
        {"release outside the panel: no Click",
         [&] {
             Send(QEvent::MouseButtonPress, Qt::LeftButton, off, 30000, Qt::LeftButton);
             // The release at x 170 is past the panel's width of 160. It still reaches w with
             // those coordinates as MouseUp, but no Click follows.
             Send(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(170, 100), 30010, Qt::NoButton);
         },
         {"w:MouseDown(120,100)", "w:MouseUp(170,100)"}},
        {"click on the edit",
         [&] { QTest::mouseClick(Panel.get(), Qt::LeftButton, {}, at); },
         {"e:MouseDown(20,20)", "e:Click(20,20)", "e:MouseUp(20,20)"}},
    };
    // Each case starts with the edit focused, `TakeKeyDown` called with null and an empty log, so
    // the expected list holds only that case's events. `SCOPED_TRACE` names the failing case.
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        Edit->SetFocused();
        Manager->TakeKeyDown(nullptr);
        Log.clear();
        tc.Input();
        EXPECT_EQ(Log, tc.Expected);
    }
}

TEST_F(RenderPanelTest, HotKeysAreTakenBeforeTheWidgets)
{
    Manager->SetDesignMode(true);
    PaintFrame();
    // In design mode, the click at (20, 20) selects the edit instead of logging mouse events.
    QTest::mouseClick(Panel.get(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(Manager->Selected(), Edit);
    Router->OnHotKey = [this](uint16_t key, TShiftState shift) {
        // Returns true only for Ctrl+Down when the design tool's `Nudge` succeeds.
        return key == VK_DOWN && (shift & ssCtrl) != 0 && Manager->DesignTool().Nudge(TNudgeKey::Down);
    };
    Log.clear();
    QTest::keyClick(Panel.get(), Qt::Key_Down, Qt::ControlModifier);
    // The nudge moves the edit down one pixel, from its top of 10 to 11.
    EXPECT_EQ(Edit->Top, 11);
    // Ctrl reaches the edit; the arrow's key down is taken by the hot key, its release is not.
    EXPECT_EQ(Log, (Events {"e:KeyDown(17)", "e:KeyUp(40)", "e:KeyUp(17)"}));
}

TEST_F(RenderPanelTest, ShowsThePresentedFrame)
{
    // Face picture 1 is the 12 x 12 orange square drawn at the window's origin, so (5, 5) falls
    // inside it.
    Set(*Window, TDControlFields::FaceIndex, 1);
    PaintFrame();
    Panel->PresentFrame(Engine->FrameBuffer(), Engine->Width(), Engine->Height(), Engine->Stride());
    const QImage shown = Panel->Frame();
    ASSERT_EQ(shown.size(), QSize(160, 120));
    EXPECT_EQ(shown.pixel(5, 5), 0xFFF08020u); // the orange face picture at (0, 0)
    // (100, 100) is outside both the picture and the edit, so the cleared backdrop shows.
    EXPECT_EQ(shown.pixel(100, 100), kBackdrop);
    // `grab` renders the panel itself, which checks that it paints the presented frame. The RGB32
    // conversion makes the pixel comparable with the opaque value.
    const QImage grabbed = Panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(grabbed.pixel(5, 5), 0xFFF08020u);
}

TEST_F(RenderPanelTest, ClipboardRoundTripsGbkThroughQt)
{
    TQtClipboard clipboard;
    Manager->SetClipboardPort(&clipboard);
    std::vector<std::string> errors;
    // Errors reach the collected list instead of the default handler; the previous handler is
    // restored at the end.
    auto previous = SetApplicationExceptionHandler([&](const std::string& m) { errors.push_back(m); });
    // The byte string set through the toolkit must show up in Qt as the Unicode text compared
    // below, and reading it back must give the same bytes.
    SetClipboardText(*Edit, "\xD6\xD0\xCE\xC4 ab", "Clip [exception] 1 ");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("中文 ab"));
    EXPECT_EQ(GetClipboardText(*Edit, "Clip [exception] 2 "), "\xD6\xD0\xCE\xC4 ab");
    EXPECT_TRUE(errors.empty());

    // A port whose two calls both throw, to check how failures are handled.
    struct TFailing : TClipboardPort {
        void SetText(const std::string&) override { throw std::runtime_error("busy"); }
        std::string GetText() override { throw std::runtime_error("locked"); }
    } failing;
    Manager->SetClipboardPort(&failing);
    // The exceptions do not escape. Each reaches the handler as the given prefix followed by the
    // exception message, and the failed read returns an empty string.
    SetClipboardText(*Edit, "x", "Clip [exception] 7 ");
    EXPECT_EQ(GetClipboardText(*Edit, "Clip [exception] 8 "), "");
    EXPECT_EQ(errors, (std::vector<std::string> {"Clip [exception] 7 busy", "Clip [exception] 8 locked"}));
    SetApplicationExceptionHandler(previous);
}

TEST_F(RenderPanelTest, CaptureGrabsTheMouseForThePanelWhileAControlHoldsIt)
{
    TQtMouseCapture capture(Panel.get());
    Manager->SetMouseCapturePort(&capture);
    // The panel is shown and exposed first, since Qt grabs the mouse only for a visible widget.
    Panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Panel.get()));
    Edit->CaptureMouse();
    // While a control holds the toolkit capture, Qt's mouse grabber is the panel; releasing it
    // clears the grab.
    EXPECT_EQ(QWidget::mouseGrabber(), Panel.get());
    Edit->ReleaseMouse();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

} // namespace
} // namespace uiforge
