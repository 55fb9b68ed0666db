#include "common/ui/box_fit.h"

#include "common/ui/fit_text.h"
#include "common/ui/screen_fit.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QTextBoundaryFinder>
#include <QTextEdit>

#include <algorithm>

namespace common {
namespace {

// How wide a box is: it wraps its text at half the screen's width, at most kWrapWidth; a word
// wider than that widens it, up to the screen's width on a screen of at most kSmallScreenWidth,
// else up to kWideMargin less than the screen's width and at most kWideLimit.
constexpr int kWrapWidth = 500;
constexpr int kSmallScreenWidth = 1024;
constexpr int kWideMargin = 480;
constexpr int kWideLimit = 1000;

// The detailed text of a cut box. A text of at most kDetailsHeadChars + kDetailsTailChars characters
// in at most kDetailsHeadLines + kDetailsTailLines lines shows whole; a longer one, which a scrolling
// pane cannot usefully show (nor lay out in a bounded time), shows its first kDetailsHeadChars
// characters (at most kDetailsHeadLines lines), a line that names how much was left out, and its
// last kDetailsTailChars characters (at most kDetailsTailLines lines).
constexpr qsizetype kDetailsHeadChars = 16384;
constexpr qsizetype kDetailsTailChars = 4096;
constexpr qsizetype kDetailsHeadLines = 1500;
constexpr qsizetype kDetailsTailLines = 500;
// The pane wraps a part that no line can break (a word, a digest) of more characters than this
// anywhere, as a part that long costs more than its length to wrap at word boundaries.
constexpr qsizetype kDetailsWordChars = 256;

// Puts the box's frame back inside the available area whenever the box takes a new size (when it
// is shown and when its detailed text opens or closes).
class TKeepOnScreen : public QObject {
public:
    explicit TKeepOnScreen(QWidget* box) : QObject(box), box_(box) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && box_->isVisible() &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            // Not a position of its own: a dialog not moved yet is put over its window when it is
            // shown (after this filter has seen the show and the box's new size), and that must
            // still happen.
            const bool moved = box_->testAttribute(Qt::WA_Moved);
            PlaceInArea(box_, box_->size());
            box_->setAttribute(Qt::WA_Moved, moved);
        }
        return false;
    }

private:
    QWidget* box_;
};

// What the box takes beside and around its text: measured with a probe text wider and taller than
// its icon and buttons, so that the difference is the text's own.
QSize AroundText(QMessageBox& box, QLabel& label)
{
    const QString text = label.text();
    const bool wrap = label.wordWrap();
    label.setWordWrap(false);
    label.setText((QString(120, u'x') + u'\n').repeated(12));
    const QSize probe = label.minimumSizeHint();
    box.layout()->invalidate();
    const QSize whole = box.layout()->totalMinimumSize();
    label.setText(text);
    label.setWordWrap(wrap);
    box.layout()->invalidate();
    return whole - probe;
}

// The height the detailed text's pane adds to the box when it opens.
int DetailsHeight(QMessageBox& box)
{
    auto* edit = box.findChild<QTextEdit*>();
    QWidget* pane = edit ? edit->parentWidget() : nullptr;
    if (!pane || pane == &box)
        return 0;
    const bool hidden = pane->isHidden();
    box.layout()->invalidate();
    const int closed = box.layout()->totalMinimumSize().height();
    pane->setHidden(false);
    box.layout()->invalidate();
    const int open = box.layout()->totalMinimumSize().height();
    pane->setHidden(hidden);
    box.layout()->invalidate();
    return std::max(0, open - closed);
}

// The most characters of `text` that a line cannot break.
qsizetype LongestRun(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype longest = 0;
    for (qsizetype start = 0, end = finder.toNextBoundary(); end != -1; start = end, end = finder.toNextBoundary())
        longest = std::max(longest, end - start);
    return longest;
}

// Where the first `lines` lines of `text` end, at most `chars` characters in (never inside a
// surrogate pair); from the end when `fromEnd`, as the offset where the last ones begin.
qsizetype PartEnd(const QString& text, qsizetype lines, qsizetype chars, bool fromEnd)
{
    const qsizetype n = text.size();
    qsizetype count = 0;
    for (qsizetype i = 0; i < std::min(n, chars); ++i) {
        const qsizetype at = fromEnd ? n - 1 - i : i;
        // CR LF is one break, counted at its LF.
        if (IsLineBreak(text[at]) && !(text[at] == u'\r' && at + 1 < n && text[at + 1] == u'\n') && ++count == lines)
            return at + 1;
    }
    qsizetype end = fromEnd ? n - std::min(n, chars) : std::min(n, chars);
    if (end > 0 && end < n && text[end - 1].isHighSurrogate())
        end += fromEnd ? 1 : -1;
    return end;
}

QString DetailsText(const QString& whole)
{
    const qsizetype headEnd = PartEnd(whole, kDetailsHeadLines, kDetailsHeadChars, false);
    const qsizetype tailStart = PartEnd(whole, kDetailsTailLines, kDetailsTailChars, true);
    if (tailStart <= headEnd)
        return whole;
    QString head = whole.left(headEnd);
    if (!head.isEmpty() && !IsLineBreak(head.back()))
        head += u'\n';
    // Where characters were left out: their count, then the whole text's.
    const QString gap =
        QStringLiteral("……（此处略去 %1 个字符，全文共 %2 个字符）……").arg(tailStart - headEnd).arg(whole.size());
    return head + gap + u'\n' + whole.mid(tailStart);
}

} // namespace

void FitBoxText(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || !box.layout())
        return;
    const QString whole = box.text();
    const QRect area = AvailableArea(box.parentWidget() ? box.parentWidget()->window() : &box);
    const QSize around = AroundText(box, *label);
    const QSize frame(kFrameAllowance.left() + kFrameAllowance.right(),
                      kFrameAllowance.top() + kFrameAllowance.bottom());
    const int room = area.height() - frame.height() - around.height();
    const QFont font = label->font();

    // A box wraps its text at half the screen's width (at most kWrapWidth) and widens to its widest
    // word, up to the whole screen on a small one and to kWideLimit on another; beyond that it
    // would cut the word at its edge. Those limits, less the frame, decide whether a text shows
    // as it is.
    const int wrapWidth = std::min(area.width() / 2, kWrapWidth) - around.width();
    const int wideLimit =
        area.width() <= kSmallScreenWidth ? area.width() : std::min(area.width() - kWideMargin, kWideLimit);
    const int widest = std::max(wrapWidth, std::min(wideLimit, area.width() - frame.width()) - around.width());
    // A text longer than the screen can show at that width is cut without measuring it whole.
    const int lines = room / std::max(1, QFontMetrics(font).lineSpacing());
    if (whole.size() <= CharsAScreenShows(font, widest, lines)) {
        const int asItIs = std::clamp(WidestWord(whole, font, widest), wrapWidth, widest);
        if (!FitTextInHeight(whole, font, asItIs, room, true).Changed)
            return;
    }

    // Lines that the box does not wrap again, as many as fit with the detailed text's pane open.
    const QString details = DetailsText(whole);
    box.setDetailedText(details);
    if (auto* edit = box.findChild<QTextEdit*>(); edit && LongestRun(details) > kDetailsWordChars)
        edit->setWordWrapMode(QTextOption::WrapAnywhere);
    // The pane is measured beside an empty label: one that held the whole text would be measured
    // with it, beyond the height a layout can hold (and at the cost of laying it all out).
    box.setText(QString());
    box.setText(FitTextInHeight(whole, font, wrapWidth, room - DetailsHeight(box), true).Shown);
    box.installEventFilter(new TKeepOnScreen(&box));
}

} // namespace common
