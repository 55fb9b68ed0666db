// Every program of the build's tools folder and the other programs an operator may start by hand, as
// the operator meets them: "--help" prints its usage to stdout and ends with 0; an option it does not
// know is refused with 2, and no file or folder is ever made under the option's name.
#include "common/paths.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Ran {
    int exitCode = -1;
    std::string out, err;
};

// Runs `program` with one argument in `dir`, its output caught in files there.
Ran RunIn(const fs::path& dir, const fs::path& program, const std::string& argument)
{
    const std::string command =
        "cd '" + dir.string() + "' && '" + program.string() + "' '" + argument + "' >.out.txt 2>.err.txt </dev/null";
    const int status = std::system(command.c_str());
    Ran r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = common::ReadWholeFile(dir / ".out.txt").value_or("");
    r.err = common::ReadWholeFile(dir / ".err.txt").value_or("");
    fs::remove(dir / ".out.txt");
    fs::remove(dir / ".err.txt");
    return r;
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

TEST(Tools, EveryProgramTakesHelpAndRefusesAnUnknownOption)
{
    std::vector<fs::path> programs;
    for (const auto& entry : fs::directory_iterator(fs::path(SUITE_BINARY_DIR) / "tools"))
        if (entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
            programs.push_back(entry.path());
    std::sort(programs.begin(), programs.end());
    // The sample server data script and the table tool's workbook reader answer the same way.
    programs.push_back(fs::path(SUITE_SOURCE_DIR) / "scripts" / "make-sample-server-data");
    programs.push_back(fs::path(SUITE_BINARY_DIR) / "launchsmith-xls-reader");
    // The two the build itself runs are among them.
    for (const char* name : {"make-default-skin", "make-glyph-sheet"})
        EXPECT_NE(std::find(programs.begin(), programs.end(), fs::path(SUITE_BINARY_DIR) / "tools" / name),
                  programs.end())
            << name;

    for (const fs::path& program : programs) {
        SCOPED_TRACE(program.filename().string());
        const fs::path dir = fixtures::FreshTempDir("tool-help");
        const Ran help = RunIn(dir, program, "--help");
        EXPECT_EQ(help.exitCode, 0) << help.err;
        EXPECT_NE(Lower(help.out).find("usage"), std::string::npos) << help.out;
        EXPECT_TRUE(fs::is_empty(dir)); // nothing made, least of all "--help"

        const Ran unknown = RunIn(dir, program, "--no-such-option");
        EXPECT_EQ(unknown.exitCode, 2);
        EXPECT_FALSE(unknown.err.empty());
        EXPECT_TRUE(fs::is_empty(dir));
    }
}

} // namespace
