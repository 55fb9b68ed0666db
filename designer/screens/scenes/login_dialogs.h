/*
 * Declares the login scene's dialogs as TTableScreen subclasses built from a variant's rows. Each
 * has a _13_1024 and a _13_800 final subclass that binds Login1024() or Login800(). Those
 * subclasses can then be created from a container alone, which is how TLoginScene::AfterBuild
 * creates them.
 */
#pragma once
// The four dialogs of the login scene: login, register an account, change the password and
// choose a server, each built in the scene's background window.
#include "designer/editor/screen_table.h"
#include "designer/screens/scenes/login_variant.h"

namespace uiforge {

class TDLoginDlg : public TTableScreen {
public:
    // The row table is built from v during construction. Control names carry v.Suffix, so a 1,024
    // and an 800 copy can coexist.
    TDLoginDlg(TDControl* container, const scenes::TLoginVariant& v);
};
// The resolution is fixed by the class, so the scene picks the dialog set by type rather than by
// passing a variant.
class TDLoginDlg_13_1024 final : public TDLoginDlg {
public:
    explicit TDLoginDlg_13_1024(TDControl* container) : TDLoginDlg(container, scenes::Login1024()) {}
};
class TDLoginDlg_13_800 final : public TDLoginDlg {
public:
    explicit TDLoginDlg_13_800(TDControl* container) : TDLoginDlg(container, scenes::Login800()) {}
};

class TDRegAcctDlg : public TTableScreen {
public:
    TDRegAcctDlg(TDControl* container, const scenes::TLoginVariant& v);
};
class TDRegAcctDlg_13_1024 final : public TDRegAcctDlg {
public:
    explicit TDRegAcctDlg_13_1024(TDControl* container) : TDRegAcctDlg(container, scenes::Login1024()) {}
};
class TDRegAcctDlg_13_800 final : public TDRegAcctDlg {
public:
    explicit TDRegAcctDlg_13_800(TDControl* container) : TDRegAcctDlg(container, scenes::Login800()) {}
};

class TDChgPwDlg : public TTableScreen {
public:
    TDChgPwDlg(TDControl* container, const scenes::TLoginVariant& v);
};
class TDChgPwDlg_13_1024 final : public TDChgPwDlg {
public:
    explicit TDChgPwDlg_13_1024(TDControl* container) : TDChgPwDlg(container, scenes::Login1024()) {}
};
class TDChgPwDlg_13_800 final : public TDChgPwDlg {
public:
    explicit TDChgPwDlg_13_800(TDControl* container) : TDChgPwDlg(container, scenes::Login800()) {}
};

class TSelSrvDlg : public TTableScreen {
public:
    TSelSrvDlg(TDControl* container, const scenes::TLoginVariant& v);
};
class TSelSrvDlg_13_1024 final : public TSelSrvDlg {
public:
    explicit TSelSrvDlg_13_1024(TDControl* container) : TSelSrvDlg(container, scenes::Login1024()) {}
};
class TSelSrvDlg_13_800 final : public TSelSrvDlg {
public:
    explicit TSelSrvDlg_13_800(TDControl* container) : TSelSrvDlg(container, scenes::Login800()) {}
};

} // namespace uiforge
