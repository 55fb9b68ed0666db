/*
 * Builds a name from base and suffix and keeps it in a process-wide set, so the returned view
 * stays valid.
 */
#include "designer/screens/scenes/scene_rows.h"

#include <mutex>
#include <string>
#include <unordered_set>

namespace uiforge::scenes {

std::string_view Suffixed(std::string_view base, std::string_view suffix)
{
    // Node-based set: a stored text never moves.
    static std::unordered_set<std::string> names;
    static std::mutex lock;
    std::string name(base);
    name += suffix;
    const std::lock_guard<std::mutex> guard(lock);
    // Under the lock, a name already present is not stored twice; insert returns the existing
    // copy.
    return *names.insert(std::move(name)).first;
}

} // namespace uiforge::scenes
