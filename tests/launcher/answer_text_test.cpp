#include "launcher/configurator/answer_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace launchsmith {
namespace {

// Where the first unit that is no blank begins, whether the body comes whole or a byte at a time
// (a download's pieces may cut a mark or a UTF-16 unit anywhere); none for a mark and blanks alone.
TEST(LeadingBlanks, FindTheFirstUnitThatIsNoBlankInPiecesOfAnySize)
{
    using namespace std::string_literals;
    const struct {
        std::string body;
        std::optional<std::uint64_t> content;
    } cases[] = {
        {"", std::nullopt},
        {" \t\r\n", std::nullopt},
        {"\xEF\xBB\xBF \r\n", std::nullopt},
        {"\xFF\xFE \0\r\0\n\0"s, std::nullopt},
        {"\xFE\xFF\0\t\0\n"s, std::nullopt},
        {" \r\nMZ", 3},
        {"\xEF\xBB\xBF\r\n\x01", 5},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", 3}, // a second mark is no blank
        {"\xEF\xBB", 0}, // an unfinished mark is no mark
        {"\xFF", 0},
        {"\xFF\xFE \0\0<"s, 4}, // NUL then "<" is one unit, no blank
        {"\xFF\xFE \0 "s, 4}, // half a unit at the end
        {"\xFE\xFF\0 \0A"s, 4},
        {"\r\xFF\xFE", 1}, // a mark counts only at the start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.body));
        TLeadingBlanks whole, bytes;
        whole.Feed(c.body);
        whole.End();
        for (char ch : c.body)
            bytes.Feed(std::string_view(&ch, 1));
        bytes.End();
        for (const TLeadingBlanks* lead : {&whole, &bytes}) {
            EXPECT_EQ(lead->ContentSeen(), c.content.has_value());
            if (c.content) {
                EXPECT_EQ(lead->ContentAt(), *c.content);
            }
        }
        EXPECT_EQ(IsMarkAndBlanks(c.body), !c.content);
    }
}

} // namespace
} // namespace launchsmith
