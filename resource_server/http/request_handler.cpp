#include "resource_server/http/request_handler.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "common/ascii_case.h"
#include "common/text_helpers.h"
#include "common/token_split.h"
#include "resource_server/http/error_page.h"
#include "resource_server/http/log_text.h"

namespace microdepot {
namespace {

constexpr common::DividerSet kSlash("/");
constexpr common::DividerSet kBar("|");
constexpr common::DividerSet kComma(",");

// The token splitter's rule with every leading divider skipped; the token ends at a NUL byte.
std::string_view NextToken(std::string_view& rest, const common::DividerSet& dividers)
{
    const auto cut = common::SplitTokenSkipEmptyView(rest, dividers);
    rest = cut.rest;
    std::string_view token = cut.token;
    if (const auto nul = token.find('\0'); nul != std::string_view::npos)
        token = token.substr(0, nul);
    return token;
}

// The text without its last extension: up to the last "." that follows every "\", "/" and ":".
std::string_view WithoutLastExtension(std::string_view text)
{
    const auto dot = text.find_last_of(".\\/:");
    if (dot == std::string_view::npos || text[dot] != '.')
        return text;
    return text.substr(0, dot);
}

// An image name as the store takes it: no directory, no extension. Plain numbers, the usual
// case, are passed through untouched.
std::string_view ImageTitle(std::string_view name, std::string& scratch)
{
    if (name.find_first_of(".\\/:") == std::string_view::npos)
        return name;
    scratch = common::ExtractFileTitle(name, common::Charset::Gbk);
    return scratch;
}

// True when the target's path lies under "/<root>" (letter case ignored, as the platform server
// matches URL prefixes).
bool UnderRoot(std::string_view target)
{
    const std::string_view path = target.substr(1);
    if (!common::StartsWithNoCase(path, kUrlRoot))
        return false;
    return path.size() == kUrlRoot.size() || path[kUrlRoot.size()] == '/' || path[kUrlRoot.size()] == '?';
}

void AnswerNotFound(McResponse& response)
{
    response.Status = 404;
    response.ContentType = kContentTypeHtml;
    response.Body.AppendCopy(BuildErrorPage("404 Not Found"));
}

} // namespace

TMcRequestHandler::TMcRequestHandler(const TRequestKey& key, THttpCounters& counters, TIndexThrottle& throttle,
                                     TMcHandlerDeps deps)
    : codec_(key),
      counters_(counters),
      throttle_(throttle),
      deps_(std::move(deps)),
      store_(TResourceStore::Empty()),
      images_(std::make_unique<TImageAnswerCache>(store_))
{}

void TMcRequestHandler::SetStore(TResourceSnapshot store)
{
    store_ = store ? std::move(store) : TResourceStore::Empty();
    images_ = std::make_unique<TImageAnswerCache>(store_);
}

std::int64_t TMcRequestHandler::NowMs() const
{
    if (deps_.NowMs)
        return deps_.NowMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TMcRequestHandler::Deny(McResponse& response) const
{
    response.Status = 403;
    response.ContentType = {};
    response.Body.Clear();
    response.Body.AppendView(kAccessDenied);
}

void TMcRequestHandler::LogError(std::string_view prefix, std::string_view path, std::string_view peer) const
{
    counters_.Errors.Add(1);
    if (counters_.Changed)
        counters_.Changed();
    if (!deps_.WriteError)
        return;
    std::string line(prefix);
    line += LogSafeText(path);
    line += '/';
    line += LogSafeText(peer);
    deps_.WriteError(line);
}

void TMcRequestHandler::Handle(const McRequest& request, McResponse& response) const noexcept
{
    std::string what;
    try {
        return HandleUnguarded(request, response);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "?";
    }
    response.Status = 500;
    response.ContentType = {};
    response.Body.Clear();
    try {
        LogError(std::string(kHandlerErrorPrefix) + LogSafeText(what) + " ", request.URL, request.RemoteIP);
    } catch (const std::exception& e) {
        // Nothing is left to log with but standard error.
        std::fprintf(stderr, "request handler failed (%s), and so did its error line (%s)\n", what.c_str(), e.what());
    }
}

void TMcRequestHandler::HandleUnguarded(const McRequest& request, McResponse& response) const
{
    // A URL path outside the root is not the service's: the platform server answers it as it
    // answers any URL nobody registered.
    if (!request.URL.empty() && request.URL.front() == '/' && !UnderRoot(request.URL))
        return AnswerNotFound(response);

    // The path (a POST carries it in its body) and its first three segments.
    std::string_view path;
    if (request.Method == "GET") {
        path = request.URL;
        // A target that is no path, such as the absolute form "http://host/wclientdat/...", is
        // malformed: its segments would be read from the host name onwards.
        if (path.empty() || path.front() != '/') {
            LogError(kFormatErrorPrefix, path, request.RemoteIP);
            return Deny(response);
        }
    } else if (request.Method == "POST") {
        path = request.InContent;
    }
    std::string_view rest = path;
    const std::string_view first = NextToken(rest, kSlash);
    const std::string_view second = NextToken(rest, kSlash);
    const std::string_view third = NextToken(rest, kSlash);
    const bool underRoot = common::EqualsNoCase(first, kUrlRoot);

    // The root alone.
    if (underRoot && second.empty())
        return AnswerNotFound(response);

    // The index table, at most once per key every five minutes.
    if (underRoot && second.size() == kIndexRequestKeyBytes && third == kIndexRequestName) {
        if (!throttle_.TryGrant(second, NowMs(), request.RemoteIP))
            return Deny(response);
        response.Status = 200;
        response.ContentType = kContentTypeOctetStream;
        response.Body.AppendView(store_->CompressedIndexesTables());
        return;
    }

    // Form.
    if (third.empty() || third.find(".html") == std::string_view::npos) {
        LogError(kFormatErrorPrefix, path, request.RemoteIP);
        return Deny(response);
    }

    // Kind and token.
    const std::int64_t kind = common::TextToInt64Def(WithoutLastExtension(third), 0);
    const std::string plain = codec_.Decode(second);
    std::string_view fields = plain;
    const std::string_view folder = NextToken(fields, kBar);
    const std::string_view file = NextToken(fields, kBar);
    const bool images = kind == 1 || kind == 2;
    const std::string_view list = images ? NextToken(fields, kBar) : std::string_view("-");
    if (folder.empty() || file.empty() || list.empty()) {
        LogError(kDecodeErrorPrefix, path, request.RemoteIP);
        return Deny(response);
    }
    std::string key;
    key.reserve(folder.size() + file.size() + 2);
    key += '\\';
    key += folder;
    key += '\\';
    key += file;

    const TResourceStore& store = *store_;
    if (images) {
        // Images, in request order; a name without an answer adds nothing.
        response.Status = 200;
        response.ContentType = kContentTypeOctetStream;
        const common::TKVImages* lib = store.GetLib(key);
        if (!lib)
            return Count(response);
        std::string scratch;
        const TImageAnswerCache::THold hold = images_->Hold(*lib);
        auto answer = [&](std::string_view name) {
            images_->Append(hold, *lib, key, ImageTitle(name, scratch), response.Body);
        };
        if (list.find(',') == std::string_view::npos) {
            answer(list);
        } else {
            std::string_view names = list;
            for (std::size_t count = 0; count < kMaxNamesPerRequest && response.Body.Size() < kMaxAnswerBytes;
                 ++count) {
                const std::string_view name = NextToken(names, kComma);
                if (name.empty())
                    break;
                answer(name);
            }
        }
    } else if (kind >= 3 && kind <= 5) {
        // A map or sound file as stored; nothing when the store does not hold it.
        response.Status = 200;
        response.ContentType = kContentTypeOctetStream;
        const TMcBuffer* buffer = kind == 3 ? store.GetMap(key) : store.GetWav(key);
        if (buffer)
            response.Body.AppendView(buffer->Buffer);
    } else {
        // No such kind: refused with an empty body and no content type, but counted as a request.
        response.Status = 403;
        response.ContentType = {};
        response.Body.Clear();
    }

    Count(response);
}

// Counters of a served request.
void TMcRequestHandler::Count(const McResponse& response) const
{
    const auto bytes = static_cast<std::int64_t>(response.Body.Size());
    counters_.BytesTotal.Add(bytes);
    counters_.BytesSecond.Add(bytes);
    counters_.Requests.Add(1);
    if (counters_.Changed)
        counters_.Changed();
}

} // namespace microdepot
