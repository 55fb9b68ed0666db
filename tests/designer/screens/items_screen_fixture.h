#pragma once
// Builds one screen of the items and social folder in a fresh layout manager, as the designer
// does (1,024 x 768 preview surface), with the widget classes its table needs checked first.
#include "designer/editor/gui_manager.h"
#include "designer/editor/screen_table.h"
#include "designer/screens/items_social/items_social_screens.h"
#include "tests/designer/screens/screen_manifest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace uiforge::testing {

class ItemsScreenTest : public ::testing::Test {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override { WinManager.SetScreenSize(1024, 768); }
    void TearDown() override { manager.reset(); }
    // The first widget class of the list that is not available yet, or empty.
    static std::string MissingClass(std::initializer_list<const char*> classes)
    {
        for (const char* c : classes)
            if (TWidgetClasses::Instance().Find(c) == nullptr)
                return c;
        return {};
    }
    // Builds the screen of that class alone; nullptr when it is not registered.
    TScreen* Build(const std::string& screenClass)
    {
        TScreenRegistry all;
        RegisterItemsSocialScreens(all);
        for (const TScreenEntry& e : all.Entries())
            if (e.ClassName == screenClass)
                registry.Add(e);
        manager = std::make_unique<TGuiManager>(registry, &WinManager);
        manager->SetupBackground();
        manager->BuildAllScreens();
        return manager->Screen(screenClass);
    }
    void ExpectManifest(const std::string& screenClass)
    {
        TScreen* screen = manager->Screen(screenClass);
        ASSERT_NE(screen, nullptr);
        // Fails on a missing or empty manifest too.
        EXPECT_TRUE(manifest::MatchesManifest(manifest::RegisteredManifest(*manager, {screen}), screenClass));
    }

    TScreenRegistry registry;
    std::unique_ptr<TGuiManager> manager;
};

} // namespace uiforge::testing

#define ITEMS_REQUIRE_CLASSES(...)                                                                                     \
    do {                                                                                                               \
        const std::string missing = MissingClass({__VA_ARGS__});                                                       \
        if (!missing.empty())                                                                                          \
            GTEST_FAIL() << "widget class not registered: " << missing;                                                \
    } while (0)
