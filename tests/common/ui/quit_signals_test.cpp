// SIGINT and SIGTERM reach the event loop as a call, through the real signal path.
#include "common/ui/program_start.h"

#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

namespace common {
namespace {

TEST(QuitSignals, EachSignalRunsTheCallOnTheLoopAndTheOldHandlersComeBack)
{
    static volatile std::sig_atomic_t before = 0;
    auto* previous = std::signal(SIGTERM, [](int) { before = 1; });
    {
        int calls = 0;
        TQuitSignals quit([&] { ++calls; });
        EXPECT_THROW(TQuitSignals second([] {}), std::logic_error);

        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_EQ(calls, 0); // not from inside the handler
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 10000));
        ASSERT_EQ(std::raise(SIGINT), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 2; }, 10000));
        EXPECT_EQ(before, 0);
    }
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(before, 1);
    std::signal(SIGTERM, previous);
}

} // namespace
} // namespace common
