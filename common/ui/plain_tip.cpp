#include "common/ui/plain_tip.h"

#include "common/ui/fit_text.h"
#include "common/ui/screen_fit.h"

#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

namespace common {

namespace {

// What a tooltip takes around its text: the tip's margin and frame, and the margins of the rich
// text that an escaped tip becomes.
QSize AroundTip(const QWidget* widget)
{
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int frame = style ? style->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, widget) : 2;
    const int margin = 2 * (1 + frame) + 2 * frame;
    return {margin + 16, margin + 40};
}

// The room a tooltip leaves for the pointer above and below it: a tip is put below the pointer, or
// above it where it does not fit below, past the pointer's own height (up to 32 pixels).
constexpr int kPointerRoom = 40;

// The most a tooltip in `area` (a screen's available area) may be tall: so much that it fits above
// or below the pointer wherever that is, so that it never covers the pointer (a tip under the
// pointer is hidden at once).
int TipHeight(const QRect& area)
{
    return std::max(1, (area.height() - 2 * kPointerRoom) / 2);
}

} // namespace

QString PlainTip(const QString& text, const QWidget* widget)
{
    const QRect area = AvailableArea(widget ? widget->window() : nullptr);
    const QSize around = AroundTip(widget);
    const QFont font = QToolTip::font();
    const QString shown =
        FitTextInHeight(text, font, area.width() - around.width(), TipHeight(area) - around.height(), false).Shown;
    if (!Qt::mightBeRichText(shown))
        return shown;
    return QStringLiteral("<p style=\"white-space:pre\">") + shown.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace common
