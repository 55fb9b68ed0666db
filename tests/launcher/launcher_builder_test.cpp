/*
 * Checks BuildLauncher end to end on a temporary program folder. BuildFixture writes every input
 * file and a configuration record, the build asks a callback where to save, and testsupport's
 * TakeApart splits each output back into payload parts, part table, file list and deciphered
 * record for comparison with the inputs. The white-list switch and the update flag choose between
 * one program, a program plus a .dat, or a header text plus a core file. Further tests cover the
 * order of input checks, lookup without regard to case, cancelled or failing writes, record texts
 * cut to their fields, the brand mask drawn from the random number and downloaded templates.
 */
#include "launcher/configurator/launcher_builder.h"

#include "common/base64.h"
#include "common/cipher_keys.h"
#include "common/paths.h"
#include "launcher/constants.h"
#include "tests/fixtures/file_util.h"
#include "launcher/configurator/downloader.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/support/launcher_reader.h"
#include "tests/launcher/support/posted_tasks.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace launchsmith {
namespace {

namespace fs = std::filesystem;
using testsupport::LauncherParts;

// Reproducible filler from a linear congruential generator, each byte taken from bits 16 to 23 of
// the new state. With seed 1 the state becomes 1103527590, which shifted gives 16838, so the first
// byte is 0xC6. Distinct seeds keep the inputs distinct, so a part landing in the wrong slot fails
// its comparison.
std::string Pattern(std::size_t size, unsigned seed)
{
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        s[i] = static_cast<char>(seed >> 16);
    }
    return s;
}

// A program folder with every input of a build, and the resource lists of a client.
struct BuildFixture {
    fs::path root;
    fs::path program;
    fs::path out;
    // These sizes show up in the part table: the template's entry reads 5000 and the kernel's
    // 7000.
    std::string tmpl = Pattern(5000, 1), kernel = Pattern(7000, 2), skin = Pattern(300, 3), uiPack = Pattern(900, 4),
                layout = Pattern(1000, 5), icon = Pattern(64, 6), cfgItems = "{\"items\":1}", readme = "补丁说明";
    common::ResourceLists lists;
    TLauncherConfigRec rec;

    // Writes the inputs under root/program and makes an empty root/out for the build to save into.
    explicit BuildFixture(const std::string& name)
    {
        root = fixtures::FreshTempDir("builder-" + name);
        program = root / "program";
        out = root / "out";
        fs::create_directories(out);
        fixtures::WriteBytes(program / "Default.JSkin", skin);
        fixtures::WriteBytes(program / "NewopUI.Jpk", uiPack);
        fixtures::WriteBytes(program / "NewUI" / "周年新界面.JUI", layout);
        fixtures::WriteBytes(program / "NewUI" / "复古经典版.JUI", "old edition");
        fixtures::WriteBytes(program / "Login.ico", icon);
        fixtures::WriteBytes(program / "补丁文件夹" / "readme.txt", readme);
        fixtures::WriteBytes(program / "补丁文件夹" / "子目录" / "中文.txt", "子目录文件");
        fixtures::WriteBytes(program / "cfgData" / "items.dat", cfgItems);
        fixtures::WriteBytes(program / "cfgData" / "sub" / "more.dat", "more");

        // The file list must cut these down as kExpectedFileList shows. Jpk paths keep the part
        // from the Resources folder on, whatever its case, with slashes turned to backslashes. Wzl
        // paths keep the part from Resources or Data, and map paths the part from Resources or
        // map. Duplicates stay, and a path with no such folder is left out.
        lists.JpkPassList.SetValue("E:\\热血\\Resources\\data\\Prguse.jpk", "密码1");
        lists.JpkPassList.SetValue("E:\\热血\\Resources\\Graphics\\Human\\hum.jpk", "pw2");
        lists.JpkPassList.SetValue("E:\\other\\Graphics\\x.jpk", "no prefix, left out");
        lists.JpkPassList.SetValue("/srv/client/resources/DATA/Linux.jpk", "pw3");
        lists.WzlFileList = {"E:\\热血\\Resources\\Data\\a.wzl", "E:\\热血\\Resources\\Data\\a.wzl",
                             "E:\\old\\Data\\b.wzl", "E:\\nowhere\\c.wzl"};
        lists.MapFileList = {"E:\\热血\\Resources\\Map\\0.map", "E:\\x\\map\\1.map"};
        lists.WavFileList = {"E:\\热血\\Resources\\Wav\\5.wav", "E:\\热血\\Resources\\Wav\\list.lst"};

        rec.sGameName = "热血传奇";
        rec.sResourcesDir = "Resources";
        rec.sGameUIPack = "NewopUI.Jpk";
        rec.nUIVersion = 2;
        rec.boWClientMode = true;
        // Every build replaces this password, either with the inputs' GuiPassword or with nothing.
        rec.sGuiPassword = "stale";
        rec.sGameListUrl1 = "http://list.example.com/GameList.txt";
        rec.Checked = {0xE7, 0xFF, 0x62, 0x51, 0xFC, 0x1E, 0x50, 0x00};
    }

    // The inputs of one build. Random is fixed so that the random field and the brand mask are
    // known; 0x12345678 gives mask 0x1256.
    TBuildInputs Inputs(std::array<bool, 6> checked, bool makeUpdate = false) const
    {
        TBuildInputs in;
        in.ProgramDir = program;
        in.TemplateBytes = tmpl;
        in.KernelBytes = kernel;
        in.SkinFileName = "Default.JSkin";
        in.GuiPassword = "gui-pass";
        in.CheckedParts = checked;
        in.MakeUpdate = makeUpdate;
        in.Random = 0x12345678;
        in.BrandNumber = kDefaultBrandNumber;
        in.RecordPassPhrase = std::string(common::kDefaultLauncherRecordPass);
        return in;
    }

    // A save callback that always picks out/MyGame.exe and can report the suggested name and the
    // output form it was asked about.
    TChooseOutputFile Choose(std::string* offered = nullptr, TOutputForm* told = nullptr) const
    {
        return [this, offered, told](std::string_view suggested, TOutputForm form) -> std::optional<fs::path> {
            if (offered)
                *offered = std::string(suggested);
            if (told)
                *told = form;
            return out / "MyGame.exe";
        };
    }

    // Every name in the output folder, so that a stray or temporary file fails the exact-set
    // checks.
    std::set<std::string> OutputNames() const
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(out))
            names.insert(e.path().filename().string());
        return names;
    }
};

// Fails the test on a missing file but returns empty bytes so the caller can go on.
std::string Read(const fs::path& p)
{
    auto bytes = common::ReadWholeFile(p);
    EXPECT_TRUE(bytes) << p;
    return bytes.value_or("");
}

// The lines the file-list block must hold, deciphered.
const std::vector<std::vector<std::string>> kExpectedFileList = {
    {"Resources\\data\\Prguse.jpk|密码1", "Resources\\Graphics\\Human\\hum.jpk|pw2", "resources\\DATA\\Linux.jpk|pw3"},
    {"Resources\\Data\\a.wzl", "Resources\\Data\\a.wzl", "Data\\b.wzl"},
    {"Resources\\Map\\0.map", "map\\1.map"},
    {"Resources\\Wav\\5.wav", "Resources\\Wav\\list.lst"},
};

// Crosses four output modes, four choices of parts and the micro-client switch: 32 builds, each
// taken back apart and compared with its inputs.
TEST(LauncherBuilder, EveryOutputTakesApartIntoItsInputs)
{
    enum class Mode { Plain, PlainUpdateButton, WhiteListExe, WhiteListUpdate };
    const std::array<bool, 6> allParts {true, true, true, true, true, true};
    const std::array<bool, 6> cocosParts {true, true, true, false, false, false};
    const std::array<bool, 6> noParts {};
    const std::array<bool, 6> layoutAndRules {false, false, false, false, true, true};

    for (Mode mode : {Mode::Plain, Mode::PlainUpdateButton, Mode::WhiteListExe, Mode::WhiteListUpdate})
        for (const auto& checked : {allParts, cocosParts, noParts, layoutAndRules})
            for (bool microClient : {true, false}) {
                // With the white list on, the template ships outside the payload; with update on,
                // header and core files are written instead of a program.
                const bool whiteList = mode == Mode::WhiteListExe || mode == Mode::WhiteListUpdate;
                const bool update = mode == Mode::PlainUpdateButton || mode == Mode::WhiteListUpdate;
                SCOPED_TRACE(::testing::Message()
                             << "mode " << int(mode) << " parts " << checked[0] << checked[1] << checked[2]
                             << checked[3] << checked[4] << checked[5] << " micro-client " << microClient);
                BuildFixture f("table");
                f.rec.boWClientMode = microClient;
                f.rec.Fun[kFunWhiteList] = whiteList ? 1 : 0;
                const TLauncherConfigRec before = f.rec;

                std::string offered;
                TOutputForm told {};
                TBuildResult result =
                    BuildLauncher(f.Inputs(checked, update), f.lists, f.rec, f.Choose(&offered, &told));
                ASSERT_EQ(result.Status, TBuildStatus::Built) << result.Message;
                EXPECT_EQ(offered, "热血传奇");
                // The save dialog is told the files it asks about, and they are the files written.
                EXPECT_EQ(told,
                          !whiteList ? TOutputForm::Exe : (update ? TOutputForm::UpdateFiles : TOutputForm::ExeAndDat));
                // OutputFiles derives the written names from the chosen path and the form, and the
                // result must list exactly those.
                EXPECT_EQ(result.Files, OutputFiles(f.out / "MyGame.exe", told));

                // The files of the mode, and nothing else in the folder.
                const std::string base = (f.out / "MyGame").string();
                std::string payload, record;
                // Plain mode: one program whose last 1136 bytes are the record, with everything
                // before them the payload.
                if (!whiteList) {
                    EXPECT_EQ(f.OutputNames(), (std::set<std::string> {"MyGame.exe"}));
                    EXPECT_EQ(result.Message, "登录器生成完毕！\r" + base + ".exe");
                    std::string exe = Read(f.out / "MyGame.exe");
                    ASSERT_GE(exe.size(), 1136u);
                    payload = exe.substr(0, exe.size() - 1136);
                    record = exe.substr(exe.size() - 1136);
                } else if (!update) {
                    // The program is the template untouched; the .dat holds the payload followed
                    // by the 1136-byte record.
                    EXPECT_EQ(f.OutputNames(), (std::set<std::string> {"MyGame.exe", "MyGame.dat"}));
                    EXPECT_EQ(result.Message,
                              "登录器与登录器配置文件生成完毕！\r\n" + base + ".exe\r\n" + base + ".dat");
                    EXPECT_EQ(Read(f.out / "MyGame.exe"), f.tmpl);
                    std::string dat = Read(f.out / "MyGame.dat");
                    ASSERT_GE(dat.size(), 1136u);
                    payload = dat.substr(0, dat.size() - 1136);
                    record = dat.substr(dat.size() - 1136);
                } else {
                    // Update mode: the record goes into the header text as Base64, 1516 characters
                    // for its 1136 bytes (379 groups of 4), plus CRLF. The core file is the
                    // payload alone.
                    EXPECT_EQ(f.OutputNames(),
                              (std::set<std::string> {"MyGame_LauncherHeader.txt", "MyGame_LauncherCore.dat"}));
                    EXPECT_EQ(result.Message, "登录器头文件与内核文件生成完毕！\r\n" + base +
                                                  "_LauncherHeader.txt\r\n" + base + "_LauncherCore.dat");
                    std::string header = Read(f.out / "MyGame_LauncherHeader.txt");
                    ASSERT_EQ(header.size(), 1518u);
                    EXPECT_EQ(header.substr(1516), "\r\n");
                    bool ok = false;
                    record = common::Base64Decode(header.substr(0, 1516), &ok);
                    ASSERT_TRUE(ok);
                    payload = Read(f.out / "MyGame_LauncherCore.dat");
                }

                std::string error;
                // TakeApart splits payload and record with the default record pass phrase and
                // reports in error what failed.
                auto parts = testsupport::TakeApart(payload, record, common::kDefaultLauncherRecordPass, &error);
                ASSERT_TRUE(parts) << error;
                EXPECT_EQ(parts->brand, kDefaultBrandNumber);
                // The top 16 bits of brandWord come from Random: 0x12345678 gives (0x12 << 8) |
                // 0x56 = 0x1256.
                EXPECT_EQ(parts->brandWord >> 16, 0x1256u);
                EXPECT_EQ(parts->random, 0x12345678);

                // Every part that should be there, byte for byte; the others absent.
                const bool expected[7] = {
                    !whiteList, checked[0], checked[1], checked[2], checked[3], checked[4], checked[5] && microClient};
                // Slot 0 is the template, present only without the white list. Slots 1 to 6 follow
                // the six check boxes, and slot 6, the file list, also needs micro-client mode.
                // The builder makes slot 2, the patch, itself, so it is compared with patch.zip
                // instead of an input.
                const std::string* inputs[6] = {&f.tmpl, &f.kernel, nullptr, &f.skin, &f.uiPack, &f.layout};
                for (int i = 0; i < 7; ++i) {
                    SCOPED_TRACE(i);
                    EXPECT_EQ(parts->parts[i].has_value(), expected[i]);
                    if (parts->parts[i] && i < 6 && inputs[i]) {
                        EXPECT_EQ(*parts->parts[i], *inputs[i]);
                    }
                    if (!expected[i] && i < 6) {
                        // An absent part leaves a zero entry in the table.
                        EXPECT_EQ(parts->table[i], std::make_pair(0u, 0u));
                    }
                }
                // An absent file list does not get a zero entry: its first number is the payload
                // size and its second 0.
                if (!expected[6]) {
                    EXPECT_EQ(parts->table[6], std::make_pair(static_cast<std::uint32_t>(payload.size()), 0u));
                }
                if (!whiteList) {
                    // Both numbers of the template's entry equal its 5000 bytes.
                    EXPECT_EQ(parts->table[0], std::make_pair(5000u, 5000u));
                }

                if (expected[2]) {
                    // The patch zip is left in the program folder and matches the part byte for
                    // byte. Its five entries come from the patch folder, Login.ico from the
                    // program folder, and cfgData under VelCache/<resource dir>_VelCache. A
                    // non-ASCII name is stored with the UTF-8 flag and method 8, deflate.
                    EXPECT_EQ(*parts->parts[2], Read(f.program / "patch.zip"));
                    std::map<std::string, testsupport::ZipEntry> entries;
                    for (auto& e : parts->patchEntries)
                        entries[e.name] = e;
                    ASSERT_EQ(entries.size(), 5u);
                    EXPECT_EQ(entries["readme.txt"].data, f.readme);
                    EXPECT_EQ(entries["Login.ico"].data, f.icon);
                    EXPECT_EQ(entries["子目录/中文.txt"].data, "子目录文件");
                    EXPECT_TRUE(entries["子目录/中文.txt"].utf8Flag);
                    EXPECT_EQ(entries["子目录/中文.txt"].method, 8);
                    EXPECT_EQ(entries["VelCache/Resources_VelCache/items.dat"].data, f.cfgItems);
                    EXPECT_EQ(entries["VelCache/Resources_VelCache/sub/more.dat"].data, "more");
                }
                if (expected[6]) {
                    EXPECT_EQ(parts->fileListLevelBits, 1); // levels 2 to 5
                    // Four sections in the order jpk, wzl, map, wav, each compared line by line
                    // after deciphering.
                    ASSERT_EQ(parts->fileList.size(), 4u);
                    for (int s = 0; s < 4; ++s)
                        EXPECT_EQ(parts->fileList[s].second, kExpectedFileList[s]) << "section " << s + 1;
                    // Equal names, different cipher texts: the stream runs on.
                    EXPECT_NE(parts->fileListCipherLines[1][0], parts->fileListCipherLines[1][1]);
                }

                // The record is the completed one; nothing else of it changed.
                auto decoded = TLauncherConfigRec::FromBytes(parts->plainRecord);
                ASSERT_TRUE(decoded);
                EXPECT_EQ(*decoded, f.rec);
                EXPECT_EQ(f.rec.sGuiPassword, checked[4] ? "gui-pass" : "");
                TLauncherConfigRec unchanged = f.rec;
                unchanged.dwMagic = before.dwMagic;
                unchanged.nRandom = before.nRandom;
                unchanged.nBrandWord = before.nBrandWord;
                unchanged.PartTable = before.PartTable;
                unchanged.sGuiPassword = before.sGuiPassword;
                EXPECT_EQ(unchanged, before);
            }
}

// Each case spoils the input its check needs, and the first three also spoil the next input
// checked. This shows the order: template before kernel, kernel before skin, skin before UI pack.
// Every refusal must return InputMissing before asking where to save, and must leave the record,
// the output folder and the program folder's patch.zip untouched.
TEST(LauncherBuilder, InputsAreCheckedInOrderAndNothingIsWritten)
{
    const std::array<bool, 6> none {};
    struct Case {
        const char* what;
        std::function<void(BuildFixture&, TBuildInputs&)> spoil;
        std::string_view message;
        // A missing file is named (as looked for in the program folder) with how to get it.
        std::string_view file = {};
        std::string_view hint = {};
    } cases[] = {
        {"no template",
         [](BuildFixture&, TBuildInputs& in) {
             in.TemplateBytes = {};
             in.KernelBytes = {};
         },
         kMsgNoTemplate},
        {"no kernel",
         [](BuildFixture& f, TBuildInputs& in) {
             in.KernelBytes = {};
             // Removing the skin too proves the kernel is checked first.
             fs::remove(f.program / "Default.JSkin");
         },
         kMsgNoKernel},
        // The skin is required although its part is not chosen.
        {"no skin",
         [](BuildFixture& f, TBuildInputs&) {
             fs::remove(f.program / "Default.JSkin");
             // Removing the UI pack too proves the skin is checked first.
             fs::remove(f.program / "NewopUI.Jpk");
         },
         kMsgNoSkin, "Default.JSkin", kHintNoSkin},
        {"skin is a folder", [](BuildFixture&, TBuildInputs& in) { in.SkinFileName = "NewUI"; }, kMsgNoSkin, "NewUI",
         kHintNoSkin},
        {"no UI pack", [](BuildFixture& f, TBuildInputs&) { fs::remove(f.program / "NewopUI.Jpk"); }, kMsgNoUiPack,
         "NewopUI.Jpk", kHintNoUiPack},
        {"no UI pack, Cocos edition",
         [](BuildFixture& f, TBuildInputs& in) {
             fs::remove(f.program / "NewopUI.Jpk");
             in.MakeNewLogin = true;
         },
         kMsgNoUiPack, "NewopUI.Jpk", kHintNoUiPackCocos},
        // The usual advice cannot mend a name taken by a folder: the label would save elsewhere.
        {"UI pack is a folder",
         [](BuildFixture& f, TBuildInputs&) {
             fs::remove(f.program / "NewopUI.Jpk");
             // A folder in the file's place gets its own hint, separate from a missing file.
             fs::create_directories(f.program / "NewopUI.Jpk");
         },
         kMsgNoUiPack, "NewopUI.Jpk", kHintUiPackIsFolder},
        {"UI pack is a folder, Cocos edition",
         [](BuildFixture& f, TBuildInputs& in) {
             fs::remove(f.program / "NewopUI.Jpk");
             fs::create_directories(f.program / "NewopUI.Jpk");
             in.MakeNewLogin = true;
         },
         kMsgNoUiPack, "NewopUI.Jpk", kHintUiPackIsFolderCocos},
        {"no layout file", [](BuildFixture& f, TBuildInputs&) { f.rec.nUIVersion = 0; }, kMsgNoLayout,
         "NewUI/内功连击版.JUI", kHintNoLayout},
        {"no layout file, Cocos edition",
         [](BuildFixture& f, TBuildInputs& in) {
             // The layout file follows the record's edition: 0 asks for 内功连击版.JUI, 1 for 复古经典版.JUI
             // and 2 for 周年新界面.JUI. Edition 3 is out of range and is refused with the bare
             // message.
             fs::remove(f.program / "NewUI" / "周年新界面.JUI");
             in.MakeNewLogin = true;
         },
         kMsgNoLayout, "NewUI/周年新界面.JUI", kHintNoLayoutCocos},
        {"edition out of range", [](BuildFixture& f, TBuildInputs&) { f.rec.nUIVersion = 3; }, kMsgNoLayout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildFixture f("checks");
        TBuildInputs in = f.Inputs(none);
        c.spoil(f, in);
        const TLauncherConfigRec before = f.rec;
        bool asked = false;
        TBuildResult result =
            BuildLauncher(in, f.lists, f.rec, [&](std::string_view, TOutputForm) -> std::optional<fs::path> {
                asked = true;
                return f.out / "x.exe";
            });
        EXPECT_EQ(result.Status, TBuildStatus::InputMissing);
        // The message is the check's text and, for a named file, its full path in the program
        // folder and the hint, separated by CRLF.
        std::string expected(c.message);
        if (!c.file.empty())
            expected += "\r\n" + (f.program / std::string(c.file)).string() + "\r\n" + std::string(c.hint);
        EXPECT_EQ(result.Message, expected);
        // Nothing may be asked, changed or written when an input is missing.
        EXPECT_FALSE(asked);
        EXPECT_EQ(f.rec, before);
        EXPECT_TRUE(f.OutputNames().empty());
        EXPECT_FALSE(fs::exists(f.program / "patch.zip"));
    }
}

// Input names are found whatever their case (newopui.JPK, newui), and edition 1 picks 复古经典版.JUI,
// whose content is "old edition". A missing patch folder is created and the patch then holds only
// Login.ico; a missing cfgData adds nothing.
TEST(LauncherBuilder, InputsAreFoundWithoutRegardToCaseAndTheEditionPicksTheLayout)
{
    BuildFixture f("case");
    fs::rename(f.program / "NewopUI.Jpk", f.program / "newopui.JPK");
    fs::rename(f.program / "NewUI", f.program / "newui");
    f.rec.nUIVersion = 1;
    fs::remove_all(f.program / "补丁文件夹"); // created when missing
    fs::remove_all(f.program / "cfgData");
    TBuildResult result = BuildLauncher(f.Inputs({false, true, false, true, true, false}), f.lists, f.rec, f.Choose());
    ASSERT_EQ(result.Status, TBuildStatus::Built) << result.Message;
    std::string error;
    auto parts = testsupport::TakeApartFile(Read(f.out / "MyGame.exe"), common::kDefaultLauncherRecordPass, &error);
    ASSERT_TRUE(parts) << error;
    EXPECT_EQ(parts->parts[4], f.uiPack);
    EXPECT_EQ(parts->parts[5], "old edition");
    ASSERT_EQ(parts->patchEntries.size(), 1u);
    EXPECT_EQ(parts->patchEntries[0].name, "Login.ico");
    EXPECT_TRUE(fs::is_directory(f.program / "补丁文件夹"));
}

// Cancelling the save dialog returns Cancelled and writes nothing.
TEST(LauncherBuilder, CancelledOrUnwritableOutputLeavesNoFiles)
{
    BuildFixture f("cancel");
    const std::array<bool, 6> all {true, true, true, true, true, true};
    TBuildResult cancelled =
        BuildLauncher(f.Inputs(all), f.lists, f.rec,
                      [](std::string_view, TOutputForm) -> std::optional<fs::path> { return std::nullopt; });
    EXPECT_EQ(cancelled.Status, TBuildStatus::Cancelled);
    EXPECT_TRUE(f.OutputNames().empty());

    // The second file cannot take its place: neither is written, no temporary file stays.
    f.rec.Fun[kFunWhiteList] = 1;
    fs::create_directories(f.out / "MyGame.dat");
    fixtures::WriteBytes(f.out / "MyGame.exe", "previous launcher");
    TBuildResult failed = BuildLauncher(f.Inputs(all), f.lists, f.rec, f.Choose());
    EXPECT_EQ(failed.Status, TBuildStatus::Failed);
    // The failure message names the file that could not be written.
    EXPECT_NE(failed.Message.find("MyGame.dat"), std::string::npos) << failed.Message;
    EXPECT_EQ(f.OutputNames(), (std::set<std::string> {"MyGame.exe", "MyGame.dat"}));
    EXPECT_EQ(Read(f.out / "MyGame.exe"), "previous launcher");

    // A folder that does not exist.
    TBuildResult missing =
        BuildLauncher(f.Inputs(all), f.lists, f.rec, [&](std::string_view, TOutputForm) -> std::optional<fs::path> {
            return f.root / "no-such-folder" / "x.exe";
        });
    EXPECT_EQ(missing.Status, TBuildStatus::Failed);
}

TEST(LauncherBuilder, AnyWhiteListSwitchOtherThanZeroLeavesTheTemplateOut)
{
    // The switch is a byte read from Config.ini; only 0 ships the template inside the launcher.
    BuildFixture f("white-list-2");
    f.rec.Fun[kFunWhiteList] = 2;
    TBuildResult result =
        BuildLauncher(f.Inputs({true, false, false, false, false, false}), f.lists, f.rec, f.Choose());
    ASSERT_EQ(result.Status, TBuildStatus::Built) << result.Message;
    // Switch 2 gives the same two files as switch 1: the program is the template, the .dat's table
    // has a zero template entry, and the kernel's entry reads 7000.
    EXPECT_EQ(f.OutputNames(), (std::set<std::string> {"MyGame.exe", "MyGame.dat"}));
    EXPECT_EQ(Read(f.out / "MyGame.exe"), f.tmpl);
    std::string error;
    auto parts = testsupport::TakeApartFile(Read(f.out / "MyGame.dat"), common::kDefaultLauncherRecordPass, &error);
    ASSERT_TRUE(parts) << error;
    EXPECT_FALSE(parts->parts[0]);
    EXPECT_EQ(parts->table[0], std::make_pair(0u, 0u));
    EXPECT_EQ(parts->table[1], std::make_pair(7000u, 7000u));
}

TEST(LauncherBuilder, RecordTextsLongerThanTheirFieldsAreUsedAsTheRecordHoldsThem)
{
    BuildFixture f("long-texts");
    std::string longName;
    for (int i = 0; i < 30; ++i)
        longName += "传"; // 60 bytes in the record's code page
    f.rec.sGameName = longName;
    f.rec.sResourcesDir = "ResourcesOfThisGame21"; // the record keeps 20 bytes
    f.rec.sGameUIPack = "NewopUI.Jpk.for.this.game"; // likewise
    fixtures::WriteBytes(f.program / "NewopUI.Jpk.for.this", f.uiPack); // the name the record holds
    f.lists = common::ResourceLists();
    // The only listed path lies under the cut folder name, so the file list keeps it only if the
    // cut name is used.
    f.lists.JpkPassList.SetValue("E:\\c\\ResourcesOfThisGame2\\data\\a.jpk", "pw");

    std::string offered;
    // The suggested name is cut to 50 GBK bytes, 25 characters, which take 75 bytes in UTF-8.
    TBuildResult result =
        BuildLauncher(f.Inputs({false, true, false, true, false, true}), f.lists, f.rec, f.Choose(&offered));
    ASSERT_EQ(result.Status, TBuildStatus::Built) << result.Message;
    EXPECT_EQ(offered, longName.substr(0, 75)); // 25 characters, 50 bytes

    std::string error;
    auto parts = testsupport::TakeApartFile(Read(f.out / "MyGame.exe"), common::kDefaultLauncherRecordPass, &error);
    ASSERT_TRUE(parts) << error;
    auto decoded = TLauncherConfigRec::FromBytes(parts->plainRecord);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->sResourcesDir, "ResourcesOfThisGame2");
    // The patch and the file list name the resource folder the launcher reads from the record.
    std::set<std::string> names;
    for (const auto& e : parts->patchEntries)
        names.insert(e.name);
    EXPECT_TRUE(names.count("VelCache/ResourcesOfThisGame2_VelCache/items.dat")) << ::testing::PrintToString(names);
    ASSERT_EQ(parts->fileList.size(), 4u);
    EXPECT_EQ(parts->fileList[0].second, (std::vector<std::string> {"ResourcesOfThisGame2\\data\\a.jpk|pw"}));
    EXPECT_EQ(parts->parts[4], f.uiPack);
}

// The mask joins the top byte of Random, shifted up one byte, with its second byte. So 0 gives 0,
// 0x12345678 gives 0x1256, and 1999999998 (0x773593FE) gives 0x7793. The brand number itself stays
// the default.
TEST(LauncherBuilder, EachGenerationDrawsItsOwnBrandMask)
{
    BuildFixture f("brand");
    TBuildInputs in = f.Inputs({});
    for (std::int32_t random : {0, 0x12345678, 1999999998}) {
        in.Random = random;
        ASSERT_EQ(BuildLauncher(in, f.lists, f.rec, f.Choose()).Status, TBuildStatus::Built);
        std::string error;
        auto parts = testsupport::TakeApartFile(Read(f.out / "MyGame.exe"), common::kDefaultLauncherRecordPass, &error);
        ASSERT_TRUE(parts) << error;
        EXPECT_EQ(parts->random, random);
        EXPECT_EQ(parts->brand, kDefaultBrandNumber);
        const std::uint32_t mask = ((static_cast<std::uint32_t>(random) >> 24) << 8) | ((random >> 8) & 0xFF);
        EXPECT_EQ(parts->brandWord >> 16, mask);
    }
}

// Fetches the template and kernel through TDownloader from a fake server, with RunDownloads
// driving the queued requests through the posted dispatcher. The build then uses the bodies the
// downloader hands back.
TEST(LauncherBuilder, DownloadedTemplateAndKernelAreBuiltAndAFailedDownloadStopsTheNextBuild)
{
    BuildFixture f("download");
    testsupport::FakeUpdateServer server;
    const std::string tmpl = "MZ" + f.tmpl; // a template begins as a Windows program
    server.Set("/client/BuildLogin/v31", {200, tmpl});
    server.Set("/pc/24.08.07.0/k", {200, f.kernel});
    testsupport::PostedTasks posted;
    TDownloader thread(f.program, posted.Dispatcher(), {std::chrono::milliseconds(0), std::chrono::milliseconds(1)});
    auto download = [&] {
        thread.Queue({"BuildLogin", server.Url("/client/BuildLogin/v31")});
        thread.Queue({"BuildClient", server.Url("/pc/24.08.07.0/k")});
        ASSERT_TRUE(testsupport::RunDownloads(thread, posted));
    };
    download();
    TBuildInputs in = f.Inputs({true, false, false, false, false, false});
    in.TemplateBytes = thread.TemplateBody();
    in.KernelBytes = thread.KernelBody();
    ASSERT_EQ(BuildLauncher(in, f.lists, f.rec, f.Choose()).Status, TBuildStatus::Built);
    std::string error;
    auto parts = testsupport::TakeApartFile(Read(f.out / "MyGame.exe"), common::kDefaultLauncherRecordPass, &error);
    ASSERT_TRUE(parts) << error;
    EXPECT_EQ(parts->parts[0], tmpl);
    EXPECT_EQ(parts->parts[1], f.kernel);

    // Once the template's address answers 404, the next build is refused with InputMissing and a
    // general message instead of being built from the error page.
    server.Set("/client/BuildLogin/v31", {404, "<html>no such template</html>"});
    download();
    in.TemplateBytes = thread.TemplateBody();
    in.KernelBytes = thread.KernelBody();
    TBuildResult refused = BuildLauncher(in, f.lists, f.rec, f.Choose());
    EXPECT_EQ(refused.Status, TBuildStatus::InputMissing);
    EXPECT_EQ(refused.Message, "登录器生成异常，请联系管理员处理！");
}

} // namespace
} // namespace launchsmith
