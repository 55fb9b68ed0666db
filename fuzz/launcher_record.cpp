// The launcher configuration record: what reads back writes the same record again.
#include "launcher/configurator/launcher_config_rec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto rec = launchsmith::TLauncherConfigRec::FromBytes(bytes);
    if (rec) {
        const auto again = launchsmith::TLauncherConfigRec::FromBytes(rec->ToBytes());
        if (!again || !(*again == *rec))
            std::abort();
    }
    return 0;
}
