// WZL data file with its WZX index: the first two bytes give the length of the index part.
#include "fuzz/fuzz_input.h"
#include "common/vel2_wzl.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::InputCursor in(data, size);
    const std::size_t indexBytes = in.U16();
    const std::string_view wzx = in.Take(indexBytes);
    const std::string path = fuzzing::WriteScratch("in.wzl", in.Rest()).string();
    fuzzing::WriteScratch("in.wzx", wzx);
    common::TVel2Wzl lib;
    lib.SetFileName(path);
    lib.SetWorkMode(true);
    lib.Initialize();
    (void)lib.GetWClientHeader();
    for (int64_t i = -1; i <= std::min<int64_t>(lib.ImageCount(), 64); ++i)
        (void)lib.GetWClientImage(i);
    return 0;
}
