#pragma once
// A tooltip shows the characters of its text. Qt takes any tooltip that looks like markup for rich
// text and has no way to say otherwise, so such a text is handed over escaped, its lines and
// blanks kept; any other text goes as it is and looks as it always did.
#include <QString>
#include <QTextDocument>

namespace common {

inline QString PlainTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace common
