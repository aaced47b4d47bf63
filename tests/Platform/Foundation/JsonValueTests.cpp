#include <gtest/gtest.h>

#include <limits>

#include "JsonValue.h"

TEST(JsonValue, ConversionsFollowThePhonesNumberAndStringRules) {
    struct Case {
        Json value;
        std::int64_t integer;
        double real;
        bool flag;
        std::string text;
    };
    const Case cases[] = {
        {12, 12, 12, true, "12"},
        {-3.9, -3, -3.9, true, "-3.9"},
        {0.5, 0, 0.5, true, "0.5"},
        {2.0, 2, 2, true, "2"},
        {true, 1, 1, true, "1"},
        {false, 0, 0, false, "0"},
        {"12abc", 12, 12, true, "12abc"},
        {" -7.5", -7, -7.5, true, " -7.5"},
        {"YES", 0, 0, true, "YES"},
        {"no", 0, 0, false, "no"},
        {"0x1A", 0, 0, false, "0x1A"},
        {"", 0, 0, false, ""},
        {nullptr, 0, 0, false, ""},
        {Json::array({1}), 0, 0, false, "[1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(JsonValue::integerValue(c.value), c.integer);
        EXPECT_DOUBLE_EQ(JsonValue::doubleValue(c.value), c.real);
        EXPECT_EQ(JsonValue::boolValue(c.value), c.flag);
        EXPECT_EQ(JsonValue::stringValue(c.value), c.text);
    }
}

TEST(JsonValue, HugeValuesClampAndMembersOfNonObjectsReadAsNull) {
    EXPECT_EQ(JsonValue::integerValue(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(JsonValue::integerValue("99999999999999999999"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(JsonValue::integerValue(Json(18446744073709551615ull)), std::numeric_limits<std::int64_t>::max());
    auto reply = Json::parse(R"({"data":{"vid":7}})");
    EXPECT_EQ(JsonValue::member(JsonValue::member(reply, "data"), "vid"), 7);
    EXPECT_TRUE(JsonValue::member(Json::array(), "data").is_null());
    EXPECT_TRUE(JsonValue::member(reply, "missing").is_null());
}
