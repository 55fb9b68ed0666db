/*
 * Tests TPropertyFilter: Build fills a list of property names, stored in lower case, 114 from one
 * build, and IsShown answers true only for a listed name, matched without regard to case, and only
 * while a control is given. A second Build appends the same names again, doubling the list, yet no
 * answer changes.
 */
#include "designer/editor/property_filter.h"
#include "designer/widgets/d_control.h"

#include <gtest/gtest.h>

using namespace uiforge;

TEST(PropertyFilter, ListedNamesIgnoringCaseOnlyWithASelection)
{
    TPropertyFilter f;
    f.Build();
    ASSERT_EQ(f.Names().size(), 114u);
    EXPECT_EQ(f.Names().front(), "gui0100");
    EXPECT_EQ(f.Names()[18], "imageval1_chrinfo");
    EXPECT_EQ(f.Names().back(), "gui3040");

    TDControl selected(nullptr);
    struct Case {
        const char* name;
        bool shown;
    };
    for (const Case& c : {Case {"GUI0100", true}, Case {"gui0100", true}, Case {"Gui0100", true},
                          Case {"boPlayStone", true}, Case {"N_CCRight", true}, Case {"Left", false},
                          Case {"Caption", false}, Case {"Name", false}, Case {"GUI0101", false}}) {
        EXPECT_EQ(f.IsShown(c.name, &selected), c.shown) << c.name;
        // With no selected control every name is hidden, even one that matches the list.
        EXPECT_FALSE(f.IsShown(c.name, nullptr)) << c.name;
    }
    // A second build adds the names again and changes no answer.
    f.Build();
    EXPECT_EQ(f.Names().size(), 228u);
    EXPECT_TRUE(f.IsShown("ALEFT", &selected));
}
