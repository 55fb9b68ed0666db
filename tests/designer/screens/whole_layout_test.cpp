// Every screen of the game client's interface together in one layout manager, as the designer
// builds them: the set of screens, a layout file written from all of them, read back and written
// again, and the record names it holds.
#include "designer/editor/gui_manager.h"
#include "designer/editor/layout_file.h"
#include "designer/screens/all_screens.h"
#include "tests/designer/screens/screen_manifest.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace uiforge {
namespace {

const std::set<std::string> kScreenClasses = {"TLoginScene_13_800",
                                              "TLoginScene_13_1024",
                                              "TSelChrScene_13_800",
                                              "TSelChrScene_13_1024",
                                              "TBottomDlg",
                                              "TDBagDlg",
                                              "TDStateDlg",
                                              "TDUserStateEx",
                                              "TDMsgDlg",
                                              "TDGroup",
                                              "TDFriend",
                                              "TDPrivateChat",
                                              "TDRank",
                                              "TDDeal",
                                              "TDStall",
                                              "TDUserStall",
                                              "TDShop_TE",
                                              "TDMerchant",
                                              "TDSell",
                                              "TDMerMenu",
                                              "TDGuildCreate_TE",
                                              "TDGuildSetRank_TE",
                                              "TDGuildJoin_TE",
                                              "TDGuildDlg_TE",
                                              "TDGuildWar_TE",
                                              "TDGuildAlliance_TE",
                                              "TDGuildAllianceApply_TE",
                                              "TDStorage",
                                              "TDPaiMai",
                                              "TDAbility",
                                              "TDItemTips",
                                              "TDHeroLogo",
                                              "TDHeroState",
                                              "TDUHeroState",
                                              "TDHBagDlg",
                                              "TDSocial",
                                              "TDGameConfig"};

class WholeLayoutTest : public ::testing::Test {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override
    {
        WinManager.SetScreenSize(1024, 768);
        RegisterAllScreens(registry);
        dir = fixtures::FreshTempDir("whole_layout");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    TScreenRegistry registry;
    std::filesystem::path dir;
};

// The Names of a screen's manifest, in order.
std::vector<std::string> ManifestNames(const std::string& screenClass)
{
    std::vector<std::string> names;
    for (const std::string& line : manifest::ReadManifest(screenClass)) {
        std::string name = line.substr(0, line.find('|'));
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        names.push_back(name);
    }
    return names;
}

TEST_F(WholeLayoutTest, EveryScreenIsRegisteredOnce)
{
    std::set<std::string> names;
    for (const TScreenEntry& e : registry.Entries())
        names.insert(e.ClassName);
    EXPECT_EQ(registry.Entries().size(), kScreenClasses.size());
    EXPECT_EQ(names, kScreenClasses);
}

// Each screen, built alone, registers one default record per control of its table, beside the
// ten grouping windows that every build makes.
TEST_F(WholeLayoutTest, RecordsPerScreenMatchTheirTables)
{
    for (const TScreenEntry& entry : registry.Entries()) {
        SCOPED_TRACE(entry.ClassName);
        TScreenRegistry one;
        one.Add(entry);
        TGuiManager m(one, &WinManager);
        m.SetupBackground();
        m.BuildAllScreens();
        constexpr std::size_t kGroupingWindows = 10;
        const std::vector<std::string> expected = ManifestNames(entry.ClassName);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(m.DefaultRecords().Size(), expected.size() + kGroupingWindows);
        for (const std::string& name : expected)
            EXPECT_NE(m.FindDefaultRecord(name), nullptr) << name;
    }
}

// A fresh layout file written from every screen, read back into a new designer and written
// again, holds the same records; every control's Name is found in it, once.
TEST_F(WholeLayoutTest, FileWrittenFromAllScreensRoundTrips)
{
    const std::filesystem::path first = dir / "first.JUI";
    const std::filesystem::path second = dir / "second.JUI";
    {
        TGuiManager m(registry, &WinManager);
        m.SetupBackground();
        m.BuildAllScreens();
        const TSaveOutcome saved = m.SaveLayoutFile(first, "pass", "");
        ASSERT_EQ(saved.status, LayoutSaveStatus::Saved) << saved.message;
    }
    TGuiManager m(registry, &WinManager);
    ASSERT_EQ(m.LoadLayoutFile(first, "pass").status, LayoutReadStatus::Loaded);
    m.SetupBackground();
    m.BuildAllScreens();
    ASSERT_EQ(m.SaveLayoutFile(second, "pass", "").status, LayoutSaveStatus::Saved);
    const std::vector<TLayoutRecord> records = ReadLayoutFile(first, "pass").records;
    ASSERT_FALSE(records.empty());
    EXPECT_TRUE(records == ReadLayoutFile(second, "pass").records);

    // Nameless records are the inner parts of combo boxes (their scroll bar and its buttons),
    // which a whole-subtree walk reaches like any owned control.
    std::map<std::string, int> count;
    for (const TLayoutRecord& r : records)
        if (!r.Name().empty())
            ++count[AsciiLower(r.Name())];
    std::set<std::string> shared;
    for (const auto& [name, n] : count)
        if (n > 1)
            shared.insert(name);
    // The one Name two controls carry on purpose: the jewellery-box name labels of the character
    // window and of the hero state window (the game client reads that Name).
    EXPECT_EQ(shared, std::set<std::string> {"dbgodblessnameex"});

    for (const std::string& screen : kScreenClasses)
        for (const std::string& name : ManifestNames(screen)) {
            // The bag's holder window is a root whose own record the collection leaves out.
            if (name == "DBagDlg")
                continue;
            EXPECT_EQ(count.count(AsciiLower(name)), 1u) << screen << ": " << name;
        }
}

} // namespace
} // namespace uiforge
