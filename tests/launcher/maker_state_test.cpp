/*
 * Tests TMakerState together with LoadConfig, SaveConfig and LoadUiForgeConfig. They cover the
 * defaults, how Config.ini [Setup] keys fill the launcher record and the settings, and how Checked
 * options map to bit masks. They also cover the key order of a save, the keeping of foreign lines
 * and outside edits, and the round-trip of GBK, UTF-8 and stray bytes. Each test that touches
 * files makes a fresh temp folder and calls SetProgramDir before loading or saving, because the
 * Config.ini and GUI_Config.ini paths and the default folders come from it.
 */
#include "common/atomic_file.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "launcher/configurator/inspector_prop_names.h"
#include "launcher/configurator/maker_state.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/record_edits.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace launchsmith;

namespace {

// These overloads turn a fixed byte array into a std::string, so it can be compared with a literal
// of the same length.
std::string Bytes(const std::array<std::uint8_t, 8>& a)
{
    return std::string(a.begin(), a.end());
}
std::string Bytes(const std::array<std::uint8_t, 4>& a)
{
    return std::string(a.begin(), a.end());
}

} // namespace

TEST(TMakerState, InitialStateAndSkinPropertyNames)
{
    TMakerState s;
    // A fresh record serializes to 1136 zero bytes; LoadConfig is what fills in the defaults.
    EXPECT_EQ(s.Inputs.Record().ToBytes(), std::string(1136, '\0'));
    EXPECT_EQ(s.Settings.SkinFileName, "Default.JSkin");
    EXPECT_EQ(s.Settings.GuiResourcesDir, "Resources");
    EXPECT_EQ(s.Settings.GuiPassword, "Kq3Zt.QWX");
    EXPECT_EQ(s.Settings.DefaultPackagePassword, "Kq3Zt.QWX");
    EXPECT_EQ(s.Lists.ListFileName(), "GameList.txt");
    EXPECT_EQ(s.Lists.GameListSettings(), TGameListSettings {});
    EXPECT_EQ(s.Lists.SkinPropertyNames(),
              (std::vector<std::string> {"Image", "BMoveImage", "CDownImage", "DEnaPicture", "AImage", "HWidth",
                                         "IHeight", "MyEna", "Text", "Visible", "ELeft", "GTop"}));
    // The lookup ignores case: "bmoveimage" matches "BMoveImage".
    EXPECT_TRUE(IsInspectorPropName(s.Lists.SkinPropertyNames(), "bmoveimage"));
    EXPECT_FALSE(IsInspectorPropName(s.Lists.SkinPropertyNames(), "Checked"));
    EXPECT_EQ(kExportFiles[2].sExportName, "ItemDescTopList");
    EXPECT_EQ(kExportFiles[2].sFileName, "DZItemDescList.txt");
}

TEST(TMakerState, WithoutConfigIniEveryKeyTakesItsDefault)
{
    fs::path d = fixtures::FreshTempDir("maker-defaults");
    TMakerState s;
    s.SetProgramDir(d);
    // LoadConfig returns nullopt when it has no problem to report; a missing file counts as no
    // problem.
    EXPECT_EQ(LoadConfig(s), std::nullopt); // a missing file is no problem
    const TLauncherConfigRec& rec = s.Inputs.Record();
    // These default bytes are the starting point for the mask examples below; byte 0 is 0xE7 and
    // byte 1 is 0xFF.
    EXPECT_EQ(Bytes(rec.Checked), std::string("\xE7\xFF\x62\x51\xFC\x1E\x50\x00", 8));
    EXPECT_EQ(Bytes(rec.ExtraChecked), std::string("\xC0\x00\x00\x00", 4));
    EXPECT_EQ(s.Settings.SkinFileName, "Default.JSkin");
    // Folders of this desktop: the home folder for the client, the program folder for the tables.
    const char* home = std::getenv("HOME");
    // HOME, normalized, is the client default; the program folder is used when HOME is unset or
    // empty.
    EXPECT_EQ(s.Settings.ClientBaseDir, home && *home ? fs::path(home).lexically_normal().string() : d.string());
    EXPECT_EQ(s.Settings.EnvirDataDir, d.string());
    EXPECT_EQ(s.Settings.EnvirDir, d.string());
    EXPECT_EQ(s.Settings.UiForgeEdition, "TwinPC");
    EXPECT_EQ(s.Settings.ExchangeAppSecret, "");
    EXPECT_FALSE(s.Settings.MakeLibPrepare);
    EXPECT_EQ(rec.nUIVersion, 2);
    EXPECT_EQ(rec.sGameUIPack, "NewopUI.Jpk");
    EXPECT_EQ(rec.sResourcesDir, "Resources");
    EXPECT_EQ(rec.sWClientPass, "Pl7Tq_v2318");
    EXPECT_EQ(rec.sCrossServer1, "127.0.0.1:8408");
    EXPECT_EQ(rec.sCrossServer2, "127.0.0.1:8409");
    EXPECT_TRUE(rec.boWClientMode);
    EXPECT_EQ(rec.wScreenMinWidth, 1024);
    EXPECT_EQ(rec.wScreenMaxWidth, 1920);
    EXPECT_EQ(rec.nScreenMode, 3u);
    EXPECT_TRUE(rec.boWindowMode);
    EXPECT_TRUE(rec.boOpenDoor);
    EXPECT_FALSE(rec.boSplashForm);
    EXPECT_FALSE(rec.boDarkStartBtn);
    EXPECT_EQ(rec.btClientMaxCount, 3);
    EXPECT_EQ(rec.sClientExtendFlag, "583三端引擎推广标识");
    EXPECT_EQ(rec.Fun, (std::array<std::uint8_t, 10> {}));
    EXPECT_EQ(rec.nGroupColor, 65535u);
    EXPECT_EQ(rec.nListDownColor, 255u);
    EXPECT_EQ(rec.nListHotColor, 65280u);
    // Loading never creates Config.ini; only SaveConfig writes it.
    EXPECT_FALSE(fs::exists(d / "Config.ini"));
    fs::remove_all(d);
}

TEST(TMakerState, ConfigIniValuesCutsMasksAndTheMisspeltKey)
{
    fs::path d = fixtures::FreshTempDir("maker-values");
    ASSERT_TRUE(common::SaveFileAtomic(d / "Config.ini",
                                       "[Setup]\r\n"
                                       "GameUIPack=ABCDEFGHIJKLMNOPQRSTUVWXY\r\n"
                                       "WCilentMode=1\r\n"
                                       "WClientMode=0\r\n"
                                       "Fun3=1\r\nFun8=1\r\nFun0=257\r\n"
                                       "Checked0=0\r\nChecked9=0\r\nChecked63=5\r\nExtraChecked31=1\r\n"
                                       "ScreenMinWidth=70000\r\n"
                                       "ClientMaxCount=0x1FF\r\n"
                                       "ScreenMode=abc\r\n"
                                       "BaseDir=\r\n"));
    TMakerState s;
    s.SetProgramDir(d);
    LoadConfig(s);
    const TLauncherConfigRec& rec = s.Inputs.Record();
    // The 25-letter value is cut to its first 20 letters, A through T.
    EXPECT_EQ(rec.sGameUIPack, "ABCDEFGHIJKLMNOPQRST");
    // The value comes from the WCilentMode key as spelled; the WClientMode=0 line has no effect.
    EXPECT_TRUE(rec.boWClientMode); // only the misspelt key counts
    EXPECT_EQ(rec.Fun[3], 1);
    // Fun8=1 in the file still loads as 0, because switch 8 is forced to 0 on loading.
    EXPECT_EQ(rec.Fun[8], 0);
    EXPECT_EQ(rec.Fun[0], 1); // low 8 bits of 257
    // The mask of option i is 0x80 >> (i % 8) in byte i / 8; clearing 0x80 from the default 0xE7
    // leaves 0x67.
    EXPECT_EQ(rec.Checked[0], 0x67); // option 0 off
    EXPECT_EQ(rec.Checked[1], 0xBF); // option 9 off: mask 0x40 of byte 1
    // Checked63=5 sets mask 0x01 of byte 7, since any nonzero value sets the bit, while
    // CheckedValues keeps the 5 itself.
    EXPECT_EQ(rec.Checked[7], 0x01);
    EXPECT_EQ(rec.ExtraChecked[3], 0x01);
    EXPECT_EQ(s.Inputs.CheckedValues()[63], 5);
    // The value is kept to 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(rec.wScreenMinWidth, 70000 & 0xFFFF);
    // The hex text 0x1FF (511) is parsed and cut to its low 8 bits, 0xFF.
    EXPECT_EQ(rec.btClientMaxCount, 0xFF);
    EXPECT_EQ(rec.nScreenMode, 3u); // not a number: the default
    EXPECT_EQ(s.Settings.ClientBaseDir, ""); // present but empty is not missing

    // A second LoadConfig on the same state reads the new file, and WCilentMode=0 now turns the
    // mode off.
    ASSERT_TRUE(common::SaveFileAtomic(d / "Config.ini", "[Setup]\r\nWCilentMode=0\r\n"));
    LoadConfig(s);
    EXPECT_FALSE(s.Inputs.Record().boWClientMode);
    fs::remove_all(d);
}

// The digests pinned for downloaded programs are read from [Setup] and never written: a save keeps
// the operator's lines as they were and adds none where there were none.
TEST(TMakerState, PinnedDigestsAreReadAndNeverWritten)
{
    fs::path d = fixtures::FreshTempDir("maker-pinned");
    // The pinned values are kept raw, with the comma and space and the empty value exactly as
    // written.
    const std::string lines = "UiForgeSha256=AB12, cd34\r\nBuildLoginSha256=ef56\r\nBuildClientSha256=\r\n";
    ASSERT_TRUE(common::SaveFileAtomic(d / "Config.ini", "[Setup]\r\n" + lines));
    TMakerState s;
    s.SetProgramDir(d);
    LoadConfig(s);
    EXPECT_EQ(s.Settings.PinnedDesignerSha256, "AB12, cd34");
    EXPECT_EQ(s.Settings.PinnedTemplateSha256, "ef56");
    EXPECT_EQ(s.Settings.PinnedKernelSha256, "");
    ASSERT_TRUE(SaveConfig(s));
    // The save keeps all three lines verbatim and in their order.
    EXPECT_NE(common::ReadWholeFile(d / "Config.ini").value_or("").find(lines), std::string::npos);

    fs::remove(d / "Config.ini");
    ASSERT_TRUE(SaveConfig(s));
    // With the file removed, a save writes no Sha256 key at all.
    EXPECT_EQ(common::ReadWholeFile(d / "Config.ini").value_or("").find("Sha256"), std::string::npos);
    fs::remove_all(d);
}

TEST(TMakerState, AConfigIniWithUnreadableLinesIsNamedAndKeptAside)
{
    fs::path d = fixtures::FreshTempDir("maker-bad-config");
    const std::string garbled = "[Setup]\r\nJSkin=Mine.JSkin\r\n\x01\x02garbage\r\n; note\r\nno equals sign\r\n";
    fixtures::WriteBytes(d / "Config.ini", garbled);
    TMakerState s;
    s.SetProgramDir(d);
    const std::optional<std::string> problem = LoadConfig(s);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find((d / "Config.ini").string()), std::string::npos) << *problem;
    EXPECT_NE(problem->find("第 3、5 行"), std::string::npos) << *problem;
    // The problem text names the file, the unreadable line numbers and the Config.ini.bad copy
    // kept beside it.
    EXPECT_NE(problem->find("Config.ini.bad"), std::string::npos) << *problem;
    EXPECT_EQ(s.Settings.SkinFileName, "Mine.JSkin"); // what could be read is used
    // The copy beside it survives the save that rewrites the file.
    ASSERT_TRUE(SaveConfig(s));
    // SaveConfig rewrites Config.ini but leaves the .bad copy byte-identical.
    EXPECT_EQ(*common::ReadWholeFile(d / "Config.ini.bad"), garbled);

    // A clean file says nothing.
    TMakerState again;
    again.SetProgramDir(d);
    fs::remove(d / "Config.ini");
    ASSERT_TRUE(SaveConfig(s));
    // The file saved from s has no unreadable line, so loading it into a new state reports
    // nothing.
    EXPECT_EQ(LoadConfig(again), std::nullopt);
}

TEST(TMakerState, SetCheckedBitCopiesOneOption)
{
    TMakerState s;
    // Setting a value does not change the record; SetCheckedBit copies the stored value into its
    // bit, so both calls are needed.
    for (int i = 8; i < 16; ++i) { // byte 1 all set
        s.Inputs.SetCheckedValue(static_cast<std::size_t>(i), 1);
        s.Inputs.SetCheckedBit(i);
    }
    ASSERT_EQ(s.Inputs.Record().Checked[1], 0xFF);
    s.Inputs.SetCheckedValue(9, 0);
    s.Inputs.SetCheckedBit(9);
    // 0xFF & ~0x40 = 0xBF: option 9 is mask 0x40 of byte 1.
    EXPECT_EQ(s.Inputs.Record().Checked[1], 0xBF);
    s.Inputs.SetCheckedValue(9, 7);
    s.Inputs.SetCheckedBit(9);
    // Any nonzero value, here 7, sets the bit again.
    EXPECT_EQ(s.Inputs.Record().Checked[1], 0xFF);
    s.Inputs.SetExtraCheckedValue(31, 1);
    s.Inputs.SetExtraCheckedBit(31);
    EXPECT_EQ(s.Inputs.Record().ExtraChecked[3], 0x01);
    const std::string before = s.Inputs.Record().ToBytes();
    // Indexes outside 0..63 for Checked and 0..31 for ExtraChecked are ignored, so the serialized
    // record stays equal to before.
    s.Inputs.SetCheckedBit(64);
    s.Inputs.SetCheckedBit(-1);
    s.Inputs.SetExtraCheckedBit(32);
    EXPECT_EQ(s.Inputs.Record().ToBytes(), before);
    // A value out of range is no option either.
    const TCheckedValues values = s.Inputs.CheckedValues();
    const TExtraCheckedValues extraValues = s.Inputs.ExtraCheckedValues();
    // An index equal to the count is one past the end and is ignored.
    s.Inputs.SetCheckedValue(kCheckedCount, 1);
    s.Inputs.SetExtraCheckedValue(kExtraCheckedCount, 1);
    EXPECT_EQ(s.Inputs.CheckedValues(), values);
    EXPECT_EQ(s.Inputs.ExtraCheckedValues(), extraValues);
}

TEST(TMakerState, SaveThenLoadGivesTheSameStateAndKeepsForeignLines)
{
    fs::path d = fixtures::FreshTempDir("maker-save");
    ASSERT_TRUE(common::SaveFileAtomic(
        d / "Config.ini", "; operator notes\r\n[Setup]\r\nUnknownKey=keep\r\nFun8=1\r\n[Other]\r\nA=1\r\n"));
    TMakerState s;
    s.SetProgramDir(d);
    LoadConfig(s);
    s.Settings.SkinFileName = "我的.JSkin";
    s.Inputs.SetCheckedValue(3, 1);
    s.Inputs.SetCheckedBit(3);
    s.Inputs.SetExtraCheckedValue(5, 1);
    s.Inputs.SetExtraCheckedBit(5);
    s.Settings.ClientBaseDir = "F:\\客户端";
    s.Settings.EnvirDir = "E:\\Envir";
    s.Settings.EnvirDataDir = "E:\\Envir\\Data";
    s.Settings.UiForgeEdition = "Cocos";
    s.Settings.ExchangeAppSecret = "eyMhsQQIWTR4SF6=";
    s.Settings.MakeLibPrepare = true;
    s.Settings.UpdateBaseUrl = "http://127.0.0.1:8000";
    // Settings() returns a copy; nothing reaches the record until StoreSettings.
    TRecordSettings rec = s.Inputs.Settings();
    rec.nUIVersion = 1;
    rec.sGameUIPack = "UI.jpk";
    rec.sResourcesDir = "Res";
    rec.sWClientPass = "pw";
    rec.sCrossServer1 = "10.0.0.1:1";
    rec.sCrossServer2 = "10.0.0.2:2";
    rec.boWClientMode = false;
    rec.nScreenMode = 1;
    rec.wScreenMinWidth = 800;
    rec.wScreenMaxWidth = 1600;
    rec.boWindowMode = false;
    rec.boOpenDoor = false;
    rec.boSplashForm = true;
    rec.boDarkStartBtn = true;
    rec.btClientMaxCount = 9;
    rec.sClientExtendFlag = "推广";
    rec.Fun = {1, 0, 1, 0, 1, 0, 1, 0, 0, 0};
    rec.nGroupColor = 0x123456;
    rec.nListDownColor = 0x654321;
    rec.nListHotColor = 0xABCDEF;
    s.Inputs.StoreSettings(rec);
    ASSERT_TRUE(SaveConfig(s));

    struct stat st {};
    ASSERT_EQ(stat((d / "Config.ini").c_str(), &st), 0);
    // The saved file gets mode 0600, readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    TMakerState t;
    t.SetProgramDir(d);
    LoadConfig(t);
    EXPECT_EQ(t.Settings.SkinFileName, s.Settings.SkinFileName);
    EXPECT_EQ(t.Inputs.CheckedValues(), s.Inputs.CheckedValues());
    EXPECT_EQ(t.Inputs.ExtraCheckedValues(), s.Inputs.ExtraCheckedValues());
    EXPECT_EQ(t.Settings.ClientBaseDir, s.Settings.ClientBaseDir);
    EXPECT_EQ(t.Settings.EnvirDir, s.Settings.EnvirDir);
    EXPECT_EQ(t.Settings.EnvirDataDir, s.Settings.EnvirDataDir);
    EXPECT_EQ(t.Settings.UiForgeEdition, s.Settings.UiForgeEdition);
    EXPECT_EQ(t.Settings.ExchangeAppSecret, s.Settings.ExchangeAppSecret);
    EXPECT_EQ(t.Settings.MakeLibPrepare, s.Settings.MakeLibPrepare);
    EXPECT_EQ(t.Settings.UpdateBaseUrl, s.Settings.UpdateBaseUrl);
    // Checked bits follow the values (option 3 on: mask 0x10 of byte 0).
    EXPECT_EQ(t.Inputs.Record().Checked[0], 0xF7);
    EXPECT_EQ(t.Inputs.Record(), s.Inputs.Record());

    // Foreign lines stay; the function switch 8 was forced to 0 on loading and is saved so.
    common::IniFile ini;
    ASSERT_TRUE(ini.Load(d / "Config.ini"));
    EXPECT_EQ(ini.ReadString("Setup", "UnknownKey", ""), "keep");
    EXPECT_EQ(ini.ReadString("Setup", "Fun8", ""), "0");
    EXPECT_EQ(ini.ReadString("Other", "A", ""), "1");
    // Existing lines stay in place, Fun8 is rewritten where it stood, and keys the file lacked,
    // starting with JSkin, are added after them.
    EXPECT_EQ(common::ReadWholeFile(d / "Config.ini")
                  ->rfind("; operator notes\r\n[Setup]\r\nUnknownKey=keep\r\nFun8=0\r\nJSkin=", 0),
              0u);
    fs::remove_all(d);
}

TEST(TMakerState, SaveWritesEveryKeyInItsOrder)
{
    fs::path d = fixtures::FreshTempDir("maker-order");
    TMakerState s;
    s.SetProgramDir(d);
    ASSERT_TRUE(SaveConfig(s));
    // A save of a fresh state writes every [Setup] key in this fixed order: JSkin, 64 Checked, 32
    // ExtraChecked, the folder and record keys, 10 Fun switches, then the colors and
    // UpdateBaseUrl.
    std::vector<std::string> expected {"JSkin"};
    for (int i = 0; i < 64; ++i)
        expected.push_back("Checked" + std::to_string(i));
    for (int i = 0; i < 32; ++i)
        expected.push_back("ExtraChecked" + std::to_string(i));
    for (const char* k :
         {"BaseDir",     "EnvirDir",     "EnvirDataDir",   "UiForgeStab",     "ExchangeAppSecret", "MakeLibPrepare",
          "UIVersion",   "GameUIPack",   "ResourcesDir",   "WClientPass",     "GameListCross1",    "GameListCross2",
          "WCilentMode", "ScreenMode",   "ScreenMinWidth", "ScreenMaxWidth",  "WindowMode",        "OpenDoor",
          "SplashForm",  "DarkStartBtn", "ClientMaxCount", "ClientExtendFlag"})
        expected.push_back(k);
    for (int i = 0; i < 10; ++i)
        expected.push_back("Fun" + std::to_string(i));
    // The update server's address follows the keys of the record.
    for (const char* k : {"GroupColor", "DownColor", "HotColor", "UpdateBaseUrl"})
        expected.push_back(k);

    common::IniFile ini;
    ASSERT_TRUE(ini.Load(d / "Config.ini"));
    std::vector<std::string> keys;
    for (const auto& [k, v] : ini.SectionValues("Setup"))
        keys.push_back(k);
    EXPECT_EQ(keys, expected);
    // With byte 0 at 0xE7, mask 0x80 is set and mask 0x10 is clear, so Checked0 is "1" and
    // Checked3 is "0".
    EXPECT_EQ(ini.ReadString("Setup", "Checked0", ""), "1");
    EXPECT_EQ(ini.ReadString("Setup", "Checked3", ""), "0");
    EXPECT_EQ(ini.ReadString("Setup", "MakeLibPrepare", ""), "0");

    // A Config.ini that exists but cannot be read is never replaced.
    fs::remove(d / "Config.ini");
    // A folder at the file's path cannot be read as a file, so SaveConfig returns false and fills
    // error.
    fs::create_directories(d / "Config.ini");
    std::string error;
    EXPECT_FALSE(SaveConfig(s, &error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(d);
}

// Config.ini edited by hand while the program runs: a save writes only what the program changed
// since it last read or wrote the file; every other line stays the operator's, in later saves too,
// until the program changes that value itself.
TEST(TMakerState, ASaveAfterAnOutsideEditWritesOnlyTheProgramsChanges)
{
    fs::path d = fixtures::FreshTempDir("maker-outside-edit");
    const fs::path file = d / "Config.ini";
    ASSERT_TRUE(common::SaveFileAtomic(file, "[Setup]\r\nBaseDir=/old/client\r\nEnvirDir=/old/envir\r\n"
                                             "UIVersion=2\r\n"));
    TMakerState s;
    s.SetProgramDir(d);
    LoadConfig(s);
    // This save writes the full key set, so the file matches what the program last wrote.
    ASSERT_TRUE(SaveConfig(s)); // fills in every key, as any save of an unchanged file
    auto setup = [&](const char* key) {
        common::IniFile ini;
        EXPECT_TRUE(ini.Load(file));
        return ini.ReadString("Setup", key, "(missing)");
    };
    // Each edit rewrites the file from outside and adds a [Notes] line, as an operator's editor
    // would.
    auto edit = [&](const char* key, const char* value) {
        common::IniFile ini;
        ASSERT_TRUE(ini.Load(file));
        ini.WriteString("Setup", key, value);
        ini.WriteString("Notes", "By", "hand");
        ASSERT_TRUE(common::SaveFileAtomic(file, ini.ToBytes()));
    };

    // The operator's edits of two keys; the program changes one of them and another one.
    edit("BaseDir", "/hand/client");
    edit("EnvirDir", "/hand/envir");
    s.Settings.EnvirDir = "/program/envir";
    s.Settings.EnvirDataDir = "/program/envir/Data";
    ASSERT_TRUE(SaveConfig(s));
    EXPECT_EQ(setup("BaseDir"), "/hand/client");
    // EnvirDir was changed both by hand and by the program, and the program's value is written.
    EXPECT_EQ(setup("EnvirDir"), "/program/envir"); // both changed it: the program's change goes in
    EXPECT_EQ(setup("EnvirDataDir"), "/program/envir/Data");
    // UIVersion was changed by neither, so it keeps its loaded value.
    EXPECT_EQ(setup("UIVersion"), "2");

    // A later save of an unchanged file still leaves the operator's value alone ...
    s.Settings.UiForgeEdition = "Cocos";
    ASSERT_TRUE(SaveConfig(s));
    // BaseDir stays the operator's because the program has not changed it since reading it.
    EXPECT_EQ(setup("BaseDir"), "/hand/client");
    EXPECT_EQ(setup("UiForgeStab"), "Cocos");
    // ... until the program changes that value.
    s.Settings.ClientBaseDir = "/program/client";
    ASSERT_TRUE(SaveConfig(s));
    // Once the program changes ClientBaseDir, its value replaces the hand edit.
    EXPECT_EQ(setup("BaseDir"), "/program/client");

    // An operator who deleted a key line gets no line back for a value the program left alone; a
    // deleted file is written whole again.
    {
        // This block deletes the UIVersion line behind the program's back.
        common::IniFile ini;
        ASSERT_TRUE(ini.Load(file));
        std::string bytes = ini.ToBytes();
        const std::string line = "UIVersion=2\r\n";
        ASSERT_NE(bytes.find(line), std::string::npos);
        bytes.erase(bytes.find(line), line.size());
        ASSERT_TRUE(common::SaveFileAtomic(file, bytes));
    }
    s.Settings.UiForgeEdition = "TwinPC";
    ASSERT_TRUE(SaveConfig(s));
    // A deleted key that the program left alone is not written back.
    EXPECT_EQ(setup("UIVersion"), "(missing)");
    EXPECT_EQ(setup("UiForgeStab"), "TwinPC");
    fs::remove(file);
    // With the file gone, the save writes every key again, from the state's current values.
    ASSERT_TRUE(SaveConfig(s));
    EXPECT_EQ(setup("UIVersion"), "2");
    EXPECT_EQ(setup("BaseDir"), "/program/client");
    fs::remove_all(d);
}

TEST(TMakerState, UiForgeConfig)
{
    fs::path d = fixtures::FreshTempDir("maker-gui");
    TMakerState s;
    s.SetProgramDir(d);
    // Without GUI_Config.ini, six packages are listed, each with the default password.
    LoadUiForgeConfig(s); // no file: defaults
    EXPECT_EQ(s.Settings.ImageLibraryDir, "");
    EXPECT_EQ(s.Settings.GuiPassword, "Kq3Zt.QWX");
    using Entries = std::vector<common::NameValueList::Entry>;
    EXPECT_EQ(s.Lists.PackageList().Entries(), (Entries {{"NewopUI.jpk", "Kq3Zt.QWX"},
                                                         {"NewUI1.jpk", "Kq3Zt.QWX"},
                                                         {"NewUI2.jpk", "Kq3Zt.QWX"},
                                                         {"NewUI3.jpk", "Kq3Zt.QWX"},
                                                         {"NewUI4.jpk", "Kq3Zt.QWX"},
                                                         {"NewUI5.jpk", "Kq3Zt.QWX"}}));

    ASSERT_TRUE(common::SaveFileAtomic(
        d / "GUI_Config.ini",
        common::Utf8ToGbk("[Setup]\r\nImageLibrary=E:\\客户端\\\r\nResourcesDir=Res\r\nGUIPassword=gp\r\n"
                          "[JPK_NewopUI]\r\nPassword=p0\r\n"
                          "[JPK_NewUI2]\r\nFileName=NewopUI.jpk\r\nPassword=p2\r\n"
                          "[JPK_NewUI3]\r\nPassword=\r\n")));
    TMakerState t;
    t.SetProgramDir(d);
    LoadUiForgeConfig(t);
    // The trailing backslash of ImageLibrary is dropped.
    EXPECT_EQ(t.Settings.ImageLibraryDir, "E:\\客户端");
    EXPECT_EQ(t.Settings.GuiResourcesDir, "Res");
    EXPECT_EQ(t.Settings.GuiPassword, "gp");
    // NewUI2 names the NewopUI package again and replaces its password; NewUI3's empty password
    // leaves no entry.
    EXPECT_EQ(t.Lists.PackageList().Entries(), (Entries {{"NewopUI.jpk", "p2"},
                                                         {"NewUI1.jpk", "Kq3Zt.QWX"},
                                                         {"NewUI4.jpk", "Kq3Zt.QWX"},
                                                         {"NewUI5.jpk", "Kq3Zt.QWX"}}));
    fs::remove_all(d);
}

TEST(TMakerState, ShortChineseTextsSurviveASaveIntoAFreshFolder)
{
    // GBK bytes of one or two characters are often well-formed UTF-8: they stay GBK.
    for (const std::string flag : {"血", "戏院"}) {
        const fs::path d = fixtures::FreshTempDir("maker-short-text");
        TMakerState s;
        s.SetProgramDir(d);
        testsupport::EditSettings(s.Inputs, [&](auto& r) { r.sClientExtendFlag = flag; });
        ASSERT_TRUE(SaveConfig(s));
        EXPECT_NE(common::ReadWholeFile(d / "Config.ini").value().find("ClientExtendFlag=" + common::Utf8ToGbk(flag)),
                  std::string::npos);
        TMakerState t;
        t.SetProgramDir(d);
        LoadConfig(t);
        EXPECT_EQ(t.Inputs.Record().sClientExtendFlag, flag);
        ASSERT_TRUE(SaveConfig(t));
        TMakerState u;
        u.SetProgramDir(d);
        LoadConfig(u);
        EXPECT_EQ(u.Inputs.Record().sClientExtendFlag, flag);
        fs::remove_all(d);
    }
}

TEST(TMakerState, WindowsDriveFoldersOfOlderFilesGiveWayToThisDesktopsFolders)
{
    // A program folder named Data: the Envir folder is its parent.
    const fs::path d = fixtures::FreshTempDir("maker-folders") / "Envir" / "Data";
    fs::create_directories(d);
    fixtures::WriteBytes(d / "Config.ini", common::Utf8ToGbk("[Setup]\r\nBaseDir=E:\\热血岚岐\r\n"
                                                             "EnvirDir=D:\\Velserver\\Vel200\\Envir\r\n"
                                                             "EnvirDataDir=D:\\Velserver\\Vel200\\Envir\\Data\r\n"));
    TMakerState s;
    s.SetProgramDir(d);
    LoadConfig(s);
    // These drive-letter folders give way: BaseDir becomes DefaultClientBaseDir, EnvirDataDir the
    // program folder and EnvirDir its parent.
    EXPECT_EQ(s.Settings.ClientBaseDir, DefaultClientBaseDir(s));
    EXPECT_EQ(s.Settings.EnvirDataDir, d.string());
    EXPECT_EQ(s.Settings.EnvirDir, d.parent_path().string());

    // Folders the operator chose stay as they are, Windows style or not.
    fixtures::WriteBytes(d / "Config.ini", "[Setup]\r\nBaseDir=/srv/client\r\nEnvirDir=F:\\Envir\r\n"
                                           "EnvirDataDir=/srv/Envir/Data\r\n");
    TMakerState t;
    t.SetProgramDir(d);
    LoadConfig(t);
    EXPECT_EQ(t.Settings.ClientBaseDir, "/srv/client");
    // In this file EnvirDir keeps its drive-letter form next to two Linux paths, so each value is
    // taken as written.
    EXPECT_EQ(t.Settings.EnvirDir, "F:\\Envir");
    EXPECT_EQ(t.Settings.EnvirDataDir, "/srv/Envir/Data");
}

TEST(TMakerState, UnmarkedUtf8AndStrayBytesSurviveLoadAndSave)
{
    // A Config.ini as Linux editors save it (UTF-8, no mark, LF), and GBK files with bytes that
    // are no character: every value that was not edited is written back as it was.
    struct Case {
        std::string flag; // the bytes in the file
        std::string read; // what the window shows
    };
    // In the last two cases the shown text differs from the file bytes, yet the save must still
    // write the file bytes back.
    const Case cases[] = {
        {"传奇·复古", "传奇·复古"},
        {"热血×2", "热血×2"},
        {"价格¥9", "价格¥9"},
        {"温度30°", "温度30°"},
        {"🐉龙", "🐉龙"},
        {"\xC8\xC8\xD1\xAA\xFF", "热血\xED\xB3\xBF"}, // GBK with a stray 0xFF
        {"\xB5\xC7\x81", "登\xED\xB2\x81"}, // a lone lead byte at the end
    };
    for (const Case& c : cases) {
        const fs::path d = fixtures::FreshTempDir("maker-utf8");
        // The file uses LF ends and Fun3=07 with a leading zero; neither is edited.
        const std::string original = "[Setup]\nClientExtendFlag=" + c.flag + "\nBaseDir=D:\\" + c.flag + "\nFun3=07\n";
        ASSERT_TRUE(common::SaveFileAtomic(d / "Config.ini", original));
        TMakerState s;
        s.SetProgramDir(d);
        LoadConfig(s);
        EXPECT_EQ(s.Settings.ClientBaseDir, "D:\\" + c.read);
        // The launcher's record holds what GBK can ("¥" and the dragon become "?"); the file keeps all.
        EXPECT_EQ(s.Inputs.Record().sClientExtendFlag, common::GbkToUtf8(common::Utf8ToGbk(c.read)));
        ASSERT_TRUE(SaveConfig(s));
        const std::string saved = common::ReadWholeFile(d / "Config.ini").value();
        // The save turns LF into CRLF but keeps every unedited value, Fun3=07 included, as the
        // original bytes.
        EXPECT_EQ(
            saved.rfind("[Setup]\r\nClientExtendFlag=" + c.flag + "\r\nBaseDir=D:\\" + c.flag + "\r\nFun3=07\r\n", 0),
            0u)
            << saved;
        TMakerState t;
        t.SetProgramDir(d);
        LoadConfig(t);
        // Loading the saved file gives the same folder and flag as the first load.
        EXPECT_EQ(t.Settings.ClientBaseDir, s.Settings.ClientBaseDir);
        EXPECT_EQ(t.Inputs.Record().sClientExtendFlag, s.Inputs.Record().sClientExtendFlag);
        fs::remove_all(d);
    }
}
