// JPK packages: the header, the index and every image record, with the seeds' password.
#include "common/jpk_lib.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/seeds.h"

#include <algorithm>

// Writes the input as a package file and opens it with the seeds' password in work mode. It then
// reads the header and images -1 through min(count, 64) inclusive, makes one image-key lookup and
// runs the password check on the same file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzzing::WriteScratch("in.jpk", {reinterpret_cast<const char*>(data), size}).string();
    common::TJpkLib lib;
    lib.SetFileName(path);
    lib.SetPassWord(std::string(fuzzing::kSeedPassword));
    lib.SetWorkMode(true);
    lib.Initialize();
    (void)lib.GetWClientHeader();
    for (int64_t i = -1; i <= std::min<int64_t>(lib.ImageCount(), 64); ++i)
        (void)lib.GetWClientImage(i);
    (void)lib.OffsetOfImageKey("00000000000000000000000000000000");
    (void)common::CheckJpkPassword(path, fuzzing::kSeedPassword);
    return 0;
}
