#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "resource_server/http/error_page.h"
#include "resource_server/http/http_counters.h"
#include "resource_server/http/http_message.h"
#include "resource_server/http/index_throttle.h"
#include "resource_server/http/log_text.h"

namespace microdepot {
namespace {

TEST(ErrorPage, IsTheFixedPageAroundTheStatusText)
{
    EXPECT_EQ(BuildErrorPage("404 Not Found"),
              "<html><head><title>404 Not Found</title></head><body bgcolor=\"white\"><center><h1>404 Not Found"
              "</h1></center><hr><center><i>Powered by 583v2/2.3.5</i></center></body></html>");
}

TEST(LogSafeText, EscapesControlBytesAndBrokenUtf8AndCutsLongTexts)
{
    const struct {
        std::string in;
        std::size_t max;
        std::string out;
    } cases[] = {
        {"/wclientdat/AB12/1.html", 256, "/wclientdat/AB12/1.html"},
        {"a\r\nb\tc\x7f", 256, "a\\x0D\\x0Ab\\x09c\\x7F"},
        {"\xE5\x9B\xBE/x", 256, "\xE5\x9B\xBE/x"}, // valid UTF-8 stays
        {"\xB9\xFA/\xC0", 256, "\\xB9\\xFA/\\xC0"}, // GBK or broken bytes are escaped
        {"abcdefghij", 4, "abcd..."},
        {"ab\xE5\x9B\xBE", 4, "ab..."}, // never cuts a character in two
    };
    for (const auto& tc : cases)
        EXPECT_EQ(LogSafeText(tc.in, tc.max), tc.out) << tc.in;
}

TEST(IndexThrottle, OneGrantPerKeyEveryFiveMinutes)
{
    TIndexThrottle throttle;
    const std::string a(32, 'a'), b(32, 'b');
    EXPECT_TRUE(throttle.TryGrant(a, 1'000));
    EXPECT_FALSE(throttle.TryGrant(a, 11'000)); // ten seconds later
    EXPECT_TRUE(throttle.TryGrant(b, 11'000)); // another key at once
    EXPECT_FALSE(throttle.TryGrant(a, 300'999)); // a denial keeps the first time
    EXPECT_TRUE(throttle.TryGrant(a, 301'000)); // five minutes after the grant
    EXPECT_FALSE(throttle.TryGrant(a, 301'001));
}

TEST(IndexThrottle, OldEntriesAreDroppedAndAFullTableForgetsItsOldestGrant)
{
    TIndexThrottle throttle(3);
    EXPECT_TRUE(throttle.TryGrant("k1", 0));
    EXPECT_TRUE(throttle.TryGrant("k2", 100'000));
    EXPECT_TRUE(throttle.TryGrant("k3", 200'000));
    // A first-time key is never refused because the table is full: the oldest grant (k1) goes.
    EXPECT_TRUE(throttle.TryGrant("k4", 250'000));
    EXPECT_EQ(throttle.Size(), 3u);
    EXPECT_FALSE(throttle.TryGrant("k2", 250'001)); // the live ones still count
    EXPECT_FALSE(throttle.TryGrant("k4", 250'002));
    EXPECT_TRUE(throttle.TryGrant("k9", 900'000)); // everything old is swept
    EXPECT_EQ(throttle.Size(), 1u);
}

TEST(IndexThrottle, AFloodOfKeysFromOneAddressLocksOutThatAddressOnly)
{
    TIndexThrottle throttle(8, 4);
    const std::string victim(32, 'v');
    EXPECT_TRUE(throttle.TryGrant(victim, 0, "10.0.0.2"));
    int granted = 0;
    for (int i = 0; i < 10'000; ++i)
        granted += throttle.TryGrant("junk" + std::to_string(i), 1 + i, "10.0.0.66") ? 1 : 0;
    EXPECT_EQ(granted, 4); // the flooding address got its share and no more
    EXPECT_LE(throttle.Size(), 8u);
    EXPECT_FALSE(throttle.TryGrant(victim, 20'000, "10.0.0.2")); // its grant was kept
    // Other addresses still get first-time keys at once.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(throttle.TryGrant("new" + std::to_string(i), 20'000, "10.0.1." + std::to_string(i)));
    EXPECT_EQ(throttle.Size(), 8u);
    // Once its grants are five minutes old, the flooding address is served again.
    EXPECT_TRUE(throttle.TryGrant("later", 400'000, "10.0.0.66"));
}

TEST(HttpCounters, SumsAcrossThreadsAndTakeResets)
{
    TShardedCounter counter;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&counter] {
            for (int i = 0; i < 1000; ++i)
                counter.Add(3);
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter.Read(), 24'000);
    EXPECT_EQ(counter.Take(), 24'000);
    EXPECT_EQ(counter.Read(), 0);
}

TEST(McBody, KeepsOwnedAndViewedPiecesInOrder)
{
    const std::string stored = "STORED";
    McBody body;
    body.AppendCopy("ab");
    body.AppendInto([](std::string& out) { out += "cd"; }); // joins the owned piece before it
    body.AppendView(stored);
    body.AppendCopy(std::string(1000, 'x')); // storage grows; offsets stay right
    body.AppendInto([](std::string&) {}); // adds nothing
    EXPECT_EQ(body.PieceCount(), 3u);
    EXPECT_EQ(body.Size(), 1010u);
    EXPECT_EQ(body.Flatten(), "abcdSTORED" + std::string(1000, 'x'));
    EXPECT_EQ(body.Piece(1).data(), stored.data()); // not copied
}

} // namespace
} // namespace microdepot
