/*
 * ParseOutsideJson and ParseOutsideObject read text from outside, refusing too many bytes, nesting
 * past kMaxJsonDepth (brackets inside strings not counted), invalid JSON and, for the object form,
 * anything but an object. Each refusal reports a reason containing the phrase checked here.
 */
#include "common/outside_json.h"

#include <gtest/gtest.h>

using namespace common;

TEST(OutsideJson, RefusesWhatWouldHarmAndSaysWhy)
{
    // 100000 brackets, far past kMaxJsonDepth, must be refused by the depth check and not reach
    // the parser's recursion.
    const std::string deep = R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    struct Case {
        std::string text;
        bool object; // read by ParseOutsideObject
        const char* error; // part of the reason; nullptr: accepted
    } cases[] = {
        {R"({"a":[1,{"b":"[[[["}]})", true, nullptr},
        {std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'), false, nullptr},
        {std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']'), false, "nested deeper"},
        {deep, true, "nested deeper"},
        // Brackets in strings are text, escaped quotes included.
        {R"({"s":"\"[[[)" + std::string(500, '[') + R"("})", true, nullptr},
        {std::string(kMaxOutsideJsonBytes + 1, ' '), false, "bytes, more than"},
        {"{\"a\":", true, "not valid JSON"},
        {"[1,2]", true, "not a JSON object"},
        {"", false, "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        std::string error;
        const auto j = c.object ? ParseOutsideObject(c.text, &error) : ParseOutsideJson(c.text, &error);
        if (c.error) {
            EXPECT_FALSE(j);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            ASSERT_TRUE(j) << error;
            (void)j->dump(); // copying and printing stay within the stack
        }
    }
    // The unordered form too.
    EXPECT_TRUE(ParseOutsideObject<nlohmann::json>(R"({"b":1,"a":2})"));
}
