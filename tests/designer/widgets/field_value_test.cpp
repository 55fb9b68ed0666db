// A widget field compares like the value it holds, from either side and against numbers of other
// widths and signs, without an ambiguity that one compiler accepts and another refuses.
#include "designer/widgets/field_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace uiforge {
namespace {

struct TOwner {
    TFieldValue<int32_t, TOwner> Index {3};
    TFieldValue<uint16_t, TOwner> Max {65535};
    TFieldValue<std::string, TOwner> Name {"DBag"};
};

TEST(FieldValue, ComparesLikeItsValueFromEitherSideAndAcrossWidths)
{
    const TOwner o;
    const int64_t wide = 3, wideOther = int64_t(1) << 32 | 3; // equal to 3 only when cut to 32 bits
    EXPECT_TRUE(wide == o.Index);
    EXPECT_FALSE(wide != o.Index);
    EXPECT_TRUE(o.Index != wideOther); // compared in the wider type, as the values themselves would be
    EXPECT_TRUE(wideOther != o.Index);
    const int32_t minusOne = -1, full = 65535;
    EXPECT_TRUE(full == o.Max);
    EXPECT_TRUE(o.Max != minusOne); // -1 is not 65535: no wrap through the field's type
    EXPECT_TRUE(3u == o.Index);
    EXPECT_TRUE(o.Index != o.Max); // fields of two types
    EXPECT_TRUE(o.Index == TOwner().Index);
    EXPECT_TRUE(o.Name == "DBag");
    EXPECT_TRUE("DBag" == o.Name);
    EXPECT_TRUE(o.Name != std::string("DBAG"));
}

} // namespace
} // namespace uiforge
