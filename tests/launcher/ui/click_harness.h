#pragma once
// What the click tables of the configurator windows share: finding a command by its caption or
// object name, clicking it through the real widget, and answering the modal window it opens
// (found through QApplication::activeModalWidget from a timer, as it runs in its own event loop).
#include "common/paths.h"
#include "tests/launcher/ui/find_widget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace clicks {

// What a web host answers for a file it does not have: a page, in the place of a version file or
// a package.
inline const std::string kHtmlPage = "<!DOCTYPE html>\n<html><head><title>Site not found</title></head>"
                                     "<body><h1>This domain is parked</h1></body></html>\n";

inline QString Plain(QString caption)
{
    caption.remove('&');
    return caption.trimmed();
}

// The visible-or-not button of `root` whose caption (without "&" and outer blanks) is `caption`;
// `index` picks among equal captions in creation order.
template<class T = QAbstractButton> T* Button(QWidget* root, const QString& caption, int index = 0)
{
    for (T* b : root->findChildren<T*>())
        if (Plain(b->text()) == Plain(caption) && index-- == 0)
            return b;
    return nullptr;
}

inline QAction* Action(QWidget* root, const QString& caption)
{
    for (QAction* a : root->findChildren<QAction*>())
        if (Plain(a->text()) == Plain(caption))
            return a;
    return nullptr;
}

// Lets queued events and timers run for about `ms` milliseconds.
inline void Pump(int ms = 20)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Waits (bounded, 20 s) until `done` holds, running events meanwhile.
template<class F> bool WaitUntil(F done, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

// What a modal window showed before it was answered.
struct Modal {
    bool seen = false;
    QString title;
    QString text; // a message box's text
    QString className;
};

// Arms a watcher: the next modal window other than the one active now is recorded and handed to
// `answer` (default: closed). The watcher polls from single-shot timers, so it also runs inside the
// modal window's own event loop; it gives up after `timeoutMs`.
class ModalWatch {
public:
    using Answer = std::function<void(QWidget*)>;
    explicit ModalWatch(Answer answer = {}, int timeoutMs = 20000)
        : state_(std::make_shared<State>()), answer_(std::move(answer)), timeoutMs_(timeoutMs)
    {
        state_->before = QApplication::activeModalWidget();
        elapsed_.start();
        Poll(state_, answer_, timeoutMs_, elapsed_);
    }
    ~ModalWatch() { state_->done = true; }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;
    const Modal& Result() const { return state_->modal; }
    bool Seen() const { return state_->modal.seen; }

    // Closes a modal window as its close box would; a message box with the given button.
    static void Close(QWidget* w)
    {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            if (QAbstractButton* escape = box->escapeButton())
                escape->click();
            else
                box->done(0);
        } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
            dialog->close();
            if (dialog->isVisible())
                dialog->reject();
        } else {
            w->close();
        }
    }
    static Answer Press(QMessageBox::StandardButton which)
    {
        return [which](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->button(which))
                QTest::mouseClick(box->button(which), Qt::LeftButton);
            else
                Close(w);
        };
    }

private:
    struct State {
        QPointer<QWidget> before;
        Modal modal;
        bool done = false;
    };
    static void Poll(std::shared_ptr<State> s, Answer answer, int timeoutMs, QElapsedTimer clock)
    {
        QTimer::singleShot(10, [s, answer, timeoutMs, clock] {
            if (s->done)
                return;
            QWidget* w = QApplication::activeModalWidget();
            if (w && w != s->before && w->isVisible()) {
                s->done = true;
                s->modal.seen = true;
                s->modal.title = w->windowTitle();
                s->modal.className = w->metaObject()->className();
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    s->modal.text = box->text();
                QPointer<QWidget> open(w);
                if (answer)
                    answer(w);
                // An answer that failed half-way must not leave the test waiting on the window.
                if (open && open->isVisible() && QApplication::activeModalWidget() == open)
                    Close(open);
                return;
            }
            if (clock.elapsed() > timeoutMs) {
                s->done = true;
                return;
            }
            Poll(s, answer, timeoutMs, clock);
        });
    }

    std::shared_ptr<State> state_;
    Answer answer_;
    int timeoutMs_;
    QElapsedTimer elapsed_;
};

// Chooses `path` in the file dialog that is open and accepts it; `folder`: the dialog opens on the
// path's folder first (folder choices).
inline ModalWatch::Answer ChoosePath(std::filesystem::path path, bool folder = false)
{
    return [path, folder](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
        if (folder)
            dialog->setDirectory(QString::fromStdString(path.parent_path().string()));
        dialog->selectFile(QString::fromStdString(path.string()));
        static_cast<QDialog*>(dialog)->accept();
    };
}

// The whole text of a file, or "" when it cannot be read.
inline std::string FileText(const std::filesystem::path& p)
{
    return common::ReadWholeFile(p).value_or("");
}

inline QString S(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The characters of `text` without its blanks and line breaks: a tooltip wider than the screen
// shows its text broken into lines.
inline QString Unbroken(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Replaces the edit's text by typing; Chinese arrives through the input method, as from a real one.
inline void TypeInto(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(e, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(e, &commit);
        }
    }
}

// A left click delivered to the widget by the toolkit's event router, also where the window
// reaches beyond the virtual screen; a disabled widget ignores it, as it would a real one.
inline void Click(QWidget* w)
{
    const QPoint at = w->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The settings-page label that downloads the UI pack: a link, clicked on its text.
inline QLabel* UiPackLabel(QWidget* root)
{
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->text().contains(S("必备补丁名称：")) && l->text().contains("href"))
            return l;
    return nullptr;
}

// A click on that label, its question "确认下载最新补丁包 ?" answered "是".
inline void ClickUiPackLabelAndAgree(QWidget* root)
{
    QLabel* label = UiPackLabel(root);
    ASSERT_NE(label, nullptr);
    ModalWatch ask(ModalWatch::Press(QMessageBox::Yes));
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(6, label->height() / 2));
    ASSERT_TRUE(WaitUntil([&] { return ask.Seen(); }));
}

// What the save dialog and the questions it raised showed, and the box that followed it.
struct SaveAnswer {
    std::vector<Modal> questions; // the message boxes while the save dialog was open
    std::vector<Qt::TextFormat> formats; // how each of them took its text
    bool dialogStayed = false; // the dialog was still open after the name was given
    std::unique_ptr<ModalWatch> after; // the box after the dialog, closed when it comes
};

// Types `name` (empty: keeps the suggested one) into the open save dialog and presses Enter, as the
// operator does; every question that comes meanwhile is answered with `reply`; a dialog still open
// afterwards is left with Escape.
inline ModalWatch::Answer SaveAs(QString name, QMessageBox::StandardButton reply, SaveAnswer& seen)
{
    return [name, reply, &seen](QWidget* w) {
        seen = SaveAnswer();
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        // The operator types once the dialog shows the folder's files (and so its choice of the
        // suggested one).
        if (auto* list = dialog->findChild<QAbstractItemView*>("listView"))
            (void)WaitUntil([&] { return list->model()->rowCount(list->rootIndex()) > 0; }, 5000);
        Pump(50);
        if (!name.isEmpty()) {
            TypeInto(edit, name);
            if (edit->completer() && edit->completer()->popup()->isVisible())
                QTest::keyClick(edit->completer()->popup(), Qt::Key_Escape);
        }
        // The questions run in their own loops inside the key press: answered from a timer.
        QTimer answerer;
        answerer.setInterval(10);
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            seen.questions.push_back({true, box->windowTitle(), box->text(), box->metaObject()->className()});
            seen.formats.push_back(box->textFormat());
            QAbstractButton* button = box->button(reply) ? box->button(reply) : box->escapeButton();
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        });
        answerer.start();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        answerer.stop();
        seen.dialogStayed = dialog->isVisible();
        // Escape closes the name's completion list first, if it is open, then the dialog.
        for (int i = 0; i < 3 && dialog->isVisible(); ++i) {
            if (edit->completer() && edit->completer()->popup()->isVisible())
                QTest::keyClick(edit->completer()->popup(), Qt::Key_Escape);
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        }
        seen.after = std::make_unique<ModalWatch>();
    };
}

// One command of a window: how it is reached and what the user then sees.
struct Row {
    std::string command; // caption or name, for the failure message
    std::function<void()> arrange; // state before the click (may be empty)
    std::function<void()> click; // the click, key or double-click through the real widget
    std::function<void(QWidget*)> answer; // answers the modal window it opens; empty: none expected
    std::function<void(const Modal&)> check; // the effect
};

// A row's check: the modal window was a message box showing `text`.
inline std::function<void(const Modal&)> ShowsText(std::string_view text)
{
    return [text = std::string(text)](const Modal& m) { EXPECT_EQ(m.text.toStdString(), text); };
}

// Runs the rows in order. A row that expects a modal window fails when none opened; one that
// expects none fails (after closing it) when one did.
inline void RunRows(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        if (row.arrange)
            row.arrange();
        ModalWatch watch(row.answer ? row.answer : ModalWatch::Answer(ModalWatch::Close));
        row.click();
        if (row.answer) {
            EXPECT_TRUE(WaitUntil([&] { return watch.Seen(); })) << "no modal window opened";
        }
        Pump(10);
        const Modal seen = watch.Result();
        if (!row.answer) {
            EXPECT_FALSE(seen.seen) << "unexpected modal window: " << seen.title.toStdString() << " "
                                    << seen.text.toStdString();
        }
        if (row.check)
            row.check(seen);
    }
}

} // namespace clicks
