// MicroDepot's Config.ini layer: the settings read from the file and the problems it names.
// Size cap: none beyond the fuzzer's -max_len; the INI reader takes the whole file.
// fuzz-max-len: 8192
#include "fuzz/fuzz_input.h"
#include "resource_server/server_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzzing::WriteScratch("Config.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    microdepot::TServerConfig config;
    (void)microdepot::LoadServerConfig(path, config);
    (void)microdepot::ConfigFileProblems(path);
    (void)microdepot::SearchDirProblem(config.SearchDir, fuzzing::ScratchFolder());
    return 0;
}
