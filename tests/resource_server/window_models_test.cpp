// The settings dialog, the resource list viewer and the security window without their windows.
#include "resource_server/config_dialog_model.h"
#include "resource_server/packet_rule_model.h"
#include "resource_server/resource_viewer_model.h"
#include "resource_server/window_texts.h"

#include "common/paths.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/resource_server/controller_fakes.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace microdepot {
namespace {

using microdepot::testing::ScriptedPrompter;

// --- Settings dialog ---------------------------------------------------------------------------

class ConfigDialogTest : public ::testing::Test {
protected:
    void SetUp() override { dir = fixtures::FreshTempDir("config_dialog"); }
    fs::path dir;
    ScriptedPrompter prompter;
};

TEST_F(ConfigDialogTest, SaveWithAMissingRootFolderIsRefusedAndWritesNothing)
{
    // Each test gets a fresh temporary folder, so a Config.ini left by one test never reaches
    // another.
    TConfigDialogModel model(dir / "Config.ini", dir, prompter);
    model.Open(TServerConfig {});
    // Both an empty root and a folder that does not exist under the temporary folder are refused,
    // and each refused Save shows its own error.
    for (std::string root : {"", "no-such-folder"}) {
        model.Fields().SearchDir = root;
        model.MarkModified();
        EXPECT_FALSE(model.Save()) << root;
        // A refused Save leaves the modified flag set, so the dialog still counts its edits as
        // unsaved.
        EXPECT_TRUE(model.boModValued());
    }
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text, "岚岐目录不存在...");
    EXPECT_EQ(prompter.messages[0].caption, "错误信息");
    EXPECT_EQ(prompter.messages[0].icon, TMessageIcon::Error);
    // Refusal happens before anything is written, so no settings file appears.
    EXPECT_FALSE(fs::exists(dir / "Config.ini"));
}

TEST_F(ConfigDialogTest, SaveWritesTheSevenSettings)
{
    fs::create_directories(dir / "Game");
    TConfigDialogModel model(dir / "Config.ini", dir, prompter);
    model.Open(TServerConfig {});
    EXPECT_FALSE(model.boModValued());
    auto& f = model.Fields();
    f.Title = "标题";
    f.Port = 9000;
    f.Count = 20;
    f.MaxBandwidth = 50;
    // The root is given with a trailing slash, but it reads back without one, so Save stores the
    // folder with the slash removed.
    f.SearchDir = (dir / "Game").string() + "/";
    f.WClientDir = "Res";
    f.WClientPass = "新密码";
    model.MarkModified();
    ASSERT_TRUE(model.Save());
    // A successful Save clears the modified flag and shows no message.
    EXPECT_FALSE(model.boModValued());
    EXPECT_TRUE(prompter.messages.empty());

    TServerConfig read;
    LoadServerConfig(dir / "Config.ini", read);
    EXPECT_EQ(read.Title, "标题");
    EXPECT_EQ(read.Port, 9000);
    EXPECT_EQ(read.Count, 20);
    EXPECT_EQ(read.MaxBandwidth, 50);
    EXPECT_EQ(read.SearchDir, (dir / "Game").string());
    EXPECT_EQ(read.WClientDir, "Res");
    EXPECT_EQ(read.WClientPass, "新密码");
    // The saved values also become the model's current config, not only the file's contents.
    EXPECT_EQ(model.Config().WClientPass, "新密码");
    // The saved file carries no group-read permission, which matters because it holds the client
    // password.
    EXPECT_EQ(fs::status(dir / "Config.ini").permissions() & fs::perms::group_read, fs::perms::none);
}

TEST_F(ConfigDialogTest, PortsStayInsideTheirRange)
{
    fs::create_directories(dir / "Game");
    TConfigDialogModel model(dir / "Config.ini", dir, prompter);
    model.Open(TServerConfig {});
    // A number typed past the spin edit's range is held at its end, never wrapped to 16 bits.
    model.Fields().Port = 70000;
    model.Fields().Count = 5;
    model.Fields().SearchDir = (dir / "Game").string();
    // Save succeeds here without MarkModified, so clamping does not depend on the modified flag.
    ASSERT_TRUE(model.Save());
    EXPECT_EQ(model.Config().Port, 65535);
    // Port 70000 is held at 65535; with Count 5 the last port would be 65535+5-1=65539, so Count
    // drops to 1, the only count whose last port still fits.
    EXPECT_EQ(model.Config().Count, 1); // the last port must exist
    // Zero is below the range, so Clamp returns the lower bound, which is 1.
    EXPECT_EQ(TConfigDialogModel::Clamp(0, TConfigDialogModel::kMinPort, TConfigDialogModel::kMaxPort), 1);
}

TEST_F(ConfigDialogTest, ViewerWaitsForASaveAndFolderChoiceIsCleaned)
{
    TConfigDialogModel model(dir / "Config.ini", dir, prompter);
    TServerConfig config;
    config.SearchDir = "saved";
    model.Open(config);
    int opened = 0;
    std::string seenRoot, seenRes;
    auto open = [&](const std::string& root, const std::string& res) {
        ++opened;
        seenRoot = root;
        seenRes = res;
    };

    model.Fields().Port = 9001;
    model.MarkModified();
    // While edits are unsaved, OpenViewer refuses, returns false, never calls the callback and
    // shows a single hint.
    EXPECT_FALSE(model.OpenViewer(open));
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "配置有更改请先保存！");
    EXPECT_EQ(prompter.messages[0].caption, "提示信息");

    // Open resets the modified flag, so the next step tests ChooseDir on its own.
    model.Open(config);
    prompter.folders.push_back("/game/client//");
    // The scripted folder ends in two slashes; ChooseDir strips them and marks the dialog
    // modified.
    EXPECT_TRUE(model.ChooseDir());
    EXPECT_EQ(model.Fields().SearchDir, "/game/client");
    EXPECT_TRUE(model.boModValued());

    // Reopening discards the chosen folder, so the viewer receives the saved root rather than the
    // dialog's current field.
    model.Open(config);
    EXPECT_TRUE(model.OpenViewer(open));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seenRoot, "saved");
    // The config never set a resource folder, so the viewer is handed the default "Resources".
    EXPECT_EQ(seenRes, "Resources");
}

// --- Resource list viewer ----------------------------------------------------------------------

TEST(ResourceViewer, PackagesAreTriedWithTheirPasswords)
{
    fs::path dir = fixtures::FreshTempDir("resource_viewer");
    fixtures::JpkPackage package;
    package.Password = "right";
    fixtures::JpkImage image;
    image.Width = 2;
    image.Height = 1;
    // Two pixels by one take eight bytes, four per pixel.
    image.Pixels = std::string(8, '\x7f');
    package.Images.push_back(image);
    fixtures::WriteJpk(dir / "a.jpk", package);
    fixtures::WriteBytes(dir / "plain.txt", "not a library");

    TResourceLists lists;
    // The four rows cover a right password, a wrong one, a missing file and a plain file that is
    // not a package. The last two get the same status, and rows keep their list order, numbered
    // from zero.
    lists.Jpk = {{"a.jpk", "right"}, {"a.jpk", "wrong"}, {"missing.jpk", "x"}, {"plain.txt", "x"}};
    // The path is listed exactly as given, backslashes and drive letter included, even though it
    // does not exist here.
    lists.Wzl = {"D:\\Game\\Data\\Hum.wzl"};
    lists.Map = {"m1", "m2"};
    TResourceViewerModel model(lists, dir);
    // Open stores the given search folder, and the resource folder defaults to "Resources".
    model.Open("/opt/program");
    EXPECT_EQ(model.SearchDir, "/opt/program");
    EXPECT_EQ(model.ResourcesDir, "Resources");
    const auto& rows = model.JpkRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Status, "正常");
    EXPECT_EQ(rows[1].Status, "密码错误");
    EXPECT_EQ(rows[2].Status, "文件不存在");
    EXPECT_EQ(rows[3].Status, "文件不存在");
    EXPECT_EQ(rows[3].Number, 3);
    EXPECT_EQ(rows[1].Password, "wrong");
    // Each text list ends every entry with a newline, and an empty list gives an empty string.
    EXPECT_EQ(model.WzlText(), "D:\\Game\\Data\\Hum.wzl\n");
    EXPECT_EQ(model.MapText(), "m1\nm2\n");
    EXPECT_EQ(model.WavText(), "");
}

// --- Security window ---------------------------------------------------------------------------

class PacketRuleTest : public ::testing::Test {
protected:
    void SetUp() override { dir = fixtures::FreshTempDir("packet_rule"); }
    std::vector<std::string> Texts(const TPacketRuleModel& m, TRuleList list)
    {
        std::vector<std::string> out;
        // The helper reduces a list to its item texts so whole lists compare in one check.
        for (const auto& i : m.Items(list))
            out.push_back(i.Text);
        return out;
    }
    fs::path dir;
    ScriptedPrompter prompter;
    // The online callback returns this vector, so a test can set it before the model asks for it.
    std::vector<std::string> online;
};

TEST_F(PacketRuleTest, OnlineAddressesGoToTheTemporaryListOnce)
{
    TIPAddrFilter filter(dir);
    // This address is already blocked temporarily, so adding all online addresses shows whether
    // duplicates are skipped.
    ASSERT_EQ(filter.Add(TBlockList::Temporary, "10.0.0.1"), TFilterEdit::Done);
    online = {"10.0.0.1", "10.0.0.3", "10.0.0.2"};
    // The online addresses arrive unsorted but are listed in ascending order.
    TPacketRuleModel m(filter, prompter, [this] { return online; });
    m.Open();
    EXPECT_TRUE(m.ShowOpen());
    // Nothing has changed yet, so Save starts disabled.
    EXPECT_FALSE(m.SaveEnabled());
    EXPECT_EQ(Texts(m, TRuleList::Active), (std::vector<std::string> {"10.0.0.1", "10.0.0.2", "10.0.0.3"}));

    m.Select(TRuleList::Active, 0);
    // Moving every address asks one question without an icon. The filter ends with three entries,
    // not four, so the address that was already there is not added twice.
    m.ActiveAllTo(TBlockList::Temporary);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0], "是否确认将此所有的IP连接加入动态过滤列表中？");
    EXPECT_EQ(prompter.questionIcons[0], TMessageIcon::None);
    EXPECT_EQ(Texts(m, TRuleList::Temp), (std::vector<std::string> {"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
    EXPECT_EQ(filter.Entries(TBlockList::Temporary).size(), 3u);

    // One address, asked first; a cancelled question changes nothing.
    m.Select(TRuleList::Active, 1);
    // The queued false answers the next question, so this move is cancelled and the block list
    // stays empty.
    prompter.confirms.push_back(false);
    m.ActiveAddTo(TBlockList::Permanent);
    EXPECT_EQ(prompter.questions.back(), "是否确认将此IP: 10.0.0.2 加入永久过滤列表中？");
    EXPECT_EQ(prompter.questionIcons.back(), TMessageIcon::Question);
    EXPECT_TRUE(m.Items(TRuleList::Block).empty());
    // With no answer queued, the question is confirmed, and the address lands in both the list and
    // the filter.
    m.Select(TRuleList::Active, 1);
    m.ActiveAddTo(TBlockList::Permanent);
    EXPECT_EQ(Texts(m, TRuleList::Block), (std::vector<std::string> {"10.0.0.2"}));
    EXPECT_TRUE(filter.IsBlockedIP("10.0.0.2"));
}

TEST_F(PacketRuleTest, AddressCommandsEditTheFilter)
{
    TIPAddrFilter filter(dir);
    // No online callback is given, since these tests only edit the filter's own lists.
    TPacketRuleModel m(filter, prompter);
    m.Open();

    prompter.inputs = {std::string("abc"), std::string("10.0.0.1")};
    // The first input is not an address: an error is shown, nothing is added, and the next Add
    // uses the next input.
    m.Add(TRuleList::Temp);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "输入的地址格式错误！");
    EXPECT_EQ(prompter.messages[0].caption, "错误信息");
    EXPECT_EQ(prompter.inputCaptions[0], "永久IP过滤");
    m.Add(TRuleList::Temp);
    EXPECT_TRUE(filter.IsBlockedIP("10.0.0.1"));

    // Deleting the item serves the address again.
    m.Select(TRuleList::Temp, 0);
    // Deleting the item also removes the address from the filter.
    m.Delete(TRuleList::Temp);
    EXPECT_TRUE(m.Items(TRuleList::Temp).empty());
    EXPECT_FALSE(filter.IsBlockedIP("10.0.0.1"));

    // Moving between the lists; the permanent list reaches its file.
    prompter.inputs = {std::string("10.0.0.5"), std::string("10.0.0.6")};
    m.Add(TRuleList::Temp);
    m.Add(TRuleList::Temp);
    m.Select(TRuleList::Temp, 1);
    m.MoveToOther(TRuleList::Temp);
    EXPECT_EQ(Texts(m, TRuleList::Temp), (std::vector<std::string> {"10.0.0.5"}));
    EXPECT_EQ(Texts(m, TRuleList::Block), (std::vector<std::string> {"10.0.0.6"}));
    m.Select(TRuleList::Temp, 0);
    // AllToOther moves every item whatever is selected, emptying the filter's temporary list too.
    m.AllToOther(TRuleList::Temp);
    EXPECT_TRUE(m.Items(TRuleList::Temp).empty());
    EXPECT_TRUE(filter.Entries(TBlockList::Temporary).empty());
    EXPECT_EQ(Texts(m, TRuleList::Block), (std::vector<std::string> {"10.0.0.5", "10.0.0.6"}));
    m.Save();
    // A new filter on the same folder reads the saved file, showing that Save wrote the permanent
    // list out.
    TIPAddrFilter reread(dir);
    reread.LoadBlockIPList();
    EXPECT_EQ(reread.Entries(TBlockList::Permanent).size(), 2u);

    // Clearing the block list unblocks its addresses in the live filter.
    m.DeleteAll(TRuleList::Block);
    EXPECT_FALSE(filter.IsBlockedIP("10.0.0.5"));
}

TEST_F(PacketRuleTest, RangeCommandsCheckTheirTexts)
{
    TIPAddrFilter filter(dir);
    TPacketRuleModel m(filter, prompter);
    m.Open();
    // Seven inputs, one per AreaAdd. The reversed copy of the first range counts as a duplicate.
    // The others fail for a missing dash, a bad low IP and a bad high IP. Empty input adds nothing
    // and shows nothing. The last, reversed, range is kept as typed.
    prompter.inputs = {std::string("1.1.1.1-1.1.1.9"),
                       std::string("1.1.1.9-1.1.1.1"),
                       std::string("1.1.1.1"),
                       std::string("x-1.1.1.1"),
                       std::string("1.1.1.1-y"),
                       std::string(""),
                       std::string("192.168.1.255-192.168.1.1")};
    for (int i = 0; i < 7; ++i)
        m.AreaAdd();
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& s : prompter.messages)
        shown.emplace_back(s.text, s.caption);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>> {
                         {"输入的IP范围已经存在于列表中！", "提示"},
                         {"输入格式错误，正确格式如下：192.168.1.1-192.168.1.255", "错误"},
                         {"输入的低位IP格式错误", "错误"},
                         {"输入的高位IP格式错误", "错误"},
                     }));
    EXPECT_EQ(Texts(m, TRuleList::Area), (std::vector<std::string> {"1.1.1.1-1.1.1.9", "192.168.1.255-192.168.1.1"}));
    // Adding ranges enables Save.
    EXPECT_TRUE(m.SaveEnabled());
    EXPECT_TRUE(filter.IsBlockedIP("192.168.1.7"));

    // Modify keeps the item's place and offers its text.
    m.Select(TRuleList::Area, 0);
    prompter.inputs = {std::string("2.2.2.2-2.2.2.3")};
    // Modify offers the selected range as the initial text, then replaces it in place, so the old
    // range stops blocking.
    m.AreaModify();
    EXPECT_EQ(prompter.inputInitials.back(), "1.1.1.1-1.1.1.9");
    EXPECT_EQ(Texts(m, TRuleList::Area), (std::vector<std::string> {"2.2.2.2-2.2.2.3", "192.168.1.255-192.168.1.1"}));
    EXPECT_FALSE(filter.IsBlockedIP("1.1.1.5"));

    // Deleting the last range leaves the other.
    m.Select(TRuleList::Area, 1);
    m.AreaDelete();
    EXPECT_EQ(Texts(m, TRuleList::Area), (std::vector<std::string> {"2.2.2.2-2.2.2.3"}));
    // Deleting from the list also removes the range from the filter.
    ASSERT_EQ(filter.Ranges().size(), 1u);
    EXPECT_EQ(filter.Ranges()[0].Text, "2.2.2.2-2.2.2.3");
    // Saving clears the pending change, disabling Save again.
    m.Save();
    EXPECT_FALSE(m.SaveEnabled());
}

} // namespace
} // namespace microdepot
