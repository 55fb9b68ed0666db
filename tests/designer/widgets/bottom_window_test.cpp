// The bottom bar's window-like widgets and the nine-slice window: defaults, anchoring rules,
// the chat box's height drag, drags, Esc, the insets kept in Tag and the offsets, and their faces.

#include <gtest/gtest.h>

#include <climits>

#include "designer/render/dx_canvas.h"
#include "designer/widgets/d_bottom_windows.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/d_window_slice.h"
#include "designer/widgets/property_table.h"
#include "widget_harness.h"

namespace uiforge {
namespace {

// Fixture for the bar's widgets. Each test builds its widgets on the harness's Root or on a desk
// window, and the callbacks it installs append to the shared Log that the expectations compare.
class BottomWindowTest : public test::WidgetFixture {
protected:
    // Creates a 160 x 120 top-level window and registers it with the manager, so pointer events
    // sent through Router reach its children. The game-mode drag margin in DragRulesOfEachClass is
    // measured against this size.
    TDControl* MakeDesk()
    {
        TDControl* desk = Make(nullptr, "desk", 0, 0, 160, 120);
        Manager->AddWindow(desk, true);
        return desk;
    }
    // A surface of the game's size for the drag limits.
    void LargeSurface()
    {
        // The manager and the router get the same size. ChatBoxTopEdgeFollowsThePointer relies on
        // the 768-high surface: moves to within 100 pixels of its bottom are ignored by the chat
        // box's height drag.
        Manager->SetScreenSize(1024, 768);
        Router->SetPanelSize(1024, 768);
    }
    void WatchCenter(TDBarWindowBase* w)
    {
        // Records each centring report as "name:Center(1)" or "name:Center(0)". A setter that does
        // not report adds no entry, and the expected logs count on that.
        w->BackCallCenter = [this](TDControl* sender, bool value) {
            Log.push_back(sender->Name + ":Center(" + (value ? "1" : "0") + ")");
        };
    }
};

TEST_F(BottomWindowTest, Defaults)
{
    // One row per class: its factory, the ControlKind it must report, and whether it starts
    // centred.
    struct TCase {
        const char* Name;
        std::function<TDBarWindowBase*(TComponent*)> Make;
        uint8_t Kind;
        bool IsCenter;
    };
    const TCase cases[] = {
        {"bottom", [](TComponent* o) { return CreateControl<TDBottom>(o); }, 18, false},
        {"chat", [](TComponent* o) { return CreateControl<TDChatBotGrid>(o); }, 23, false},
        {"panel", [](TComponent* o) { return CreateControl<TDBotWindow>(o); }, 24, false},
        {"bound", [](TComponent* o) { return CreateControl<TDBotBelWindow>(o); }, 25, true},
        {"slice", [](TComponent* o) { return CreateControl<TDWindowSlice>(o); }, 29, false},
    };
    // All five classes share the 120 x 120 default size. They start neither floating, Esc-closable
    // nor fixed to an edge, and only the bound window starts centred.
    for (const TCase& c : cases) {
        TDBarWindowBase* w = c.Make(Root.get());
        EXPECT_EQ(w->ControlKind, c.Kind) << c.Name;
        EXPECT_EQ(w->Width, 120) << c.Name;
        EXPECT_EQ(w->Height, 120) << c.Name;
        EXPECT_FALSE(w->Floating) << c.Name;
        EXPECT_FALSE(w->EscExit) << c.Name;
        EXPECT_EQ(w->IsCenter, c.IsCenter) << c.Name;
        EXPECT_FALSE(w->boFixBottom || w->boFixRight) << c.Name;
        EXPECT_EQ(w->ControlStyle, TDControlStyle::dsNone) << c.Name;
    }
    // Class-specific defaults, checked after the shared ones. The chat box is not movable and
    // fills its width. The bound window follows the chat box parent. A slice window starts with
    // only a one-pixel left slice, full alpha and no background colour.
    auto* chat = CreateControl<TDChatBotGrid>(Root.get());
    EXPECT_FALSE(chat->CanMove);
    EXPECT_EQ(chat->WidthType, TWidthType::wfill);
    EXPECT_EQ(chat->AdaptiveWidth, 0);
    auto* bound = CreateControl<TDBotBelWindow>(Root.get());
    EXPECT_EQ(bound->DParentType, TDParentControl::dpChatBotGrid);
    EXPECT_TRUE(bound->boFlowChatBot);
    auto* slice = CreateControl<TDWindowSlice>(Root.get());
    EXPECT_EQ(slice->SliceL, 1);
    EXPECT_EQ(slice->SliceR + slice->SliceT + slice->SliceB, 0);
    EXPECT_EQ(slice->BackAlpha, 255);
    EXPECT_FALSE(slice->HaveBGColor);
}

TEST_F(BottomWindowTest, TheBarOwnsTwoPanels)
{
    // The bar is created on the desk, a registered window, rather than on Root.
    TDControl* desk = MakeDesk();
    auto* bar = CreateControl<TDBottom>(desk);
    ASSERT_NE(bar->LeftPanel(), nullptr);
    ASSERT_NE(bar->RightPanel(), nullptr);
    EXPECT_EQ(bar->LeftPanel()->Name, "DBottom_LPan");
    EXPECT_EQ(bar->LeftPanel()->Tag, 0);
    EXPECT_EQ(bar->RightPanel()->Name, "DBottom_RPan");
    EXPECT_EQ(bar->RightPanel()->Tag, 1);
    // The two panels are the bar's only children, left before right, and their Tag values 0 and 1
    // tell them apart.
    EXPECT_EQ(bar->Children, (std::vector<TDControl*> {bar->LeftPanel(), bar->RightPanel()}));
    EXPECT_EQ(bar->LeftPanel()->DParent, bar);
    // The owner frees the panels; the bar's references turn empty.
    FreeControl(bar->LeftPanel());
    EXPECT_EQ(bar->LeftPanel(), nullptr);
    // The bar is freed after one of its panels is already gone; the test expects this to complete
    // without touching the freed panel.
    FreeControl(bar);
}

TEST_F(BottomWindowTest, CentringAndAFixedRightDistanceExcludeEachOther)
{
    auto* panel = CreateControl<TDBotWindow>(Root.get());
    panel->Name = "panel";
    // Setting GUI3000 to 1 reports Center(1). GUI1220 = 1 then turns centring off, reporting
    // Center(0), and sets boFixRight. A second GUI3000 = 1 clears boFixRight and reports Center(1)
    // again. These are the three entries expected below.
    WatchCenter(panel);
    EXPECT_TRUE(SetProperty(*panel, "GUI3000", int64_t(1)));
    EXPECT_TRUE(SetProperty(*panel, "GUI1220", int64_t(1)));
    EXPECT_FALSE(panel->IsCenter);
    EXPECT_TRUE(panel->boFixRight);
    EXPECT_TRUE(SetProperty(*panel, "GUI3000", int64_t(1)));
    EXPECT_FALSE(panel->boFixRight);
    EXPECT_TRUE(SetProperty(*panel, "GUI1220", int64_t(0))); // false: no call
    EXPECT_EQ(Log, (std::vector<std::string> {"panel:Center(1)", "panel:Center(0)", "panel:Center(1)"}));

    // A bound window keeps the fixed distances only while it is bound to the main bar.
    auto* bound = CreateControl<TDBotBelWindow>(Root.get());
    bound->Name = "bound";
    WatchCenter(bound);
    Log.clear();
    // Before a binding is chosen, the fixed-distance properties are accepted but change nothing,
    // and the window stays centred.
    EXPECT_TRUE(SetProperty(*bound, "GUI1210", int64_t(1)));
    EXPECT_TRUE(SetProperty(*bound, "GUI1220", int64_t(1)));
    EXPECT_FALSE(bound->boFixBottom);
    EXPECT_FALSE(bound->boFixRight);
    EXPECT_TRUE(bound->IsCenter);
    // After GUI1230 = 3, the binding the test treats as the main bar, the same two setters fix the
    // bottom and right distances and turn centring off.
    EXPECT_TRUE(SetProperty(*bound, "GUI1230", int64_t(3)));
    EXPECT_TRUE(SetProperty(*bound, "GUI1210", int64_t(1)));
    EXPECT_TRUE(SetProperty(*bound, "GUI1220", int64_t(1)));
    EXPECT_TRUE(bound->boFixBottom);
    EXPECT_TRUE(bound->boFixRight);
    EXPECT_FALSE(bound->IsCenter);
    EXPECT_TRUE(SetProperty(*bound, "GUI3000", int64_t(1)));
    // Rebinding with GUI1230 = 1 drops both fixed distances again.
    EXPECT_TRUE(SetProperty(*bound, "GUI1230", int64_t(1)));
    EXPECT_FALSE(bound->boFixBottom);
    EXPECT_FALSE(bound->boFixRight);
    EXPECT_TRUE(SetProperty(*bound, "GUI3000", int64_t(1)));
    // A binding value outside the known set is refused and leaves the window unchanged.
    EXPECT_FALSE(SetProperty(*bound, "GUI1230", int64_t(4))) << "no such binding";
    // The centring is told as "centred on the main bar".
    EXPECT_EQ(Log, (std::vector<std::string> {"bound:Center(1)", "bound:Center(0)", "bound:Center(1)",
                                              "bound:Center(0)", "bound:Center(0)"}));
}

TEST_F(BottomWindowTest, ChatBoxLimits)
{
    // The limits are checked on the large surface, which is set before the box is placed.
    LargeSurface();
    TDControl* desk = MakeDesk();
    // The box spans y 500..700. With anchor y 1.0, its bottom edge (700) is what the maximum is
    // derived from.
    auto* chat = Make<TDChatBotGrid>(desk, "chat", 0, 500, 300, 200);
    chat->SetAnchorPointYField(1.0);
    struct TCase {
        int32_t Min, Max, ExpectedMin, ExpectedMax;
    };
    // Each row gives the minimum and maximum passed and what is stored. 200 and 400 are kept, and
    // 667 is accepted for both. The rejected values 668, 0, -5 and 2000 make the limits fall back
    // to 164 and 549.
    const TCase cases[] = {
        {0, 2000, 164, 549}, {200, 400, 200, 400}, {668, 668, 164, 549}, {667, 667, 667, 667}, {-5, -5, 164, 549},
    };
    for (const TCase& c : cases) {
        // Each SetMinChgH call leaves MaxChgH at 600, the bottom edge 700 less 100, before
        // SetMaxChgH applies the row's maximum. So every row starts from the same maximum,
        // whatever the previous row stored.
        chat->SetMinChgH(c.Min);
        EXPECT_EQ(chat->MinChgH, c.ExpectedMin) << c.Min;
        EXPECT_EQ(chat->MaxChgH, 600) << "the box's bottom edge (700) less 100";
        chat->SetMaxChgH(c.Max);
        EXPECT_EQ(chat->MaxChgH, c.ExpectedMax) << c.Max;
    }
}

TEST_F(BottomWindowTest, ChatBoxTopEdgeFollowsThePointer)
{
    LargeSurface();
    TDControl* desk = MakeDesk();
    // The desk is enlarged to the surface so that the chat box, placed far below the default
    // 120-pixel height, lies inside its parent.
    desk->SetWidth(1024);
    desk->SetHeight(768);
    auto* chat = Make<TDChatBotGrid>(desk, "chat", 10, 400, 300, 200);
    // Anchor y 1.0 keeps the bottom edge at 400 + 200 = 600, so height changes move only the top.
    chat->SetAnchorPointYField(1.0);
    Set(*chat, TDChatBotGridFields::CanMove, true);
    Set(*chat, TDChatBotGridFields::MinChgH, 164);
    Set(*chat, TDChatBotGridFields::MaxChgH, 260);
    // Records each reported change of the top, with 1 for game mode and 0 for design mode.
    chat->BackMChgTop = [this](int32_t v, bool game) {
        Log.push_back("top(" + std::to_string(v) + "," + (game ? "1" : "0") + ")");
    };
    PaintFrame();
    struct TStep {
        int32_t Y;
        int32_t Height, Top;
        const char* Told; // nullptr: nothing
    };
    // Pressed at y 410; each row is one pointer step.
    const TStep steps[] = {
        {430, 180, 420, "top(-20,1)"}, // inside the limits
        {480, 164, 436, "top(-16,1)"}, // below the minimum: stops at it
        {500, 164, 436, nullptr}, // already at the minimum
        {380, 230, 370, "top(66,1)"}, // up again: the anchor moved with the top (446)
        {300, 260, 340, "top(30,1)"}, // above the maximum: stops at it
        {250, 260, 340, nullptr},      {700, 260, 340, nullptr}, // within 100 pixels of the bottom edge: ignored
    };
    // The press at y 410 is 10 pixels below the top and captures the pointer, and the top then
    // follows the pointer's vertical moves. In the first row, 430 moves the top down 20 to 420,
    // giving height 600 - 420 = 180. The report is -20, the change of the top with its sign
    // reversed.
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 100, 410, false);
    ASSERT_EQ(Manager->Capture(), chat);
    // Log is cleared per step, so each row checks only what its own move reported. A step that
    // changes nothing must report nothing.
    for (const TStep& s : steps) {
        Log.clear();
        Router->MouseMoved(ssLeft, 100, s.Y);
        EXPECT_EQ(chat->Height, s.Height) << s.Y;
        EXPECT_EQ(chat->Top, s.Top) << s.Y;
        EXPECT_EQ(chat->Left, 10) << "the box never moves sideways in the game";
        EXPECT_EQ(Log, s.Told ? std::vector<std::string> {s.Told} : std::vector<std::string> {}) << s.Y;
    }
    // The release ends the capture. The box keeps the 260 height and 340 top it reached.
    Router->MouseReleased(TMouseButton::mbLeft, 0, 100, 250);
    EXPECT_EQ(Manager->Capture(), nullptr);

    // The edge case of a 200-high box with minimum 164 dragged down by 50.
    chat->SetHeight(200);
    chat->SetTop(400);
    Log.clear();
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 100, 410, false);
    Router->MouseMoved(ssLeft, 100, 460);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 100, 460);
    EXPECT_EQ(chat->Height, 164);
    EXPECT_EQ(chat->Top, 436);
    EXPECT_EQ(Log, (std::vector<std::string> {"top(-36,1)"}));

    // Design mode moves the whole box and tells the change of its top.
    Manager->SetDesignMode(true);
    Log.clear();
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 100, 450, false);
    Router->MouseMoved(ssLeft, 90, 470);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 90, 470);
    EXPECT_EQ(chat->Left, 0);
    EXPECT_EQ(chat->Top, 456);
    EXPECT_EQ(chat->Height, 164);
    EXPECT_EQ(Log, (std::vector<std::string> {"top(-20,0)"}));
}

TEST_F(BottomWindowTest, DragRulesOfEachClass)
{
    // The desk is 160 x 120, and the game-mode margin is 10 pixels inside it, so a pointer at y
    // 115 lies outside it.
    TDControl* desk = MakeDesk();
    auto* bar = Make<TDBottom>(desk, "bar", 0, 0, 50, 50);
    bar->SetAnchorPointYField(1.0);
    bar->LeftPanel()->SetVisible(false);
    bar->RightPanel()->SetVisible(false); // presses reach the bar itself
    auto* panel = Make<TDBotWindow>(desk, "panel", 60, 0, 40, 40);
    panel->SetAnchorPointYField(1.0);
    auto* slice = Make<TDWindowSlice>(desk, "slice", 110, 0, 40, 40);
    slice->SetAnchorPointYField(1.0);
    PaintFrame();
    // Press, one move, and release at the end point, all through the router, so capture and
    // selection run as they do for a real pointer.
    const auto drag = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        Router->MousePressed(TMouseButton::mbLeft, ssLeft, x0, y0, false);
        Router->MouseMoved(ssLeft, x1, y1);
        Router->MouseReleased(TMouseButton::mbLeft, 0, x1, y1);
    };
    // Design mode: the bar stays, the panel and the slice window follow without limits.
    Manager->SetDesignMode(true);
    // The press selects the bar, but a bar does not follow the pointer even in design mode.
    drag(20, 20, 25, 30);
    EXPECT_EQ(Manager->Selected(), bar);
    EXPECT_EQ(bar->Left, 0);
    EXPECT_EQ(bar->Top, 0);
    // The panel moves by the pointer's delta (-5, -18), from (60, 0) to (55, -18). Design mode
    // allows the negative top.
    drag(70, 20, 65, 2);
    EXPECT_EQ(panel->Left, 55);
    EXPECT_EQ(panel->Top, -18);
    // The slice window likewise moves by (+10, -15), to (120, -15).
    drag(120, 20, 130, 5);
    EXPECT_EQ(slice->Left, 120);
    EXPECT_EQ(slice->Top, -15);
    // Game: only floating widgets move, and only while the pointer is 10 pixels inside.
    Manager->SetDesignMode(false);
    PaintFrame();
    // A bar that is not floating stays put in game mode.
    drag(20, 20, 25, 30);
    EXPECT_EQ(bar->Left, 0);
    Set(*bar, TDControlFields::Floating, true);
    // With Floating set, x follows the pointer from 0 to 5. The move to y 115 falls outside the
    // 10-pixel margin of the 120-high desk, so Top stays 0.
    drag(20, 20, 25, 115); // y beyond the margin
    EXPECT_EQ(bar->Left, 5);
    EXPECT_EQ(bar->Top, 0);
    Set(*panel, TDControlFields::Floating, true);
    // The floating panel, left at (55, -18) by the design-mode drag, moves by (+5, +5) to (60,
    // -13). After the release it is no longer pressed.
    drag(70, 10, 75, 15);
    EXPECT_EQ(panel->Left, 60);
    EXPECT_EQ(panel->Top, -13);
    EXPECT_FALSE(panel->Downed());
}

TEST_F(BottomWindowTest, EscHidesUnlessAChildClosed)
{
    TDControl* desk = MakeDesk();
    // The inner slice window is a child of the outer panel, and both allow closing by Esc.
    auto* outer = Make<TDBotWindow>(desk, "outer", 0, 0, 100, 100);
    auto* inner = Make<TDWindowSlice>(outer, "inner", 10, 10, 40, 40);
    Set(*outer, TDBarWindowBaseFields::EscExit, true);
    Set(*inner, TDBarWindowBaseFields::EscExit, true);
    outer->OnEscClose = [this] { Log.push_back("outer"); };
    inner->OnEscClose = [this] { Log.push_back("inner"); };
    // The first EscClose on the outer window hides its Esc-closable child and returns true,
    // leaving itself visible. The second call, with no visible child to close, hides the outer
    // window. The callbacks record this order.
    EXPECT_TRUE(outer->EscClose());
    EXPECT_TRUE(outer->Visible);
    EXPECT_FALSE(inner->Visible);
    EXPECT_TRUE(outer->EscClose());
    EXPECT_FALSE(outer->Visible);
    EXPECT_EQ(Log, (std::vector<std::string> {"inner", "outer"}));
}

TEST_F(BottomWindowTest, SliceInsetsLiveInTagAndTheOffsets)
{
    // Tag starts with distinct high and low halves, so the expectations can see which 16 bits each
    // property writes.
    auto* w = CreateControl<TDWindowSlice>(Root.get());
    w->Tag = 0x12345678;
    // GUI0475 writes into the low 16 bits of Tag and keeps the high half 0x1234. -2 is stored as
    // 0xFFFE and read back as -2, so the getter sign-extends.
    EXPECT_TRUE(SetProperty(*w, "GUI0475", int64_t(-2)));
    EXPECT_EQ(std::get<int64_t>(*GetProperty(*w, "GUI0475")), -2);
    EXPECT_EQ(static_cast<uint32_t>(w->Tag), 0x1234FFFEu);
    // GUI0476 writes the high 16 bits: 3 gives 0x0003 and -128 gives 0xFF80. The low half 0xFFFE
    // is kept each time.
    EXPECT_TRUE(SetProperty(*w, "GUI0476", int64_t(3)));
    EXPECT_EQ(static_cast<uint32_t>(w->Tag), 0x0003FFFEu);
    EXPECT_EQ(std::get<int64_t>(*GetProperty(*w, "GUI0476")), 3);
    EXPECT_TRUE(SetProperty(*w, "GUI0476", int64_t(-128)));
    EXPECT_EQ(static_cast<uint32_t>(w->Tag), 0xFF80FFFEu);
    EXPECT_EQ(std::get<int64_t>(*GetProperty(*w, "GUI0476")), -128);
    // OffSetX starts at 0x1234, so the property write visibly replaces the whole value. GUI0477
    // and GUI0478 store signed values directly into OffSetX and OffSetY.
    Set(*w, TDControlFields::OffSetX, 0x1234);
    EXPECT_TRUE(SetProperty(*w, "GUI0477", int64_t(-7)));
    EXPECT_EQ(w->OffSetX, -7);
    EXPECT_TRUE(SetProperty(*w, "GUI0478", int64_t(127)));
    EXPECT_EQ(w->OffSetY, 127);
    EXPECT_EQ(std::get<int64_t>(*GetProperty(*w, "GUI0477")), -7);
    // GUI0610 and GUI0620 set the background flag and the alpha of the slice window.
    EXPECT_TRUE(SetProperty(*w, "GUI0610", int64_t(1)));
    EXPECT_TRUE(SetProperty(*w, "GUI0620", int64_t(90)));
    EXPECT_TRUE(w->HaveBGColor);
    EXPECT_EQ(w->BackAlpha, 90);
}

TEST_F(BottomWindowTest, HidingAnAutoFreeSliceWindowFreesIt)
{
    TDControl* desk = MakeDesk();
    auto* w = Make<TDWindowSlice>(desk, "tip", 0, 0, 20, 20);
    // A reference that turns false once the control is freed, so the free can be observed without
    // touching the freed pointer.
    TControlRef ref(w);
    w->SetVisible(false);
    EXPECT_TRUE(ref) << "without the flag it only hides";
    w->SetVisible(true);
    // With auto-free set, hiding frees the window and removes it from the desk's children.
    w->SetAutoFree(true);
    w->SetVisible(false);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(desk->Children.empty());
}

// Panels with their face and offset, a bound window, the bar (no face of its own) with its
// panels, the chat box's nine images around its background, and nine-slice windows in their
// draw modes, with a percent-placed child.
TEST_F(BottomWindowTest, PaintsTheBarsWidgetsAndSliceWindows)
{
    // The widgets sit side by side on the 160 x 120 desk, so one golden image covers them all.
    TDControl* desk = MakeDesk();
    auto* panel = Make<TDBotWindow>(desk, "panel", 2, 2, 30, 20);
    // The panel draws face 1 with a (3, 3) offset.
    Set(*panel, TDControlFields::FaceIndex, 1);
    Set(*panel, TDControlFields::OffSetX, 3);
    Set(*panel, TDControlFields::OffSetY, 3);
    auto* bound = Make<TDBotBelWindow>(desk, "bound", 36, 2, 30, 20);
    Set(*bound, TDControlFields::FaceIndex, 3);
    auto* bar = Make<TDBottom>(desk, "bar", 70, 2, 50, 20);
    Set(*bar, TDControlFields::FaceIndex, 1); // not drawn
    // The bar's panels take the bar's image callback and library, so their faces 3 and 5 come from
    // the same images as the bar's.
    bar->LeftPanel()->OnGetImageLib = bar->OnGetImageLib;
    bar->LeftPanel()->SetImageLib(bar->ImageLib);
    Set(*bar->LeftPanel(), TDControlFields::FaceIndex, 3);
    bar->RightPanel()->OnGetImageLib = bar->OnGetImageLib;
    bar->RightPanel()->SetImageLib(bar->ImageLib);
    Set(*bar->RightPanel(), TDControlFields::FaceIndex, 5);
    bar->RightPanel()->SetLeft(20);
    // The chat box: red corners (one with a draw offset), blue edges, a grey background.
    AddImage(10, 6, 6, [](int, int) { return 0xFFFF0000u; });
    AddImage(11, 4, 4, [](int, int) { return 0xFF0000FFu; });
    AddImage(
        12, 6, 6, [](int, int) { return 0xFFFF0000u; }, 1, 1);
    auto* chat = Make<TDChatBotGrid>(desk, "chat", 2, 30, 60, 40);
    // LImage, RImage and DLImage get red image 10, and DRImage gets the offset image 12. CImage
    // and the three edge pieces get blue image 11, drawn around a grey background with alpha 200
    // and CCLeft 2.
    TSizeGrid& g = *chat->SizeGrid;
    g.LImage = g.RImage = g.DLImage = 10;
    g.DRImage = 12;
    g.CImage = g.LCImage = g.RCImage = g.DCImage = 11;
    g.CColor = 0x808080;
    g.CCAlpha = 200;
    g.CCLeft = 2;
    // A chat box without corners fills its whole field.
    auto* bare = Make<TDChatBotGrid>(desk, "bare", 66, 30, 20, 20);
    bare->SizeGrid->CColor = 0x00FFFF;
    // Slice windows: the default one-pixel left column, four margins, stretched (which wins over
    // the scale), zoomed, and a translucent background with a percent-placed child.
    auto* fresh = Make<TDWindowSlice>(desk, "fresh", 90, 30, 30, 30);
    Set(*fresh, TDControlFields::FaceIndex, 2);
    auto* nine = Make<TDWindowSlice>(desk, "nine", 124, 30, 34, 44);
    Set(*nine, TDControlFields::FaceIndex, 2);
    Set(*nine, TDControlFields::SliceL, 6);
    Set(*nine, TDControlFields::SliceR, 6);
    Set(*nine, TDControlFields::SliceT, 6);
    Set(*nine, TDControlFields::SliceB, 6);
    // stretched sets both OverSpread and scale 2.0, and the golden image expects the stretch to
    // win.
    auto* stretched = Make<TDWindowSlice>(desk, "stretched", 2, 76, 30, 20);
    Set(*stretched, TDControlFields::FaceIndex, 0);
    Set(*stretched, TDControlFields::SliceL, 0);
    Set(*stretched, TDControlFields::OverSpread, true);
    stretched->SetScaleField(2.0);
    auto* zoomed = Make<TDWindowSlice>(desk, "zoomed", 36, 76, 30, 30);
    Set(*zoomed, TDControlFields::FaceIndex, 1);
    Set(*zoomed, TDControlFields::SliceL, 0);
    zoomed->SetScaleField(2.0);
    auto* back = Make<TDWindowSlice>(desk, "back", 70, 76, 41, 30);
    Set(*back, TDControlFields::SliceL, 0);
    Set(*back, TDWindowSliceFields::HaveBGColor, true);
    Set(*back, TDControlFields::DFBackColor, 0x0000FF);
    Set(*back, TDWindowSliceFields::BackAlpha, 160);
    auto* dot = Make<TDWindowSlice>(back, "dot", 0, 0, 8, 8);
    Set(*dot, TDControlFields::FaceIndex, 3);
    Set(*dot, TDControlFields::SliceL, 0);
    // The dot is placed by percentages of its parent's 41 x 30 size: 0.5 * 41 = 20.5 is rounded to
    // 20, and 0.5 * 30 = 15. Left and Top are checked after a frame has been painted.
    dot->SetPercentXYFlag(true);
    dot->SetPercentX(0.5);
    dot->SetPercentY(0.5);
    PaintFrame();
    EXPECT_EQ(dot->Left, 20) << "20.5 goes to the even neighbour";
    EXPECT_EQ(dot->Top, 15);
    ExpectGolden("bottom_windows");
    // A second frame is compared in design mode, with the chat box selected.
    Manager->SetDesignMode(true);
    Manager->Select(chat);
    PaintFrame();
    ExpectGolden("bottom_windows_design");
}

// OnDirectPaint takes the face's place on windows, panels, bars and slice windows; the chat box
// calls it and draws its frame nevertheless; the end event follows the children.
TEST_F(BottomWindowTest, PaintHandlersReplaceTheFaceOrPrecedeTheFrame)
{
    TDControl* desk = MakeDesk();
    // Reads one pixel of the engine's last frame, indexed row by row with the engine's width.
    const auto at = [&](int32_t x, int32_t y) { return Engine->CopyFrame()[size_t(y * Engine->Width() + x)]; };
    std::vector<TDControl*> widgets = {
        Make<TDWindow>(desk, "window", 0, 0, 30, 30),
        Make<TDBotWindow>(desk, "panel", 40, 0, 30, 30),
        Make<TDWindowSlice>(desk, "slice", 80, 0, 30, 30),
        Make<TDChatBotGrid>(desk, "chat", 120, 0, 30, 30),
    };
    // Every widget gets face 1 and grid image 1 on three corners. Anything drawn besides the
    // handlers would show in the sampled pixels.
    for (TDControl* w : widgets) {
        Set(*w, TDControlFields::FaceIndex, 1);
        w->SizeGrid->LImage = w->SizeGrid->RImage = w->SizeGrid->DRImage = 1;
        w->OnDirectPaint = [this](TDControl* c, TDXDrawCanvas&) { Log.push_back(c->Name + ":paint"); };
        w->OnEndDirectPaint = [this](TDControl* c, TDXDrawCanvas&) { Log.push_back(c->Name + ":end"); };
    }
    // Each widget's paint handler runs before its end handler, and the widgets follow in creation
    // order.
    PaintFrame();
    EXPECT_EQ(Log, (std::vector<std::string> {"window:paint", "window:end", "panel:paint", "panel:end", "slice:paint",
                                              "slice:end", "chat:paint", "chat:end"}));
    // With OnDirectPaint set, the window, panel and slice window draw no face, so the backdrop
    // shows. The chat box still draws its grid corner.
    EXPECT_EQ(at(5, 5), kBackdrop);
    EXPECT_EQ(at(45, 5), kBackdrop);
    EXPECT_EQ(at(85, 5), kBackdrop);
    EXPECT_EQ(at(125, 5), 0xFFF08020u) << "the chat box's top-left corner";
}

TEST_F(BottomWindowTest, ExtremeMarginsSizesAndOffsetsPaintWithoutHarm)
{
    TDControl* desk = MakeDesk();
    // The values include both ends of int32_t. They are fed to the margins, sizes, offsets and the
    // scale.
    const int32_t values[] = {INT32_MIN, -1000, -1, 0, 1, 1000, INT32_MAX};
    for (int32_t v : values) {
        // -INT32_MIN does not fit in int32_t, so INT32_MAX stands as its opposite.
        const int32_t neg = v == INT32_MIN ? INT32_MAX : -v;
        auto* w = Make<TDWindowSlice>(desk, "w", 10, 10, 40, 40);
        Set(*w, TDControlFields::FaceIndex, 2);
        Set(*w, TDControlFields::SliceL, v);
        Set(*w, TDControlFields::SliceR, neg);
        Set(*w, TDControlFields::SliceT, v);
        Set(*w, TDControlFields::SliceB, 3);
        // The chat box gets the value and its opposite as width and height, so every row has one
        // size of zero or below.
        auto* chat = Make<TDChatBotGrid>(desk, "chat", 60, 10, v, neg);
        chat->SizeGrid->LImage = chat->SizeGrid->RImage = chat->SizeGrid->DRImage = 2;
        chat->SizeGrid->CImage = chat->SizeGrid->LCImage = 2;
        // The window is placed at x v with width neg, and its slice margins and x offset take the
        // extremes as well.
        auto* win = Make<TDWindow>(desk, "win", v, 70, neg, 40);
        Set(*win, TDControlFields::FaceIndex, 2);
        Set(*win, TDControlFields::SliceFlag, true);
        Set(*win, TDControlFields::SliceL, v);
        Set(*win, TDControlFields::SliceB, neg);
        Set(*win, TDControlFields::OffSetX, v);
        auto* zoomed = Make<TDWindow>(desk, "zoomed", 100, 70, 40, 40);
        Set(*zoomed, TDControlFields::FaceIndex, 0);
        // The scale takes each value converted to double, including zero and negative values.
        zoomed->SetScaleField(double(v));
        PaintFrame();
        // Everything is freed each round, so the next round starts on an empty desk.
        FreeControl(w);
        FreeControl(chat);
        FreeControl(win);
        FreeControl(zoomed);
    }
    SUCCEED() << "no crash and no sanitizer report";
}

} // namespace
} // namespace uiforge
