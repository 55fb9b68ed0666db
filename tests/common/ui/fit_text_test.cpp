// Texts held within a box's or a tooltip's room: lines as wide as the room allows, broken between
// words and, where a word is wider, where the room ends; too many lines cut with "…", the first
// and the last ones kept; a text that fits comes back as it was.
#include "common/ui/fit_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>

namespace common {
namespace {

// A monospaced face, so that a width can be given in characters.
QFont Mono()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    return font;
}

// The width of `n` characters and half of one more: n fit, n + 1 do not.
int Chars(double n)
{
    return static_cast<int>(std::floor((n + 0.5) * QFontMetricsF(Mono()).horizontalAdvance(u'x')));
}

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(FitText, KeepsWhatFitsAndBreaksAndCutsTheRest)
{
    ASSERT_EQ(QFontMetricsF(Mono()).horizontalAdvance(u'x'), QFontMetricsF(Mono()).horizontalAdvance(u'W'))
        << "the face is not monospaced";
    const struct {
        const char* name;
        const char* text;
        int maxLines;
        bool wraps;
        const char* shown; // nullptr: unchanged
    } cases[] = {
        {"a short text", "short", 4, true, nullptr},
        {"nothing", "", 4, true, nullptr},
        {"lines the label wraps itself", "aaaa bbbb cccc dddd", 4, true, nullptr},
        {"the same where nothing wraps", "aaaa bbbb cccc dddd", 4, false, "aaaa bbbb\ncccc dddd"},
        {"breaks and blank lines kept", "a\r\n\nb\rc", 4, true, nullptr},
        {"a word wider than the room", "abcdefghijklmnopqrstuvwxy", 4, true, "abcdefghij\nklmnopqrst\nuvwxy"},
        {"words around a wide one", "ab abcdefghijklm cd", 4, true, "ab\nabcdefghij\nklm cd"},
        {"too many lines: first, mark, last", "1\n2\n3\n4\n5\n6", 4, true, "1\n2\n3…\n6"},
        {"the tail from wrapped lines", "1\n2\n3\n4\n5 6 7 8 9 a b c d", 4, true, "1\n2\n3…\na b c d"},
        {"CR LF lines, room for two", "1\r\n2\r\n3\r\n4\r\n5", 2, true, "1\n2…"},
        {"one line", "line one\nline two", 1, true, "line one…"},
        {"the mark takes a full line's end", "abcdefghij\nklmnopqrst\nuvwxyz", 1, true, "abcdefghi…"},
        {"a blank before the mark dropped", "abcdefgh j\n2", 1, true, "abcdefgh…"},
        {"no room at all: one line", "abc\ndef", 0, true, "abc…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = S(c.text);
        const TFittedText fitted = FitText(text, Mono(), Chars(10), c.maxLines, c.wraps);
        EXPECT_EQ(fitted.Changed, c.shown != nullptr);
        EXPECT_EQ(fitted.Shown.toStdString(), c.shown ? c.shown : c.text);
    }
}

// Whatever the text: every line within the room, never more lines than asked, no character split.
TEST(FitText, EveryLineFitsAndNoCharacterIsSplit)
{
    const QFont font = Mono();
    const QFontMetricsF fm(font);
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"5,000 characters without blanks", QString(5000, u'x')},
        {"834 lines", (QStringLiteral("12345\n")).repeated(834)},
        {"markup", QStringLiteral("<b>bold</b> <a href=\"x\">link</a> ").repeated(200)},
        {"Chinese without blanks", S("下载失败：服务器答复错误").repeated(200)},
        {"characters beyond the basic plane", S("😀").repeated(1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool wraps : {true, false}) {
            const TFittedText fitted = FitText(c.text, font, Chars(30), 20, wraps);
            EXPECT_TRUE(fitted.Changed);
            const QStringList lines = fitted.Shown.split(u'\n');
            EXPECT_LE(lines.size(), 20);
            EXPECT_TRUE(fitted.Shown.contains(kCutMark));
            for (const QString& line : lines) {
                EXPECT_LE(fm.horizontalAdvance(line), Chars(30)) << line.toStdString();
                EXPECT_FALSE(!line.isEmpty() && line.back().isHighSurrogate()) << line.toStdString();
                EXPECT_FALSE(!line.isEmpty() && line.front().isLowSurrogate()) << line.toStdString();
            }
        }
    }
}

TEST(OneLine, EveryLineBreakBecomesOneBlank)
{
    EXPECT_EQ(OneLine(S("a\r\nb\nc\rd\u2028e\u2029f")).toStdString(), "a b c d e f");
    EXPECT_EQ(OneLine(S("no break")).toStdString(), "no break");
    EXPECT_EQ(OneLine(S("\n")).toStdString(), " ");
}

} // namespace
} // namespace common
