#pragma once
// Message boxes within the screen, whatever text they carry: a box often reports what a peer or a
// file said, and a label that grows with its text pushes the box's buttons off the screen.
#include <QMessageBox>

namespace common {

// Fits the text of `box` (set as plain text, before it is shown) to the screen that shows it: a
// text that fits stays as it is; otherwise the box shows it in lines within half the screen's
// width (at most 500 pixels, as a wrapping box is wide), cut with "…" to the lines the screen's
// height holds, and carries the whole text as its detailed text, a scrolling pane whose text can
// be selected, behind the box's "显示详情..." button (a text longer than that pane can usefully
// show there keeps its start and its end, with a line that says how much was left out). The box
// keeps its frame on the screen also when that pane opens.
void FitBoxText(QMessageBox& box);

} // namespace common
