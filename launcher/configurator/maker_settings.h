#pragma once
// The launcher maker's own settings: the keys of Config.ini [Setup] that are not fields of the
// launcher record, and what it reads of the designer's GUI_Config.ini.
#include "launcher/constants.h"

#include <string>
#include <string_view>

namespace launchsmith {

inline constexpr std::string_view kDefaultSkinFileName = "Default.JSkin";

// Plain values: LoadConfig and LoadUiForgeConfig fill them, the pages change them, SaveConfig
// stores them; no value constrains another.
struct TMakerSettings {
    // Config.ini [Setup].
    std::string SkinFileName {kDefaultSkinFileName};
    std::string ClientBaseDir;
    std::string EnvirDir;
    std::string EnvirDataDir;
    std::string UiForgeEdition;
    std::string ExchangeAppSecret;
    bool MakeLibPrepare = false;
    // "UpdateBaseUrl", shown and saved on the settings page.
    std::string UpdateBaseUrl {kDefaultUpdateBaseUrl};
    // SHA-256 digests the operator pinned for downloaded programs (designer, launcher template,
    // client kernel); read from Config.ini, never written back.
    std::string PinnedDesignerSha256;
    std::string PinnedTemplateSha256;
    std::string PinnedKernelSha256;

    // GUI_Config.ini [Setup], and the password every UI package starts with.
    std::string ImageLibraryDir;
    std::string GuiResourcesDir {"Resources"};
    std::string GuiPassword {kDefaultGuiPassword};
    std::string DefaultPackagePassword {kDefaultPackagePassword};
};

} // namespace launchsmith
