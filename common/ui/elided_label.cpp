#include "common/ui/elided_label.h"

#include "common/ui/fit_text.h"
#include "common/ui/plain_tip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace common {

TElidedLabel::TElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

TElidedLabel::TElidedLabel(const QString& text, QWidget* parent) : TElidedLabel(parent)
{
    setText(text);
}

void TElidedLabel::SetStatus(const QString& text)
{
    if (HoldsStatus() && text == status_)
        return;
    status_ = text;
    held_ = text.size() > kWidestLineChars ? BoundedLine(text) : text;
    setText(held_);
    tipPending_ = text.size() > kEagerTipChars;
    setToolTip(tipPending_ ? QString() : PlainTip(text, this));
}

QString TElidedLabel::Status() const
{
    return HoldsStatus() ? status_ : text();
}

bool TElidedLabel::HoldsStatus() const
{
    // Set through setText since: that text is the status. (An empty label holds the empty status.)
    return text() == held_;
}

bool TElidedLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && tipPending_ && HoldsStatus()) {
        tipPending_ = false;
        setToolTip(PlainTip(status_, this));
    }
    return QLabel::event(event);
}

int TElidedLabel::OneLineHeight(int labelHeight) const
{
    // A text of several lines is drawn on one: it never makes the pane taller.
    if (!HasLineBreak(text()))
        return labelHeight;
    const QMargins m = contentsMargins();
    return fontMetrics().height() + 2 * margin() + m.top() + m.bottom();
}

QSize TElidedLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    const QMargins m = contentsMargins();
    size.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2 * margin() + m.left() + m.right());
    size.setHeight(OneLineHeight(size.height()));
    return size;
}

QSize TElidedLabel::sizeHint() const
{
    // The room the layout gives (a stretch factor) decides how much shows, not the text.
    return QSize(minimumSizeHint().width(), OneLineHeight(QLabel::sizeHint().height()));
}

namespace {

// Characters of `text` counted from its start (or end) whose widths add up to at most `budget`; a
// surrogate pair is never split. One pass: a long address costs no more than its length.
qsizetype FittingChars(const QString& text, const QFontMetrics& fm, int budget, bool fromEnd)
{
    qsizetype n = 0;
    int used = 0;
    while (n < text.size()) {
        qsizetype step = 1;
        const qsizetype at = fromEnd ? text.size() - 1 - n : n;
        if (n + 1 < text.size() && (fromEnd ? text[at].isLowSurrogate() : text[at].isHighSurrogate()))
            step = 2;
        const QString piece = text.mid(fromEnd ? at - step + 1 : at, step);
        used += fm.horizontalAdvance(piece);
        if (used > budget)
            break;
        n += step;
    }
    return n;
}

} // namespace

QString TElidedLabel::ShownText() const
{
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QFontMetrics fm = fontMetrics();
    const QString whole = OneLine(text());
    if (fm.horizontalAdvance(whole) <= area.width())
        return whole;
    const QString mark = QStringLiteral("…");
    const int room = std::max(0, area.width() - fm.horizontalAdvance(mark));
    // The end keeps the innermost cause (what follows the last "（", such as an HTTP status) when
    // it fits in two fifths, and otherwise two fifths; the start gets the rest.
    qsizetype tailChars = FittingChars(whole, fm, room * 2 / 5, true);
    const qsizetype open = whole.lastIndexOf(QChar(0xFF08));
    if (open >= 0 && whole.size() - open - 1 <= tailChars)
        tailChars = whole.size() - open - 1;
    const QString tail = whole.right(tailChars);
    const QString head = whole.left(FittingChars(whole, fm, room - fm.horizontalAdvance(tail), false));
    return head + mark + tail;
}

void TElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

} // namespace common
