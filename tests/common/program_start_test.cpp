// The start-up helpers every program's main uses before it builds anything.
#include "common/program_start.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace common {
namespace {

TEST(OwnExecutable, IsTheRealFileReadOnceAndKept)
{
    const TOwnExecutable& self = OwnExecutable();
    ASSERT_FALSE(self.Path.empty()) << self.Error;
    EXPECT_TRUE(self.Path.is_absolute());
    EXPECT_TRUE(std::filesystem::is_regular_file(self.Path));
    EXPECT_EQ(self.Path.filename(), "common_tests");
    EXPECT_EQ(&OwnExecutable(), &self);
}

// Sets (or unsets) an environment variable for the length of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UseOffscreenWithoutDisplay, OnlyWithoutADisplayAndOnlyWhenNoPlatformIsNamed)
{
    struct Case {
        const char* display;
        const char* wayland;
        const char* platform;
        bool headless;
        const char* platformAfter;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, true, "offscreen"},  {"", "", nullptr, true, "offscreen"},
        {nullptr, nullptr, "xcb", true, "xcb"},          {":0", nullptr, nullptr, false, nullptr},
        {nullptr, "wayland-0", nullptr, false, nullptr}, {":0", nullptr, "offscreen", false, "offscreen"},
        {nullptr, nullptr, "", true, "offscreen"},
    };
    for (const Case& c : cases) {
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        ScopedEnv platform("QT_QPA_PLATFORM", c.platform);
        EXPECT_EQ(UseOffscreenWithoutDisplay(), c.headless) << (c.display ? c.display : "-");
        const char* after = std::getenv("QT_QPA_PLATFORM");
        EXPECT_EQ(after ? std::string(after) : std::string("(unset)"),
                  c.platformAfter ? std::string(c.platformAfter) : std::string("(unset)"));
    }
}

} // namespace
} // namespace common
