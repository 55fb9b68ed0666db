#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "resource_server/http/http_counters.h"
#include "resource_server/http/http_message.h"
#include "resource_server/http/image_answer_cache.h"
#include "resource_server/http/index_throttle.h"
#include "resource_server/request_token.h"
#include "resource_server/resource_store.h"
#include "resource_server/window_texts.h"

namespace microdepot {

// Most image names one list request is answered for; later names add nothing.
inline constexpr std::size_t kMaxNamesPerRequest = 256;
// An image-list answer stops growing once it has reached this many bytes.
inline constexpr std::size_t kMaxAnswerBytes = 32 * 1024 * 1024;

inline constexpr std::string_view kUrlRoot = "wclientdat";
inline constexpr std::string_view kIndexRequestName = "check-indexes";
inline constexpr std::size_t kIndexRequestKeyBytes = 32;
using texts::kAccessDenied;
using texts::kDecodeErrorPrefix;
using texts::kFormatErrorPrefix;
using texts::kHandlerErrorPrefix;

// What the handler needs from around it. Empty functions mean: error lines are dropped, the
// system's monotonic millisecond clock.
struct TMcHandlerDeps {
    std::function<void(std::string_view line)> WriteError;
    std::function<std::int64_t()> NowMs;
};

// The micro-client service's request handler: request in, status, content type and body out.
// It decides which URLs are the service's (those under the root "wclientdat"). The peer's
// address is checked by the transport before the handler, for every request, so that a blocked
// peer's connection is closed after its refusal. Handle may run on many threads at once;
// SetStore only while no request runs (the store changes only while the service is stopped).
class TMcRequestHandler {
public:
    TMcRequestHandler(const TRequestKey& key, THttpCounters& counters, TIndexThrottle& throttle, TMcHandlerDeps deps);

    void SetStore(TResourceSnapshot store);
    const TResourceSnapshot& Store() const { return store_; }

    // Never throws: an unexpected failure answers 500 with an empty body and an error line.
    void Handle(const McRequest& request, McResponse& response) const noexcept;

private:
    void HandleUnguarded(const McRequest& request, McResponse& response) const;
    void Deny(McResponse& response) const;
    void Count(const McResponse& response) const;
    void LogError(std::string_view prefix, std::string_view path, std::string_view peer) const;
    std::int64_t NowMs() const;

    TRequestTokenCodec codec_;
    THttpCounters& counters_;
    TIndexThrottle& throttle_;
    TMcHandlerDeps deps_;
    TResourceSnapshot store_;
    std::unique_ptr<TImageAnswerCache> images_;
};

} // namespace microdepot
