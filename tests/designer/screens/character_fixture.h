#pragma once
// Builds one character screen (or a few) on a 1024 x 768 preview with its own layout manager.

#include <gtest/gtest.h>

#include "designer/editor/gui_manager.h"
#include "designer/editor/screen_table.h"
#include "designer/screens/character/character_screens.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_control.h"
#include "tests/designer/screens/screen_manifest.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace uiforge::test {

// The widget classes each screen is made of, beyond the button, label, edit and scroll bar.
inline std::vector<const char*> ClassesOf(std::string_view screen)
{
    if (screen == "TDStateDlg" || screen == "TDHeroState")
        return {"TDWindow", "TDPageControl", "TDCheckBox"};
    if (screen == "TDUserStateEx" || screen == "TDUHeroState")
        return {"TDWindow", "TDPageControl"};
    if (screen == "TDHeroLogo")
        return {"TDWindow", "TDProgressBar"};
    if (screen == "TDHBagDlg")
        return {"TDWindow", "TDGrid"};
    if (screen == "TDGameConfig")
        return {"TDWindow", "TDCheckBox", "TDComboBox", "TDMemo"};
    return {"TDWindow"};
}

class CharacterScreenFixture : public ::testing::Test {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override
    {
        WinManager.SetScreenSize(1024, 768);
        RegisterCharacterScreens(all_);
    }
    void TearDown() override { Manager.reset(); }

    // The class the toolkit still lacks for the screens, or empty.
    std::string MissingClass(std::initializer_list<const char*> screens) const
    {
        for (const char* s : screens)
            for (const char* cls : ClassesOf(s))
                if (TWidgetClasses::Instance().Find(cls) == nullptr)
                    return cls;
        return {};
    }

    // Builds the screens through the layout manager's build order, with records loaded first.
    void Build(std::initializer_list<const char*> screens, std::vector<TLayoutRecord> loaded = {})
    {
        Manager.reset();
        only_.Clear();
        for (const TScreenEntry& e : all_.Entries())
            for (const char* s : screens)
                if (e.ClassName == s)
                    only_.Add(e);
        Manager = std::make_unique<TGuiManager>(only_, &WinManager);
        Manager->SetupBackground();
        if (!loaded.empty())
            Manager->SetLoadedRecords(std::move(loaded));
        Manager->BuildAllScreens();
    }

    template<class T> T* Screen(const char* cls) const { return dynamic_cast<T*>(Manager->Screen(cls)); }
    TDControl* Find(const char* screen, std::string_view name) const { return Manager->Screen(screen)->Control(name); }
    TDButton* Button(const char* screen, std::string_view name) const
    {
        return dynamic_cast<TDButton*>(Find(screen, name));
    }

    std::unique_ptr<TGuiManager> Manager;

private:
    TScreenRegistry all_;
    TScreenRegistry only_;
};

#define SKIP_WITHOUT_CLASSES(...)                                                                                      \
    do {                                                                                                               \
        const std::string missing = MissingClass({__VA_ARGS__});                                                       \
        if (!missing.empty())                                                                                          \
            GTEST_FAIL() << "widget class not registered: " << missing;                                                \
    } while (false)

} // namespace uiforge::test
