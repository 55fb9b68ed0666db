#pragma once
// PNG files of ARGB pixels (the frame buffer's layout): for golden images and picture files.

#include <cstdint>
#include <string>
#include <vector>

namespace uiforge {

// Writes width x height pixels, rows `stride` pixels apart; false when the file cannot be written.
bool WritePngFile(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height, int32_t stride);

// Reads a PNG file into ARGB pixels, rows packed; false when it is missing or no PNG.
bool ReadPngFile(const std::string& path, std::vector<uint32_t>& pixels, int32_t& width, int32_t& height);

} // namespace uiforge
