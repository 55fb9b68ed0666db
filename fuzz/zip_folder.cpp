// Packing a folder into a ZIP archive: files with names and contents from the input (names may
// hold any bytes but "/" and NUL, also GBK and broken UTF-8), packed and read back with libzip.
// Each file: a length byte and its name, a 16-bit length and its bytes; at most 16 files.
// Size cap: 16 files of at most 65535 bytes.
// fuzz-max-len: 65536
#include "fuzz/fuzz_input.h"
#include "launcher/configurator/zip_folder.h"

#include <zip.h>

#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    fuzzing::InputCursor in(data, size);
    const fs::path folder = fuzzing::ScratchFolder() / "zip-in";
    const fs::path archive = fuzzing::ScratchFolder() / "out.zip";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    int files = 0;
    for (int i = 0; i < 16 && !in.Rest().empty(); ++i) {
        std::string name(in.Take(in.Byte()));
        for (char& c : name)
            if (c == '/' || c == '\0')
                c = '_';
        const std::string_view bytes = in.Take(in.U16());
        if (name.empty() || name == "." || name == "..")
            continue;
        // A name may also be a sub-folder for the next files: "d" then "d/x" is made "d_x".
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        if (!out)
            continue;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ++files;
    }
    if (!launchsmith::ZipFolderContents(archive, folder))
        return 0;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        __builtin_trap(); // an archive written without complaint must read back
    const zip_int64_t entries = zip_get_num_entries(zip, 0);
    zip_close(zip);
    if (entries > files)
        __builtin_trap();
    return 0;
}
