/*
 * Wires the PC edition's window model into the shared application and forwards the main window's
 * commands to it or to the session's designer. The model's hooks are built once, in the
 * constructor, from the application's prompter, its status line and its deps. Start runs the
 * model's start-up in the program folder and then gives the list cache the model's Opt file text.
 * Generator opening is refused when the model's GenerateRefusal gives a reason, which a box then
 * shows.
 */
#include "launcher/configurator/launch_smith_app.h"

#include "launcher/launcher_texts.h"

namespace launchsmith {

namespace {

// Each hook captures `app` by reference, so it is valid only while the application lives. With
// `deps.Offline` the UI pack download and the first fetch hooks are left unset.
TNewPCHooks ModelHooks(TLauncherApp& app, const std::function<void(std::string_view)>& status,
                       const TLauncherAppDeps& deps)
{
    TNewPCHooks hooks;
    hooks.Inform = [&app](std::string_view text) {
        app.Prompter().Message(text, kInfoCaption, TMessageIcon::Information);
    };
    hooks.ShowStatus = status;
    hooks.AskOverwrite = [&app](std::string_view text) { return app.Prompter().AskOverwrite(text, kInfoCaption); };
    hooks.WriteDefaultSkin = deps.WriteDefaultSkin;
    if (!deps.Offline) {
        hooks.StartUiPackDownload = [&app] { app.Session().Designer()->LabelUIPackDownloadClick(false); };
        hooks.StartFetch = [&app] { app.Session().ListCache().StartFetch(); };
    }
    return hooks;
}

} // namespace

// The base is built before `model_`, so State() and Deps() are ready here. Status is reached
// through a lambda on `this`, because the hook holds a std::function.
TLaunchSmithApp::TLaunchSmithApp(TLauncherAppDeps deps)
    : TLauncherApp(std::move(deps), PcListCacheEdition(), /*withDesigner=*/true),
      model_(State(), ModelHooks(
                          *this, [this](std::string_view text) { Status(text); }, Deps()))
{}

void TLaunchSmithApp::Start()
{
    model_.Startup(ProgramDir());
    // The model's Opt lines are joined as they are, with nothing added between them.
    std::string optText;
    for (const auto& line : model_.OptFile)
        optText += line;
    Session().ListCache().SetOptFileText(std::move(optText));
}

bool TLaunchSmithApp::MayOpenGenerator()
{
    // A present refusal is the reason text. It goes to an information box, and the generator stays
    // shut.
    if (auto refusal = model_.GenerateRefusal(false)) {
        Inform(*refusal);
        return false;
    }
    return true;
}

void TLaunchSmithApp::EditGui()
{
    Session().Designer()->ButtonGUIEditorClick();
}

void TLaunchSmithApp::DownloadUiPack()
{
    Session().Designer()->LabelUIPackDownloadClick(true);
}

void TLaunchSmithApp::CryptGameList(const std::filesystem::path& file)
{
    // The game list is encrypted with the application's millisecond tick clock.
    model_.CryptGameList(file, Clocks().TickMs);
}

} // namespace launchsmith
