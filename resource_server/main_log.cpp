/*
 * Holds the window's log lines. AddMainLog stamps a line with the given clock, or the local
 * date-time, appends it under the lock, then calls the added hook. TakeLines hands over everything
 * appended since its last call.
 */
#include "resource_server/main_log.h"

#include <ctime>

namespace microdepot {

std::string LocalTimeText(const char* format)
{
    std::time_t t = std::time(nullptr);
    std::tm local {};
    localtime_r(&t, &local);
    char buffer[64];
    // strftime returns 0 when the text does not fit in 64 bytes, which gives an empty string.
    std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

std::string LocalDateTimeText()
{
    return LocalTimeText("%Y-%m-%d %H:%M:%S");
}

TMainLog::TMainLog(TClock now) : now_(now ? std::move(now) : TClock(LocalDateTimeText)) {}

void TMainLog::AddMainLog(std::string_view text)
{
    const std::string stamp = now_();
    std::string line;
    line.reserve(stamp.size() + 3 + text.size());
    line.append("[").append(stamp).append("] ").append(text);
    {
        std::lock_guard guard(lock_);
        lines_.push_back(std::move(line));
    }
    // The hook runs after the lock is released, so it may call TakeLines without deadlocking on
    // the non-recursive mutex.
    if (added_)
        added_();
}

std::vector<std::string> TMainLog::TakeLines()
{
    std::vector<std::string> taken;
    std::lock_guard guard(lock_);
    taken.swap(lines_);
    return taken;
}

} // namespace microdepot
