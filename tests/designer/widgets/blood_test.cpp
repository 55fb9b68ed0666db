// Blood orbs and bars: the crop of a value, the halves of an orb with and without a separator,
// the values handed to the attached bars, animation layers that follow the crop, the quarter turn
// of the attached windows, the bar's binding rules, and press, click and drag through the host.

#include <gtest/gtest.h>

#include <limits>

#include "designer/editor/gui_manager.h"
#include "designer/editor/layout_record.h"
#include "designer/widgets/d_blood.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/property_table.h"
#include "designer/widgets/val_unit.h"
#include "tests/designer/editor/kind_round_trip.h"
#include "widget_harness.h"

namespace uiforge {
namespace {

class BloodTest : public test::WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // Picture 20: a 20 x 20 orb, HP side red and MP side blue, each row a shade lighter so
        // that a crop shows; a white centre column 9..10. Picture 21: a 10 x 100 column.
        AddImage(20, 20, 20, [](int x, int y) {
            if (x == 9 || x == 10)
                return 0xFFFFFFFFu;
            const uint32_t shade = 0x60u + uint32_t(y) * 8u;
            return x < 10 ? 0xFF000000u | (shade << 16) : 0xFF000000u | shade;
        });
        AddImage(21, 10, 100, [](int, int y) { return 0xFF00A000u + uint32_t(y); });
        // Picture 22: a 20 x 6 wave for the following layers.
        AddImage(22, 20, 6, [](int x, int y) { return (x + y) % 4 == 0 ? 0xFFFFFF00u : 0u; });
    }

    TDControl* MakeDesk()
    {
        TDControl* desk = Make(nullptr, "desk", 0, 0, 160, 120);
        Set(*desk, TDControlFields::FaceIndex, -1);
        Manager->AddWindow(desk, true);
        return desk;
    }

    TDBloodCell* MakeOrb(TDControl* parent, int32_t left, int32_t top, TBloodCellType type, int64_t hp, int64_t maxHp,
                         int64_t mp, int64_t maxMp)
    {
        auto* orb = Make<TDBloodCell>(parent, "orb", left, top, 20, 20);
        Set(*orb, TDControlFields::FaceIndex, 20);
        Set(*orb, TDBloodCellFields::ShowType, type);
        orb->BackCallHPMP = [hp, maxHp, mp, maxMp](int64_t& a, int64_t& b, int64_t& c, int64_t& d) {
            a = hp;
            b = maxHp;
            c = mp;
            d = maxMp;
            return true;
        };
        return orb;
    }

    // A wave layer on picture 22 at the orb's top.
    static void AddWave(TImageVal& layer)
    {
        layer.ImageIdx = 22;
        layer.ImageCount = 1;
        layer.ImageLib = TImageLib::Jpk_NewopUI;
    }
};

TEST_F(BloodTest, CropOfAValue)
{
    struct TCase {
        int64_t Value, Max;
        int32_t W, H;
        bool Horizontal;
        int32_t Expected;
    };
    const int64_t big = std::numeric_limits<int64_t>::max();
    const TCase cases[] = {
        {30, 120, 10, 100, false, 75}, // 100 / 120 x 90
        {120, 120, 10, 100, false, 0}, {0, 120, 10, 100, false, 100},
        {0, 0, 10, 100, false, 0}, // no maximum: the whole image
        {0, 0, 10, 100, true, 0}, // no maximum: nothing
        {30, 120, 100, 10, true, 25},  {1, 8, 20, 10, true, 2}, // 2.5 to the even neighbour
        {3, 8, 20, 10, true, 8}, // 7.5 to the even neighbour
        {1, 8, 10, 20, false, 18}, // 17.5
        {200, 100, 10, 10, false, 0}, // above the maximum: negative top becomes 0
        {-50, 100, 10, 10, true, 0},   {big, 1, 10, 10, true, std::numeric_limits<int32_t>::max()},
        {5, -10, 10, 10, true, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BloodCrop(c.Value, c.Max, c.W, c.H, c.Horizontal), c.Expected)
            << c.Value << "/" << c.Max << " horizontal " << c.Horizontal;
}

TEST_F(BloodTest, OrbCropsAndTheValuesOfItsBars)
{
    TDControl* desk = MakeDesk();
    TDBloodCell* orb = MakeOrb(desk, 10, 10, TBloodCellType::bsHP, 30, 120, 7, 8);
    Set(*orb, TDControlFields::FaceIndex, 21);
    auto* left = Make<TDBlood>(desk, "hpbar", 40, 10, 20, 4);
    auto* right = Make<TDBlood>(desk, "mpbar", 40, 20, 20, 4);
    orb->SetLWin(left);
    orb->SetRWin(right);
    struct TCase {
        TBloodCellType Type;
        bool Horizontal, Stop;
        int32_t HPCrop, MPCrop;
    };
    // Picture 21 is 10 x 100.
    const TCase cases[] = {
        {TBloodCellType::bsHP, false, false, 75, 75}, // 100 / 120 x 90
        {TBloodCellType::bsHP, true, false, 2, 2}, // 30 / 120 x 10 = 2.5
        {TBloodCellType::bsMP, false, false, 0, 0},
        {TBloodCellType::bsHPMP, false, false, 75, 12}, // MP: 100 / 8 x 1 = 12.5
        {TBloodCellType::bsHP, false, true, 0, 0}, // base image only
    };
    for (const TCase& c : cases) {
        Set(*orb, TDBloodCellFields::ShowType, c.Type);
        Set(*orb, TBloodWidgetFields::bohorizontal, c.Horizontal);
        Set(*orb, TDBloodCellFields::boStopDPChg, c.Stop);
        for (TDBlood* bar : {left, right}) {
            bar->SetFValue(-1);
            bar->SetFMax(-1);
        }
        PaintFrame();
        EXPECT_EQ(orb->FHPCrop, c.HPCrop) << int(c.Type) << " " << c.Horizontal << " " << c.Stop;
        EXPECT_EQ(orb->FMPCrop, c.MPCrop) << int(c.Type) << " " << c.Horizontal << " " << c.Stop;
        // The bars get the values in every case.
        EXPECT_EQ(left->FValue, 30);
        EXPECT_EQ(left->FMax, 120);
        EXPECT_EQ(right->FValue, 7);
        EXPECT_EQ(right->FMax, 8);
    }
    // Without the callback nothing is cropped and the bars keep their values.
    orb->BackCallHPMP = nullptr;
    Set(*orb, TDBloodCellFields::ShowType, TBloodCellType::bsHP);
    left->SetFValue(-1);
    PaintFrame();
    EXPECT_EQ(orb->FHPCrop, 0);
    EXPECT_EQ(left->FValue, -1);
}

TEST_F(BloodTest, OrbsAndBarsInTheirStates)
{
    TDControl* desk = MakeDesk();
    // Row 1, vertical orbs: HP only; MP only (layers only); both halves; both halves around a
    // separator window; base image only; no maximum.
    MakeOrb(desk, 4, 4, TBloodCellType::bsHP, 1, 2, 0, 0);
    TDBloodCell* mpOnly = MakeOrb(desk, 28, 4, TBloodCellType::bsMP, 1, 2, 1, 2);
    AddWave(*mpOnly->ImageVal);
    MakeOrb(desk, 52, 4, TBloodCellType::bsHPMP, 3, 4, 1, 4);
    TDBloodCell* split = MakeOrb(desk, 76, 4, TBloodCellType::bsHPMP, 3, 4, 1, 4);
    auto* middle = Make<TDWindow>(split, "middle", 6, -4, 8, 30);
    Set(*middle, TDControlFields::FaceIndex, -1);
    split->SetMWin(middle);
    Set(*MakeOrb(desk, 100, 4, TBloodCellType::bsHP, 1, 4, 0, 0), TDBloodCellFields::boStopDPChg, true);
    MakeOrb(desk, 124, 4, TBloodCellType::bsHPMP, 1, 0, 1, 0);
    // Row 2, horizontal orbs: HP only; both halves; both halves around a separator.
    Set(*MakeOrb(desk, 4, 34, TBloodCellType::bsHP, 1, 4, 0, 0), TBloodWidgetFields::bohorizontal, true);
    Set(*MakeOrb(desk, 28, 34, TBloodCellType::bsHPMP, 3, 4, 1, 4), TBloodWidgetFields::bohorizontal, true);
    TDBloodCell* hsplit = MakeOrb(desk, 52, 34, TBloodCellType::bsHPMP, 3, 4, 1, 4);
    Set(*hsplit, TBloodWidgetFields::bohorizontal, true);
    auto* hmiddle = Make<TDWindow>(hsplit, "hmiddle", -4, 8, 30, 4);
    Set(*hmiddle, TDControlFields::FaceIndex, -1);
    hsplit->SetMWin(hmiddle);
    // A separator hidden in the game does not split.
    TDBloodCell* unused = MakeOrb(desk, 76, 34, TBloodCellType::bsHPMP, 3, 4, 1, 4);
    auto* off = Make<TDWindow>(unused, "off", 2, 0, 4, 20);
    Set(*off, TDControlFields::FaceIndex, -1);
    Set(*off, TDControlFields::GameVisible, false);
    unused->SetMWin(off);
    // Row 3, layers following the crops: vertical HP and MP, horizontal HP; a third layer is never cut.
    TDBloodCell* follow = MakeOrb(desk, 4, 64, TBloodCellType::bsHPMP, 1, 2, 3, 4);
    Set(*follow, TBloodWidgetFields::boFollowHP, true);
    Set(*follow, TBloodWidgetFields::boFollowMP, true);
    AddWave(*follow->ImageVal);
    AddWave(*follow->ImageVal1);
    follow->ImageVal1->ALeft = 10;
    TDBloodCell* hfollow = MakeOrb(desk, 28, 64, TBloodCellType::bsHP, 1, 4, 0, 0);
    Set(*hfollow, TBloodWidgetFields::bohorizontal, true);
    Set(*hfollow, TBloodWidgetFields::boFollowHP, true);
    AddWave(*hfollow->ImageVal);
    AddWave(*hfollow->ImageVal2);
    hfollow->ImageVal2->BTop = 14;
    // Row 4, bars: horizontal half, vertical quarter, horizontal and vertical without maximum.
    auto bar = [&](int32_t left, bool horizontal, int32_t value, int32_t max) {
        auto* b = Make<TDBlood>(desk, "bar", left, 94, 20, 20);
        Set(*b, TDControlFields::FaceIndex, 20);
        Set(*b, TBloodWidgetFields::bohorizontal, horizontal);
        b->SetFValue(value);
        b->SetFMax(max);
        return b;
    };
    bar(4, true, 1, 2);
    TDBlood* vbar = bar(28, false, 1, 4);
    Set(*vbar, TBloodWidgetFields::boFollowHP, true);
    AddWave(*vbar->ImageVal);
    bar(52, true, 0, 0);
    bar(76, false, 0, 0);
    PaintFrame();
    ExpectGolden("blood_states");

    Manager->SetDesignMode(true);
    Manager->Select(split);
    Set(*split, TDControlFields::GameVisible, false);
    PaintFrame();
    ExpectGolden("blood_design");
}

TEST_F(BloodTest, HorizontalTurnsTheAttachedWindows)
{
    TDControl* desk = MakeDesk();
    TDBloodCell* orb = MakeOrb(desk, 0, 0, TBloodCellType::bsHPMP, 1, 1, 1, 1);
    auto* left = Make<TDBlood>(desk, "l", 5, 60, 40, 10);
    auto* middle = Make<TDWindow>(desk, "m", 1, 2, 3, 4);
    orb->SetLWin(left);
    orb->SetMWin(middle);
    ASSERT_TRUE(SetProperty(*orb, "GUI1111", int64_t(1)));
    EXPECT_TRUE(orb->bohorizontal);
    EXPECT_EQ(left->GetBoundsRect(), (TRect {60, 5, 70, 45}));
    EXPECT_EQ(middle->GetBoundsRect(), (TRect {2, 1, 6, 4}));
    ASSERT_TRUE(SetProperty(*orb, "bohorizontal", int64_t(0)));
    EXPECT_EQ(left->GetBoundsRect(), (TRect {5, 60, 45, 70}));
    // A freed bar is no longer attached.
    FreeControl(left);
    EXPECT_EQ(orb->LWin(), nullptr);
    ASSERT_TRUE(SetProperty(*orb, "GUI1111", int64_t(1)));
    // The two codes of the base-image flag are one field; the bar resources are plain stores.
    ASSERT_TRUE(SetProperty(*orb, "GUI1115", int64_t(1)));
    EXPECT_TRUE(orb->boStopDPChg);
    EXPECT_EQ(std::get<int64_t>(*GetProperty(*orb, "GUI1114")), 1);
    ASSERT_TRUE(SetProperty(*orb, "GUI1122", int64_t(17)));
    EXPECT_EQ(orb->SizeGrid->LImage, 17);
    ASSERT_TRUE(SetProperty(*orb, "GUI1120", int64_t(9)));
    EXPECT_EQ(orb->MoveIndex, 9);
    ASSERT_TRUE(SetProperty(*orb, "GUI1100", int64_t(1)));
    EXPECT_TRUE(orb->boFollowHP);
}

TEST_F(BloodTest, BarFixedDistancesNeedTheMainBar)
{
    auto* bar = CreateControl<TDBlood>(Root.get());
    EXPECT_EQ(bar->ControlKind, 26);
    EXPECT_TRUE(bar->EnableFocus);
    EXPECT_FALSE(bar->Floating);
    EXPECT_EQ(bar->Width, 80);
    EXPECT_EQ(bar->Height, 24);
    ASSERT_TRUE(SetProperty(*bar, "GUI1210", int64_t(1)));
    ASSERT_TRUE(SetProperty(*bar, "GUI1220", int64_t(1)));
    EXPECT_FALSE(bar->boFixBottom);
    EXPECT_FALSE(bar->boFixRight);
    ASSERT_TRUE(SetProperty(*bar, "GUI1230", int64_t(3)));
    ASSERT_TRUE(SetProperty(*bar, "GUI1210", int64_t(1)));
    ASSERT_TRUE(SetProperty(*bar, "GUI1220", int64_t(1)));
    EXPECT_TRUE(bar->boFixBottom);
    EXPECT_TRUE(bar->boFixRight);
    ASSERT_TRUE(SetProperty(*bar, "GUI1230", int64_t(1)));
    EXPECT_EQ(bar->DParentType, TDParentControl::dpLPanl);
    EXPECT_FALSE(bar->boFixBottom);
    EXPECT_FALSE(bar->boFixRight);
    EXPECT_FALSE(SetProperty(*bar, "GUI1230", int64_t(4)));
    auto* orb = CreateControl<TDBloodCell>(Root.get());
    EXPECT_EQ(orb->ControlKind, 21);
    EXPECT_EQ(orb->ShowType, TBloodCellType::bsHPMP);
    EXPECT_FALSE(orb->boStopDPChg);
}

TEST_F(BloodTest, PressClickAndDragThroughTheHost)
{
    TDControl* desk = MakeDesk();
    TDBloodCell* orb = MakeOrb(desk, 20, 20, TBloodCellType::bsHP, 1, 1, 0, 0);
    std::vector<std::string> clicks;
    orb->OnClick = [&](TDControl*, int32_t x, int32_t y) {
        clicks.push_back(std::to_string(x) + "," + std::to_string(y));
    };
    struct TCase {
        int32_t UpX, UpY;
        bool Clicked;
    };
    const TCase cases[] = {{25, 25, true}, {100, 100, false}};
    PaintFrame();
    for (const TCase& c : cases) {
        clicks.clear();
        Router->MousePressed(TMouseButton::mbLeft, ssLeft, 22, 22, false);
        EXPECT_TRUE(orb->Downed);
        EXPECT_EQ(Manager->Capture(), orb);
        Router->MouseMoved(ssLeft, c.UpX, c.UpY);
        EXPECT_EQ(orb->Downed, c.Clicked);
        Router->MouseReleased(TMouseButton::mbLeft, 0, c.UpX, c.UpY);
        EXPECT_FALSE(orb->Downed);
        EXPECT_EQ(Manager->Capture(), nullptr);
        EXPECT_EQ(clicks.size(), c.Clicked ? 1u : 0u) << c.UpX;
        // Not floating: the game drag does not move it.
        EXPECT_EQ(orb->GetBoundsRect().Left, 20);
    }

    // Floating in the game: steps only while the pointer is more than 5 pixels inside the
    // surface size at creation, which a later change of the surface does not move.
    Set(*orb, TDControlFields::Floating, true);
    Manager->SetScreenSize(1000, Manager->ScreenHeight());
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 30, 30, false);
    Router->MouseMoved(ssLeft, 40, 35);
    EXPECT_EQ(orb->GetBoundsRect(), (TRect {30, 25, 50, 45}));
    Router->MouseMoved(ssLeft, 156, 116); // beyond 160 - 5 and 120 - 5: no step
    EXPECT_EQ(orb->GetBoundsRect(), (TRect {30, 25, 50, 45}));
    Router->MouseMoved(ssLeft, 154, 37); // only the horizontal step
    EXPECT_EQ(orb->GetBoundsRect(), (TRect {144, 27, 164, 47}));
    Router->MouseReleased(TMouseButton::mbLeft, 0, 154, 37);

    // Design mode drags without margins.
    Set(*orb, TDControlFields::Floating, false);
    Manager->SetDesignMode(true);
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, 150, 30, false);
    Router->MouseMoved(ssLeft, 158, 28);
    Router->MouseReleased(TMouseButton::mbLeft, 0, 158, 28);
    EXPECT_EQ(orb->GetBoundsRect(), (TRect {152, 25, 172, 45}));
}

TEST_F(BloodTest, LayoutRecordsOfOrbsAndBars)
{
    TScreenRegistry registry;
    TGuiManager manager(registry);
    struct TCase {
        const char* Name;
        std::function<TDControl*()> Make;
        std::function<void(TDControl&)> SetNonDefaults;
    };
    const TCase cases[] = {
        {"orb", [&] { return CreateControl<TDBloodCell>(Root.get()); },
         [](TDControl& c) {
             auto& o = static_cast<TDBloodCell&>(c);
             Set(o, TDBloodCellFields::ShowType, TBloodCellType::bsMP);
             Set(o, TBloodWidgetFields::boFollowHP, true);
             Set(o, TBloodWidgetFields::boFollowMP, true);
             Set(o, TBloodWidgetFields::bohorizontal, true);
             Set(o, TDBloodCellFields::boStopDPChg, true);
         }},
        // Bound to the main bar with both fixed distances: the binding must be applied first.
        {"bar", [&] { return CreateControl<TDBlood>(Root.get()); },
         [](TDControl& c) {
             auto& b = static_cast<TDBlood&>(c);
             Set(b, TBloodWidgetFields::boFollowHP, true);
             Set(b, TBloodWidgetFields::bohorizontal, true);
             b.SetDParentType(TDParentControl::dpBottom);
             b.SetboFixBottom(true);
             b.SetboFixRight(true);
         }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        test::ExpectKindRoundTrip(manager, k.Make, k.SetNonDefaults);
    }

    // The orb's direction is a plain store: the attached windows keep their own geometry.
    auto* orb = CreateControl<TDBloodCell>(Root.get());
    auto* bar = CreateControl<TDBlood>(Root.get());
    bar->SetLeft(5);
    bar->SetTop(60);
    bar->SetWidth(40);
    bar->SetHeight(10);
    orb->SetLWin(bar);
    TLayoutRecord r;
    r.SetControlKind(ControlKinds::BloodCell);
    r.Setbohorizontal(true);
    r.SetShowType(9); // unknown: both halves
    manager.ApplyKindFields(*orb, r);
    EXPECT_TRUE(orb->bohorizontal);
    EXPECT_EQ(orb->ShowType, TBloodCellType::bsHPMP);
    EXPECT_EQ(bar->GetBoundsRect(), (TRect {5, 60, 45, 70}));

    // A bar bound elsewhere drops the fixed distances of its record.
    TLayoutRecord b;
    b.SetDParentType(uint8_t(TDParentControl::dpLPanl));
    b.SetboFixBottom(true);
    b.SetboFixRight(true);
    manager.ApplyKindFields(*bar, b);
    EXPECT_EQ(bar->DParentType, TDParentControl::dpLPanl);
    EXPECT_FALSE(bar->boFixBottom);
    EXPECT_FALSE(bar->boFixRight);
}

} // namespace
} // namespace uiforge
