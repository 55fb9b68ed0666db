/*
 * Declares the social window as a table of rows and adds behaviour after the controls are built. A
 * four-tab page control carries the nearby list, the group pages, the friend and blacklist pages,
 * and the mail page. The group-request and group-invitation dialogs are separate top-level
 * windows. TTableScreen builds the controls from Rows() in the constructor, and AfterBuild then
 * finds controls by name to clear DownOff on pictures, route the four sub-page buttons to
 * SubPageClick, hook the two custom mail painters and show page 0. SubPageClick relies on
 * kSubButtons and kSubPages being paired by index. MailMemoDirectPaint renders a sample mail text
 * with line breaks, using the label's own colour and clipping rules.
 */
#include "designer/screens/items_social/social_window.h"

#include "common/text_codec.h"
#include "designer/render/dx_canvas.h"
#include "designer/screens/items_social/items_presets.h"
#include "designer/screens/items_social/published_setting.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_page_control.h"
#include "designer/widgets/outlined_text.h"

#include <array>
#include <stdexcept>

namespace uiforge {

namespace {

// Paired by index with kSubPages: button i shows page i. Both arrays must keep the same order.
constexpr std::array<std::string_view, 4> kSubButtons = {"DBMyGroup_TE", "DBNearGroup_TE", "DBMyFriend_TE",
                                                         "DBBlack_TE"};
// Two of these pages sit on page 1 and two on page 2, yet SubPageClick sets all four on every
// click.
constexpr std::array<std::string_view, 4> kSubPages = {"DMyGroupPage_TE", "DNearGroupPage_TE", "DMyFriendPage_TE",
                                                       "DBlackPage_TE"};

// Sets the list-button look: library, face, move and down image indexes, a visible caption, and
// white text that greys when pressed.
void PresetListButton(TDControl& c)
{
    TDButton& b = AsButton(c);
    b.SetImageLib(TImageLib::Jpk_NewopUI);
    Set(b, TDControlFields::FaceIndex, 754);
    Set(b, TDControlFields::MoveIndex, 754);
    Set(b, TDControlFields::DownIndex, 755);
    Set(b, TDButtonFields::ShowCaption, true);
    Set(b, TDControlFields::DFColor, 0xFFFFFF);
    Set(b, TDControlFields::DFMoveColor, 0xFFFFFF);
    Set(b, TDControlFields::DFDownColor, 0x808080);
}
// Applies the list-button preset first, then replaces only the three image indexes, so the caption
// colours stay the same.
void PresetInviteButton(TDControl& c)
{
    PresetListButton(c);
    Set(c, TDControlFields::FaceIndex, 756);
    Set(c, TDControlFields::MoveIndex, 756);
    Set(c, TDControlFields::DownIndex, 757);
}
// White text centred through the label's CapAlignment; used for column titles and table cells.
void PresetCentredWhite(TDControl& c)
{
    SetColours(c, 0xFFFFFF);
    Set(AsLabel(c), TDLabelFields::CapAlignment, TAlignment::taCenter);
}
// Adds a bold size-9 font and white text on top of PresetOptionBox. MailMemoDirectPaint's ftSize9b
// branch checks this same font type on labels.
void PresetOptionBoxBold(TDControl& c)
{
    PresetOptionBox(c);
    SetPublished(c, "FontType", static_cast<int64_t>(TFontType::ftSize9b));
    SetColours(c, 0xFFFFFF);
}
// DrawBackRct, DFBackColor and BackAlpha set here are what MailMemoDirectPaint reads to fill the
// memo background: black at alpha 180.
void PresetMailField(TDControl& c)
{
    TDLabel& l = AsLabel(c);
    Set(l, TDLabelFields::CapAlignment, TAlignment::taLeftJustify);
    SetColours(l, 0xFFFFFF);
    Set(l, TDControlFields::DFBackColor, 0x000000);
    Set(l, TDLabelFields::DrawBackRct, true);
    Set(l, TDLabelFields::BackAlpha, 180);
    Set(l, TDControlFields::OffSetX, 5); // the text offset
}
void PresetMailTag(TDControl& c)
{
    Set(AsLabel(c), TDLabelFields::CapAlignment, TAlignment::taLeftJustify);
    SetColours(c, 0xFFFFFF);
}
void Stretched(TDControl& c)
{
    Set(c, TDControlFields::OverSpread, true);
}

// The tree label doubles as the caption; the default size is 80 by 35.
TScreenRow ListButton(std::string_view name, std::string_view parent, std::string_view text, int32_t l, int32_t t,
                      int32_t w = 80, int32_t h = 35)
{
    return TRow(name, "TDButton", parent, text).Box(l, t, w, h).Caption(text).Preset(&PresetListButton);
}
// A title label's caption is its tree label without the "[标题]" mark.
TScreenRow Title(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t, int32_t w,
                 int32_t h)
{
    constexpr std::string_view kMark = "[标题]";
    std::string_view caption = show;
    // Example: "队伍[标题]" becomes the caption "队伍". A label without the mark keeps its whole text as
    // caption.
    if (caption.size() >= kMark.size() && caption.substr(caption.size() - kMark.size()) == kMark)
        caption.remove_suffix(kMark.size());
    return TRow(name, "TDLabel", parent, show).Box(l, t, w, h).Caption(caption).Other(&PresetCentredWhite);
}
// A centred white cell with no caption; filled in per row.
TScreenRow Cell(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t, int32_t w,
                int32_t h)
{
    return TRow(name, "TDLabel", parent, show).Box(l, t, w, h).Other(&PresetCentredWhite);
}
// Always 22 by 22. Other runs the row's own hook, which here sets the stored caption.
TScreenRow OptionBox(std::string_view name, std::string_view parent, std::string_view text, int32_t l, int32_t t,
                     TPreset other)
{
    return TRow(name, "TDCheckBox", parent, text).Box(l, t, 22, 22).Preset(&PresetOptionBoxBold).Other(other);
}
// A picture; its library setter on a fresh control changes nothing but the field.
TScreenRow Picture(std::string_view name, std::string_view parent, std::string_view show, int32_t face, int32_t l,
                   int32_t t, int32_t w, int32_t h, TPreset other = nullptr)
{
    return TRow(name, "TDImage", parent, show).Image(TImageLib::Jpk_NewopUI, face).Box(l, t, w, h).Other(other);
}
// A negative face means no image: the container windows pass -1 and stay bare.
TScreenRow Window(std::string_view name, std::string_view parent, std::string_view show, int32_t face, int32_t l,
                  int32_t t, int32_t w, int32_t h)
{
    TRow r(name, "TDWindow", parent, show);
    if (face >= 0)
        r.Image(TImageLib::Jpk_NewopUI, face);
    return r.Box(l, t, w, h);
}
// index must be 0 to 3: both arrays are indexed without a check.
TScreenRow Page(int index, std::string_view show)
{
    static constexpr std::string_view kNames[4] = {"DSocialPageCtrl_0", "DSocialPageCtrl_1", "DSocialPageCtrl_2",
                                                   "DSocialPageCtrl_3"};
    static constexpr std::string_view kClasses[4] = {"TDPageControl.Page0", "TDPageControl.Page1",
                                                     "TDPageControl.Page2", "TDPageControl.Page3"};
    return TRow(kNames[index], kClasses[index], "DSocialPageCtrl", show);
}

// Returns the given control's Height; used below as the height rule for the friend and blacklist
// windows.
int32_t OwnerHeight(const TDControl& owner)
{
    return owner.Height;
}

void PageControlSettings(TDControl& c)
{
    auto* pc = dynamic_cast<TDPageControl*>(&c);
    if (pc == nullptr)
        throw std::logic_error("DSocialPageCtrl is not a page control");
    // The page rectangle before the count: the pages are made at it.
    Set(*pc, TDPageControlFields::PanelX, -613);
    Set(*pc, TDPageControlFields::PanelY, -3);
    Set(*pc, TDPageControlFields::PanelWidth, 607);
    Set(*pc, TDPageControlFields::PanelHeight, 400);
    Set(*pc, TDPageControlFields::TopTabNameInc, 53);
    Set(*pc, TDPageControlFields::LeftTabNameInc, 43);
    // Four tabs, matching Page(0..3) and the four names below.
    pc->SetTabCount(4);
    // The type first: the caption setters store into the pair of the current type.
    Set(*pc, TDPageControlFields::TabType, TTabType::tpLeft);
    pc->SetTabNameLeft(4);
    pc->SetTabNameTop(8);
    SetTabNames(*pc, {"附近", "组队", "好友", "邮件"});
    // Also set again, with ShowPage, in AfterBuild.
    Set(*pc, TDPageControlFields::TabIndex, 0);
}

// Every parent row is pushed before the rows that name it.
std::vector<TScreenRow> Rows()
{
    std::vector<TScreenRow> rows;
    const std::string_view dlg = "DSocial_TE";
    rows.push_back(TRow(dlg, "TDWindow", "", "组队,好友,邮件")
                       .Image(TImageLib::Jpk_NewopUI, 752)
                       .Box(170, 220, 642, 450)
                       .Other([](TDControl& c) { Set(c, TDControlFields::Floating, true); }));
    rows.push_back(Picture("DSocialFrameImg_TE", dlg, "图片", 753, -22, -22, 69, 65));
    rows.push_back(TRow("DSocialPageCtrl", "TDPageControl", dlg, "切换标签")
                       .Image(TImageLib::Jpk_NewopUI, 800)
                       .Box(638, 50, 22, 172)
                       .Other(&PageControlSettings));
    rows.push_back(TRow("DSocialClose_TE", "TDButton", dlg, "关闭").Box(608, 20, 25, 25).Preset(&PresetCloseButton));

    // Page 0: nearby players.
    const std::string_view p0 = "DSocialPageCtrl_0";
    // Page() rows carry no image, so page 0 and page 3 set image and size on the row fields
    // directly before pushing.
    TScreenRow page0 = Page(0, "附近");
    page0.SetImage = true;
    page0.ImageLib = TImageLib::Jpk_NewopUI;
    page0.Face = 773;
    page0.W = TCoord::Val(607);
    page0.H = TCoord::Val(351);
    rows.push_back(page0);
    rows.push_back(
        OptionBox("cbAllowAdd_TE", p0, "允许添加", 13, 21, [](TDControl& c) { StoreCaption(c, "允许添加"); }));
    rows.push_back(
        OptionBox("cbAllowGroup_TE", p0, "允许组队", 13, 54, [](TDControl& c) { StoreCaption(c, "允许组队"); }));
    rows.push_back(
        OptionBox("cbAllowTrade_TE", p0, "允许交易", 13, 87, [](TDControl& c) { StoreCaption(c, "允许交易"); }));
    // Column titles for the nearby list; their lefts 106, 226, 320, 385 and 498 follow the widths
    // of the titles before them.
    rows.push_back(Title("DNearMemNameLb_TE", p0, "队伍[标题]", 106, 5, 120, 12));
    rows.push_back(Title("DNearMemJobLb_TE", p0, "职业[标题]", 226, 5, 94, 12));
    rows.push_back(Title("DNearMemLvLb_TE", p0, "等级[标题]", 320, 5, 64, 12));
    rows.push_back(Title("DNearMemGuildLb_TE", p0, "行会[标题]", 385, 5, 112, 12));
    rows.push_back(Title("DNearMemOpLb_TE", p0, "操作[标题]", 498, 5, 110, 12));

    // Page 1: groups.
    const std::string_view p1 = "DSocialPageCtrl_1";
    rows.push_back(Page(1, "组队"));
    // Both group pages fill the page at 0, 0, 607 by 351. Which one shows is decided by
    // SubPageClick.
    rows.push_back(Window("DMyGroupPage_TE", p1, "我的队伍界面", 773, 0, 0, 607, 351));
    rows.push_back(Window("DNearGroupPage_TE", p1, "附近队伍界面", 763, 0, 0, 607, 351));
    rows.push_back(ListButton("DBMyGroup_TE", p1, "我的队伍", 13, 12));
    rows.push_back(ListButton("DBNearGroup_TE", p1, "附近队伍", 13, 45));
    const std::string_view my = "DMyGroupPage_TE";
    rows.push_back(ListButton("DBCreateGroup_TE", my, "创建队伍", 519, 358));
    rows.push_back(ListButton("DBApplyList_TE", my, "申请列表", 255, 358));
    rows.push_back(ListButton("DBCallBackMem_TE", my, "召集队友", 343, 358));
    rows.push_back(ListButton("DBInviteMem_TE", my, "邀请成员", 431, 358));
    rows.push_back(ListButton("DBExitGroup_TE", my, "离开队伍", 519, 358));
    rows.push_back(OptionBox("chbAllowGroup_TE", my, "允许组队", 23, 362, [](TDControl& c) {
        StoreCaption(c, "允许组队");
        SetColours(c, 0xA8D4E8);
    }));
    // The list container has no image (face -1) and holds the template member row below.
    rows.push_back(Window("DMyGroupListWin_TE", my, "队伍信息", -1, 108, 24, 500, 327));
    rows.push_back(Title("DMyGroupMemNameLb_TE", my, "名字[标题]", 106, 5, 120, 12));
    rows.push_back(Title("DMyGroupMemJobLb_TE", my, "职业[标题]", 226, 5, 94, 12));
    rows.push_back(Title("DMyGroupMemLvLb_TE", my, "等级[标题]", 320, 5, 64, 12));
    rows.push_back(Title("DMyGroupMemGuildLb_TE", my, "行会[标题]", 385, 5, 112, 12));
    rows.push_back(Title("DMyGroupMemMapLb_TE", my, "所在地图[标题]", 498, 5, 110, 12));
    // Image gets -1 for the move index and 790 for down.
    rows.push_back(TRow("DMyGroupMemFrame_TE", "TDButton", "DMyGroupListWin_TE", "玩家信息框")
                       .Image(TImageLib::Jpk_NewopUI, 775, -1, 790)
                       .Box(0, 0, 499, 24));
    const std::string_view mf = "DMyGroupMemFrame_TE";
    rows.push_back(Cell("DMyGroupMemName_TE", mf, "名字", 0, 0, 120, 24));
    rows.push_back(Cell("DMyGroupMemJob_TE", mf, "职业", 120, 0, 94, 24));
    rows.push_back(Cell("DMyGroupMemLv_TE", mf, "等级", 214, 0, 64, 24));
    rows.push_back(Cell("DMyGroupMemGuild_TE", mf, "行会", 279, 0, 112, 24));
    rows.push_back(Cell("DMyGroupMemMap_TE", mf, "所在地图", 392, 0, 110, 24));
    rows.push_back(Picture("DMyGroupNoGrpImg_TE", my, "图片", 776, 220, 145, 292, 35));
    const std::string_view near = "DNearGroupPage_TE";
    // Nearby-group rows: the title strip is 35 high and the list starts at top 35 under it.
    rows.push_back(Window("DNearGroupListWin_TE", near, "附近队伍信息", -1, 108, 35, 500, 316));
    rows.push_back(Title("DNearGroupNameLb_TE", near, "队伍[标题]", 106, 0, 140, 35));
    rows.push_back(Title("DNearGroupGuildLb_TE", near, "行会[标题]", 246, 0, 160, 35));
    rows.push_back(Title("DNearGroupMemNumLb_TE", near, "人数[标题]", 406, 0, 90, 35));
    rows.push_back(Title("DNearGroupOpLb_TE", near, "操作[标题]", 496, 0, 112, 35));
    rows.push_back(Window("DNearGroupFrame_TE", "DNearGroupListWin_TE", "队伍信息", 764, 0, 0, 499, 35));
    const std::string_view nf = "DNearGroupFrame_TE";
    rows.push_back(Cell("DNearGroupName_TE", nf, "队伍", 0, 0, 140, 35));
    rows.push_back(Cell("DNearGroupGuild_TE", nf, "行会", 140, 0, 160, 35));
    rows.push_back(Cell("DNearGroupMemNum_TE", nf, "人数", 300, 0, 90, 35));
    rows.push_back(ListButton("DNearGroupApply_TE", nf, "申请", 406, 2, 79, 30));

    // The group-request list.
    const std::string_view apply = "DApplyWin_TE";
    // The request dialog is top-level (empty parent) at the same box as the social window, 170,
    // 220.
    rows.push_back(Window(apply, "", "组队申请", 779, 170, 220, 680, 400));
    rows.push_back(TRow("DApplyClose_TE", "TDButton", apply, "关闭")
                       .Image(TImageLib::Jpk_NewopUI, 750, 750, 751)
                       .Box(680, -1, 20, 32));
    rows.push_back(Picture("DApplyImg_TE", apply, "标题图片", 766, 292, 20, 95, 29));
    rows.push_back(Window("DApplyFrame_TE", apply, "申请列表", 768, 40, 68, 600, 313));
    // The list container starts 27 below its frame, under the 27-high column titles, and is 286
    // high, so the two add up to the frame's 313.
    rows.push_back(Window("DApplyListWin_TE", "DApplyFrame_TE", "申请列表容器", -1, 0, 27, 600, 286));
    rows.push_back(Title("DApplyNameLb_TE", "DApplyFrame_TE", "名字[标题]", 0, 0, 132, 27));
    rows.push_back(Title("DApplyGuildLb_TE", "DApplyFrame_TE", "行会[标题]", 132, 0, 135, 27));
    rows.push_back(Title("DApplyLvLb_TE", "DApplyFrame_TE", "等级[标题]", 267, 0, 138, 27));
    rows.push_back(Title("DApplyOpLb_TE", "DApplyFrame_TE", "操作[标题]", 405, 0, 192, 27));
    rows.push_back(Window("DApplyMemFrame_TE", "DApplyListWin_TE", "玩家信息框", 769, 0, 0, 600, 40));
    const std::string_view af = "DApplyMemFrame_TE";
    rows.push_back(Cell("DApplyName_TE", af, "名字", 0, 0, 132, 40));
    rows.push_back(Cell("DApplyGuild_TE", af, "行会", 132, 0, 135, 40));
    rows.push_back(Cell("DApplyLv_TE", af, "等级", 267, 0, 138, 40));
    rows.push_back(ListButton("DApplyRefuse_TE", af, "拒绝", 415, 5, 79, 30));
    rows.push_back(ListButton("DApplyAgree_TE", af, "同意", 512, 5, 79, 30));

    // The group-invitation dialog.
    const std::string_view inv = "DInviteWin_TE";
    rows.push_back(Window(inv, "", "组队邀请", 779, 170, 220, 680, 400));
    rows.push_back(TRow("DInviteClose_TE", "TDButton", inv, "关闭")
                       .Image(TImageLib::Jpk_NewopUI, 750, 750, 751)
                       .Box(680, -1, 20, 32));
    rows.push_back(Picture("DInviteImg_TE", inv, "标题图片", 770, 291, 20, 97, 29));
    static constexpr std::string_view kInvite[4][2] = {{"DBInviteNear_TE", "附近"},
                                                       {"DBInviteFriend_TE", "好友"},
                                                       {"DBInviteGuild_TE", "行会"},
                                                       {"DBInviteName_TE", "输入名字"}};
    // The four invite source buttons stack 40 apart: tops 55, 95, 135 and 175.
    for (int i = 0; i < 4; ++i)
        rows.push_back(TRow(kInvite[i][0], "TDButton", inv, kInvite[i][1])
                           .Box(20, 55 + 40 * i, 98, 35)
                           .Caption(kInvite[i][1])
                           .Preset(&PresetInviteButton));
    rows.push_back(Window("DInviteFrame_TE", inv, "申请列表", 771, 144, 55, 505, 324));
    rows.push_back(Window("DInviteListWin_TE", "DInviteFrame_TE", "申请列表容器", -1, 0, 27, 505, 297));
    rows.push_back(Title("DInviteNameLb_TE", "DInviteFrame_TE", "名字[标题]", 0, 0, 134, 27));
    rows.push_back(Title("DInviteGuildLb_TE", "DInviteFrame_TE", "行会[标题]", 134, 0, 134, 27));
    rows.push_back(Title("DInviteLvLb_TE", "DInviteFrame_TE", "等级[标题]", 268, 0, 140, 27));
    rows.push_back(Title("DInviteOpLb_TE", "DInviteFrame_TE", "操作[标题]", 408, 0, 96, 27));
    rows.push_back(Window("DInviteMemFrame_TE", "DInviteListWin_TE", "玩家信息框", 772, 0, 0, 504, 40));
    const std::string_view inf = "DInviteMemFrame_TE";
    rows.push_back(Cell("DInviteName_TE", inf, "名字", 0, 0, 134, 40));
    rows.push_back(Cell("DInviteGuild_TE", inf, "行会", 134, 0, 134, 40));
    rows.push_back(Cell("DInviteLv_TE", inf, "等级", 268, 0, 140, 40));
    // Uses the list-button preset, then sets EnaIndex to -1 through Other.
    rows.push_back(TRow("DInviteOp_TE", "TDButton", inf, "邀请")
                       .Box(417, 5, 79, 30)
                       .Caption("邀请")
                       .Preset(&PresetListButton)
                       .Other([](TDControl& c) { Set(c, TDControlFields::EnaIndex, -1); }));

    // Page 2: friends and the blacklist.
    const std::string_view p2 = "DSocialPageCtrl_2";
    rows.push_back(Page(2, "好友"));
    // The 0 height in Box is replaced on the next line by the OwnerHeight rule; the same happens
    // for the blacklist window.
    rows.push_back(TRow("DMyFriendPage_TE", "TDWindow", p2, "我的好友界面").Box(108, 0, 498, 0));
    rows.back().H = TCoord::By(&OwnerHeight);
    rows.push_back(TRow("DBlackPage_TE", "TDWindow", p2, "黑名单界面").Box(108, 0, 498, 0));
    rows.back().H = TCoord::By(&OwnerHeight);
    rows.push_back(Window("DFriendWin_TE", p2, "玩家信息", 791, 108, 0, 498, 35));
    rows.push_back(ListButton("DBMyFriend_TE", p2, "我的好友", 13, 12));
    rows.push_back(ListButton("DBBlack_TE", p2, "黑名单", 13, 45));
    const std::string_view fw = "DFriendWin_TE";
    // A 2-wide, 395-high picture with OverSpread set.
    rows.push_back(Picture("DFriendImg_TE", fw, "图片", 792, 0, 0, 2, 395, &Stretched));
    rows.push_back(Window("DFriendListWin_TE", fw, "好友列表容器", -1, 0, 35, 498, 320));
    rows.push_back(Title("DFriendNameLb_TE", fw, "名字[标题]", 0, 0, 130, 35));
    rows.push_back(Title("DFriendLvLb_TE", fw, "等级[标题]", 130, 0, 74, 35));
    rows.push_back(Title("DFriendRankLb_TE", fw, "职位[标题]", 204, 0, 68, 35));
    rows.push_back(Title("DFriendGuildLb_TE", fw, "行会[标题]", 272, 0, 163, 35));
    rows.push_back(Title("DFriendStLb_TE", fw, "状态[标题]", 435, 0, 63, 35));
    rows.push_back(
        TRow("DFriendMemFrame_TE", "TDWindow", "DFriendListWin_TE", "好友信息框").Box(0, 0, 498, 34).Other(&Stretched));
    const std::string_view ff = "DFriendMemFrame_TE";
    rows.push_back(Picture("DFriendMemFrameLine_TE", ff, "图片", 774, 0, 32, 498, 2, &Stretched));
    rows.push_back(Cell("DFriendName_TE", ff, "名字", 0, 0, 130, 32));
    rows.push_back(Cell("DFriendLv_TE", ff, "等级", 130, 0, 74, 32));
    rows.push_back(Cell("DFriendRank_TE", ff, "职位", 204, 0, 68, 32));
    rows.push_back(Cell("DFriendGuild_TE", ff, "行会", 272, 0, 163, 32));
    rows.push_back(Cell("DFriendSt_TE", ff, "状态", 435, 0, 63, 32));
    rows.push_back(ListButton("DBAddFriend_TE", "DMyFriendPage_TE", "添加好友", 411, 355));
    // Fixed caption text showing zero of 100; nothing in this file updates it.
    rows.push_back(TRow("DFriendOnLine_TE", "TDLabel", "DMyFriendPage_TE", "在线人数")
                       .Box(8, 369, 63, 12)
                       .Caption("好友：0/100")
                       .Other(&Colours<0xFFFFFF>));
    rows.push_back(Picture("DNoFriendImg_TE", "DMyFriendPage_TE", "图片", 793, 25, 188, 450, 28, &Stretched));
    rows.push_back(ListButton("DBAddBlack_TE", "DBlackPage_TE", "添加黑名单", 411, 355));
    rows.push_back(TRow("DBlackTip_TE", "TDLabel", "DBlackPage_TE", "黑名单Tip")
                       .Box(8, 369, 63, 12)
                       .Caption("频道聊天内不会接收黑名单内玩家发送的信息")
                       .Other(&Colours<0xFFFFFF>));
    rows.push_back(Picture("DNoBlackImg_TE", "DBlackPage_TE", "图片", 794, 8, 188, 478, 30));

    // Page 3: mail.
    const std::string_view p3 = "DSocialPageCtrl_3";
    // Page 3 gets its own face and a size of 614 by 395, larger than page 0's 607 by 351.
    TScreenRow page3 = Page(3, "邮件");
    page3.SetImage = true;
    page3.ImageLib = TImageLib::Jpk_NewopUI;
    page3.Face = 2070;
    page3.W = TCoord::Val(614);
    page3.H = TCoord::Val(395);
    rows.push_back(page3);
    rows.push_back(Window("DMailListWin_TE", p3, "邮件列表", -1, 4, 10, 190, 330));
    rows.push_back(TRow("DMailBtn_TE", "TDButton", "DMailListWin_TE", "邮件")
                       .Image(TImageLib::Jpk_NewopUI, 2072, 2072, 2071)
                       .Box(0, 0, 187, 62));
    rows.push_back(
        TRow("DMailLbTitle_TE", "TDLabel", p3, "主题").Box(216, 10, 367, 20).Caption("主题：").Other(&PresetMailField));
    rows.push_back(TRow("DMailLbSend_TE", "TDLabel", p3, "发送者")
                       .Box(216, 40, 367, 20)
                       .Caption("发送者：")
                       .Other(&PresetMailField));
    rows.push_back(
        TRow("DMailLbTime_TE", "TDLabel", p3, "时间").Box(216, 70, 367, 20).Caption("时间：").Other(&PresetMailField));
    rows.push_back(TRow("DMailLbMemo_TE", "TDLabel", p3, "邮件内容").Box(216, 100, 367, 160).Other(&PresetMailField));
    rows.push_back(TRow("DMailLbAppend_TE", "TDLabel", p3, "附件").Box(221, 288, 16, 30).Other([](TDControl& c) {
        SetColours(c, 0x008080);
        Set(AsLabel(c), TDLabelFields::CapAlignment, TAlignment::taLeftJustify);
    }));
    rows.push_back(TRow("DMailLbReceived_TE", "TDLabel", p3, "已领取")
                       .Box(391, 300, 36, 16)
                       .Caption("已领取")
                       .Other([](TDControl& c) {
                           SetColours(c, 0x008000);
                           Set(AsLabel(c), TDLabelFields::CapAlignment, TAlignment::taCenter);
                       }));
    // Builds a mail action button from three consecutive images of wzl_ui_common, all at top 355.
    // For face 51 the indexes are 51, 52 and 53.
    const auto mailButton = [p3](std::string_view name, std::string_view text, int32_t face, int32_t l, int32_t w) {
        return TRow(name, "TDButton", p3, text)
            .Image(TImageLib::wzl_ui_common, face, face + 1, face + 2)
            .Box(l, 355, w, 35)
            .Caption(text)
            .Preset(&PresetGoldCaption);
    };
    rows.push_back(mailButton("DMailGetAllAnnex_TE", "全部提取", 51, 13, 80));
    rows.push_back(mailButton("DMailDelRead_TE", "删除已读", 51, 93, 80));
    rows.push_back(mailButton("DMailGetAnnex_TE", "提取", 48, 416, 58));
    rows.push_back(mailButton("DMailDel_TE", "删除", 48, 506, 58));
    // A 12 by 12 left-aligned tag inside the mail list entry; the caption hook passed in sets its
    // stored text.
    const auto tag = [](std::string_view name, std::string_view show, int32_t l, int32_t t, TPreset caption) {
        return TRow(name, "TDLabel", "DMailBtn_TE", show).Box(l, t, 12, 12).Preset(&PresetMailTag).Other(caption);
    };
    rows.push_back(tag("DMailBtnSendName_TE", "发送者", 12, 7, [](TDControl& c) { StoreCaption(c, "系统"); }));
    rows.push_back(tag("DMailBtnRead", "已读,未读", 120, 7, [](TDControl& c) { StoreCaption(c, "已读"); }));
    rows.push_back(tag("DMailBtnTitle", "标题", 12, 36, [](TDControl& c) { StoreCaption(c, "邮件标题"); }));
    rows.push_back(TRow("DMailBtnCanDel", "TDButton", "DMailBtn_TE", "可删除标记")
                       .Image(TImageLib::Jpk_NewopUI, 2074, 2074, 2074)
                       .Box(140, 25, 40, 40));
    return rows;
}

// The label's caption colour in its state, as the label itself picks it.
uint32_t LabelColour(const TDLabel& l)
{
    // Order of precedence: a fixed colour wins, then disabled, then pressed, then hovered, else
    // the normal colour.
    if (l.FixedColor)
        return l.DFColor;
    if (!l.Enabled)
        return l.DFEnabledColor;
    if (l.Pressed)
        return l.DFDownColor;
    if (!l.IsMouseOut)
        return l.DFMoveColor;
    return l.DFColor;
}

void MailMemoDirectPaint(TDControl* sender, TDXDrawCanvas& canvas)
{
    // Returns when the sender is not a label or has no parent, since the clip rectangle comes from
    // the parent.
    auto* l = dynamic_cast<TDLabel*>(sender);
    if (l == nullptr || l->DParent == nullptr)
        return;
    const TDControl* p = l->DParent;
    const TRect r = p->SurfaceRect();
    // When the parent clips, the fill uses the parent's surface rectangle; otherwise it uses the
    // label's own screen rectangle.
    if (l->DrawBackRct)
        canvas.FillRectAlpha(p->IsClip ? r : l->GetScreenRect(), l->DFBackColor, l->BackAlpha);
    // The sample mail: every "\\" of it starts a new line (replaced before the GBK conversion, where
    // a trail byte may equal it).
    std::string utf8 = "邮件内容(文本偏移控制第一行位置,显示方式为左对齐)\\邮件内容第二行\\邮件内容第三行";
    // Searching again from at + 4 skips the "<br>" just inserted. For example, "a\\b" becomes
    // "a<br>b".
    for (size_t at = utf8.find('\\'); at != std::string::npos; at = utf8.find('\\', at + 4))
        utf8.replace(at, 1, "<br>");
    const std::string text = common::Utf8ToGbk(utf8);
    const uint32_t colour = LabelColour(*l);
    // Text starts at the label's position moved by its OffSetX and OffSetY; x is the pen offset
    // within the current line.
    const int32_t x0 = l->ToScreenX(l->Left + l->OffSetX), y0 = l->ToScreenY(l->Top + l->OffSetY);
    int32_t x = 0, line = 0;
    // Draws one run at the pen and advances x by its measured width, so runs on the same line sit
    // end to end.
    const auto draw = [&](const std::string& run) {
        const int32_t px = x0 + x, py = y0 + 15 * line;
        // Bold size-9 text is drawn with an outline and clipped to the parent or label rectangle;
        // other fonts convert to UTF-16 and clip only when the parent clips.
        if (l->FontType == TFontType::ftSize9b) {
            OutlinedTextOut(canvas, run, px, py, colour, p->IsClip ? r : l->ScreenRect(), 1);
            x += OutlinedTextWidth(canvas, run, 1);
        } else {
            const std::u16string wide = GbkToU16(run);
            if (p->IsClip)
                canvas.TextOutClip(px, py, wide, colour, r);
            else
                canvas.TextOut(px, py, wide, colour);
            x += canvas.TextWidth(wide);
        }
    };
    std::string rest = text;
    while (rest.find('<') != std::string::npos && rest.find('>') != std::string::npos) {
        const size_t open = rest.find('<');
        if (open > 0) {
            draw(rest.substr(0, open));
            rest.erase(0, open);
        }
        const size_t close = rest.find('>');
        // If the only '>' came before the '<', it was erased with the leading text, so the loop
        // stops and the rest, '<' included, is drawn as text.
        if (close == std::string::npos || close < 1)
            break;
        const std::string tagName = rest.substr(1, close - 1);
        rest.erase(0, close + 1);
        if (tagName == "br") {
            ++line;
            x = 0;
        }
    }
    // Draws any text after the last tag, or all of it when there were no tags.
    if (!rest.empty())
        draw(rest);
}

// Draws the caption vertically at the label's offset position in its DFColor; this label is 16 by
// 30.
void AttachmentDirectPaint(TDControl* sender, TDXDrawCanvas& canvas)
{
    if (sender == nullptr)
        return;
    canvas.TextOutVert(sender->ToScreenX(sender->Left + sender->OffSetX),
                       sender->ToScreenY(sender->Top + sender->OffSetY), 2, u"附件", sender->DFColor);
}

} // namespace

// Rows() runs once per screen instance, and the base class builds the controls from it.
TDSocial::TDSocial(TDControl* container) : TTableScreen(container, Rows()) {}

void TDSocial::AfterBuild(TGuiManager& /*manager*/)
{
    // Every lookup is guarded, so a row that is renamed or missing skips its step.
    for (std::string_view name : {"DSocialFrameImg_TE", "DMyGroupNoGrpImg_TE", "DApplyImg_TE", "DInviteImg_TE",
                                  "DFriendImg_TE", "DNoFriendImg_TE", "DNoBlackImg_TE"})
        if (TDControl* c = Control(name))
            SetPublished(*c, "DownOff", 0);
    // Each click passes its sender to SubPageClick on this screen.
    for (std::string_view name : kSubButtons)
        if (auto* b = dynamic_cast<TDButton*>(Control(name)))
            b->OnClick = [this](TDControl* sender, int32_t, int32_t) { SubPageClick(sender); };
    if (TDControl* memo = Control("DMailLbMemo_TE"))
        memo->OnDirectPaint = &MailMemoDirectPaint;
    if (TDControl* append = Control("DMailLbAppend_TE"))
        append->OnDirectPaint = &AttachmentDirectPaint;
    // Page 0 is shown last, after the hooks are in place.
    if (auto* pc = dynamic_cast<TDPageControl*>(Control("DSocialPageCtrl"))) {
        Set(*pc, TDPageControlFields::TabIndex, 0);
        pc->ShowPage(0);
    }
}

void TDSocial::SubPageClick(TDControl* sender)
{
    // Each page is visible only when its paired button is the sender. A click on DBMyGroup_TE
    // shows DMyGroupPage_TE and hides the other three, the two page-2 windows included. A null
    // sender hides all four.
    for (size_t i = 0; i < kSubPages.size(); ++i)
        if (TDControl* page = Control(kSubPages[i]))
            page->SetVisible(sender != nullptr && Control(kSubButtons[i]) == sender);
}

} // namespace uiforge
