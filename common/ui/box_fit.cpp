#include "common/ui/box_fit.h"

#include "common/ui/fit_text.h"
#include "common/ui/screen_fit.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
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

// Puts the box's frame back inside the available area whenever the box takes a new size (when it
// is shown and when its detailed text opens or closes).
class TKeepOnScreen : public QObject {
public:
    explicit TKeepOnScreen(QWidget* box) : QObject(box), box_(box) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && box_->isVisible() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            PlaceInArea(box_, box_->size());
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
    const int asItIs = std::clamp(WidestWord(whole, font), wrapWidth, widest);
    if (!FitTextInHeight(whole, font, asItIs, room, true).Changed)
        return;

    // Lines that the box does not wrap again, as many as fit with the detailed text's pane open.
    box.setDetailedText(whole);
    box.setText(FitTextInHeight(whole, font, wrapWidth, room - DetailsHeight(box), true).Shown);
    box.installEventFilter(new TKeepOnScreen(&box));
}

} // namespace common
