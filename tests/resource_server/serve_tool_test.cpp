// The microdepot-serve program as an operator runs it: its exit status for bad options, a missing
// folder and a port that is taken.
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <utility>

#include <boost/asio.hpp>

namespace fs = std::filesystem;

namespace {

int ExitStatus(const std::string& command)
{
    const int raw = std::system((command + " > /dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

} // namespace

TEST(ServeTool, ExitStatusSaysWhatWentWrong)
{
    const std::string tool = std::string(SUITE_BINARY_DIR) + "/tools/microdepot-serve";
    ASSERT_TRUE(fs::exists(tool));
    const fs::path dir = fixtures::FreshTempDir("serve-tool");
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor holder(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    const std::string taken = std::to_string(holder.local_endpoint().port());
    const std::string folder = " --folder '" + dir.string() + "'";

    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {" --help", 0},
        {"", 2}, // no folder
        {folder + " --port abc", 2},
        {folder + " --port 70000", 2},
        {folder + " --unknown", 2},
        {" --folder '" + (dir / "missing").string() + "'", 3},
        {folder + " --bind 127.0.0.1 --port " + taken, 4},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ExitStatus(tool + k.args), k.status) << k.args;
    EXPECT_FALSE(fs::exists(dir / "missing")); // nothing is created for a missing folder
    fs::remove_all(dir);
}
