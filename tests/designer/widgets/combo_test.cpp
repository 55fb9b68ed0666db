// The combo box: opening and closing its list through the host's event path, choosing rows,
// the scroll position, the index rules, a zero row height, and its painting.

#include <gtest/gtest.h>

#include "designer/widgets/d_combo_box.h"
#include "designer/widgets/d_up_down.h"
#include "designer/widgets/property_table.h"
#include "widget_harness.h"

namespace uiforge::test {
namespace {

class ComboTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        Desk = Make(nullptr, "desk", 0, 0, 160, 120);
        Manager->AddWindow(Desk, true);
        Combo = Make<TDComboBox>(Desk, "combo", 10, 10, 80, 20);
        Other = Make(Desk, "other", 120, 80, 30, 30);
        Combo->OnChange = [this](TDControl*) { Log.push_back("change " + std::to_string(Combo->ItemIndex)); };
    }

    void SetItems(int count)
    {
        std::vector<std::string> items;
        for (int i = 0; i < count; ++i)
            items.push_back("item" + std::to_string(i));
        Combo->SetItem(items);
    }

    void Click(int32_t x, int32_t y)
    {
        Router->MousePressed(TMouseButton::mbLeft, ssLeft, x, y, false);
        Router->MouseReleased(TMouseButton::mbLeft, 0, x, y);
    }

    TDControl* Desk = nullptr;
    TDComboBox* Combo = nullptr;
    TDControl* Other = nullptr;
};

TEST_F(ComboTest, OpensChoosesAndCloses)
{
    SetItems(3);
    Combo->SetItemIndex(1);
    PaintFrame();
    // The field is y 10..29; rows start below it at 30, 18 pixels each.
    struct TStep {
        const char* Name;
        int32_t X, Y;
        bool Open;
        int32_t Index;
        std::vector<std::string> Log;
    };
    const TStep steps[] = {
        {"open", 20, 15, true, 1, {}},   {"choose row 2", 20, 30 + 2 * 18 + 5, false, 2, {"change 2"}},
        {"reopen", 20, 15, true, 2, {}}, {"same row closes without change", 20, 30 + 2 * 18 + 5, false, 2, {}},
        {"reopen", 20, 15, true, 2, {}}, {"field closes", 20, 15, false, 2, {}},
        {"reopen", 20, 15, true, 2, {}}, {"another control closes", 130, 90, false, 2, {}},
        {"reopen", 20, 15, true, 2, {}}, {"row 0", 20, 31, false, 0, {"change 0"}},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Name);
        Log.clear();
        Click(s.X, s.Y);
        PaintFrame();
        EXPECT_EQ(Combo->ListOpen(), s.Open);
        EXPECT_EQ(Combo->UpDown()->Visible, s.Open);
        EXPECT_EQ(Combo->ItemIndex, s.Index);
        EXPECT_EQ(Log, s.Log);
    }
    // The scroll bar shows even when all items fit; three rows of 18 pixels.
    Click(20, 15);
    PaintFrame();
    EXPECT_EQ(Combo->FListHeight, 54);
    EXPECT_EQ(Combo->FListWidth, 80);
    EXPECT_TRUE(Combo->UpDown()->Visible);
    // The open list draws over siblings made after the combo.
    EXPECT_EQ(Desk->Children.back(), Combo);
}

TEST_F(ComboTest, ScrollPositionPicksRowsAndResetsPastTheEnd)
{
    SetItems(12);
    EXPECT_EQ(Combo->UpDown()->MaxPosition, 7);
    Click(20, 15);
    Combo->UpDown()->SetPosition(7);
    PaintFrame();
    EXPECT_EQ(Combo->UpDown()->Position, 7);
    // Row 1 of the scrolled list is item 8.
    Click(20, 30 + 18 + 5);
    EXPECT_EQ(Combo->ItemIndex, 8);

    // Nine and on leave three items for five rows: the fourth row resets the position.
    Click(20, 15);
    Combo->UpDown()->SetMaxPosition(11);
    Combo->UpDown()->SetPosition(9);
    PaintFrame();
    EXPECT_EQ(Combo->UpDown()->Position, 0);
}

TEST_F(ComboTest, IndexRulesAndListHeight)
{
    SetItems(5);
    struct TCase {
        int32_t Write, Stored, Read;
    };
    for (const TCase& c : {TCase {7, -1, -1}, TCase {-3, -3, -3}, TCase {4, 4, 4}, TCase {5, -1, -1}}) {
        Combo->SetItemIndex(c.Write);
        EXPECT_EQ(Combo->ItemIndex, c.Stored) << c.Write;
        EXPECT_EQ(Combo->GetItemIndex(), c.Read) << c.Write;
    }
    // Fewer items than the stored index: reading resets it.
    Combo->SetItemIndex(4);
    SetItems(2);
    EXPECT_EQ(Combo->GetItemIndex(), -1);
    EXPECT_EQ(Combo->ItemIndex, -1);

    EXPECT_EQ(Combo->FListHeight, 0);
    ASSERT_TRUE(SetProperty(*Combo, "ShowCount", TPropValue {int64_t(3)}));
    EXPECT_EQ(Combo->FListHeight, 54);
    ASSERT_TRUE(SetProperty(*Combo, "ShowHeight", TPropValue {int64_t(20)}));
    EXPECT_EQ(Combo->FListHeight, 60);
    ASSERT_TRUE(SetProperty(*Combo, "Item", TPropValue {std::string("a\r\nb\nc")}));
    EXPECT_EQ(Combo->Item(), (std::vector<std::string> {"a", "b", "c"}));
    EXPECT_EQ(std::get<std::string>(*GetProperty(*Combo, "Item")), "a\r\nb\r\nc\r\n");
}

TEST_F(ComboTest, ZeroRowHeightChoosesNothing)
{
    SetItems(4);
    Combo->SetShowHeight(0);
    Click(20, 15);
    PaintFrame();
    EXPECT_EQ(Combo->FListHeight, 0);
    // With no list area, a press just under the field is a press outside the combo.
    Click(20, 31);
    EXPECT_FALSE(Combo->ListOpen());
    EXPECT_EQ(Combo->ItemIndex, -1);
    // A list area still reaching under the field (height stored before the change) has no rows.
    Combo->SetShowHeight(18);
    Click(20, 15);
    PaintFrame();
    Set(*Combo, TDComboBoxFields::ShowHeight, 0);
    Click(20, 35);
    EXPECT_FALSE(Combo->ListOpen());
    EXPECT_EQ(Combo->ItemIndex, -1);
    PaintFrame();
}

TEST_F(ComboTest, OddListSizesNeitherOverflowNorChooseOutsideTheItems)
{
    SetItems(4);
    struct TCase {
        int32_t Count, Height;
    };
    for (const TCase& c : {TCase {INT32_MIN, 18}, TCase {INT32_MAX, 18}, TCase {-3, -7}, TCase {5, INT32_MAX / 2},
                           TCase {INT32_MAX, INT32_MAX}}) {
        SCOPED_TRACE(std::to_string(c.Count) + " x " + std::to_string(c.Height));
        Combo->SetShowCount(c.Count);
        Combo->SetShowHeight(c.Height);
        Click(20, 15);
        PaintFrame();
        Click(20, 40);
        PaintFrame();
        EXPECT_GE(Combo->ItemIndex, -1);
        EXPECT_LT(Combo->ItemIndex, 4);
        EXPECT_GE(Combo->UpDown()->Position, 0);
    }
}

TEST_F(ComboTest, Painting)
{
    // Left: closed, opaque, arrow image 1 at the right edge. Right: open with a hovered row.
    Combo->SetboTransparent(false);
    Set(*Combo, TDControlFields::DFBackColor, 0x202020);
    Set(*Combo, TDEditFields::FrameColor, 0x00C0FF);
    Set(*Combo, TDControlFields::FaceIndex, 1);
    Combo->SetWidth(70);
    SetItems(2);
    Combo->SetItemIndex(0);
    auto* open = Make<TDComboBox>(Desk, "open", 84, 10, 70, 20);
    open->SetboTransparent(false);
    Set(*open, TDControlFields::DFBackColor, 0x402000);
    open->SetItem({"alpha", "\xD6\xD0\xCE\xC4", "gamma", "delta", "eps", "zeta"});
    open->SetShowCount(4);
    // Its scroll bar: track picture 0, arrows and thumb picture 3.
    TDUpDown* bar = open->UpDown();
    bar->SetWidth(8);
    for (TDControl* c : {static_cast<TDControl*>(bar), static_cast<TDControl*>(bar->UpButton()),
                         static_cast<TDControl*>(bar->DownButton()), static_cast<TDControl*>(bar->MoveButton())}) {
        c->SetImageLib(TImageLib::Jpk_NewopUI);
        c->OnGetImageLib = open->OnGetImageLib;
        Set(*c, TDControlFields::FaceIndex, c == bar ? 0 : 3);
        c->SetWidth(8);
        c->SetHeight(8);
    }
    bar->SetWidth(8);
    open->SetItemIndex(1);
    Click(90, 15);
    ASSERT_TRUE(open->ListOpen());
    PaintFrame();
    // The row area is known from the first paint on.
    Router->MouseMoved(0, 100, 30 + 18 + 6);
    EXPECT_EQ(open->FHoverY, 54);
    PaintFrame();
    EXPECT_EQ(open->FListHeight, 72);
    EXPECT_EQ(open->FListWidth, 62);
    ExpectGolden("combo_states");
}

} // namespace
} // namespace uiforge::test
