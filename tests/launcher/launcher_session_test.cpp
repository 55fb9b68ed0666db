// The session's own wiring without a window: a list the list cache delivers reaches the list fetch
// through the session's requests and client, lands in the list file named at that moment, fills
// the module the generator gets and enables generating.
#include "launcher/configurator/launcher_session.h"

#include "common/block_ciphers.h"
#include "common/paths.h"
#include "common/salted_text.h"
#include "common/text_codec.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/session_doubles.h"
#include "tests/launcher/support/record_edits.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

const std::string kListKey = "the list key";

using testsupport::ScriptedSocket;
using testsupport::SilentPrompter;

TEST(LauncherSession, AListFromTheListCacheReachesTheListFetch)
{
    const struct {
        const char* name;
        bool modules; // the Cocos edition with a module list, else the PC edition with a server list
        std::string answer;
    } cases[] = {
        {"server list", false, "[Server]\r\n1=甲|乙|丙|127.0.0.1|7000|1|\r\n"},
        {"module list", true, R"({"resVer": "7.2", "runtime": 42, "modData": [{"id": "1", "name": "模块"}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fixtures::FreshTempDir("launcher_session_fetch");
        TMakerState state;
        state.SetProgramDir(dir);
        testsupport::EditSettings(state.Inputs, [](auto& s) {
            s.Fun[kFunListCache] = 1;
            s.sCrossServer1 = "10.0.0.1:8408";
        });
        testsupport::EditIdentity(state.Inputs, [&](auto& id) {
            id.sGameListUrl1 = "http://h/lists/GameList.txt";
            id.sGateLoginKey = common::EncodeSaltedText(kListKey);
            if (c.modules)
                id.sModListUrl = "http://h/api/modlist.json";
        });
        state.Lists.SetListFileName("First.txt");

        testsupport::ManualLoop loop;
        ScriptedSocket& socket = loop.socket;
        SilentPrompter prompter;
        std::int64_t now = 500000;
        testsupport::RecordingNotices notices;
        int& generateEnabled = notices.listsArrived;
        TLauncherSessionDeps deps {state, loop, prompter, &notices};
        deps.Edition = c.modules ? CocosListCacheEdition() : PcListCacheEdition();
        deps.Clocks.TickMs = [&] { return now; };
        TLauncherSession session(std::move(deps));

        session.ListCache().StartFetch();
        // The list file's name may change after the session was made (the plain set-up's list URL).
        state.Lists.SetListFileName("L1.txt");
        // As the event loop runs it: work at each deadline the session names, and after each event.
        const auto runUntilIdle = [&] {
            for (int wakeUps = 0; wakeUps < 100; ++wakeUps) {
                const std::optional<std::int64_t> due = session.MsUntilWork();
                if (!due)
                    return;
                now += *due;
                session.Work();
            }
            ADD_FAILURE() << "the session never went idle";
        };
        EXPECT_EQ(session.MsUntilWork(), std::optional<std::int64_t>(kReconnectDelayMs));
        runUntilIdle();
        ASSERT_EQ(socket.opens, std::vector<std::string> {"10.0.0.1:8408"});
        EXPECT_GT(loop.wakes.load(), 0);
        socket.connected = true;
        session.ListCache().OnConnect();
        session.Work();
        // Connected and silent: the next look is when the silence would have lasted too long.
        EXPECT_EQ(session.MsUntilWork(), std::optional<std::int64_t>(kSilenceMs + 1));
        session.ListCache().OnRead("#" + common::Cast256EncryptText(common::Utf8ToGbk(c.answer), kListKey) + "!");
        // What arrived is cut at the work timer's next period.
        ASSERT_TRUE(session.MsUntilWork().has_value());
        EXPECT_LE(*session.MsUntilWork(), kWorkIntervalMs);
        runUntilIdle();

        EXPECT_EQ(generateEnabled, 1);
        EXPECT_TRUE(session.ListCache().WaitCrossOK());
        if (c.modules) {
            const TGeneratorModule module = session.GenerationDeps().Module();
            EXPECT_EQ(module.Name, "模块");
            EXPECT_EQ(module.Runtime, 42);
            EXPECT_FALSE(fs::exists(dir / "L1.txt"));
        } else {
            const std::string written = common::GbkToUtf8(common::ReadWholeFile(dir / "L1.txt").value_or(""));
            EXPECT_NE(written.find("甲|乙|丙"), std::string::npos);
            EXPECT_FALSE(fs::exists(dir / "First.txt"));
        }
    }
}

} // namespace
} // namespace launchsmith
