#pragma once
// Qt's message, question, input and folder boxes, as every program's prompter shows them.
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <optional>
#include <string>
#include <string_view>

#include "common/prompt_types.h"
#include "common/ui/box_fit.h"
#include "common/ui/program_start.h"
#include "common/ui/qt_text.h"

namespace common {

inline QMessageBox::Icon QtIcon(TMessageIcon icon)
{
    switch (icon) {
    case TMessageIcon::Information: return QMessageBox::Information;
    case TMessageIcon::Warning: return QMessageBox::Warning;
    case TMessageIcon::Error: return QMessageBox::Critical;
    case TMessageIcon::Question: return QMessageBox::Question;
    case TMessageIcon::None: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// Boxes that would start once a stop signal ends the program return at once, as if cancelled.

// A box with `buttons`; the button pressed (NoButton when the box was ended without one). Its text
// is shown as the characters it holds, within the screen: a box often reports what a peer or a
// file said (see FitBoxText).
inline QMessageBox::StandardButton ButtonBox(QWidget* parent, TMessageIcon icon, std::string_view caption,
                                             std::string_view text, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    if (QuitWithoutAsking())
        return QMessageBox::NoButton;
    QMessageBox box(QtIcon(icon), Q(caption), QString(), buttons, parent);
    box.setTextFormat(Qt::PlainText); // before the text: a peer's text is never scanned for markup
    box.setText(Q(text));
    FitBoxText(box);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Save, Discard and Cancel, with Save as the default button. A program that a stop signal ends
// without asking discards: its saves are whole or not at all, and nobody chose to write.
inline TSaveChoice AskSaveBox(QWidget* parent, std::string_view text, std::string_view caption)
{
    const QMessageBox::StandardButton pressed =
        ButtonBox(parent, TMessageIcon::Question, caption, text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (QuitWithoutAsking())
        return TSaveChoice::Discard; // not asked, or the box was ended by a second signal
    switch (pressed) {
    case QMessageBox::Save: return TSaveChoice::Save;
    case QMessageBox::Discard: return TSaveChoice::Discard;
    default: return TSaveChoice::Cancel;
    }
}

// A folder choice starting at `start`; nothing when cancelled.
inline std::optional<std::string> ChooseFolderBox(QWidget* parent, std::string_view caption, std::string_view start)
{
    if (QuitWithoutAsking())
        return std::nullopt;
    const QString dir = QFileDialog::getExistingDirectory(parent, Q(caption), Q(start));
    if (dir.isEmpty())
        return std::nullopt;
    return U(dir);
}

// A one-line input box; nothing when cancelled.
inline std::optional<std::string> InputBox(QWidget* parent, std::string_view caption, std::string_view prompt,
                                           std::string_view initial)
{
    if (QuitWithoutAsking())
        return std::nullopt;
    bool ok = false;
    const QString text = QInputDialog::getText(parent, Q(caption), Q(prompt), QLineEdit::Normal, Q(initial), &ok);
    if (!ok)
        return std::nullopt;
    return U(text);
}

} // namespace common
