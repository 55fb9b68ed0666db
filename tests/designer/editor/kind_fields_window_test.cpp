// Layout-record fields of windows, progress bars, the bottom bar's windows and nine-slice
// windows: round trips through a fresh control, the centring on apply, and the bottom-bar slots.

#include <gtest/gtest.h>

#include <functional>

#include "designer/editor/gui_manager.h"
#include "designer/editor/layout_record.h"
#include "designer/editor/screen_table.h"
#include "tests/designer/editor/table_screen.h"
#include "designer/widgets/d_bottom_windows.h"
#include "designer/widgets/d_progress_bar.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/d_window_slice.h"

namespace uiforge {
namespace {

// Each test gets its own window manager and an empty screen registry; the manager built in a test
// body reads both, so a test that needs screens adds them to the registry first.
class KindFieldsWindowTest : public ::testing::Test {
protected:
    TDWinManager WinManager; // a fresh window manager (and toolkit state) for each test

    // Gives the window manager a 1024 x 768 screen before any test body runs, so every position
    // worked out on apply is measured against that size.
    void SetUp() override { WinManager.SetScreenSize(1024, 768); }

    // RecordFromControl is static, so a record can be taken without a manager; returned by value
    // so tests can compare whole records with ==.
    TLayoutRecord RecordOf(const TDControl& c)
    {
        TLayoutRecord r;
        TGuiManager::RecordFromControl(c, r);
        return r;
    }

    TScreenRegistry registry;
};

TEST_F(KindFieldsWindowTest, RoundTripThroughAFreshControl)
{
    TGuiManager manager(registry, &WinManager);
    struct TCase {
        const char* Name;
        std::function<TDControl*()> Make;
        std::function<void(TDControl&)> SetNonDefaults;
    };
    const TCase cases[] = {
        {"window", [] { return CreateControl<TDWindow>(nullptr); },
         [](TDControl& c) {
             Set(static_cast<TDWindow&>(c), TDWindowFields::IsCenter, true);
             Set(c, TDControlFields::OverSpread, true);
         }},
        {"progress bar", [] { return CreateControl<TDProgressBar>(nullptr); },
         [](TDControl& c) { Set(c, TDControlFields::OverSpread, true); }},
        {"chat box", [] { return CreateControl<TDChatBotGrid>(nullptr); },
         [](TDControl& c) {
             auto& g = static_cast<TDChatBotGrid&>(c);
             Set(g, TDBarWindowBaseFields::IsCenter, true);
             Set(g, TDChatBotGridFields::WidthType, TWidthType::wAdaptive);
             Set(g, TDBarWindowBaseFields::boFixBottom, true);
             Set(g, TDChatBotGridFields::CanMove, true);
             // The size grid's alpha and insets are set on the grid object directly; they too must
             // survive the record for the round trip to hold.
             g.SizeGrid->CCAlpha = 7;
             g.SizeGrid->CCTop = 1;
             g.SizeGrid->CCBottom = 2;
             g.SizeGrid->CCLeft = 3;
             g.SizeGrid->CCRight = 4;
         }},
        {"panel", [] { return CreateControl<TDBotWindow>(nullptr); },
         [](TDControl& c) {
             auto& w = static_cast<TDBotWindow&>(c);
             Set(w, TDBarWindowBaseFields::boFixBottom, true);
             Set(w, TDBarWindowBaseFields::boFixRight, true);
         }},
        {"bound window", [] { return CreateControl<TDBotBelWindow>(nullptr); },
         [](TDControl& c) {
             auto& w = static_cast<TDBotBelWindow&>(c);
             w.SetDParentType(TDParentControl::dpBottom);
             Set(w, TDBarWindowBaseFields::IsCenter, false);
             Set(w, TDBarWindowBaseFields::boFixBottom, true);
             Set(w, TDBarWindowBaseFields::boFixRight, true);
             Set(w, TDBotBelWindowFields::boFlowChatBot, false);
         }},
        {"slice window", [] { return CreateControl<TDWindowSlice>(nullptr); },
         [](TDControl& c) {
             auto& w = static_cast<TDWindowSlice&>(c);
             Set(w, TDWindowSliceFields::HaveBGColor, true);
             Set(w, TDWindowSliceFields::BackAlpha, 99);
             Set(w, TDControlFields::SliceL, 4);
             Set(w, TDControlFields::SliceR, 5);
             Set(w, TDControlFields::SliceT, 6);
             Set(w, TDControlFields::SliceB, 7);
         }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        // The fresh control is made and recorded before the source is touched, so its record holds
        // the kind's defaults.
        TDControl* fresh = k.Make();
        const TLayoutRecord defaults = RecordOf(*fresh);
        TDControl* source = k.Make();
        k.SetNonDefaults(*source);
        const TLayoutRecord written = RecordOf(*source);
        // Without this check a setter that misses the record would let the equality below pass
        // with nothing carried.
        EXPECT_FALSE(written == defaults) << "the non-default values reach the record";
        // Only the kind fields are applied, so the equality shows that they alone carry every
        // changed value of the kind.
        manager.ApplyKindFields(*fresh, written);
        EXPECT_TRUE(RecordOf(*fresh) == written);
        FreeControl(source);
        FreeControl(fresh);
    }
}

TEST_F(KindFieldsWindowTest, FixedDistancesAndAdaptiveWidthAreReadButWrittenAsZero)
{
    TGuiManager manager(registry, &WinManager);
    auto* g = CreateControl<TDChatBotGrid>(nullptr);
    TLayoutRecord r = RecordOf(*g);
    // Starts from the control's own record so that only these three values differ from what the
    // control already holds.
    r.SetnFixBottom(30);
    r.SetnFixRight(40);
    r.SetAdaptiveWidth(500);
    manager.ApplyKindFields(*g, r);
    EXPECT_EQ(g->nFixBottom, 30);
    EXPECT_EQ(g->nFixRight, 40);
    EXPECT_EQ(g->AdaptiveWidth, 500);
    // The control keeps 30, 40 and 500, yet its new record writes 0 for all three, so a second
    // round trip loses them.
    const TLayoutRecord again = RecordOf(*g);
    EXPECT_EQ(again.nFixBottom(), 0);
    EXPECT_EQ(again.nFixRight(), 0);
    EXPECT_EQ(again.AdaptiveWidth(), 0);
    FreeControl(g);
}

TEST_F(KindFieldsWindowTest, ACentredWindowIsCentredInItsParentOnApply)
{
    TGuiManager manager(registry, &WinManager);
    struct TCase {
        const char* ParentName;
        bool Centre;
        int32_t Left, Top;
    };
    const TCase cases[] = {
        // Through the position setters: with AnchorPointY 0, SetTop (284) puts the drawing top
        // at 284 - 200.
        {"DMain", true, 362, 84},
        {"FGUITEMP3", true, 5, 6},
        {"DMain", false, 5, 6},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ParentName);
        // Set before the parent is made and handed to the window manager by Adopt, so the parent
        // is made as a child window.
        WinManager.SetCreateAsChild(true);
        auto* parent = CreateControl<TDWindow>(nullptr);
        WinManager.Adopt(parent);
        // The parent's name decides the outcome: under "DMain" a centred 300-wide window gets Left
        // (1024 - 300) / 2 = 362, while under "FGUITEMP3" it stays at 5, 6 even with centring on.
        parent->Name = c.ParentName;
        parent->SetWidth(1024);
        parent->SetHeight(768);
        auto* w = CreateControl<TDWindow>(parent);
        w->SetWidth(300);
        w->SetHeight(200);
        w->SetLeft(5);
        w->SetTop(6);
        // Set before the record is taken, so the record carries anchor 0 and the top in the first
        // case works out as (768 - 200) / 2 = 284 before the anchor shift.
        w->SetAnchorPointYField(0.0);
        TLayoutRecord r = RecordOf(*w);
        r.SetIsCenter(c.Centre);
        manager.ApplyKindFields(*w, r);
        EXPECT_EQ(w->IsCenter, c.Centre);
        EXPECT_EQ(w->Left, c.Left);
        EXPECT_EQ(w->Top, c.Top);
        FreeControl(parent);
    }
}

TEST_F(KindFieldsWindowTest, CentredBottomWindowsTakeTheirSlots)
{
    TGuiManager manager(registry, &WinManager);
    auto make = [](auto* control, const char* name) {
        control->Name = name;
        return control;
    };
    auto* chat = make(CreateControl<TDChatBotGrid>(nullptr), "chat");
    auto* a = make(CreateControl<TDBotWindow>(nullptr), "a");
    auto* b = make(CreateControl<TDBotWindow>(nullptr), "b");
    auto* c = make(CreateControl<TDBotWindow>(nullptr), "c");
    auto* d = make(CreateControl<TDBotWindow>(nullptr), "d");
    auto* loose = make(CreateControl<TDBotWindow>(nullptr), "loose");
    auto* belt = make(CreateControl<TDBotBelWindow>(nullptr), "belt");
    // Applies the control's own record with the centre flag, the slot byte and the parent type
    // overridden; the parent type defaults to 0.
    const auto apply = [&](TDControl* control, bool centre, uint8_t slot, uint8_t parentType = 0) {
        TLayoutRecord r = RecordOf(*control);
        r.SetIsCenter(centre);
        r.SetBottomSlot(slot);
        r.SetDParentType(parentType);
        manager.ApplyKindFields(*control, r);
    };
    // Slots are numbered 1 to 4 by BottomSlotNumber, where 0 means none, and indexed 0 to 3 by
    // BottomSlot.
    apply(a, false, 2); // not centred: no slot
    EXPECT_EQ(manager.BottomSlotNumber(a), 0);
    apply(a, true, 2);
    apply(chat, true, 0); // first empty slot
    apply(belt, true, 4, 0); // bound to the chat box: no slot
    EXPECT_EQ(manager.BottomSlotNumber(belt), 0);
    // 9 is out of range, so b takes the first empty slot: with 1 held by chat and 2 by a, that is
    // 3; c then takes 4, and loose finds none.
    apply(b, true, 9); // out of range: first empty slot
    apply(c, true, 0);
    apply(loose, true, 0); // all four taken
    EXPECT_EQ(manager.BottomSlotNumber(chat), 1);
    EXPECT_EQ(manager.BottomSlotNumber(a), 2);
    EXPECT_EQ(manager.BottomSlotNumber(b), 3);
    EXPECT_EQ(manager.BottomSlotNumber(c), 4);
    EXPECT_EQ(manager.BottomSlotNumber(loose), 0);
    // d names slot 3, which b holds, so d takes it and b is left with no slot.
    apply(d, true, 3); // replaces b
    apply(c, true, 0); // applied again: keeps its slot
    EXPECT_EQ(manager.BottomSlot(2), d);
    EXPECT_EQ(manager.BottomSlotNumber(b), 0);
    // With parent type 3 the same record that gave belt no slot now puts it in slot 4, index 3.
    apply(belt, true, 4, 3); // bound to the main bar: slot 4
    EXPECT_EQ(manager.BottomSlot(3), belt);
    // The chat box remembers where the layout put it.
    Set(*chat, TDControlFields::Left, 70);
    Set(*chat, TDControlFields::Top, 80);
    // The chat box is applied after its position was set to 70, 80, and its home position takes
    // those values.
    apply(chat, true, 1);
    EXPECT_EQ(chat->HomeLeft, 70);
    EXPECT_EQ(chat->HomeTop, 80);
    // A freed occupant leaves its slot empty.
    FreeControl(a);
    // a held slot number 2, which is index 1.
    EXPECT_EQ(manager.BottomSlot(1), nullptr);
    for (TDControl* x : {static_cast<TDControl*>(chat), static_cast<TDControl*>(b), static_cast<TDControl*>(c),
                         static_cast<TDControl*>(d), static_cast<TDControl*>(loose), static_cast<TDControl*>(belt)})
        FreeControl(x);
}

TEST_F(KindFieldsWindowTest, SliceInsetsTravelInTagAndTheOffsets)
{
    TGuiManager manager(registry, &WinManager);
    auto* source = CreateControl<TDWindowSlice>(nullptr);
    source->Name = "DTip";
    // Negative values and 127 are chosen so that the sign and the upper end of each inset must
    // survive the record.
    source->SetFixedLeft(-2);
    source->SetFixedTop(3);
    source->SetFixedRight(-4);
    source->SetFixedBottom(127);
    // The record is loaded by the name "DTip", and ApplyRecord finds it through the fresh
    // control's name, so that name must be set first.
    manager.SetLoadedRecords({RecordOf(*source)});
    auto* fresh = CreateControl<TDWindowSlice>(nullptr);
    fresh->Name = "DTip";
    ASSERT_TRUE(manager.ApplyRecord(fresh, false, false));
    EXPECT_EQ(fresh->FixedLeft(), -2);
    EXPECT_EQ(fresh->FixedTop(), 3);
    EXPECT_EQ(fresh->FixedRight(), -4);
    EXPECT_EQ(fresh->FixedBottom(), 127);
    FreeControl(source);
    FreeControl(fresh);
}

// A screen with centred bottom windows: saving writes each one's slot number.
std::vector<TScreenRow> BarRows()
{
    // DChat and DPanel are centred; DFixed is left uncentred, so it takes no slot on registration.
    std::vector<TScreenRow> rows(3);
    rows[0].Name = "DChat";
    rows[0].Class = "TDChatBotGrid";
    rows[0].Other = [](TDControl& c) { Set(static_cast<TDChatBotGrid&>(c), TDBarWindowBaseFields::IsCenter, true); };
    rows[1].Name = "DPanel";
    rows[1].Class = "TDBotWindow";
    rows[1].Other = [](TDControl& c) { Set(static_cast<TDBotWindow&>(c), TDBarWindowBaseFields::IsCenter, true); };
    rows[2].Name = "DFixed";
    rows[2].Class = "TDBotWindow";
    return rows;
}

TEST_F(KindFieldsWindowTest, SavingWritesTheSlotNumbersOfCentredWindows)
{
    registry.Add({"TBarScreen", "", test::TableScreen(BarRows)});
    TGuiManager manager(registry, &WinManager);
    manager.SetupBackground();
    manager.BuildAllScreens();
    TScreen* screen = manager.Screen("TBarScreen");
    ASSERT_NE(screen, nullptr);
    // Registration applied the default records: the centred windows took slots 1 and 2.
    EXPECT_EQ(manager.BottomSlot(0), screen->Control("DChat"));
    EXPECT_EQ(manager.BottomSlot(1), screen->Control("DPanel"));
    // A record applied again keeps the window in its slot, or moves it to the slot it names.
    manager.ApplyRecord(screen->Control("DChat"), false, false);
    EXPECT_EQ(manager.BottomSlot(2), nullptr);
    // PlaceInBottomSlot takes the slot number, so 3 moves DPanel from index 1 to index 2.
    manager.PlaceInBottomSlot(screen->Control("DPanel"), 3);
    EXPECT_EQ(manager.BottomSlot(1), nullptr);
    manager.PlaceInBottomSlot(screen->Control("DFixed"), 4); // not centred: its byte stays 0
    // Collecting writes every control's record into the loaded set, which FindLoadedRecord reads
    // next.
    ASSERT_EQ(manager.CollectAllRecords(), TCollectStatus::Collected);
    const TLayoutRecord* chat = manager.FindLoadedRecord("DChat");
    const TLayoutRecord* panel = manager.FindLoadedRecord("DPanel");
    const TLayoutRecord* fixed = manager.FindLoadedRecord("DFixed");
    ASSERT_TRUE(chat && panel && fixed);
    EXPECT_EQ(chat->BottomSlot(), 1);
    EXPECT_EQ(panel->BottomSlot(), 3);
    EXPECT_EQ(fixed->BottomSlot(), 0);
}

} // namespace
} // namespace uiforge
