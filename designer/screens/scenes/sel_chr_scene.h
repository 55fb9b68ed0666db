#pragma once
// The character-selection scene: two character slots with their animated figures, the slot
// labels, the scene buttons, three dialogs and the three holders of each job's figure layers.
#include "designer/editor/screen_table.h"
#include "designer/screens/scenes/chr_preview.h"
#include "designer/screens/scenes/sel_chr_dialogs.h"
#include "designer/screens/scenes/sel_chr_variant.h"

#include <memory>

namespace uiforge {

class TDSelChrInfo;

class TSelChrScene : public TTableScreen {
public:
    TSelChrScene(TDControl* container, const scenes::TSelChrVariant& v);
    ~TSelChrScene() override;

    // A control of the create dialog's window goes to that dialog's radio groups.
    void SelectControl(TDControl* control) override;

    TCreateChrDlg* CreateDialog() const { return create_.get(); }
    TRecoverChrDlg* RecoverDialog() const { return recover_.get(); }
    TChangeChrDlg* ChangeDialog() const { return change_.get(); }
    TChrPreview& Preview() { return preview_; }
    // The holder of a job (0 warrior, 1 wizard, 2 taoist); none before the build.
    TDSelChrInfo* Holder(int job) const;

    // Handlers the build installs.
    void SlotDirectPaint(TDControl* sender, TDXDrawCanvas& canvas);
    void ChrInfoDirectPaint(TDControl* sender, TDXDrawCanvas& canvas);
    void ChrInfoClick(TDControl* sender);
    void SelectClick(int slot);

protected:
    void AfterBuild(TGuiManager& manager) override;

private:
    TDControl* Named(std::string_view base) const;

    const scenes::TSelChrVariant& variant_;
    TChrPreview preview_;
    // Released with the scene; their windows go with the background, each freed once.
    std::unique_ptr<TCreateChrDlg> create_;
    std::unique_ptr<TRecoverChrDlg> recover_;
    std::unique_ptr<TChangeChrDlg> change_;
    std::unique_ptr<TTableScreen> holders_;
};

class TSelChrScene_13_1024 final : public TSelChrScene {
public:
    explicit TSelChrScene_13_1024(TDControl* container) : TSelChrScene(container, scenes::SelChr1024()) {}
};
class TSelChrScene_13_800 final : public TSelChrScene {
public:
    explicit TSelChrScene_13_800(TDControl* container) : TSelChrScene(container, scenes::SelChr800()) {}
};

// The default layers of a holder's figure: job 0 to 2, sex 0 male, 1 female.
void SetDefaultChrLayers(TDSelChrInfo& holder, int job);

} // namespace uiforge
