#pragma once
// The bag scene: a zero-size window holding the three bag windows (40, 80 and 120 slots), which
// all start at 0, 0 and overlap.
#include "designer/editor/screen_table.h"

#include <memory>

namespace uiforge {

class TDBagDlg40 : public TTableScreen {
public:
    explicit TDBagDlg40(TDControl* container);
};
class TDBagDlg80 : public TTableScreen {
public:
    explicit TDBagDlg80(TDControl* container);
};
class TDBagDlg120 : public TTableScreen {
public:
    explicit TDBagDlg120(TDControl* container);
};

class TDBagDlg : public TScreen {
public:
    explicit TDBagDlg(TDControl* container) : TScreen(container) {}
    ~TDBagDlg() override;
    void BuildControls(TGuiManager& manager) override;

    TDBagDlg40* Bag40() const { return bag40_.get(); }
    TDBagDlg80* Bag80() const { return bag80_.get(); }
    TDBagDlg120* Bag120() const { return bag120_.get(); }

private:
    // The variants go first: each frees its bag window only while it is still alive.
    std::unique_ptr<TDBagDlg40> bag40_;
    std::unique_ptr<TDBagDlg80> bag80_;
    std::unique_ptr<TDBagDlg120> bag120_;
};

} // namespace uiforge
