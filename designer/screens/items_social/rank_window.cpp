/*
 * Builds the ranking screen from a row table, then installs two paint handlers in AfterBuild. The
 * list's end-of-paint handler draws copies of the four sample labels' records, repeated down the
 * list. The preview's handler draws its own face and then a frame of the model window from the
 * equipment screen. AfterBuild must run before the preview can find that window, because
 * ModelWindow returns none while manager_ is null. SelectControl keeps the two tabs' StayDown
 * flags in step with the selection.
 */
#include "designer/screens/items_social/rank_window.h"

#include "common/text_codec.h"
#include "designer/screens/items_social/items_presets.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_page_control.h"
#include "designer/widgets/image_source.h"
#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"

#include <algorithm>
#include <string>

namespace uiforge {

namespace {

// More sample rows than a screen holds are never drawn (a label of height 12 on a tall list).
constexpr int64_t kMaxSampleRows = 256;

int32_t RankLeft(const TDControl& owner)
{
    // This centres the 352-wide window, using integer division. On an 800-wide screen the result
    // is (800 - 352) / 2 = 224.
    return (owner.ScreenWidth() - 352) / 2;
}
int32_t RankTop(const TDControl& owner)
{
    // A third of the spare height goes above the window, not half. On a 600-high screen the result
    // is (600 - 388) / 3 = 70.
    return (owner.ScreenHeight() - 388) / 3;
}

void PresetColumnTitle(TDControl& c)
{
    TDButton& b = AsButton(c);
    // Column titles show their caption in 0xADD6EF in every state.
    Set(b, TDButtonFields::FontType, TFontType::ftSize9b);
    Set(b, TDButtonFields::ShowCaption, true);
    SetColours(b, 0xADD6EF);
}

TScreenRow Title(std::string_view name, std::string_view show, int32_t l, std::string_view caption)
{
    // All four titles sit in the list window at top 14 and are 60 x 12. Only the left edge and
    // caption differ.
    return TRow(name, "TDButton", "DRankSort1", show).Box(l, 14, 60, 12).Caption(caption).Preset(&PresetColumnTitle);
}

template<int Column> void SampleLabel(TDControl& c)
{
    // Column must be 0 to 3. The first column's caption "1" is the first row's number; the rows
    // drawn below it are numbered from 2 by SampleRows.
    static constexpr std::string_view kCaptions[4] = {"1", "角色名", "行会", "数值"};
    StoreCaption(c, kCaptions[Column]);
    // White normally, and cyan on hover and when pressed.
    Set(c, TDControlFields::DFColor, 0xFFFFFF);
    Set(c, TDControlFields::DFMoveColor, 0x00FFFF);
    Set(c, TDControlFields::DFDownColor, 0x00FFFF);
}

TScreenRow Sample(std::string_view name, std::string_view show, int32_t l, TPreset settings)
{
    return TRow(name, "TDLabel", "DRankSort1", show).Box(l, 38, 60, 21).Other(settings);
}

TScreenRow Paging(std::string_view name, std::string_view text, int32_t l, int32_t face, int32_t w)
{
    // Face, hover and pressed are the consecutive indices face, face + 1 and face + 2: face 48
    // gives 48, 49 and 50. All paging buttons sit at top 335 and are 35 high.
    return TRow(name, "TDButton", "DRank", text)
        .Image(TImageLib::wzl_ui_common, face, face + 1, face + 2)
        .Box(l, 335, w, 35)
        .Caption(text)
        .Preset(&PresetGoldCaption);
}

std::vector<TScreenRow> Rows()
{
    return {
        TRow("DRank", "TDWindow", "", "排行榜")
            .Image(TImageLib::wzl_ui_n, 862)
            .Box(0, 0, 352, 388)
            .Left(TCoord::By(&RankLeft))
            .Top(TCoord::By(&RankTop))
            .Other([](TDControl& c) {
                Set(c, TDControlFields::Floating, true);
                c.Tag = 0;
            }),
        TRow("DRankUser", "TDWindow", "DRank", "玩家信息")
            .Image(TImageLib::Jpk_NewopUI, 2492)
            .Box(455, 192, 246, 69)
            .Other([](TDControl& c) {
                // These offsets move where RankModelDirectPaint draws the preview's face relative
                // to its Left and Top.
                Set(c, TDControlFields::OffSetX, -75);
                Set(c, TDControlFields::OffSetY, 121);
            }),
        TRow("DPlayerRankTab", "TDButton", "DRank", "个人榜")
            .Box(20, 58, 60, 26)
            .Caption("个人榜")
            .Preset(&CommonTab<0xADC6D6, 0x4AA5EF>)
            .Other([](TDControl& c) {
                // The personal tab starts pressed. Tags 0 and 1 tell the personal and hero tabs
                // apart.
                Set(AsButton(c), TDButtonFields::StayDown, true);
                c.Tag = 0;
            }),
        TRow("DHeroRankTab", "TDButton", "DRank", "英雄榜")
            .Box(78, 58, 60, 26)
            .Caption("英雄榜")
            .Preset(&CommonTab<0xADC6D6, 0x4AA5EF>)
            .Other([](TDControl& c) { c.Tag = 1; }),
        TRow("DRankSort1", "TDWindow", "DRank", "信息").Image(TImageLib::wzl_ui_n, 863).Box(19, 86, 314, 249),
        Title("DRankSort1T_0", "序位[标]", 10, "序位"),
        Title("DRankSort1T_1", "角色名[标]", 80, "角色名"),
        Title("DRankSort1T_2", "行会[标]", 175, "行会"),
        Title("DRankSort1T_3", "数值[标]", 250, "数值"),
        Sample("DRankSort1D_0", "序号", 30, &SampleLabel<0>),
        Sample("DRankSort1D_1", "角色名", 70, &SampleLabel<1>),
        Sample("DRankSort1D_2", "行会", 165, &SampleLabel<2>),
        Sample("DRankSort1D_3", "数值", 270, &SampleLabel<3>),
        Paging("DBNextPage", "下一页", 128, 48, 58),
        Paging("DBLastPage", "上一页", 78, 48, 58),
        Paging("DBStartPage", "首页", 28, 48, 58),
        Paging("DBEndPage", "尾页", 178, 48, 58),
        Paging("DBMyRank", "我的排名", 245, 51, 80),
        TRow("DBRankClose", "TDButton", "DRank", "关闭")
            .Box(306, 24, 25, 25)
            .Preset(&PresetCloseButton)
            .Other([](TDControl& c) { Set(c, TDControlFields::EnaIndex, -1); }),
    };
}

} // namespace

TDRank::TDRank(TDControl* container) : TTableScreen(container, Rows()) {}

void TDRank::AfterBuild(TGuiManager& manager)
{
    // The handlers capture this, and ModelWindow reads manager_. A missing control leaves its
    // handler unset and its painting unchanged.
    manager_ = &manager;
    if (TDControl* list = Control("DRankSort1"))
        list->OnEndDirectPaint = [this](TDControl*, TDXDrawCanvas& canvas) {
            for (const TSampleCell& cell : SampleRows())
                TGuiManager::DrawRecordCaption(canvas, cell.Record, cell.X, cell.Y, WinManager().ScreenRect());
        };
    if (TDControl* preview = Control("DRankUser"))
        preview->OnDirectPaint = [this](TDControl* sender, TDXDrawCanvas& canvas) {
            RankModelDirectPaint(sender, canvas);
        };
    // Kept out of the default record: the record holds the constructor's shift.
    for (const char* title : {"DRankSort1T_0", "DRankSort1T_1", "DRankSort1T_2", "DRankSort1T_3"})
        if (auto* b = dynamic_cast<TDButton*>(Control(title)))
            Set(*b, TDButtonFields::CaptionShift, 0);
}

std::vector<TDRank::TSampleCell> TDRank::SampleRows()
{
    // If any of the list or the four labels is missing, the result is empty and nothing is drawn.
    std::vector<TSampleCell> cells;
    TDControl* list = Control("DRankSort1");
    TDControl* labels[4] = {Control("DRankSort1D_0"), Control("DRankSort1D_1"), Control("DRankSort1D_2"),
                            Control("DRankSort1D_3")};
    if (list == nullptr || labels[0] == nullptr || labels[1] == nullptr || labels[2] == nullptr || labels[3] == nullptr)
        return cells;
    // Only the first label's height is raised to at least 12 and written back. The other columns
    // step down by their own heights.
    const int32_t rowHeight = std::max(12, labels[0]->Height.Get());
    Set(*labels[0], TDControlFields::Height, rowHeight);
    // Sizes come from a layout file: wide arithmetic, and never more rows than fit a screen.
    const int64_t rows = (int64_t(list->Height) - labels[0]->Top - rowHeight) / rowHeight;
    const int64_t count = std::clamp<int64_t>(rows, 0, kMaxSampleRows);
    // The records are reseeded from the labels' current layout on every call, so edits to a label
    // show up at the next paint.
    for (int k = 0; k < 4; ++k)
        TGuiManager::RecordFromControl(*labels[k], sampleRowRecords_[static_cast<size_t>(k)]);
    for (int64_t i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k) {
            TLayoutRecord& r = sampleRowRecords_[static_cast<size_t>(k)];
            // Each pass moves a record down by its own height, so row i sits at the label's top
            // plus (i + 1) heights.
            r.SetTop(static_cast<int32_t>(int64_t(r.Top()) + r.Height()));
            if (k == 0)
                r.SetCaption(std::to_string(i + 2));
            cells.push_back({r, labels[k]->ToScreenX(0), labels[k]->ToScreenY(0)});
        }
    return cells;
}

TDControl* TDRank::ModelWindow() const
{
    // Returns nothing unless the manager is set and the TDUserStateEx screen exists.
    TScreen* equipment = manager_ != nullptr ? manager_->Screen("TDUserStateEx") : nullptr;
    if (equipment == nullptr)
        return nullptr;
    const auto* pages = dynamic_cast<const TDPageControl*>(equipment->Control("UserControl"));
    // Tab 1 of UserControl selects the fashion model window. A missing page control, or any other
    // tab, selects DNoDressUS1.
    const bool fashion = pages != nullptr && pages->TabIndex == 1;
    return equipment->Control(fashion ? "DFNoDressUS1" : "DNoDressUS1");
}

void TDRank::RankModelDirectPaint(TDControl* sender, TDXDrawCanvas& canvas)
{
    TDControl* w = sender;
    if (w == nullptr)
        return;
    w->ResolveImages();
    if (w->Images != nullptr)
        if (TDXTexture* face = w->Images->GetImage(w->FaceIndex))
            canvas.Draw(w->ToScreenX(w->Left + w->OffSetX), w->ToScreenY(w->Top + w->OffSetY), face->GetClientRect(),
                        face, true);
    const TDControl* model = ModelWindow();
    const bool libraryOpen = manager_ != nullptr && manager_->ImageLibraries &&
                             manager_->ImageLibraries(static_cast<int32_t>(TImageLib::Jpk_NewUI1)) != nullptr;
    // Without the Jpk_NewUI1 library, or a model window that is visible, only the face is drawn.
    if (!libraryOpen || model == nullptr || !model->GameVisible)
        return;
    // Two frames: a click raises the Tag (the designer's hook); past the second it starts over.
    // A Tag below 0 from a layout file starts over too.
    int64_t frame = int64_t(model->FaceIndex) + w->Tag;
    // With a model FaceIndex of 100: Tag 0 draws 100, and Tag 1 draws 101, shifted 2 pixels right.
    // Tag 2 gives 102, which exceeds 101, so frame 100 is drawn and the Tag is reset to 0.
    if (w->Tag < 0 || frame > int64_t(model->FaceIndex) + 1) {
        frame = model->FaceIndex;
        w->Tag = 0;
    }
    if (w->Images != nullptr)
        if (TDXTexture* image = w->Images->GetImage(static_cast<int32_t>(frame)))
            canvas.Draw(w->ToScreenX(w->Left + (w->Tag == 1 ? 2 : 0)), w->ToScreenY(w->Top), image->GetClientRect(),
                        image, true);
}

void TDRank::SelectControl(TDControl* control)
{
    TDControl* window = Control("DRank");
    // A control that is neither the window nor one of its direct children leaves both tabs
    // unchanged.
    if (control == nullptr || window == nullptr || (control != window && control->DParent != window))
        return;
    auto* player = dynamic_cast<TDButton*>(Control("DPlayerRankTab"));
    auto* hero = dynamic_cast<TDButton*>(Control("DHeroRankTab"));
    if (player != nullptr)
        Set(*player, TDButtonFields::StayDown, control == player);
    if (hero != nullptr)
        Set(*hero, TDButtonFields::StayDown, control == hero);
}

} // namespace uiforge
