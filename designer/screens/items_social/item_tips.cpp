/*
 * Builds the item-tooltip design screen from a table of rows, then keeps its sections laid out
 * while it is drawn. AfterBuild registers each section's head, its children and its separator line
 * in table order and hooks drags on heads and lines. Each end-of-paint of the window runs
 * Relayout: heads are grouped by the section they are bound to (ItemTipSection), members are
 * pushed down so none sits above its predecessor, the ItemTipGap of each control is recomputed,
 * and the window is resized around the visible controls, whose children are then aligned. The gap
 * annotations it returns are drawn beside the controls. A Ctrl key-down through DesignKey
 * snapshots the groups, so later drags of a head also carry the heads after it in the same group.
 */
#include "designer/screens/items_social/item_tips.h"

#include "common/text_codec.h"
#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/render/hge_types.h"
#include "designer/screens/items_social/items_presets.h"
#include "designer/screens/items_social/published_setting.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/image_source.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace uiforge {

namespace {

// One entry per section: the caption shown for a binding, the head control's name and its
// separator line's name. Entry 0 has empty names and only supplies the caption for "no binding".
struct TSection {
    std::string_view Label; // UTF-8
    std::string_view Head;
    std::string_view Line;
};

// Section k of TGuiItemTip, in build and default stacking order.
constexpr TSection kSectionTable[TDItemTips::kSections] = {
    {"无", "", ""},
    {"物品名", "DItemTipName", "DItemTipLine_Name"},
    {"已绑定", "DItemTipBind", "DItemTipLine_Bind"},
    {"顶部备注", "DItemTipTDesc", "DItemTipLine_1"},
    {"背景框", "DItemTipBg", "DItemTipLine_2"},
    {"星级", "DItemTipStars", "DItemTipLine_3"},
    {"刀魂", "DItemTipBars", "DItemTipLine_4"},
    {"基础属性", "DItemTipBase", "DItemTipLine_5"},
    {"佩戴需求", "DItemTipNeed", "DItemTipLine_6"},
    {"元素属性", "DItemTipElement", "DItemTipLine_7"},
    {"镶嵌宝石", "DItemTipSocket", "DItemTipLine_8"},
    {"自定义属性", "DItemTipDiy_1", "DItemTipLine_9"},
    {"新自定义属性", "DItemTipDiy_2", "DItemTipLine_10"},
    {"限时装备", "DItemTipCountDown", "DItemTipLine_11"},
    {"投保信息", "DItemTipInsure", "DItemTipLine_12"},
    {"物品来源", "DItemTipSource", "DItemTipLine_13"},
    {"底部备注", "DItemTipDesc", "DItemTipLine_14"},
};
// Index of the DItemTipSource entry in kSectionTable; its hidden child labels are skipped by the
// gap and layout passes.
constexpr int kSourceSection = 15;

// Per-control values of the table: the head's section number, the build's gap and the caption
// colours (0 keeps the preset's).
struct TTipExtra {
    std::string_view Name;
    int32_t Tag;
    int32_t Gap;
    uint32_t Color;
};
// Searched by exact name in TipExtras, so any control whose name is missing here (the window,
// DItemTipBg_1) is left untouched by it. Each head's Tag equals its own index in kSectionTable,
// from 1 for DItemTipName to 16 for DItemTipDesc.
constexpr TTipExtra kExtras[] = {
    {"DItemTipName", 1, 4, 0},
    {"DItemTipLine_Name", 0, 0, 0},
    {"DItemTipBind", 2, 4, 0},
    {"DItemTipLine_Bind", 0, 0, 0},
    {"DItemTipTDesc", 3, 7, 0},
    {"DItemTipLine_1", 0, 7, 0},
    {"DItemTipBg", 4, 7, 0},
    {"DItemTipLine_2", 0, 7, 0},
    {"DItemTipStars", 5, 7, 0},
    {"DItemTipLine_3", 0, 7, 0},
    {"DItemTipBars", 6, 7, 0},
    {"DItemTipLine_4", 0, 7, 0},
    {"DItemTipBase", 7, 4, 0xEFB539},
    {"DItemTipBase_1", 0, 4, 0},
    {"DItemTipBase_2", 0, 7, 0},
    {"DItemTipLine_5", 0, 7, 0},
    {"DItemTipNeed", 8, 7, 0},
    {"DItemTipLine_6", 0, 7, 0},
    {"DItemTipElement", 9, 4, 0xEFB539},
    {"DItemTipElement_1", 0, 4, 0},
    {"DItemTipElement_2", 0, 7, 0},
    {"DItemTipLine_7", 0, 7, 0},
    {"DItemTipSocket", 10, 4, 0xEFB539},
    {"DItemTipSocket_1", 0, 2, 0},
    {"DItemTipSocket_2", 0, 2, 0},
    {"DItemTipSocket_3", 0, 2, 0},
    {"DItemTipSocket_4", 0, 2, 0},
    {"DItemTipSocket_5", 0, 2, 0},
    {"DItemTipSocket_6", 0, 2, 0},
    {"DItemTipSocket_7", 0, 2, 0},
    {"DItemTipSocket_8", 0, 2, 0},
    {"DItemTipSocket_9", 0, 2, 0},
    {"DItemTipSocket_10", 0, 7, 0},
    {"DItemTipLine_8", 0, 7, 0},
    {"DItemTipDiy_1", 11, 4, 0},
    {"DItemTipDiy_1_1", 0, 4, 0},
    {"DItemTipDiy_1_2", 0, 4, 0},
    {"DItemTipLine_9", 0, 4, 0},
    {"DItemTipDiy_2", 12, 4, 0},
    {"DItemTipDiy_2_1", 0, 4, 0},
    {"DItemTipDiy_2_2", 0, 4, 0},
    {"DItemTipLine_10", 0, 4, 0},
    {"DItemTipCountDown", 13, 7, 0x00FB00},
    {"DItemTipLine_11", 0, 7, 0},
    {"DItemTipInsure", 14, 4, 0xEFB539},
    {"DItemTipInsure_1", 0, 4, 0xFFFFFF},
    {"DItemTipInsure_2", 0, 7, 0xFFFFFF},
    {"DItemTipLine_12", 0, 7, 0},
    {"DItemTipSource", 15, 4, 0xEFB539},
    {"DItemTipSource_1", 0, 4, 0x00FFFF},
    {"DItemTipSource_2", 0, 4, 0x00FFFF},
    {"DItemTipSource_3", 0, 4, 0x00FFFF},
    {"DItemTipSource_4", 0, 7, 0x00FFFF},
    {"DItemTipLine_13", 0, 7, 0},
    {"DItemTipDesc", 16, 7, 0},
    {"DItemTipLine_14", 0, 0, 0},
};

// Linear scan with the first match winning. Tag and colours are only overwritten when the entry
// holds a non-zero value, while ItemTipGap is written for every matching name, so a Gap of 0
// resets it.
void TipExtras(TDControl& c)
{
    // A name that appears nowhere in kExtras leaves the control unchanged.
    for (const TTipExtra& e : kExtras)
        if (e.Name == c.Name) {
            if (e.Tag != 0)
                c.Tag = e.Tag;
            Set(c, TDControlFields::ItemTipGap, e.Gap);
            if (e.Color != 0)
                SetColours(c, e.Color);
            return;
        }
}

// Shared by every head: white caption text, shown and left-justified, with no caption shift.
void PresetHead(TDControl& c)
{
    TDButton& b = AsButton(c);
    SetColours(b, 0xFFFFFF);
    Set(b, TDButtonFields::ShowCaption, true);
    Set(b, TDButtonFields::CapAlignment, TAlignment::taLeftJustify);
    Set(b, TDButtonFields::CaptionShift, 0);
}

// A separator draws one image index for all three states, stretched over its bounds.
// AdaptiveWidthFlag lets Relayout stretch it to the window's inner width and keeps it out of the
// width measurement.
void PresetLine(TDControl& c)
{
    TDButton& b = AsButton(c);
    b.SetImageLib(TImageLib::Jpk_NewopUI);
    Set(b, TDControlFields::FaceIndex, 46);
    Set(b, TDControlFields::MoveIndex, 46);
    Set(b, TDControlFields::DownIndex, 46);
    SetColours(b, 0xFFFFFF);
    Set(b, TDControlFields::OverSpread, true);
    Set(b, TDButtonFields::AdaptiveWidthFlag, true);
    Set(b, TDButtonFields::CaptionShift, 0);
}

// GameVisible false makes Shown() false, so Relayout leaves this line out of its work list until
// the designer turns it on.
void PresetHiddenLine(TDControl& c)
{
    PresetLine(c);
    Set(c, TDControlFields::GameVisible, false);
    c.SetVisible(false);
}

// Sample rows inside a head look like heads: caption shown, left-justified, white.
void PresetSampleLine(TDControl& c)
{
    PresetHead(c);
}

void PresetSampleLabel(TDControl& c)
{
    (void)c; // position and caption stand in the row; colours in the extras
}

// Used for the background box and the socket gems; their image indices are set on the row itself.
void PresetPicture(TDControl& c)
{
    TDButton& b = AsButton(c);
    b.SetImageLib(TImageLib::Jpk_NewopUI);
    SetColours(b, 0xFFFFFF);
    Set(b, TDButtonFields::CaptionShift, 0);
}

// Tag packs the left inset in its low byte and the top inset in bits 16 to 23, while OffSetX and
// OffSetY serve as the right and bottom insets. Relayout reads all four through SignedByte, so
// this gives iL = 12, iT = 12, iR = 16, iB = 6.
void WindowSettings(TDControl& c)
{
    Set(c, TDControlFields::SliceL, 7);
    Set(c, TDControlFields::SliceR, 7);
    Set(c, TDControlFields::SliceT, 7);
    Set(c, TDControlFields::SliceB, 7);
    SetPublished(c, "HaveBGColor", 1);
    Set(c, TDControlFields::DFBackColor, 0x000000);
    SetPublished(c, "BackAlpha", 180);
    c.Tag = 0x000C000C;
    Set(c, TDControlFields::OffSetX, 16);
    Set(c, TDControlFields::OffSetY, 6);
    Set(c, TDControlFields::Floating, true);
}

// Every row built here gets TipExtras as its Other hook. Callers that assign Other afterwards (the
// window and the info label) replace it, so those rows get no extras.
TScreenRow Row(std::string_view name, std::string_view cls, std::string_view parent, std::string_view show, int32_t l,
               int32_t t, int32_t w, int32_t h, std::string_view caption, TPreset preset)
{
    return TRow(name, cls, parent, show).Box(l, t, w, h).Caption(caption).Preset(preset).Other(&TipExtras);
}

// Heads sit at x = 12 in the window, 172 wide, 12 high unless a height is passed.
TScreenRow Head(std::string_view name, std::string_view show, int32_t t, std::string_view caption, int32_t h = 12)
{
    return Row(name, "TDButton", "DItemTipDlg", show, 12, t, 172, h, caption, &PresetHead);
}
// Separators are 3 high and span the same column as the heads.
TScreenRow Line(std::string_view name, std::string_view show, int32_t t, bool hidden)
{
    return Row(name, "TDButton", "DItemTipDlg", show, 12, t, 172, 3, "", hidden ? &PresetHiddenLine : &PresetLine);
}
// 12x12 marker placed at x = 0 inside its parent head, t pixels below the head's top.
TScreenRow SampleLine(std::string_view name, std::string_view parent, std::string_view show, int32_t t)
{
    return Row(name, "TDButton", parent, show, 0, t, 12, 12, "控制位置", &PresetSampleLine);
}
TScreenRow SampleLabel(std::string_view name, std::string_view parent, std::string_view show, int32_t t,
                       std::string_view caption)
{
    return Row(name, "TDLabel", parent, show, 0, t, 90, 12, caption, &PresetSampleLabel);
}

// Rows are listed top to bottom with strictly increasing tops, from 12 down to 799. That runs past
// the window's 380 height, which Relayout later rewrites from the content. The build order here is
// the same as kSectionTable.
std::vector<TScreenRow> ItemTipsRows()
{
    std::vector<TScreenRow> rows;
    // The window row has no preset, and WindowSettings replaces TipExtras as its Other hook.
    TScreenRow window = Row("DItemTipDlg", "TDWindowSlice", "", "装备悬浮框", 10, 10, 200, 380, "", nullptr);
    window.SetImage = true;
    window.ImageLib = TImageLib::Jpk_NewopUI;
    window.Face = 2000;
    window.Other = &WindowSettings;
    rows.push_back(window);
    TScreenRow name = Head("DItemTipName", "物品名", 12, "物品名", 20);
    // Replaces Head's preset with one that also sets the 12b font for the item name.
    name.Preset = [](TDControl& c) {
        PresetHead(c);
        Set(AsButton(c), TDButtonFields::FontType, TFontType::ftSize12b);
    };
    rows.push_back(name);
    rows.push_back(Line("DItemTipLine_Name", "物品名-横断条", 27, true));
    rows.push_back(Head("DItemTipBind", "已绑定", 36, "已绑定"));
    rows.push_back(Line("DItemTipLine_Bind", "已绑定-横断条", 43, true));
    rows.push_back(Head("DItemTipTDesc", "顶部备注", 52, "顶部备注-控制位置"));
    rows.push_back(Line("DItemTipLine_1", "顶部备注-横断条", 71, false));
    TScreenRow bg = Row("DItemTipBg", "TDButton", "DItemTipDlg", "背景框", 12, 81, 42, 42, "", &PresetPicture);
    bg.SetImage = true;
    bg.ImageLib = TImageLib::Jpk_NewopUI;
    bg.Face = bg.Move = bg.Down = 47;
    rows.push_back(bg);
    // Child of the background box, not of the window. AfterBuild keeps it out of the section
    // members, and Relayout positions it relative to DItemTipBg.
    TScreenRow info = Row("DItemTipBg_1", "TDLabel", "DItemTipBg", "信息", 59, 17, 12, 12, "重量等信息-控制X", nullptr);
    info.Other = [](TDControl& c) { SetColours(c, 0xFFFFFF); };
    rows.push_back(info);
    rows.push_back(Line("DItemTipLine_2", "背景框-横断条", 130, false));
    TScreenRow stars = Head("DItemTipStars", "星级", 140, "星级-控制位置");
    stars.SetImage = true;
    stars.ImageLib = TImageLib::Jpk_NewopUI;
    stars.Face = 530;
    rows.push_back(stars);
    rows.push_back(Line("DItemTipLine_3", "星级-横断条", 159, false));
    rows.push_back(Head("DItemTipBars", "刀魂", 169, "刀魂-控制位置"));
    rows.push_back(Line("DItemTipLine_4", "刀魂-横断条", 188, false));
    rows.push_back(Head("DItemTipBase", "基础属性", 198, "[基础属性]："));
    rows.push_back(SampleLine("DItemTipBase_1", "DItemTipBase", "属性-1", 16));
    rows.push_back(SampleLine("DItemTipBase_2", "DItemTipBase", "属性-2", 32));
    rows.push_back(Line("DItemTipLine_5", "基础属性-横断条", 236, true));
    rows.push_back(Head("DItemTipNeed", "佩戴需求", 246, "佩戴需求-控制位置"));
    rows.push_back(Line("DItemTipLine_6", "佩戴需求-横断条", 252, true));
    rows.push_back(Head("DItemTipElement", "元素属性", 262, "[元素属性]："));
    rows.push_back(SampleLine("DItemTipElement_1", "DItemTipElement", "属性-1", 16));
    rows.push_back(SampleLine("DItemTipElement_2", "DItemTipElement", "属性-2", 32));
    rows.push_back(Line("DItemTipLine_7", "元素属性-横断条", 313, false));
    rows.push_back(Head("DItemTipSocket", "镶嵌宝石", 323, "[镶嵌宝石]："));
    // Control name and tree label for each of the ten gem slots.
    static constexpr std::string_view kSockets[10][2] = {
        {"DItemTipSocket_1", "宝石-1"},  {"DItemTipSocket_2", "宝石-2"}, {"DItemTipSocket_3", "宝石-3"},
        {"DItemTipSocket_4", "宝石-4"},  {"DItemTipSocket_5", "宝石-5"}, {"DItemTipSocket_6", "宝石-6"},
        {"DItemTipSocket_7", "宝石-7"},  {"DItemTipSocket_8", "宝石-8"}, {"DItemTipSocket_9", "宝石-9"},
        {"DItemTipSocket_10", "宝石-10"}};
    // Gems stack inside the socket head at tops 16, 32, … 160, each 15x14.
    for (int i = 1; i <= 10; ++i) {
        TScreenRow gem = Row(kSockets[i - 1][0], "TDButton", "DItemTipSocket", kSockets[i - 1][1], 0, 16 * i, 15, 14,
                             "", &PresetPicture);
        gem.SetImage = true;
        gem.ImageLib = TImageLib::Jpk_NewopUI;
        gem.Face = gem.Move = gem.Down = 300;
        rows.push_back(gem);
    }
    rows.push_back(Line("DItemTipLine_8", "镶嵌宝石-横断条", 504, false));
    rows.push_back(Head("DItemTipDiy_1", "自定义属性", 514, "自定义属性-控制位置"));
    rows.push_back(SampleLine("DItemTipDiy_1_1", "DItemTipDiy_1", "属性-1", 16));
    rows.push_back(SampleLine("DItemTipDiy_1_2", "DItemTipDiy_1", "属性-2", 32));
    rows.push_back(Line("DItemTipLine_9", "自定义属性-横断条", 552, true));
    rows.push_back(Head("DItemTipDiy_2", "新自定义属性", 562, "新自定义属性-控制位置"));
    rows.push_back(SampleLine("DItemTipDiy_2_1", "DItemTipDiy_2", "属性-1", 16));
    rows.push_back(SampleLine("DItemTipDiy_2_2", "DItemTipDiy_2", "属性-2", 32));
    rows.push_back(Line("DItemTipLine_10", "新自定义属性-横断条", 600, true));
    rows.push_back(Head("DItemTipCountDown", "限时装备", 610, "限时装备："));
    rows.push_back(Line("DItemTipLine_11", "限时装备-横断条", 629, false));
    rows.push_back(Head("DItemTipInsure", "投保信息", 639, "[投保信息]："));
    rows.push_back(SampleLabel("DItemTipInsure_1", "DItemTipInsure", "投保状态", 16, "投保状态："));
    rows.push_back(SampleLabel("DItemTipInsure_2", "DItemTipInsure", "投保单价", 32, "投保单价："));
    rows.push_back(Line("DItemTipLine_12", "投保信息-横断条", 690, false));
    rows.push_back(Head("DItemTipSource", "物品来源", 700, "[物品来源]："));
    rows.push_back(SampleLabel("DItemTipSource_1", "DItemTipSource", "地图", 16, "地图："));
    rows.push_back(SampleLabel("DItemTipSource_2", "DItemTipSource", "出处", 32, "出处："));
    rows.push_back(SampleLabel("DItemTipSource_3", "DItemTipSource", "角色", 48, "角色："));
    rows.push_back(SampleLabel("DItemTipSource_4", "DItemTipSource", "时间", 64, "时间："));
    rows.push_back(Line("DItemTipLine_13", "物品来源-横断条", 770, true));
    rows.push_back(Head("DItemTipDesc", "底部备注", 780, "底部备注-控制位置"));
    rows.push_back(Line("DItemTipLine_14", "底部备注-横断条", 799, true));
    return rows;
}

// Geometry in surface coordinates, computed wide so that values from a layout file cannot
// overflow; stores wrap as the toolkit's own arithmetic does.
int64_t SLeft(const TDControl* u)
{
    // Surface position is the parent's origin from ToScreenX(0) plus this control's own Left.
    return int64_t(u->ToScreenX(0)) + u->Left;
}
int64_t STop(const TDControl* u)
{
    return int64_t(u->ToScreenY(0)) + u->Top;
}
int64_t SRight(const TDControl* u)
{
    return SLeft(u) + u->Width;
}
int64_t SBottom(const TDControl* u)
{
    return STop(u) + u->Height;
}
// Keeps the low 32 bits as two's complement, so 2^31 becomes INT32_MIN instead of being clamped.
int32_t Wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}
// Converts a surface y back into a Top relative to the parent.
void MoveSurfaceTop(TDControl* u, int64_t y)
{
    Set(*u, TDControlFields::Top, Wrap(y - u->ToScreenY(0)));
}
bool Shown(const TDControl* u)
{
    // Uses GameVisible rather than Visible; this is the flag hidden separators start with set to
    // false.
    return u->GameVisible;
}
// The section a control is bound to. Any value at or above kSections counts as 0, meaning unbound.
int GroupOf(const TDControl* u)
{
    const int g = static_cast<int>(u->ItemTipSection.Get());
    return g >= TDItemTips::kSections ? 0 : g;
}
// Orders controls top to bottom, and left to right for equal tops.
bool ComparePosition(const TDControl* a, const TDControl* b)
{
    const int64_t ta = STop(a), tb = STop(b);
    if (ta != tb)
        return ta < tb;
    return SLeft(a) < SLeft(b);
}
bool AdaptiveWidth(const TDControl* u)
{
    const auto* b = dynamic_cast<const TDButton*>(u);
    return b != nullptr && b->AdaptiveWidthFlag;
}
// Sign-extends the low byte: 0x0C gives 12 and 0xF0 gives -16.
int32_t SignedByte(int32_t v)
{
    return static_cast<int8_t>(static_cast<uint8_t>(v & 0xFF));
}

} // namespace

TDItemTips::TDItemTips(TDControl* container) : TTableScreen(container, ItemTipsRows()) {}

// Values outside 1 to kSections-1 fall back to entry 0's caption.
std::string_view TDItemTips::SectionCaption(int value)
{
    if (value < 1 || value >= kSections)
        return kSectionTable[0].Label;
    return kSectionTable[value].Label;
}

// Must run before Relayout or any drag: window_, bg_ and bgInfo_ stay null until here, and
// Relayout returns nothing while they are null.
void TDItemTips::AfterBuild(TGuiManager& manager)
{
    // Captures the manager by reference, so the manager has to outlive this screen. A manager
    // without InputShift reads as "Ctrl not held".
    CtrlHeld = [&manager] { return manager.InputShift && (manager.InputShift() & ssCtrl) != 0; };
    window_ = Control("DItemTipDlg");
    bg_ = Control("DItemTipBg");
    bgInfo_ = Control("DItemTipBg_1");
    source_ = Control(kSectionTable[kSourceSection].Head);
    // For each section k, members run head, then the head's children except bgInfo_, then the
    // line. Later code relies on front() being the head and back() being the line. AllControls
    // gets the same controls in the same order.
    for (int k = 1; k < kSections; ++k) {
        TDControl* head = Control(kSectionTable[k].Head);
        TDControl* line = Control(kSectionTable[k].Line);
        // A missing head or line means the row table and kSectionTable disagree, and the layout
        // code indexes these lists without further checks.
        if (head == nullptr || line == nullptr)
            throw std::logic_error("item tooltip: section " + std::to_string(k) + " was not built");
        SectionHeads.push_back(head);
        AllControls.push_back(head);
        SectionMembers[k].push_back(head);
        for (TDControl* child : head->Children)
            if (child != bgInfo_) {
                AllControls.push_back(child);
                SectionMembers[k].push_back(child);
            }
        AllControls.push_back(line);
        SectionMembers[k].push_back(line);
    }
    const auto move = [this](TDControl* s, int32_t& x, int32_t& y, int32_t& sx, int32_t& sy) {
        SectionGUIMove(s, x, y, sx, sy);
    };
    // Only the head and the line of each section react to drags; both are built as TDButton, which
    // AsButton needs.
    for (int k = 1; k < kSections; ++k)
        for (TDControl* c : {SectionMembers[k].front(), SectionMembers[k].back()})
            AsButton(*c).OnGUIMove = move;
    // Relayout therefore runs once per window paint, and its annotations are drawn after the
    // window's own content.
    window_->OnEndDirectPaint = [this](TDControl* s, TDXDrawCanvas& canvas) { DItemTipDlgDirectPaint(s, canvas); };
    bg_->OnDirectPaint = [this](TDControl* s, TDXDrawCanvas& canvas) { BackgroundDirectPaint(s, canvas); };
}

// Section k maps to SectionHeads[k-1]. The size check returns null if AfterBuild threw before
// filling every section.
TDControl* TDItemTips::HeadOfSection(int section) const
{
    if (section < 1 || section >= kSections || static_cast<size_t>(section) > SectionHeads.size())
        return nullptr;
    return SectionHeads[static_cast<size_t>(section - 1)];
}

// Returns 0 for any control that is not a head, lines included.
int TDItemTips::SectionOfHead(const TDControl* head) const
{
    for (size_t i = 0; i < SectionHeads.size(); ++i)
        if (SectionHeads[i] == head)
            return static_cast<int>(i) + 1;
    return 0;
}

TDControl* TDItemTips::LineOfHead(const TDControl* head) const
{
    const int k = SectionOfHead(head);
    return k == 0 || SectionMembers[k].empty() ? nullptr : SectionMembers[k].back();
}

const std::vector<TDControl*>* TDItemTips::MembersOfHead(const TDControl* head) const
{
    const int k = SectionOfHead(head);
    return k == 0 ? nullptr : &SectionMembers[k];
}

// Order matters here. Clamping comes first so the gaps measure the corrected positions. Member
// gaps come next, and they set each line's gap to 0 before ComputeTrailingGaps writes the space
// left before the next head.
void TDItemTips::RegroupSections()
{
    // BoundGroups[g] collects the heads bound to section g; group 0 holds the unbound heads.
    for (auto& group : BoundGroups)
        group.clear();
    for (int k = 1; k < kSections; ++k) {
        const std::vector<TDControl*>& members = SectionMembers[k];
        if (members.empty())
            continue;
        const int g = GroupOf(members.front());
        BoundGroups[g].push_back(members.front());
        ClampSectionOrder(members, g);
        ComputeMemberGaps(members, k == kSourceSection);
    }
    // Stable: heads at the same place keep their section order from frame to frame.
    for (auto& group : BoundGroups) {
        std::stable_sort(group.begin(), group.end(), ComparePosition);
        ComputeTrailingGaps(group);
    }
}

// The head may not sit above the head it is bound to, and no member may sit above the one before
// it. For example, a head at surface top 190 bound to a head at 200 is moved to 200. Equal tops
// are also reset to the predecessor's top, which leaves them unchanged. Group 0 has no bound head,
// so only the member order is enforced there.
void TDItemTips::ClampSectionOrder(const std::vector<TDControl*>& members, int group)
{
    if (TDControl* bound = HeadOfSection(group); bound != nullptr && STop(members[0]) <= STop(bound))
        MoveSurfaceTop(members[0], STop(bound));
    for (size_t i = 1; i < members.size(); ++i)
        if (STop(members[i]) <= STop(members[i - 1]))
            MoveSurfaceTop(members[i], STop(members[i - 1]));
}

// Each member's gap is the distance from its bottom to the next member's top. For example, a head
// at surface top 198 with height 12 and a sample at 214 gives the head a gap of 4. The last
// member, the line, gets 0 here.
void TDItemTips::ComputeMemberGaps(const std::vector<TDControl*>& members, bool source)
{
    const size_t n = members.size();
    for (size_t i = 0; i < n; ++i) {
        TDControl* u = members[i];
        if (i == n - 1) {
            Set(*u, TDControlFields::ItemTipGap, 0);
            continue;
        }
        TDControl* next = nullptr;
        // In the source section, hidden labels get gap 0 and a do-nothing OnDirectPaint so they
        // draw nothing. Shown labels get their painter cleared and measure their gap to the next
        // shown member.
        if (source) {
            if (!Shown(u)) {
                if (!u->OnDirectPaint)
                    u->OnDirectPaint = [](TDControl*, TDXDrawCanvas&) {};
                Set(*u, TDControlFields::ItemTipGap, 0);
                continue;
            }
            u->OnDirectPaint = nullptr;
            for (size_t j = i + 1; j < n && next == nullptr; ++j)
                if (Shown(members[j]))
                    next = members[j];
            if (next == nullptr) {
                Set(*u, TDControlFields::ItemTipGap, 0);
                continue;
            }
        } else {
            next = members[i + 1];
        }
        // A hidden line after this member leaves it with gap 0.
        if (i == n - 2 && !Shown(next)) {
            Set(*u, TDControlFields::ItemTipGap, 0);
            continue;
        }
        Set(*u, TDControlFields::ItemTipGap, Wrap(STop(next) - SBottom(u)));
        // The info label inside the box gets the box's own gap minus the space below the label
        // when the box is hidden. For example, gap 7, box height 42, label top 15 and height 12
        // give 7+42-15-12 = 22; a shown box gives the label 0.
        if (u == bg_ && bgInfo_ != nullptr) {
            if (Shown(bg_))
                Set(*bgInfo_, TDControlFields::ItemTipGap, 0);
            else
                Set(*bgInfo_, TDControlFields::ItemTipGap,
                    Wrap(int64_t(bg_->ItemTipGap) + bg_->Height - bgInfo_->Top - int64_t(bgInfo_->Height)));
        }
    }
}

// For neighbouring heads in one bound group, the space from this head's bottom to the next head's
// top is reduced by every member's gap and height, except the head's height and the line's gap.
// What remains is written as the line's gap. Example: 52 space, head gap 4, two 12-high samples
// with gaps 4 and 7, shown 3-high line: 52-4-16-19-3 = 10. The last head in a group keeps the gaps
// from ComputeMemberGaps.
void TDItemTips::ComputeTrailingGaps(const std::vector<TDControl*>& group)
{
    for (size_t i = 0; i + 1 < group.size(); ++i) {
        TDControl* head = group[i];
        TDControl* next = group[i + 1];
        const std::vector<TDControl*>* members = MembersOfHead(head);
        if (members == nullptr || members->size() < 2)
            continue;
        const bool source = head == source_;
        int64_t rest = STop(next) - SBottom(head);
        TDControl* keep = nullptr;
        const size_t n = members->size();
        for (size_t j = 0; j < n; ++j) {
            TDControl* u = (*members)[j];
            if (j == 0) {
                rest -= u->ItemTipGap;
                if (source)
                    keep = source_;
            } else if (j == n - 1) {
                TDControl* target = nullptr;
                if (Shown(u)) {
                    rest -= u->Height;
                    target = u;
                } else {
                    // With the line hidden, the remainder goes to the member before it. In the
                    // source section that falls back to the last shown label, or the head if none
                    // is shown.
                    target = (*members)[j - 1];
                    if (source && !Shown(target))
                        target = keep;
                }
                if (target == nullptr)
                    continue;
                int64_t gap = rest;
                // When the next head is a hidden background box, the info label's Top inside it is
                // added to the gap.
                if (next == bg_ && bg_ != nullptr && !Shown(bg_) && bgInfo_ != nullptr)
                    gap += bgInfo_->Top;
                Set(*target, TDControlFields::ItemTipGap, Wrap(gap));
            } else if (!(source && !Shown(u))) {
                rest -= int64_t(u->ItemTipGap) + u->Height;
                if (source)
                    keep = u;
            }
        }
    }
}

// Besides laying out, this returns one annotation per laid-out control except the last one in the
// work list.
std::vector<TDItemTips::TAnnotation> TDItemTips::Relayout()
{
    std::vector<TAnnotation> notes;
    if (window_ == nullptr || bg_ == nullptr || bgInfo_ == nullptr)
        return notes;
    TDControl* w = window_;
    TDControl* bg = bg_;
    TDControl* lb = bgInfo_;
    RegroupSections();

    // SectionMembers[0] is reused as the work list. It holds shown lines, plus every other
    // registered control except hidden children of the source head.
    std::vector<TDControl*>& work = SectionMembers[0];
    work.clear();
    for (TDControl* u : AllControls) {
        if (u->Name.find("DItemTipLine_") != std::string::npos) {
            if (Shown(u))
                work.push_back(u);
        } else if (!(u->DParent == source_ && !Shown(u))) {
            work.push_back(u);
        }
    }

    const int32_t iL = SignedByte(w->Tag), iT = SignedByte(w->Tag >> 16);
    const int32_t iR = SignedByte(w->OffSetX), iB = SignedByte(w->OffSetY);
    // minTop, maxRight and maxBottom are the content's extents in surface coordinates; the
    // window's size is derived from them below.
    int64_t minTop = INT32_MAX, maxRight = 0, maxBottom = 0;
    const int64_t innerLeft = SLeft(w) + iL;
    for (TDControl* u : work) {
        if (u == bg) {
            // The info label is forced to 12 high. It is centred vertically in a shown box (box
            // height 42 gives top 15), or clamped inside the box's height when the box is hidden.
            Set(*lb, TDControlFields::Height, 12);
            if (Shown(bg)) {
                Set(*lb, TDControlFields::Top, (bg->Height - 12) / 2);
            } else {
                if (lb->Top < 0)
                    Set(*lb, TDControlFields::Top, 0);
                if (int64_t(lb->Top) + lb->Height > bg->Height)
                    Set(*lb, TDControlFields::Top, Wrap(int64_t(bg->Height) - lb->Height));
            }
            // A label with negative Left hangs out to the left of the box, so the label itself is
            // kept right of the inner left edge. Otherwise the box is.
            if (lb->Left < 0) {
                if (SLeft(lb) < innerLeft)
                    Set(*lb, TDControlFields::Left, Wrap(innerLeft - lb->ToScreenX(0)));
            } else if (SLeft(bg) < innerLeft) {
                Set(*bg, TDControlFields::Left, Wrap(innerLeft - bg->ToScreenX(0)));
            }
            maxRight = std::max({maxRight, SRight(bg), SRight(lb)});
        } else {
            if (SLeft(u) < innerLeft)
                Set(*u, TDControlFields::Left, Wrap(innerLeft - u->ToScreenX(0)));
            // Adaptive-width controls are stretched to the window below, so they must not widen
            // it.
            if (!AdaptiveWidth(u))
                maxRight = std::max(maxRight, SLeft(u) + u->Width);
        }
        minTop = std::min(minTop, STop(u));
        maxBottom = std::max(maxBottom, SBottom(u));
    }

    // Vertical shift that puts the topmost control iT below the window top. For example, window
    // top 10, iT 12 and minTop 30 give dy = -8.
    const int32_t dy = Wrap(STop(w) + iT - minTop);
    Set(*w, TDControlFields::Width, Wrap(maxRight - SLeft(w) + iR));
    Set(*w, TDControlFields::Height, Wrap(maxBottom - STop(w) + iB));

    // Only the window's direct children are positioned here. Hidden children are skipped, except
    // the background box, whose label may still be showing.
    for (TDControl* u : w->Children) {
        if (!Shown(u) && u != bg)
            continue;
        auto* b = dynamic_cast<TDButton*>(u);
        // Stretched across the inner width: 200 wide with insets 12 and 16 gives Left 12 and Width
        // 172.
        if (b != nullptr && b->AdaptiveWidthFlag) {
            Set(*u, TDControlFields::Left, iL);
            Set(*u, TDControlFields::Width, Wrap(int64_t(w->Width) - iL - iR));
        } else if (b != nullptr) {
            const bool isBg = u == bg;
            switch (b->ItemTipAlignment) {
            case TAlignmentEX::UINo: break;
            case TAlignmentEX::UILeft:
                // For the box with its label hanging out to the left, the box moves right by that
                // overhang so the label lands on the left inset.
                Set(*u, TDControlFields::Left, isBg && lb->Left < 0 ? Wrap(int64_t(iL) - lb->Left) : iL);
                break;
            case TAlignmentEX::UIRight:
                // When the label sticks out past the box's right edge, the label's right edge is
                // aligned to the right inset instead of the box's.
                if (isBg && int64_t(lb->Left) + lb->Width > bg->Width)
                    Set(*u, TDControlFields::Left, Wrap(int64_t(w->Width) - (int64_t(lb->Left) + lb->Width) - iR));
                else
                    Set(*u, TDControlFields::Left, Wrap(int64_t(w->Width) - u->Width - iR));
                break;
            case TAlignmentEX::UICenter:
                if (isBg) {
                    // The box is centred by the combined span of box and label, then shifted back
                    // by any left overhang of the label.
                    const int64_t span = std::max(SRight(bg), SRight(lb)) - std::min(SLeft(bg), SLeft(lb));
                    int64_t left = (int64_t(w->Width) - span - iL - iR) / 2 + iL;
                    if (lb->Left < 0)
                        left -= lb->Left;
                    Set(*u, TDControlFields::Left, Wrap(left));
                } else {
                    Set(*u, TDControlFields::Left, Wrap((int64_t(w->Width) - u->Width - iL - iR) / 2 + iL));
                }
                break;
            }
        }
        // Non-button children are not aligned, but every child still gets the vertical shift.
        Set(*u, TDControlFields::Top, Wrap(int64_t(u->Top) + dy));
    }

    for (size_t i = 0; i + 1 < work.size(); ++i) {
        TDControl* u = work[i];
        // A hidden box is annotated at its info label, which is what remains visible.
        TDControl* a = u == bg && !Shown(bg) ? lb : u;
        TAnnotation note;
        // Notes sit one window width to the right of the control's left edge, which places them
        // outside the window.
        note.X = Wrap(SLeft(a) + w->Width);
        note.Y = Wrap(STop(a));
        note.Control = a;
        char number[16];
        // 16 bytes hold any int32, since "-2147483648" is 11 characters plus the terminator.
        std::snprintf(number, sizeof number, "%d", a->ItemTipGap.Get());
        const int g = GroupOf(a);
        if (g == 0) {
            note.Text = std::string("间隔: ") + number;
            note.Color = 0xFFFFFF;
        } else {
            // Bound controls also show the caption of the section they are bound to, in a
            // different colour from unbound ones.
            note.Text = std::string("间隔: ") + number + " 绑定: " + std::string(SectionCaption(g));
            note.Color = 0x0000FF;
        }
        notes.push_back(std::move(note));
    }
    return notes;
}

void TDItemTips::DItemTipDlgDirectPaint(TDControl* /*sender*/, TDXDrawCanvas& canvas)
{
    // The text is built as UTF-8, so it goes through GBK to UTF-16 for the canvas.
    for (const TAnnotation& note : Relayout())
        canvas.ColorTextOut(note.X, note.Y, note.Color, GbkToU16(common::Utf8ToGbk(note.Text)));
}

// Draws the background box itself only while it is shown. The image index is chosen in priority
// order: disabled, pressed or held down, hovered, then the normal face. The draw mode is
// nine-slice if any slice margin is set, otherwise stretched, zoomed, or drawn plain.
void TDItemTips::BackgroundDirectPaint(TDControl* /*sender*/, TDXDrawCanvas& canvas)
{
    auto* bg = dynamic_cast<TDButton*>(bg_);
    if (bg == nullptr)
        return;
    bg->ResolveImages();
    if (bg->Images != nullptr && Shown(bg)) {
        int32_t index = bg->FaceIndex;
        if (!bg->Enabled)
            index = bg->EnaIndex;
        else if (bg->Pressed || bg->StayDown)
            index = bg->DownIndex;
        else if (!bg->IsMouseOut)
            index = bg->MoveIndex;
        if (TDXTexture* image = bg->Images->GetImage(index)) {
            const int32_t x = bg->ToScreenX(Wrap(int64_t(bg->Left) + bg->OffSetX));
            const int32_t y = bg->ToScreenY(Wrap(int64_t(bg->Top) + bg->OffSetY));
            const int32_t blend = bg->BoGrey ? BLEND_GREY : BLEND_TRANSPARENT;
            const TRect whole = image->GetClientRect();
            const TRect dest {x, y, Wrap(int64_t(x) + bg->Width), Wrap(int64_t(y) + bg->Height)};
            TDXTexture* surface = canvas.Texture();
            if (bg->SliceL != 0 || bg->SliceR != 0 || bg->SliceT != 0 || bg->SliceB != 0)
                bg->DrawSlice9(canvas, x, y, blend, image);
            else if (bg->OverSpread)
                surface->StretchDrawClipWithMode(dest, whole, image, blend, bg->ClipRect);
            else if (bg->Scale != 1.0)
                surface->ZoomDrawClipWithMode(dest, image, bg->Scale, blend, bg->ClipRect);
            else
                surface->DrawClipWithMode(x, y, whole, image, blend, bg->ClipRect);
        }
    }
    // In design mode a hidden box still gets a selection-coloured frame, so it can be found and
    // picked.
    if (bg->InDesignMode() && !Shown(bg)) {
        const TRect r = bg->SurfaceRect();
        canvas.FrameRect(r.Left, r.Top, r.Right, r.Bottom, bg->Manager()->SelectedFrameColor());
    }
}

// Moves the dragged head or line by the pointer's movement since the last spot. It is kept from
// going above the head it is bound to, and y is corrected so the grab point stays under the
// pointer. A head also carries its line along, and with Ctrl held, the later heads of its group.
// The spot is then updated so the next event's movement is incremental.
void TDItemTips::SectionGUIMove(TDControl* sender, int32_t& x, int32_t& y, int32_t& spotX, int32_t& spotY)
{
    const int32_t dx = Wrap(int64_t(x) - spotX);
    sender->SetLeft(Wrap(int64_t(sender->Left) + dx));
    sender->SetTop(Wrap(int64_t(sender->Top) + (int64_t(y) - spotY)));
    // Tops are compared relative to the parent, which works because heads and their bound heads
    // are all children of the window.
    if (TDControl* bound = HeadOfSection(GroupOf(sender)); bound != nullptr && bound->Top > sender->Top) {
        y = Wrap(int64_t(y) + (int64_t(bound->Top) - sender->Top));
        sender->SetTop(bound->Top);
    }
    const int32_t dy = Wrap(int64_t(y) - spotY);
    // A line has no line of its own (SectionOfHead gives 0), so dragging a line moves only the
    // line.
    if (TDControl* line = LineOfHead(sender)) {
        line->SetLeft(Wrap(int64_t(line->Left) + dx));
        line->SetTop(Wrap(int64_t(line->Top) + dy));
    }
    MoveLaterSections(sender, dx, dy);
    spotX = x;
    spotY = y;
}

// Only a Ctrl press with no other modifier starts the group snapshot, and only a key release with
// no modifiers ends it. Nothing happens while the window is hidden or not yet built.
void TDItemTips::DesignKey(bool down, uint16_t /*key*/, TShiftState shift)
{
    if (window_ == nullptr || !window_->Visible)
        return;
    const TShiftState modifiers = shift & (ssShift | ssAlt | ssCtrl);
    if (down && modifiers == ssCtrl)
        BeginSectionDrag();
    else if (!down && modifiers == 0)
        EndSectionDrag();
}

// Snapshots each bound group in position order once per Ctrl press. The flag keeps key repeats
// from re-sorting the groups while heads are being dragged.
void TDItemTips::BeginSectionDrag()
{
    if (DragGroupsGathered)
        return;
    for (auto& group : DragGroups)
        group.clear();
    for (TDControl* head : SectionHeads)
        DragGroups[GroupOf(head)].push_back(head);
    for (auto& group : DragGroups)
        std::stable_sort(group.begin(), group.end(), ComparePosition);
    DragGroupsGathered = true;
}

// Heads after the sender in its snapshotted group, and their lines, move by the same amount. A
// line as sender is not in any group, so nothing else moves.
void TDItemTips::MoveLaterSections(const TDControl* sender, int32_t dx, int32_t dy)
{
    // Needs both the snapshot taken at Ctrl down and Ctrl still held at the moment of the move.
    if (!DragGroupsGathered || !CtrlHeld || !CtrlHeld())
        return;
    const std::vector<TDControl*>& group = DragGroups[GroupOf(sender)];
    const auto at = std::find(group.begin(), group.end(), sender);
    if (at == group.end())
        return;
    for (auto it = at + 1; it != group.end(); ++it)
        for (TDControl* c : {*it, LineOfHead(*it)})
            if (c != nullptr) {
                c->SetLeft(Wrap(int64_t(c->Left) + dx));
                c->SetTop(Wrap(int64_t(c->Top) + dy));
            }
}

} // namespace uiforge
