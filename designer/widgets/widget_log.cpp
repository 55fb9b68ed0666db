#include "designer/widgets/widget_log.h"

#include <cstdio>
#include <utility>

namespace uiforge {

namespace {

// The program's log and error report: set once by the program (and by tests that watch them).
TWidgetLogSink& LogSink()
{
    static TWidgetLogSink sink;
    return sink;
}

TExceptionHandler& ExceptionHandler()
{
    static TExceptionHandler handler;
    return handler;
}

} // namespace

TWidgetLogSink SetWidgetLogSink(TWidgetLogSink sink)
{
    return std::exchange(LogSink(), std::move(sink));
}

void WidgetLog(std::string_view line)
{
    if (const TWidgetLogSink& sink = LogSink()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

TExceptionHandler SetApplicationExceptionHandler(TExceptionHandler handler)
{
    return std::exchange(ExceptionHandler(), std::move(handler));
}

void HandleApplicationException(const std::string& message)
{
    if (const TExceptionHandler& handler = ExceptionHandler()) {
        handler(message);
        return;
    }
    WidgetLog(message);
}

} // namespace uiforge
