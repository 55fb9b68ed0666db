#pragma once
// The login scene: full-screen background with the door animation and the logo place; it builds
// its four dialogs itself, after its own controls.
#include "designer/editor/screen_table.h"
#include "designer/screens/scenes/login_variant.h"

#include <memory>
#include <vector>

namespace uiforge {

class TLoginScene : public TTableScreen {
public:
    TLoginScene(TDControl* container, const scenes::TLoginVariant& v);
    // Login, register, change password, server; empty before the build.
    TScreen* Dialog(std::size_t i) const { return i < dialogs_.size() ? dialogs_[i].get() : nullptr; }

protected:
    void AfterBuild(TGuiManager& manager) override;

private:
    const scenes::TLoginVariant& variant_;
    // Released with the scene; their windows go with the background, each freed once.
    std::vector<std::unique_ptr<TScreen>> dialogs_;
};

class TLoginScene_13_1024 final : public TLoginScene {
public:
    explicit TLoginScene_13_1024(TDControl* container) : TLoginScene(container, scenes::Login1024()) {}
};
class TLoginScene_13_800 final : public TLoginScene {
public:
    explicit TLoginScene_13_800(TDControl* container) : TLoginScene(container, scenes::Login800()) {}
};

} // namespace uiforge
