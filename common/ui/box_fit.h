#pragma once
// Message boxes within the screen, whatever text they carry: a box often reports what a peer or a
// file said, and a label that grows with its text pushes the box's buttons off the screen.
#include <QMessageBox>

namespace common {

// Fits the text of `box` (set as plain text, before it is shown) to the screen that shows it: a
// text that fits stays as it is; otherwise the box shows it in lines within half the screen's
// width (at most 500 pixels, as a wrapping box is wide), cut with "…" to the lines the screen's
// height holds, and carries the whole text as its detailed text, a scrolling pane whose text can
// be selected, behind the box's "显示详情..." button. The box keeps its frame on the screen also
// when that pane opens.
void FitBoxText(QMessageBox& box);

// The detailed text of a cut box. A text of at most kDetailsHeadChars + kDetailsTailChars characters
// in at most kDetailsHeadLines + kDetailsTailLines lines shows whole; a longer one, which a scrolling
// pane cannot usefully show (nor lay out in a bounded time), shows its first kDetailsHeadChars
// characters (at most kDetailsHeadLines lines), a line that names how much was left out, and its
// last kDetailsTailChars characters (at most kDetailsTailLines lines).
inline constexpr qsizetype kDetailsHeadChars = 16384;
inline constexpr qsizetype kDetailsTailChars = 4096;
inline constexpr qsizetype kDetailsHeadLines = 1500;
inline constexpr qsizetype kDetailsTailLines = 500;
// The pane wraps a part that no line can break (a word, a digest) of more characters than this
// anywhere, as a part that long costs more than its length to wrap at word boundaries.
inline constexpr qsizetype kDetailsWordChars = 256;
QString DetailsText(const QString& whole);
// The line put where DetailsText left characters out: their count, then the whole text's.
QString DetailsGapLine(qsizetype leftOut, qsizetype whole);

} // namespace common
