#include "launcher/cocos/launch_smith_cocos_app.h"

#include "common/atomic_file.h"
#include "launcher/configurator/new_pc_model.h"
#include "launcher/launcher_texts.h"

namespace launchsmith {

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
      })
{
    Generation().SetMakeNewLogin(true); // kernel, patch and skin only
}

void TLaunchSmithCocosApp::Start()
{
    namespace fs = std::filesystem;
    const fs::path& dir = ProgramDir();
    // What downloads and saves killed on the way left behind (hidden, up to a UI pack each).
    common::RemoveStaleSaveTempsIn(dir);
    // The default icon and skin, written out when missing (before Config.ini names another skin).
    std::error_code ec;
    if (!fs::exists(dir / kLauncherIconName, ec))
        common::SaveFileAtomic(dir / kLauncherIconName, DefaultLauncherIcon());
    if (Deps().WriteDefaultSkin)
        Deps().WriteDefaultSkin(dir / kDefaultSkinFileName);
    model_.Start();
}

} // namespace launchsmith
