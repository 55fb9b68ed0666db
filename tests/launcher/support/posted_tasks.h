#pragma once
// The user-interface thread's queue in tests of the downloader: what its thread posts waits here
// until the test runs it, on the test's thread.
#include "launcher/configurator/downloader.h"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace testsupport {

struct PostedTasks {
    std::mutex lock;
    std::deque<std::function<void()>> tasks;

    launchsmith::TUiDispatcher Dispatcher()
    {
        return [this](std::function<void()> task) {
            std::lock_guard g(lock);
            tasks.push_back(std::move(task));
        };
    }
    bool RunOne()
    {
        std::function<void()> task;
        {
            std::lock_guard g(lock);
            if (tasks.empty())
                return false;
            task = std::move(tasks.front());
            tasks.pop_front();
        }
        task();
        return true;
    }
    // Runs what is posted until `done` holds; false when `limit` passed first.
    template<typename F> bool RunUntil(F done, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            if (!RunOne())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

// Starts a run of `downloader` (made with `posted`'s dispatcher) and runs the posted news until its
// end has been told; that end, or nothing when the run did not start or end.
inline std::optional<launchsmith::TDownloadEnd> RunDownloads(launchsmith::TDownloader& downloader, PostedTasks& posted)
{
    std::optional<launchsmith::TDownloadEnd> end;
    launchsmith::TDownloadObserver observer;
    observer.Ended = [&end](const launchsmith::TDownloadEnd& e) { end = e; };
    if (!downloader.Start(std::move(observer)))
        return std::nullopt;
    posted.RunUntil([&] { return end.has_value(); });
    return end;
}

} // namespace testsupport
