#pragma once
// A one-line label that never asks for the width of its text, so that a long text cannot widen its
// window: what does not fit ends in "…", and text() keeps the whole.
#include <QLabel>

namespace launchsmith {

class TElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace launchsmith
