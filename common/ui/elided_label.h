#pragma once
// A status pane: a one-line label that never asks for the width of its text, so that a long text
// cannot widen its window. What does not fit is cut out of the middle ("…"), the start keeping the
// larger part, so that a status shows what failed with the start of its address and, at the end,
// its innermost cause; text() and the tooltip keep the whole. Line breaks are drawn as blanks, so a
// text of many lines keeps the pane one line tall. A status often carries a peer's or a
// file's words: it is always shown as the characters it holds, never as markup.
#include <QLabel>

namespace common {

class TElidedLabel : public QLabel {
public:
    explicit TElidedLabel(QWidget* parent = nullptr);
    explicit TElidedLabel(const QString& text, QWidget* parent = nullptr);

    // Shows `text`, cut to the pane's width, with the whole of it in the tooltip.
    void SetStatus(const QString& text);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The text as drawn at the label's present width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int OneLineHeight(int labelHeight) const;
};

} // namespace common
