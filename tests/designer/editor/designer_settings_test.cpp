// GUI_Config.ini with its six fixed package slots, JpkList.txt passwords, and the designer's
// seventeen libraries opened from a client folder.
#include <gtest/gtest.h>
#include <random>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "common/block_ciphers.h"
#include "common/disk_copy.h"
#include "common/form_merge.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/system_error_words.h"
#include "designer/editor/designer_settings.h"
#include "designer/editor/image_library_set.h"
#include "designer/render/jpk_images.h"
#include "designer/render/jpk_key_text.h"
#include "designer/render/soft_engine.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/gb2312_texts.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/fixtures/picture_rows.h"
#include "tests/fixtures/wzl_writer.h"

namespace uiforge {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder as the settings folder. Loaded reads GUI_Config.ini from
// that folder and records every prompt it raises as "text|caption" in Messages, so a test can
// check the text and the caption of a warning with one comparison.
class DesignerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Dir = fixtures::FreshTempDir("designer-settings"); }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing during teardown.
        fs::remove_all(Dir, ec);
    }
    void WriteConfig(const std::string& text) { fixtures::WriteBytes(Dir / "GUI_Config.ini", text); }
    TDesignerSettings Loaded()
    {
        TDesignerSettings s;
        LoadDesignerConfig(s, Dir, [this](std::string_view text, std::string_view caption) {
            Messages.push_back(std::string(text) + "|" + std::string(caption));
        });
        return s;
    }

    fs::path Dir;
    std::vector<std::string> Messages;
};

TEST_F(DesignerSettingsTest, DefaultsAndNormalisation)
{
    // With no GUI_Config.ini, loading keeps the defaults: the Resources folder, its Data prefix,
    // the six fixed package names and the default package password.
    TDesignerSettings none = Loaded(); // no file
    EXPECT_EQ(none.ResourcesDir, "Resources");
    EXPECT_EQ(none.ResourcesDataPrefix, "Resources\\Data\\");
    EXPECT_EQ(none.PackageList[0].Name, "NewopUI.jpk");
    EXPECT_EQ(none.PackageList[5].Name, "NewUI5.jpk");
    EXPECT_EQ(none.PackageList[3].Password, "Kq3Zt.QWX");

    // The trailing backslash of ImageLibrary is expected to be dropped ("D:\Client\" becomes
    // "D:\Client"), and ResourcesDir "Res" gives the prefixes "Res\" and "Res\Data\".
    WriteConfig(
        "[Setup]\r\nImageLibrary=D:\\Client\\\r\nResourcesDir=Res\r\nGUIPassword=gp\r\n"
        "[JPK_NewopUI]\r\nFileName=Other.jpk\r\nPassword=p0\r\n[JPK_NewUI2]\r\nFileName=Two.jpk\r\nPassword=\r\n");
    TDesignerSettings s = Loaded();
    EXPECT_EQ(s.ImageLibrary, "D:\\Client");
    EXPECT_EQ(s.ResourcesPrefix, "Res\\");
    EXPECT_EQ(s.ResourcesDataPrefix, "Res\\Data\\");
    EXPECT_EQ(s.GUIPassword, "gp");
    // The section names Other.jpk, but only its password is taken.
    EXPECT_EQ(s.PackageList[0].Name, "NewopUI.jpk"); // slot 0's name is fixed
    EXPECT_EQ(s.PackageList[0].Password, "p0");
    // An empty password keeps its slot; the later slots stay where they are.
    EXPECT_EQ(s.PackageList[2].Name, "Two.jpk");
    EXPECT_EQ(s.PackageList[2].Password, "");
    // Slot 3 has no section of its own, so it keeps its default name.
    EXPECT_EQ(s.PackageList[3].Name, "NewUI3.jpk");
    EXPECT_TRUE(Messages.empty());
}

TEST_F(DesignerSettingsTest, RepeatedPackageNameStopsReadingButKeepsSixSlots)
{
    // Trace: NewUI1 has no FileName, so it keeps NewUI1.jpk and takes password "one". NewUI3 names
    // newui1.JPK, which equals NewUI1.jpk when letter case is ignored, so reading stops there. The
    // NewUI3 and NewUI4 sections are then ignored, and slot 4 keeps its default even though it
    // names Four.jpk.
    WriteConfig("[JPK_NewUI1]\r\nPassword=one\r\n[JPK_NewUI3]\r\nFileName=newui1.JPK\r\nPassword=three\r\n"
                "[JPK_NewUI4]\r\nFileName=Four.jpk\r\n");
    TDesignerSettings s = Loaded();
    ASSERT_EQ(Messages.size(), 1u);
    // The prompt names the repeating slot and the full path of the file.
    EXPECT_EQ(Messages[0], "自定义NewUI3包名出现重复！（" + (Dir / "GUI_Config.ini").string() + "）|提示信息");
    EXPECT_EQ(s.PackageList[1].Password, "one");
    // Slot 2 has no section and keeps its default name.
    EXPECT_EQ(s.PackageList[2].Name, "NewUI2.jpk");
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(s.PackageList[std::size_t(i)].Name, DefaultPackageName(i));
        EXPECT_EQ(s.PackageList[std::size_t(i)].Password, "Kq3Zt.QWX");
    }
}

TEST_F(DesignerSettingsTest, SaveIsOwnerOnlyAndKeepsOtherLines)
{
    // The comment line and the Extra key are not settings the designer owns, but a save must keep
    // them.
    WriteConfig("; operator notes\r\n[Setup]\r\nImageLibrary=old\r\nExtra=keep me\r\n");
    TDesignerSettings s = Loaded();
    s.ImageLibrary = "/srv/client/";
    s.PackageList[4] = TPackageEntry {"Mine.jpk", "secret"};
    ASSERT_EQ(SaveDesignerConfig(s, Dir), 0);
    // Saving normalises the object it is given: the trailing slash is gone from ImageLibrary
    // afterwards.
    EXPECT_EQ(s.ImageLibrary, "/srv/client");
    struct stat st {};
    ASSERT_EQ(::stat((Dir / "GUI_Config.ini").c_str(), &st), 0);
    // Mode 0600 means only the owner can read or write the file, which holds package passwords.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    TDesignerSettings again = Loaded();
    EXPECT_EQ(again.ImageLibrary, "/srv/client");
    EXPECT_EQ(again.PackageList[4].Name, "Mine.jpk");
    EXPECT_EQ(again.PackageList[4].Password, "secret");
    common::IniFile ini;
    ASSERT_TRUE(ini.Load(Dir / "GUI_Config.ini"));
    EXPECT_EQ(ini.ReadString("Setup", "Extra", ""), "keep me");
    // Slot 0's section is written under its fixed name.
    EXPECT_EQ(ini.ReadString("JPK_NewopUI", "FileName", ""), "NewopUI.jpk");
}

// A file that is there but cannot be read (here: larger than a settings file is ever read) is never
// written over.
TEST_F(DesignerSettingsTest, SaveLeavesAFileItCannotReadAsItIs)
{
    const fs::path ini = Dir / "GUI_Config.ini";
    WriteConfig("[Setup]\r\nImageLibrary=mine\r\n");
    // One byte past the read limit makes the file unreadable to load. resize_file grows the file
    // without writing that much data.
    const std::uintmax_t size = common::TDiskCopy::kMaxBytes + 1;
    fs::resize_file(ini, size); // sparse
    TDesignerSettings s;
    std::string error;
    // Save fails with -1, and the error text is built from the path and the words for EFBIG.
    EXPECT_EQ(SaveDesignerConfig(s, Dir, &error), -1);
    EXPECT_EQ(error, common::UnreadableNotSavedText(ini, common::SystemErrorWords(EFBIG)));
    // An unchanged size shows that the file was not written over.
    EXPECT_EQ(fs::file_size(ini), size);
}

TEST_F(DesignerSettingsTest, AnyBytesInTheSettingsSurviveLoadAndSave)
{
    // Valid GBK, valid UTF-8 or neither: a value that was not edited is saved as it was.
    std::mt19937 random(6140);
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < 30; ++i) {
            const std::string a = fixtures::RandomLineBytes(random, kind), b = fixtures::RandomLineBytes(random, kind);
            // The file is laid out exactly as a save writes it (CRLF line ends, a blank line
            // between sections, this section order). The byte comparison after saving then passes
            // only if load and save keep every value byte for byte.
            std::string file = "[Setup]\r\nImageLibrary=" + a + "\r\nResourcesDir=" + b + "\r\nGUIPassword=" + a +
                               "\r\n\r\n[JPK_NewopUI]\r\nFileName=NewopUI.jpk\r\nPassword=" + b + "\r\n";
            for (int n = 1; n <= 5; ++n)
                file += "\r\n[JPK_NewUI" + std::to_string(n) + "]\r\nFileName=" + std::to_string(n) + a +
                        "\r\nPassword=" + b + "\r\n";
            WriteConfig(file);
            TDesignerSettings s = Loaded();
            ASSERT_EQ(SaveDesignerConfig(s, Dir), 0);
            ASSERT_EQ(common::ReadWholeFile(Dir / "GUI_Config.ini").value(), file) << kind << ": " << a << " " << b;
        }
    // No random name ever triggers the duplicate prompt.
    EXPECT_TRUE(Messages.empty());
}

TEST_F(DesignerSettingsTest, ChinesePassPhrasesReadBackAsSaved)
{
    // Saved in GBK; a short GBK text is often well-formed UTF-8 and must not be read as such.
    std::vector<std::string> phrases = fixtures::Gb2312Characters();
    for (std::size_t length : {2, 3}) {
        // Each length adds 500 random texts, with seed 13 for length 2 and seed 14 for length 3
        // (11 + length).
        const auto runs = fixtures::RandomCommonTexts(500, length, 11 + static_cast<unsigned>(length));
        phrases.insert(phrases.end(), runs.begin(), runs.end());
    }
    // Thousands of saves, each synced to disk: in memory where the system has such a folder.
    fs::path folder = Dir;
    // /dev/shm is a memory-backed folder. The pid in its name keeps two runs from sharing one
    // folder.
    if (fs::is_directory("/dev/shm")) {
        folder = fs::path("/dev/shm") / ("suite-gui-phrases-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    auto prompt = [](std::string_view, std::string_view) {};
    std::vector<std::string> changed;
    for (const std::string& phrase : phrases) {
        TDesignerSettings s;
        // Each save starts from what is on disk, the same way the designer loads before it saves.
        LoadDesignerConfig(s, folder, prompt);
        s.GUIPassword = phrase;
        ASSERT_EQ(SaveDesignerConfig(s, folder), 0);
        TDesignerSettings back;
        LoadDesignerConfig(back, folder, prompt);
        // Mismatches are collected rather than failing at the first one, so the report can give
        // their count.
        if (back.GUIPassword != phrase)
            changed.push_back(phrase);
    }
    if (folder != Dir)
        fs::remove_all(folder);
    // gtest evaluates the streamed message only when the check fails, so front() is never called
    // on an empty vector.
    EXPECT_TRUE(changed.empty()) << changed.size() << " pass phrases change, the first: " << changed.front();
}

TEST_F(DesignerSettingsTest, JpkListPasswordsAreKeptEnciphered)
{
    // The comment and blank lines are skipped, and "|" and a tab both separate path from password.
    // The second line names the first path in other letter case and replaces it, so there is one
    // entry and its password is "second". "only-a-path" has no separator and is dropped.
    fixtures::WriteBytes(Dir / "JpkList.txt", "; comment\r\n\r\nD:\\Client\\Res\\Data\\UI1.jpk|first\r\n"
                                              "d:\\client\\res\\data\\ui1.JPK\tsecond\r\nonly-a-path\r\n");
    TJpkPasswordList list;
    list.Load(Dir);
    ASSERT_EQ(list.Count(), 1u);
    const int32_t i = list.IndexOf("D:\\Client\\Res\\Data\\UI1.jpk");
    ASSERT_EQ(i, 0);
    EXPECT_EQ(list.IndexOf("D:/CLIENT/res/data/ui1.jpk"), 0);
    EXPECT_EQ(list.IndexOf("D:\\Client\\Res\\Data\\UI2.jpk"), -1);
    const std::string stored = list.Password(i);
    EXPECT_NE(stored, "second");
    // The stored text is deciphered with the key made from the CRC of the upper-cased file name,
    // "UI1.JPK".
    EXPECT_EQ(common::TripleDesDecryptText(stored, JpkKeyText(PackageNameCrc("UI1.JPK"))), "second");
    // Both -1 and 1 are outside a list of Count 1, so both give an empty password.
    EXPECT_EQ(list.Password(-1), "");
    EXPECT_EQ(list.Password(1), "");
    EXPECT_EQ(TJpkPasswordList::PackageKey("a").size(), 10u);
    EXPECT_EQ(TJpkPasswordList::PackageKey("a").substr(0, 2), "00");
}

// Builds a client folder in which each WZL file holds one 4x2 image and each JPK package holds two
// images under password "twin". An image count of 1 or 2 therefore tells which format a slot
// opened. NewUI3.jpk exists both under Data and under Res\Data.
class LibrarySetTest : public DesignerSettingsTest {
protected:
    void SetUp() override
    {
        DesignerSettingsTest::SetUp();
        Engine = std::make_unique<TSoftEngine>(32, 32);
        // Libraries decode onto this unit, which draws with the 32x32 soft engine.
        Textures.AttachTextureEngine(Engine.get());
        Client = Dir / "Client";
        fixtures::WzlLibrary wzl;
        fixtures::WzlImage img;
        img.Width = 4;
        img.Height = 2;
        img.Data = fixtures::Rows565BottomUp(fixtures::Picture(4, 2, {10, 20, 30, 255}));
        wzl.Images = {img};
        fixtures::WriteWzl(Client / "Data" / "Prguse.wzl", wzl);
        fixtures::WriteWzl(Client / "Data" / "UI1.wzl", wzl);
        fixtures::JpkPackage pkg;
        pkg.Password = "twin";
        fixtures::JpkImage j;
        j.Width = 4;
        j.Height = 2;
        j.Pixels = fixtures::Rows32BottomUp(fixtures::Picture(4, 2, {1, 2, 3, 255}));
        pkg.Images = {j, j};
        fixtures::WriteJpk(Client / "Res" / "Data" / "UI1.jpk", pkg);
        fixtures::WriteJpk(Client / "Res" / "Data" / "NewUI2.jpk", pkg);
        fixtures::WriteJpk(Client / "Data" / "NewUI3.jpk", pkg);
        fixtures::WriteJpk(Client / "Res" / "Data" / "NewUI3.jpk", pkg);
        Settings.ImageLibrary = Client.string();
        Settings.ResourcesDir = "Res";
        Settings.Normalise();
    }
    void TearDown() override
    {
        // The unit is detached before the engine it points at is destroyed.
        Textures.DetachTextureEngine();
        Engine.reset();
        DesignerSettingsTest::TearDown();
    }

    std::unique_ptr<TSoftEngine> Engine;
    TTextureUnit Textures;
    fs::path Client;
    TDesignerSettings Settings;
    TJpkPasswordList Passwords;
};

TEST_F(LibrarySetTest, SlotsOpenFromTheClientFolder)
{
    const std::string c = Client.string();
    // Paths join the client folder with backslashes. NewUI3 is listed only under Data, NewUI2 only
    // under Res\Data.
    fixtures::WriteBytes(Dir / "JpkList.txt", c + "\\Res\\Data\\UI1.jpk|twin\r\n" + c +
                                                  "\\Res\\Data\\NewUI2.jpk|twin\r\n" + c +
                                                  "\\Data\\NewUI3.jpk|twin\r\n");
    Passwords.Load(Dir);
    TImageLibrarySet set(Settings, Passwords);
    // Creating makes the seventeen library objects (slot 0 a JPK, slot 16 a WZL) before any file
    // is opened; InitImageLibraries opens them.
    set.CreateImageLibraries();
    EXPECT_EQ(set.Library(0)->LibType(), kLibTypeJpk);
    EXPECT_EQ(set.Library(16)->LibType(), kLibTypeWzl);
    set.InitImageLibraries(Textures);

    // Slot 12 (Data\UI1.wzl) becomes the listed JPK twin.
    TKVBaseImages* ui1 = set.Library(TImageLib::wzl_ui1);
    ASSERT_EQ(ui1, set.Library(12));
    EXPECT_EQ(ui1->LibType(), kLibTypeJpk);
    // Two images prove that the JPK twin was opened and not Data\UI1.wzl, which holds one.
    EXPECT_EQ(ui1->ImageCount(), 2);
    ASSERT_NE(ui1->GetImage(1), nullptr);
    EXPECT_EQ(ui1->GetImage(1)->Textures(), &Textures); // the twin decodes on the set's unit too
    // Slot 6 (Prguse) has no twin and opens as WZL.
    EXPECT_EQ(set.Library(TImageLib::wzl_Prguse)->LibType(), kLibTypeWzl);
    EXPECT_EQ(set.Library(TImageLib::wzl_Prguse)->ImageCount(), 1);
    // Slot 2 (NewUI2) only listed under Res; slot 3 (NewUI3) listed under the client folder first.
    EXPECT_EQ(set.Library(2)->ImageCount(), 2);
    EXPECT_NE(set.Library(2)->FileName().find("Res"), std::string::npos);
    EXPECT_EQ(set.Library(3)->ImageCount(), 2);
    EXPECT_EQ(set.Library(3)->FileName(), c + "\\Data\\NewUI3.jpk");
    // Unlisted packages and missing WZL files stay closed.
    EXPECT_FALSE(set.Library(0)->Opened());
    EXPECT_EQ(set.Library(0)->GetImage(0), nullptr);
    EXPECT_FALSE(set.Library(TImageLib::Wzl_ChrSel)->Opened());
    // csNone names no slot and gives null.
    EXPECT_EQ(set.Library(TImageLib::csNone), nullptr);
    set.FreeImageLibraries();
    // After freeing, every slot lookup gives null.
    EXPECT_EQ(set.Library(0), nullptr);
}

TEST_F(LibrarySetTest, WithoutJpkListNoPackageOpens)
{
    // Without JpkList.txt no package has a password, so all six package slots stay closed. Slot 12
    // keeps its one-image WZL because no twin is listed.
    Passwords.Load(Dir); // no file
    TImageLibrarySet set(Settings, Passwords);
    set.CreateImageLibraries();
    set.InitImageLibraries(Textures);
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_FALSE(set.Library(slot)->Opened()) << slot;
    EXPECT_EQ(set.Library(TImageLib::wzl_ui1)->LibType(), kLibTypeWzl);
    EXPECT_EQ(set.Library(TImageLib::wzl_ui1)->ImageCount(), 1);
}

} // namespace
} // namespace uiforge
