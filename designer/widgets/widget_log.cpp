#include "designer/widgets/widget_log.h"

#include <cstdio>
#include <utility>

#include "designer/widgets/toolkit_state.h"

namespace uiforge {

TWidgetLogSink SetWidgetLogSink(TWidgetLogSink sink)
{
    return std::exchange(TToolkitState::Current().LogSink, std::move(sink));
}

void WidgetLog(std::string_view line)
{
    if (const TWidgetLogSink& sink = TToolkitState::Current().LogSink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

TExceptionHandler SetApplicationExceptionHandler(TExceptionHandler handler)
{
    return std::exchange(TToolkitState::Current().ExceptionHandler, std::move(handler));
}

void HandleApplicationException(const std::string& message)
{
    if (const TExceptionHandler& handler = TToolkitState::Current().ExceptionHandler) {
        handler(message);
        return;
    }
    WidgetLog(message);
}

} // namespace uiforge
