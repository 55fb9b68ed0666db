// MicroDepot's library and list loading: the four list files and one library of each kind that
// they may name (client/Data/A.jpk, client/Data/A.wzl with A.wzx, client/Map/0.map), loaded into a store that is
// then asked for every image and the header. The input is cut by 16-bit lengths: JpkList.txt,
// WzlList.txt, MapList.txt, the WZX index, the WZL data, the map; the rest is the JPK package.
// Size cap: parts of at most 65535 bytes; the loader's own caps hold for the rest.
// fuzz-max-len: 262144
#include "fuzz/fuzz_input.h"
#include "common/kv_images.h"
#include "resource_server/game_lib.h"
#include "resource_server/game_lib_loader.h"

#include <algorithm>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    fuzzing::InputCursor in(data, size);
    const fs::path root = fuzzing::ScratchFolder() / "client";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "Data");
    fs::create_directories(root / "Map");
    auto part = [&](const fs::path& name) {
        const std::string_view bytes = in.Take(in.U16());
        fuzzing::WriteScratch(fs::relative(name, fuzzing::ScratchFolder()).string(), bytes);
    };
    part(root / "JpkList.txt");
    part(root / "WzlList.txt");
    part(root / "MapList.txt");
    part(root / "Data" / "A.wzx");
    part(root / "Data" / "A.wzl");
    part(root / "Map" / "0.map");
    fuzzing::WriteScratch("client/Data/A.jpk", in.Rest());

    const microdepot::TResourceLists lists = microdepot::ReadResourceListFiles(root, [](const std::string&) {});
    microdepot::TLoadReport report;
    try {
        // The lists name "client\Data\A.jpk" and the like: relative to the scratch folder, and
        // "client" is the search folder that keys leave out ("\data\a.jpk").
        const microdepot::TResourceSnapshot store =
            microdepot::LoadGameLib(lists, "client", fuzzing::ScratchFolder(), report);
        for (const char* key : {"\\data\\a.jpk", "\\data\\a.wzl"}) {
            const auto* lib = store->GetLib(key);
            if (!lib)
                continue;
            (void)store->GetDataImageBuff(key, "Header");
            for (std::int64_t i = 0; i < std::min<std::int64_t>(lib->ImageCount(), 64); ++i)
                (void)store->GetDataImageBuff(key, std::to_string(i));
        }
        (void)store->GetMapBuff("\\map\\0.map");
    } catch (const std::exception&) {
        // A map or sound file that exists but cannot be read: the loader's documented failure.
    }
    return 0;
}
