#pragma once
// A tooltip shows the characters of its text, within the screen. Qt takes any tooltip that looks
// like markup for rich text and has no way to say otherwise, so such a text is handed over escaped,
// its lines and blanks kept; any other text goes as it is and looks as it always did. A line wider
// than the screen is broken (between words where it has blanks, anywhere where not), and a text
// taller than TipHeight keeps its first and last lines with "…" between.
#include <QRect>
#include <QString>

class QWidget;

namespace common {

// The room a tooltip leaves for the pointer above and below it: a tip is put below the pointer, or
// above it where it does not fit below, past the pointer's own height (up to 32 pixels).
inline constexpr int kPointerRoom = 40;

// The most a tooltip in `area` (a screen's available area) may be tall: so much that it fits above
// or below the pointer wherever that is, so that it never covers the pointer (a tip under the
// pointer is hidden at once).
int TipHeight(const QRect& area);

// The tooltip for `text` on the screen that shows `widget` (the primary screen when null).
QString PlainTip(const QString& text, const QWidget* widget = nullptr);

} // namespace common
