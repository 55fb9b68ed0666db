// The designer library set that tools/make-sample-client writes opens through the designer's
// settings and library set, and every picture in it decodes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "designer/editor/designer_settings.h"
#include "designer/editor/image_library_set.h"
#include "designer/editor/library_image_source.h"
#include "designer/render/soft_engine.h"
#include "tests/fixtures/file_util.h"

namespace uiforge {
namespace {

namespace fs = std::filesystem;

// Runs the sample-client tool into a fresh folder, then opens every library slot through the
// designer's settings and password list and asks each slot for every picture; any line sent to the
// image log fails the test.
TEST(SampleLibrarySet, EverySlotOpensAndEveryPictureDecodes)
{
    const fs::path tool = fs::path(SUITE_BINARY_DIR) / "tools" / "make-sample-client";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const fs::path dir = fixtures::FreshTempDir("sample-library-set");
    const std::string command = tool.string() + " " + dir.string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    TSoftEngine engine(32, 32);
    TTextureUnit textures(&engine);
    std::vector<std::string> broken;
    // Each logged line is kept; the log is reset to nullptr before the function returns, since the
    // lambda holds a reference to the local vector.
    SetImageLog([&](std::string_view line) { broken.emplace_back(line); });
    {
        TDesignerSettings settings;
        LoadDesignerConfig(settings, dir / "UiForge", nullptr);
        // The client folder named in the config must resolve to the folder the tool wrote.
        EXPECT_EQ(fs::path(settings.ImageLibrary), fs::canonical(dir));
        TJpkPasswordList passwords;
        passwords.Load(dir / "UiForge");
        EXPECT_EQ(passwords.Count(), 6u);
        TImageLibrarySet set(settings, passwords);
        set.CreateImageLibraries();
        set.InitImageLibraries(textures);
        int pictures = 0;
        for (int slot = 0; slot < kImageLibraryCount; ++slot) {
            TKVBaseImages* lib = set.Library(slot);
            SCOPED_TRACE(lib->FileName());
            // Every slot must hold at least one picture; an empty library fails here with its slot
            // number.
            ASSERT_GT(lib->ImageCount(), 0) << slot;
            for (int i = 0; i < lib->ImageCount(); ++i) {
                // Only the empty slots of the sample answer nil, and they log nothing.
                pictures += lib->GetImage(i) != nullptr;
            }
        }
        // A lower bound only, since the sample's empty slots answer nil and are not counted.
        EXPECT_GE(pictures, 6 * 7 + 10 * 6);
    }
    // Shows the first logged line so a failure says which picture broke.
    EXPECT_TRUE(broken.empty()) << (broken.empty() ? "" : broken.front());
    SetImageLog(nullptr);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// With the package NewopUI.jpk gone, the pictures asked of it are not drawn, and the report names
// the file and those pictures once.
TEST(SampleLibrarySet, AMissingLibraryIsReportedOnceWithThePicturesItCouldNotDraw)
{
    const fs::path tool = fs::path(SUITE_BINARY_DIR) / "tools" / "make-sample-client";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const fs::path dir = fixtures::FreshTempDir("sample-library-missing");
    ASSERT_EQ(std::system((tool.string() + " " + dir.string() + " > /dev/null").c_str()), 0);
    // The package is removed after the tool has written it, so settings and passwords still name
    // it.
    ASSERT_TRUE(fs::remove(dir / "Data" / "NewopUI.jpk"));

    TSoftEngine engine(32, 32);
    TTextureUnit textures(&engine);
    {
        TDesignerSettings settings;
        LoadDesignerConfig(settings, dir / "UiForge", nullptr);
        TJpkPasswordList passwords;
        passwords.Load(dir / "UiForge");
        TImageLibrarySet set(settings, passwords);
        set.CreateImageLibraries();
        set.InitImageLibraries(textures);
        TLibraryImageSources sources(set);
        // No picture has been asked for yet, so there is nothing to report.
        EXPECT_TRUE(sources.TakeMissingLibraryReports().empty());
        const int32_t newopUi = int32_t(TImageLib::Jpk_NewopUI);
        const int32_t uiCommon = int32_t(TImageLib::wzl_ui_common);
        // Index 7 is asked twice, yet the report counts two pictures and lists them in ascending
        // order as 3, 7.
        for (int32_t index : {7, 3, 7})
            EXPECT_EQ(sources.Source(newopUi)->GetImage(index), nullptr);
        // A picture from a library that is present adds no report.
        EXPECT_NE(sources.Source(uiCommon)->GetImage(0), nullptr);
        // Taking the reports empties the list, so a later take sees only new reports.
        const std::vector<TMissingLibraryReport> reports = sources.TakeMissingLibraryReports();
        ASSERT_EQ(reports.size(), 1u);
        const std::string& line = reports[0].Line;
        // The path as this platform writes it, one separator throughout.
        EXPECT_NE(line.find((fs::canonical(dir) / "Data" / "NewopUI.jpk").string()), std::string::npos) << line;
        EXPECT_EQ(line.find('\\'), std::string::npos) << line;
        EXPECT_NE(line.find("2 张图片无法绘制：3, 7"), std::string::npos) << line;
        EXPECT_EQ(reports[0].FileName, "NewopUI.jpk");
        // A new index from the same missing file after its report was taken adds no second report.
        sources.Source(newopUi)->GetImage(9);
        EXPECT_TRUE(sources.TakeMissingLibraryReports().empty()); // said once
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
} // namespace uiforge
