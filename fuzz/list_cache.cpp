// The list-cache client's answers: the bytes a list-cache server sends, in reads of the sizes the
// input gives, cut into frames, deciphered and handed on to the module reader or the server-list
// reader, as the configurator does. First byte: bit 0 asks for a module list instead of a server
// list, bit 1 makes the exchange a synchronisation. Then runs of a length byte and that many
// bytes (0: all the rest), each one read followed by one work-timer tick; the connection closes
// at the end.
// Size cap: the client's own buffer cap (kMaxCrossBufferBytes); inputs stay far below.
// fuzz-max-len: 65536
#include "common/salted_text.h"
#include "common/text_lines.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/seeds.h"
#include "launcher/configurator/game_list.h"
#include "launcher/configurator/list_cache_client.h"
#include "launcher/configurator/modinfo.h"

namespace {

struct QuietSocket final : launchsmith::TCrossSocket {
    bool connected = false, active = false;
    void Open(const std::string&, std::uint16_t) override { active = true; }
    void Close() override { active = connected = false; }
    bool Active() const override { return active; }
    bool Connected() const override { return connected; }
    void Send(std::string_view) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace launchsmith;
    fuzzing::InputCursor in(data, size);
    const std::uint8_t mode = in.Byte();
    TLauncherConfigRec rec;
    rec.Fun[kFunListCache] = 1;
    rec.nGameId = 7;
    rec.sCrossServer1 = "10.0.0.1:8408";
    rec.sCrossServer2 = "10.0.0.2:8409";
    rec.sGameListUrl1 = "http://h/GameList.txt";
    if (mode & 1)
        rec.sModListUrl = "http://h/modlist/game.json";
    rec.sGateLoginKey = common::EncodeSaltedTextWithSalt(std::string(fuzzing::kSeedListKey), "abcdefgh");
    QuietSocket socket;
    std::uint32_t now = 100000;
    TModinfo modinfo;
    TListCacheHooks hooks;
    hooks.SyncBoxTicked = [] { return true; };
    hooks.FetchResult = [&](TListKind kind, const THttpRequest&, const THttpAnswer& answer) {
        const std::string& msg = answer.Body;
        if (answer.Code != 0 || msg.empty())
            return false;
        if (kind == TListKind::ModList)
            return modinfo.InitModinfo(msg);
        (void)LoadGameList(common::SplitLines(msg), fuzzing::kSeedListKey);
        return true;
    };
    TListCacheClient client(
        rec, socket, [&] { return now; }, PcListCacheEdition(), std::move(hooks));
    if (mode & 2)
        (void)client.StartSync(false, false);
    else
        client.StartFetch();
    for (std::uint32_t t = 0; t < kReconnectDelayMs + kConnectWaitMs; t += kWorkIntervalMs) {
        now += kWorkIntervalMs;
        client.Tick();
    }
    socket.connected = true;
    client.OnConnect();
    while (!in.Rest().empty() && socket.connected) {
        const std::uint8_t n = in.Byte();
        client.OnRead(in.Take(n == 0 ? in.Rest().size() : n));
        now += kWorkIntervalMs;
        client.Tick();
    }
    socket.connected = socket.active = false;
    client.OnDisconnect();
    return 0;
}
