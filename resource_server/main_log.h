#pragma once
// The shared log list of the server window: any thread appends a line stamped with the local date
// and time; the window, told of it, takes the lines on the UI thread.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace microdepot {

// The local date and time now, written with a std::strftime `format`.
std::string LocalTimeText(const char* format);
// The local date and time now, as "yyyy-MM-dd hh:mm:ss".
std::string LocalDateTimeText();

class TMainLog {
public:
    using TClock = std::function<std::string()>;

    // `now` gives the date-time text of a line; empty: LocalDateTimeText.
    explicit TMainLog(TClock now = {});

    // Called after each line is appended, on the appending thread; set before other threads log.
    void SetAdded(std::function<void()> added) { added_ = std::move(added); }

    // Appends "[date time] text". Callable from any thread.
    void AddMainLog(std::string_view text);
    // The lines appended since the last call, oldest first.
    std::vector<std::string> TakeLines();

private:
    TClock now_;
    std::function<void()> added_;
    std::mutex lock_;
    std::vector<std::string> lines_;
};

} // namespace microdepot
