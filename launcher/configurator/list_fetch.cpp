#include "launcher/configurator/list_fetch.h"

#include "common/text_lines.h"
#include "launcher/launcher_texts.h"

namespace launchsmith {

TListFetch::TListFetch(std::filesystem::path listFile, TModinfo& modinfo, TListFetchHooks hooks)
    : TListFetch([file = std::move(listFile)] { return file; }, modinfo, std::move(hooks))
{}

TListFetch::TListFetch(std::function<std::filesystem::path()> listFile, TModinfo& modinfo, TListFetchHooks hooks)
    : listFile_(std::move(listFile)), modinfo_(modinfo), hooks_(std::move(hooks))
{}

void TListFetch::Show(std::string_view text) const
{
    if (hooks_.ShowStatus)
        hooks_.ShowStatus(std::string(text));
}

bool TListFetch::ServerListResult(const std::string& sMsg, std::int32_t nErrorCode)
{
    lastError_.clear();
    if (nErrorCode != kHttpBodyArrived || sMsg.empty()) {
        Show(kStatusServerListFailed);
        return false;
    }
    // Written beside the old copy and renamed over it, so a failed write keeps the operator's file.
    if (!common::WriteTextLines(listFile_(), common::SplitLines(sMsg), common::TextEncoding::Gbk,
                                common::FileAccess::Normal, &lastError_)) {
        Show(kStatusServerListFailed);
        return false;
    }
    Show(kStatusServerListFetched);
    if (hooks_.EnableGenerate)
        hooks_.EnableGenerate();
    return true;
}

bool TListFetch::ModListResult(const std::string& requestUrl, const std::string& sMsg, std::int32_t nErrorCode)
{
    if (nErrorCode != kHttpBodyArrived || sMsg.empty()) {
        Show(kStatusModListFailed);
        return false;
    }
    if (requestUrl.find("modlist") == std::string::npos || !modinfo_.InitModinfo(sMsg))
        return false;
    Show(std::string(kStatusModListFetched) + modinfo_.ResVer());
    if (hooks_.EnableGenerate)
        hooks_.EnableGenerate();
    return true;
}

bool TListFetch::Result(TListKind kind, const TServerList& sender, const std::string& sMsg, std::int32_t nErrorCode)
{
    if (kind == TListKind::ModList)
        return ModListResult(sender.RequestURL(), sMsg, nErrorCode);
    return ServerListResult(sMsg, nErrorCode);
}

} // namespace launchsmith
