#include "launcher/configurator/list_fetch.h"

#include "common/text_codec.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "launcher/configurator/answer_text.h"
#include "launcher/configurator/game_list.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/launcher_texts.h"

namespace launchsmith {
namespace {

constexpr std::string_view kNotAServerList = "the answer holds no line of a server list";
constexpr std::string_view kListFileChangedMeanwhile = "the list file was changed since it was read";

} // namespace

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

bool TListFetch::ServerListResult(const std::string& sMsg, std::int32_t nErrorCode, const std::string& failure,
                                  const std::string& requestUrl, bool overHttp)
{
    lastError_.clear();
    // The list cache's code says nothing about a fetch that went over HTTP.
    const std::string_view failed = overHttp ? kStatusHttpListFailed : kStatusServerListFailed;
    if (nErrorCode != kHttpBodyArrived || sMsg.empty()) {
        Show(std::string(failed) + failure);
        return false;
    }
    const std::vector<std::string> lines = common::SplitLines(sMsg);
    // A peer that cannot produce a list text (garbage, an error page) must not wipe the operator's
    // list: the text is read as the file will be read (GBK) before it may replace it.
    if (LoadGameList(lines, hooks_.ListKey ? hooks_.ListKey() : std::string(), common::TextEncoding::Gbk)
            .AcceptedLines == 0) {
        lastError_ = kNotAServerList;
        Show(std::string(failed) +
             (requestUrl.empty() ? std::string() : ListFetchFailureDetail(requestUrl, kListAnswerNotAList)));
        return false;
    }
    const std::filesystem::path file = listFile_();
    if (hooks_.ListFileRefusal) {
        if (std::optional<std::string> refusal = hooks_.ListFileRefusal(file.filename().string())) {
            lastError_ = *refusal;
            Show(std::string(failed) + *refusal);
            return false;
        }
    }
    // Edited by someone else since the program read or wrote it: those lines stay, and the list
    // that came still counts as fetched.
    if (hooks_.ListFileSeen && hooks_.ListFileSeen->ChangedOnDisk(file)) {
        lastError_ = kListFileChangedMeanwhile;
        Show(std::string(kStatusListFileKept) + file.string());
        if (hooks_.EnableGenerate)
            hooks_.EnableGenerate();
        return true;
    }
    // Written beside the old copy and renamed over it, so a failed write keeps the operator's file.
    const std::string bytes = common::JoinLines(lines, common::TextEncoding::Gbk);
    if (!common::SaveFileAtomic(file, bytes, common::FileAccess::Normal, &lastError_)) {
        Show(std::string(failed) + ListFetchFailureDetail(file.string(), lastError_));
        return false;
    }
    if (hooks_.ListFileSeen)
        hooks_.ListFileSeen->Seen(file, bytes);
    Show(kStatusServerListFetched);
    if (hooks_.EnableGenerate)
        hooks_.EnableGenerate();
    return true;
}

bool TListFetch::ModListResult(const std::string& requestUrl, const std::string& sMsg, std::int32_t nErrorCode,
                               const std::string& failure)
{
    if (nErrorCode != kHttpBodyArrived || sMsg.empty()) {
        Show(std::string(kStatusModListFailed) + failure);
        return false;
    }
    if (requestUrl.find("modlist") == std::string::npos)
        return false;
    if (!modinfo_.InitModinfo(sMsg)) {
        // Said, not swallowed: the window would otherwise wait for a list that has come.
        Show(std::string(kStatusModListFailed) +
             ListFetchFailureDetail(requestUrl, AnswerNotWords(kAnswerModuleList, AnswerHead(sMsg, kAnswerHeadChars))));
        return false;
    }
    Show(std::string(kStatusModListFetched) + modinfo_.ResVer());
    if (hooks_.EnableGenerate)
        hooks_.EnableGenerate();
    return true;
}

bool TListFetch::Result(TListKind kind, const THttpRequest& sender, const THttpAnswer& answer)
{
    // The fixed text alone names no cause: the address and what went wrong follow it.
    std::string failure;
    if (answer.Code != kHttpBodyArrived || answer.Body.empty())
        failure = ListFetchFailureDetail(sender.Url, ListAnswerFailureCause(answer.Reason));
    if (kind == TListKind::ModList)
        return ModListResult(sender.Url, answer.Body, answer.Code, failure);
    return ServerListResult(answer.Body, answer.Code, failure, sender.Url, !answer.FromListCache);
}

} // namespace launchsmith
