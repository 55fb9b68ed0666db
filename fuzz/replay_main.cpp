// Runs one fuzz target's entry on its seeds and on every file of the folders given (the corpus of
// inputs that once failed), as the test build's check that none of them fails again.
#include "fuzz/seeds.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#ifndef FUZZ_TARGET_NAME
#error "FUZZ_TARGET_NAME names the target whose seeds are replayed"
#endif

namespace {

void Run(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t runs = 0;
    for (const std::string& seed : fuzzing::Seeds(FUZZ_TARGET_NAME)) {
        Run(seed);
        ++runs;
    }
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (!std::filesystem::is_directory(argv[i], ec))
            continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            Run(std::string(std::istreambuf_iterator<char>(in), {}));
            ++runs;
        }
    }
    std::cerr << FUZZ_TARGET_NAME << ": " << runs << " inputs replayed\n";
    // A target without seeds would pass while checking nothing.
    return runs > 0 ? 0 : 1;
}
