#include "designer/editor/gui_manager.h"
#include "designer/editor/layout_record.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_label.h"
#include "tests/designer/editor/kind_round_trip.h"

#include <gtest/gtest.h>

#include <functional>

using namespace uiforge;

namespace {

struct TKindCase {
    const char* name;
    std::function<TDControl*()> make;
    std::function<void(TDControl&)> setNonDefaults;
};

// Control -> record -> fresh control -> record gives the same bytes, and the kind fields moved.
TEST(KindFields, RoundTripThroughAFreshControl)
{
    TDWinManager toolkit; // a fresh window manager (and toolkit state) for this test
    TScreenRegistry registry;
    TGuiManager manager(registry, &toolkit);
    const TKindCase cases[] = {
        {"button", [] { return CreateControl<TDButton>(nullptr); },
         [](TDControl& c) {
             auto& b = static_cast<TDButton&>(c);
             Set(b, TDButtonFields::ShowCaption, true);
             Set(b, TDButtonFields::CaptionOffsetX, -7);
             Set(b, TDControlFields::ItemTipSection, TGuiItemTip::tipSocket);
             Set(b, TDControlFields::ItemTipGap, 12);
             Set(b, TDButtonFields::FontType, TFontType::ftSize12b);
             Set(b, TDButtonFields::CapAlignment, TAlignment::taLeftJustify);
             Set(b, TDButtonFields::AdaptiveWidthFlag, true);
             Set(b, TDButtonFields::ItemTipAlignment, TAlignmentEX::UIRight);
             Set(b, TDControlFields::OverSpread, true);
         }},
        {"label", [] { return CreateControl<TDLabel>(nullptr); },
         [](TDControl& c) {
             auto& l = static_cast<TDLabel&>(c);
             Set(l, TDLabelFields::FontType, TFontType::ftSize9b);
             Set(l, TDLabelFields::CapAlignment, TAlignment::taRightJustify);
             Set(l, TDLabelFields::DrawBackRct, true);
             Set(l, TDLabelFields::BackAlpha, 77);
             Set(l, TDControlFields::ItemTipSection, TGuiItemTip::tipDesc);
             Set(l, TDControlFields::ItemTipGap, 3);
         }},
        {"edit", [] { return CreateControl<TDEdit>(nullptr); },
         [](TDControl& c) {
             auto& e = static_cast<TDEdit&>(c);
             e.SetboTransparent(false);
             Set(e, TDEditFields::FrameColor, 0x123456);
         }},
    };
    for (const TKindCase& k : cases) {
        SCOPED_TRACE(k.name);
        const test::TKindRoundTrip trip = test::ExpectKindRoundTrip(manager, k.make, k.setNonDefaults);
        FreeControl(trip.Source);
        FreeControl(trip.Fresh);
    }
}

TEST(KindFields, StoredBytesFollowTheRecordRules)
{
    TDWinManager toolkit; // a fresh window manager (and toolkit state) for this test
    TScreenRegistry registry;
    TGuiManager manager(registry, &toolkit);
    auto* b = CreateControl<TDButton>(nullptr);
    Set(*b, TDButtonFields::CapAlignment, TAlignment::taLeftJustify);
    TLayoutRecord r;
    TGuiManager::RecordFromControl(*b, r);
    EXPECT_EQ(r.U8At(1805), 1) << "button alignment is stored plus one";

    // A zero byte is centre; a font type and an item-tip section out of range fall back.
    r.SetU8At(1805, 0);
    r.SetU8At(1804, 9);
    r.SetI32At(760, 0x1234FF);
    manager.ApplyKindFields(*b, r);
    EXPECT_EQ(b->CapAlignment, TAlignment::taCenter);
    EXPECT_EQ(b->FontType, TFontType::ftSize9);
    EXPECT_EQ(b->ItemTipSection, TGuiItemTip::tipNo);

    // Edits: only a zero byte is transparent; the frame colour lies over the pressed colour.
    auto* e = CreateControl<TDEdit>(nullptr);
    TLayoutRecord er;
    er.SetU8At(1806, 5);
    er.SetI32At(588, 0x00ABCDEF);
    manager.ApplyKindFields(*e, er);
    EXPECT_FALSE(e->boTransparent);
    EXPECT_EQ(e->FrameColor, 0x00ABCDEFu);
    er.SetU8At(1806, 0);
    manager.ApplyKindFields(*e, er);
    EXPECT_TRUE(e->boTransparent);

    // A record of one kind applied to a control of another class changes nothing.
    auto* l = CreateControl<TDLabel>(nullptr);
    Set(*l, TDControlFields::ControlKind, ControlKinds::Button);
    const uint8_t alphaBefore = l->BackAlpha;
    TLayoutRecord lr;
    lr.SetU8At(1825, 3);
    manager.ApplyKindFields(*l, lr);
    EXPECT_EQ(l->BackAlpha, alphaBefore);
    FreeControl(b);
    FreeControl(e);
    FreeControl(l);
}

} // namespace
