/*
 * Builds the scene screens registered by RegisterSceneScreens (login, character selection, message
 * dialogs, bottom bar) in a fresh TGuiManager and checks the manifests, the default records, the
 * live control values, the design tree and the selection behaviour. Built hands any loaded layout
 * records to the manager before SetupBackground and BuildAllScreens, so loaded values are applied
 * during the build. Several tests set a default record beside the live control to show what
 * registration or centring changes after the record is taken. A test that needs an altered record
 * first builds a probe manager, copies a default record out of it, and lets the probe go before
 * building again with the copy.
 */
#include "tests/designer/screens/screen_manifest.h"

#include "common/text_codec.h"
#include "designer/editor/gui_manager.h"
#include "designer/screens/scenes/login_scene.h"
#include "designer/screens/scenes/scene_screens.h"
#include "designer/screens/scenes/sel_chr_scene.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_sel_chr_info.h"
#include "designer/widgets/d_window.h"

#include <gtest/gtest.h>

#include <set>

using namespace uiforge;

namespace {

class ScenesTest : public ::testing::Test {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    void SetUp() override
    {
        WinManager.SetScreenSize(1024, 768);
        RegisterSceneScreens(registry);
    }

    // An empty vector means a build from the defaults alone; loaded records must be set before the
    // screens are built, because only the build applies them.
    std::unique_ptr<TGuiManager> Built(std::vector<TLayoutRecord> loaded = {})
    {
        auto m = std::make_unique<TGuiManager>(registry, &WinManager);
        if (!loaded.empty())
            m->SetLoadedRecords(std::move(loaded));
        m->SetupBackground();
        m->BuildAllScreens();
        return m;
    }
    // The control of a name anywhere in the built screens.
    static TDControl* Find(TGuiManager& m, std::string_view name)
    {
        // An unknown name gives null, and FindAs then gives null too, which is why the tests
        // assert before they dereference.
        TDesignTreeNode* node = m.Tree().FindByName(name);
        return node != nullptr ? node->Control : nullptr;
    }
    template<class T> static T* FindAs(TGuiManager& m, std::string_view name)
    {
        return dynamic_cast<T*>(Find(m, name));
    }
    // Every control of the screen has its default record and tree node.
    static std::size_t RegisteredCount(TGuiManager& m, const TScreen& screen)
    {
        std::size_t n = 0;
        // The std::function lets the lambda call itself. A control counts only when it has both a
        // default record and a tree node. Only owned components that are TDControls are walked, so
        // anything under another component type is not reached.
        std::function<void(const TDControl&)> walk = [&](const TDControl& c) {
            if (m.FindDefaultRecord(c.Name) != nullptr && m.Tree().FindByControl(&c) != nullptr)
                ++n;
            for (const TComponent* owned : c.Components())
                if (const auto* child = dynamic_cast<const TDControl*>(owned))
                    walk(*child);
        };
        // Counting starts at each root the screen reports, so controls outside those roots are not
        // counted.
        for (const TDControl* top : screen.CollectRoots())
            walk(*top);
        return n;
    }

    TScreenRegistry registry;
};

} // namespace

TEST_F(ScenesTest, EveryScreenMatchesItsManifestAndRegistersEachControl)
{
    auto m = Built();
    struct {
        const char* screen;
        std::size_t controls;
    } const screens[] = {
        {"TLoginScene_13_1024", 35},  {"TLoginScene_13_800", 35},  {"TDMsgDlg", 10},
        {"TSelChrScene_13_1024", 55}, {"TSelChrScene_13_800", 55}, {"TBottomDlg", 71},
    };
    // The expected numbers are the controls of each screen that carry both a record and a node, so
    // a control built without registration lowers the count.
    for (const auto& s : screens) {
        const TScreen* screen = m->Screen(s.screen);
        ASSERT_NE(screen, nullptr) << s.screen;
        EXPECT_TRUE(manifest::MatchesManifest(*screen, s.screen));
        EXPECT_EQ(RegisteredCount(*m, *screen), s.controls) << s.screen;
    }
    // Registering the folder again adds no screen twice.
    const std::size_t before = registry.Entries().size();
    // A second registration of the same screens must leave the entry count unchanged.
    RegisterSceneScreens(registry);
    EXPECT_EQ(registry.Entries().size(), before);
}

TEST_F(ScenesTest, LoginSceneDefaultsAndTree)
{
    auto m = Built();
    // The login dialog's table Top is what its default record holds; it stands centred.
    const TLayoutRecord* login = m->FindDefaultRecord("DLogIn_13_1024");
    ASSERT_NE(login, nullptr);
    // The record keeps the table Top of 253 while the live window stands at 322, its centred place
    // on the 768-high surface; the 800 twin's record holds 198.
    EXPECT_EQ(login->Top(), 253);
    EXPECT_EQ(m->FindDefaultRecord("DLogIn_13_800")->Top(), 198);
    EXPECT_EQ(Find(*m, "DLogIn_13_1024")->Top, 322);
    // A default record may hold a negative Left.
    EXPECT_EQ(m->FindDefaultRecord("DLoginRegAcct_13_1024")->Left(), -32);

    // Password characters on the login and register passwords only.
    for (const char* name : {"DLoginEdtPw_13_1024", "DRegAcctEdtPw_13_800", "DRegAcctEdtPw2_13_1024"})
        EXPECT_EQ(FindAs<TDEdit>(*m, name)->PasswordChar, '*') << name;
    // These edits, the account field and the change-password fields, must have no password
    // character.
    for (const char* name : {"DLoginEdtID_13_1024", "DChgPwEdtAcct_13_1024", "DChgPwEdtOldPw_13_800",
                             "DChgPwEdtNewPw_13_1024", "DChgPwEdtNewPw2_13_1024"})
        EXPECT_EQ(FindAs<TDEdit>(*m, name)->PasswordChar, 0) << name;

    auto* ok = FindAs<TDButton>(*m, "DLoginOk_13_1024");
    EXPECT_TRUE(ok->ShowCaption);
    EXPECT_EQ(ok->FontType, TFontType::ftSize12b);
    EXPECT_EQ(ok->DFDownColor, 0x48A4E8u);
    auto* post = FindAs<TDButton>(*m, "DChgPwPost_13_1024");
    EXPECT_EQ(post->DFColor, 0xADD6EFu);
    EXPECT_EQ(post->DFMoveColor, 0x848C8Cu);
    auto* regOk = FindAs<TDButton>(*m, "DRegAcctOk_13_1024");
    EXPECT_EQ(regOk->DFEnabledColor, 0xADD6EFu);
    EXPECT_EQ(regOk->DFDownColor, 0x848C8Cu);

    // The scene is a root labelled with its scene word; door, logo and dialogs are its children.
    TDesignTreeNode* scene = m->Tree().FindByName("DLogInBG_13_1024");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Parent, nullptr);
    // The label is stored in GBK, so the expected text is converted from UTF-8 before comparing.
    EXPECT_EQ(scene->Text, common::Utf8ToGbk("登录场景(1024*768)"));
    std::vector<std::string> children;
    for (const auto& c : scene->Children)
        children.push_back(c->Control->Name);
    // The order of the children is checked as well as the set.
    EXPECT_EQ(children, (std::vector<std::string> {"DLoginDoor_13_1024", "DLoginBGLogo_13_1024", "DLogIn_13_1024",
                                                   "DRegAcct_13_1024", "DChgPw_13_1024", "DSelSrvDlg_13_1024"}));

    // The door and the background carry their animation layers.
    EXPECT_EQ(Find(*m, "DLogInBG_13_800")->ImageVal->ImageIdx, 550);
    EXPECT_EQ(Find(*m, "DLoginDoor_13_1024")->ImageVal->OffSetX, 213);
}

TEST_F(ScenesTest, ALayoutOfOneTwinLeavesTheOtherAtItsDefaults)
{
    std::vector<TLayoutRecord> loaded;
    {
        auto probe = Built();
        // The copy gets a lower-case name to show that loaded records are matched to controls
        // regardless of letter case.
        TLayoutRecord ok = *probe->FindDefaultRecord("DLoginOk_13_1024");
        ok.SetName("dloginok_13_1024"); // letter case does not matter
        ok.SetLeft(7);
        ok.SetCaption("Go");
        loaded.push_back(ok);
    }
    auto m = Built(loaded);
    EXPECT_EQ(Find(*m, "DLoginOk_13_1024")->Left, 7);
    EXPECT_EQ(Find(*m, "DLoginOk_13_1024")->Caption, "Go");
    // The 800 twin keeps its default Left of 62 and its default caption even though the 1024 twin
    // was loaded with other values.
    EXPECT_EQ(Find(*m, "DLoginOk_13_800")->Left, 62);
    EXPECT_EQ(Find(*m, "DLoginOk_13_800")->Caption, common::Utf8ToGbk("登录"));
    // With nullptr, restoring at least brings the loaded 1024 button back to its default Left of
    // 62.
    m->RestoreDefaults(nullptr);
    EXPECT_EQ(Find(*m, "DLoginOk_13_1024")->Left, 62);
}

TEST_F(ScenesTest, MessageBoxes)
{
    auto m = Built();
    auto* edit = FindAs<TDEdit>(*m, "EdDlgEdit1");
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->boTransparent);
    EXPECT_FALSE(edit->boFrameTransparent);
    EXPECT_EQ(edit->MaxLength, 30);
    EXPECT_EQ(edit->DFBackColor, 0xFFFFFFu);
    EXPECT_EQ(edit->CaretColor, 0u);
    EXPECT_EQ(edit->Font->Color, 0xF0FBFFu);
    EXPECT_EQ(edit->Font->Size, 10);
    // The two top windows hang under the grouping window's node; both markers share a label.
    TDesignTreeNode* group = m->Tree().FindByName("FGUITEMP4");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Children.size(), 2u);
    EXPECT_EQ(group->Children[0]->Control->Name, "DMsgDlg1");
    EXPECT_EQ(group->Children[1]->Control->Name, "DMsgDlg2");
    EXPECT_EQ(Find(*m, "DMsgLb")->ShowName, Find(*m, "DMsg2")->ShowName);
}

TEST_F(ScenesTest, ScreensFreedThroughTheirGroupingWindowAreNotFreedAgain)
{
    auto m = Built();
    // Freeing the grouping window takes the message boxes with it; the screen then frees nothing.
    TDControl* group = m->GroupWindow("FGUITEMP4");
    ASSERT_NE(group, nullptr);
    const std::vector<TDControl*> before = m->Screen("TDMsgDlg")->CollectRoots();
    EXPECT_EQ(before.size(), 2u);
    FreeControl(group);
    EXPECT_TRUE(m->Screen("TDMsgDlg")->CollectRoots().empty());
    m->FreeScreens(); // the sanitizers catch a second free
    EXPECT_EQ(m->Screen("TDMsgDlg"), nullptr);
}

TEST_F(ScenesTest, CentredDialogsReturnToTheCentreAtEveryLoadUnlessTurnedOff)
{
    TLayoutRecord moved;
    {
        auto probe = Built();
        moved = *probe->FindDefaultRecord("DLogIn_13_1024");
    }
    moved.SetLeft(5);
    moved.SetTop(6);
    struct {
        bool centred;
        int32_t left, top;
    } const cases[] = {{true, 403, 322}, {false, 5, 6}};
    for (const auto& c : cases) {
        moved.SetIsCenter(c.centred);
        auto m = Built({moved});
        EXPECT_EQ(Find(*m, "DLogIn_13_1024")->Left, c.left) << c.centred;
        EXPECT_EQ(Find(*m, "DLogIn_13_1024")->Top, c.top) << c.centred;
    }
}

TEST_F(ScenesTest, CharacterSelectionDefaultsAndTagsAfterRegistration)
{
    auto m = Built();
    // The default tag comes from the record; the live tag and pressed state are what the build
    // leaves. For example, DccWarrior_13_800 has record Tag 0 but live Tag 1 and is pressed.
    struct {
        const char* name;
        int32_t defaultTag, liveTag;
        bool pressed;
    } const cases[] = {
        {"DccWarrior_13_1024", 1, 1, false}, {"DccWarrior_13_800", 0, 1, true},  {"DccMale_13_1024", 1, 1, false},
        {"DccMale_13_800", 1, 1, true},      {"DccWizzard_13_800", 0, 0, false},
    };
    for (const auto& c : cases) {
        auto* b = FindAs<TDButton>(*m, c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(m->FindDefaultRecord(c.name)->Tag(), c.defaultTag) << c.name;
        EXPECT_EQ(b->Tag, c.liveTag) << c.name;
        EXPECT_EQ(b->StayDown, c.pressed) << c.name;
    }
    for (const char* suffix : {"_1024", "_800"}) {
        for (int job = 0; job < 3; ++job) {
            const std::string name = "SelChrInfo_" + std::to_string(job) + suffix;
            EXPECT_EQ(m->FindDefaultRecord(name)->Tag(), 0) << name;
            // Each holder's record Tag is 0, but after the build its live Tag equals its job
            // number, 0 to 2.
            EXPECT_EQ(Find(*m, name)->Tag, job) << name;
        }
    }
    EXPECT_TRUE(FindAs<TDButton>(*m, "DscSelect1_13_1024")->StayDown);
    EXPECT_FALSE(FindAs<TDButton>(*m, "DscSelect2_13_800")->StayDown);

    // Restoring the defaults gives the Tags of the default records.
    m->RestoreDefaults(Find(*m, "DSelChrBG_13_800"));
    EXPECT_EQ(Find(*m, "DccWarrior_13_800")->Tag, 0);
    EXPECT_EQ(Find(*m, "DccMale_13_800")->Tag, 1);

    // The holders' default figures: k = 2 x job + sex.
    auto* wizard = FindAs<TDSelChrInfo>(*m, "SelChrInfo_1_1024");
    ASSERT_NE(wizard, nullptr);
    const TImageVal& effect = wizard->Layer(true, 1);
    // For job 1, k is 3 when the first argument is true and 2 when it is false, as 320 + 20 x 3
    // and 40 x 2 + 20 show.
    EXPECT_EQ(effect.ImageIdx, 320 + 20 * 3);
    EXPECT_EQ(effect.ImageCount, 12);
    EXPECT_EQ(effect.ImageTime, 130);
    EXPECT_TRUE(effect.Blend);
    EXPECT_EQ(effect.ImageLib, TImageLib::wzl_nselect);
    EXPECT_EQ(effect.ALeft, 174);
    EXPECT_EQ(effect.BTop, 180);
    EXPECT_EQ(wizard->Layer(false, 2).ImageIdx, 40 * 2 + 20);
    EXPECT_EQ(wizard->Layer(false, 3).ImageIdx, 480);
    EXPECT_TRUE(wizard->MalePlayStone);
    EXPECT_TRUE(wizard->FemalePlayStone);

    // The recover dialog keeps five sample characters.
    auto* scene = dynamic_cast<TSelChrScene*>(m->Screen("TSelChrScene_13_1024"));
    ASSERT_NE(scene, nullptr);
    const auto& chars = scene->RecoverDialog()->DeletedChars();
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[4].Name, common::Utf8ToGbk("角色名4"));
    // std::stoi throws if a field is not numeric, so these checks also require every field to hold
    // a number.
    for (const TDelChr& c : chars) {
        EXPECT_LE(std::stoi(c.Job), 2);
        EXPECT_LE(std::stoi(c.Sex), 1);
        EXPECT_LE(std::stoi(c.Level), 98);
    }
}

TEST_F(ScenesTest, CreateDialogRadioGroupsAndSlotSelection)
{
    auto m = Built();
    auto* scene = dynamic_cast<TSelChrScene*>(m->Screen("TSelChrScene_13_1024"));
    ASSERT_NE(scene, nullptr);
    const auto pressed = [&](const char* name) { return FindAs<TDButton>(*m, name)->StayDown; };
    // The designer finds the owning screen by the selected control's parent: the scene answers for
    // its dialogs' windows.
    TDControl* wizard = Find(*m, "DccWizzard_13_1024");
    // The designer finds the owning screen through the selected control's parent, so the scene
    // must answer for its dialog windows by name.
    EXPECT_EQ(scene->Control(wizard->DParent->Name), wizard->DParent);
    EXPECT_NE(m->Screen("TLoginScene_13_800")->Control("DSelSrv1_13_800"), nullptr);
    scene->SelectControl(Find(*m, "DccWizzard_13_1024"));
    EXPECT_TRUE(pressed("DccWizzard_13_1024"));
    EXPECT_FALSE(pressed("DccWarrior_13_1024"));
    scene->SelectControl(Find(*m, "DccFemale_13_1024"));
    EXPECT_TRUE(pressed("DccFemale_13_1024"));
    EXPECT_TRUE(pressed("DccWizzard_13_1024")); // the other group keeps its choice
    // DccCk is outside the job group: selecting it neither presses it nor releases the wizard.
    scene->SelectControl(Find(*m, "DccCk_13_1024")); // not a member of the job group
    EXPECT_TRUE(pressed("DccWizzard_13_1024"));
    EXPECT_FALSE(pressed("DccCk_13_1024"));
    // DccOk is outside the sex group as well, so Female stays pressed.
    scene->SelectControl(Find(*m, "DccOk_13_1024"));
    EXPECT_TRUE(pressed("DccFemale_13_1024"));

    // The select buttons swap the pressed state and the slots' states.
    auto* select2 = FindAs<TDButton>(*m, "DscSelect2_13_1024");
    ASSERT_TRUE(select2->OnClick);
    // Calling OnClick directly acts as a click: Select2 goes down, Select1 comes up, slot 1 turns
    // to reviving and slot 0 loses its selection.
    select2->OnClick(select2, 0, 0);
    EXPECT_TRUE(pressed("DscSelect2_13_1024"));
    EXPECT_FALSE(pressed("DscSelect1_13_1024"));
    EXPECT_TRUE(scene->Preview().Slot(1).Reviving);
    EXPECT_FALSE(scene->Preview().Slot(0).Selected);

    // A click on the wizard holder turns both slots into wizards.
    TDControl* holder = Find(*m, "SelChrInfo_1_1024");
    ASSERT_TRUE(holder->OnMouseUp);
    // The wizard holder's live Tag is 1, and one mouse-up sets the Job of both preview slots to 1.
    holder->OnMouseUp(holder, TMouseButton::mbLeft, 0, 0, 0);
    EXPECT_EQ(scene->Preview().Slot(0).Job, 1);
    EXPECT_EQ(scene->Preview().Slot(1).Job, 1);
}

TEST_F(ScenesTest, PreviewPicturesCoverTheDigitsAndBeltNumbers)
{
    std::set<int32_t> indexes;
    // Every preview picture must come from wzl_Prguse, and its indexes must include each value
    // from 30 to 40, eleven in all.
    for (const TPreviewPicture& p : ScenePreviewPictures()) {
        EXPECT_EQ(p.Library, TImageLib::wzl_Prguse);
        indexes.insert(p.Index);
    }
    for (int32_t i = 30; i <= 40; ++i)
        EXPECT_TRUE(indexes.count(i)) << i;
}
