/*
 * Copies a TSettingsPage into the shared settings widgets and back, and marks the SDK set-up's
 * read-only texts with where their values come from. Text edits and start-up boxes are paired with
 * page members through member-pointer arrays, so showing and reading walk the same pairs in the
 * same order. The update-address edit is optional and is touched only when the window supplies it.
 */
#include "launcher/configurator/ui/settings_widgets.h"

#include "common/ui/plain_tip.h"
#include "launcher/configurator/ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

namespace launchsmith {
namespace {

// Each text edit with the page field it shows.
std::array<std::pair<QLineEdit*, std::string TSettingsPage::*>, 5> TextFields(const TGameTextWidgets& w)
{
    // Both ShowSettingsWidgets and ReadSettingsWidgets use this table, so an edit added here is
    // shown and read alike. UpdateUrl is handled apart because it may be null.
    return {{{w.GameName, &TSettingsPage::GameName},
             {w.GameList1, &TSettingsPage::GameList1},
             {w.GameList2, &TSettingsPage::GameList2},
             {w.GateLoginKey, &TSettingsPage::GateLoginKey},
             {w.LoginJSkin, &TSettingsPage::LoginJSkin}}};
}

// Index i of this array drives w.Startup[i], so the order must match TStartupChecks; reordering
// only one of them swaps what the boxes mean.
std::array<bool TSettingsPage::*, 4> StartupFields()
{
    return {&TSettingsPage::WindowMode, &TSettingsPage::OpenDoor, &TSettingsPage::SplashForm,
            &TSettingsPage::DarkStartBtn};
}

} // namespace

void ShowSettingsWidgets(const TSettingsWidgets& w, const TSettingsPage& p)
{
    for (const auto& [edit, field] : TextFields(w.Texts))
        edit->setText(Q(p.*field));
    if (w.Texts.UpdateUrl)
        w.Texts.UpdateUrl->setText(Q(p.UpdateUrl));
    // The combo's index is taken as the mode value itself, so its items must be listed in mode
    // order.
    w.Screen.Mode->setCurrentIndex(p.ScreenMode);
    w.Screen.MinWidth->setValue(p.ScreenMinWidth);
    w.Screen.MaxWidth->setValue(p.ScreenMaxWidth);
    w.Screen.ClientMaxCount->setValue(p.ClientMaxCount);
    const auto startup = StartupFields();
    for (std::size_t i = 0; i < startup.size(); ++i)
        w.Startup[i]->setChecked(p.*startup[i]);
    // The list-cache group box's own check stands for the kFunListCache flag.
    w.ListCache.Open->setChecked(p.Fun[kFunListCache]);
    w.ListCache.Force->setChecked(p.Fun[kFunForceListCache]);
    w.ListCache.Host->setText(Q(p.CrossServerHost));
    w.ListCache.Port->setValue(p.CrossServerPort);
    w.ListCache.Host2->setText(Q(p.CrossServerHost2));
    w.ListCache.Port2->setValue(p.CrossServerPort2);
}

void ReadSettingsWidgets(const TSettingsWidgets& w, TSettingsPage& p)
{
    for (const auto& [edit, field] : TextFields(w.Texts))
        if (!edit->isReadOnly())
            p.*field = U(edit->text());
    if (w.Texts.UpdateUrl)
        p.UpdateUrl = U(w.Texts.UpdateUrl->text());
    // An empty combo reports -1, which is then stored as the mode.
    p.ScreenMode = w.Screen.Mode->currentIndex();
    p.ScreenMinWidth = w.Screen.MinWidth->value();
    p.ScreenMaxWidth = w.Screen.MaxWidth->value();
    p.ClientMaxCount = w.Screen.ClientMaxCount->value();
    const auto startup = StartupFields();
    for (std::size_t i = 0; i < startup.size(); ++i)
        p.*startup[i] = w.Startup[i]->isChecked();
    p.Fun[kFunListCache] = w.ListCache.Open->isChecked();
    p.Fun[kFunForceListCache] = w.ListCache.Force->isChecked();
    p.CrossServerHost = U(w.ListCache.Host->text());
    p.CrossServerPort = w.ListCache.Port->value();
    p.CrossServerHost2 = U(w.ListCache.Host2->text());
    p.CrossServerPort2 = w.ListCache.Port2->value();
}

void ShowSdkTextSources(const TGameTextWidgets& w, const TLauncherConfigRec* rec)
{
    // LoginJSkin is not listed, so its tooltip and placeholder are never changed here.
    const std::pair<QLineEdit*, TSdkText> texts[] = {{w.GameName, TSdkText::GameName},
                                                     {w.GameList1, TSdkText::GameList1},
                                                     {w.GameList2, TSdkText::GameList2},
                                                     {w.GateLoginKey, TSdkText::GateLoginKey}};
    for (const auto& [edit, text] : texts) {
        edit->setToolTip(
            rec ? common::PlainTip(Q(SdkTextSource(text, *rec)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                   edit)
                : QString());
        edit->setPlaceholderText(rec ? Q(SdkTextPlaceholder(text, *rec)) : QString());
    }
}

} // namespace launchsmith
