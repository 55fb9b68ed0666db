/*
 * Builds the trade, stall, storage and merchant screens through the ItemsScreenTest fixture and
 * checks their controls against the manifests and the property values each screen is expected to
 * set. Each test builds a screen by name and inspects its controls by name. Where one test builds
 * more than once, the fixture's manager is reset and its registry cleared first, so every build
 * starts from nothing.
 */
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/property_table.h"
#include "tests/designer/screens/items_screen_fixture.h"

using namespace uiforge;
using uiforge::testing::ItemsScreenTest;

namespace {

class TradeStorageTest : public ItemsScreenTest {};

TEST_F(TradeStorageTest, ManifestsMatchTheControlTables)
{
    struct Screen {
        const char* name;
        std::initializer_list<const char*> classes;
    };
    // Each entry pairs a screen with the control classes its build needs; a screen whose classes
    // are not all available is noted and passed over, not failed.
    const Screen screens[] = {
        {"TDDeal", {"TDWindow", "TDGrid", "TDImage", "TDButton", "TDLabel"}},
        {"TDStall", {"TDWindow", "TDGrid", "TDButton", "TDLabel", "TDEdit", "TDComboBox"}},
        {"TDUserStall", {"TDWindow", "TDGrid", "TDButton", "TDLabel"}},
        {"TDStorage", {"TDWindow", "TDGrid", "TDButton", "TDLabel"}},
        {"TDMerchant", {"TDWindow", "TDButton"}},
        {"TDSell", {"TDWindow", "TDButton", "TDLabel"}},
        {"TDMerMenu", {"TDWindow", "TDButton"}},
    };
    // One entry per screen that cannot be built, in the form " <screen> needs <class>;", shown
    // together as the skip message.
    std::string waiting;
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        if (const std::string missing = MissingClass(screen.classes); !missing.empty()) {
            waiting += std::string(" ") + screen.name + " needs " + missing + ";";
            continue;
        }
        // Clearing before every build keeps one screen's controls and records out of the next
        // screen's manifest check.
        manager.reset();
        registry.Clear();
        ASSERT_NE(Build(screen.name), nullptr);
        ExpectManifest(screen.name);
    }
    // The skip comes after the loop so the screens that could be built are still checked.
    if (!waiting.empty())
        GTEST_SKIP() << waiting;
}

TEST_F(TradeStorageTest, TradeWindowsDifferOnlyWhereTheTableSays)
{
    ITEMS_REQUIRE_CLASSES("TDWindow", "TDGrid", "TDImage", "TDButton", "TDLabel");
    TScreen* deal = Build("TDDeal");
    ASSERT_NE(deal, nullptr);
    // Only DDealLock and DDRLock are read through the property table; DDROk must not exist at all.
    EXPECT_TRUE(deal->Control("DDGold")->GameVisible);
    EXPECT_FALSE(deal->Control("DDRGold")->GameVisible);
    EXPECT_EQ(deal->Control("DDROk"), nullptr);
    for (const char* lock : {"DDealLock", "DDRLock"}) {
        const auto downOff = GetProperty(*deal->Control(lock), "DownOff");
        ASSERT_TRUE(downOff.has_value()) << lock;
        EXPECT_EQ(std::get<int64_t>(*downOff), 0) << lock; // the picture's own 1 is replaced after registration
    }
}

TEST_F(TradeStorageTest, StallSettings)
{
    ITEMS_REQUIRE_CLASSES("TDWindow", "TDGrid", "TDButton", "TDLabel", "TDEdit", "TDComboBox");
    TScreen* stall = Build("TDStall");
    ASSERT_NE(stall, nullptr);
    auto* shout = dynamic_cast<TDButton*>(stall->Control("DStallShout"));
    ASSERT_NE(shout, nullptr);
    EXPECT_EQ(shout->CaptionShift, 0);
    EXPECT_TRUE(shout->ShowCaption);
    auto* edit = dynamic_cast<TDEdit*>(stall->Control("DStallPriceEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->EditClass, TDEditClass::deInteger);
    EXPECT_FALSE(edit->boTransparent);
}

TEST_F(TradeStorageTest, StorageSelectionPressesOnePageButton)
{
    ITEMS_REQUIRE_CLASSES("TDWindow", "TDGrid", "TDButton", "TDLabel");
    TScreen* storage = Build("TDStorage");
    ASSERT_NE(storage, nullptr);
    // Gives one character per page button 1 to 5, '1' where the button exists and stays down; page
    // 3 pressed reads "00100", and a missing button reads '0'.
    const auto pressed = [&] {
        std::string state;
        for (int n = 1; n <= 5; ++n) {
            auto* b = dynamic_cast<TDButton*>(storage->Control("DBStoragePage" + std::to_string(n)));
            state += b != nullptr && b->StayDown ? '1' : '0';
        }
        return state;
    };
    EXPECT_EQ(pressed(), "10000");
    struct Step {
        const char* select;
        const char* expected;
    };
    // Selecting a page button leaves it alone pressed; selecting the grid or the close button
    // keeps the last page pressed.
    const Step steps[] = {
        {"DBStoragePage3", "00100"}, {"DSaveItemGrid", "00100"},  {"DStorageClose", "00100"},
        {"DBStoragePage5", "00001"}, {"DBStoragePage1", "10000"},
    };
    for (const Step& s : steps) {
        storage->SelectControl(storage->Control(s.select));
        EXPECT_EQ(pressed(), s.expected) << s.select;
    }
    // The pressed page is no part of the layout: a fresh build starts on page 1 again.
    manager.reset();
    registry.Clear();
    storage = Build("TDStorage");
    EXPECT_EQ(pressed(), "10000");
}

} // namespace
