// Windows, progress bars and the popup menu: faces in every draw mode, centring, z-order on
// press and show, Esc, drags through the host's event path, the bar's cut and the menu's rows.

#include <gtest/gtest.h>

#include "designer/widgets/d_popup_memu.h"
#include "designer/widgets/d_progress_bar.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/property_table.h"
#include "widget_harness.h"

namespace uiforge {
namespace {

class WindowTest : public test::WidgetFixture {
protected:
    TDControl* MakeDesk()
    {
        TDControl* desk = Make(nullptr, "desk", 0, 0, 160, 120);
        Manager->AddWindow(desk, true);
        return desk;
    }
    std::vector<std::string> ChildNames(const TDControl* c)
    {
        std::vector<std::string> names;
        for (const TDControl* child : c->Children)
            names.push_back(child->Name);
        return names;
    }
};

TEST_F(WindowTest, DefaultsAndCentring)
{
    TDControl* desk = MakeDesk();
    auto* w = CreateControl<TDWindow>(desk);
    EXPECT_EQ(w->ControlKind, 5);
    EXPECT_EQ(w->Width, 120);
    EXPECT_EQ(w->Height, 120);
    EXPECT_FALSE(w->Floating);
    EXPECT_EQ(w->HBackAlpha, 255);
    EXPECT_TRUE(w->IsWindowClass());

    struct TCase {
        const char* ParentName;
        int32_t ParentW, ParentH, W, H;
        bool Value;
        int32_t Left, Top;
    };
    const TCase cases[] = {
        {"main", 1024, 768, 300, 200, true, 362, 284},
        {"FGUITEMP3", 1024, 768, 300, 200, true, 7, 9}, // a grouping window keeps the position
        {"main", 1024, 768, 300, 200, false, 7, 9},
        {"main", 100, 50, 300, 200, true, -100, -75}, // larger than its parent
    };
    for (const TCase& c : cases) {
        auto* parent = Make<TDWindow>(desk, c.ParentName, 0, 0, c.ParentW, c.ParentH);
        auto* child = Make<TDWindow>(parent, "child", 7, 9, c.W, c.H);
        child->SetAnchorPointYField(1.0);
        EXPECT_TRUE(SetProperty(*child, "GUI3000", int64_t(c.Value ? 1 : 0)));
        EXPECT_EQ(child->IsCenter, c.Value);
        EXPECT_EQ(child->Left, c.Left) << c.ParentName;
        EXPECT_EQ(child->Top, c.Top) << c.ParentName;
    }
    // The plain field does not re-centre.
    auto* parent = Make<TDWindow>(desk, "main", 0, 0, 200, 200);
    auto* child = Make<TDWindow>(parent, "child", 7, 9, 20, 20);
    EXPECT_TRUE(SetProperty(*child, "IsCenter", int64_t(1)));
    EXPECT_EQ(child->Left, 7);
}

TEST_F(WindowTest, PressAndShowBringToFrontByStyle)
{
    TDControl* desk = MakeDesk();
    auto* bottom = Make<TDWindow>(desk, "bottom", 0, 0, 40, 40);
    Set(*bottom, TDControlFields::ControlStyle, TDControlStyle::dsBottom);
    auto* a = Make<TDWindow>(desk, "a", 10, 10, 40, 40);
    auto* b = Make<TDWindow>(desk, "b", 60, 10, 40, 40);
    auto* top = Make<TDWindow>(desk, "top", 110, 10, 40, 40);
    Set(*top, TDControlFields::ControlStyle, TDControlStyle::dsTop);
    PaintFrame(); // hit tests use the clip rectangles of the last paint

    // A press on a brings it above b but keeps it below the dsTop window.
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 20, 20, false);
    EXPECT_TRUE(a->Downed());
    Router->MouseReleased(TMouseButton::mbLeft, 0, 20, 20);
    EXPECT_FALSE(a->Downed());
    EXPECT_EQ(ChildNames(desk), (std::vector<std::string> {"bottom", "b", "a", "top"}));
    // A press on the dsBottom window leaves it where it is.
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 2, 2, false);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 2, 2);
    EXPECT_EQ(ChildNames(desk), (std::vector<std::string> {"bottom", "b", "a", "top"}));
    // Writing true to a visible window brings it to the front too.
    b->SetVisible(true);
    EXPECT_EQ(ChildNames(desk), (std::vector<std::string> {"bottom", "a", "b", "top"}));
    EXPECT_EQ(Manager->MouseFocus(), b);
    // Hiding the mouse-focus window clears the mouse focus.
    b->SetVisible(false);
    EXPECT_EQ(Manager->MouseFocus(), nullptr);
    EXPECT_FALSE(b->Visible);
    // An auto-free window is freed when hidden.
    TControlRef ref(a);
    a->SetAutoFree(true);
    a->SetVisible(false);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ChildNames(desk), (std::vector<std::string> {"bottom", "b", "top"}));
}

// A press lands on one control only; the windows it lies in still answer it (the front).
TEST_F(WindowTest, PressOnAChildReachesItOnceAndBringsItsWindowForward)
{
    TDControl* desk = MakeDesk();
    auto* a = Make<TDWindow>(desk, "a", 10, 10, 60, 60);
    auto* inner = Make<TDWindow>(a, "inner", 5, 5, 40, 40);
    auto* leaf = Make(inner, "leaf", 5, 5, 20, 20);
    Make<TDWindow>(desk, "b", 80, 10, 40, 40);
    PaintFrame();
    std::vector<std::string> presses;
    for (TDControl* c : std::vector<TDControl*> {a, inner, leaf})
        c->OnMouseDown = [&presses](TDControl* s, TMouseButton, TShiftState, int32_t, int32_t) {
            presses.push_back(s->Name);
        };

    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 25, 25, false);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 25, 25);
    EXPECT_EQ(presses, (std::vector<std::string> {"leaf"}));
    EXPECT_EQ(ChildNames(desk), (std::vector<std::string> {"b", "a"}));
    // A press on the window beside the child reaches the window.
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 65, 65, false);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 65, 65);
    EXPECT_EQ(presses, (std::vector<std::string> {"leaf", "a"}));
}

TEST_F(WindowTest, EscClosesTheInnermostWindowOnly)
{
    TDControl* desk = MakeDesk();
    auto* outer = Make<TDWindow>(desk, "outer", 0, 0, 100, 100);
    auto* inner = Make<TDWindow>(outer, "inner", 10, 10, 40, 40);
    Set(*outer, TDWindowFields::EscExit, true);
    Set(*inner, TDWindowFields::EscExit, true);
    outer->OnEscClose = [this] { Log.push_back("outer:Esc"); };
    inner->OnEscClose = [this] { Log.push_back("inner:Esc"); };

    EXPECT_TRUE(outer->EscClose());
    EXPECT_FALSE(inner->Visible);
    EXPECT_TRUE(outer->Visible);
    EXPECT_TRUE(outer->EscClose());
    EXPECT_FALSE(outer->Visible);
    EXPECT_EQ(Log, (std::vector<std::string> {"inner:Esc", "outer:Esc"}));
    // Without EscExit nothing closes.
    auto* plain = Make<TDWindow>(desk, "plain", 0, 0, 10, 10);
    EXPECT_FALSE(plain->EscClose());
    EXPECT_TRUE(plain->Visible);
}

TEST_F(WindowTest, DragsFreelyInDesignModeAndWithinTheMarginsInGame)
{
    TDControl* desk = MakeDesk();
    auto* w = Make<TDWindow>(desk, "w", 20, 20, 40, 40);
    w->SetAnchorPointYField(1.0);
    PaintFrame();
    // Not floating, game mode: a drag moves nothing.
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 30, 30, false);
    Router->MouseMoved(ssLeft, 40, 35);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 40, 35);
    EXPECT_EQ(w->Left, 20);
    EXPECT_EQ(w->Top, 20);
    // Floating: the steps follow the pointer while it stays 10 pixels inside the surface.
    Set(*w, TDControlFields::Floating, true);
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 30, 30, false);
    Router->MouseMoved(ssLeft, 40, 35);
    EXPECT_EQ(w->Left, 30);
    EXPECT_EQ(w->Top, 25);
    EXPECT_EQ(w->LastX(), 40);
    Router->MouseMoved(ssLeft, 45, 115); // y beyond the margin: only x moves
    EXPECT_EQ(w->Left, 35);
    EXPECT_EQ(w->Top, 25);
    EXPECT_FALSE(w->Downed()) << "the pointer left the window";
    Router->MouseReleased(TMouseButton::mbLeft, 0, 45, 115);
    EXPECT_EQ(Manager->Capture(), nullptr);
    // Design mode: no margins.
    Manager->SetDesignMode(true);
    Set(*w, TDControlFields::Floating, false);
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 40, 30, false);
    Router->MouseMoved(ssLeft, 38, 2);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 38, 2);
    EXPECT_EQ(w->Left, 33);
    EXPECT_EQ(w->Top, -3);
}

TEST_F(WindowTest, PropertyCodesOfTheWindow)
{
    TDControl* desk = MakeDesk();
    auto* w = Make<TDWindow>(desk, "w", 0, 0, 40, 40);
    EXPECT_TRUE(SetProperty(*w, "GUI0461", int64_t(2)));
    EXPECT_EQ(w->DownIndex, 2);
    Set(*w, TDControlFields::DownIndex, 7);
    EXPECT_EQ(std::get<int64_t>(*GetProperty(*w, "GUI0461")), 0);
    EXPECT_TRUE(SetProperty(*w, "GUI9000", int64_t(1)));
    EXPECT_EQ(w->SizeGrid->LImage, 1);
    EXPECT_TRUE(SetProperty(*w, "GUI9001", int64_t(0)));
    EXPECT_EQ(w->SizeGrid->CImage, 0);
    EXPECT_EQ(std::get<int64_t>(*GetProperty(*w, "GUI9001")), 0);
    EXPECT_TRUE(SetProperty(*w, "GUI0601", int64_t(0x123456)));
    EXPECT_EQ(w->DFBackColor, 0x123456u);
    EXPECT_FALSE(SetProperty(*w, "Downed", int64_t(1))) << "read-only";
    EXPECT_TRUE(SetProperty(*w, "HBackAlpha", int64_t(77)));
    EXPECT_EQ(w->HBackAlpha, 77);
}

// Windows in their draw modes and states side by side: plain face with its hole, stretched,
// zoomed, nine-sliced, translucent colour, a percent-placed child, design mode with selection.
TEST_F(WindowTest, PaintsEveryDrawMode)
{
    TDControl* desk = MakeDesk();
    auto* plain = Make<TDWindow>(desk, "plain", 2, 2, 44, 34);
    Set(*plain, TDControlFields::FaceIndex, 0);
    auto* stretched = Make<TDWindow>(desk, "stretched", 50, 2, 30, 20);
    Set(*stretched, TDControlFields::FaceIndex, 0);
    Set(*stretched, TDControlFields::OverSpread, true);
    auto* zoomed = Make<TDWindow>(desk, "zoomed", 84, 2, 30, 20);
    Set(*zoomed, TDControlFields::FaceIndex, 1);
    zoomed->SetScaleField(2.0);
    auto* sliced = Make<TDWindow>(desk, "sliced", 118, 2, 40, 50);
    Set(*sliced, TDControlFields::FaceIndex, 2);
    Set(*sliced, TDControlFields::SliceFlag, true);
    Set(*sliced, TDControlFields::SliceL, 6);
    Set(*sliced, TDControlFields::SliceR, 6);
    Set(*sliced, TDControlFields::SliceT, 6);
    Set(*sliced, TDControlFields::SliceB, 6);
    auto* colour = Make<TDWindow>(desk, "colour", 2, 40, 50, 30);
    Set(*colour, TDWindowFields::HaveBGColor, true);
    Set(*colour, TDControlFields::DFBackColor, 0x0000FF); // red
    Set(*colour, TDWindowFields::HBackAlpha, 128);
    auto* percent = Make<TDWindow>(colour, "percent", 0, 0, 8, 8);
    Set(*percent, TDControlFields::FaceIndex, 3);
    percent->SetPercentXYFlag(true);
    percent->SetPercentX(0.5);
    percent->SetPercentY(0.5);
    percent->SetAnchorPointYField(1.0);
    auto* shifted = Make<TDWindow>(desk, "shifted", 60, 40, 40, 30);
    Set(*shifted, TDControlFields::FaceIndex, 0);
    Set(*shifted, TDControlFields::OffSetX, 4);
    Set(*shifted, TDControlFields::OffSetY, 4);
    auto* animated = Make<TDWindow>(desk, "animated", 110, 60, 40, 30);
    Set(*animated, TDWindowFields::HaveBGColor, true);
    Set(*animated, TDControlFields::DFBackColor, 0x00FFFF);
    animated->ImageVal->ImageIdx = 3;
    animated->ImageVal->ImageCount = 3;
    animated->ImageVal->ImageLib = TImageLib::Jpk_NewopUI;
    animated->ImageVal->ALeft = 4;
    animated->ImageVal->BTop = 4;
    PaintFrame();
    EXPECT_EQ(percent->Left, 25);
    EXPECT_EQ(percent->Top, 15);
    ExpectGolden("window_modes");
    Manager->SetDesignMode(true);
    Manager->Select(plain);
    Set(*plain, TDControlFields::GameVisible, false);
    auto* design = Make<TDWindow>(desk, "design", 2, 80, 40, 30);
    Set(*design, TDControlFields::FaceIndex, 0);
    PaintFrame();
    ExpectGolden("window_design");
}

TEST_F(WindowTest, ProgressBarCutsItsImageToTheValue)
{
    struct TCase {
        TScrollBarKind Kind;
        int32_t Iw, Ih;
        int64_t Value, Max;
        TRect Expected;
    };
    const auto H = TScrollBarKind::sbHorizontal;
    const auto V = TScrollBarKind::sbVertical;
    const TCase cases[] = {
        {H, 100, 10, 1, 1000, {0, 0, 1, 10}}, // round(0.1) = 0, but a value above 0 shows a pixel
        {H, 100, 10, 1000, 1000, {0, 0, 100, 10}},
        {H, 100, 10, 5, 0, {0, 0, 100, 10}}, // no maximum: the whole image, no division
        {H, 100, 10, 0, 1000, {0, 0, 0, 10}},
        {H, 100, 10, 5, 8, {0, 0, 62, 10}}, // 62.5 goes to the even neighbour
        {H, 100, 10, -5, 10, {0, 0, 0, 10}}, // a negative value shows nothing
        {H, 100, 10, 2000, 1000, {0, 0, 100, 10}},
        {V, 10, 50, 30, 100, {0, 35, 10, 50}},
        {V, 10, 50, 0, 100, {0, 50, 10, 50}},
        {V, 10, 50, -100, 100, {0, 50, 10, 50}}, // beyond the image: cut to nothing
        {V, 10, 50, 100, 100, {0, 0, 10, 50}},
        {V, 10, 50, int64_t(1) << 40, (int64_t(1) << 41), {0, 25, 10, 50}}, // 64-bit values
    };
    for (const TCase& c : cases) {
        const TRect r = TDProgressBar::BarSource(c.Kind, c.Iw, c.Ih, c.Value, c.Max);
        EXPECT_EQ(r.Left, c.Expected.Left) << c.Value << "/" << c.Max;
        EXPECT_EQ(r.Top, c.Expected.Top) << c.Value << "/" << c.Max;
        EXPECT_EQ(r.Right, c.Expected.Right) << c.Value << "/" << c.Max;
        EXPECT_EQ(r.Bottom, c.Expected.Bottom) << c.Value << "/" << c.Max;
    }
}

TEST_F(WindowTest, ProgressBarsPaintTheirValueAndDragInsideTheirParent)
{
    TDControl* desk = MakeDesk();
    auto* frame = Make<TDWindow>(desk, "frame", 10, 10, 140, 100);
    Set(*frame, TDWindowFields::HaveBGColor, true);
    Set(*frame, TDControlFields::DFBackColor, 0x404040);
    int64_t value = 10, max = 40;
    const auto feed = [&](int64_t& v, int64_t& m) {
        v = value;
        m = max;
        return true;
    };
    auto* h = Make<TDProgressBar>(frame, "h", 5, 5, 40, 30);
    Set(*h, TDControlFields::FaceIndex, 0);
    h->BackCallProBar = feed;
    auto* v = Make<TDProgressBar>(frame, "v", 60, 5, 40, 30);
    Set(*v, TDControlFields::FaceIndex, 0);
    Set(*v, TDProgressBarFields::Kind, TScrollBarKind::sbVertical);
    v->BackCallProBar = feed;
    auto* none = Make<TDProgressBar>(frame, "none", 5, 50, 40, 30); // no callback: no bar
    Set(*none, TDControlFields::FaceIndex, 0);
    auto* full = Make<TDProgressBar>(frame, "full", 60, 50, 40, 30);
    Set(*full, TDControlFields::FaceIndex, 0);
    full->BackCallProBar = [](int64_t& v, int64_t& m) {
        v = 3;
        m = 0;
        return false;
    };
    EXPECT_EQ(h->ControlKind, 5);
    EXPECT_FALSE(h->IsWindowClass());
    PaintFrame();
    ExpectGolden("progress_bars");

    // Pressing a bar keeps the sibling order; dragging moves it only while it stays inside.
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 30, 25, false);
    EXPECT_TRUE(h->Downed());
    EXPECT_EQ(frame->Children.front(), h);
    Manager->SetDesignMode(true);
    Router->MouseMoved(ssLeft, 40, 30);
    EXPECT_EQ(h->Left, 15);
    EXPECT_EQ(h->Top, 10);
    Router->MouseMoved(ssLeft, 140, 30); // would leave the parent: in design mode the parent moves
    EXPECT_EQ(h->Left, 15);
    EXPECT_EQ(frame->Left, 110);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 140, 30);
    EXPECT_FALSE(h->Downed());
    EXPECT_EQ(Manager->Capture(), nullptr);
}

class PopUpMenuTest : public WindowTest {
protected:
    // The menu opens on a plain control that takes no press of its own (a dragged window would
    // hold the capture and take the menu's releases).
    TDControl* MakeDesk()
    {
        TDControl* desk = Make<TDControl>(nullptr, "desk", 0, 0, 160, 120);
        Manager->AddWindow(desk, true);
        return desk;
    }
    TDPopUpMemu* MakeMenu(TDControl* desk)
    {
        auto* m = Make<TDPopUpMemu>(desk, "menu", 20, 10, 0, 0);
        m->SetMenuWidth(110);
        m->SetMenuHeight(2 * 6 + 16 + 6 + 16 + 16);
        m->SetItem({{"A", TDPopUpMemu::kNormal},
                    {"-", TDPopUpMemu::kNormal},
                    {"B", TDPopUpMemu::kNormal},
                    {"C", TDPopUpMemu::kDisabled}});
        m->OnPopIndex = [this](TDControl*, TDControl* target, int32_t index, const std::string& user) {
            Log.push_back("pop(" + std::to_string(index) + "," + (target ? target->Name : "-") + "," + user + ")");
        };
        m->SetVisible(true);
        return m;
    }
};

TEST_F(PopUpMenuTest, RowsUnderThePointer)
{
    TDControl* desk = MakeDesk();
    TDPopUpMemu* m = MakeMenu(desk);
    EXPECT_EQ(m->ControlKind, 14);
    // Rows relative to Top: A from 6, the separator from 22, B from 28, C from 44.
    const struct {
        int32_t Ly;
        int32_t Index;
    } rows[] = {{5, -1}, {6, 0}, {22, 0}, {23, 1}, {28, 1}, {29, 2}, {44, 2}, {45, 3}, {60, 3}, {61, -1}};
    for (const auto& r : rows) {
        Router->MouseMoved(0, 30, 10 + r.Ly);
        EXPECT_EQ(m->HoverIndex(), r.Index) << r.Ly;
        EXPECT_EQ(m->SelectedIndex(), r.Index) << r.Ly;
    }
    // Outside the menu's rectangle (right and bottom exclusive) it is not hit.
    EXPECT_TRUE(m->HitTest(20, 10));
    EXPECT_FALSE(m->HitTest(130, 10));
    EXPECT_FALSE(m->HitTest(20, 10 + m->MenuHeight));
}

TEST_F(PopUpMenuTest, OnlyNormalItemsAreChosen)
{
    TDControl* desk = MakeDesk();
    TDPopUpMemu* m = MakeMenu(desk);
    auto* owner = Make<TDWindow>(desk, "owner", 0, 100, 10, 10);
    m->SetAppendData(owner);
    m->SetUserName("Tom");
    m->SetItem({{"A", TDPopUpMemu::kNormal},
                {"-", TDPopUpMemu::kNormal},
                {"B", TDPopUpMemu::kMarked},
                {"C", TDPopUpMemu::kDisabled},
                {"D", 7}});
    const auto clickAt = [&](int32_t ly) {
        Router->MouseMoved(0, 30, 10 + ly);
        Router->MousePressed(TMouseButton::mbLeft, ssLeft, 30, 10 + ly, false);
        Router->MouseReleased(TMouseButton::mbLeft, 0, 30, 10 + ly);
    };
    clickAt(25); // separator
    clickAt(35); // marked
    clickAt(50); // disabled
    EXPECT_TRUE(Log.empty());
    EXPECT_TRUE(m->Visible);
    // A normal item: the menu hides (its target is visible) and tells the choice.
    m->SetMenuHeight(2 * 6 + 16 + 6 + 4 * 16);
    clickAt(70);
    EXPECT_EQ(Log, (std::vector<std::string> {"pop(4,owner,Tom)"}));
    EXPECT_FALSE(m->Visible);
    // With a hidden target the menu stays open.
    m->SetVisible(true);
    owner->SetVisible(false);
    Log.clear();
    clickAt(10);
    EXPECT_EQ(Log, (std::vector<std::string> {"pop(0,owner,Tom)"}));
    EXPECT_TRUE(m->Visible);
    // The inspector's item text: one per line, each without object.
    EXPECT_TRUE(SetProperty(*m, "Item", std::string("x\r\n-\r\ny")));
    ASSERT_EQ(m->Item().size(), 3u);
    EXPECT_EQ(m->Item()[2].Text, "y");
    EXPECT_EQ(m->Item()[0].Object, TDPopUpMemu::kDisabled);
    EXPECT_EQ(m->HoverIndex(), -1);
}

TEST_F(PopUpMenuTest, PaintsRowsInTheirStates)
{
    TDControl* desk = MakeDesk();
    TDPopUpMemu* m = MakeMenu(desk);
    Set(*m, TDControlFields::DFColor, 0xFFFFFF);
    Set(*m, TDControlFields::DFEnabledColor, 0x808080);
    Set(*m, TDControlFields::DFDownColor, 0x00FFFF);
    m->SetMenuHeight(2 * 6 + 16 + 6 + 3 * 16);
    m->SetItem({{"Ab", TDPopUpMemu::kNormal},
                {"-", TDPopUpMemu::kNormal},
                {"Cd", TDPopUpMemu::kNormal},
                {"Ef", TDPopUpMemu::kDisabled},
                {"Gh", TDPopUpMemu::kMarked}});
    TDPopUpMemu::TFrameParts parts = m->FrameParts;
    parts[0] = {0, 0, 110, 4, &Images, 2};
    parts[4] = {100, 0, 0, 0, &Images, 3};
    m->SetFrameParts(parts);
    Router->MouseMoved(0, 30, 10 + 30); // over Cd
    EXPECT_EQ(m->HoverIndex(), 2);
    PaintFrame();
    ExpectGolden("popup_menu");
}

} // namespace
} // namespace uiforge
