// Writes the seed inputs of every fuzz target: OUT_DIR/<target>/seed-<n>.
#include "fuzz/seeds.h"

#include <filesystem>
#include <fstream>
#include <iostream>

// Writes each fuzz target's seed inputs as binary files OUT_DIR/<target>/seed-0, seed-1 and so on,
// numbering afresh for every target and creating missing folders; any argument count other than
// one prints usage and returns 2.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: fuzz-seeds OUT_DIR\n";
        return 2;
    }
    for (const std::string& target : fuzzing::TargetNames()) {
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / target;
        std::filesystem::create_directories(dir);
        int n = 0;
        for (const std::string& seed : fuzzing::Seeds(target))
            std::ofstream(dir / ("seed-" + std::to_string(n++)), std::ios::binary)
                .write(seed.data(), static_cast<std::streamsize>(seed.size()));
    }
    return 0;
}
