#pragma once
// UTF-8 texts to and from Qt strings, and the fonts of the two table-tool dialogs.
#include <QFont>
#include <QString>
#include <string>
#include <string_view>

namespace launchsmith {

inline QString QtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string Utf8Text(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The face a dialog names first, then a CJK face for the Chinese texts.
inline QFont DialogFont(const QString& family, int points)
{
    QFont font;
    font.setFamilies({family, QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(points);
    return font;
}

} // namespace launchsmith
