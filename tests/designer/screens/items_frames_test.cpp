// Frames of the bag and the item tooltip drawn with the sample client's libraries and compared,
// pixel for pixel, with the PNG files in tests/golden (UIFORGE_UPDATE_GOLDEN=1 rewrites them).
#include "designer/screens/items_social/item_tips.h"
#include "tests/designer/render/canvas_fixture.h"
#include "tests/designer/render/golden_compare.h"
#include "tests/designer/screens/items_screen_fixture.h"
#include "tests/designer/screens/sample_libraries.h"

using namespace uiforge;

namespace {

constexpr uint32_t kBackdrop = 0x00177CB0; // the designer's clear colour

class ItemsFramesTest : public uiforge::test::CanvasFixture {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override
    {
        Start(1024, 768);
        WinManager.SetScreenSize(1024, 768);
        for (const char* cls : {"TDWindow", "TDWindowSlice", "TDGrid", "TDButton", "TDLabel"})
            if (TWidgetClasses::Instance().Find(cls) == nullptr)
                GTEST_FAIL() << "widget class not registered: " << cls;
        ASSERT_TRUE(samples.Open("items-frames", Textures));
    }
    void TearDown() override
    {
        manager.reset();
        samples.Close();
        CanvasFixture::TearDown();
    }
    TScreen* Build(const char* screenClass)
    {
        TScreenRegistry all;
        RegisterItemsSocialScreens(all);
        for (const TScreenEntry& e : all.Entries())
            if (e.ClassName == screenClass)
                registry.Add(e);
        manager = std::make_unique<TGuiManager>(registry, &WinManager);
        manager->ImageLibraries = [this](int32_t n) { return samples.Source(n); };
        manager->SetupBackground();
        manager->BuildAllScreens();
        return manager->Screen(screenClass);
    }
    void Frame(TDControl* top)
    {
        Engine->BeginScene();
        Engine->Clear(kBackdrop);
        top->DirectPaint(*Canvas, TRect {0, 0, 1024, 768});
        Engine->EndScene();
    }

    uiforge::test::SampleLibraries samples;
    TScreenRegistry registry;
    std::unique_ptr<TGuiManager> manager;
};

TEST_F(ItemsFramesTest, BagOfFortySlots)
{
    TScreen* bags = Build("TDBagDlg");
    ASSERT_NE(bags, nullptr);
    // The designer shows one bag at a time.
    TDControl* scene = bags->Control("DBagDlg");
    ASSERT_NE(scene, nullptr);
    // A copy: showing a window brings it to the front, which reorders the children.
    const std::vector<TDControl*> children = scene->Children;
    for (TDControl* bag : children)
        bag->SetVisible(bag->Name == "DItemBag");
    Frame(scene);
    uiforge::test::ExpectGolden(*Engine, "screens/bag_40");
}

TEST_F(ItemsFramesTest, ItemTooltipAfterItsFirstPaint)
{
    auto* tips = dynamic_cast<TDItemTips*>(Build("TDItemTips"));
    ASSERT_NE(tips, nullptr);
    TDControl* window = tips->Control("DItemTipDlg");
    Frame(window); // the first paint fits the window around the sections
    Frame(window);
    uiforge::test::ExpectGolden(*Engine, "screens/item_tooltip");
}

} // namespace
