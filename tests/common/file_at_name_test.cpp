/*
 * Tests how a file name is classified before reading or saving, and how atomic saves treat links,
 * folders and other special files. LookAtName, ReadFileAtName and UnreadableNotSaved must agree on
 * each state under a size limit of 1024 bytes. SaveFileAtomic must then either write the name or
 * refuse with an error that contains the same reason. AtomicFileWriter and SaveFilesAtomic must
 * write through a link into its target's folder, keep the link and the target's mode, and leave no
 * temporary file behind, even after a pair save is killed at a given step and RemoveStaleSaveTemps
 * recovers it.
 */
#include "common/file_at_name.h"

#include "common/atomic_file.h"
#include "common/form_merge.h"
#include "common/paths.h"
#include "common/read_only_file.h"
#include "common/system_error_words.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/killed_save.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <sys/stat.h>

using namespace common;
namespace fs = std::filesystem;

// What each state of a name reads as, and whether a save may write it.
TEST(FileAtName, EveryStateOfANameReadsAndSavesAlike)
{
    const fs::path d = fixtures::FreshTempDir("file-at-name");
    fs::create_directory(d / "shared");
    fixtures::WriteBytes(d / "shared" / "list.txt", "10.0.0.1\r\n");
    // Each case builds one state at the same name; why is empty exactly for the cases that hold a
    // file or nothing.
    const struct {
        const char* what;
        void (*make)(const fs::path& dir, const fs::path& name);
        NameHolds holds;
        std::string why; // of an unusable name
        bool saves; // a save of the name goes through
    } cases[] = {
        {"missing", [](const fs::path&, const fs::path&) {}, NameHolds::Nothing, "", true},
        {"regular", [](const fs::path&, const fs::path& n) { fixtures::WriteBytes(n, "a=1\n"); }, NameHolds::File, "",
         true},
        {"empty", [](const fs::path&, const fs::path& n) { fixtures::WriteBytes(n, ""); }, NameHolds::File, "", true},
        {"folder", [](const fs::path&, const fs::path& n) { fs::create_directory(n); }, NameHolds::Unusable,
         SystemErrorWords(EISDIR), false},
        {"fifo", [](const fs::path&, const fs::path& n) { mkfifo(n.c_str(), 0600); }, NameHolds::Unusable,
         std::string(kNotARegularFile), false},
        {"over the limit",
         [](const fs::path&, const fs::path& n) {
             fixtures::WriteBytes(n, "");
             // At 1025 bytes, one over the limit passed below, the file is unusable for reading,
             // yet a save still replaces it.
             fs::resize_file(n, 1025);
         },
         NameHolds::Unusable, SystemErrorWords(EFBIG), true},
        {"dangling link", [](const fs::path& dir, const fs::path& n) { fs::create_symlink(dir / "gone.txt", n); },
         NameHolds::Unusable, std::string(kDanglingLink), false},
        {"dangling relative link, two steps",
         [](const fs::path& dir, const fs::path& n) {
             // A relative chain through hop to a file that does not exist must still be seen as
             // dangling.
             fs::create_symlink("gone.txt", dir / "hop");
             fs::create_symlink("hop", n);
         },
         NameHolds::Unusable, std::string(kDanglingLink), false},
        {"link to a regular file", [](const fs::path&, const fs::path& n) { fs::create_symlink("shared/list.txt", n); },
         NameHolds::File, "", true},
        {"link to a folder", [](const fs::path&, const fs::path& n) { fs::create_symlink("shared", n); },
         NameHolds::Unusable, SystemErrorWords(EISDIR), false},
        {"link loop", [](const fs::path&, const fs::path& n) { fs::create_symlink(n.filename(), n); },
         NameHolds::Unusable, SystemErrorWords(ELOOP), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path name = d / "Config.ini";
        c.make(d, name);
        const FileAtName at = LookAtName(name, 1024);
        EXPECT_EQ(at.Holds, c.holds);
        EXPECT_EQ(at.Why, c.why);
        const FileRead read = ReadFileAtName(name, 1024);
        EXPECT_EQ(read.Holds, c.holds);
        EXPECT_EQ(read.Why, c.why);
        // The older helpers answer alike: an unusable name is never "no file".
        EXPECT_EQ(UnreadableNotSaved(name, 1024).has_value(), c.holds == NameHolds::Unusable);

        const fs::file_type before = fs::symlink_status(name).type();
        std::string error;
        EXPECT_EQ(SaveFileAtomic(name, "saved\n", FileAccess::Normal, &error), c.saves) << error;
        if (!c.saves) {
            // The error of a refused save must contain the reason the lookup gave.
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
            EXPECT_EQ(fs::symlink_status(name).type(), before); // a link stays a link, a folder a folder
        } else {
            EXPECT_EQ(ReadWholeFile(name), "saved\n");
            // A missing name becomes a regular file; every other saved case keeps its type, so the
            // link to shared/list.txt is still a link.
            EXPECT_EQ(fs::symlink_status(name).type(), c.holds == NameHolds::Nothing ? fs::file_type::regular : before);
        }
        // Every case reuses the same name, so the name and the link chain are cleared with an
        // error code, which ignores entries that some cases never made.
        std::error_code ec;
        fs::remove(name, ec);
        fs::remove(d / "hop", ec);
        fs::remove(d / "gone.txt", ec);
    }
    // The shared file got the save through its link; no temporary file stayed anywhere.
    EXPECT_EQ(ReadWholeFile(d / "shared" / "list.txt"), "saved\n");
    EXPECT_EQ(fixtures::NamesIn(d), (std::set<std::string> {"shared"}));
    EXPECT_EQ(fixtures::NamesIn(d / "shared"), (std::set<std::string> {"list.txt"}));
    fs::remove_all(d);
}

TEST(FileAtName, ASaveThroughALinkKeepsTheLinkAndTheTargetsMode)
{
    const fs::path d = fixtures::FreshTempDir("save-through-link");
    fs::create_directories(d / "share");
    fs::create_directories(d / "app");
    fixtures::WriteBytes(d / "share" / "BlockIPList.txt", "10.0.0.1\n");
    fs::permissions(d / "share" / "BlockIPList.txt", fs::perms(0640));
    fs::create_symlink(d / "share" / "BlockIPList.txt", d / "app" / "BlockIPList.txt");

    AtomicFileWriter writer(d / "app" / "BlockIPList.txt");
    ASSERT_TRUE(writer.Ok()) << writer.Error();
    // The temporary file is made in the target's folder, so the commit's rename replaces the
    // shared file and not the link.
    EXPECT_EQ(writer.TempPath().parent_path(), d / "share");
    ASSERT_TRUE(writer.Write("10.0.0.1\n10.0.0.2\n") && writer.Commit());
    EXPECT_TRUE(fs::is_symlink(d / "app" / "BlockIPList.txt"));
    EXPECT_EQ(ReadWholeFile(d / "share" / "BlockIPList.txt"), "10.0.0.1\n10.0.0.2\n");
    // The target's 0640 mode must survive the replacement.
    EXPECT_EQ(fs::status(d / "share" / "BlockIPList.txt").permissions() & fs::perms::all, fs::perms(0640));

    // A writer at a link to nothing refuses at once and leaves the link.
    fs::remove(d / "share" / "BlockIPList.txt");
    AtomicFileWriter dangling(d / "app" / "BlockIPList.txt");
    EXPECT_FALSE(dangling.Ok());
    EXPECT_NE(dangling.Error().find(kDanglingLink), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(d / "app" / "BlockIPList.txt"));
    // The refused writer must have made no temporary file in the share folder.
    EXPECT_EQ(fixtures::NamesIn(d / "share"), std::set<std::string> {});
    fs::remove_all(d);
}

// A pair saved together where one name links to another folder: both are written, the link
// stays, and a save killed between the renames is completed whole by the next reader.
TEST(FileAtName, APairThroughALinkIsSavedAndCompletedWhole)
{
    // Each case kills a second save of the pair after a step, and for the rename step after a
    // count of renames; newPair says whether recovery must end at the new contents or the old.
    const struct {
        SaveStep step;
        std::size_t renamed;
        bool newPair;
    } cases[] = {
        {SaveStep::TempsWritten, 0, false},
        {SaveStep::JournalWritten, 0, true},
        {SaveStep::Renamed, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step) * 10 + static_cast<int>(c.renamed));
        const fs::path d = fixtures::FreshTempDir("pair-through-link");
        fs::create_directories(d / "app");
        fs::create_directories(d / "share");
        const fs::path list = d / "app" / "GameList.txt", settings = d / "app" / "GameSettings.txt";
        fixtures::WriteBytes(d / "share" / "settings.txt", "old settings");
        fs::create_symlink("../share/settings.txt", settings);
        // The first save creates the list and writes the settings through the relative link into
        // share.
        ASSERT_TRUE(SaveFilesAtomic({{list, "old list"}, {settings, "old settings"}}));
        ASSERT_TRUE(fixtures::KillSaveAt({{list, "new list"}, {settings, "new settings"}}, c.step, c.renamed));

        // Recovery is called first with the linked name, and the checks that follow already expect
        // both files to form one consistent pair.
        RemoveStaleSaveTemps(settings);
        EXPECT_EQ(ReadWholeFile(list), c.newPair ? "new list" : "old list");
        EXPECT_EQ(ReadWholeFile(settings), c.newPair ? "new settings" : "old settings");
        RemoveStaleSaveTemps(list);
        // After recovery through both names, no leftover file of the killed save may remain in
        // either folder.
        EXPECT_EQ(fixtures::NamesIn(d / "app"), (std::set<std::string> {"GameList.txt", "GameSettings.txt"}));
        EXPECT_EQ(fixtures::NamesIn(d / "share"), (std::set<std::string> {"settings.txt"}));
        EXPECT_TRUE(fs::is_symlink(settings));

        // A later save must still work and again write through the link.
        ASSERT_TRUE(SaveFilesAtomic({{list, "third list"}, {settings, "third settings"}}));
        EXPECT_EQ(ReadWholeFile(d / "share" / "settings.txt"), "third settings");
        EXPECT_TRUE(fs::is_symlink(settings));
        EXPECT_EQ(fixtures::NamesIn(d / "app"), (std::set<std::string> {"GameList.txt", "GameSettings.txt"}));
        fs::remove_all(d);
    }
}
