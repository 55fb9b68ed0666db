#include "common/ui/program_font.h"

#include <QApplication>
#include <QFontDatabase>

namespace common {

QFont ProgramFont()
{
    // The platform's face from its own settings, not from the application font, which may be ours.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Noto Sans CJK SC"), font.family()});
    font.setPointSize(9);
    return font;
}

void UseProgramFont()
{
    QApplication::setFont(ProgramFont());
}

} // namespace common
