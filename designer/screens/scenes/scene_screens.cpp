/*
 * Registers the scene screens in a TScreenRegistry under their class names. Each entry gets a
 * factory that builds the screen in a container. It also lists the extra pictures the scenes'
 * preview painters need.
 */
#include "designer/screens/scenes/scene_screens.h"

#include "designer/editor/gui_manager.h"
#include "designer/screens/scenes/bottom_dlg.h"
#include "designer/screens/scenes/login_scene.h"
#include "designer/screens/scenes/msg_dlg.h"
#include "designer/screens/scenes/sel_chr_scene.h"

#include <algorithm>

namespace uiforge {

namespace {

// Scans the registry's entries linearly for className and adds nothing if it is already there. The
// captureless factory creates a T for whatever container it is given.
template<class T> void AddOnce(TScreenRegistry& registry, const char* className, const char* group)
{
    const auto& entries = registry.Entries();
    if (std::any_of(entries.begin(), entries.end(), [&](const TScreenEntry& e) { return e.ClassName == className; }))
        return;
    registry.Add({className, group, [](TDControl* container) { return std::make_unique<T>(container); }});
}

} // namespace

void RegisterSceneScreens(TScreenRegistry& registry)
{
    AddOnce<TLoginScene_13_800>(registry, "TLoginScene_13_800", "");
    AddOnce<TLoginScene_13_1024>(registry, "TLoginScene_13_1024", "");
    AddOnce<TSelChrScene_13_800>(registry, "TSelChrScene_13_800", "");
    AddOnce<TSelChrScene_13_1024>(registry, "TSelChrScene_13_1024", "");
    AddOnce<TBottomDlg>(registry, "TBottomDlg", "");
    // Only the message boxes go into a named group; the other screens use an empty group.
    AddOnce<TDMsgDlg>(registry, "TDMsgDlg", "FGUITEMP4");
}

std::vector<TPreviewPicture> ScenePreviewPictures()
{
    // The loop from 30 to 40 inclusive gives 11 pictures, each 8 x 10.
    std::vector<TPreviewPicture> out;
    // Digits 0 to 9 are pictures 30 to 39, "-" is 40; the belt numbers 1 to 6 are 31 to 36.
    for (int32_t index = 30; index <= 40; ++index)
        out.push_back({TImageLib::wzl_Prguse, index, 8, 10});
    return out;
}

} // namespace uiforge
