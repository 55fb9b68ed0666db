#pragma once
// A one-line label that never asks for the width of its text, so that a long text cannot widen its
// window: what does not fit is cut out of the middle ("…"), the start keeping the larger part, so
// that a status shows what failed with the start of its address and, at the end, its innermost
// cause; text() keeps the whole.
#include <QLabel>

namespace launchsmith {

class TElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The text as drawn at the label's present width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace launchsmith
