// UiForge started as a user starts it, offscreen in a working folder: what it says about a folder
// it cannot make and about a settings file it cannot use. Without a display its message boxes are
// lines on standard error, "[caption] text".
#include "designer/editor/designer_constants.h"
#include "designer/editor/layout_file.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kProgram = fs::path(SUITE_BINARY_DIR) / "UiForge";
// Lines after which the start-up has nothing more to say: the designer window opened, or could not.
constexpr std::string_view kOpened = "UiForge: designer window open on";
constexpr std::string_view kNotOpened = "GUI界面文件读取失败";
constexpr int kNobody = 65534;

struct TRun {
    std::string output; // standard output and error
    bool finished = false; // the start-up got to the designer window
};

// Starts UiForge in `dir` and reads what it prints until the start-up has ended (or a deadline far
// beyond a start under the sanitizers), then ends it. `unprivileged`: as a user without rights to
// the folders of others, where this process has them all. `args` follow the program's name.
TRun RunUiForge(const fs::path& dir, bool unprivileged = false, std::vector<std::string> args = {})
{
    std::vector<char*> argv {const_cast<char*>(kProgram.c_str())};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    TRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(126);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        execv(argv[0], argv.data());
        const char failed[] = "exec failed\n";
        [[maybe_unused]] ssize_t n = write(2, failed, sizeof failed - 1);
        _exit(127);
    }
    close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (child > 0 && std::chrono::steady_clock::now() < deadline) {
        if (run.output.find(kOpened) != std::string::npos || run.output.find(kNotOpened) != std::string::npos) {
            // The rest of the line that says so.
            if (run.output.back() == '\n') {
                run.finished = true;
                break;
            }
        }
        pollfd p {out[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        run.output.append(buf, std::size_t(n));
    }
    close(out[0]);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return run;
}

class UiForgeStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
        dir = fixtures::FreshTempDir("uiforge-start");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// The layout's folder cannot be made: the message says which folder, why, and which layout file
// is therefore missing, not what writing into the missing folder then met.
TEST_F(UiForgeStartTest, AFolderInTheWayOfTheLayoutsIsNamedWithTheLayoutFile)
{
    fixtures::WriteBytes(dir / "NewUI", "a file, not a folder");
    const TRun run = RunUiForge(dir);
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_NE(run.output.find("[信息提示] 无法创建文件夹 " + (dir / "NewUI").string() +
                              "：路径中的一部分不是文件夹，界面文件 " + (dir / "NewUI" / "周年新界面.JUI").string() +
                              " 未能生成\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("临时文件"), std::string::npos) << run.output;
}

TEST_F(UiForgeStartTest, AFolderWithoutWriteRightsIsNamedWithTheReason)
{
    if (geteuid() == 0) {
        // Rights do not bind this process: the program runs as a user they bind, who must be
        // able to reach it where it was built.
        for (fs::path p = kProgram; p != p.root_path(); p = p.parent_path()) {
            struct stat st {};
            if (stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
                GTEST_SKIP() << "a user without rights cannot reach " << p;
        }
    }
    if (geteuid() != 0)
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const TRun run = RunUiForge(dir, true);
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_NE(run.output.find("[信息提示] 无法创建文件夹 " + (dir / "NewUI").string() + "：没有访问权限，界面文件 " +
                              (dir / "NewUI" / "周年新界面.JUI").string() + " 未能生成\n"),
              std::string::npos)
        << run.output;
}

// Started as the launcher maker starts it, with a resources folder and a brand switch: the layout
// it writes into a fresh folder is sealed with that brand's pass phrase.
TEST_F(UiForgeStartTest, TheLauncherMakersArgumentsAreTaken)
{
    const TRun run = RunUiForge(dir, false, {"Res9", "/RhoV2"});
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_NE(run.output.find(kOpened), std::string::npos) << run.output;
    const fs::path layout = dir / "NewUI" / "周年新界面.JUI";
    EXPECT_EQ(uiforge::ReadLayoutFile(layout, uiforge::kRhoGuiPassword).status, uiforge::LayoutReadStatus::Loaded);
    EXPECT_EQ(uiforge::ReadLayoutFile(layout, uiforge::kDefaultGuiPassword).status,
              uiforge::LayoutReadStatus::WrongMagicOrPassword);
}

// A resources folder whose name begins with "-", as the launcher maker passes it ("./" before it),
// is a folder and not an option: the designer starts.
TEST_F(UiForgeStartTest, AResourcesFolderBeginningWithADashIsTakenFromTheLauncherMaker)
{
    const TRun run = RunUiForge(dir, false, {"./-Res9", "/583V2"});
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_NE(run.output.find(kOpened), std::string::npos) << run.output;
}

// A GUI_Config.ini whose "[Setup" header lacks its "]" is read under that section: nothing is
// named as ignored, and the layout written into the fresh folder is sealed with the pass phrase
// the file gives.
TEST_F(UiForgeStartTest, AHeaderWithoutItsBracketIsReadAndNotReported)
{
    const std::string settings = "[Setup \r\nGUIPassword=Mine.QWX\r\n";
    fixtures::WriteBytes(dir / "GUI_Config.ini", settings);
    const TRun run = RunUiForge(dir);
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_NE(run.output.find(kOpened), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("无法识别"), std::string::npos) << run.output;
    const fs::path layout = dir / "NewUI" / "周年新界面.JUI";
    EXPECT_EQ(uiforge::ReadLayoutFile(layout, "Mine.QWX").status, uiforge::LayoutReadStatus::Loaded);
}

// A damaged GUI_Config.ini is named; the designer still starts, on the defaults or on what the
// file held that could be read.
TEST_F(UiForgeStartTest, ADamagedSettingsFileIsNamed)
{
    const fs::path ini = dir / "GUI_Config.ini";
    const struct {
        const char* what;
        std::function<void()> damage;
        std::string said;
    } cases[] = {
        {"a folder", [&] { fs::create_directories(ini); },
         "[提示信息] 无法读取 " + ini.string() + "：该位置是一个文件夹，已使用默认配置\n"},
        {"unreadable lines",
         [&] { fixtures::WriteBytes(ini, "[Setup]\r\n\x01\x02\x03\r\nResourcesDir=Res\r\nnot a key\r\n"); },
         "[提示信息] " + ini.string() + " 第 2、4 行无法识别，已忽略（共 2 行）\n"},
        {"a package name twice", [&] { fixtures::WriteBytes(ini, "[JPK_NewUI2]\r\nFileName=newui1.JPK\r\n"); },
         "[提示信息] 自定义NewUI2包名出现重复！（" + ini.string() + "）\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.damage();
        const TRun run = RunUiForge(dir);
        ASSERT_TRUE(run.finished) << run.output;
        EXPECT_NE(run.output.find(kOpened), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
}

} // namespace
