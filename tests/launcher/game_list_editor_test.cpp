#include "launcher/configurator/game_list_editor.h"

#include "common/base64.h"
#include "common/text_codec.h"
#include "common/text_lines.h"
#include "launcher/launcher_texts.h"
#include "common/atomic_file.h"
#include "common/paths.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/gb2312_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace fs = std::filesystem;
using namespace launchsmith;

namespace {

struct Editor : TGameListEditor {
    std::vector<std::string> messages;
    int modifications = 0;

    Editor()
    {
        Inform = [this](std::string_view t) { messages.emplace_back(t); };
        OnListModified = [this] { ++modifications; };
        Load(LoadGameList({"[Server]", "1=A|a1|n|h|1|0", "1=A|a2|n|h|2|1", "2=B|b1|n|h|3|0", "3=C|c1|n|h|4|1"}, ""));
    }
    TServerTreeNode* Group(std::string_view caption)
    {
        for (const auto& g : Groups())
            if (g->Caption == caption)
                return g.get();
        return nullptr;
    }
    TServerTreeNode* Child(std::string_view group, std::string_view caption)
    {
        for (const auto& c : Group(group)->Children)
            if (c->Caption == caption)
                return c.get();
        return nullptr;
    }
    // "group:server,server;group:..." in tree order.
    std::string Tree() const
    {
        std::string out;
        for (const auto& g : Groups()) {
            out += g->Caption + ":";
            for (const auto& c : g->Children)
                out += c->Caption + ",";
            out += ";";
        }
        return out;
    }
    std::string Last() const { return messages.empty() ? std::string() : messages.back(); }
};

} // namespace

TEST(ServerListEditor, TreeFollowsTheSharedList)
{
    Editor e;
    EXPECT_EQ(e.Tree(), "A:a1,a2,;B:b1,;C:c1,;");
    EXPECT_TRUE(e.Group("A")->Expanded); // the last server of a group decides
    EXPECT_FALSE(e.Group("B")->Expanded);
    EXPECT_EQ(e.Child("A", "a2")->Data, e.List().Servers[2].Entry.get());
    EXPECT_EQ(e.Server.EditGroupName, kFormGroupName);
    EXPECT_EQ(e.Server.EditServerPort, "7000");

    TLauncherConfigRec rec;
    rec.nGroupColor = 0x0000FF;
    rec.nListHotColor = 0x00FF00;
    rec.nListDownColor = 0xFF0000;
    e.TreeView1Click(e.Child("A", "a2"));
    EXPECT_EQ(e.NodeColor(*e.Group("A"), rec), 0x0000FFu);
    EXPECT_EQ(e.NodeColor(*e.Child("A", "a2"), rec), 0xFF0000u);
    EXPECT_EQ(e.NodeColor(*e.Child("A", "a1"), rec), 0x00FF00u);
    EXPECT_EQ(e.Server.EditGroupName, "A");
    EXPECT_EQ(e.Server.EditGroupNameBak, "A");
    EXPECT_EQ(e.Server.EditShowName, "a2");
    EXPECT_EQ(e.Server.EditServerPort, "2");
    EXPECT_TRUE(e.Server.CheckBoxExpand);
}

TEST(ServerListEditor, DeletingNodesInAnyOrderReleasesEachEntryOnce)
{
    // Every order of deleting two servers and two groups; ASan reports a double free or a leak.
    std::vector<int> order(4);
    std::iota(order.begin(), order.end(), 0);
    do {
        Editor e;
        for (int step : order) {
            switch (step) {
            case 0:
                if (auto* n = e.Group("A") ? e.Child("A", "a1") : nullptr) {
                    e.TreeView1Click(n);
                    e.Button6Click();
                }
                break;
            case 1:
                if (e.Group("A")) {
                    e.TreeView1Click(e.Group("A"));
                    e.Button3Click();
                }
                break;
            case 2:
                if (e.Group("B")) {
                    e.TreeView1Click(e.Child("B", "b1"));
                    e.Button6Click();
                }
                break;
            case 3:
                if (e.Group("B")) {
                    e.TreeView1Click(e.Group("B"));
                    e.Button3Click();
                }
                break;
            }
            EXPECT_EQ(e.SelectNode(), nullptr);
        }
        EXPECT_EQ(e.Tree(), "C:c1,;");
        // Only C's row group and entry are left in the owning list (plus the group rows).
        int entries = 0;
        for (int i = 0; i < e.List().Servers.Count(); ++i)
            entries += e.List().Servers[i].Entry != nullptr;
        EXPECT_EQ(entries, 1);
        // Loading a new list while nodes refer to the old one leaves nothing dangling.
        e.Load(LoadGameList({"[Server]", "1=D|d|n|h|1"}, ""));
        EXPECT_EQ(e.Tree(), "D:d,;");
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(ServerListEditor, GroupCommands)
{
    Editor e;
    e.Server.EditGroupName = "";
    e.Button1Click();
    EXPECT_EQ(e.Last(), kMsgGroupNameEmpty);
    e.Server.EditGroupName = "a";
    e.Button1Click();
    EXPECT_EQ(e.Last(), kMsgGroupNameDuplicate);
    EXPECT_EQ(e.modifications, 0);
    e.Server.EditGroupName = "New";
    e.Button1Click();
    EXPECT_EQ(e.SelectNode(), e.Group("New"));
    EXPECT_EQ(e.modifications, 1);

    // Renaming a group; the servers are written under the new name.
    e.TreeView1Click(e.Group("B"));
    e.Server.EditGroupName = "B2";
    e.Button2Click();
    EXPECT_EQ(e.Tree(), "A:a1,a2,;B2:b1,;C:c1,;New:;");
    // With a server selected, its group is renamed.
    e.TreeView1Click(e.Child("C", "c1"));
    e.Server.EditGroupName = "C2";
    e.Button2Click();
    EXPECT_EQ(e.Tree(), "A:a1,a2,;B2:b1,;C2:c1,;New:;");
    const auto lines = BuildGameListLines(e.TreeGroups(), {}, {}, {});
    EXPECT_EQ(lines[4], "2=B2|b1|n|h|3|0|");
    EXPECT_EQ(lines[5], "3=C2|c1|n|h|4|1|");
    EXPECT_EQ(lines[6], ""); // the empty group is not written

    // "删分组" with a server selected does nothing; after "删除" nothing is selected to rename.
    e.TreeView1Click(e.Child("A", "a1"));
    const int before = e.modifications;
    e.Button3Click();
    EXPECT_EQ(e.modifications, before);
    e.Button6Click();
    EXPECT_EQ(e.Tree(), "A:a2,;B2:b1,;C2:c1,;New:;");
    e.Server.EditGroupName = "Z";
    e.Button2Click();
    EXPECT_EQ(e.Tree(), "A:a2,;B2:b1,;C2:c1,;New:;");
    // "删除" with a group selected does nothing.
    e.TreeView1Click(e.Group("A"));
    e.Button6Click();
    EXPECT_EQ(e.Tree(), "A:a2,;B2:b1,;C2:c1,;New:;");
}

TEST(ServerListEditor, ServerCommands)
{
    Editor e;
    // Nothing selected: nothing added.
    e.Button4Click();
    EXPECT_EQ(e.modifications, 0);

    const std::pair<std::string TServerForm::*, std::string_view> required[] = {
        {&TServerForm::EditShowName, kMsgServerTitleEmpty},
        {&TServerForm::EditServerAddr, kMsgServerAddrEmpty},
        {&TServerForm::EditServerPort, kMsgServerPortEmpty},
    };
    e.TreeView1Click(e.Group("B"));
    for (const auto& [field, message] : required) {
        const std::string keep = e.Server.*field;
        e.Server.*field = "";
        e.Button4Click();
        EXPECT_EQ(e.Last(), message);
        e.Server.*field = keep;
    }

    // With a server selected the new one joins that server's group.
    e.TreeView1Click(e.Child("A", "a1"));
    e.Server.EditShowName = "a3";
    e.Server.EditServerPort = "7001";
    e.Server.EditServerName = "名";
    e.Server.EditWClientUrl = "http://w/";
    e.Button4Click();
    EXPECT_EQ(e.Tree(), "A:a1,a2,a3,;B:b1,;C:c1,;");
    const TServerItemRec* added = e.Child("A", "a3")->Data;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Port, 7001);
    EXPECT_EQ(added->Name, "名");
    EXPECT_EQ(added->WClientUrl, "http://w/");

    // A second server of the same title is refused only when the existing one has a port above 0.
    e.Server.EditShowName = "A3";
    e.Button4Click();
    EXPECT_EQ(e.Last(), kMsgServerExists);
    e.TreeView1Click(e.Child("A", "a3"));
    e.Server.EditServerPort = "0";
    e.Button5Click();
    e.Button4Click();
    EXPECT_EQ(e.Tree(), "A:a1,a2,a3,a3,;B:b1,;C:c1,;");

    // "修改" keeps the node under its group and takes every field, without a duplicate test.
    e.TreeView1Click(e.Child("B", "b1"));
    e.Server.EditShowName = "a1";
    e.Server.EditServerPort = "x";
    e.Button5Click();
    EXPECT_EQ(e.Tree(), "A:a1,a2,a3,a3,;B:a1,;C:c1,;");
    EXPECT_EQ(e.Child("B", "a1")->Data->Port, 0);
    EXPECT_EQ(e.Child("B", "a1")->Data->Title, "a1");
}

TEST(ServerListEditor, PatchCommands)
{
    Editor e;
    const std::pair<std::string TPatchForm::*, std::string_view> required[] = {
        {&TPatchForm::EditDownName, kMsgFileNameEmpty},
        {&TPatchForm::EditDownUrl, kMsgDownUrlEmpty},
        {&TPatchForm::EditDownMD5, kMsgFileMd5Empty},
    };
    e.Patch.EditDownName = "data.zip";
    e.Patch.EditDownMD5 = "m5";
    e.Patch.EditDownUrl = "http://h/data.zip";
    for (const auto& [field, message] : required) {
        const std::string keep = e.Patch.*field;
        e.Patch.*field = "";
        e.ButtonUpgradeAddClick();
        EXPECT_EQ(e.Last(), message);
        e.Patch.*field = keep;
    }
    e.Patch.DownType = 2;
    e.ButtonUpgradeAddClick();
    e.Patch.EditDownName = "DATA.ZIP";
    e.ButtonUpgradeAddClick();
    EXPECT_EQ(e.Last(), kMsgFileExists);
    e.Patch.EditDownName = "root.exe";
    e.Patch.ComboBox1 = kPatchRootItem;
    e.Patch.DownType = 1;
    e.ButtonUpgradeAddClick();
    ASSERT_EQ(e.PatchRows().size(), 2u);
    EXPECT_EQ(e.PatchRows()[0].SubItems(), (std::vector<std::string> {"data", "2", "m5", "http://h/data.zip"}));
    EXPECT_EQ(e.PatchRows()[1].Info.sDir, kPatchRootDir);

    // Clicking a row fills the controls; a root directory in either form selects "根目录".
    for (const char* root : {"\\", "/"}) {
        Editor f;
        f.Load(LoadGameList({"[Upgrade]", std::string("0=1 ") + root + " l.exe m u", "1=0 other x.txt m u"}, ""));
        f.Patch.ComboBox1 = 1;
        f.ListViewUpgradeClick(1);
        EXPECT_EQ(f.Patch.ComboBox1, 1); // an unknown directory keeps the choice
        f.ListViewUpgradeClick(0);
        EXPECT_EQ(f.Patch.ComboBox1, kPatchRootItem) << root;
        EXPECT_EQ(f.Patch.DownType, 1);
        EXPECT_EQ(f.Patch.EditDownName, "l.exe");
    }

    // "修改" and "删除" work on the first selected row.
    e.SelectRows({1, 0});
    e.Patch.EditDownName = "renamed.zip";
    e.ButtonUpgradeEditClick();
    EXPECT_EQ(e.PatchRows()[0].Caption(), "renamed.zip");
    e.ButtonUpgradeDeleteClick();
    ASSERT_EQ(e.PatchRows().size(), 1u);
    EXPECT_EQ(e.PatchRows()[0].Caption(), "root.exe");
    const int before = e.modifications;
    e.SelectRows({});
    e.ButtonUpgradeDeleteClick();
    EXPECT_EQ(e.modifications, before);
    // Typing in a patch edit marks the list changed.
    e.ControlChanged();
    EXPECT_EQ(e.modifications, before + 1);
}

TEST(ServerListEditor, Save)
{
    const fs::path dir = fixtures::FreshTempDir("server-list-editor-save");
    TMakerState state;
    state.SetProgramDir(dir);
    Editor e;
    e.ControlChanged();

    // Page 1 is checked in order; a refused save writes nothing and leaves the list marked changed.
    e.Settings.EditHome = "";
    EXPECT_FALSE(e.ButtonSaveGameListClick(state));
    EXPECT_EQ(e.Last(), kMsgHomeEmpty);
    e.Settings.EditHome = "http://home";
    EXPECT_FALSE(e.ButtonSaveGameListClick(state));
    EXPECT_EQ(e.Last(), kMsgNoticeEmpty);
    e.Settings.EditNotIces = "http://notice";
    EXPECT_FALSE(e.ButtonSaveGameListClick(state));
    EXPECT_EQ(e.Last(), kMsgCustomerServiceEmpty);
    e.Settings.EditCustomerService = "http://cs";
    e.Settings.Memo4 = common::Base64Encode("not json");
    EXPECT_FALSE(e.ButtonSaveGameListClick(state));
    EXPECT_EQ(e.Last(), kMsgAppSecretInvalid);
    EXPECT_FALSE(fs::exists(dir / "GameList.txt"));
    EXPECT_TRUE(e.ListModified());
    EXPECT_TRUE(state.Lists.GameListSettings().sGameHomeUrl.empty());

    e.Settings.Memo4 = common::Base64Encode(common::Utf8ToGbk(R"({"appId": 4321, "appKey": "密钥key"})"));
    e.Settings.SpinEditRefreshTime = 5000;
    e.Settings.Memo3 = {"0=http://w/"};
    ASSERT_TRUE(e.ButtonSaveGameListClick(state)) << e.Last();
    EXPECT_EQ(e.Last(), std::string(kMsgListSaved) + "\r\n" + (dir / "GameList.txt").string());
    EXPECT_FALSE(e.ListModified());
    EXPECT_EQ(state.Inputs.Record().nAppId, 4321);
    EXPECT_EQ(state.Inputs.Record().sAppKey, "密钥key");
    EXPECT_EQ(state.Settings.ExchangeAppSecret, e.Settings.Memo4);
    EXPECT_EQ(state.Lists.GameListSettings().nRefreshTime, 3600);

    const auto saved = common::ReadTextLines(dir / "GameList.txt");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->encoding, common::TextEncoding::Gbk);
    const TGameList back = LoadGameList(saved->lines, "");
    EXPECT_EQ(back.Settings, state.Lists.GameListSettings());
    EXPECT_EQ(back.WClientRows, e.Settings.Memo3);
    EXPECT_EQ(back.Servers.Count(), e.List().Servers.Count());
    EXPECT_TRUE(fs::exists(dir / "Config.ini"));
    fs::remove_all(dir);
}

// The server-list file through the start-up read and the editor's save: server fields,
// micro-client rows, settings and patch rows that were not edited keep their bytes, whatever they
// are and whichever reading the file got: also a server whose texts hold characters GBK lacks
// (read as UTF-8) and a line whose "|" a reading by characters would take into a character. The
// server the editor changes is written from its record, GBK with "?" for what GBK lacks.
TEST(Encoding, ServerListValuesKeepTheirBytesThroughTheEditor)
{
    std::mt19937 random(2103);
    const fs::path dir = fixtures::FreshTempDir("server-list-bytes");
    int checked = 0, merged = 0, lacking = 0;
    // Kind 3: UTF-8 as Linux editors save operators' texts, with signs and emoji GBK lacks.
    static const std::string kPieces[] = {"传奇", "热血",     "服", "区", "¥", "·", "×",
                                          "😀",    "👍🏻", "°",  "A",  "9", "-"};
    auto linuxText = [&] {
        std::string s = "新";
        for (int n = std::uniform_int_distribution<int>(1, 6)(random); n > 0; --n)
            s += kPieces[std::uniform_int_distribution<std::size_t>(0, std::size(kPieces) - 1)(random)];
        return s;
    };
    for (int kind = 0; kind < 4; ++kind)
        for (int i = 0; i < 60; ++i) {
            auto field = [&] { return kind == 3 ? linuxText() : fixtures::RandomLineBytes(random, kind); };
            auto patchField = [&] { // blanks divide patch fields
                std::string f = field();
                std::replace(f.begin(), f.end(), ' ', '_');
                return f;
            };
            const std::string group = field(), title = field(), name = field(), wclient = field(), home = field();
            const std::string title2 = title + "2", dirName = patchField(), fileName = patchField();
            const std::string server = "0=" + group + "|" + title + "|" + name + "|127.0.0.1|7000|1|" + wclient;
            const std::string edited = "1=" + group + "|" + title2 + "|" + name + "|127.0.0.2|7001|0|" + wclient;
            const std::string patch = "0=2|" + dirName + "|" + fileName + "|md5|http://h/" + fileName;
            const std::string homeKey = kind == 3 ? "官方首页=" : common::Utf8ToGbk("官方首页=");
            const std::string bytes = "[Server]\r\n" + server + "\r\n" + edited + "\r\n[WClient]\r\n0=" + wclient +
                                      "\r\n[Setup]\r\n" + homeKey + home + "\r\n[Upgrade]\r\n" + patch + "\r\n";
            ASSERT_TRUE(common::SaveFileAtomic(dir / "GameList.txt", bytes));
            TListFileSeen seen; // the editor writes over the file it read, as the window does
            std::optional<TGameList> list = LoadGameListFile(dir / "GameList.txt", "", nullptr, &seen);
            ASSERT_TRUE(list);
            const common::TextEncoding encoding = list->Encoding;
            // Read as GBK characters, how many "|" a line keeps; fewer when one became the second
            // byte of a character. In a line that is GBK text throughout, that is the reading (a
            // GBK file may hold 東 or 億); the other lines must be cut at every "|".
            auto bars = [](std::string_view text) { return std::count(text.begin(), text.end(), '|'); };
            auto gbkText = [](const std::string& b) {
                const std::string t = common::GbkToUtf8(b);
                const bool ascii = std::all_of(b.begin(), b.end(), [](char c) { return (c & 0x80) == 0; });
                return common::Utf8ToGbk(t) == b && t.find("\xED\xB2") == std::string::npos &&
                       t.find("\xED\xB3") == std::string::npos && (ascii || !common::IsValidUtf8(b));
            };
            bool ambiguous = false;
            for (const std::string& line : {server, edited, patch}) {
                if (encoding != common::TextEncoding::Gbk || bars(common::GbkToUtf8(line)) == bars(line))
                    continue;
                if (gbkText(line))
                    ambiguous = true;
                else
                    ++merged;
            }
            if (ambiguous)
                continue;
            auto read = [&](const std::string& b) { return common::DecodeText(b, encoding); };
            ASSERT_EQ(list->Servers.Count(), 3) << kind << ": " << server;
            EXPECT_EQ(list->Servers[1].Entry->FileFields,
                      (std::vector<std::string> {read(group), read(title), read(name), "127.0.0.1", "7000", "1",
                                                 read(wclient)}));
            ASSERT_EQ(list->Patches.size(), 1u);
            EXPECT_EQ(list->Patches[0].sDir, read(dirName));
            for (const std::string& text : {group, title, name, wclient})
                if (common::GbkToUtf8(common::Utf8ToGbk(read(text))) != read(text))
                    ++lacking; // a character GBK lacks: the record holds "?"

            TMakerState state;
            state.SetProgramDir(dir);
            state.ListFileSeen = seen;
            Editor e;
            e.Load(std::move(*list));
            e.Settings.EditNotIces = e.Settings.EditCustomerService = "x";
            TServerTreeNode* group2 = e.Groups().at(0).get();
            ASSERT_EQ(group2->Children.size(), 2u);
            e.TreeView1Click(group2->Children[1].get());
            e.Server.EditServerAddr = "127.0.0.3";
            e.Button5Click();
            ASSERT_TRUE(e.ButtonSaveGameListClick(state)) << e.Last();
            const std::string saved = common::ReadWholeFile(dir / "GameList.txt").value();
            EXPECT_NE(saved.find("\r\n" + server + "\r\n"), std::string::npos) << kind << ": " << server;
            const TServerItemRec& rec = *group2->Children[1]->Data;
            const std::string editedLine =
                "1=" + group2->Caption + "|" + rec.Title + "|" + rec.Name + "|127.0.0.3|7001|0|" + rec.WClientUrl;
            EXPECT_NE(saved.find("\r\n" + common::EncodeText(editedLine, encoding) + "\r\n"), std::string::npos)
                << kind << ": " << edited;
            EXPECT_NE(saved.find("\r\n0=" + wclient + "\r\n"), std::string::npos) << kind;
            EXPECT_NE(saved.find(homeKey + home + "\r\n"), std::string::npos) << kind;
            EXPECT_NE(saved.find("\r\n0=2\t" + dirName + "\t" + fileName + "\tmd5\thttp://h/" + fileName + "\r\n"),
                      std::string::npos)
                << kind << ": " << patch;
            ++checked;
        }
    // Most cases are not ambiguous; both kinds of trouble the records and the reading by characters
    // would make are among them.
    EXPECT_GT(checked, 200);
    EXPECT_GT(merged, 5);
    EXPECT_GT(lacking, 50);
    fs::remove_all(dir);
}
