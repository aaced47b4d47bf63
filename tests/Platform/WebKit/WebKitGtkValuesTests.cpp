/*
 * Reads JSON text into values and checks the limits on nesting and size, along with text that is
 * cut off or null, which must be refused with a false result.
 */
#include <gtest/gtest.h>

#include <string>

#include "WebKitGtkValues.h"

namespace {

TEST(WebKitGtkValuesTest, PageValuesAreReadWithinLimits) {
    Value value;
    std::string problem;
    ASSERT_TRUE(WebKitGtkValues::valueFromJSONText(R"({"cmd":1,"uid":"7","list":[1,{"a":null}]})", &value, &problem));
    EXPECT_EQ(value.json()["list"][1]["a"], nullptr);

    // One bracket more than the limit is refused, and exactly the limit is accepted further down,
    // which pins the boundary from both sides.
    std::string deep(WebKitGtkValues::kMaximumDepth + 1, '[');
    deep += std::string(WebKitGtkValues::kMaximumDepth + 1, ']');
    EXPECT_FALSE(WebKitGtkValues::valueFromJSONText(deep.c_str(), &value, &problem));
    EXPECT_NE(problem.find("nested"), std::string::npos);
    std::string fine(WebKitGtkValues::kMaximumDepth, '[');
    fine += std::string(WebKitGtkValues::kMaximumDepth, ']');
    EXPECT_TRUE(WebKitGtkValues::valueFromJSONText(fine.c_str(), &value, &problem));

    // The two quotes bring the text to two bytes over the limit.
    std::string huge = "\"" + std::string(WebKitGtkValues::kMaximumBytes, 'x') + "\"";
    EXPECT_FALSE(WebKitGtkValues::valueFromJSONText(huge.c_str(), &value, &problem));
    EXPECT_FALSE(WebKitGtkValues::valueFromJSONText("{\"cmd\":", &value, &problem));
    EXPECT_FALSE(WebKitGtkValues::valueFromJSONText(nullptr, &value, &problem));
}

}  // namespace
