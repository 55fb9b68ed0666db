// Settings files: parse, read every key, write one, save; a saved file reads back the same.
#include "common/ini_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    common::IniFile ini = common::IniFile::FromBytes(bytes);
    for (const std::string& section : ini.SectionNames()) {
        for (const auto& [key, value] : ini.SectionValues(section)) {
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadBool(section, key, false);
            if (ini.Value(section, key) != value)
                std::abort(); // the first key of a name is the one listed and read
        }
    }
    ini.WriteString("Setup", "Title", "热血");
    const std::string saved = ini.ToBytes();
    if (common::IniFile::FromBytes(saved).ReadString("Setup", "Title", "") != "热血")
        std::abort();
    return 0;
}
