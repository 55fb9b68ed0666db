#include "resource_server/game_lib_loader.h"

#include "common/resource_lists.h"

namespace microdepot {
namespace {

class TGameLibLoader : public IResourceLoader {
public:
    explicit TGameLibLoader(TGameLib::TOptions options) : lib_(std::move(options)) { lib_.Start(); }
    void RequestLoad() override { lib_.RequestLoad(); }
    void Clear() override { lib_.Clear(); }
    bool Busy() const override { return !lib_.WaitIdle(std::chrono::milliseconds(0)); }
    bool Loaded() const override { return lib_.Loaded(); }
    int64_t LoadedBytes() const override { return lib_.LoadedBytes(); }
    std::optional<std::string> TakeLoadLabel() override { return lib_.TakeLoadLabel(); }
    TResourceSnapshot Snapshot() const override { return lib_.Snapshot(); }

private:
    mutable TGameLib lib_;
};

} // namespace

TResourceLists ReadResourceLists(const std::filesystem::path& workDir, TMainLog& log)
{
    common::ResourceLists files(workDir);
    std::string error;
    if (!files.LoadJpkListFile(&error))
        log.AddMainLog(std::string(common::kJpkListFileName) + " 读取失败：" + error);
    for (int kind : {common::kResListWzl, common::kResListMap, common::kResListWav}) {
        error.clear();
        if (!files.LoadResListFile(kind, &error))
            log.AddMainLog(std::string(common::ResourceLists::ResListFileName(kind)) + " 读取失败：" + error);
    }
    return ToResourceLists(files);
}

std::unique_ptr<IResourceLoader> MakeGameLibLoader(TGameLib::TOptions options)
{
    return std::make_unique<TGameLibLoader>(std::move(options));
}

} // namespace microdepot
