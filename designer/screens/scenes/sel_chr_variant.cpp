/*
 * Holds the scene's two fixed layouts, one per screen size, each built once as a function-local
 * static on its first call. Each getter returns the same object every time.
 * TSelChrScene::AfterBuild relies on this when it compares a variant's address with SelChr1024()
 * to pick the dialogs.
 */
#include "designer/screens/scenes/sel_chr_variant.h"

#include "designer/screens/scenes/scene_rows.h"

namespace uiforge::scenes {

const TSelChrVariant& SelChr1024()
{
    // Control names take Suffix and the holders take HolderSuffix; all positions here are for the
    // 1,024 x 768 background.
    static const TSelChrVariant v {
        .Suffix = "_13_1024",
        .HolderSuffix = "_1024",
        .SceneShowName = "角色场景(1024*768)",
        .Width = 1024,
        .Height = 768,
        .SceneFace = 281,
        .SceneLeft = TCoord::By(CentreOnScreenX<1024>),
        .SceneTop = TCoord::By(CentreOnScreenY<768>),
        .Chr1 = {106, 108},
        .Chr2 = {589, 108},
        .Server = {452, 15},
        .Select1 = {170, 580},
        .Select2 = {730, 580},
        .LabelColumns = {50, 118, 653, 721},
        .LabelRows = {640, 674, 706},
        .Start = {426, 581},
        .NewChr = {367, 637},
        .EraseChr = {367, 691},
        .Credits = {514, 637},
        .Exit = {514, 691},
        .ChangeLeft = 447,
        .HolderLefts = {150, 250, 350},
        .HolderTop = 60,
        .CreateChr = {96, 98},
        .CreatePressed = false,
    };
    return v;
}

const TSelChrVariant& SelChr800()
{
    // Has the same fields for 800 x 600; CreatePressed is true here and false in the 1,024 layout.
    static const TSelChrVariant v {
        .Suffix = "_13_800",
        .HolderSuffix = "_800",
        .SceneShowName = "角色场景(800*600)",
        .Width = 800,
        .Height = 600,
        .SceneFace = 280,
        .SceneLeft = TCoord::By(CentreOnScreenX<800>),
        .SceneTop = TCoord::By(CentreOnScreenY<600>),
        .Chr1 = {41, 30},
        .Chr2 = {433, 30},
        .Server = {343, 0},
        .Select1 = {120, 459},
        .Select2 = {586, 459},
        .LabelColumns = {6, 66, 519, 579},
        .LabelRows = {508, 537, 566},
        .Start = {326, 461},
        .NewChr = {278, 507},
        .EraseChr = {278, 551},
        .Credits = {402, 507},
        .Exit = {402, 551},
        .ChangeLeft = 338,
        .HolderLefts = {60, 160, 260},
        .HolderTop = -30,
        .CreateChr = {31, 20},
        .CreatePressed = true,
    };
    return v;
}

} // namespace uiforge::scenes
