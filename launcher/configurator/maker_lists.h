#pragma once
// The lists the launcher maker works on: the server list file's name and its [Setup] settings, the
// UI packages with their passwords, the micro-client entries, the skin editor's property names and
// the four resource lists of the working folder.
#include "common/name_value_list.h"
#include "common/resource_lists.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace launchsmith {

inline constexpr std::string_view kDefaultListFileName = "GameList.txt";

// Settings of the server-list file's [Setup] section.
struct TGameListSettings {
    std::string sGameHomeUrl;
    std::string sGameNoticeUrl;
    std::string sGameCustomerServiceUrl;
    bool boAutoRefresh = false;
    std::int32_t nRefreshTime = 0;
    std::string sAutoSelection;
    bool boRefreshUpgrade = false;
    bool boStartupUpgrade = false;
    bool operator==(const TGameListSettings&) const = default;
};

class TMakerLists {
public:
    // Fills the skin property names.
    TMakerLists();

    // The server list file in the program folder, and its [Setup] section as last read or saved.
    const std::string& ListFileName() const { return listFileName_; }
    void SetListFileName(std::string name) { listFileName_ = std::move(name); }
    const TGameListSettings& GameListSettings() const { return gameListSettings_; }
    void SetGameListSettings(TGameListSettings settings) { gameListSettings_ = std::move(settings); }

    // UI package file = password (GUI_Config.ini).
    const common::NameValueList& PackageList() const { return packageList_; }
    common::NameValueList& MutablePackageList() { return packageList_; }
    // The micro-client lines of the server list.
    const common::NameValueList& WClientEntries() const { return wClientEntries_; }
    // The inspector property list of the skin editor.
    const std::vector<std::string>& SkinPropertyNames() const { return skinPropertyNames_; }

    // JpkList.txt, WzlList.txt, MapList.txt, WavList.txt of the working folder.
    const common::ResourceLists& ResourceLists() const { return resourceLists_; }
    common::ResourceLists& MutableResourceLists() { return resourceLists_; }

private:
    std::string listFileName_ {kDefaultListFileName};
    TGameListSettings gameListSettings_ {};
    common::NameValueList packageList_;
    common::NameValueList wClientEntries_;
    std::vector<std::string> skinPropertyNames_;
    common::ResourceLists resourceLists_;
};

} // namespace launchsmith
