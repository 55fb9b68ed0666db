#pragma once
// Qt's own texts (standard buttons, file and colour dialogs, edit menus) in Chinese, so that they
// match the Chinese windows. The catalogues come from the system (Debian qt6-translations-l10n);
// without them Qt keeps its English texts.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace common {

// Installs Qt's Simplified Chinese catalogue on `app`; false when it is not installed.
inline bool LoadQtTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace common
