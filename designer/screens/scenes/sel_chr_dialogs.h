#pragma once
// The three dialogs of the character-selection scene: create a character, recover a deleted one,
// switch characters. Each is built in the scene's background window.
#include "designer/editor/screen_table.h"
#include "designer/screens/scenes/sel_chr_variant.h"

#include <memory>
#include <string>
#include <vector>

namespace uiforge {

class TCreateChrDlg : public TTableScreen {
public:
    TCreateChrDlg(TDControl* container, const scenes::TSelChrVariant& v);
    // The job buttons (warrior, wizard, taoist) and the sex buttons act as two radio groups.
    void SelectControl(TDControl* control) override;
    TDControl* Window() const;

protected:
    void AfterBuild(TGuiManager& manager) override;

private:
    const scenes::TSelChrVariant& variant_;
};
class TCreateChrDlg_13_1024 final : public TCreateChrDlg {
public:
    explicit TCreateChrDlg_13_1024(TDControl* container) : TCreateChrDlg(container, scenes::SelChr1024()) {}
};
class TCreateChrDlg_13_800 final : public TCreateChrDlg {
public:
    explicit TCreateChrDlg_13_800(TDControl* container) : TCreateChrDlg(container, scenes::SelChr800()) {}
};

// One deleted character as the client lists it.
struct TDelChr {
    std::string Index, Name, Job, Sex, Level; // decimal texts; Name GBK
    bool Flag = false;
};

class TRecoverChrDlg : public TTableScreen {
public:
    TRecoverChrDlg(TDControl* container, const scenes::TSelChrVariant& v);
    // Five sample characters (nothing in the designer shows them).
    const std::vector<TDelChr>& DeletedChars() const { return chars_; }
    int32_t SelectedIndex = -1;

private:
    std::vector<TDelChr> chars_;
};
class TRecoverChrDlg_13_1024 final : public TRecoverChrDlg {
public:
    explicit TRecoverChrDlg_13_1024(TDControl* container) : TRecoverChrDlg(container, scenes::SelChr1024()) {}
};
class TRecoverChrDlg_13_800 final : public TRecoverChrDlg {
public:
    explicit TRecoverChrDlg_13_800(TDControl* container) : TRecoverChrDlg(container, scenes::SelChr800()) {}
};

class TChangeChrDlg : public TTableScreen {
public:
    TChangeChrDlg(TDControl* container, const scenes::TSelChrVariant& v);
    void ClearCharList();
    std::vector<TDelChr>& Chars() { return chars_; }
    std::string Text1, Text2;

private:
    std::vector<TDelChr> chars_;
};
class TChangeChrDlg_13_1024 final : public TChangeChrDlg {
public:
    explicit TChangeChrDlg_13_1024(TDControl* container) : TChangeChrDlg(container, scenes::SelChr1024()) {}
};
class TChangeChrDlg_13_800 final : public TChangeChrDlg {
public:
    explicit TChangeChrDlg_13_800(TDControl* container) : TChangeChrDlg(container, scenes::SelChr800()) {}
};

} // namespace uiforge
