#include "launcher/cocos/launch_smith_cocos_app.h"

#include "common/ascii_case.h"
#include "common/atomic_file.h"
#include "common/file_at_name.h"
#include "launcher/cocos/cocos_window.h"
#include "launcher/configurator/own_files.h"
#include "launcher/configurator/new_pc_model.h"
#include "launcher/launcher_texts.h"

#include <limits>

namespace launchsmith {
namespace {

// The files this edition writes in its program folder: its start clears up what killed saves of
// these left there, and nothing else. The names are read from `state` at each call.
common::OwnFileNames CocosOwnFiles(const TMakerState& state)
{
    return [&state](const std::string& name) {
        return IsLauncherMakerFile(state, name) || common::EqualsNoCase(name, kDefaultListFileName) ||
               common::EqualsNoCase(name, kCocosSettingsFileName);
    };
}

} // namespace

TLaunchSmithCocosApp::TLaunchSmithCocosApp(TLauncherAppDeps deps)
    : TLauncherApp(std::move(deps), CocosListCacheEdition(), /*withDesigner=*/false),
      model_(TCocosWindowDeps {
          .State = State(),
          .ShowStatus = [this](const std::string& text) { Status(text); },
          .ShowMessage =
              [this](std::string_view text, std::string_view caption) {
                  Prompter().Message(text, caption, TMessageIcon::Information);
              },
          .StartFetch = [this] { Session().ListCache().StartFetch(); },
          .OptFileTaken = [this](const std::string& text) { Session().ListCache().SetOptFileText(text); },
          .AskOverwrite = [this](std::string_view text) { return Prompter().AskOverwrite(text, kInfoCaption); },
      })
{
    Generation().SetMakeNewLogin(true); // kernel, patch and skin only
}

void TLaunchSmithCocosApp::Start()
{
    namespace fs = std::filesystem;
    const fs::path& dir = ProgramDir();
    // What saves killed on the way left of the program's files, before they are read; the skin
    // that Config.ini names is known after the start.
    common::RemoveStaleSaveTempsIn(dir, CocosOwnFiles(State()));
    // The default icon and skin, written out when missing (before Config.ini names another skin).
    // Only where nothing stands: a link to a missing icon is left as it is.
    if (common::LookAtName(dir / kLauncherIconName, std::numeric_limits<std::uintmax_t>::max()).Holds ==
        common::NameHolds::Nothing)
        common::SaveFileAtomic(dir / kLauncherIconName, DefaultLauncherIcon());
    if (Deps().WriteDefaultSkin)
        Deps().WriteDefaultSkin(dir / kDefaultSkinFileName);
    model_.Start();
    common::RemoveStaleSaveTempsIn(dir, CocosOwnFiles(State()));
}

} // namespace launchsmith
