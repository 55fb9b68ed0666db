/*
 * Builds the options dialog's row table: the DGameConfig window, its close button, scroll bar and
 * eight tab buttons, then each page's controls in tab order. Each TRow gives a Name, widget class,
 * parent Name and shown name, plus bounds, pictures, caption and preset callables. Small makers
 * fix the size and preset shared by one kind of control, and long pages are laid out from constant
 * tables. TDGameConfig looks several of these Names up after the build (tabs, pages, sub-tabs and
 * hmemo), so renaming one here must be matched there.
 */
#include "designer/screens/character/game_config_rows.h"

#include "designer/screens/character/row_builder.h"
#include "designer/screens/character/widget_ops.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_up_down.h"

namespace uiforge::character {

namespace {

// ---- presets of the makers ----

void TabButton(TDControl& c)
{
    // The library is set before the picture indices. Rest and hover share index 91 and colour, so
    // only the pressed state looks different.
    c.SetImageLib(TImageLib::wzl_ui_common);
    Set(c, TDControlFields::FaceIndex, 91);
    Set(c, TDControlFields::MoveIndex, 91);
    Set(c, TDControlFields::DownIndex, 90);
    if (auto* b = dynamic_cast<TDButton*>(&c))
        Set(*b, TDButtonFields::ShowCaption, true);
    Set(c, TDControlFields::DFColor, 0x4AA5EF);
    Set(c, TDControlFields::DFMoveColor, 0x4AA5EF);
    Set(c, TDControlFields::DFDownColor, 0xADC6D6);
}

// The caption keeps one colour in every state, and only buttons get ShowCaption.
void SubTab(TDControl& c)
{
    Set(c, TDControlFields::DFColor, 0xADC6D6);
    Set(c, TDControlFields::DFMoveColor, 0xADC6D6);
    Set(c, TDControlFields::DFDownColor, 0xADC6D6);
    if (auto* b = dynamic_cast<TDButton*>(&c))
        Set(*b, TDButtonFields::ShowCaption, true);
}

// The three state colours are the same; the DFEnabledColor field gets its own value.
void CheckBox(TDControl& c)
{
    Set(c, TDControlFields::DFColor, 0xC0C0C0);
    Set(c, TDControlFields::DFMoveColor, 0xC0C0C0);
    Set(c, TDControlFields::DFDownColor, 0xC0C0C0);
    Set(c, TDControlFields::DFEnabledColor, 0x808080);
}

// Only a TDEdit, or a class derived from it, gets the frame colour and opacity; other classes pass
// through unchanged.
void Edit(TDControl& c)
{
    if (auto* e = dynamic_cast<TDEdit*>(&c)) {
        Set(*e, TDEditFields::FrameColor, 0x7BA5BD);
        e->SetboTransparent(false);
    }
}

// Differs from Edit only in its frame and caption colours; KeyEdit uses it for the default-key
// column.
void KeyEditInactive(TDControl& c)
{
    if (auto* e = dynamic_cast<TDEdit*>(&c)) {
        Set(*e, TDEditFields::FrameColor, 0x808080);
        Set(*e, TDControlFields::DFColor, 0x808080);
        e->SetboTransparent(false);
    }
}

// FixedColor applies to labels only, but the caption colour is written to any class.
void Label(TDControl& c)
{
    if (auto* l = dynamic_cast<TDLabel*>(&c))
        l->SetFixedColor(true);
    Set(c, TDControlFields::DFColor, 0xC0C0C0);
}

// Label runs first, so a bold label has the same colour and fixed-colour flag plus a different
// font.
void BoldLabel(TDControl& c)
{
    Label(c);
    if (auto* l = dynamic_cast<TDLabel*>(&c))
        Set(*l, TDLabelFields::FontType, TFontType::ftSize9b);
}

// Opacity is set only when the control is a TDEdit or derives from one; the drop-down scroll width
// is set to 0 in either case.
void ComboBox(TDControl& c)
{
    if (auto* e = dynamic_cast<TDEdit*>(&c))
        e->SetboTransparent(false);
    SetDropDownScrollWidth(c, 0);
}

void ListButton(TDControl& c)
{
    if (auto* b = dynamic_cast<TDButton*>(&c))
        Set(*b, TDButtonFields::ShowCaption, true);
    Set(c, TDControlFields::DFColor, 0x5A94BD);
    Set(c, TDControlFields::DFMoveColor, 0x5A94BD);
    Set(c, TDControlFields::DFDownColor, 0x5A94BD);
}

// Sets the memo's transparency and frame through the shared helpers, and the caption colour
// through Set.
void ListMemo(TDControl& c)
{
    SetMemoTransparent(c, true);
    Set(c, TDControlFields::DFColor, 0xC0C0C0);
    SetMemoFrameColor(c, 0x7BA5BD);
}

void ScrollBar(TDControl& c)
{
    // Only a TDUpDown gets the maximum position of 100; other classes are untouched.
    if (auto* u = dynamic_cast<TDUpDown*>(&c))
        u->SetMaxPosition(100);
}

void ColumnLabel(TDControl& c)
{
    if (auto* l = dynamic_cast<TDLabel*>(&c))
        l->SetFixedColor(true);
    Set(c, TDControlFields::DFColor, 0xADC6D6);
}

void LightCaptionButton(TDControl& c)
{
    if (auto* b = dynamic_cast<TDButton*>(&c))
        Set(*b, TDButtonFields::ShowCaption, true);
    Set(c, TDControlFields::DFColor, 0xADC6D6);
    Set(c, TDControlFields::DFMoveColor, 0xADC6D6);
    Set(c, TDControlFields::DFDownColor, 0xADC6D6);
}

// ---- the makers as rows ----

TRow Page(std::string_view name, std::string_view show)
{
    // Every top-level page shares this box under DGameConfig, except the item page, which
    // AddItemPage builds with its own box.
    return TRow(name, "TDWindow", "DGameConfig", show).Box(29, 95, 466, 238);
}

TRow SubPage(std::string_view name, std::string_view parent, std::string_view show)
{
    // Left 66 equals the sub-tab width, and the sub-tabs sit at x = 0, so a sub-page begins just
    // right of its tab column.
    return TRow(name, "TDWindow", parent, show).Box(66, 0, 400, 238);
}

TRow MakeSubTab(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t, int tag)
{
    // The sub-tabs are 22 high and their tops are 0, 22 and 44, so they stack with no gap. The Tag
    // gives each one's position in its column.
    return TRow(name, "TDButton", parent, show)
        .Image(TImageLib::wzl_ui_n, 1656, 1657, 1658)
        .Box(l, t, 66, 22)
        .Caption(show)
        .Preset(SubTab)
        .Other(TagPreset(tag));
}

TRow Check(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t,
           std::string_view caption)
{
    // The same picture index serves rest, hover and the last slot; only the pressed picture
    // differs.
    return TRow(name, "TDCheckBox", parent, show)
        .Image(TImageLib::wzl_ui_common, 28, 28, 30, 28)
        .Box(l, t, 20, 20)
        .Caption(caption)
        .Preset(CheckBox);
}
TRow Check(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t)
{
    // The shown name doubles as the caption; the 'P' protection rows call the six-argument form
    // with an empty caption instead.
    return Check(name, parent, show, l, t, show);
}
TRow TaggedCheck(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t, int tag)
{
    return Check(name, parent, show, l, t).Other(TagPreset(tag));
}

TRow MakeEdit(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t, int32_t w,
              int32_t h, int tag)
{
    // Width and height are given by the caller; Edit sets the frame colour and makes the box
    // opaque.
    return TRow(name, "TDEdit", parent, show).Box(l, t, w, h).Preset(Edit).Other(TagPreset(tag));
}

TRow KeyEdit(std::string_view name, std::string_view show, int32_t t, int tag, bool active)
{
    // The active column sits at x = 327 with the Edit preset, and the default column at x = 175
    // with the greyed preset. Both are 100 wide, so the default column ends at 275.
    return TRow(name, "TDEdit", "DKeyPage", show)
        .Box(active ? 327 : 175, t, 100, 20)
        .Preset(active ? Edit : KeyEditInactive)
        .Other(TagPreset(tag));
}

TRow MakeLabel(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t)
{
    return TRow(name, "TDLabel", parent, show).Box(l, t, 20, 12).Caption(show).Preset(Label);
}

TRow MakeBoldLabel(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t,
                   std::string_view caption = {})
{
    // An empty caption falls back to the shown name, so this maker cannot produce a label with an
    // empty caption.
    return TRow(name, "TDLabel", parent, show)
        .Box(l, t, 20, 20)
        .Caption(caption.empty() ? show : caption)
        .Preset(BoldLabel);
}

TRow Combo(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t, int32_t w,
           int tag)
{
    return TRow(name, "TDComboBox", parent, show).Box(l, t, w, 20).Preset(ComboBox).Other(TagPreset(tag));
}

TRow ListBtn(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t)
{
    return TRow(name, "TDButton", parent, show)
        .Image(TImageLib::wzl_ui_common, 48, 49, 50)
        .Box(l, t, 58, 35)
        .Caption(show)
        .Preset(ListButton);
}

// A scroll bar and its three parts, registered right after it.
void AddScrollBar(std::vector<TScreenRow>& rows, std::string_view name, std::string_view parent, std::string_view show,
                  int32_t l, int32_t t, int32_t h, const char* moveShow, const char* upShow, const char* downShow)
{
    // The parts are named by appending to the bar's Name ("fud1" gives "fud1Move", "fud1Up" and
    // "fud1Down"). They name the bar as parent and get only a size, with no position.
    rows.push_back(
        TRow(name, "TDUpDown", parent, show).Image(TImageLib::wzl_ui_common, 85).Box(l, t, 16, h).Preset(ScrollBar));
    rows.push_back(TRow(Keep(std::string(name) + "Move"), "TDUpDown.Move", name, moveShow)
                       .Image(TImageLib::wzl_ui_common, 61)
                       .Size(16, 43));
    rows.push_back(TRow(Keep(std::string(name) + "Up"), "TDUpDown.Up", name, upShow)
                       .Image(TImageLib::wzl_ui_common, 64)
                       .Size(16, 10));
    rows.push_back(TRow(Keep(std::string(name) + "Down"), "TDUpDown.Down", name, downShow)
                       .Image(TImageLib::wzl_ui_common, 67)
                       .Size(16, 10));
}

int32_t DialogLeft(const TDControl& owner)
{
    // Centres the 538-wide dialog across the screen; a width of 1024 gives 243.
    return (owner.ScreenWidth() - 538) / 2;
}
int32_t DialogTop(const TDControl& owner)
{
    // Puts a third of the spare height above the 357-high dialog; a height of 768 gives
    // (768-357)/3 = 137.
    return (owner.ScreenHeight() - 357) / 3;
}
int32_t OwnerWidth(const TDControl& owner)
{
    // Lets bwin take its page's width, which is 466 for every page built by Page.
    return owner.Width;
}

// ---- the pages ----

void AddBasicPage(std::vector<TScreenRow>& rows)
{
    // bwin is 280 high, more than the page's 238, so the last table row at T = 250 (20 high,
    // ending at 270) still lies within it.
    rows.push_back(Page("DBasicPage", "基本界面"));
    rows.push_back(TRow("bwin", "TDWindow", "DBasicPage", "界面")
                       .Box(TCoord::Val(0), TCoord::Val(0), TCoord::By(OwnerWidth), TCoord::Val(280)));
    struct TBasic {
        const char* Name;
        const char* Show;
        int32_t L, T;
        int Tag;
    };
    static constexpr TBasic kBasic[] = {
        {"bchk1", "背景音乐", 8, 10, 0},
        {"bchk2", "重复音乐", 101, 10, 1},
        {"bchk3", "绿字信息", 194, 10, 2},
        {"bchk4", "物品显示", 287, 10, 3},
        {"bchk5", "显示过滤", 380, 10, 4},
        {"bchk6", "物品提示", 8, 34, 5},
        {"bchk7", "自动捡取", 101, 34, 6},
        {"bchk8", "捡取过滤", 194, 34, 7},
        {"bchk9", "地图全亮", 287, 34, 8},
        {"bchk10", "自动解包", 380, 34, 9},
        {"bchk11", "自动放药", 8, 58, 10},
        {"bchk12", "只显人名", 101, 58, 11},
        {"bchk13", "BOSS提示", 194, 58, 12},
        {"bchk14", "人名显名", 287, 58, 13},
        {"bchk15", "持久提示", 380, 58, 14},
        {"bchk16", "智能跑位响应", 8, 82, 15},
        {"bchk17", "智能鼠标响应", 101, 82, 16},
        {"bchk18", "自动修理", 194, 82, 17},
        {"bchk19", "免Shift", 287, 82, 18},
        {"bchk20", "防止石化", 380, 82, 19},
        {"bchk21", "传送捡取", 8, 106, 20},
        {"bchk22", "显示血条", 101, 106, 21},
        {"bchk23", "数字显血", 194, 106, 22},
        {"bchk24", "职业等级", 287, 106, 23},
        {"bchk25", "数字飘血", 380, 106, 24},
        {"bchk26", "透明地图", 8, 130, 25},
        {"bchk27", "地图标识", 101, 130, 26},
        {"bchk28", "高亮显血", 194, 130, 27},
        {"bchk29", "屏幕震动", 287, 130, 28},
        {"bchk30", "NPC血条", 380, 130, 29},
        {"bchk31", "经验过滤", 8, 154, 30},
        {"bedt1", "过滤数值", 101, 154, 0},
        {"bchk32", "怪物显名", 194, 154, 31},
        {"bchk33", "免负重", 287, 154, 32},
        {"bchk34", "装备比较", 380, 154, 33},
        {"bchk35", "禁止交易", 8, 178, 34},
        {"bchk36", "走位捡物", 101, 178, 35},
        {"bchk37", "智能追踪", 194, 178, 36},
        {"bchk38", "免Shift开关", 287, 178, 37},
        {"bchk39", "血量简化显示", 8, 202, 38},
        {"bchk40", "锁定目标特效显示", 123, 202, 39},
        {"bchk41", "隐藏翅膀效果", 252, 202, 40},
        {"bchk42", "隐藏武器效果", 363, 202, 41},
        {"bchk43", "隐藏其他效果", 8, 226, 42},
        {"bchk44", "隐藏物品光柱", 123, 226, 43},
        {"bchk45", "隐藏人物特效", 252, 226, 44},
        {"bchk46", "隐藏顶戴花翎", 363, 226, 45},
        {"bchk47", "人物简装显示", 8, 250, 46},
        {"bchk48", "怪物简装显示", 123, 250, 47},
        {"bchk49", "武器简装显示", 252, 250, 48},
        {"bchk50", "组队信息显示", 363, 250, 49},
        {"bchk54", "标准模式", 380, 178, 53},
    };
    // bedt1 is the only edit in the table and is picked out by its Name; every other entry is a
    // tagged check box. Each check's Tag is its number minus one (bchk54 gets 53). Rows step 24
    // from T = 10; five columns 93 apart give way to four columns (8, 123, 252, 363) from bchk39
    // on.
    for (const TBasic& b : kBasic)
        rows.push_back(std::string_view(b.Name) == "bedt1" ? MakeEdit(b.Name, "bwin", b.Show, b.L, b.T, 72, 20, b.Tag)
                                                           : TaggedCheck(b.Name, "bwin", b.Show, b.L, b.T, b.Tag));
}

void AddJobPage(std::vector<TScreenRow>& rows)
{
    rows.push_back(Page("DJobPage", "职业界面"));
    // The sub-tab Tags 0 to 2 follow the order of TDGameConfig's job group, which pairs these tabs
    // with the three pages below.
    rows.push_back(MakeSubTab("DBJobWarrTab", "DJobPage", "战士", 0, 0, 0));
    rows.push_back(MakeSubTab("DBJobWizaTab", "DJobPage", "法师", 0, 22, 1));
    rows.push_back(MakeSubTab("DBJobTaosTab", "DJobPage", "道士", 0, 44, 2));
    rows.push_back(SubPage("DJobWarrPage", "DJobPage", "战士界面"));
    rows.push_back(SubPage("DJobWizaPage", "DJobPage", "法师界面"));
    rows.push_back(SubPage("DJobTaosPage", "DJobPage", "道士界面"));
    struct TJob {
        const char* Name;
        const char* Parent;
        const char* Show;
        int32_t L, T;
    };
    static constexpr TJob kJob[] = {
        {"fzchk1", "DJobWarrPage", "刀刀刺杀", 8, 10},           {"fzchk2", "DJobWarrPage", "自动烈火", 101, 10},
        {"fzchk3", "DJobWarrPage", "智能半月", 194, 10},         {"fzchk4", "DJobWarrPage", "隔位刺杀", 287, 10},
        {"fzchk5", "DJobWarrPage", "自动开天斩", 8, 34},         {"fzchk6", "DJobWarrPage", "逐日剑法", 101, 34},
        {"fzchk7", "DJobWarrPage", "走位刺杀", 194, 34},         {"ffchk1", "DJobWizaPage", "自动开盾", 8, 10},
        {"ffchk2", "DJobWizaPage", "被攻击开盾", 194, 10},       {"ffchk3", "DJobWizaPage", "手动控制冰咆哮", 8, 34},
        {"ffchk4", "DJobWizaPage", "手动控制爆裂火焰", 194, 34}, {"ffchk5", "DJobWizaPage", "疾光电影锁定目标", 8, 58},
        {"ffchk6", "DJobWizaPage", "手动控制流星火雨", 194, 58}, {"fdchk1", "DJobTaosPage", "毒符互换", 8, 10},
        {"fdchk2", "DJobTaosPage", "红绿毒互换", 101, 10},       {"fdchk3", "DJobTaosPage", "自动隐身", 194, 10},
        {"fdchk4", "DJobTaosPage", "宝宝跟随主人攻击", 8, 34},
    };
    // Every job control is a check box whose caption is its shown name, and none gets a Tag.
    for (const TJob& j : kJob)
        rows.push_back(Check(j.Name, j.Parent, j.Show, j.L, j.T));
}

// One control of a protection sub-page: its maker by a letter (L label, C check box, P percent
// check box without caption, E edit, B combo box), then Name, ShowName, bounds and Tag.
struct TProtect {
    // Selects the maker; any letter other than L, C, P, E or B makes AddProtectRows throw.
    char Kind;
    const char* Name;
    const char* Show;
    // W is read only by the E and B makers; labels and check boxes keep their makers' fixed sizes.
    int32_t L, T, W;
    // Read only by E and B, which pass it to TagPreset; for the other kinds it is ignored.
    int Tag;
};

void AddProtectRows(std::vector<TScreenRow>& rows, std::string_view parent, std::initializer_list<TProtect> table)
{
    // The rows are appended in table order. An unknown Kind throws logic_error naming the row, and
    // rows pushed before that one stay in the vector.
    for (const TProtect& p : table) {
        switch (p.Kind) {
        case 'L': rows.push_back(MakeLabel(p.Name, parent, p.Show, p.L, p.T)); break;
        case 'C': rows.push_back(Check(p.Name, parent, p.Show, p.L, p.T)); break;
        case 'P': rows.push_back(Check(p.Name, parent, p.Show, p.L, p.T, {})); break;
        case 'E': rows.push_back(MakeEdit(p.Name, parent, p.Show, p.L, p.T, p.W, 20, p.Tag)); break;
        case 'B': rows.push_back(Combo(p.Name, parent, p.Show, p.L, p.T, p.W, p.Tag)); break;
        default: throw std::logic_error("protection row " + std::string(p.Name) + ": unknown maker");
        }
    }
}

void AddProtectPage(std::vector<TScreenRow>& rows)
{
    rows.push_back(Page("DProtectPage", "保护界面"));
    // The sub-tabs keep the same x = 0 and 22 px step as the job page, with Tags 0 and 1 matching
    // TDGameConfig's protection group order.
    rows.push_back(MakeSubTab("DBMainChrTab", "DProtectPage", "主号", 0, 0, 0));
    rows.push_back(MakeSubTab("DBHeroTab", "DProtectPage", "英雄", 0, 22, 1));
    rows.push_back(SubPage("DMainChrPage", "DProtectPage", "主号界面"));
    rows.push_back(SubPage("DMainHeroPage", "DProtectPage", "英雄界面"));
    // Each of the four upper lines reads check, value edit, label, combo box, interval edit,
    // percent check. The Tags of the value edit, combo box and interval edit run from 0 to 3 down
    // the lines.
    AddProtectRows(rows, "DMainChrPage",
                   {
                       {'L', "plbl1", "保护", 10, 6, 0, 0},         {'L', "plbl2", "毫秒", 265, 6, 0, 0},
                       {'L', "plbl14", "百分比", 314, 6, 0, 0},     {'C', "pchk1", "HP低于", 10, 30, 0, 0},
                       {'E', "pedt1", "数值", 80, 30, 42, 0},       {'L', "plbl3", "时使用", 130, 34, 0, 0},
                       {'B', "pcbb1", "选择药品", 172, 30, 72, 0},  {'E', "pedt13", "间隔", 260, 30, 42, 0},
                       {'P', "pchkp1", "百分比", 320, 30, 0, 0},    {'C', "pchk2", "MP低于", 10, 54, 0, 0},
                       {'E', "pedt2", "数值", 80, 54, 42, 1},       {'L', "plbl4", "时使用", 130, 58, 0, 0},
                       {'B', "pcbb2", "选择药品", 172, 54, 72, 1},  {'E', "pedt14", "间隔", 260, 54, 42, 1},
                       {'P', "pchkp2", "百分比", 320, 54, 0, 0},    {'C', "pchk9", "HP低于", 10, 78, 0, 0},
                       {'E', "pedt15", "数值", 80, 78, 42, 2},      {'L', "plbl5", "时使用", 130, 82, 0, 0},
                       {'B', "pcbb3", "选择卷轴", 172, 78, 72, 2},  {'E', "pedt16", "间隔", 260, 78, 42, 2},
                       {'P', "pchkp3", "百分比", 320, 78, 0, 0},    {'C', "pchk10", "MP低于", 10, 102, 0, 0},
                       {'E', "pedt17", "数值", 80, 102, 42, 3},     {'L', "plbl6", "时使用", 130, 106, 0, 0},
                       {'B', "pcbb4", "选择卷轴", 172, 102, 72, 3}, {'E', "pedt18", "间隔", 260, 102, 42, 3},
                       {'P', "pchkp4", "百分比", 320, 102, 0, 0},   {'L', "plbl7", "1秒=1000毫秒", 10, 143, 0, 0},
                       {'L', "plbl8", "HP/MP", 142, 143, 0, 0},     {'L', "plbl9", "毫秒", 200, 143, 0, 0},
                       {'L', "plbl15", "百分比", 263, 143, 0, 0},   {'C', "pchk3", "普通体力药", 10, 168, 0, 0},
                       {'E', "pedt3", "数值", 133, 168, 50, 2},     {'E', "pedt4", "间隔", 188, 168, 50, 2},
                       {'P', "pchkp5", "百分比", 270, 168, 0, 0},   {'C', "pchk4", "普通魔法药", 10, 192, 0, 0},
                       {'E', "pedt5", "数值", 133, 192, 50, 3},     {'E', "pedt6", "间隔", 188, 192, 50, 3},
                       {'P', "pchkp6", "百分比", 270, 192, 0, 0},   {'C', "pchk5", "特殊体力药", 10, 216, 0, 0},
                       {'E', "pedt7", "数值", 133, 216, 50, 4},     {'E', "pedt8", "间隔", 188, 216, 50, 4},
                       {'P', "pchkp7", "百分比", 270, 216, 0, 0},   {'C', "pchk6", "特殊魔法药", 10, 240, 0, 0},
                       {'E', "pedt9", "数值", 133, 240, 50, 5},     {'E', "pedt10", "间隔", 188, 240, 50, 5},
                       {'P', "pchkp8", "百分比", 270, 240, 0, 0},   {'C', "pchk7", "自动小退", 10, 264, 0, 0},
                       {'E', "pedt11", "数值", 133, 264, 50, 2},    {'E', "pedt12", "间隔", 188, 264, 50, 2},
                       {'P', "pchkp9", "百分比", 270, 264, 0, 0},   {'L', "plbl10", "-HP", 142, 409, 0, 0},
                       {'L', "plbl11", "毫秒", 199, 409, 0, 0},     {'L', "plbl12", "-MP", 268, 409, 0, 0},
                       {'L', "plbl13", "毫秒", 325, 409, 0, 0},     {'C', "pchk8", "自动使用药品", 10, 405, 0, 0},
                   });
    // The hero table has no combo boxes. Its interval edits are tagged 0 to 3 while its value
    // edits on the same lines are tagged 2 to 5.
    AddProtectRows(rows, "DMainHeroPage",
                   {
                       {'L', "hlbl1", "保护", 10, 6, 0, 0},
                       {'L', "hlbl2", "百分比", 168, 6, 0, 0},
                       {'C', "hchk1", "HP低于", 10, 30, 0, 0},
                       {'E', "hedt1", "数值", 80, 30, 42, 0},
                       {'L', "hlbl3", "收英雄", 132, 34, 0, 0},
                       {'P', "hchk11", "百分比", 175, 30, 0, 0},
                       {'C', "hchk2", "MP低于", 10, 54, 0, 0},
                       {'E', "hedt2", "数值", 80, 54, 42, 1},
                       {'L', "hlbl4", "收英雄", 132, 58, 0, 0},
                       {'P', "hchk12", "百分比", 175, 54, 0, 0},
                       {'L', "hlbl5", "1秒=1000毫秒", 10, 95, 0, 0},
                       {'L', "hlbl6", "HP/MP", 142, 95, 0, 0},
                       {'L', "hlbl7", "毫秒", 200, 95, 0, 0},
                       {'L', "hlbl8", "百分比", 263, 95, 0, 0},
                       {'C', "hchk3", "普通体力药", 10, 120, 0, 0},
                       {'E', "hedt3", "数值", 133, 120, 50, 2},
                       {'E', "hedt4", "间隔", 206, 120, 50, 0},
                       {'P', "hchk13", "百分比", 270, 120, 0, 0},
                       {'C', "hchk4", "普通魔法药", 10, 144, 0, 0},
                       {'E', "hedt5", "数值", 133, 144, 50, 3},
                       {'E', "hedt6", "间隔", 206, 144, 50, 1},
                       {'P', "hchk14", "百分比", 270, 144, 0, 0},
                       {'C', "hchk5", "特殊体力药", 10, 168, 0, 0},
                       {'E', "hedt7", "数值", 133, 168, 50, 4},
                       {'E', "hedt8", "间隔", 206, 168, 50, 2},
                       {'P', "hchk15", "百分比", 270, 168, 0, 0},
                       {'C', "hchk6", "特殊魔法药", 10, 192, 0, 0},
                       {'E', "hedt9", "数值", 133, 192, 50, 5},
                       {'E', "hedt10", "间隔", 206, 192, 50, 3},
                       {'P', "hchk16", "百分比", 270, 192, 0, 0},
                       {'C', "hchk7", "自动召唤", 10, 216, 0, 0},
                       {'C', "hchk9", "自动合击", 100, 216, 0, 0},
                       {'C', "hchk10", "合击不打怪", 188, 216, 0, 0},
                       {'C', "hchk17", "跟随主角攻击", 289, 216, 0, 0},
                       {'C', "hchk18", "英雄打怪躲避", 10, 238, 0, 0},
                       {'C', "hchk8", "自动使用药品", 10, 357, 0, 0},
                       {'L', "hlbl10", "-HP", 142, 361, 0, 0},
                       {'L', "hlbl11", "毫秒", 199, 361, 0, 0},
                       {'L', "hlbl12", "-MP", 268, 361, 0, 0},
                       {'L', "hlbl13", "毫秒", 325, 361, 0, 0},
                   });
}

void AddFightPage(std::vector<TScreenRow>& rows)
{
    const std::string_view p = "DFightPage";
    rows.push_back(Page(p, "战斗界面"));
    rows.push_back(Check("fchk1", p, "魔法锁定", 8, 10));
    rows.push_back(Check("fchk2", p, "稳如泰山", 101, 10));
    rows.push_back(Check("fchk3", p, "清理尸体", 194, 10));
    rows.push_back(Check("fchk4", p, "自动练功", 8, 34));
    rows.push_back(MakeEdit("fedt1", p, "间隔", 101, 34, 72, 20, 0));
    rows.push_back(MakeBoldLabel("flbl1", p, "秒", 175, 34));
    rows.push_back(Combo("fcbb1", p, "选择技能", 194, 34, 72, 0));
    rows.push_back(MakeBoldLabel("flbl2", p, "BOSS列表", 8, 58));
    // The memo is 220 wide from x = 8, and the scroll bar is placed at x = 210 with height 201
    // against the memo's 202.
    rows.push_back(TRow("fmemo", "TDMemo", p, "列表").Box(8, 82, 220, 202).Preset(ListMemo));
    AddScrollBar(rows, "fud1", p, "滑块", 210, 82, 201, "滑块[中]", "滑块[上]", "滑块[下]");
    rows.push_back(MakeEdit("fedt2", p, "输入", 250, 82, 120, 20, 0));
    rows.push_back(ListBtn("fbtn1", p, "增加", 243, 108));
    rows.push_back(ListBtn("fbtn2", p, "删除", 303, 108));
    // The save button also gets an enabled-state picture, 48, the same as its face picture, and a
    // separate enabled colour.
    rows.push_back(ListBtn("fbtn3", p, "保存", 243, 145).Other([](TDControl& c) {
        Set(c, TDControlFields::EnaIndex, 48);
        Set(c, TDControlFields::DFEnabledColor, 0x808080);
    }));
}

void AddItemPage(std::vector<TScreenRow>& rows)
{
    const std::string_view p = "DItemPage";
    // Built without Page: it starts 24 px lower (119) and is 18 px shorter (220) than the other
    // pages, under the same dialog.
    rows.push_back(TRow(p, "TDWindow", "DGameConfig", "物品界面").Box(29, 119, 466, 220));
    for (auto [name, show, l] : {std::tuple {"ilbl1", "物品名称", 54}, std::tuple {"ilbl2", "极品提示", 184},
                                 std::tuple {"ilbl3", "自动捡取", 287}, std::tuple {"ilbl4", "显示名称", 390}})
        rows.push_back(TRow(name, "TDLabel", p, show).Box(l, -16, 20, 12).Caption(show).Preset(ColumnLabel));
    // Its OffSetY of -4 moves the caption up within the 24-high label, and the caption is centred
    // across 156 px.
    rows.push_back(TRow("ilbl5", "TDLabel", p, "物品名").Box(0, 8, 156, 24).Caption("物品名").Other([](TDControl& c) {
        if (auto* l = dynamic_cast<TDLabel*>(&c)) {
            Set(*l, TDLabelFields::CapAlignment, TAlignment::taCenter);
            l->SetFixedColor(true);
        }
        Set(c, TDControlFields::OffSetY, -4);
        Set(c, TDControlFields::DFColor, 0xFFFFFF);
    }));
    // These check boxes get no caption or preset, only the check picture set shared with Check.
    for (auto [name, show, l] : {std::tuple {"ichk1", "极品勾选", 198}, std::tuple {"ichk2", "捡取勾选", 301},
                                 std::tuple {"ichk3", "显示勾选", 404}})
        rows.push_back(
            TRow(name, "TDCheckBox", p, show).Image(TImageLib::wzl_ui_common, 28, 28, 30, 28).Box(l, 8, 20, 20));
    rows.push_back(Combo("icbb1", p, "选择分类", 223, 188, 72, 0));
    rows.push_back(MakeEdit("iedt1", p, "输入", 306, 188, 76, 20, 0));
    rows.push_back(TRow("ibtn1", "TDButton", p, "搜索")
                       .Image(TImageLib::wzl_ui_common, 86, 87, 88)
                       .Box(395, 187, 48, 22)
                       .Caption("搜索")
                       .Preset(LightCaptionButton));
    rows.push_back(TRow("ibtn2", "TDButton", p, "重载")
                       .Image(TImageLib::wzl_ui_common, 54, 55, 56)
                       .Box(11, 181, 98, 35)
                       .Caption("重载客户端配置")
                       .Preset(LightCaptionButton));
}

void AddAutoAttackPage(std::vector<TScreenRow>& rows)
{
    const std::string_view p = "DAutoAttackPage";
    rows.push_back(Page(p, "挂机界面"));
    rows.push_back(MakeBoldLabel("albl1", p, "法师道士技能设置", 8, 10));
    rows.push_back(MakeBoldLabel("albl2", p, "单体技能", 8, 34));
    rows.push_back(Combo("acbb1", p, "单体技能选择", 72, 34, 105, 0));
    rows.push_back(MakeBoldLabel("albl3", p, "群体技能", 195, 34));
    rows.push_back(Combo("acbb2", p, "群体技能选择", 259, 34, 105, 0));
    rows.push_back(MakeBoldLabel("albl4", p, "道士宝宝1", 8, 58));
    rows.push_back(Combo("acbb3", p, "道士宝宝1选择", 72, 58, 105, 0));
    rows.push_back(MakeBoldLabel("albl5", p, "道士宝宝2", 195, 58));
    rows.push_back(Combo("acbb4", p, "道士宝宝2选择", 259, 58, 105, 0));
    rows.push_back(Check("achb1", p, "红药用完使用", 8, 87));
    rows.push_back(Combo("acbb5", p, "红药用完使用选择", 113, 87, 105, 0));
    rows.push_back(Check("achb2", p, "蓝药用完使用", 8, 111));
    rows.push_back(Combo("acbb6", p, "蓝药用完使用选择", 113, 111, 105, 1));
    rows.push_back(Check("achb3", p, "毒符用完使用", 8, 135));
    rows.push_back(Combo("acbb7", p, "毒符用完使用选择", 113, 135, 105, 2));
    rows.push_back(Check("achb4", p, "包裹满时使用", 8, 159));
    rows.push_back(Combo("acbb8", p, "包裹满时使用选择", 113, 159, 105, 3));
    rows.push_back(Check("achb5", p, "道士不躲避", 259, 87));
    rows.push_back(Check("achb6", p, "自动捡物", 259, 111));
    rows.push_back(Check("achb7", p, "自动打怪过滤", 259, 135));
    // Both buttons are 98 wide at T = 160; the second starts 118 px after the first, leaving a 20
    // px gap.
    for (auto [name, caption, l] : {std::tuple {"abtn1", "挂机点设置", 226}, std::tuple {"abtn2", "开始挂机", 344}})
        rows.push_back(TRow(name, "TDButton", p, caption)
                           .Image(TImageLib::wzl_ui_common, 21, 22, 23)
                           .Box(l, 160, 98, 28)
                           .Caption(caption)
                           .Preset(ListButton));
    rows.push_back(MakeBoldLabel("albl6", p, "被人物攻击", 8, 188));
    rows.push_back(Check("achb8", p, "被人物攻击时使用", 8, 212));
    rows.push_back(Combo("acbb9", p, "被人物攻击时使用选择", 137, 212, 105, 0));
    rows.push_back(Check("achb9", p, "被人物攻击时自动还击", 8, 236));
    rows.push_back(Check("achb10", p, "自动施毒", 350, 87));
    // The optional caption overrides the shown name, so the label shows a longer text than its
    // ShowName.
    rows.push_back(MakeBoldLabel("albl7", p, "打怪过滤列表", 8, 260, "打怪过滤列表(以下列表中怪物不攻击)"));
    rows.push_back(TRow("amemo", "TDMemo", p, "列表").Box(8, 284, 220, 202).Preset(ListMemo));
    AddScrollBar(rows, "aud1", p, "滑块", 210, 284, 201, "滑块[中]", "滑块[上]", "滑块[下]");
    rows.push_back(ListBtn("abtn3", p, "增加", 243, 310));
    rows.push_back(ListBtn("abtn4", p, "删除", 303, 310));
    rows.push_back(MakeEdit("aedt1", p, "编辑", 250, 284, 120, 20, 0));
}

void AddKeyPage(std::vector<TScreenRow>& rows)
{
    const std::string_view p = "DKeyPage";
    rows.push_back(Page(p, "按键"));
    // Here the caption differs from the shown name "启用".
    rows.push_back(Check("kchb1", p, "启用", 20, 20, "启用自定义快捷键"));
    rows.push_back(MakeLabel("klblt1", p, "功能描述", 20, 50));
    rows.push_back(MakeLabel("klblt2", p, "默认快捷键", 192, 50));
    rows.push_back(MakeLabel("klblt3", p, "自定义快捷键", 340, 50));
    static constexpr const char* kKeys[] = {"召唤英雄",     "英雄攻击目标", "使用合击技能",
                                            "英雄攻击模式", "英雄守护模式", "切换攻击模式",
                                            "切换小地图",   "释放连击",     "英雄包裹"};
    // Labels start at T = 77 and step 24, so row 9 (i = 8) is at 269.
    for (int i = 0; i < 9; ++i)
        rows.push_back(MakeBoldLabel(Format("klbl%d", i + 1), p, kKeys[i], 20, 77 + 24 * i));
    // Rows 5 to 9 of the key edits stand one pixel below their labels.
    auto editTop = [](int i) { return 77 + 24 * i + (i >= 4 ? 1 : 0); };
    // The default-key edits are kedt1 to kedt9, all with Tag -1, in the inactive column. Their
    // ShowName is the function name with "默认" appended.
    for (int i = 0; i < 9; ++i)
        rows.push_back(KeyEdit(Format("kedt%d", i + 1), Keep(std::string(kKeys[i]) + "默认"), editTop(i), -1, false));
    // The custom-key edits are kedt11 to kedt19, tagged 0 to 8 by row, in the active column. For
    // example, i = 4 gives T = 77 + 96 + 1 = 174, one below its label at 173.
    for (int i = 0; i < 9; ++i)
        rows.push_back(KeyEdit(Format("kedt%d", 11 + i), Keep(std::string(kKeys[i]) + "自定义"), editTop(i), i, true));
}

void AddHelpPage(std::vector<TScreenRow>& rows)
{
    rows.push_back(Page("DHelpPage", "帮助界面"));
    // hmemo fills the whole 466 by 238 page; TDGameConfig::AfterBuild looks it up by this Name.
    // The preset also clears its mouse-focus flag.
    rows.push_back(TRow("hmemo", "TDMemo", "DHelpPage", "说明").Box(0, 0, 466, 238).Other([](TDControl& c) {
        SetMemoTransparent(c, true);
        c.SetMouseFocusFlag(false);
        Set(c, TDControlFields::DFColor, 0xC0C0C0);
    }));
}

} // namespace

std::vector<TScreenRow> GameConfigRows()
{
    std::vector<TScreenRow> rows;
    // The dialog row comes first and has no parent; every other row here names DGameConfig or one
    // of its descendants.
    TRow dialog("DGameConfig", "TDWindow", "", "内挂界面");
    dialog.Image(TImageLib::wzl_ui_n, 10).Size(538, 357);
    // Left and Top are functions of the owner, not fixed values, so the dialog follows the screen
    // size; the close button and tabs use fixed offsets inside it.
    dialog.Left(TCoord::By(DialogLeft));
    dialog.Top(TCoord::By(DialogTop));
    rows.push_back(dialog);
    rows.push_back(
        TRow("DGameConfigClose", "TDButton", "DGameConfig", "关闭").Box(494, 26, 25, 25).Preset(PresetClose));
    AddScrollBar(rows, "DUDGameConfig", "DGameConfig", "内挂滑块", 494, 94, 239, "滑块(中)", "滑块(上)", "滑块(下)");
    static constexpr std::pair<const char*, const char*> kTabs[] = {
        {"DBBasicTab", "基本"}, {"DBJobTab", "职业"},        {"DBProtectTab", "保护"}, {"DBFightTab", "战斗"},
        {"DBItemTab", "物品"},  {"DBAutoAttackTab", "挂机"}, {"DBKeyTab", "按键"},     {"DBHelpTab", "帮助"},
    };
    // Tabs are 60 wide and step 62, leaving a 2 px gap. The eighth tab (i = 7) starts at 457 and
    // ends at 517, before the 538 width.
    for (int i = 0; i < 8; ++i)
        rows.push_back(TRow(kTabs[i].first, "TDButton", "DGameConfig", kTabs[i].second)
                           .Box(23 + 62 * i, 58, 60, 26)
                           .Caption(kTabs[i].second)
                           .Preset(TabButton));
    // The pages are appended in tab order, matching the order of the page lists in
    // TDGameConfig::AfterBuild.
    AddBasicPage(rows);
    AddJobPage(rows);
    AddProtectPage(rows);
    AddFightPage(rows);
    AddItemPage(rows);
    AddAutoAttackPage(rows);
    AddKeyPage(rows);
    AddHelpPage(rows);
    return rows;
}

} // namespace uiforge::character
