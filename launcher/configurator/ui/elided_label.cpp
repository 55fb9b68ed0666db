/*
 * Draws a QLabel's text on one line, cut at the right with an ellipsis to the width the layout
 * gives. It asks for no more width than one ellipsis plus its margins.
 */
#include "launcher/configurator/ui/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace launchsmith {

QSize TElidedLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    const QMargins m = contentsMargins();
    size.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2 * margin() + m.left() + m.right());
    return size;
}

QSize TElidedLabel::sizeHint() const
{
    // The room the layout gives (a stretch factor) decides how much shows, not the text.
    return QSize(minimumSizeHint().width(), QLabel::sizeHint().height());
}

void TElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // The text is elided to the contents area less the margin on each side; at the minimum width
    // only the ellipsis fits.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace launchsmith
