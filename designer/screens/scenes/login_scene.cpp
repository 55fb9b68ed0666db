/*
 * Builds the login scene's own three rows from a TLoginVariant: the background, the door button
 * and the logo place. It then attaches the four dialogs once the scene is built. The variant is
 * held by reference, so it must outlive the scene. AfterBuild picks the dialog classes by which
 * static variant it is and builds each dialog inside the background.
 */
#include "designer/screens/scenes/login_scene.h"

#include "designer/screens/scenes/login_dialogs.h"
#include "designer/screens/scenes/scene_rows.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/val_unit.h"

namespace uiforge {

using namespace scenes;

namespace {

// Fills a control's ImageVal layer field by field. The bool blend goes straight into the Blend
// field.
void SetLayer(TImageVal& layer, TImageLib lib, int32_t index, int32_t count, int32_t offX, int32_t offY, bool blend,
              int32_t time)
{
    layer.ImageLib = lib;
    layer.ImageIdx = index;
    layer.ImageCount = count;
    layer.OffSetX = offX;
    layer.OffSetY = offY;
    layer.Blend = blend;
    layer.ImageTime = time;
}

std::vector<TScreenRow> SceneRows(const TLoginVariant& v)
{
    // Sized to three up front, so the references bg, door and logo stay valid. Nothing is pushed
    // afterwards, so the vector never reallocates.
    std::vector<TScreenRow> rows(3);
    TScreenRow& bg = rows[0];
    bg.Name = Suffixed("DLogInBG", v.Suffix);
    bg.Class = "TDWindow";
    bg.ShowName = v.SceneShowName;
    Image(bg, TImageLib::wzl_nselect, v.SceneFace);
    Bounds(bg, v.SceneLeft, v.SceneTop, TCoord::Val(v.Width), TCoord::Val(v.Height));
    // The lambda captures v by reference, so the variant must still exist whenever the hook runs.
    // Its animation layer plays 15 blended pictures at time 60.
    bg.Other = [&v](TDControl& c) {
        Set(As<TDWindow>(c), TDWindowFields::IsCenter, true);
        SetLayer(*c.ImageVal, TImageLib::wzl_nselect, v.SceneAniIndex, 15, v.SceneAniOffX, v.SceneAniOffY, true, 60);
    };

    TScreenRow& door = rows[1];
    door.Name = Suffixed("DLoginDoor", v.Suffix);
    door.Class = "TDButton";
    // bg.Name is already set above, so the door and logo take the suffixed background name as
    // their parent.
    door.Parent = bg.Name;
    door.ShowName = "开门动画";
    Image(door, TImageLib::csNone, -1);
    Bounds(door, v.DoorLeft, v.DoorTop, v.DoorSize, v.DoorSize);
    door.Other = [&v](TDControl& c) {
        SetLayer(*c.ImageVal, TImageLib::wzl_nselect, v.DoorAniIndex, 11, v.DoorAniOff, v.DoorAniOff, false, 50);
    };

    TScreenRow& logo = rows[2];
    logo.Name = Suffixed("DLoginBGLogo", v.Suffix);
    logo.Class = "TDWindow";
    logo.Parent = bg.Name;
    logo.ShowName = v.LogoShowName;
    Bounds(logo, v.LogoLeft, v.LogoTop, 108, 97);
    return rows;
}

} // namespace

TLoginScene::TLoginScene(TDControl* container, const TLoginVariant& v)
    : TTableScreen(container, SceneRows(v)), variant_(v)
{}

void TLoginScene::AfterBuild(TGuiManager& manager)
{
    TDControl* bg = Control(Suffixed("DLogInBG", variant_.Suffix));
    // This compares identity, not value. Only the very object Login1024() returns gets the 1,024
    // dialogs; any other variant, even an equal copy, gets the 800 ones.
    if (&variant_ == &Login1024()) {
        dialogs_.push_back(std::make_unique<TDLoginDlg_13_1024>(bg));
        dialogs_.push_back(std::make_unique<TDRegAcctDlg_13_1024>(bg));
        dialogs_.push_back(std::make_unique<TDChgPwDlg_13_1024>(bg));
        dialogs_.push_back(std::make_unique<TSelSrvDlg_13_1024>(bg));
    } else {
        dialogs_.push_back(std::make_unique<TDLoginDlg_13_800>(bg));
        dialogs_.push_back(std::make_unique<TDRegAcctDlg_13_800>(bg));
        dialogs_.push_back(std::make_unique<TDChgPwDlg_13_800>(bg));
        dialogs_.push_back(std::make_unique<TSelSrvDlg_13_800>(bg));
    }
    // Each dialog is built first and then adopted, so the scene takes over controls that already
    // exist.
    for (auto& dialog : dialogs_) {
        dialog->BuildControls(manager);
        // The scene answers for every control under its background, its dialogs' included.
        Adopt(*dialog);
    }
}

} // namespace uiforge
