// The login, character-selection and bottom-bar screens as the user works them in the designer:
// clicks on the preview and on the tree, values typed into the inspector (see host_harness.h).
#include "designer/editor/inspector_model.h"
#include "designer/widgets/design_mode.h"
#include "designer/widgets/d_bottom_windows.h"
#include "designer/widgets/property_table.h"
#include "tests/designer/screens/host_harness.h"

namespace uiforge::test {
namespace {

using ScenesInput = HostHarness;

TEST_F(ScenesInput, CreateDialogJobAndSexGroups)
{
    for (const char* suffix : {"_13_1024", "_13_800"}) {
        SCOPED_TRACE(suffix);
        const auto names = [&](std::initializer_list<const char*> list) {
            std::vector<std::string> out;
            for (const char* n : list)
                out.push_back(n + std::string(suffix));
            return out;
        };
        const std::string window = "DCreateChr" + std::string(suffix);
        ExpectRadioGroup(*this, window, names({"DccWarrior", "DccWizzard", "DccMonk"}));
        ExpectRadioGroup(*this, window, names({"DccMale", "DccFemale"}));
        // The other group keeps its choice.
        EXPECT_TRUE(B("DccFemale" + std::string(suffix))->StayDown);
        EXPECT_TRUE(B("DccMonk" + std::string(suffix))->StayDown);
    }
}

// The select buttons of the character slots: the one clicked is drawn down and its slot chosen.
TEST_F(ScenesInput, SelectButtonsOfTheSlots)
{
    for (const char* suffix : {"_13_1024", "_13_800"}) {
        SCOPED_TRACE(suffix);
        const std::string one = "DscSelect1" + std::string(suffix), two = "DscSelect2" + std::string(suffix);
        ASSERT_NE(B(one), nullptr);
        EXPECT_TRUE(B(one)->StayDown);
        ExpectRadioGroup(*this, B(one)->DParent->Name, {one, two});
    }
}

// A centred window's place is worked out from its parent each time the layout is applied: the
// inspector shows it read-only with the reason, a typed value, a drag and the arrow keys leave it,
// and a new width keeps it centred, so what the user sees is what a restart shows.
TEST_F(ScenesInput, CentredWindowKeepsItsComputedPlace)
{
    const std::string name = "DLogIn_13_1024";
    TDControl* w = C(name);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(PositionIsComputed(*w));
    Select(name);
    const int32_t left = w->Left, top = w->Top;
    ASSERT_EQ(left, Sub32(w->DParent->Width, w->Width) / 2);

    for (const TInspectorRow& row : InspectorRows(*w)) {
        const bool position = row.Path == "GUI0100.ALeft" || row.Path == "GUI0100.BTop";
        EXPECT_EQ(row.ReadOnly, position) << row.Path;
        EXPECT_EQ(row.Note.empty(), !position) << row.Path;
    }
    EXPECT_FALSE(SetInspectorValue(*w, "GUI0100.ALeft", "5"));
    EXPECT_FALSE(SetInspectorValue(*w, "GUI0100.BTop", "5"));
    ClickOn(w); // selects it on the preview
    const TRect r = w->SurfaceRect();
    const int32_t x = r.Left + 10, y = r.Top + 10;
    Router->MouseMoved(0, x, y);
    Router->MousePressed(TMouseButton::mbLeft, ssLeft, x, y, false);
    Router->MouseMoved(ssLeft, x + 30, y + 20);
    Router->MouseReleased(TMouseButton::mbLeft, 0, x + 30, y + 20);
    EXPECT_EQ(App->Selected(), w);
    EXPECT_FALSE(Controller->Nudge(TNudgeKey::Left));
    EXPECT_FALSE(Controller->Nudge(TNudgeKey::Down));
    EXPECT_EQ(w->Left, left);
    EXPECT_EQ(w->Top, top);

    // Wider by 40: still in the middle, 20 further left.
    ASSERT_TRUE(SetInspectorValue(*w, "GUI0100.CWidth", std::to_string(w->Width + 40)));
    EXPECT_EQ(w->Left, left - 20);
    EXPECT_EQ(w->Top, top);
    ASSERT_TRUE(Config->SaveLayout().ok);
    Config->ChooseVersion(2); // the layout read again, as after a restart
    ASSERT_NE(C(name), nullptr);
    EXPECT_EQ(C(name)->Left, left - 20);
    EXPECT_EQ(C(name)->Top, top);
}

// What the operator types into the inspector for the bottom bar's anchoring stays through frames.
TEST_F(ScenesInput, BottomBarAnchoringEditsSurviveFrames)
{
    struct TEdit {
        const char* control;
        const char* path;
        const char* typed;
        int64_t held; // what the property holds afterwards
    };
    const TEdit edits[] = {
        {"DBottom_RPan", "GUI1220", "True", 1}, // fixed right
        {"DBottom_RPan", "nFixRight", "37", 37},  {"DBottom_LPan", "GUI1210", "True", 1}, // fixed bottom
        {"DBottom_LPan", "nFixBottom", "21", 21}, {"DBotGrid", "GUI1200", "wAdaptive", int64_t(TWidthType::wAdaptive)},
        {"DBotGrid", "AdaptiveWidth", "55", 55},
    };
    const auto held = [](TDControl& c, std::string_view path) -> int64_t {
        const TPropertyDescriptor* d = FindProperty(c, path);
        return d != nullptr && d->Get != nullptr ? std::get<int64_t>(d->Get(c)) : -1;
    };
    for (const TEdit& e : edits) {
        SCOPED_TRACE(std::string(e.control) + "." + e.path);
        Select(e.control);
        ASSERT_TRUE(SetInspectorValue(*C(e.control), e.path, e.typed));
    }
    Frame();
    Frame();
    for (const TEdit& e : edits) {
        SCOPED_TRACE(std::string(e.control) + "." + e.path);
        EXPECT_EQ(held(*C(e.control), e.path), e.held);
    }
}

} // namespace
} // namespace uiforge::test
