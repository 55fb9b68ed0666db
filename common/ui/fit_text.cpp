#include "common/ui/fit_text.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

namespace common {

bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(QChar::LineSeparator) || c == QChar(QChar::ParagraphSeparator);
}

bool HasLineBreak(const QString& text)
{
    return std::any_of(text.begin(), text.end(), IsLineBreak);
}

namespace {

// The parts of `text` between its line breaks; CR LF is one break.
std::vector<QString> Paragraphs(const QString& text)
{
    std::vector<QString> out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i]))
            continue;
        out.push_back(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    out.push_back(text.mid(start));
    return out;
}

// The narrowest advance of a visible character: no line of a given width holds more characters
// than that width divided by it.
int NarrowestAdvance(const QFontMetrics& fm)
{
    int narrowest = std::numeric_limits<int>::max();
    for (const QChar c : QStringLiteral(" .,:;'|!iljI1"))
        narrowest = std::min(narrowest, fm.horizontalAdvance(c));
    return std::max(1, narrowest);
}

// At most `n` characters from the start (or the end) of `text`, a surrogate pair never split.
QString Left(const QString& text, qsizetype n)
{
    if (n >= text.size())
        return text;
    if (n > 0 && text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}
QString Right(const QString& text, qsizetype n)
{
    if (n >= text.size())
        return text;
    if (n > 0 && text[text.size() - n].isLowSurrogate())
        --n;
    return text.right(n);
}

// `text` with every part that a line cannot break (a word, a digest) of more than `maxChars`
// characters broken into lines of at most `width` pixels, where the width ends. Laying out such a
// part costs more than its length; once broken, each costs no more than a line. `broke`, where
// given, is set when one was.
QString BreakLongRuns(const QString& text, const QFontMetrics& fm, int width, qsizetype maxChars, bool* broke = nullptr)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    QString out;
    qsizetype copied = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end - start > maxChars) {
            out += QStringView(text).mid(copied, start - copied);
            int used = 0;
            for (qsizetype i = start; i < end;) {
                const qsizetype step = text[i].isHighSurrogate() && i + 1 < end ? 2 : 1;
                const int advance = fm.horizontalAdvance(text.mid(i, step));
                if (used > 0 && used + advance > width && !text[i].isSpace()) {
                    out += u'\n';
                    used = 0;
                }
                used += advance;
                out += QStringView(text).mid(i, step);
                i += step;
            }
            copied = end;
            if (broke)
                *broke = true;
        }
        start = end;
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

struct TLine {
    qsizetype start = 0;
    qsizetype length = 0;
    qreal width = 0; // drawn width, blanks at its end not counted
};

// The lines `paragraph` breaks into at `width`. `enough` stops the work once that many are known.
std::vector<TLine> Lines(const QString& paragraph, const QFont& font, int width, QTextOption::WrapMode mode,
                         std::size_t enough = SIZE_MAX)
{
    if (paragraph.isEmpty())
        return {TLine {}};
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(mode);
    layout.setTextOption(option);
    std::vector<TLine> lines;
    layout.beginLayout();
    while (lines.size() < enough) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.push_back({line.textStart(), line.textLength(), line.naturalTextWidth()});
    }
    layout.endLayout();
    return lines;
}

// The lines of `paragraph` as text, every one within `width`, blanks at their ends dropped.
std::vector<QString> FittedLines(const QString& paragraph, const QFont& font, int width, std::size_t enough = SIZE_MAX)
{
    std::vector<QString> out;
    for (const TLine& l : Lines(paragraph, font, width, QTextOption::WrapAtWordBoundaryOrAnywhere, enough)) {
        QString s = paragraph.mid(l.start, l.length);
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        out.push_back(s);
    }
    return out;
}

// Whether the paragraphs show as they are: no word wider than `width`, no more than `maxLines`
// lines (as wrapped by the control, or one per paragraph when it does not wrap).
bool FitsAsItIs(const std::vector<QString>& paragraphs, const QFont& font, int width, int maxLines, bool wraps)
{
    if (static_cast<qsizetype>(paragraphs.size()) > maxLines)
        return false;
    qsizetype count = 0;
    for (const QString& p : paragraphs) {
        const std::vector<TLine> lines =
            Lines(p, font, width, QTextOption::WordWrap, static_cast<std::size_t>(maxLines) + 1);
        if (!wraps && lines.size() > 1)
            return false;
        for (const TLine& l : lines)
            if (l.width > width)
                return false;
        count += static_cast<qsizetype>(lines.size());
        if (count > maxLines)
            return false;
    }
    return true;
}

// `line` shortened from its end until it and the mark take at most `width`; a surrogate pair is
// never split.
QString WithCutMark(QString line, const QFontMetrics& fm, int width)
{
    while (!line.isEmpty() && fm.horizontalAdvance(line + kCutMark) > width) {
        line.chop(1);
        if (!line.isEmpty() && line.back().isHighSurrogate())
            line.chop(1);
    }
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line + kCutMark;
}

} // namespace

QString OneLine(const QString& text)
{
    if (!HasLineBreak(text))
        return text;
    QString line;
    line.reserve(text.size());
    const std::vector<QString> parts = Paragraphs(text);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            line += u' ';
        line += parts[i];
    }
    return line;
}

QString BoundedLine(const QString& text, qsizetype maxChars)
{
    maxChars = std::max<qsizetype>(maxChars, 4);
    if (text.size() <= maxChars)
        return OneLine(text);
    const qsizetype tail = (maxChars - 1) / 3;
    return OneLine(Left(text, maxChars - 1 - tail)) + kCutMark + OneLine(Right(text, tail));
}

int WidestWord(const QString& text, const QFont& font, int limit)
{
    // A part longer than `limit` holds characters is wider than that: not laid out.
    const qsizetype maxChars = limit / NarrowestAdvance(QFontMetrics(font)) + 1;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype start = 0, end = finder.toNextBoundary(); end != -1; start = end, end = finder.toNextBoundary())
        if (end - start > maxChars)
            return limit;
    qreal widest = 0;
    for (const QString& p : Paragraphs(text))
        for (const TLine& l : Lines(p, font, 0, QTextOption::WordWrap))
            widest = std::max(widest, l.width);
    return std::min(limit, static_cast<int>(std::ceil(widest)));
}

qsizetype CharsAScreenShows(const QFont& font, int width, int maxLines)
{
    const qsizetype perLine = std::max(width, 1) / NarrowestAdvance(QFontMetrics(font)) + 1;
    // Each line may end in a break of two characters (CR LF); one line more shows that more follows.
    return (static_cast<qsizetype>(std::max(maxLines, 1)) + 2) * (perLine + 2);
}

TFittedText FitText(const QString& text, const QFont& font, int width, int maxLines, bool wraps)
{
    width = std::max(width, 1);
    maxLines = std::max(maxLines, 1);
    const QFontMetrics fm(font);
    const qsizetype perLine = width / NarrowestAdvance(fm) + 1;
    // A text longer than the lines can hold never shows whole: only its start and its end are
    // looked at, so that the cost is that of what a screen shows, whatever the length.
    const qsizetype room = CharsAScreenShows(font, width, maxLines);
    const bool cut = text.size() > 2 * room;
    bool broke = false;
    const std::vector<QString> paragraphs =
        Paragraphs(BreakLongRuns(cut ? Left(text, room) : text, fm, width, perLine, &broke));
    if (!cut && !broke && FitsAsItIs(paragraphs, font, width, maxLines, wraps))
        return {text, false};

    // The first lines, one more than may show when there are that many.
    const std::size_t limit = static_cast<std::size_t>(maxLines);
    std::vector<QString> head;
    for (const QString& p : paragraphs) {
        for (QString& l : FittedLines(p, font, width, limit + 1 - head.size()))
            head.push_back(std::move(l));
        if (head.size() > limit)
            break;
    }
    if (head.size() <= limit) {
        if (cut && !head.empty())
            head.back() = WithCutMark(head.back(), fm, width);
        return {head.empty() ? QString() : QStringList(head.begin(), head.end()).join(u'\n'), true};
    }

    // Too many: the first lines, "…", and the last lines (where a failure names its cause and a
    // question asks), taken from the end so that only they are laid out.
    const std::size_t tailCount = limit >= 3 ? std::max<std::size_t>(1, limit / 4) : 0;
    head.resize(limit - tailCount);
    std::deque<QString> tail;
    if (tailCount > 0) {
        const std::vector<QString> ends =
            cut ? Paragraphs(BreakLongRuns(Right(text, room), fm, width, perLine)) : paragraphs;
        for (auto p = ends.rbegin(); p != ends.rend() && tail.size() < tailCount; ++p) {
            const std::vector<QString> lines = FittedLines(*p, font, width);
            for (auto l = lines.rbegin(); l != lines.rend() && tail.size() < tailCount; ++l)
                tail.push_front(*l);
        }
    }
    head.back() = WithCutMark(head.back(), fm, width);
    QStringList shown(head.begin(), head.end());
    shown.append(QStringList(tail.begin(), tail.end()));
    return {shown.join(u'\n'), true};
}

int TextHeight(const QString& text, const QFont& font, int width, bool wraps)
{
    const QRect room(0, 0, std::max(1, width), 1 << 24);
    return QFontMetrics(font).boundingRect(room, wraps ? Qt::TextWordWrap : 0, text).height();
}

TFittedText FitTextInHeight(const QString& text, const QFont& font, int width, int height, bool wraps)
{
    int lines = std::max(1, height / std::max(1, QFontMetrics(font).lineSpacing()));
    TFittedText fitted = FitText(text, font, width, lines, wraps);
    for (int measured = TextHeight(fitted.Shown, font, width, wraps); lines > 1 && measured > height;
         measured = TextHeight(fitted.Shown, font, width, wraps)) {
        // Fewer lines in the proportion of the overflow: lines of one text are of like heights.
        lines = std::clamp(static_cast<int>(static_cast<long long>(lines) * height / measured), 1, lines - 1);
        fitted = FitText(text, font, width, lines, wraps);
    }
    return fitted;
}

} // namespace common
