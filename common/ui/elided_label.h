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

    // Shows `text`, cut to the pane's width, with the whole of it in the tooltip. A text of more
    // than kWidestLineChars characters is held as its start and its end (text() and the drawn line
    // are that; Status() is the whole), as no pane is that wide; the tooltip of a text of more than
    // kEagerTipChars characters is fitted when it is first asked for. The same text again costs
    // nothing: a status repeated on every step of a download is fitted once.
    void SetStatus(const QString& text);
    // The text last given to SetStatus (text() where none was, or another was set through setText).
    QString Status() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The text as drawn at the label's present width.
    QString ShownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr qsizetype kEagerTipChars = 4096;

    int OneLineHeight(int labelHeight) const;
    bool HoldsStatus() const;

    QString status_;
    QString held_; // what text() was set to for it
    bool tipPending_ = false; // the tooltip of status_ is fitted when it is asked for
};

} // namespace common
