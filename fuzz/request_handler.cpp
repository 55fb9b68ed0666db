// The service's request handler on a small store. The first byte chooses the request: a raw GET
// target, a raw POST body, a resource request whose token enciphers the rest of the input (so
// that the decoded fields reach the store), or an unknown method.
#include "fuzz/fuzz_input.h"
#include "fuzz/seeds.h"
#include "resource_server/http/request_handler.h"
#include "common/vel2_wzl.h"

#include <memory>

namespace {

const microdepot::TRequestKey kKey = microdepot::RequestKeyFromPassword("fuzz");

struct Service {
    microdepot::THttpCounters counters;
    microdepot::TIndexThrottle throttle {64, 4};
    std::int64_t now = 0;
    microdepot::TMcRequestHandler handler {kKey, counters, throttle, Deps()};

    Service()
    {
        microdepot::TResourceStoreBuilder store;
        const std::string wzl = fuzzing::WriteWzlSeedLibrary().string();
        auto lib = std::make_shared<common::TVel2Wzl>();
        lib->SetFileName(wzl);
        lib->SetWorkMode(true);
        lib->Initialize();
        store.AddLib("\\data\\hum.wzl", lib, false);
        store.AddMap("\\map\\0.map", microdepot::TMcBuffer {std::string(300, 'm'), "0.map"});
        store.AddWav("\\wav\\1.wav", microdepot::TMcBuffer {std::string(200, 'w'), "1.wav"});
        handler.SetStore(store.Build());
    }
    microdepot::TMcHandlerDeps Deps()
    {
        microdepot::TMcHandlerDeps deps;
        deps.NowMs = [this] { return now += 1000; };
        deps.WriteError = [](std::string_view) {};
        return deps;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Service service;
    fuzzing::InputCursor in(data, size);
    const std::uint8_t mode = in.Byte();
    const char* peer = (mode & 0x80) ? "10.9.9.9" : "10.0.0.1";
    std::string target;
    std::string body;
    std::string method = "GET";
    switch (mode % 4) {
    case 0: target = std::string(in.Rest()); break;
    case 1:
        method = "POST";
        body = std::string(in.Rest());
        break;
    case 2: {
        const std::string kind = std::to_string(in.Byte() % 7);
        target = "/wclientdat/" + microdepot::EncodeRequestToken(in.Rest(), kKey) + "/" + kind + ".html";
        break;
    }
    default:
        method = std::string(in.Take(in.Byte() % 8));
        target = std::string(in.Rest());
        break;
    }
    microdepot::McResponse response;
    service.handler.Handle({peer, method, target, body}, response);
    return 0;
}
