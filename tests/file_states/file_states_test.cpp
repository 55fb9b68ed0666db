// The table of states a file at an operator's file name can be in, run against every writer of the
// list: only a name with nothing at it is written without reading first; what cannot be read is
// refused with its reason and left as it is; a link stays a link and its file gets the save; a
// change made by hand since the program read the file is kept or asked about.
#include "operator_file_writers.h"

#include "common/file_at_name.h"
#include "common/paths.h"
#include "common/read_only_file.h"
#include "common/system_error_words.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace file_states {

std::vector<Writer>& Writers()
{
    static std::vector<Writer> writers;
    return writers;
}

namespace {

// Larger than any file the programs read (a sparse file: nothing is written to the disk).
constexpr std::uintmax_t kOverEveryLimit = std::uintmax_t(1) << 30;

enum class State {
    Missing,
    Regular,
    Folder,
    Fifo,
    OverTheLimit,
    DanglingLink,
    LinkToFile,
    LinkToFolder,
    EditedByHand,
    ReplacedByRename,
    DeletedSinceRead,
};

const char* StateName(State s)
{
    switch (s) {
    case State::Missing: return "Missing";
    case State::Regular: return "Regular";
    case State::Folder: return "Folder";
    case State::Fifo: return "Fifo";
    case State::OverTheLimit: return "OverTheLimit";
    case State::DanglingLink: return "DanglingLink";
    case State::LinkToFile: return "LinkToFile";
    case State::LinkToFolder: return "LinkToFolder";
    case State::EditedByHand: return "EditedByHand";
    case State::ReplacedByRename: return "ReplacedByRename";
    case State::DeletedSinceRead: return "DeletedSinceRead";
    }
    return "?";
}

// Why the program must refuse a name in this state, in the operator's words; empty where it saves.
std::string RefusalWhy(State s)
{
    switch (s) {
    case State::Folder:
    case State::LinkToFolder: return common::SystemErrorWords(EISDIR);
    case State::Fifo: return std::string(common::kNotARegularFile);
    case State::OverTheLimit: return common::SystemErrorWords(EFBIG);
    case State::DanglingLink: return std::string(common::kDanglingLink);
    default: return {};
    }
}

struct NameSnapshot {
    fs::file_type type = fs::file_type::none;
    fs::path linkTarget;
    std::uintmax_t size = 0;
    std::set<std::string> inFolder;
};

NameSnapshot Snapshot(const fs::path& name)
{
    NameSnapshot s;
    std::error_code ec;
    s.type = fs::symlink_status(name, ec).type();
    if (s.type == fs::file_type::symlink)
        s.linkTarget = fs::read_symlink(name, ec);
    else if (s.type == fs::file_type::regular)
        s.size = fs::file_size(name, ec);
    else if (s.type == fs::file_type::directory)
        for (const auto& e : fs::directory_iterator(name, ec))
            s.inFolder.insert(e.path().filename().string());
    return s;
}

std::string Read(const fs::path& path)
{
    return common::ReadWholeFile(path, std::uintmax_t(64) << 20).value_or("<unreadable>");
}

using Case = std::tuple<std::size_t, State>;

class FileStates : public ::testing::TestWithParam<Case> {};

TEST_P(FileStates, ASaveMeetsTheFileAtItsName)
{
    const auto [index, state] = GetParam();
    const Writer& w = Writers().at(index);
    SCOPED_TRACE(w.Name + " / " + w.FileName + " / " + StateName(state));
    const fs::path dir = fixtures::FreshTempDir("file-states");
    const fs::path name = dir / w.FileName;
    const fs::path shared = dir / "share" / ("shared-" + name.filename().string());
    fs::create_directories(name.parent_path());
    fs::create_directories(shared.parent_path());

    switch (state) {
    case State::Missing: break;
    case State::Regular:
    case State::EditedByHand:
    case State::ReplacedByRename:
    case State::DeletedSinceRead: fixtures::WriteBytes(name, w.Sample); break;
    case State::Folder:
        fs::create_directory(name);
        fixtures::WriteBytes(name / "kept.txt", "x");
        break;
    case State::Fifo: ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); break;
    case State::OverTheLimit:
        fixtures::WriteBytes(name, w.Sample);
        fs::resize_file(name, kOverEveryLimit);
        break;
    case State::DanglingLink: fs::create_symlink(shared, name); break;
    case State::LinkToFile:
        fixtures::WriteBytes(shared, w.Sample);
        fs::create_symlink(shared, name);
        break;
    case State::LinkToFolder:
        fs::create_directory(shared);
        fs::create_symlink(shared, name);
        break;
    }

    std::unique_ptr<Session> session = w.Open(dir);
    ASSERT_TRUE(session);
    session->Edit();

    std::string handEdited;
    if (state == State::EditedByHand || state == State::ReplacedByRename) {
        handEdited = w.EditByHand(Read(name));
        ASSERT_NE(handEdited, Read(name));
        if (state == State::EditedByHand) {
            fixtures::WriteBytes(name, handEdited); // in place, as an editor that keeps the file does
        } else {
            fixtures::WriteBytes(dir / "edit.tmp", handEdited);
            fs::rename(dir / "edit.tmp", name);
        }
    } else if (state == State::DeletedSinceRead) {
        fs::remove(name);
    }
    const NameSnapshot before = Snapshot(name);

    const Outcome out = session->Save();
    session.reset();

    const std::string why = RefusalWhy(state);
    if (!why.empty()) {
        EXPECT_FALSE(out.Saved);
        EXPECT_NE(out.Said.find(why), std::string::npos) << "told: " << out.Said;
        const NameSnapshot after = Snapshot(name);
        EXPECT_EQ(after.type, before.type);
        EXPECT_EQ(after.linkTarget, before.linkTarget);
        EXPECT_EQ(after.size, before.size);
        EXPECT_EQ(after.inFolder, before.inFolder);
        if (state == State::DanglingLink) {
            EXPECT_FALSE(fs::exists(shared));
        }
        return;
    }
    if (state == State::Missing && !w.CreatesMissing) {
        EXPECT_FALSE(out.Saved);
        EXPECT_FALSE(out.Said.empty());
        EXPECT_EQ(fs::symlink_status(name).type(), fs::file_type::not_found);
        return;
    }
    if ((state == State::EditedByHand || state == State::ReplacedByRename) && out.Asked) {
        EXPECT_FALSE(out.Saved);
        EXPECT_EQ(Read(name), handEdited);
        return;
    }
    EXPECT_TRUE(out.Saved) << "told: " << out.Said;
    EXPECT_FALSE(out.Asked);
    if (state == State::LinkToFile) {
        EXPECT_TRUE(fs::is_symlink(name));
        EXPECT_EQ(fs::read_symlink(name), shared);
        EXPECT_TRUE(w.HoldsEdit(Read(shared))) << Read(shared);
    } else {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << StateName(state);
        EXPECT_TRUE(w.HoldsEdit(Read(name))) << Read(name);
    }
    if (state == State::EditedByHand || state == State::ReplacedByRename) {
        EXPECT_TRUE(w.HoldsHandEdit(Read(name))) << Read(name);
    }
    fs::remove_all(dir);
}

constexpr State kStates[] = {State::Missing,      State::Regular,          State::Folder,          State::Fifo,
                             State::OverTheLimit, State::DanglingLink,     State::LinkToFile,      State::LinkToFolder,
                             State::EditedByHand, State::ReplacedByRename, State::DeletedSinceRead};

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (std::size_t i = 0; i < Writers().size(); ++i)
        for (State s : kStates)
            cases.emplace_back(i, s);
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    const auto [index, state] = info.param;
    return "Writer" + std::to_string(index) + "_" + StateName(state);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FileStates, ::testing::ValuesIn(AllCases()), CaseName);

// The list holds a writer of every file the operator owns, so that none is left out of the table.
TEST(FileStatesList, EveryOperatorFileHasItsWriters)
{
    std::set<std::string> files;
    std::set<std::string> names;
    for (const Writer& w : Writers()) {
        files.insert(fs::path(w.FileName).filename().string());
        EXPECT_TRUE(names.insert(w.Name).second) << "twice: " << w.Name;
    }
    for (const char* file :
         {"Config.ini", "GameList.txt", "WzlList.txt", "MapList.txt", "WavList.txt", "GameSettings.txt", "Opt.txt",
          "GUI_Config.ini", "周年新界面.JUI", "BlockIPList.txt", "BlockIPAreaList.txt"})
        EXPECT_TRUE(files.count(file)) << file;
}

} // namespace
} // namespace file_states
