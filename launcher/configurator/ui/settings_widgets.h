#pragma once
// The settings-page widgets both launcher forms show alike: the screen settings and the
// list-cache server group, shown from and read back into a TSettingsPage.
#include "launcher/configurator/settings_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace launchsmith {

struct TScreenWidgets {
    QComboBox* Mode;
    QSpinBox* MinWidth;
    QSpinBox* MaxWidth;
    QSpinBox* ClientMaxCount;
};

struct TListCacheWidgets {
    QGroupBox* Open;
    QCheckBox* Force;
    QLineEdit* Host;
    QSpinBox* Port;
    QLineEdit* Host2;
    QSpinBox* Port2;
};

void ShowScreen(const TScreenWidgets& w, const TSettingsPage& p);
void ReadScreen(const TScreenWidgets& w, TSettingsPage& p);
void ShowListCache(const TListCacheWidgets& w, const TSettingsPage& p);
void ReadListCache(const TListCacheWidgets& w, TSettingsPage& p);

} // namespace launchsmith
