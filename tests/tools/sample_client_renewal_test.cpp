// The sample client folder as ./run.sh and ./run.sh UiForge prepare it (the same shell functions
// run.sh calls): written whole only where there is no folder yet; a make-sample-client newer than
// the folder renews the designer's pictures and keeps what the operator saved there through
// MicroDepot's window.
#include "common/paths.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kTool = fs::path(SUITE_BINARY_DIR) / "tools" / "make-sample-client";

// Runs one of run.sh's preparations of the sample folder (`function` of scripts/sample-client.bash)
// on `dir`; its exit status.
int Prepare(const char* function, const fs::path& dir)
{
    const std::string command = "bash -c 'set -euo pipefail; source \"$1/scripts/sample-client.bash\" && " +
                                std::string(function) + " \"$2\" \"$3\"' _ '" + std::string(SUITE_SOURCE_DIR) + "' '" +
                                kTool.string() + "' '" + dir.string() + "' >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The preparation for ./run.sh UiForge.
int PrepareForDesigner(const fs::path& dir)
{
    return Prepare("sample_client_for_designer", dir);
}

std::string Bytes(const fs::path& file)
{
    return common::ReadWholeFile(file).value_or("<unreadable>");
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(SampleClientForDesigner, ANewerToolRenewsThePicturesAndKeepsWhatTheOperatorSaved)
{
    ASSERT_TRUE(fs::exists(kTool)) << kTool;
    const fs::path reference = fixtures::FreshTempDir("sample-reference");
    ASSERT_EQ(std::system(("'" + kTool.string() + "' '" + reference.string() + "' >/dev/null").c_str()), 0);

    // A fresh folder is written whole.
    const fs::path dir = fixtures::FreshTempDir("sample-renewal");
    ASSERT_EQ(PrepareForDesigner(dir), 0);
    for (const char* file : {"Config.ini", "WzlList.txt", "Data/NewUI.jpk", "Data/NewopUI.jpk", "UiForge/JpkList.txt"})
        EXPECT_TRUE(fs::is_regular_file(dir / file)) << file;

    // What MicroDepot's window saves: its settings, the resource lists, the block lists.
    std::map<std::string, std::string> saved = {
        {"Config.ini", Replaced(Bytes(dir / "Config.ini"), "Port=8800", "Port=8899")},
        {"WzlList.txt", Bytes(dir / "WzlList.txt").substr(0, Bytes(dir / "WzlList.txt").find("\r\n") + 2)},
        {"BlockIPList.txt", "10.0.0.7\r\n"},
    };
    for (const auto& [file, bytes] : saved)
        fixtures::WriteBytes(dir / file, bytes);

    // Pictures of an older tool, one of them mapped as MicroDepot maps the libraries it serves.
    const std::string stale = "an older tool's library";
    const char* libraries[] = {"Data/Prguse.wzl", "Data/Prguse.wzx",    "Data/NewopUI.jpk",
                               "Data/NewUI3.jpk", "Data/UI_Common.wzl", "Data/UI_Common.wzx"};
    for (const char* file : libraries)
        fixtures::WriteBytes(dir / file, stale);
    const int fd = ::open((dir / "Data/Prguse.wzl").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    void* mapped = ::mmap(nullptr, stale.size(), PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    ASSERT_NE(mapped, MAP_FAILED);

    // The tool rebuilt after the folder was written.
    const fs::path stamp = dir / "UiForge/GUI_Config.ini";
    fs::last_write_time(stamp, fs::last_write_time(kTool) - std::chrono::hours(1));
    ASSERT_EQ(PrepareForDesigner(dir), 0);

    for (const auto& [file, bytes] : saved)
        EXPECT_EQ(Bytes(dir / file), bytes) << file << " was not kept";
    for (const char* file : libraries)
        EXPECT_TRUE(Bytes(dir / file) == Bytes(reference / file)) << file << " was not renewed";
    EXPECT_EQ(std::string(static_cast<const char*>(mapped), stale.size()), stale)
        << "a library being read was rewritten in place, not replaced";
    ::munmap(mapped, stale.size());
    EXPECT_FALSE(fs::last_write_time(kTool) > fs::last_write_time(stamp)) << "the next start would renew again";

    // A tool no newer than the folder writes nothing.
    fixtures::WriteBytes(dir / "Data/NewopUI.jpk", stale);
    ASSERT_EQ(PrepareForDesigner(dir), 0);
    EXPECT_EQ(Bytes(dir / "Data/NewopUI.jpk"), stale);

    fs::remove_all(dir);
    fs::remove_all(reference);
}

// A folder without Config.ini is a set-up MicroDepot runs with (its defaults, a log line), not a
// missing folder: neither start writes the folder again, and lines the operator added stay.
TEST(SampleClient, AFolderWithoutConfigIniKeepsTheOperatorsLists)
{
    ASSERT_TRUE(fs::exists(kTool)) << kTool;
    const struct {
        const char* function;
        bool emptyFolder; // else no folder at all
    } starts[] = {{"sample_client_for_microdepot", false}, {"sample_client_for_designer", true}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.function);
        const fs::path top = fixtures::FreshTempDir("sample-no-config");
        const fs::path dir = top / "sample-client";
        if (start.emptyFolder)
            fs::create_directory(dir);
        // The whole folder where there is none yet.
        ASSERT_EQ(Prepare(start.function, dir), 0);
        for (const char* file : {"Config.ini", "WzlList.txt", "MapList.txt", "UiForge/GUI_Config.ini"})
            EXPECT_TRUE(fs::is_regular_file(dir / file)) << file;

        fs::remove(dir / "Config.ini");
        const std::map<std::string, std::string> edited = {
            {"WzlList.txt", Bytes(dir / "WzlList.txt") + "D:\\Client\\Data\\Added.wzl\r\n"},
            {"MapList.txt", Bytes(dir / "MapList.txt") + "D:\\Client\\Map\\9.map\r\n"},
        };
        for (const auto& [file, bytes] : edited)
            fixtures::WriteBytes(dir / file, bytes);

        ASSERT_EQ(Prepare(start.function, dir), 0);
        for (const auto& [file, bytes] : edited)
            EXPECT_EQ(Bytes(dir / file), bytes) << file << " was written again";
        EXPECT_FALSE(fs::exists(dir / "Config.ini")) << "the folder was written again";
        fs::remove_all(top);
    }
}

} // namespace
