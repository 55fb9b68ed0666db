// make-sample-sdk-params PROGRAM_FOLDER: writes a sample SDK parameter file (Opt.txt, channel 1) into a
// LaunchSmith program folder, so that the configurator starts in the SDK set-up (which offers the
// table tool) without an SDK platform. Its module-list address names no server ("list-new-dev"):
// no list is fetched. An existing Opt.txt is never replaced.
#include "common/opt_info.h"
#include "tests/fixtures/sample_sdk_params.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

void Usage(std::FILE* out)
{
    std::fprintf(out, "usage: make-sample-sdk-params PROGRAM_FOLDER\n"
                      "\n"
                      "Writes PROGRAM_FOLDER/Opt.txt: sample SDK parameters with channel 1, so that LaunchSmith\n"
                      "started in that folder runs in the SDK set-up (\"集成表格数据\" is offered there). The\n"
                      "module-list address contains \"list-new-dev\": nothing is fetched. An existing Opt.txt is\n"
                      "left as it is (exit status 1).\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        Usage(stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        Usage(stderr);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    const fs::path file = folder / std::string(common::kOptFileName);
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::fprintf(stderr, "make-sample-sdk-params: %s exists; it is left as it is\n", file.c_str());
        return 1;
    }
    fs::create_directories(folder, ec);
    std::string error;
    if (!fixtures::WriteSampleSdkParams(file, &error)) {
        std::fprintf(stderr, "make-sample-sdk-params: cannot write %s: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    std::printf("Sample SDK parameters written to %s (channel 1, game name 样例游戏)\n", file.c_str());
    return 0;
}
