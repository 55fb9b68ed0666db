#pragma once
// The command line of a program, read with CLI11 under the suite's one rule: "--help" (or "-h")
// prints the description and usage on standard output and ends with 0; an option the program does
// not know, a missing argument or a bad value is named on standard error and ends with 2. Both
// happen before the program creates a file or a folder.
#include <CLI/CLI.hpp>

#include <optional>

namespace common {

// Parses the command line into `options`: nothing when the program goes on, else the status to end
// with.
inline std::optional<int> ParseOptions(CLI::App& options, int argc, char** argv)
{
    try {
        options.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return options.exit(e) == 0 ? 0 : 2;
    }
    return std::nullopt;
}

} // namespace common
