#include "designer/screens/screen_rows.h"

#include <mutex>
#include <unordered_set>
#include <utility>

namespace uiforge {

std::string_view Keep(std::string text)
{
    // Node-based set: a stored text never moves.
    static std::unordered_set<std::string> texts;
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    return *texts.insert(std::move(text)).first;
}

} // namespace uiforge
