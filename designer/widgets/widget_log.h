#pragma once
// Where the toolkit reports what it corrected (unknown values from a layout file) and errors
// that the platform raised (clipboard): a log sink and the application's exception handler.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace uiforge {

using TWidgetLogSink = std::function<void(std::string_view line)>;

// Replaces the sink (empty: standard error). Returns the previous one.
TWidgetLogSink SetWidgetLogSink(TWidgetLogSink sink);
void WidgetLog(std::string_view line);

// The application's exception handler: receives the message of an error that an operation
// caught, already prefixed by the caller's text.
using TExceptionHandler = std::function<void(const std::string& message)>;
TExceptionHandler SetApplicationExceptionHandler(TExceptionHandler handler);
void HandleApplicationException(const std::string& message);

// Runs `f`; an exception it throws goes to the handler with `where` before its text, so that none
// leaves an input or event handler.
template<class F> void Guarded(const char* where, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        HandleApplicationException(std::string(where) + " " + e.what());
    }
}

} // namespace uiforge
