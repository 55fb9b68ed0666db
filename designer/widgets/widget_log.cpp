#include "designer/widgets/widget_log.h"

#include <cstdio>
#include <utility>

namespace uiforge {

namespace {
TWidgetLogSink gLogSink;
TExceptionHandler gExceptionHandler;
} // namespace

TWidgetLogSink SetWidgetLogSink(TWidgetLogSink sink)
{
    return std::exchange(gLogSink, std::move(sink));
}

void WidgetLog(std::string_view line)
{
    if (gLogSink) {
        gLogSink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

TExceptionHandler SetApplicationExceptionHandler(TExceptionHandler handler)
{
    return std::exchange(gExceptionHandler, std::move(handler));
}

void HandleApplicationException(const std::string& message)
{
    if (gExceptionHandler) {
        gExceptionHandler(message);
        return;
    }
    WidgetLog(message);
}

} // namespace uiforge
