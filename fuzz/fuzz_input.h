#pragma once
// Helpers of the fuzz targets: cutting one input into parts, and files for the readers that
// open a path.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzing {

// Takes bytes off the front of the input.
class InputCursor {
public:
    InputCursor(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
    std::uint8_t Byte()
    {
        if (rest_.empty())
            return 0;
        const auto b = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
    // Up to `n` bytes.
    std::string_view Take(std::size_t n)
    {
        const std::string_view part = rest_.substr(0, n);
        rest_.remove_prefix(part.size());
        return part;
    }
    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

// A folder of this process for the files of the readers; removed when the process ends.
const std::filesystem::path& ScratchFolder();
// Writes `bytes` to `name` in the scratch folder and gives its path.
std::filesystem::path WriteScratch(const std::string& name, std::string_view bytes);
void RemoveScratch(const std::string& name);

} // namespace fuzzing
