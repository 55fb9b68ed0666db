#include "resource_server/main_log.h"

#include <ctime>

namespace microdepot {

std::string LocalDateTimeText()
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(buffer, n);
}

TMainLog::TMainLog(TClock now) : now_(now ? std::move(now) : TClock(LocalDateTimeText)) {}

void TMainLog::AddMainLog(std::string_view text)
{
    std::string line = "[" + now_() + "] ";
    line += text;
    std::lock_guard guard(lock_);
    lines_.push_back(std::move(line));
}

std::vector<std::string> TMainLog::TakeLines()
{
    std::vector<std::string> taken;
    std::lock_guard guard(lock_);
    taken.swap(lines_);
    return taken;
}

} // namespace microdepot
