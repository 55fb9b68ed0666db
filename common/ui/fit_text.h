#pragma once
// Texts that a peer or a file may make as long as it likes, held within the room a screen gives:
// in lines no wider than a box or a tooltip may be, at most as many as its height holds. A text
// that fits is left as it is, so that every usual box and tooltip looks as it always did.
#include <QFont>
#include <QString>

namespace common {

bool IsLineBreak(QChar c);
bool HasLineBreak(const QString& text);

// The text on one line, for a control that has one: each line break (CR LF counts as one) becomes
// a blank.
QString OneLine(const QString& text);

// The width of the widest part of `text` that a wrapping label cannot break (a word, an address),
// at most `limit`: a part of more characters than `limit` can hold is not measured.
int WidestWord(const QString& text, const QFont& font, int limit);

// How many characters of a text `maxLines` lines of `width` pixels in `font` can show at most, line
// breaks counted, with one line more: a longer text never shows whole.
qsizetype CharsAScreenShows(const QFont& font, int width, int maxLines);

// More characters than any screen shows on one line.
inline constexpr qsizetype kWidestLineChars = 8192;

// `text` on one line (see OneLine), at most `maxChars` characters of it: a longer one keeps its start
// and its end with "…" between. For a control that draws a whole line whatever its width; one that
// knows its screen may give what that shows (CharsAScreenShows) to measure less.
QString BoundedLine(const QString& text, qsizetype maxChars = kWidestLineChars);

// The mark put where a text is cut.
inline const QString kCutMark = QStringLiteral("…");

struct TFittedText {
    QString Shown; // the text as it fits; the whole text when it fits as it is
    bool Changed = false; // Shown is not the whole text: a word was broken or lines were left out
};

// `text` in lines of at most `width` pixels of `font`, broken where a label wraps it (between
// words, and between CJK characters) and, where a word is wider than that, where the width ends.
// When that makes more than `maxLines` lines, the first ones and the last ones stay, the last kept
// line before the gap ending in "…". `wraps`: the control that shows the text wraps it itself (a
// box's label); otherwise (a tooltip) every line of it must fit as it is. A text that fits comes
// back unchanged; a changed one comes as lines joined by "\n", each fitting without wrapping. Only
// what the lines can show is laid out: the cost is bounded whatever the text's length.
TFittedText FitText(const QString& text, const QFont& font, int width, int maxLines, bool wraps);

// The height `text` takes in `font` within `width` pixels (wrapped there when `wraps`). A line
// holding characters of a fallback font (Chinese beside Latin) is taller than the font's own line
// spacing.
int TextHeight(const QString& text, const QFont& font, int width, bool wraps);

// FitText with as many lines as `height` pixels hold, as measured by TextHeight.
TFittedText FitTextInHeight(const QString& text, const QFont& font, int width, int height, bool wraps);

} // namespace common
