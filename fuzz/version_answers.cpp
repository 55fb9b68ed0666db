// The version answers of the update server (version.dat): the designer update's two answers and
// the generator's template and client answers. First byte: which answer (0..3); bit 2 sets the
// generator's white-list switch, bit 3 the twin-client mode. The rest is the answer body. The
// update server is a closed local port, so the downloads an answer asks for fail at once.
// Size cap: answers over kMaxOutsideJsonBytes or nested deeper than kMaxJsonDepth are refused
// before parsing.
// fuzz-max-len: 65536
#include "fuzz/fuzz_input.h"
#include "launcher/configurator/launcher_generation.h"
#include "launcher/configurator/designer_update.h"

#include <chrono>

namespace {

struct NoPrompts final : launchsmith::IPrompter {
    void Message(std::string_view, std::string_view, launchsmith::TMessageIcon) override {}
    bool Ask(std::string_view, std::string_view, launchsmith::TMessageIcon) override { return false; }
    std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }
};

constexpr const char* kClosedPort = "http://127.0.0.1:9";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace launchsmith;
    fuzzing::InputCursor in(data, size);
    const std::uint8_t mode = in.Byte();
    const std::string body(in.Rest());

    TMakerState state;
    TRecordSettings settings = state.Inputs.Settings();
    settings.Fun[kFunWhiteList] = (mode & 4) ? 1 : 0;
    settings.nUIVersion = 2;
    state.Inputs.StoreSettings(settings);
    TLauncherIdentity identity = state.Inputs.Identity();
    identity.nChannel = (mode & 8) ? 1 : 0;
    state.Inputs.StoreIdentity(identity);
    state.SetProgramDir(fuzzing::ScratchFolder());
    THttpRequests requests;
    // The runs' news is dropped: the downloader stops its run when it goes.
    TDownloader downloads(
        fuzzing::ScratchFolder(), [](std::function<void()>) {},
        TDownloadTiming {std::chrono::milliseconds(0), std::chrono::milliseconds(1)});
    NoPrompts prompts;
    if ((mode & 3) < 2) {
        state.Settings.UpdateBaseUrl = kClosedPort;
        TDesignerUpdate update(
            TDesignerUpdateDeps {state, requests, downloads, prompts, [] { return std::int64_t {1700000000}; },
                                 [] { return std::string("20261213120000"); },
                                 [](const std::filesystem::path&, const std::vector<std::string>&) { return true; },
                                 [](std::string_view) {}, [](std::int64_t, std::int64_t) {}});
        if (mode & 1)
            update.GetGUIResVersionCallBack(body, 0);
        else
            update.GetUiForgesVersionCallBack(body, 0);
    } else {
        state.Settings.UpdateBaseUrl = kClosedPort;
        TGenerationDeps deps {state, requests, downloads};
        deps.TickMs = [] { return std::int64_t {100000}; };
        deps.UnixSeconds = [] { return std::int64_t {1700000000}; };
        deps.Random = [] { return 12345; };
        deps.ChooseOutput = [](std::string_view, TOutputForm) -> std::optional<std::filesystem::path> {
            return std::nullopt;
        };
        TLauncherGeneration login(std::move(deps));
        if (mode & 1)
            login.KernelVersionAnswered(body, "", 0);
        else
            login.VersionsAnswered(body, 0);
    }
    (void)requests.RunUntilIdle(std::chrono::seconds(5));
    return 0;
}
