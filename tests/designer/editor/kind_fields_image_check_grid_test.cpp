// Layout-record fields of images (kind 3), grids (kind 4) and check boxes (kind 6): each control
// goes to a record, into a fresh control and back to equal bytes, at the offsets the record
// format fixes.

#include <gtest/gtest.h>

#include <functional>

#include "designer/editor/gui_manager.h"
#include "designer/editor/layout_record.h"
#include "designer/widgets/d_check_box.h"
#include "designer/widgets/d_grid.h"
#include "designer/widgets/d_image.h"
#include "tests/designer/editor/kind_round_trip.h"

namespace uiforge {
namespace {

class KindFieldsImageCheckGrid : public ::testing::Test {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    TScreenRegistry registry_;
    TGuiManager manager_ {registry_, &WinManager};
};

TEST_F(KindFieldsImageCheckGrid, RoundTripAtTheirOffsets)
{
    struct TCase {
        const char* Name;
        std::function<TDControl*()> Make;
        std::function<void(TDControl&)> SetNonDefaults;
        std::function<void(const TLayoutRecord&)> CheckBytes;
    };
    const TCase cases[] = {
        {"image", [] { return CreateControl<TDImage>(nullptr); },
         [](TDControl& c) { Set(c, TDControlFields::OverSpread, true); },
         [](const TLayoutRecord& r) { EXPECT_EQ(r.U8At(1827), 1); }},
        {"grid", [] { return CreateControl<TDGrid>(nullptr); },
         [](TDControl& c) {
             auto& g = static_cast<TDGrid&>(c);
             Set(g, TDGridFields::ColCount, 10);
             Set(g, TDGridFields::ColWidth, 40);
             Set(g, TDGridFields::RowCount, 6);
             Set(g, TDGridFields::RowHeight, 33);
             Set(g, TDGridFields::Coloffset, -3);
             Set(g, TDGridFields::Rowoffset, 5);
             Set(g, TDControlFields::OffSetX, 100); // the gaps take the offsets' place
         },
         [](const TLayoutRecord& r) {
             EXPECT_EQ(r.I32At(508), 10);
             EXPECT_EQ(r.I32At(512), 40);
             EXPECT_EQ(r.I32At(516), 6);
             EXPECT_EQ(r.I32At(520), 33);
             EXPECT_EQ(r.I16At(568), -3);
             EXPECT_EQ(r.I16At(570), 5);
         }},
        {"check box", [] { return CreateControl<TDCheckBox>(nullptr); },
         [](TDControl& c) {
             auto& b = static_cast<TDCheckBox&>(c);
             Set(b, TDCheckBoxFields::Checked, true);
             Set(b, TDCheckBoxFields::OffsetLeft, 7);
             Set(b, TDCheckBoxFields::OffsetTop, -2);
         },
         [](const TLayoutRecord& r) {
             EXPECT_EQ(r.U8At(1806), 1);
             EXPECT_EQ(r.I32At(512), 7);
             EXPECT_EQ(r.I32At(520), -2);
         }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        const test::TKindRoundTrip trip = test::ExpectKindRoundTrip(manager_, k.Make, k.SetNonDefaults);
        k.CheckBytes(trip.Written);
        FreeControl(trip.Source);
        FreeControl(trip.Fresh);
    }
}

TEST_F(KindFieldsImageCheckGrid, ApplyRules)
{
    // Grid gaps are 16-bit, sign-extended.
    auto* g = CreateControl<TDGrid>(nullptr);
    TLayoutRecord r;
    r.SetI16At(568, -1);
    r.SetI16At(570, int16_t(0x8000));
    manager_.ApplyKindFields(*g, r);
    EXPECT_EQ(g->Coloffset, -1);
    EXPECT_EQ(g->Rowoffset, -32768);

    // A check box is checked only by the byte 1.
    auto* b = CreateControl<TDCheckBox>(nullptr);
    for (const auto& [byte, checked] : {std::pair {0, false}, std::pair {1, true}, std::pair {2, false}}) {
        TLayoutRecord cr;
        cr.SetU8At(1806, uint8_t(byte));
        manager_.ApplyKindFields(*b, cr);
        EXPECT_EQ(b->Checked, checked) << byte;
    }

    // A record of a kind applied to a control of another class changes nothing.
    auto* image = CreateControl<TDImage>(nullptr);
    Set(*image, TDControlFields::ControlKind, ControlKinds::Grid);
    TLayoutRecord gr;
    gr.SetI32At(508, 99);
    manager_.ApplyKindFields(*image, gr);
    EXPECT_FALSE(image->OverSpread);
    FreeControl(g);
    FreeControl(b);
    FreeControl(image);
}

} // namespace
} // namespace uiforge
