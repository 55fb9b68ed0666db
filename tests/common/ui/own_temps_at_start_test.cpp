// Each of the four programs started as an operator starts it, in a folder that holds what killed
// saves of its own files left (temporary files made by the real save code) beside files that only
// look alike: an operator's copies in the same form, temporary files of files the program never
// writes, a folder and a symbolic link under such names, and a live save of a second instance (its
// lock held). The start removes the program's own leftovers and nothing else.
#include "common/atomic_file.h"
#include "common/paths.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/program_run.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Far beyond what a start needs under the sanitizers.
constexpr std::chrono::seconds kLimit(120);

// A port on every address that another program holds while it lives: MicroDepot configured with it
// starts, finds no free port and ends by itself.
class HeldPort {
public:
    HeldPort()
    {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        socklen_t len = sizeof a;
        if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd_, 1) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~HeldPort()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

struct Folder {
    fs::path dir;
    std::vector<fs::path> stale; // the program's own leftovers
    std::vector<fs::path> kept; // files that stay, each holding "kept"
    std::vector<fs::path> untouched; // a folder and a symbolic link
    int holder = -1; // the live save's lock

    // A temporary file as a killed save of `file` leaves it.
    void Stale(const fs::path& file) { stale.push_back(common::LeaveSaveTempForTest(dir / file, "stale")); }
    void Kept(const fs::path& name)
    {
        fixtures::WriteBytes(dir / name, "kept");
        kept.push_back(dir / name);
    }
    // A temporary file of a save of `file`, which is not this program's.
    void KeptTempOf(const fs::path& file) { kept.push_back(common::LeaveSaveTempForTest(dir / file, "kept")); }
    // Under the name of a temporary file of `file`: a folder, a symbolic link, a save still running.
    void Untouchable(const fs::path& file)
    {
        const fs::path folder = common::LeaveSaveTempForTest(dir / file, "");
        fs::remove(folder);
        fs::create_directory(folder);
        const fs::path link = common::LeaveSaveTempForTest(dir / file, "");
        fs::remove(link);
        fs::create_symlink(dir / "no-such-file", link);
        untouched = {folder, link};
        const fs::path live = common::LeaveSaveTempForTest(dir / file, "kept");
        kept.push_back(live);
        holder = open(live.c_str(), O_RDONLY | O_CLOEXEC);
        if (holder >= 0 && flock(holder, LOCK_EX | LOCK_NB) != 0) {
            close(holder);
            holder = -1;
        }
    }
    // The look-alikes an operator keeps in any of the folders.
    void OperatorCopies(const fs::path& sub = {})
    {
        for (const char* name : {".notes.save-123456", ".Config.ini.save-backup", ".GameList.txt.save-mycopy"})
            Kept(sub / name);
    }
};

TEST(ProgramStart, EachProgramClearsUpOnlyWhatItsOwnKilledSavesLeft)
{
    HeldPort port;
    ASSERT_NE(port.Port(), 0);
    const struct Case {
        const char* program;
        std::function<void(Folder&)> setUp;
    } cases[] = {
        {"LaunchSmith",
         [](Folder& f) {
             // The list file and the skin are the ones Config.ini names.
             fixtures::WriteBytes(f.dir / "Config.ini", "[Setup]\r\nJSkin=My.JSkin\r\nUpdateBaseUrl=http://127.0.0.1:1"
                                                        "\r\n[PlainSetup]\r\nGameListUrl1=http://127.0.0.1:1/"
                                                        "lists/MyServers.txt\r\n");
             for (const char* own : {"Config.ini", "MyServers.txt", "My.JSkin", "Opt.txt", "JpkList.txt",
                                     "NewopUI-20261201101010.Jpk", "UiForge", "version.dat", "patch.zip"})
                 f.Stale(own);
             f.OperatorCopies();
             f.KeptTempOf("notes.txt");
             f.KeptTempOf("Other.JSkin");
             f.Untouchable("Config.ini");
         }},
        {"LaunchSmithCocos",
         [](Folder& f) {
             fixtures::WriteBytes(f.dir / "Config.ini", "[Setup]\r\nJSkin=My.JSkin\r\nUpdateBaseUrl=http://127.0.0.1:1"
                                                        "\r\n");
             for (const char* own : {"Config.ini", "GameSettings.txt", "GameList.txt", "My.JSkin", "Login.ico"})
                 f.Stale(own);
             f.OperatorCopies();
             f.KeptTempOf("notes.txt");
             f.KeptTempOf("UiForge"); // LaunchSmith's designer: this edition downloads none
             f.KeptTempOf("NewopUI-20261201101010.Jpk");
             f.Untouchable("GameSettings.txt");
         }},
        {"MicroDepot",
         [&port](Folder& f) {
             fixtures::WriteBytes(f.dir / "Config.ini", "[Setup]\r\nPort=" + std::to_string(port.Port()) +
                                                            "\r\nSearchDir=" + f.dir.string() + "\r\n");
             for (const char* list : {"JpkList.txt", "WzlList.txt", "MapList.txt", "WavList.txt"})
                 fixtures::WriteBytes(f.dir / list, "");
             // A killed "保存设置": owner-only, with the micro-client password.
             f.stale.push_back(common::LeaveSaveTempForTest(f.dir / "Config.ini", "[Setup]\r\nWClientPass=s3cret\r\n"));
             fs::permissions(f.stale.back(), fs::perms::owner_read | fs::perms::owner_write);
             f.Stale("BlockIPList.txt");
             f.Stale("BlockIPAreaList.txt");
             f.OperatorCopies();
             f.KeptTempOf("GameList.txt"); // LaunchSmith's list
             f.KeptTempOf("JpkList.txt"); // read here, never written
             f.Untouchable("Config.ini");
         }},
        {"UiForge",
         [](Folder& f) {
             f.Stale("GUI_Config.ini");
             f.Stale("NewUI/周年新界面.JUI");
             f.Stale("NewUI/复古经典版.JUI");
             f.OperatorCopies();
             f.OperatorCopies("NewUI");
             f.Kept("NewUI/.周年新界面.JUI.save-backup");
             f.KeptTempOf("NewUI/其他.JUI");
             f.KeptTempOf("Config.ini");
             f.Untouchable("NewUI/周年新界面.JUI");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const fs::path program = fs::path(SUITE_BINARY_DIR) / c.program;
        ASSERT_TRUE(fs::exists(program));
        Folder f;
        f.dir = fixtures::FreshTempDir(std::string("own-temps-") + c.program);
        fs::create_directory(f.dir / "NewUI");
        c.setUp(f);
        for (const fs::path& p : f.stale)
            ASSERT_TRUE(fs::is_regular_file(p)) << p;
        ASSERT_GE(f.holder, 0);

        auto staleGone = [&f] {
            for (const fs::path& p : f.stale)
                if (fs::exists(fs::symlink_status(p)))
                    return false;
            return true;
        };
        const fixtures::TProgramRun run = fixtures::RunProgram(program, {}, f.dir, kLimit, staleGone);
        close(f.holder);
        EXPECT_TRUE(run.ended) << run.out << run.err;
        for (const fs::path& p : f.stale)
            EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << p;
        for (const fs::path& p : f.kept)
            EXPECT_EQ(common::ReadWholeFile(p).value_or("(gone)"), "kept") << p;
        ASSERT_EQ(f.untouched.size(), 2u);
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(f.untouched[0]))) << f.untouched[0];
        EXPECT_TRUE(fs::is_symlink(f.untouched[1])) << f.untouched[1];
        fs::remove_all(f.dir);
    }
}

} // namespace
