// The programs with a window, started from a shell with an option: "--help" says what the program
// is and how it is started and ends with 0; an option it does not know ends it with 2. Either way it
// ends before it has made anything in its working folder, and it opens no window.
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/program_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Far beyond what a program needs to answer (a second or two under the sanitizers).
constexpr std::chrono::seconds kLimit(30);

// What is in `dir`, one name per line, for a failure message.
std::string Listing(const fs::path& dir)
{
    std::string names;
    for (const auto& entry : fs::directory_iterator(dir))
        names += entry.path().filename().string() + "\n";
    return names;
}

TEST(ProgramOptions, HelpAndAnUnknownOptionEndTheProgramBeforeItMakesAnything)
{
    const struct {
        const char* program;
        std::string usage; // the line that says how it is started
    } programs[] = {
        {"LaunchSmith", "Usage: LaunchSmith [OPTIONS]"},
        {"LaunchSmithCocos", "Usage: LaunchSmithCocos [OPTIONS]"},
        {"UiForge", "Usage: UiForge [OPTIONS] [RESOURCES_DIR] [BRAND]"},
        {"MicroDepot", "Usage: MicroDepot [OPTIONS]"},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.program);
        const fs::path program = fs::path(SUITE_BINARY_DIR) / p.program;
        ASSERT_TRUE(fs::exists(program));
        const fs::path dir = fixtures::FreshTempDir("program-options");

        const fixtures::TProgramRun help = fixtures::RunProgram(program, {"--help"}, dir, kLimit);
        EXPECT_TRUE(help.ended) << help.out << help.err;
        EXPECT_EQ(help.exitCode, 0) << help.err;
        EXPECT_EQ(help.out.rfind(std::string(p.program) + ": ", 0), 0u) << help.out; // what it is
        EXPECT_NE(help.out.find(p.usage), std::string::npos) << help.out;
        EXPECT_TRUE(fs::is_empty(dir)) << Listing(dir);

        // Also after an option of Qt's own, which the application object takes.
        for (const std::vector<std::string>& args :
             {std::vector<std::string> {"--bogus"}, std::vector<std::string> {"-platform", "offscreen", "-x"}}) {
            SCOPED_TRACE(args.back());
            const fixtures::TProgramRun unknown = fixtures::RunProgram(program, args, dir, kLimit);
            EXPECT_TRUE(unknown.ended) << unknown.out << unknown.err;
            EXPECT_EQ(unknown.exitCode, 2) << unknown.err;
            EXPECT_NE(unknown.err.find(std::string(p.program) + ": unknown argument: " + args.back()),
                      std::string::npos)
                << unknown.err;
            EXPECT_TRUE(fs::is_empty(dir)) << Listing(dir);
        }
        fs::remove_all(dir);
    }
}

} // namespace
