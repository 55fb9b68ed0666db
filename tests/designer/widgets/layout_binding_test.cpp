// The layout bindings' walker: a class's own slots take part only for the kinds it binds, base
// classes' slots come along, and the common part alone can be applied.

#include <gtest/gtest.h>

#include <functional>

#include "designer/editor/layout_record.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_combo_box.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_up_down.h"
#include "designer/widgets/layout_binding.h"

namespace uiforge {
namespace {

class LayoutBinding : public ::testing::Test {};

TEST_F(LayoutBinding, OwnSlotsFollowTheKindAndBaseSlotsComeAlong)
{
    struct TCase {
        const char* Name;
        std::function<TDControl*()> Make;
        uint8_t Kind;
        std::size_t Offset; // a kind byte the case looks at
        uint8_t Expected;
    };
    const TCase cases[] = {
        // A button's alignment is stored plus one at 1805 while it is a button...
        {"button", [] { return CreateControl<TDButton>(nullptr); }, ControlKinds::Button, 1805, 3},
        // ...and not at all when its kind says label: the label's 1805 is not the button's.
        {"button as label", [] { return CreateControl<TDButton>(nullptr); }, ControlKinds::Label, 1805, 0},
        // An up-down is a button class under its own kind: no button slots.
        {"up-down", [] { return CreateControl<TDUpDown>(nullptr); }, ControlKinds::UpDown, 1805, 0},
        {"up-down as button", [] { return CreateControl<TDUpDown>(nullptr); }, ControlKinds::Button, 1805, 3},
        // A combo box under the edit kind writes the edit's frame colour (over DFDownColor).
        {"combo as edit", [] { return CreateControl<TDComboBox>(nullptr); }, ControlKinds::Edit, 588, 0x56},
        {"combo", [] { return CreateControl<TDComboBox>(nullptr); }, ControlKinds::ComboBox, 588, 0xFF},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDControl* control = c.Make();
        Set(*control, TDControlFields::ControlKind, c.Kind);
        Set(*control, TDControlFields::DFDownColor, 0xFFFFFF);
        if (auto* b = dynamic_cast<TDButton*>(control))
            Set(*b, TDButtonFields::CapAlignment, TAlignment::taCenter);
        if (auto* e = dynamic_cast<TDEdit*>(control))
            Set(*e, TDEditFields::FrameColor, 0x123456);
        TLayoutRecord r;
        WriteLayoutFields(*control, r.Writer());
        EXPECT_EQ(r.ControlKind(), c.Kind);
        EXPECT_EQ(r.U8At(c.Offset), c.Expected);
        FreeControl(control);
    }
}

TEST_F(LayoutBinding, TheCommonPartAppliesWithoutTheKindPart)
{
    auto* label = CreateControl<TDLabel>(nullptr);
    TLayoutRecord r;
    WriteLayoutFields(*label, r.Writer());
    r.SetName("DCommon");
    r.SetLeft(12);
    r.SetBackAlpha(9);

    ApplyCommonLayoutFields(*label, r.Reader());
    EXPECT_EQ(label->Name, "DCommon");
    EXPECT_EQ(label->Left, 12);
    EXPECT_EQ(label->BackAlpha, 255) << "a label's own slot waits for the kind part";

    ApplyKindLayoutFields(*label, r.Reader());
    EXPECT_EQ(label->BackAlpha, 9);
    FreeControl(label);
}

} // namespace
} // namespace uiforge
