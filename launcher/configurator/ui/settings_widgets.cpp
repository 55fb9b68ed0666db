#include "launcher/configurator/ui/settings_widgets.h"

#include "launcher/configurator/ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

namespace launchsmith {

void ShowScreen(const TScreenWidgets& w, const TSettingsPage& p)
{
    w.Mode->setCurrentIndex(p.ScreenMode);
    w.MinWidth->setValue(p.ScreenMinWidth);
    w.MaxWidth->setValue(p.ScreenMaxWidth);
    w.ClientMaxCount->setValue(p.ClientMaxCount);
}

void ReadScreen(const TScreenWidgets& w, TSettingsPage& p)
{
    p.ScreenMode = w.Mode->currentIndex();
    p.ScreenMinWidth = w.MinWidth->value();
    p.ScreenMaxWidth = w.MaxWidth->value();
    p.ClientMaxCount = w.ClientMaxCount->value();
}

void ShowListCache(const TListCacheWidgets& w, const TSettingsPage& p)
{
    w.Open->setChecked(p.Fun[kFunListCache]);
    w.Force->setChecked(p.Fun[kFunForceListCache]);
    w.Host->setText(Q(p.CrossServerHost));
    w.Port->setValue(p.CrossServerPort);
    w.Host2->setText(Q(p.CrossServerHost2));
    w.Port2->setValue(p.CrossServerPort2);
}

void ReadListCache(const TListCacheWidgets& w, TSettingsPage& p)
{
    p.Fun[kFunListCache] = w.Open->isChecked();
    p.Fun[kFunForceListCache] = w.Force->isChecked();
    p.CrossServerHost = U(w.Host->text());
    p.CrossServerPort = w.Port->value();
    p.CrossServerHost2 = U(w.Host2->text());
    p.CrossServerPort2 = w.Port2->value();
}

} // namespace launchsmith
