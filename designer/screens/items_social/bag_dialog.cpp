/*
 * Builds the row tables for the 40, 80 and 120 slot bag windows and the scene window that holds
 * them. Rows40 and RowsLarge each list a bag window, its grid, gold button, labels and close
 * button, and the TTableScreen constructors take these lists. TDBagDlg::BuildControls finds or
 * creates the zero-size "DBagDlg" scene, then creates each variant under it only once and builds
 * all three in the order 40, 80, 120. Later calls reuse the scene and the variants but build each
 * variant again.
 */
#include "designer/screens/items_social/bag_dialog.h"

#include "common/text_codec.h"
#include "designer/screens/items_social/items_presets.h"
#include "designer/screens/items_social/published_setting.h"

#include <stdexcept>

namespace uiforge {

namespace {

// Bounds of a row.
struct TBox {
    int32_t L, T, W, H;
};

TScreenRow Plain(std::string_view name, std::string_view cls, std::string_view parent, std::string_view show, TBox b)
{
    return TRow(name, cls, parent, show).Box(b.L, b.T, b.W, b.H);
}

// A bag window has an empty parent, so it sits at the top level, and its face comes from the given
// image library; Other marks it floating.
TScreenRow BagWindow(std::string_view name, std::string_view show, TImageLib lib, int32_t face, TBox b)
{
    TScreenRow r = Plain(name, "TDWindow", "", show, b);
    r.SetImage = true;
    r.ImageLib = lib;
    r.Face = face;
    r.Other = [](TDControl& c) { Set(c, TDControlFields::Floating, true); };
    return r;
}

void ShownLabel(TDControl& c)
{
    Set(c, TDControlFields::DFEnabledColor, 0xFFFFFF);
}

// Same white text as ShownLabel, but hidden in game.
void HiddenLabel(TDControl& c)
{
    Set(c, TDControlFields::DFEnabledColor, 0xFFFFFF);
    Set(c, TDControlFields::GameVisible, false);
}

void HiddenInGame(TDControl& c)
{
    Set(c, TDControlFields::GameVisible, false);
}

TScreenRow Label(std::string_view name, std::string_view parent, std::string_view show, TBox b, TPreset settings)
{
    TScreenRow r = Plain(name, "TDLabel", parent, show, b);
    r.Other = settings;
    return r;
}

TScreenRow Close(std::string_view name, std::string_view parent, std::string_view show, TBox b)
{
    TScreenRow r = Plain(name, "TDButton", parent, show, b);
    r.Preset = &PresetCloseButton;
    return r;
}

// The five hidden money labels of a bag, one row 15 pixels under the gold label.
void MoneyLabels(std::vector<TScreenRow>& rows, std::string_view parent, int32_t top,
                 const std::string_view (&names)[5])
{
    // Captions shared by every bag. Labels are 80 wide but only 40 apart, so neighbours overlap: i
    // = 2 gives left 20 + 80 = 100.
    static constexpr std::string_view kShow[5] = {"元宝", "泡点", "金刚石", "灵符", "游戏点"};
    for (int i = 0; i < 5; ++i)
        rows.push_back(Label(names[i], parent, kShow[i], {20 + 40 * i, top, 80, 18}, &HiddenLabel));
}

std::vector<TScreenRow> Rows40()
{
    std::vector<TScreenRow> rows;
    rows.push_back(BagWindow("DItemBag", "背包", TImageLib::wzl_ui_n, 336, {0, 0, 346, 304}));
    TScreenRow grid = Plain("DItemGrid", "TDGrid", "DItemBag", "物品格子", {26, 57, 296, 185});
    // 8 × 37 = 296 and 5 × 37 = 185, the grid's width and height.
    grid.Other = &GridCells<8, 37, 5, 37>;
    rows.push_back(grid);
    rows.push_back(Plain("DGold", "TDButton", "DItemBag", "金币资源", {25, 255, 38, 24}));
    TScreenRow repair = Plain("DRepairItem", "TDButton", "DItemBag", "其他", {289, 249, 32, 32});
    repair.SetImage = true;
    repair.ImageLib = TImageLib::wzl_ui_n;
    // One image for face, hover and press, so the button looks the same in every state.
    repair.Face = repair.Move = repair.Down = 330;
    rows.push_back(repair);
    rows.push_back(Label("DGoldLable", "DItemBag", "金币", {68, 255, 80, 18}, &ShownLabel));
    static constexpr std::string_view kMoney[5] = {"DGameGoldLabel", "DGamePointLabel", "DGameDiamondLabel",
                                                   "DGameGirdLabel", "DRGamePointLabel"};
    // Top 270 is 15 below the gold label's 255.
    MoneyLabels(rows, "DItemBag", 270, kMoney);
    rows.push_back(Close("DClosebag", "DItemBag", "关闭", {299, 26, 25, 25}));
    return rows;
}

std::vector<TScreenRow> RowsLarge(int slots)
{
    // Any count other than 80 gets the 120 layout.
    const bool b80 = slots == 80;
    // Top of the gold row: 425 for 80 slots, 515 for 120; the money labels go 15 lower, at 440 or
    // 530.
    const int32_t base = b80 ? 425 : 515;
    std::vector<TScreenRow> rows;
    if (b80) {
        rows.push_back(BagWindow("DItemBag80", "背包80格", TImageLib::Jpk_NewopUI, 2090, {0, 0, 500, 500}));
        TScreenRow grid = Plain("DItemGrid80", "TDGrid", "DItemBag80", "物品格子80格", {26, 55, 450, 360});
        // 10 × 45 = 450 and 8 × 45 = 360 match the grid box.
        grid.Other = &GridCells<10, 45, 8, 45>;
        rows.push_back(grid);
        rows.push_back(Close("DClosebag80", "DItemBag80", "关闭80格", {452, 24, 25, 25}));
    } else {
        rows.push_back(BagWindow("DItemBag120", "背包120格", TImageLib::Jpk_NewopUI, 2091, {0, 0, 590, 590}));
        TScreenRow grid = Plain("DItemGrid120", "TDGrid", "DItemBag120", "物品格子120格", {26, 55, 540, 450});
        // 12 × 45 = 540 and 10 × 45 = 450 match the grid box.
        grid.Other = &GridCells<12, 45, 10, 45>;
        rows.push_back(grid);
        rows.push_back(Close("DClosebag120", "DItemBag120", "关闭120格", {541, 24, 25, 25}));
    }
    const std::string_view parent = b80 ? "DItemBag80" : "DItemBag120";
    TScreenRow gold = Plain(b80 ? "DGold80" : "DGold120", "TDButton", parent, "金币资源", {25, base, 38, 24});
    // Unlike the 40 slot bag, the gold button and gold label of the large bags are hidden in game.
    gold.Other = &HiddenInGame;
    rows.push_back(gold);
    rows.push_back(Label(b80 ? "DGoldLable80" : "DGoldLable120", parent, "金币", {68, base, 80, 18}, &HiddenLabel));
    static constexpr std::string_view kMoney80[5] = {"DGameGoldLabel80", "DGamePointLabel80", "DGameDiamondLabel80",
                                                     "DGameGirdLabel80", "DRGamePointLabel80"};
    static constexpr std::string_view kMoney120[5] = {"DGameGoldLabel120", "DGamePointLabel120", "DGameDiamondLabel120",
                                                      "DGameGirdLabel120", "DRGamePointLabel120"};
    // The name table must match the variant, or two bags would share control names.
    MoneyLabels(rows, parent, base + 15, b80 ? kMoney80 : kMoney120);
    return rows;
}

} // namespace

TDBagDlg40::TDBagDlg40(TDControl* container) : TTableScreen(container, Rows40()) {}
TDBagDlg80::TDBagDlg80(TDControl* container) : TTableScreen(container, RowsLarge(80)) {}
TDBagDlg120::TDBagDlg120(TDControl* container) : TTableScreen(container, RowsLarge(120)) {}

// The variants are released in the destructor body, so they go before the TScreen base is
// destroyed, the 120 bag first.
TDBagDlg::~TDBagDlg()
{
    bag120_.reset();
    bag80_.reset();
    bag40_.reset();
}

void TDBagDlg::BuildControls(TGuiManager& manager)
{
    // Reusing a scene found by name keeps a repeat build from adding a second scene window.
    TDControl* scene = Control("DBagDlg");
    if (scene == nullptr) {
        TWidgetClasses::TFactory make = TWidgetClasses::Instance().Find("TDWindow");
        // Without a registered TDWindow factory nothing can be built, so this throws instead of
        // going on with a null scene.
        if (make == nullptr)
            throw std::logic_error("bag scene: unknown class TDWindow");
        scene = make(Container());
        // The caption is stored in GBK, not UTF-8.
        Set(*scene, TDControlFields::ShowName, common::Utf8ToGbk("背包场景"));
        scene->Name = "DBagDlg";
        scene->SetWidth(0);
        scene->SetHeight(0);
        scene->SetLeft(0);
        scene->SetTop(0);
        Keep(scene, true);
        manager.Register(scene);
    }
    // Each variant is made once, the first time through, with the scene as its container;
    // BuildControls still runs on every call.
    if (!bag40_)
        bag40_ = std::make_unique<TDBagDlg40>(scene);
    bag40_->BuildControls(manager);
    if (!bag80_)
        bag80_ = std::make_unique<TDBagDlg80>(scene);
    bag80_->BuildControls(manager);
    if (!bag120_)
        bag120_ = std::make_unique<TDBagDlg120>(scene);
    bag120_->BuildControls(manager);
}

} // namespace uiforge
