#pragma once
// UTF-8 texts to and from Qt strings, and the fonts of the two table-tool dialogs.
#include <QFont>
#include <QString>

#include "common/ui/qt_text.h"
#include <string>
#include <string_view>

namespace launchsmith {

using common::Q;
using common::U;

// The face a dialog names first, then a CJK face for the Chinese texts.
inline QFont DialogFont(const QString& family, int points)
{
    QFont font;
    font.setFamilies({family, QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(points);
    return font;
}

} // namespace launchsmith
