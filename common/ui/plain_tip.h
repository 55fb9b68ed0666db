#pragma once
// A tooltip shows the characters of its text, within the screen. Qt takes any tooltip that looks
// like markup for rich text and has no way to say otherwise, so such a text is handed over escaped,
// its lines and blanks kept; any other text goes as it is and looks as it always did. A line wider
// than the screen is broken (between words where it has blanks, anywhere where not), and a text
// taller than half the screen keeps its first and last lines with "…" between, so that it fits
// above or below the pointer wherever that is.
#include <QString>

class QWidget;

namespace common {

// The tooltip for `text` on the screen that shows `widget` (the primary screen when null).
QString PlainTip(const QString& text, const QWidget* widget = nullptr);

} // namespace common
