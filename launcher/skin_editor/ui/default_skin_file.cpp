#include "launcher/skin_editor/ui/default_skin_file.h"

#include "launcher/skin_editor/default_skin_resource.h"

#include "common/atomic_file.h"

namespace launchsmith::skin {

bool WriteDefaultSkinIfMissing(const std::filesystem::path& path, std::string_view skin, std::string* error)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return true;
    return common::SaveFileAtomic(path, skin.empty() ? DefaultSkinResource() : skin, common::FileAccess::Normal, error);
}

} // namespace launchsmith::skin
