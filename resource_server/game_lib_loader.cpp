/*
 * Adapts TGameLib to the IResourceLoader interface and reads the working folder's resource list
 * files, logging each one it cannot use. The adapter owns a TGameLib that it starts on
 * construction and forwards every call to it. ReadResourceLists is ReadResourceListFiles with its
 * log lines sent to the main log.
 */
#include "resource_server/game_lib_loader.h"

#include "common/file_at_name.h"
#include "common/resource_lists.h"
#include "resource_server/window_texts.h"

#include <limits>

namespace microdepot {
namespace {

class TGameLibLoader : public IResourceLoader {
public:
    explicit TGameLibLoader(TGameLib::TOptions options) : lib_(std::move(options)) { lib_.Start(); }
    void RequestLoad() override { lib_.RequestLoad(); }
    void Clear() override { lib_.Clear(); }
    // A zero timeout makes this a poll that never blocks: it reports busy whenever the library is
    // not idle at that instant.
    bool Busy() const override { return !lib_.WaitIdle(std::chrono::milliseconds(0)); }
    bool Loaded() const override { return lib_.Loaded(); }
    int64_t LoadedBytes() const override { return lib_.LoadedBytes(); }
    std::optional<std::string> TakeLoadLabel() override { return lib_.TakeLoadLabel(); }
    TResourceSnapshot Snapshot() const override { return lib_.Snapshot(); }

private:
    mutable TGameLib lib_;
};

} // namespace

TResourceLists ReadResourceListFiles(const std::filesystem::path& workDir,
                                     const std::function<void(const std::string&)>& log)
{
    common::ResourceLists files(workDir);
    // A list that could not be read is reported as unreadable; one that read but has nothing at
    // its name is reported missing.
    auto check = [&](std::string_view name, bool read) {
        const std::filesystem::path file = workDir / name;
        if (!read)
            log(texts::Fill(texts::kLogListUnreadable, "%s", file.string()));
        else if (common::LookAtName(file, std::numeric_limits<std::uintmax_t>::max()).Holds ==
                 common::NameHolds::Nothing)
            log(texts::Fill(texts::kLogListMissing, "%s", file.string()));
    };
    // The JPK list is checked first, then the WZL, map and WAV lists, so log lines come in that
    // order.
    check(common::kJpkListFileName, files.LoadJpkListFile());
    for (int kind : {common::kResListWzl, common::kResListMap, common::kResListWav})
        check(common::ResourceLists::ResListFileName(kind), files.LoadResListFile(kind));
    return ToResourceLists(files);
}

TResourceLists ReadResourceLists(const std::filesystem::path& workDir, TMainLog& log)
{
    return ReadResourceListFiles(workDir, [&log](const std::string& line) { log.AddMainLog(line); });
}

std::unique_ptr<IResourceLoader> MakeGameLibLoader(TGameLib::TOptions options)
{
    return std::make_unique<TGameLibLoader>(std::move(options));
}

} // namespace microdepot
