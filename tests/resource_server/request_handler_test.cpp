/*
 * Tests the request handler directly, without sockets. It checks which targets are answered 404,
 * 403 or 500, and the error lines written for them. It checks how decoded tokens of kinds 1 to 5
 * select images, maps and sounds, and how the counters follow each answer. It also checks the
 * index-table throttle, the cap on image names and answers without a store. The later tests build
 * WZL and JPK libraries on disk and compare every image answer with the store's own
 * `GetDataImageBuff`. They do this on first and repeated requests, after the files are replaced,
 * rewritten or cut short, across read epochs and under concurrent first requests.
 */
#include "resource_server/http/request_handler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/kv_images.h"
#include "common/zlib_util.h"
#include "resource_server/http/read_epoch.h"
#include "resource_server/open_game_lib.h"
#include "resource_server/request_token.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/fixtures/wzl_writer.h"

namespace microdepot {
namespace {

namespace fs = std::filesystem;

const TRequestKey kKey = RequestKeyFromPassword("handler-test-pass");
// This address is appended after a slash at the end of each error line.
constexpr const char* kPeer = "10.1.2.3";

std::string Url(const std::string& plain, const std::string& kind)
{
    // The token encodes the plain fields, separated by '|'. The 12 characters of "/wclientdat/"
    // are what the tests strip with `substr(12)`.
    return "/wclientdat/" + EncodeRequestToken(plain, kKey) + "/" + kind;
}

// A handler with counters and throttle of its own and no other dependencies, serving `store`.
struct PlainHandler {
    THttpCounters counters;
    TIndexThrottle throttle;
    // The empty deps give no error sink and no injected clock.
    TMcRequestHandler handler {kKey, counters, throttle, {}};

    explicit PlainHandler(TResourceSnapshot store) { handler.SetStore(std::move(store)); }
    McResponse Get(const std::string& url)
    {
        McResponse response;
        handler.Handle({kPeer, "GET", url, {}}, response);
        return response;
    }
};

// A store with one WZL library (\data\hum.wzl, 6 images), one JPK package (\data\ui.jpk),
// one map (\map\0.map) and one sound (\wav\1.wav).
class HandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fixtures::FreshTempDir("mc-handler");
        fixtures::WzlLibrary wzl;
        for (int i = 0; i < 6; ++i) {
            fixtures::WzlImage image;
            image.Width = 2;
            image.Height = 2;
            // Image i stores "IMAGE", then i, then 3·i 'x' bytes, so every image answer differs in
            // content and length.
            image.Stored = "IMAGE" + std::to_string(i) + std::string(static_cast<std::size_t>(i * 3), 'x');
            wzl.Images.push_back(image);
        }
        fixtures::WriteWzl(dir / "Hum.wzl", wzl);
        fixtures::JpkPackage jpk;
        jpk.Password = "pk";
        fixtures::JpkImage image;
        image.Width = 1;
        image.Height = 1;
        image.Path = "ui\\0";
        image.Stored = "JPKIMAGE";
        jpk.Images.push_back(image);
        fixtures::WriteJpk(dir / "Ui.jpk", jpk);

        TResourceStoreBuilder builder;
        // Store keys are lowercase with backslashes; a token's fields map to them, so
        // `data|hum.wzl` finds `\data\hum.wzl`.
        builder.AddLib("\\data\\hum.wzl", OpenGameLib((dir / "Hum.wzl").string(), "", true));
        builder.AddLib("\\data\\ui.jpk", OpenGameLib((dir / "Ui.jpk").string(), "pk", true));
        builder.AddMap("\\map\\0.map", TMcBuffer {"MAPZLIB", "0.map"});
        builder.AddWav("\\wav\\1.wav", TMcBuffer {"WAVZLIB", "1.wav"});
        store = builder.Build();
        // The store must give image 5 more than 64 bytes before any handler test relies on it.
        ASSERT_GT(store->GetDataImageBuff("\\data\\hum.wzl", "5").size(), 64u);

        // Error lines are collected in `errors`, and the handler's clock reads the `nowMs` member.
        deps.WriteError = [this](std::string_view line) { errors.emplace_back(line); };
        deps.NowMs = [this] { return nowMs; };
        handler = std::make_unique<TMcRequestHandler>(kKey, counters, throttle, deps);
        handler->SetStore(store);
    }
    void TearDown() override { fs::remove_all(dir); }

    McResponse Get(const std::string& url, const std::string& peer = kPeer)
    {
        McResponse response;
        handler->Handle({peer, "GET", url, {}}, response);
        return response;
    }
    std::string Image(const std::string& name) const { return store->GetDataImageBuff("\\data\\hum.wzl", name); }

    fs::path dir;
    TResourceSnapshot store;
    std::vector<std::string> errors;
    std::int64_t nowMs = 1'000'000;
    THttpCounters counters;
    TIndexThrottle throttle;
    TMcHandlerDeps deps;
    std::unique_ptr<TMcRequestHandler> handler;
};

TEST_F(HandlerTest, AnswersTable)
{
    const std::string header = Image("Header");
    ASSERT_FALSE(header.empty());
    // Each case gives the method, target, body, expected status, content type and answer, and the
    // start of the expected error line.
    const struct {
        std::string name;
        std::string method;
        std::string url;
        std::string body;
        int status;
        std::string contentType;
        std::string answer;
        std::string errorLine; // empty: none
    } cases[] = {
        {"root alone", "GET", "/wclientdat", "", 404, "text/html; charset=UTF-8",
         "<html><head><title>404 Not Found</title></head><body bgcolor=\"white\"><center><h1>404 Not Found</h1>"
         "</center><hr><center><i>Powered by 583v2/2.3.5</i></center></body></html>",
         ""},
        {"root with slashes", "GET", "//WClientdat///", "", 404, "text/html; charset=UTF-8", "", ""},
        {"outside the root", "GET", "/other/" + Url("data|hum.wzl|2", "1.html").substr(12), "", 404,
         "text/html; charset=UTF-8", "", ""},
        {"a longer first segment", "GET", "/wclientdatx/abc", "", 404, "text/html; charset=UTF-8", "", ""},
        {"the root in capitals", "GET", "/WClientDat/abc", "", 403, "", "Access denied", "错误格式："},
        {"POST outside the root", "POST", "/", Url("data|hum.wzl|0,1", "1.html"), 404, "text/html; charset=UTF-8", "",
         ""},
        {"one more segment", "GET", "/wclientdat/abc", "", 403, "", "Access denied",
         "错误格式：/wclientdat/abc/10.1.2.3"},
        {"no .html", "GET", Url("data|hum.wzl|0", "1.htm"), "", 403, "", "Access denied", "错误格式："},
        {"PUT", "PUT", Url("data|hum.wzl|0", "1.html"), "", 403, "", "Access denied", "错误格式：/10.1.2.3"},
        {"absolute form", "GET", "http://h/wclientdat/" + Url("data|hum.wzl|0", "1.html").substr(12), "", 403, "",
         "Access denied", "错误格式：http://h/wclientdat/"},
        {"target without its leading slash", "GET", Url("data|hum.wzl|0", "1.html").substr(1), "", 403, "",
         "Access denied", "错误格式：wclientdat/"},
        {"asterisk", "GET", "*", "", 403, "", "Access denied", "错误格式：*/10.1.2.3"},
        {"two fields for images", "GET", Url("data|hum.wzl", "1.html"), "", 403, "", "Access denied", "解密失败："},
        {"token of one byte", "GET", "/wclientdat/7/3.html", "", 403, "", "Access denied", "解密失败："},
        {"one image", "GET", Url("data|hum.wzl|2", "1.html"), "", 200, "application/octet-stream", Image("2"), ""},
        {"kind 2, name with folder and extension", "GET", Url("data|hum.wzl|a\\b\\3.bmp", "2.html"), "", 200,
         "application/octet-stream", Image("3"), ""},
        {"list with header", "GET", Url("data|hum.wzl|0,Header,5", "1.html"), "", 200, "application/octet-stream",
         Image("0") + header + Image("5"), ""},
        {"list with a name out of range", "GET", Url("data|hum.wzl|0,99999,,1,-1,header", "1.html"), "", 200,
         "application/octet-stream", Image("0") + Image("1") + header, ""},
        {"library not in store", "GET", Url("data|nope.wzl|0", "1.html"), "", 200, "application/octet-stream", "", ""},
        {"key compared byte for byte", "GET", Url("Data|Hum.wzl|0", "1.html"), "", 200, "application/octet-stream", "",
         ""},
        {"map", "GET", Url("map|0.map", "3.html"), "", 200, "application/octet-stream", "MAPZLIB", ""},
        {"missing map", "GET", Url("map|9.map", "3.html"), "", 200, "application/octet-stream", "", ""},
        {"sound kind 4", "GET", Url("wav|1.wav", "4.html"), "", 200, "application/octet-stream", "WAVZLIB", ""},
        {"sound kind 5", "GET", Url("wav|1.wav", "5.html"), "", 200, "application/octet-stream", "WAVZLIB", ""},
        {"kind 0 from a letter", "GET", Url("map|0.map", "a.html"), "", 403, "", "", ""},
        {"kind 6", "GET", Url("map|0.map", "6.html"), "", 403, "", "", ""},
        {"POST carries the path", "POST", "/wclientdat/", Url("data|hum.wzl|0,1", "1.html"), 200,
         "application/octet-stream", Image("0") + Image("1"), ""},
        {"POST with capitals", "POST", "/wclientdat/", "/WCLIENTDAT/", 404, "text/html; charset=UTF-8", "", ""},
        {"control bytes in a logged path", "POST", "/wclientdat/", "x/y\r\n/z", 403, "", "Access denied",
         "错误格式：x/y\\x0D\\x0A/z/10.1.2.3"},
    };
    // The cases cover several rules. A first segment equal to the root ignoring case is handled
    // and a longer one gets 404. POST to the root carries the target in its body. Unknown, empty,
    // negative and out-of-range names are skipped, while "header" matches in any case. Control
    // bytes in a logged path become `\x0D`-style escapes.
    for (const auto& tc : cases) {
        errors.clear();
        McResponse response;
        handler->Handle({kPeer, tc.method, tc.url, tc.body}, response);
        EXPECT_EQ(response.Status, tc.status) << tc.name;
        EXPECT_EQ(response.ContentType, tc.contentType) << tc.name;
        // A 404 case with an empty answer leaves the HTML page unchecked. A 200 case is always
        // checked, even when empty.
        if (!tc.answer.empty() || tc.status == 200) {
            EXPECT_EQ(response.Body.Flatten(), tc.answer) << tc.name;
        }
        if (tc.errorLine.empty()) {
            EXPECT_TRUE(errors.empty()) << tc.name << ": " << (errors.empty() ? "" : errors[0]);
        } else {
            ASSERT_EQ(errors.size(), 1u) << tc.name;
            if (tc.errorLine.back() == '3') {
                EXPECT_EQ(errors[0], tc.errorLine) << tc.name;
            } else {
                EXPECT_EQ(errors[0].rfind(tc.errorLine, 0), 0u) << tc.name << ": " << errors[0];
            }
        }
    }
}

TEST_F(HandlerTest, CountersFollowTheAnswers)
{
    Get(Url("data|hum.wzl|0,1", "1.html"));
    // A missing map and kind 7 count as requests but add no bytes.
    Get(Url("map|9.map", "3.html")); // missing map: counted with no bytes
    Get(Url("map|0.map", "7.html")); // no such kind: counted with no bytes
    Get("/wclientdat/abc"); // form error
    Get(Url("map", "3.html")); // decode error
    // A 404 for the root or a path outside it touches no counter.
    Get("/wclientdat"); // 404: not counted
    Get("/other/abc"); // outside the root: not counted
    // Three requests were counted: the image list, the missing map and kind 7. The two errors are
    // the form error and the decode error.
    EXPECT_EQ(counters.Requests.Read(), 3);
    EXPECT_EQ(counters.Errors.Read(), 2);
    const auto bytes = static_cast<std::int64_t>(Image("0").size() + Image("1").size());
    EXPECT_EQ(counters.BytesTotal.Read(), bytes);
    // Every request ran within one second, so the per-second byte counter equals the total.
    EXPECT_EQ(counters.BytesSecond.Read(), bytes);
}

TEST_F(HandlerTest, AFailureInsideAnswers500WithAnErrorLine)
{
    // The index request reads the clock, so a throwing clock makes the handler fail inside.
    deps.NowMs = []() -> std::int64_t { throw std::runtime_error("clock\nbroken"); };
    TMcRequestHandler failing(kKey, counters, throttle, deps);
    McResponse response;
    // A partial body is put in place first, to show that the 500 answer clears it.
    response.Body.AppendCopy("partial");
    failing.Handle({kPeer, "GET", "/wclientdat/" + std::string(32, 'k') + "/check-indexes", {}}, response);
    EXPECT_EQ(response.Status, 500);
    EXPECT_TRUE(response.Body.Empty());
    ASSERT_EQ(errors.size(), 1u);
    // The exception text has its newline escaped, then the target and the peer follow.
    EXPECT_EQ(errors[0], "处理异常：clock\\x0Abroken /wclientdat/" + std::string(32, 'k') + "/check-indexes/" + kPeer);
    EXPECT_EQ(counters.Errors.Read(), 1);
}

TEST_F(HandlerTest, IndexTableIsThrottledPerKeyOnTheInjectedClock)
{
    const std::string keyA(32, 'a'), keyB(32, 'b');
    const std::string table = store->CompressedIndexesTables();
    ASSERT_FALSE(store->IndexesTables().empty());
    // The compressed table inflates, with a limit of 1 << 20 bytes, to the plain index tables.
    EXPECT_EQ(common::ZlibInflate(table, 1 << 20).value_or(""), store->IndexesTables());

    auto first = Get("/wclientdat/" + keyA + "/check-indexes");
    EXPECT_EQ(first.Status, 200);
    EXPECT_EQ(first.ContentType, "application/octet-stream");
    EXPECT_EQ(first.Body.Flatten(), table);
    nowMs += 10'000;
    auto again = Get("/wclientdat/" + keyA + "/check-indexes");
    // Only 10,000 ms after the first grant, so the same key is refused.
    EXPECT_EQ(again.Status, 403);
    EXPECT_EQ(again.Body.Flatten(), "Access denied");
    EXPECT_EQ(Get("/wclientdat/" + keyB + "/check-indexes").Status, 200); // another key at once
    nowMs += 290'000; // five minutes after the first grant
    // At 300,000 ms after the first grant the key is allowed again. Throttled answers write no
    // error line and count no request.
    EXPECT_EQ(Get("/wclientdat/" + keyA + "/check-indexes").Status, 200);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(counters.Requests.Read(), 0);

    // A 31-byte key falls through to the form check.
    EXPECT_EQ(Get("/wclientdat/" + std::string(31, 'c') + "/check-indexes").Status, 403);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("错误格式：", 0), 0u);
}

TEST_F(HandlerTest, LongListsAreCapped)
{
    std::string names;
    // This builds kMaxNamesPerRequest + 50 copies of "4", separated by commas.
    for (std::size_t i = 0; i < kMaxNamesPerRequest + 50; ++i) {
        if (i)
            names += ',';
        names += '4';
    }
    const auto response = Get(Url("data|hum.wzl|" + names, "1.html"));
    EXPECT_EQ(response.Status, 200);
    // Only the first kMaxNamesPerRequest names are served; the 50 extra are dropped.
    EXPECT_EQ(response.Body.Size(), kMaxNamesPerRequest * Image("4").size());
}

TEST_F(HandlerTest, WithoutAStoreEverythingIsEmpty)
{
    handler->SetStore(nullptr);
    const auto response = Get(Url("data|hum.wzl|0", "1.html"));
    EXPECT_EQ(response.Status, 200);
    EXPECT_TRUE(response.Body.Empty());
    // Without a store, index requests get the empty store's compressed table rather than an empty
    // body.
    EXPECT_EQ(Get("/wclientdat/" + std::string(32, 'z') + "/check-indexes").Body.Size(),
              TResourceStore::Empty()->CompressedIndexesTables().size());
}

} // namespace
} // namespace microdepot

namespace microdepot {
namespace {

// Image answers through the handler equal the store's own, on the first request of an image
// and on later ones, for every kind of slot the libraries hold.
TEST(ImageAnswers, EqualTheStoresOnFirstAndLaterRequests)
{
    const fs::path dir = fixtures::FreshTempDir("mc-image-answers");
    fixtures::WzlLibrary wzl;
    for (int i = 0; i < 12; ++i) {
        fixtures::WzlImage image;
        image.Width = 4;
        image.Height = 3;
        // Every fourth image starting at 1 is empty, and every fourth starting at 2 holds raw data
        // of 4 × 3 × 2 bytes. The rest are zipped, with 100 + 50·i stored bytes.
        if (i % 4 == 1) {
            image.Empty = true;
        } else if (i % 4 == 2) {
            image.Data = std::string(4 * 3 * 2, static_cast<char>(i)); // raw 16-bit rows
        } else {
            image.Zip = true;
            image.Stored = std::string(static_cast<std::size_t>(100 + i * 50), static_cast<char>('a' + i));
        }
        wzl.Images.push_back(image);
    }
    fixtures::WriteWzl(dir / "Mix.wzl", wzl);
    fixtures::JpkPackage jpk;
    jpk.Password = "pk";
    for (int i = 0; i < 5; ++i) {
        fixtures::JpkImage image;
        // JPK image 2 is empty and image 3 has zero width.
        image.Empty = i == 2;
        image.Width = static_cast<int16_t>(i == 3 ? 0 : 2);
        image.Height = 2;
        image.Path = "p\\" + std::to_string(i);
        image.Stored = std::string(static_cast<std::size_t>(30 + i), static_cast<char>(i));
        jpk.Images.push_back(image);
    }
    fixtures::WriteJpk(dir / "Mix.jpk", jpk);
    TResourceStoreBuilder builder;
    builder.AddLib("\\d\\mix.wzl", OpenGameLib((dir / "Mix.wzl").string(), "", true));
    builder.AddLib("\\d\\mix.jpk", OpenGameLib((dir / "Mix.jpk").string(), "pk", true));
    const TResourceSnapshot store = builder.Build();

    PlainHandler handler(store);
    // The names include signed and zero-padded numbers, "header" in two cases, a letter and a
    // number too large for any index.
    const std::vector<std::string> names = {"0",  "1",  "2",  "3",  "4",  "5",      "6",      "7", "8",
                                            "11", "12", "-1", "+3", "07", "Header", "HEADER", "x", "99999999999"};
    for (const std::string file : {"mix.wzl", "mix.jpk"}) {
        // Round 0 is each image's first request; rounds 1 and 2 repeat it.
        for (int round = 0; round < 3; ++round) {
            for (const auto& name : names) {
                const McResponse response = handler.Get(Url("d|" + file + "|" + name, "1.html"));
                EXPECT_EQ(response.Body.Flatten(), store->GetDataImageBuff("\\d\\" + file, name))
                    << file << " " << name << " round " << round;
                if (round > 0 && name == "0") {
                    // After the first request, image 0's answer is built from two pieces.
                    EXPECT_EQ(response.Body.PieceCount(), 2u) << file << ": record, then the stored bytes in place";
                }
            }
        }
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace microdepot

namespace microdepot {
namespace {

fixtures::WzlLibrary SixImages(char fill, std::size_t extra)
{
    fixtures::WzlLibrary wzl;
    for (int i = 0; i < 6; ++i) {
        fixtures::WzlImage image;
        image.Width = 3;
        image.Height = 2;
        image.Zip = true;
        // Image i is 200 + extra + 40·i bytes of `fill + i`, so libraries built with other
        // arguments differ in every image.
        image.Stored = std::string(200 + extra + static_cast<std::size_t>(i) * 40, static_cast<char>(fill + i));
        wzl.Images.push_back(image);
    }
    return wzl;
}

// A store of the one library `wzl`, under "\\d\\hum.wzl".
TResourceSnapshot HumStore(const fs::path& wzl)
{
    TResourceStoreBuilder builder;
    builder.AddLib("\\d\\hum.wzl", OpenGameLib(wzl.string(), "", true));
    return builder.Build();
}

// The store reads a library file at each request; image answers must follow the file when it
// is replaced, rewritten or cut short on disk while the service runs, as the store's own do.
TEST(ImageAnswers, FollowTheStoreWhenTheFilesChangeOnDisk)
{
    const fs::path dir = fixtures::FreshTempDir("mc-image-files");
    const fs::path wzl = dir / "Hum.wzl";
    const fs::path wzx = dir / "Hum.wzx";
    fixtures::WriteWzl(wzl, SixImages('a', 0));
    const TResourceSnapshot store = HumStore(wzl);
    PlainHandler handler(store);

    // All six images and the header are asked for in one kind-2 request.
    const std::string names = "0,1,2,3,4,5,header";
    auto check = [&](const std::string& when) {
        for (int round = 0; round < 3; ++round) {
            const McResponse response = handler.Get(Url("d|hum.wzl|" + names, "2.html"));
            std::string expected;
            for (const char* name : {"0", "1", "2", "3", "4", "5", "header"}) {
                // The expected bytes come from the store at each check, so the handler must match
                // whatever the store reads from disk at that moment.
                expected += store->GetDataImageBuff("\\d\\hum.wzl", name);
            }
            EXPECT_EQ(response.Body.Flatten(), expected) << when << ", round " << round;
        }
    };
    check("as loaded");

    // Replaced by a new file under the same name: the store still reads the file it opened.
    const fs::path other = dir / "Other.wzl";
    fixtures::WriteWzl(other, SixImages('k', 7));
    fs::rename(other, wzl);
    fs::rename(dir / "Other.wzx", wzx);
    check("after the library and its index were replaced");

    // The index file goes away for a moment, then comes back with other contents.
    fs::rename(wzx, dir / "away.wzx");
    check("with the index file missing");
    fs::rename(dir / "away.wzx", wzx);
    // `BuildWzl` returns both file images; only the index bytes are written here.
    fixtures::WriteBytes(wzx, fixtures::BuildWzl(SixImages('q', 3)).Wzx);
    check("after the index file was rewritten");
    fs::remove_all(dir);
}

TEST(ImageAnswers, FollowTheStoreWhenTheOpenFileIsRewrittenOrCut)
{
    const fs::path dir = fixtures::FreshTempDir("mc-image-rewrite");
    const fs::path wzl = dir / "Hum.wzl";
    fixtures::WriteWzl(wzl, SixImages('a', 0));
    const TResourceSnapshot store = HumStore(wzl);
    PlainHandler handler(store);
    auto check = [&](const std::string& when) {
        for (const char* name : {"0", "3", "5"}) {
            for (int round = 0; round < 2; ++round) {
                const McResponse response = handler.Get(Url(std::string("d|hum.wzl|") + name, "1.html"));
                EXPECT_EQ(response.Body.Flatten(), store->GetDataImageBuff("\\d\\hum.wzl", name))
                    << when << " " << name;
            }
        }
    };
    check("as loaded");
    // The original bytes are kept so the file can later be cut to half their length.
    const std::string original = fixtures::BuildWzl(SixImages('a', 0)).Wzl;
    // Rewritten in place with other images (the store keeps its index, so it reads what now lies
    // at the old offsets).
    fixtures::WriteBytes(wzl, fixtures::BuildWzl(SixImages('z', 11)).Wzl);
    check("after the file was rewritten in place");
    // Cut short: the last images are gone for the store as well.
    fixtures::WriteBytes(wzl, original.substr(0, original.size() / 2));
    check("after the file was cut short");
    fs::remove_all(dir);
}

// An event-loop thread looks at the files once per read epoch: every change made before the
// epoch moved on shows in the answers, as the store's own do.
TEST(ImageAnswers, OnAThreadWithAReadEpochFollowTheStoreFromTheNextEpoch)
{
    const fs::path dir = fixtures::FreshTempDir("mc-image-epoch");
    const fs::path wzl = dir / "Hum.wzl";
    fixtures::WriteWzl(wzl, SixImages('a', 0));
    const TResourceSnapshot store = HumStore(wzl);
    std::thread loop([&] {
        PlainHandler handler(store);
        auto check = [&](const std::string& when) {
            // The epoch is advanced before each check, so every change written before it must show
            // in the answers.
            TReadEpoch::Advance();
            for (int round = 0; round < 3; ++round) {
                for (const char* name : {"0", "3", "5", "header"}) {
                    const McResponse response = handler.Get(Url(std::string("d|hum.wzl|") + name, "1.html"));
                    EXPECT_EQ(response.Body.Flatten(), store->GetDataImageBuff("\\d\\hum.wzl", name))
                        << when << " " << name << ", round " << round;
                }
            }
        };
        check("as loaded");
        const std::string original = fixtures::BuildWzl(SixImages('a', 0)).Wzl;
        fixtures::WriteBytes(wzl, fixtures::BuildWzl(SixImages('z', 11)).Wzl);
        check("after the file was rewritten in place");
        fixtures::WriteBytes(dir / "Hum.wzx", fixtures::BuildWzl(SixImages('q', 3)).Wzx);
        check("after the index file was rewritten");
        // The file is cut to half of its original length after two rewrites.
        fixtures::WriteBytes(wzl, original.substr(0, original.size() / 2));
        check("after the file was cut short");
    });
    loop.join();
    fs::remove_all(dir);
}

// Many threads asking for the same images of a fresh cache at once: each answer is the store's.
TEST(ImageAnswers, ConcurrentFirstRequestsEqualTheStores)
{
    const fs::path dir = fixtures::FreshTempDir("mc-image-threads");
    fixtures::WriteWzl(dir / "Hum.wzl", SixImages('a', 0));
    const TResourceSnapshot store = HumStore(dir / "Hum.wzl");
    std::string expected;
    // Image 0 appears twice, so the same slot is asked for twice within one request.
    for (const char* name : {"5", "0", "header", "3", "0"})
        expected += store->GetDataImageBuff("\\d\\hum.wzl", name);
    const std::string url = Url("d|hum.wzl|5,0,header,3,0", "1.html");
    for (int round = 0; round < 5; ++round) {
        // A new handler each round, so its image cache starts empty.
        PlainHandler handler(store);
        std::atomic<int> mismatches {0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < 20; ++i) {
                    if (handler.Get(url).Body.Flatten() != expected)
                        ++mismatches;
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(mismatches.load(), 0) << "round " << round;
        // Each round makes 8 threads × 20 requests, which gives 160.
        EXPECT_EQ(handler.counters.Requests.Read(), 160);
    }
    fs::remove_all(dir);
}

TEST_F(HandlerTest, KindsOutsideOneToFiveAreRefusedWithAnEmptyBodyAndCounted)
{
    // Kinds 0, a letter, 6 and -1 all fall outside 1 to 5.
    for (const char* kind : {"0.html", "a.html", "6.html", "-1.html"}) {
        const auto response = Get(Url("map|0.map", kind));
        EXPECT_EQ(response.Status, 403) << kind;
        EXPECT_EQ(response.ContentType, "") << kind;
        EXPECT_TRUE(response.Body.Empty()) << kind;
    }
    EXPECT_TRUE(errors.empty());
    // Each refused kind counts as a request, but none counts as an error or adds bytes.
    EXPECT_EQ(counters.Requests.Read(), 4);
    EXPECT_EQ(counters.Errors.Read(), 0);
    EXPECT_EQ(counters.BytesTotal.Read(), 0);
}

} // namespace
} // namespace microdepot
