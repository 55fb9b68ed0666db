#include "designer/editor/gui_config_controller.h"
#include "designer/editor/screen_table.h"
#include "tests/designer/editor/table_screen.h"

#include "common/paths.h"
#include "common/text_codec.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>

#include <optional>

using namespace uiforge;

namespace {

std::vector<TScreenRow> OneWindowRows()
{
    std::vector<TScreenRow> rows(2);
    rows[0].Name = "DLogInBG_13_1024";
    rows[0].Class = "TDControl";
    rows[0].ShowName = "登录背景";
    rows[0].W = TCoord::Val(1024);
    rows[0].H = TCoord::Val(768);
    rows[1].Name = "DLogIn_13_1024";
    rows[1].Class = "TDControl";
    rows[1].Parent = "DLogInBG_13_1024";
    rows[1].ShowName = "登录框";
    rows[1].L = TCoord::Val(300);
    return rows;
}

class GuiConfigTest : public ::testing::Test {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override
    {
        registry.Add({"TLoginScene_13_1024", "", test::TableScreen(OneWindowRows)});
        dir = fixtures::FreshTempDir("gui_config");
        manager = std::make_unique<TGuiManager>(registry, &WinManager);
    }
    void TearDown() override
    {
        manager.reset();
        std::filesystem::remove_all(dir);
    }
    // "保存配置" with the window filled from the settings as they are, then edited into `form`.
    TActionResult SaveEdited(const TSettingsForm& form, const std::filesystem::path& folder)
    {
        return SaveSettingsForm(FormFromSettings(settings), settings.ConfigRead, form, settings, folder);
    }
    TActionResult SaveEdited(const TSettingsForm& form) { return SaveEdited(form, dir); }

    TScreenRegistry registry;
    std::filesystem::path dir;
    TDesignerSettings settings;
    std::unique_ptr<TGuiManager> manager;
};

TEST(GuiConfigCommandLine, BrandSwitchSetsBothDefaults)
{
    struct Case {
        std::vector<std::string> args;
        std::string resources;
        std::string pass;
    };
    const Case cases[] = {
        {{"UiForge"}, "Resources", "Kq3Zt.QWX"},
        {{"UiForge", "Res2", "/RhoV2"}, "Res2", "Pv8Rn.QWX"},
        {{"UiForge", "Res3", "/583V2"}, "Res3", "Kq3Zt.QWX"},
        {{"UiForge", "Res4", "/other"}, "Res4", "Kq3Zt.QWX"},
    };
    for (const Case& c : cases) {
        TDesignerSettings s;
        ApplyCommandLine(s, c.args);
        EXPECT_EQ(s.ResourcesDir, c.resources);
        EXPECT_EQ(s.GUIPassword, c.pass);
        EXPECT_EQ(s.DefaultPackagePassword, c.pass);
    }
}

TEST(GuiConfigVersions, CaptionsAndPaths)
{
    EXPECT_EQ(ClientVersionCaptions(), (std::vector<std::string> {"内功连击版", "复古经典版", "周年新界面"}));
    EXPECT_EQ(ClientVersionPath("/p", 2), std::filesystem::path("/p/NewUI/周年新界面.JUI"));
}

// A name without a password never enters the package list, so only named entries with a password
// count as duplicates.
TEST_F(GuiConfigTest, PackageNameWithoutPasswordIsNoDuplicate)
{
    TSettingsForm form = FormFromSettings(settings);
    form.Packages[1] = {"X.jpk", ""};
    form.Packages[2] = {"x.JPK", "p2"};
    TActionResult r = SaveEdited(form);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(PackageListText(settings).find("X.jpk"), std::string::npos);

    form.Packages[3] = {"X.jpk", ""}; // after the one with a password: still refused
    r = SaveEdited(form);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "自定义NewUI3包名出现重复！");
}

// A package name repeated by hand in the file stops no save that writes neither package; a name the
// operator types that repeats one written there by hand stops the save, and nothing is written.
TEST_F(GuiConfigTest, ARepeatedPackageNameStopsOnlyTheSaveThatWritesIt)
{
    const std::filesystem::path ini = dir / "GUI_Config.ini";
    const std::string hand = "[JPK_NewUI1]\r\nFileName=A.jpk\r\nPassword=p1\r\n\r\n"
                             "[JPK_NewUI2]\r\nFileName=a.JPK\r\nPassword=p2\r\n";
    fixtures::WriteBytes(ini, hand);
    TSettingsForm form = FormFromSettings(settings);
    form.VelDir = "/client";
    TActionResult r = SaveEdited(form);
    EXPECT_TRUE(r.ok) << r.message;
    const std::optional<std::string> saved = common::ReadWholeFile(ini);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->substr(0, hand.size()), hand);
    EXPECT_NE(saved->find("ImageLibrary=/client"), std::string::npos);

    form = FormFromSettings(settings);
    form.Packages[4] = {"a.jpk", "p4"};
    r = SaveEdited(form);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "自定义NewUI4包名出现重复！");
    EXPECT_EQ(common::ReadWholeFile(ini), saved);
}

TEST_F(GuiConfigTest, SettingsSaveValidatesIntoACopy)
{
    TSettingsForm form = FormFromSettings(settings);
    form.VelDir = "/client";
    form.Packages[1] = {"A.jpk", "p1"};
    form.Packages[3] = {"a.JPK", "p3"}; // the same name in other letter case
    const TDesignerSettings before = settings;
    TActionResult r = SaveEdited(form);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "自定义NewUI3包名出现重复！");
    EXPECT_EQ(settings.ImageLibrary, before.ImageLibrary);
    EXPECT_EQ(settings.PackageList[1].Name, before.PackageList[1].Name);
    EXPECT_FALSE(std::filesystem::exists(dir / "GUI_Config.ini"));

    // A layout pass phrase over 20 GBK bytes: ten Chinese characters fit, eleven do not.
    form.Packages[3] = {"B.jpk", "p3"};
    form.GUIPassword = "一二三四五六七八九十甲";
    r = SaveEdited(form);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "GUI_Config.ini"));

    form.GUIPassword = "一二三四五六七八九十";
    r = SaveEdited(form);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "客户端GUI配置保存成功！");
    EXPECT_EQ(settings.ImageLibrary, "/client");
    EXPECT_EQ(settings.GUIPassword, "一二三四五六七八九十");
    EXPECT_TRUE(std::filesystem::exists(dir / "GUI_Config.ini"));

    // An unwritable folder: no success message, settings unchanged.
    form.VelDir = "/elsewhere";
    r = SaveEdited(form, dir / "GUI_Config.ini" / "sub");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message, "客户端GUI配置保存成功！");
    EXPECT_EQ(settings.ImageLibrary, "/client");
}

TEST_F(GuiConfigTest, FirstRunWritesDefaultsThenReloads)
{
    TGuiConfigController c(settings, *manager, dir);
    EXPECT_FALSE(c.OpenDesigner().ok);
    EXPECT_EQ(c.ChooseVersion(kStartVersion), "");
    const std::filesystem::path file = dir / "NewUI" / "周年新界面.JUI";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(manager->Loaded());
    EXPECT_EQ(manager->LoadedRecords().Size(), 2u);
    EXPECT_TRUE(c.OpenDesigner().ok);
    ASSERT_NE(manager->Tree().Selected, nullptr);
    EXPECT_EQ(manager->Tree().Selected->Control->Name, "DLogIn_13_1024");
    EXPECT_NE(c.DesignerCaption().find("周年新界面.JUI"), std::string::npos);

    // Edit, save, and a second program run reads the edit back.
    manager->Screen("TLoginScene_13_1024")->Control("DLogIn_13_1024")->SetLeft(123);
    EXPECT_EQ(c.SaveLayout().message, "客户端GUI界面文件保存成功！");
    TGuiManager second(registry, &WinManager);
    TDesignerSettings s2;
    TGuiConfigController c2(s2, second, dir);
    EXPECT_EQ(c2.ChooseVersion(kStartVersion), "");
    EXPECT_EQ(second.Screen("TLoginScene_13_1024")->Control("DLogIn_13_1024")->Left, 123);

    // Reset to defaults writes the table's values again.
    ASSERT_TRUE(c.RecoverDefaults().ok);
    EXPECT_EQ(ReadLayoutFile(file, "Kq3Zt.QWX").records.at(1).Left(), 300);
}

TEST_F(GuiConfigTest, MissingLayoutIsKeptInMemoryAndWrittenAsTheBuiltScreensSaved)
{
    // What saving the freshly built screens writes, from a manager of its own.
    TGuiManager reference(registry, &WinManager);
    reference.SetupBackground();
    reference.BuildAllScreens();
    const std::filesystem::path expected = dir / "reference.JUI";
    ASSERT_EQ(reference.SaveLayoutFile(expected, "Kq3Zt.QWX", PackageListText(settings)).status,
              LayoutSaveStatus::Saved);

    TGuiConfigController c(settings, *manager, dir);
    EXPECT_EQ(c.ChooseVersion(kStartVersion), "");
    EXPECT_TRUE(manager->Loaded());
    EXPECT_FALSE(manager->Modified());
    const std::optional<std::string> written = common::ReadWholeFile(c.LayoutPath());
    const std::optional<std::string> stored = common::ReadWholeFile(expected);
    ASSERT_TRUE(written.has_value() && stored.has_value());
    // Byte for byte but for the header's save time.
    ASSERT_EQ(written->size(), stored->size());
    EXPECT_EQ(written->substr(0, 64), stored->substr(0, 64));
    EXPECT_EQ(written->substr(128), stored->substr(128));
    // The records kept are the ones the file gives back.
    const LayoutReadResult back = ReadLayoutFile(c.LayoutPath(), "Kq3Zt.QWX");
    ASSERT_EQ(back.status, LayoutReadStatus::Loaded);
    EXPECT_EQ(manager->LoadedRecords().Copy(), back.records);
    EXPECT_EQ(ReadLayoutFile(expected, "Kq3Zt.QWX").records, back.records);
}

TEST_F(GuiConfigTest, MissingLayoutThatCannotBeWrittenIsNotLoaded)
{
    // An empty pass phrase writes nothing; a folder "NewUI" that is a file cannot take the layout.
    for (const bool emptyPass : {false, true}) {
        SCOPED_TRACE(emptyPass ? "empty pass phrase" : "NewUI is a file");
        std::filesystem::remove_all(dir / "NewUI");
        if (emptyPass)
            settings.GUIPassword.clear();
        else
            fixtures::WriteBytes(dir / "NewUI", "not a folder");
        TGuiManager fresh(registry, &WinManager);
        TGuiConfigController c(settings, fresh, dir);
        EXPECT_NE(c.ChooseVersion(kStartVersion), "");
        EXPECT_TRUE(fresh.Built());
        EXPECT_FALSE(fresh.Loaded());
        EXPECT_FALSE(std::filesystem::is_regular_file(c.LayoutPath()));
        EXPECT_EQ(c.OpenDesigner().message, "GUI界面文件读取失败，可能因为文件损坏或密码错误！");
        EXPECT_FALSE(c.SaveLayout().ok);
    }
}

TEST_F(GuiConfigTest, PassPhraseChange)
{
    TGuiConfigController c(settings, *manager, dir);
    EXPECT_EQ(c.ChangePassPhrase("new").caption, "错误信息"); // nothing loaded
    c.ChooseVersion(kStartVersion);
    const std::filesystem::path file = c.LayoutPath();
    const std::optional<std::string> before = common::ReadWholeFile(file);
    EXPECT_EQ(c.ChangePassPhrase("").message, "新密码不能为空！");
    EXPECT_FALSE(c.ChangePassPhrase(std::string(21, 'x')).ok);
    EXPECT_EQ(common::ReadWholeFile(file), before);

    TActionResult r = c.ChangePassPhrase("新口令");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "密码修改成功！");
    EXPECT_EQ(settings.GUIPassword, "新口令");
    EXPECT_EQ(ReadLayoutFile(file, "Kq3Zt.QWX").status, LayoutReadStatus::WrongMagicOrPassword);
    EXPECT_EQ(ReadLayoutFile(file, common::Utf8ToGbk("新口令")).records.size(), 2u);
}

} // namespace
