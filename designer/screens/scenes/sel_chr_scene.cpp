/*
 * Builds the character-selection scene from row tables. SceneRows lays out the background window
 * and everything on it. AfterBuild then builds the three dialogs and a separate table of three job
 * holders under that background, and the scene adopts all their controls. Each holder carries one
 * job's four-layer figure for both sexes, filled in by SetDefaultChrLayers when its row is
 * applied. The paint and click handlers installed last share preview_: clicking a holder sets the
 * job, the select buttons choose a slot, and each slot window paints its figure from the holder of
 * that slot's job.
 */
#include "designer/screens/scenes/sel_chr_scene.h"

#include "common/text_codec.h"
#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/image_source.h"
#include "designer/screens/scenes/scene_rows.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_sel_chr_info.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/outlined_text.h"

namespace uiforge {

using namespace scenes;

namespace {

// Gives every row the variant's suffix unless another suffix is passed, and hangs it under the
// suffixed background window; only the background row itself gets an empty parent.
TScreenRow Row(const TSelChrVariant& v, std::string_view name, std::string_view cls, std::string_view showName,
               std::string_view suffix = {})
{
    TScreenRow row;
    row.Name = Suffixed(name, suffix.empty() ? v.Suffix : suffix);
    row.Class = cls;
    row.Parent = name == "DSelChrBG" ? std::string_view() : Suffixed("DSelChrBG", v.Suffix);
    row.ShowName = showName;
    return row;
}

void CentredCaption(TDControl& c)
{
    Set(As<TDLabel>(c), TDLabelFields::CapAlignment, TAlignment::taCenter);
}

// Rows are pushed in order, background first, ahead of every row that names it as parent, then the
// slot windows, server label, select buttons, slot labels and scene buttons.
std::vector<TScreenRow> SceneRows(const TSelChrVariant& v)
{
    std::vector<TScreenRow> rows;
    TScreenRow bg = Row(v, "DSelChrBG", "TDWindow", v.SceneShowName);
    Image(bg, TImageLib::wzl_ui_n, v.SceneFace);
    Bounds(bg, v.SceneLeft, v.SceneTop, TCoord::Val(v.Width), TCoord::Val(v.Height));
    bg.Caption = Suffixed("DSelChrBG", v.Suffix);
    bg.Other = [](TDControl& c) { Set(As<TDWindow>(c), TDWindowFields::IsCenter, true); };
    rows.push_back(bg);

    for (auto [name, showName, pos] :
         {std::tuple {"DJChr1", "动画框1", v.Chr1}, std::tuple {"DJChr2", "动画框2", v.Chr2}}) {
        TScreenRow row = Row(v, name, "TDWindow", showName);
        // Slot windows get no library and a negative face here, and SlotDirectPaint draws no face
        // while FaceIndex is negative.
        Image(row, TImageLib::csNone, -1);
        Bounds(row, pos.L, pos.T, 327, 411);
        rows.push_back(row);
    }

    TScreenRow server = Row(v, "DServerName", "TDLabel", "服务器名称");
    Bounds(server, v.Server.L, v.Server.T, 115, 21);
    server.Caption = "ServerName";
    server.Other = CentredCaption;
    rows.push_back(server);

    for (auto [name, showName, pos] :
         {std::tuple {"DscSelect1", "选择1", v.Select1}, std::tuple {"DscSelect2", "选择2", v.Select2}}) {
        TScreenRow row = Row(v, name, "TDButton", showName);
        Image(row, TImageLib::wzl_ui_n, 270, 271, 272);
        Bounds(row, pos.L, pos.T, 126, 44);
        rows.push_back(row);
    }

    // Slot labels: per slot a caption column ("名字", "职业", "等级") and a value column.
    struct TLabelRow {
        std::string_view name, showName, caption;
        int column, row, width;
    };
    static constexpr TLabelRow labels[] = {
        {"DChrNames1", "角色名称1", "名字", 0, 0, 57},  {"DChrJobs1", "角色职业1", "职业", 0, 1, 57},
        {"DChrLevels1", "角色等级1", "等级", 0, 2, 57}, {"DChrName1", "角色1", "ChrName1", 1, 0, 186},
        {"DChrJob1", "职业1", "ChrJob1", 1, 1, 186},    {"DChrLevel1", "等级1", "ChrLevel1", 1, 2, 186},
        {"DChrNames2", "角色名称2", "名字", 2, 0, 57},  {"DChrJobs2", "角色职业2", "职业", 2, 1, 57},
        {"DChrLevels2", "角色等级2", "等级", 2, 2, 57}, {"DChrName2", "角色2", "ChrName2", 3, 0, 186},
        {"DChrJob2", "职业2", "ChrJob2", 3, 1, 186},    {"DChrLevel2", "等级2", "ChrLevel2", 3, 2, 186},
    };
    for (const TLabelRow& l : labels) {
        TScreenRow row = Row(v, l.name, "TDLabel", l.showName);
        // The left comes from LabelColumns[column] and the top from LabelRows[row]; for example,
        // DChrJob2 has column 3 and row 1, so on 1,024 x 768 it sits at 721, 674 and is 186 wide.
        Bounds(row, v.LabelColumns[l.column], v.LabelRows[l.row], l.width, 21);
        row.Caption = l.caption;
        row.Other = CentredCaption;
        rows.push_back(row);
    }

    struct TButtonRow {
        std::string_view name, showName;
        TImageLib lib;
        int32_t face, move, down;
        TPos pos;
        int32_t width, height;
    };
    // Not static, unlike the label table, because the positions are read from the variant v at run
    // time; the last two buttons use the variant's ChangeLeft with fixed tops of 300 and 350.
    const TButtonRow buttons[] = {
        {"DscStart", "开始游戏", TImageLib::wzl_ui_n, 276, 277, 278, v.Start, 150, 48},
        {"DscNewChr", "创建人物", TImageLib::wzl_ui_n, 261, 262, 263, v.NewChr, 126, 44},
        {"DscEraseChr", "删除人物", TImageLib::wzl_ui_n, 267, 268, 269, v.EraseChr, 126, 44},
        {"DscCredits", "恢复人物", TImageLib::wzl_ui_n, 264, 265, 266, v.Credits, 126, 44},
        {"DscExit", "退出", TImageLib::wzl_ui_n, 230, 237, 238, v.Exit, 128, 44},
        {"DChangeChr", "角色切换", TImageLib::Jpk_NewopUI, 2500, 2501, 2502, {v.ChangeLeft, 300}, 126, 44},
        {"DRetrieveChr", "取回角色", TImageLib::Jpk_NewopUI, 18, 18, 19, {v.ChangeLeft, 350}, 126, 44},
    };
    for (const TButtonRow& b : buttons) {
        TScreenRow row = Row(v, b.name, "TDButton", b.showName);
        Image(row, b.lib, b.face, b.move, b.down);
        Bounds(row, b.pos.L, b.pos.T, b.width, b.height);
        rows.push_back(row);
    }
    return rows;
}

std::vector<TScreenRow> HolderRows(const TSelChrVariant& v)
{
    std::vector<TScreenRow> rows;
    // Same names and job order as Holder, which looks them up with HolderSuffix rather than the
    // scene suffix.
    static constexpr std::string_view names[] = {"SelChrInfo_0", "SelChrInfo_1", "SelChrInfo_2"};
    static constexpr std::string_view showNames[] = {"战士动画设置", "法师动画设置", "道士动画设置"};
    for (int job = 0; job < 3; ++job) {
        TScreenRow row = Row(v, names[job], "TDSelChrInfo", showNames[job], v.HolderSuffix);
        row.Parent = {}; // the holders' container is the scene's background
        // Holders set only left and top; width and height stay as the row leaves them.
        row.L = TCoord::Val(v.HolderLefts[job]);
        row.T = TCoord::Val(v.HolderTop);
        // job is captured by value, so each holder receives its own job's layers when its Other
        // setting is applied.
        row.Other = [job](TDControl& c) { SetDefaultChrLayers(As<TDSelChrInfo>(c), job); };
        rows.push_back(row);
    }
    return rows;
}

// Layer offsets (ALeft, BTop) per job and sex, layers 1 to 4.
constexpr TPos kLayerOffsets[3][2][4] = {
    {{{165, 182}, {149, 184}, {154, 114}, {154, 114}}, {{163, 99}, {158, 169}, {163, 99}, {163, 99}}},
    {{{172, 164}, {143, 103}, {143, 103}, {143, 103}}, {{174, 180}, {174, 180}, {180, 109}, {180, 109}}},
    {{{182, 181}, {194, 100}, {194, 100}, {194, 100}}, {{162, 169}, {148, 101}, {148, 101}, {148, 101}}},
};

// Collects pointers into the holder's four layers for one sex, so the figure reads the holder's
// current values and stays valid only while the holder lives.
TChrFigure FigureOf(TDSelChrInfo& holder, bool female)
{
    TChrFigure f;
    for (int i = 0; i < 4; ++i)
        f.Layers[std::size_t(i)] = &holder.Layer(female, i);
    f.PlayStone = female ? holder.FemalePlayStone : holder.MalePlayStone;
    return f;
}

} // namespace

// An out-of-range job falls back to the warrior. Each sex takes image indices from k = 2 * job +
// sex, so a female wizard (job 1, sex 1, k 3) gets layers at 120, 380, 140 and 480.
void SetDefaultChrLayers(TDSelChrInfo& holder, int job)
{
    job = job < 0 || job > 2 ? 0 : job;
    for (int sex = 0; sex < 2; ++sex) {
        const int32_t k = 2 * job + sex;
        // The first two layers run 12 frames at time 130, the third 12 at 50, and the fourth 10
        // from the fixed index 480; only the second blends.
        struct {
            int32_t index, count, time;
            bool blend;
        } const layers[4] = {{40 * k, 12, 130, false},
                             {320 + 20 * k, 12, 130, true},
                             {40 * k + 20, 12, 50, false},
                             {480, 10, 50, false}};
        for (int i = 0; i < 4; ++i) {
            TImageVal& l = holder.Layer(sex == 1, i);
            l.ALeft = kLayerOffsets[job][sex][i].L;
            l.BTop = kLayerOffsets[job][sex][i].T;
            l.ImageIdx = layers[i].index;
            l.ImageCount = layers[i].count;
            // Offsets are reset to zero, which leaves kLayerOffsets as the only placement set
            // here.
            l.OffSetX = 0;
            l.OffSetY = 0;
            l.ImageTime = layers[i].time;
            l.Blend = layers[i].blend;
            l.DrawMode = TDrawMode::HGE_Add;
            l.ImageLib = TImageLib::wzl_nselect;
        }
    }
    holder.SetMalePlayStone(true);
    holder.SetFemalePlayStone(true);
}

// variant_ is declared before preview_, so it is bound before the preview is made; the preview's
// tick source calls the window manager's Tick through this scene.
TSelChrScene::TSelChrScene(TDControl* container, const TSelChrVariant& v)
    : TTableScreen(container, SceneRows(v)), variant_(v), preview_([this] { return WinManager().Tick(); })
{}

TSelChrScene::~TSelChrScene() = default;

// Every scene control name carries the variant suffix, so callers pass only the bare base name.
TDControl* TSelChrScene::Named(std::string_view base) const
{
    return Control(Suffixed(base, variant_.Suffix));
}

// Returns null before AfterBuild has made holders_, for a job outside 0 to 2, or when the named
// control is not a TDSelChrInfo.
TDSelChrInfo* TSelChrScene::Holder(int job) const
{
    static constexpr std::string_view names[] = {"SelChrInfo_0", "SelChrInfo_1", "SelChrInfo_2"};
    if (holders_ == nullptr || job < 0 || job > 2)
        return nullptr;
    return dynamic_cast<TDSelChrInfo*>(holders_->Control(Suffixed(names[job], variant_.HolderSuffix)));
}

void TSelChrScene::AfterBuild(TGuiManager& manager)
{
    TDControl* bg = Named("DSelChrBG");
    // The dialogs come between the scene's buttons and the holders, as the client builds them.
    if (&variant_ == &SelChr1024()) {
        create_ = std::make_unique<TCreateChrDlg_13_1024>(bg);
        recover_ = std::make_unique<TRecoverChrDlg_13_1024>(bg);
        change_ = std::make_unique<TChangeChrDlg_13_1024>(bg);
    } else {
        create_ = std::make_unique<TCreateChrDlg_13_800>(bg);
        recover_ = std::make_unique<TRecoverChrDlg_13_800>(bg);
        change_ = std::make_unique<TChangeChrDlg_13_800>(bg);
    }
    create_->BuildControls(manager);
    recover_->BuildControls(manager);
    change_->BuildControls(manager);
    // The holders get their own table named with HolderSuffix, which is why Holder searches
    // holders_ and not the scene.
    holders_ = std::make_unique<TTableScreen>(bg, HolderRows(variant_));
    holders_->BuildControls(manager);
    // The scene answers for every control under its background, its dialogs' included.
    for (const TScreen* part : {static_cast<TScreen*>(create_.get()), static_cast<TScreen*>(recover_.get()),
                                static_cast<TScreen*>(change_.get()), static_cast<TScreen*>(holders_.get())})
        Adopt(*part);

    // After registration: handlers, the pressed first slot, the holders' tags.
    for (std::string_view slot : {"DJChr1", "DJChr2"})
        if (TDControl* w = Named(slot))
            w->OnDirectPaint = [this](TDControl* sender, TDXDrawCanvas& canvas) { SlotDirectPaint(sender, canvas); };
    // Only the first select button starts pressed; SelectClick moves the pressed state afterwards.
    if (auto* select1 = dynamic_cast<TDButton*>(Named("DscSelect1"))) {
        select1->OnClick = [this](TDControl*, int32_t, int32_t) { SelectClick(0); };
        Set(*select1, TDButtonFields::StayDown, true);
    }
    if (auto* select2 = dynamic_cast<TDButton*>(Named("DscSelect2")))
        select2->OnClick = [this](TDControl*, int32_t, int32_t) { SelectClick(1); };
    for (int job = 0; job < 3; ++job)
        if (TDSelChrInfo* h = Holder(job)) {
            // Holder 0 keeps the tag it was built with, while holders 1 and 2 carry their job
            // number.
            if (job > 0)
                h->Tag = job;
            h->OnMouseUp = [this](TDControl* sender, TMouseButton, TShiftState, int32_t, int32_t) {
                ChrInfoClick(sender);
            };
            h->OnDirectPaint = [this](TDControl* sender, TDXDrawCanvas& canvas) { ChrInfoDirectPaint(sender, canvas); };
        }
}

// Only controls whose direct parent is the create dialog's window are passed on; others, including
// that window's deeper descendants, are ignored.
void TSelChrScene::SelectControl(TDControl* control)
{
    if (control != nullptr && create_ != nullptr && control->DParent != nullptr &&
        control->DParent == create_->Window())
        create_->SelectControl(control);
}

void TSelChrScene::SlotDirectPaint(TDControl* sender, TDXDrawCanvas& canvas)
{
    if (sender == nullptr)
        return;
    // The handler replaces the window's own face drawing.
    if (TImageSource* lib = sender->GetImageLib(int32_t(sender->ImageLib.Get()))) {
        int32_t px = 0, py = 0;
        if (TDXTexture* face = sender->FaceIndex >= 0 ? lib->GetCachedImage(sender->FaceIndex, px, py) : nullptr)
            canvas.Draw(sender->ToScreenX(sender->Left + sender->OffSetX),
                        sender->ToScreenY(sender->Top + sender->OffSetY), face->GetClientRect(), face, true);
    }
    // Any sender other than DJChr1 counts as the second slot.
    const int slot = sender == Named("DJChr1") ? 0 : 1;
    // An inactive slot shows only its face.
    if (!preview_.Slot(slot).Active)
        return;
    const uint8_t job = preview_.Slot(slot).Job;
    // Jobs other than 1 and 2 use the warrior holder.
    TDSelChrInfo* holder = Holder(job == 1 || job == 2 ? job : 0);
    if (holder == nullptr)
        return;
    // Both sexes' figures are loaded again on every paint of an active slot, from the holder of
    // the slot's current job.
    preview_.LoadSlotEntries(FigureOf(*holder, false), FigureOf(*holder, true));
    // Both slots take their libraries through the first slot window.
    TDControl* first = Named("DJChr1");
    TChrDrawTarget target;
    target.Canvas = &canvas;
    // first is captured by value; if DJChr1 is missing, every library lookup yields null.
    target.Library = [first](uint8_t lib) { return first != nullptr ? first->GetImageLib(lib) : nullptr; };
    // Unlike the face, the figure is placed at the window's left and top without OffSetX or
    // OffSetY.
    preview_.PaintSlot(slot, sender->ToScreenX(sender->Left), sender->ToScreenY(sender->Top), target);
}

void TSelChrScene::ChrInfoDirectPaint(TDControl* sender, TDXDrawCanvas& canvas)
{
    static constexpr std::string_view captions[] = {"战士动画", "法师动画", "道士动画"};
    int job = 0;
    // The job comes from matching the sender against holders 1 and 2; any other sender is painted
    // as the warrior.
    for (int j = 1; j < 3; ++j)
        if (sender == Holder(j))
            job = j;
    // The holder whose job equals slot 0's job gets 0x0000FF, and every other holder gets
    // 0xFFFFFF.
    const uint32_t color = job == preview_.Slot(0).Job ? 0x0000FF : 0xFFFFFF;
    const TRect clip = sender->ScreenRect();
    // The caption is converted from UTF-8 to GBK before drawing and is clipped to the holder's
    // screen rectangle.
    OutlinedTextOut(canvas, common::Utf8ToGbk(captions[job]), sender->ToScreenX(sender->Left),
                    sender->ToScreenY(sender->Top), color, clip, 2);
}

void TSelChrScene::ChrInfoClick(TDControl* sender)
{
    // A sender that is neither holder 1 nor holder 2 sets job 0.
    preview_.SetJob(sender == Holder(1) ? 1 : sender == Holder(2) ? 2 : 0);
}

void TSelChrScene::SelectClick(int slot)
{
    // When the preview refuses the slot, both buttons stay as they are; otherwise the clicked
    // button stays down and the other is released, so the pair acts like a radio group.
    if (!preview_.Select(slot))
        return;
    auto* mine = dynamic_cast<TDButton*>(Named(slot == 0 ? "DscSelect1" : "DscSelect2"));
    auto* other = dynamic_cast<TDButton*>(Named(slot == 0 ? "DscSelect2" : "DscSelect1"));
    if (mine != nullptr)
        Set(*mine, TDButtonFields::StayDown, true);
    if (other != nullptr)
        Set(*other, TDButtonFields::StayDown, false);
}

} // namespace uiforge
