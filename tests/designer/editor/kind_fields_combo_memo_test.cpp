// Layout-record fields of combo boxes (kind 11) and memos (kind 13): the combo keeps only its
// transparency at byte 1806; a memo has no kind fields.

#include <gtest/gtest.h>

#include "designer/editor/gui_manager.h"
#include "designer/editor/layout_record.h"
#include "designer/widgets/d_combo_box.h"
#include "designer/widgets/d_memo_notice.h"
#include "designer/widgets/layout_binding.h"

namespace uiforge {
namespace {

class KindFieldsComboMemo : public ::testing::Test {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    TScreenRegistry registry_;
    TGuiManager manager_ {registry_, &WinManager};
};

TEST_F(KindFieldsComboMemo, ComboRoundTripsItsTransparencyOnly)
{
    auto* source = CreateControl<TDComboBox>(nullptr);
    source->SetboTransparent(false);
    Set(*source, TDEditFields::FrameColor, 0x123456);
    TLayoutRecord written;
    TGuiManager::RecordFromControl(*source, written);
    EXPECT_EQ(written.ControlKind(), 11);
    EXPECT_EQ(written.U8At(1806), 1);
    // The frame colour is not stored for combos: 588 keeps DFDownColor.
    EXPECT_EQ(written.I32At(588), int32_t(source->DFDownColor));

    auto* fresh = CreateControl<TDComboBox>(nullptr);
    manager_.ApplyKindFields(*fresh, written);
    EXPECT_FALSE(fresh->boTransparent);
    EXPECT_FALSE(fresh->boFrameTransparent);
    TLayoutRecord again;
    TGuiManager::RecordFromControl(*fresh, again);
    EXPECT_TRUE(again == written);

    // Byte 0 makes it transparent, any other value opaque.
    for (const auto& [byte, transparent] : {std::pair {0, true}, std::pair {7, false}}) {
        TLayoutRecord r = written;
        r.SetU8At(1806, uint8_t(byte));
        manager_.ApplyKindFields(*fresh, r);
        EXPECT_EQ(fresh->boTransparent, transparent) << byte;
        EXPECT_EQ(fresh->boFrameTransparent, transparent) << byte;
    }
    FreeControl(source);
    FreeControl(fresh);
}

TEST_F(KindFieldsComboMemo, MemosHaveNoKindFields)
{
    auto* notice = CreateControl<TDMemoNotice>(nullptr);
    EXPECT_EQ(&notice->LayoutBinding(), &TDControl::kLayoutBinding);
    EXPECT_EQ(notice->ControlKind, 13);
    FreeControl(notice);
}

} // namespace
} // namespace uiforge
