/*
 * Pins down which values from a reply count as null and what the replace helpers give for them.
 * One table runs through the Json overload of isNull, and its string rows run through the text
 * overloads too, so that all of them agree. The replace tests then rely on the same rule.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DataCenter/Helpers/NSNull+m.h"

using namespace NSNull_m;

TEST(NullSafety, WhatCountsAsNull) {
    struct Case {
        Json value;
        bool null;
    };
    // Numbers below 1 are null, so 0.99 is and 1 is not. The largest unsigned value must not be
    // read as signed, where it would become -1 and count as null. Text is null when only spaces
    // and tabs are left, but "<null>" must match exactly, without trimming.
    for (const auto& [value, null] : {
             Case{Json(), true},
             Case{Json::value_t::discarded, true},
             Case{0, true},
             Case{-3, true},
             Case{0.5, true},
             Case{0.99, true},
             Case{false, true},
             Case{1, false},
             Case{2.5, false},
             Case{true, false},
             Case{18446744073709551615u, false},
             Case{"", true},
             Case{" \t", true},
             Case{"   ", true},
             Case{"\u3000", true},  // an ideographic space is a space too
             Case{"\n", false},     // line breaks are not trimmed
             Case{"<null>", true},
             Case{" <null>", false},
             Case{" <null> ", false},
             Case{"<NULL>", false},
             Case{"null", false},
             Case{"0", false},
             Case{Json::object(), false},
             Case{Json::array(), false},
         }) {
        EXPECT_EQ(isNull(value), null) << value.dump();
        // get_ref throws when the value is not a string, so only string rows reach the text
        // overloads.
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            EXPECT_EQ(isNull(text), null) << text;
            EXPECT_EQ(isNull(text.c_str()), null) << text;
            EXPECT_EQ(isNull(std::optional<std::string>(text)), null) << text;
        }
    }
    // A null pointer and an empty optional cannot be written as a row of the table.
    EXPECT_TRUE(isNull(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(isNull(std::optional<std::string>()));
}

TEST(NullSafety, ReplaceNullGivesTheReplacementOnlyForNull) {
    EXPECT_EQ(replaceNull(Json(0), Json("")), Json(""));
    EXPECT_EQ(replaceNull(Json("a"), Json("")), Json("a"));
    EXPECT_EQ(replaceNull(Json(), Json("fallback")), Json("fallback"));
    EXPECT_EQ(replaceNull(Json::array(), Json("fallback")), Json::array());
    EXPECT_EQ(replaceNull(std::string(" \t"), "暂无信息"), "暂无信息");
    EXPECT_EQ(replaceNull(std::string("标题"), "暂无信息"), "标题");
    EXPECT_EQ(replaceNull(std::optional<std::string>(), ""), "");

    // Not const on purpose of the lookup below: operator[] on a mutable object adds a null for
    // "missing", while on a const one an absent key is undefined behaviour.
    Json reply = Json::parse(R"({"title": "<null>", "desc": "夜景", "count": 12, "zero": 0})");
    EXPECT_EQ(replaceNull(reply["title"], "暂无信息"), Json("暂无信息"));
    // replaceNull keeps the Json type, so 12 stays a number, whereas replaceNullText turns it into
    // "12".
    EXPECT_EQ(replaceNull(reply["count"], ""), Json(12));
    EXPECT_EQ(replaceNullText(reply["title"], "暂无信息"), "暂无信息");
    EXPECT_EQ(replaceNullText(reply["desc"]), "夜景");
    EXPECT_EQ(replaceNullText(reply["count"]), "12");
    EXPECT_EQ(replaceNullText(reply["zero"], "-"), "-");
    EXPECT_EQ(replaceNullText(reply["missing"]), "");
}
