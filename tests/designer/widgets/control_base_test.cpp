// Construction defaults, anchored geometry and the coordinate chain of TDControl, and the GBK
// character tests of the edit classes.

#include <gtest/gtest.h>

#include "designer/widgets/d_control.h"
#include "designer/widgets/gbk_chars.h"

namespace uiforge {
namespace {

class ControlBaseTest : public ::testing::Test {
protected:
    ControlBaseTest() { WinManager.Adopt(Root.get()); }
    void TearDown() override { Root.reset(); }
    TDControl* New(TComponent* owner = nullptr) { return CreateControl<TDControl>(owner ? owner : Root.get()); }

    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test
    std::unique_ptr<TDControl> Root = std::make_unique<TDControl>(nullptr);
};

TEST_F(ControlBaseTest, NewControlHasTheDocumentedDefaults)
{
    Set(*Root, TDControlFields::ShowName, "owner");
    TDControl* c = New();
    EXPECT_EQ(c->Width, 80);
    EXPECT_EQ(c->Height, 24);
    EXPECT_EQ(c->AnchorPointX, 0.0);
    EXPECT_EQ(c->AnchorPointY, 1.0);
    c->SetLeft(7);
    c->SetTop(9);
    EXPECT_EQ(c->Left, 7); // the default anchor puts the drawing position at the anchor
    EXPECT_EQ(c->Top, 9);
    EXPECT_EQ(c->FaceIndex, -1);
    EXPECT_EQ(c->DownIndex, -1);
    EXPECT_EQ(c->DFColor, 0xC5D2BDu);
    EXPECT_EQ(c->DFDownColor, 0xFFFFFFu);
    EXPECT_EQ(c->DFBackColor, 0x000008u);
    EXPECT_TRUE(c->Floating);
    EXPECT_TRUE(c->HiddenByParent());
    EXPECT_EQ(c->ClipRect, (TRect {0, 0, 800, 600}));
    EXPECT_EQ(c->ParentName, "owner");
    EXPECT_EQ(c->DParent, nullptr); // GCreateAsChild is off
    EXPECT_TRUE(Root->Children.empty());
    EXPECT_EQ(c->ImageVal->ImageIdx, 0);
    EXPECT_EQ(c->ImageVal->ImageLib, TImageLib::csNone);

    WinManager.SetCreateAsChild(true);
    TDControl* child = New();
    EXPECT_EQ(child->DParent, Root.get());
    EXPECT_EQ(Root->Children, std::vector<TDControl*> {child});
}

// A control's clip is its manager's surface until it computes its own: whether the control was made
// before the surface got its size, before it had a manager, or outside the tree it joins.
TEST_F(ControlBaseTest, ClipIsTheSurfaceOfTheManagerItBelongsTo)
{
    const TRect wide {0, 0, 1024, 768};
    WinManager.SetCreateAsChild(true);
    TDControl* early = New();
    EXPECT_EQ(early->ClipRect, (TRect {0, 0, 800, 600}));
    WinManager.SetScreenSize(1024, 768);
    EXPECT_EQ(Root->ClipRect, wide);
    EXPECT_EQ(early->ClipRect, wide);
    EXPECT_EQ(New()->ClipRect, wide);

    // Made with no manager at all, then shown by it, or put under one of its controls.
    auto* loose = CreateControl<TDControl>(nullptr);
    TDControl* looseChild = New(loose);
    EXPECT_EQ(looseChild->ClipRect, (TRect {0, 0, 800, 600}));
    WinManager.AddWindow(loose, true);
    EXPECT_EQ(loose->ClipRect, wide);
    EXPECT_EQ(looseChild->ClipRect, wide);
    auto* moved = CreateControl<TDControl>(nullptr);
    TDControl::AddChild(early, moved);
    EXPECT_EQ(moved->ClipRect, wide);

    // Owned by an owner that gets its manager later.
    TControlOwner owner(nullptr);
    TDControl* owned = New(&owner);
    EXPECT_EQ(owned->ClipRect, (TRect {0, 0, 800, 600}));
    owner.SetManager(&WinManager);
    EXPECT_EQ(owned->ClipRect, wide);

    // A clip the control computed stays its own.
    loose->SetLeft(10);
    loose->UpdateClipRect();
    WinManager.SetScreenSize(640, 480);
    EXPECT_EQ(loose->ClipRect, (TRect {10, 0, 90, 24}));
    EXPECT_EQ(looseChild->ClipRect, (TRect {0, 0, 640, 480}));
    EXPECT_EQ(moved->ClipRect, (TRect {0, 0, 640, 480}));

    // Put under a parent by hand, so taken out by hand before it goes.
    TDControl::RemoveChild(early, moved);
    delete moved;
    delete loose;
}

TEST_F(ControlBaseTest, AnchorGeometryRoundsHalvesToEven)
{
    TDControl* c = New();
    c->SetWidth(101);
    c->SetAnchorPointX(0.5);
    c->SetLeft(200);
    EXPECT_EQ(c->Left, 150); // round(50.5) = 50
    EXPECT_EQ(c->AnchorLeft(), 200);
    EXPECT_EQ(c->GetLuaX(), 200);

    c->SetHeight(30);
    c->SetAnchorPointY(0.0);
    c->SetTop(100);
    EXPECT_EQ(c->Top, 70);
    c->SetHeight(40);
    EXPECT_EQ(c->Top, 60);

    c->SetAnchorPointX(1.7);
    EXPECT_EQ(c->AnchorPointX, 1.0);
    c->SetAnchorPointX(-2);
    EXPECT_EQ(c->AnchorPointX, 0.0);
}

TEST_F(ControlBaseTest, ScaleResizesAndZeroIsIgnored)
{
    TDControl* c = New();
    c->SetScale(2.0);
    EXPECT_EQ(c->Width, 160);
    EXPECT_EQ(c->Height, 48);
    c->SetScale(0);
    EXPECT_EQ(c->Width, 160);
    EXPECT_EQ(c->Scale, 2.0);
}

TEST_F(ControlBaseTest, ScreenCoordinatesAddTheAncestorsDrawingOrigins)
{
    WinManager.SetCreateAsChild(true);
    TDControl* outer = New();
    outer->SetLeft(100);
    TDControl* inner = New(outer);
    inner->SetLeft(30);
    TDControl* c = New(inner);
    EXPECT_EQ(c->ToScreenX(5), 135);
    EXPECT_EQ(c->FromScreenX(135), 5);
    outer->SetHeight(200);
    c->SetHeight(20);
    inner->SetHeight(50);
    c->SetTop(10);
    EXPECT_EQ(c->GetLuaY(), 50 - 10);
    c->SetLuaY(15);
    EXPECT_EQ(c->Top, 35);
}

TEST_F(ControlBaseTest, BringChildToFrontKeepsWindowStyles)
{
    struct TWin : TDControl {
        using TDControl::TDControl;
        bool IsWindowClass() const override { return true; }
    };
    WinManager.SetCreateAsChild(true);
    TDControl* a = CreateControl<TWin>(Root.get());
    TDControl* top = CreateControl<TWin>(Root.get());
    Set(*top, TDControlFields::ControlStyle, TDControlStyle::dsTop);
    TDControl* plain = New();
    TDControl* b = CreateControl<TWin>(Root.get());
    TDControl* bottom = CreateControl<TWin>(Root.get());
    Set(*bottom, TDControlFields::ControlStyle, TDControlStyle::dsBottom);
    // Children: a, top, plain, b, bottom.
    TDControl::BringChildToFront(Root.get(), a);
    // After the last window that is not dsTop (bottom).
    EXPECT_EQ(Root->Children, (std::vector<TDControl*> {top, plain, b, bottom, a}));
    TDControl::BringChildToFront(Root.get(), top);
    EXPECT_EQ(Root->Children.back(), top);
    TDControl::BringChildToFront(Root.get(), bottom); // dsBottom never moves
    TDControl::BringChildToFront(Root.get(), plain); // not a window
    EXPECT_EQ(Root->Children, (std::vector<TDControl*> {plain, b, bottom, a, top}));
}

TEST(GbkCharTest, TheTwoTestsAcceptTheirRows)
{
    struct TCase {
        uint8_t Lead, Trail;
        bool Standard, Chinese;
    };
    const TCase cases[] = {
        {0xA1, 0xA1, false, true}, // ideographic space
        {0xA1, 0xA2, true, true},   {0x81, 0x40, false, false}, {0xB0, 0xA1, true, true},   {0xD7, 0xF9, true, true},
        {0xD7, 0xFA, false, false}, {0xA8, 0x40, false, true},  {0xA8, 0x95, true, true},   {0xA8, 0xC0, true, true},
        {0xA8, 0xC1, false, false}, {0xA9, 0x5C, false, true},  {0xA9, 0x5B, false, false}, {0xA9, 0x96, true, true},
        {0xA2, 0xE3, false, false}, {0xF7, 0xFE, true, true},   {0xF8, 0xA1, false, false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsStandardGbkChar(c.Lead, c.Trail), c.Standard) << std::hex << int(c.Lead) << " " << int(c.Trail);
        EXPECT_EQ(IsChineseGbkChar(c.Lead, c.Trail), c.Chinese) << std::hex << int(c.Lead) << " " << int(c.Trail);
    }
}

} // namespace
} // namespace uiforge
