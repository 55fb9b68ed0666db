#pragma once
// What the configurator does with a fetched list (not a synchronisation answer): a server list
// replaces the local list file when it reads as a server list, a module list fills the module
// information; a success enables "生成登录器". Results arrive from the HTTP requests or from the list-cache client, on
// the user-interface thread.
#include "launcher/configurator/list_cache_client.h"
#include "launcher/configurator/modinfo.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace launchsmith {

struct TListFileSeen;

struct TListFetchHooks {
    std::function<void(const std::string&)> ShowStatus;
    std::function<void()> EnableGenerate;
    // The list key (ListKeyText of the record's sGateLoginKey) for the enciphered lines of a
    // fetched list; none: such lines count as unreadable.
    std::function<std::string()> ListKey;
    // What the program last read or wrote of the list file: a fetched list is not written over
    // lines someone else wrote there since (said instead). None: not checked.
    TListFileSeen* ListFileSeen = nullptr;
    // Why a list may not be written under this file name (one of the program's own files); none: it may.
    std::function<std::optional<std::string>(const std::string& name)> ListFileRefusal;
};

class TListFetch {
public:
    // `listFile`: the program folder's list file (Lists.ListFileName()).
    TListFetch(std::filesystem::path listFile, TModinfo& modinfo, TListFetchHooks hooks);
    // `listFile` asked at each fetch: the list file's name can change after start-up.
    TListFetch(std::function<std::filesystem::path()> listFile, TModinfo& modinfo, TListFetchHooks hooks);

    // True when the list was taken (the caller then sets m_WaitCrossOK). A text in which the list
    // reader finds no line it takes is a failed fetch: the file stays as it was.
    // `failure`: what the failure text adds (address and cause), when known; `requestUrl` names the
    // address when the answer arrived but is not a list. `overHttp`: the fetch went to the list's
    // address, not to the list cache; its failure says so.
    bool ServerListResult(const std::string& sMsg, std::int32_t nErrorCode, const std::string& failure = {},
                          const std::string& requestUrl = {}, bool overHttp = false);
    // A document that is not a module list is a failed fetch, said with the address and the
    // answer's first characters.
    bool ModListResult(const std::string& requestUrl, const std::string& sMsg, std::int32_t nErrorCode,
                       const std::string& failure = {});
    // Either of the above by kind: the list-cache client's FetchResult hook.
    bool Result(TListKind kind, const THttpRequest& sender, const THttpAnswer& answer);

    // Why the last server list was not written (empty when it was).
    const std::string& LastError() const { return lastError_; }

private:
    void Show(std::string_view text) const;

    std::function<std::filesystem::path()> listFile_;
    TModinfo& modinfo_;
    TListFetchHooks hooks_;
    std::string lastError_;
};

} // namespace launchsmith
