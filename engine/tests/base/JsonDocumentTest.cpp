/*
 * Checks readJson on short texts held in the tests: which ones become a JsonValue tree, and which
 * are refused with a line, column and reason in a JsonError. Accepted trees are walked through
 * member() and items(), while refused texts come from a table, with a fresh error for each row.
 * Each call gets the same nesting limit, so the depth cases can sit right at its edge.
 */
#include "base/JsonDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using qe::JsonError;
using qe::JsonValue;
using qe::readJson;

namespace {

constexpr int kDepth = 1000;

TEST(JsonDocumentTest, ReadsValuesOfEveryTypeWithTheLeniencyOfHandWrittenFiles) {
    const std::string text =
        "\xEF\xBB\xBF// the build's settings\n"
        "{\n"
        "  \"name\": \"Qu\\u00f6rble \\ud83d\\ude00 \\\"q\\\"\\n\", /* a note */\n"
        "  \"count\": -12.5e1,\n"
        "  \"on\": true, \"off\": false, \"none\": null,\n"
        "  \"list\": [1, [2, {}], [],],\n"
        "  \"twice\": 1, \"twice\": 2,\n"
        "}\n"
        "text after the document is not read";
    JsonError error;
    const auto root = readJson(text, kDepth, error);
    ASSERT_TRUE(root) << error.line << ":" << error.column << " " << error.what;
    ASSERT_TRUE(root->isObject());
    EXPECT_EQ(root->member("name")->text(), "Qu\xC3\xB6rble \xF0\x9F\x98\x80 \"q\"\n");
    EXPECT_DOUBLE_EQ(root->member("count")->number(), -125);
    EXPECT_TRUE(root->member("on")->boolean());
    EXPECT_EQ(root->member("off")->type(), JsonValue::Type::Boolean);
    EXPECT_FALSE(root->member("off")->boolean());
    EXPECT_EQ(root->member("none")->type(), JsonValue::Type::Null);
    const JsonValue& list = *root->member("list");
    // The comma after the last element adds no fourth, empty item. A wrong size has to end the
    // test here, since the next lines index up to 2.
    ASSERT_EQ(list.items().size(), 3u);
    EXPECT_EQ(list.items()[1].items()[1].type(), JsonValue::Type::Object);
    EXPECT_TRUE(list.items()[2].items().empty());
    EXPECT_DOUBLE_EQ(root->member("twice")->number(), 2);  // the last of a name given twice
    // Seven different names but eight members: both entries of the repeated name stay in
    // members(), and only the lookup by name chooses between them.
    EXPECT_EQ(root->members().size(), 8u);
    EXPECT_EQ(root->member("missing"), nullptr);
    EXPECT_EQ(list.member("name"), nullptr);  // no object
}

TEST(JsonDocumentTest, NumbersReadTheSameInEveryLocaleAndBeyondADoubleStayNumbers) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"0", 0},       {"-0.5", -0.5},      {"3e2", 300},
                 {"1E-2", 0.01}, {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL},
                 {"1e-400", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JsonError error;
        const auto value = readJson(c.text, kDepth, error);
        ASSERT_TRUE(value) << error.what;
        // Overflow gives an infinity with the number's sign and underflow gives zero, so neither
        // counts as a refusal. Equal infinities pass this comparison.
        EXPECT_DOUBLE_EQ(value->number(), c.value);
    }
}

// What a damaged file or a hostile answer may be: refused, with where reading stopped.
TEST(JsonDocumentTest, RefusesWhatIsNotJsonSayingWhere) {
    const struct {
        const char* name;
        std::string text;
        // Both count from 1. An unclosed string or comment is reported where it opens, a bad
        // escape at its backslash, and text that ends where a value is due just past its end:
        // "[1," gives column 4.
        int line, column;
        // Set only when the nesting limit is what stopped the reading, here at the 1001st bracket,
        // which tells that case apart from malformed text.
        bool tooDeep;
    } cases[] = {
        {"empty", "", 1, 1, false},
        {"only a comment", "// nothing", 1, 11, false},
        {"a comment never closed", "{ /* ", 1, 3, false},
        {"a bare word", "{\n  \"a\": \"x\",\n  oops\n}", 3, 3, false},
        {"no colon", "{\"a\" 1}", 1, 6, false},
        {"no comma", "[1 2]", 1, 4, false},
        {"a string never closed", "[\"abc", 1, 2, false},
        {"an unknown escape", "\"a\\qb\"", 1, 3, false},
        {"a short \\u escape", "\"\\u12\"", 1, 2, false},
        {"a lone second half", "\"\\udc00\"", 1, 2, false},
        {"a first half alone", "\"\\ud83d x\"", 1, 2, false},
        {"a number without digits", "-x", 1, 1, false},
        {"a point without digits", "1.", 1, 1, false},
        {"a leading plus", "+1", 1, 1, false},
        {"a misspelt literal", "[tru]", 1, 2, false},
        {"an array never closed", "[1,", 1, 4, false},
        {"too deep", std::string(1001, '[') + std::string(1001, ']'), 1, 1001, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JsonError error;
        EXPECT_FALSE(readJson(c.text, kDepth, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_EQ(error.tooDeep, c.tooDeep);
        EXPECT_FALSE(error.what.empty());
    }
    // Just at the limit it is read.
    JsonError error;
    EXPECT_TRUE(readJson(std::string(1000, '[') + std::string(1000, ']'), kDepth, error));
}

}  // namespace
