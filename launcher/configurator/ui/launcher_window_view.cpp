/*
 * Implements the view calls both configurator windows share. It writes to the panes the window
 * hands over through SetPanes and opens the generator and save dialogs over the window.
 */
#include "launcher/configurator/ui/launcher_window_view.h"

#include "common/ui/elided_label.h"
#include "launcher/configurator/ui/build_login_dlg.h"
#include "launcher/configurator/ui/download_bar.h"
#include "launcher/configurator/ui/output_file_chooser.h"
#include "launcher/configurator/ui/qt_text.h"

#include <QGroupBox>
#include <QLabel>

namespace launchsmith {

void TLauncherWindowView::ShowStatus(std::string_view text)
{
    // Panes stay null until SetPanes is called, so each pane write is skipped before then.
    if (!panes_.Status)
        return;
    panes_.Status->SetStatus(Q(text));
}

void TLauncherWindowView::ShowLatency(std::string_view text)
{
    if (panes_.Latency)
        panes_.Latency->setText(Q(text));
}

void TLauncherWindowView::ShowProgress(std::int64_t position, std::int64_t total)
{
    if (panes_.Progress)
        ShowBarShare(*panes_.Progress, position, total);
}

bool TLauncherWindowView::SyncBoxTicked() const
{
    // A missing box counts as unticked.
    return panes_.SyncBox && panes_.SyncBox->isChecked();
}

void TLauncherWindowView::OpenGenerator(TLauncherApp& app)
{
    if (!app.MayGenerate())
        return;
    // The dialog lives on the stack: Open returns after the modal loop, and the destructor then
    // detaches it from the generation.
    TFormBuildLogin dlg(app.Generation(), window_);
    dlg.move(window_->pos());
    dlg.Open();
}

std::optional<std::filesystem::path> TLauncherWindowView::ChooseOutputFile(const std::filesystem::path& folder,
                                                                           std::string_view suggested, TOutputForm form)
{
    return LauncherOutputChooser(window_, folder)(suggested, form);
}

} // namespace launchsmith
