#include "launcher/skin_editor/ui/default_skin_file.h"

#include "launcher/skin_editor/default_skin_resource.h"

#include "common/atomic_file.h"
#include "common/file_at_name.h"

#include <cstdint>

namespace launchsmith::skin {

bool WriteDefaultSkinIfMissing(const std::filesystem::path& path, std::string_view skin, std::string* error)
{
    // Only a name with nothing at it gets the default skin; whatever else is there is the operator's.
    if (common::LookAtName(path, UINTMAX_MAX).Holds != common::NameHolds::Nothing)
        return true;
    return common::SaveFileAtomic(path, skin.empty() ? DefaultSkinResource() : skin, common::FileAccess::Normal, error);
}

} // namespace launchsmith::skin
