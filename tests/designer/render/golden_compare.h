#pragma once
// Compares a software engine's frame with a PNG in tests/golden. On a mismatch the actual frame
// and a difference picture are written into the build folder; with UIFORGE_UPDATE_GOLDEN=1 in
// the environment the golden file is rewritten.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "designer/render/png_file.h"
#include "designer/render/soft_engine.h"

namespace uiforge::test {

// Compares the engine's frame with tests/golden/<name>.png.
inline void ExpectGolden(const TSoftEngine& engine, const std::string& name)
{
    const std::filesystem::path golden = std::filesystem::path(SUITE_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
    const std::vector<uint32_t> actual = engine.CopyFrame();
    const int32_t w = engine.Width(), h = engine.Height();
    const char* update = std::getenv("UIFORGE_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        ASSERT_TRUE(WritePngFile(golden.string(), actual.data(), w, h, w)) << golden;
        std::fprintf(stderr, "golden rewritten: %s\n", golden.string().c_str());
        return;
    }
    const std::filesystem::path outDir = std::filesystem::path(SUITE_BINARY_DIR) / "golden_out";
    std::filesystem::create_directories(outDir);
    const std::filesystem::path actualPath = outDir / (name + ".actual.png");
    std::filesystem::create_directories(actualPath.parent_path());
    std::vector<uint32_t> expected;
    int32_t ew = 0, eh = 0;
    if (!ReadPngFile(golden.string(), expected, ew, eh)) {
        WritePngFile(actualPath.string(), actual.data(), w, h, w);
        FAIL() << "no golden image " << golden << "; actual frame written to " << actualPath;
    }
    ASSERT_EQ(ew, w) << golden;
    ASSERT_EQ(eh, h) << golden;
    std::vector<uint32_t> diff(actual.size());
    int mismatches = 0;
    int first = -1;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            ++mismatches;
            if (first < 0)
                first = static_cast<int>(i);
            diff[i] = 0xFFFF0000u;
        } else {
            // Matching pixels dimmed to a quarter, so that the red ones stand out.
            diff[i] = 0xFF000000u | ((actual[i] >> 2) & 0x003F3F3Fu);
        }
    }
    if (mismatches > 0) {
        const std::filesystem::path diffPath = outDir / (name + ".diff.png");
        WritePngFile(actualPath.string(), actual.data(), w, h, w);
        WritePngFile(diffPath.string(), diff.data(), w, h, w);
        ADD_FAILURE() << mismatches << " pixels differ from " << golden << ", first at (" << first % w << ", "
                      << first / w << "): " << std::hex << actual[first] << " instead of " << expected[first]
                      << "; written " << actualPath << " and " << diffPath;
    }
}

} // namespace uiforge::test
