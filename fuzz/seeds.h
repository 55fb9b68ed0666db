#pragma once
// Seed inputs of the fuzz targets, made by the test-file writers, and the fixed keys the targets
// and seeds share.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

inline constexpr std::string_view kSeedPassword = "fuzz-package-pass";
// The list key of the list-cache and server-list targets (plain text, as ListKeyText gives it).
inline constexpr std::string_view kSeedListKey = "fuzz-list-key";

// The designer's layout pass phrase for the seeds (GBK bytes).
const std::string& LayoutSeedPassPhrase();

// Names of the fuzz targets (one source file each in this folder).
const std::vector<std::string>& TargetNames();

// Seed inputs of one target, in the form its input takes.
std::vector<std::string> Seeds(std::string_view target);

// A small WZL library with its index in the scratch folder; the path of the data file.
std::filesystem::path WriteWzlSeedLibrary();

} // namespace fuzzing
