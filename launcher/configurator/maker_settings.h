#pragma once
// The launcher maker's own settings: where the program runs, the keys of Config.ini [Setup] that
// are not fields of the launcher record, and what it reads of the designer's GUI_Config.ini.
// LoadConfig, SaveConfig and LoadUiForgeConfig fill and store them; the pages that edit a setting
// change it through its setter.
#include "launcher/constants.h"

#include <string>
#include <string_view>
#include <utility>

namespace launchsmith {

inline constexpr std::string_view kDefaultSkinFileName = "Default.JSkin";

class TMakerSettings {
public:
    // Config.ini [Setup].
    const std::string& SkinFileName() const { return skinFileName_; }
    void SetSkinFileName(std::string name) { skinFileName_ = std::move(name); }
    const std::string& ClientBaseDir() const { return clientBaseDir_; }
    void SetClientBaseDir(std::string dir) { clientBaseDir_ = std::move(dir); }
    const std::string& EnvirDir() const { return envirDir_; }
    void SetEnvirDir(std::string dir) { envirDir_ = std::move(dir); }
    const std::string& EnvirDataDir() const { return envirDataDir_; }
    void SetEnvirDataDir(std::string dir) { envirDataDir_ = std::move(dir); }
    const std::string& UiForgeEdition() const { return uiForgeEdition_; }
    void SetUiForgeEdition(std::string edition) { uiForgeEdition_ = std::move(edition); }
    const std::string& ExchangeAppSecret() const { return exchangeAppSecret_; }
    void SetExchangeAppSecret(std::string secret) { exchangeAppSecret_ = std::move(secret); }
    bool MakeLibPrepare() const { return makeLibPrepare_; }
    void SetMakeLibPrepare(bool on) { makeLibPrepare_ = on; }
    // "UpdateBaseUrl", shown and saved on the settings page.
    const std::string& UpdateBaseUrl() const { return updateBaseUrl_; }
    void SetUpdateBaseUrl(std::string url) { updateBaseUrl_ = std::move(url); }
    // SHA-256 digests the operator pinned for downloaded programs (designer, launcher template,
    // client kernel); read from Config.ini, never written back.
    const std::string& PinnedDesignerSha256() const { return pinnedDesignerSha256_; }
    void SetPinnedDesignerSha256(std::string digest) { pinnedDesignerSha256_ = std::move(digest); }
    const std::string& PinnedTemplateSha256() const { return pinnedTemplateSha256_; }
    void SetPinnedTemplateSha256(std::string digest) { pinnedTemplateSha256_ = std::move(digest); }
    const std::string& PinnedKernelSha256() const { return pinnedKernelSha256_; }
    void SetPinnedKernelSha256(std::string digest) { pinnedKernelSha256_ = std::move(digest); }

    // GUI_Config.ini [Setup], and the password every UI package starts with.
    const std::string& ImageLibraryDir() const { return imageLibraryDir_; }
    void SetImageLibraryDir(std::string dir) { imageLibraryDir_ = std::move(dir); }
    const std::string& GuiResourcesDir() const { return guiResourcesDir_; }
    void SetGuiResourcesDir(std::string dir) { guiResourcesDir_ = std::move(dir); }
    const std::string& GuiPassword() const { return guiPassword_; }
    void SetGuiPassword(std::string password) { guiPassword_ = std::move(password); }
    const std::string& DefaultPackagePassword() const { return defaultPackagePassword_; }

private:
    std::string skinFileName_ {kDefaultSkinFileName};
    std::string clientBaseDir_;
    std::string envirDir_;
    std::string envirDataDir_;
    std::string uiForgeEdition_;
    std::string exchangeAppSecret_;
    bool makeLibPrepare_ = false;
    std::string updateBaseUrl_ {kDefaultUpdateBaseUrl};
    std::string pinnedDesignerSha256_;
    std::string pinnedTemplateSha256_;
    std::string pinnedKernelSha256_;
    std::string imageLibraryDir_;
    std::string guiResourcesDir_ {"Resources"};
    std::string guiPassword_ {kDefaultGuiPassword};
    std::string defaultPackagePassword_ {kDefaultPackagePassword};
};

} // namespace launchsmith
