#pragma once
// The settings-page widgets both launcher forms show alike: the game's texts, the screen settings,
// the four start-up check boxes and the list-cache server group, shown from and read back into a
// TSettingsPage.
#include "launcher/configurator/settings_page.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace launchsmith {

struct TGameTextWidgets {
    QLineEdit* GameName;
    QLineEdit* GameList1;
    QLineEdit* GameList2;
    QLineEdit* GateLoginKey;
    QLineEdit* LoginJSkin;
    QLineEdit* UpdateUrl = nullptr; // the update server's address, where the window shows it
};

struct TScreenWidgets {
    QComboBox* Mode;
    QSpinBox* MinWidth;
    QSpinBox* MaxWidth;
    QSpinBox* ClientMaxCount;
};

// Window mode, open door, splash, dark start.
using TStartupChecks = std::array<QCheckBox*, 4>;

struct TListCacheWidgets {
    QGroupBox* Open;
    QCheckBox* Force;
    QLineEdit* Host;
    QSpinBox* Port;
    QLineEdit* Host2;
    QSpinBox* Port2;
};

struct TSettingsWidgets {
    TGameTextWidgets Texts;
    TScreenWidgets Screen;
    TStartupChecks Startup;
    TListCacheWidgets ListCache;
};

void ShowSettingsWidgets(const TSettingsWidgets& w, const TSettingsPage& p);
// Reads back what the operator can change. A read-only text shows what the page already holds (the
// list key perhaps in its plain form) and is not read.
void ReadSettingsWidgets(const TSettingsWidgets& w, TSettingsPage& p);
// The SDK set-up's four read-only texts say where their values come from (tooltip, and a
// placeholder when empty); `rec` null (plain set-up, where they are typed) clears that again.
void ShowSdkTextSources(const TGameTextWidgets& w, const TLauncherConfigRec* rec);

} // namespace launchsmith
