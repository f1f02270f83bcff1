/*
 * Tests JSONValue, the JSON value type that the assistant decodes and writes. Decoding must accept
 * exactly one well-formed text that stays within the depth and size bounds. Each kind of value
 * must keep its own case, and numbers are written by an integer rule. Equality and hashing must
 * look past member order, 1 versus 1.0 and Unicode normalisation. Subscript, intValue and from are
 * checked on their edge cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <vector>

#include "TandorAssistant/JSONValue.hpp"
#include "TandorCore/JSONDecoding.hpp"

namespace tandor {
namespace {

TEST(JSONValueTests, DecodesEveryKindInItsOwnCase) {
    // The expected array mixes C++ literals, which JSONValue turns into numbers, bools, strings
    // and null, with explicit builders for the object, the arrays and 2.5.
    const auto value = JSONValue::decode(R"([1, true, "x", null, {"a": []}, 2.5, 0, "true"])");
    const auto expected =
        JSONValue::array({1, true, "x", nullptr, JSONValue::object({{"a", JSONValue::array({})}}),
                          JSONValue::number(2.5), 0, "true"});
    EXPECT_EQ(value, expected);
    // boolValue gives no value for a number or a string, so neither 0 nor the string "true" is
    // ever read as a bool.
    const auto& elements = *value.arrayValue();
    EXPECT_FALSE(elements[6].boolValue()) << "0 is a number, never a bool";
    EXPECT_FALSE(elements[7].boolValue()) << "the word true in a string stays a string";
}

TEST(JSONValueTests, RefusesWhatIsNotOneJSONText) {
    // Each text fails in its own way: an empty text, an array cut off halfway, a key with no
    // value, a number beyond double range, a misspelt literal, two texts in a row, and 300 nested
    // arrays, which is deeper than the nesting bound.
    for (const std::string& text :
         std::vector<std::string>{"", "[1,", "{\"a\"}", "\"\xff\"", "1e400", "nul", "1 2",
                                  std::string(300, '[') + std::string(300, ']')}) {
        EXPECT_THROW(JSONValue::decode(text), DecodingError) << text;
    }
}

// What one text may cost is bounded by how many values and keys it holds,
// whatever their kind; the count stops the reading at the first one past it.
TEST(JSONValueTests, RefusesATextOfMoreValuesThanTheBound) {
    // holding(count, piece) builds an array of count copies of piece joined by commas; for
    // example, holding(3, "0") gives "[0,0,0]".
    const auto holding = [](std::size_t count, const std::string& piece) {
        std::string text = "[";
        for (std::size_t index = 1; index < count; ++index) {
            text += piece + ",";
        }
        return text + piece + "]";
    };
    // The array itself is one piece; an object is one, and each key another.
    const std::size_t most = JSONValue::maximumPieces;
    // most - 1 pieces plus the enclosing array come to exactly most pieces and pass, while one
    // more piece goes past the bound. A number, an empty string and an empty array each count as
    // one piece.
    for (const std::string piece : {"0", "\"\"", "[]"}) {
        EXPECT_NO_THROW(JSONValue::decode(holding(most - 1, piece))) << piece;
        EXPECT_THROW(JSONValue::decode(holding(most, piece)), DecodingError) << piece;
    }
    // Each {"k":0} costs three pieces (the object, its key and its value). With the array,
    // objects*3 + 1 stays within most: were most 10, objects would be 3 and the text would hold 10
    // pieces, while 4 objects would hold 13.
    const std::size_t objects = (most - 1) / 3;
    EXPECT_NO_THROW(JSONValue::decode(holding(objects, "{\"k\":0}")));
    EXPECT_THROW(JSONValue::decode(holding(objects + 1, "{\"k\":0}")), DecodingError);
}

TEST(JSONValueTests, WritesNumbersByTheIntegerRule) {
    const struct {
        double number;
        const char* text;
    } cases[] = {
        {15, "15"},
        {2.5, "2.5"},
        {-0.0, "0"},
        {-3, "-3"},
        {8'999'999'999'999'998.0, "8999999999999998"},
        {9'000'000'000'000'000.0, "9e+15"},
        {1e300, "1e+300"},
    };
    // Negative zero is written as 0, and 2.5 keeps its fraction. These cases place the switch from
    // plain digits to exponent form between 8999999999999998 and 9e15.
    for (const auto& each : cases) {
        EXPECT_EQ(JSONValue::number(each.number).text(false), each.text) << each.number;
    }
    // The integer constructor writes the same text as number(15).
    EXPECT_EQ(JSONValue(15).text(false), "15");
}

TEST(JSONValueTests, IntValueIsOnlyForIntegralNumbersInRange) {
    const struct {
        JSONValue value;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {7, 7},
        {-3, -3},
        {JSONValue::number(1e15), 1'000'000'000'000'000},
        {JSONValue::number(7.5), std::nullopt},
        {JSONValue::number(std::nan("")), std::nullopt},
        {JSONValue::number(std::numeric_limits<double>::infinity()), std::nullopt},
        {JSONValue::number(1e300), std::nullopt},
        {JSONValue::number(-1e300), std::nullopt},
        {JSONValue::number(9'223'372'036'854'775'808.0), std::nullopt},
        {JSONValue::number(-9'223'372'036'854'775'808.0), std::numeric_limits<std::int64_t>::min()},
        {"7", std::nullopt},
        {true, std::nullopt},
    };
    // intValue gives a value only for a finite, integral number that fits in int64. 2^63
    // (9223372036854775808) is just past the top and gives none, while -2^63 is the int64 minimum
    // and fits. Strings and bools give none even when they look like 7.
    for (const auto& each : cases) {
        EXPECT_EQ(each.value.intValue(), each.expected) << each.value.text(false);
    }
}

TEST(JSONValueTests, SubscriptFindsMembersOfObjectsOnly) {
    // Subscript returns a pointer to the stored null here, so a member holding null is told apart
    // from a missing member, which gives nullptr. Arrays, strings and empty objects also give
    // nullptr.
    const auto withNull = JSONValue::object({{"a", nullptr}});
    ASSERT_NE(withNull["a"], nullptr);
    EXPECT_EQ(*withNull["a"], JSONValue(nullptr));
    EXPECT_EQ(withNull["b"], nullptr);
    EXPECT_EQ(JSONValue::array({1})["a"], nullptr);
    EXPECT_EQ(JSONValue("a")["a"], nullptr);
    EXPECT_EQ(JSONValue(JSONValue::Object{})["a"], nullptr);
}

TEST(JSONValueTests, CompactTextIsOneSortedLineWithPlainSlashes) {
    // Compact text sorts the keys, leaves "/" unescaped and escapes the newline, so the whole text
    // stays on one line; pretty text puts each member on its own line, indented by two spaces.
    const auto value = JSONValue::object({{"b", 1}, {"a", "x/y"}, {"c", "line\nbreak"}});
    EXPECT_EQ(value.text(false), R"({"a":"x/y","b":1,"c":"line\nbreak"})");
    const auto pretty = value.text(true);
    EXPECT_NE(pretty.find("\n  \"a\": \"x/y\""), std::string::npos) << pretty;
}

TEST(JSONValueTests, AnyNaNOrInfinityMakesTheWholeTextNull) {
    // A NaN nested two levels down still turns the whole text, compact or pretty, into just null,
    // and so does a lone negative infinity.
    const auto nan = JSONValue::array({1, JSONValue::object({{"x", JSONValue::number(NAN)}})});
    EXPECT_EQ(nan.text(false), "null");
    EXPECT_EQ(nan.text(true), "null");
    EXPECT_EQ(JSONValue::number(-INFINITY).text(true), "null");
}

TEST(JSONValueTests, LaterKeyOfALiteralWins) {
    // When a literal repeats a key, the later value is the one kept.
    EXPECT_EQ(*JSONValue::object({{"k", 1}, {"k", 2}})["k"], JSONValue(2));
}

TEST(JSONValueTests, EqualityAndHashIgnoreMemberOrderAndNormalisation) {
    // The two texts differ only in member order, 1 versus 1.0, and a precomposed é versus e with a
    // combining accent, so they must compare and hash alike. -0 hashes like 0, NaN is unequal to
    // itself, and 1 and true, like null and {}, stay distinct. The set therefore holds two values.
    const auto first = JSONValue::decode(R"({"a": 1, "b": [true, "caf\u00e9"]})");
    const auto second = JSONValue::decode(R"({"b": [true, "cafe\u0301"], "a": 1.0})");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.hashValue(), second.hashValue());
    EXPECT_EQ(JSONValue::number(-0.0).hashValue(), JSONValue(0).hashValue());
    EXPECT_NE(JSONValue::number(NAN), JSONValue::number(NAN));
    EXPECT_NE(JSONValue(1), JSONValue(true));
    EXPECT_NE(JSONValue(nullptr), JSONValue(JSONValue::Object{}));
    const std::unordered_set<JSONValue> set{first, second, JSONValue(0)};
    EXPECT_EQ(set.size(), 2U);
}

TEST(JSONValueTests, FromConvertsAnyWritableValue) {
    // from takes an nlohmann::json and gives the matching JSONValue object.
    const nlohmann::json record = {{"count", 3}, {"when", "2026-12-09T09:30:28Z"}};
    EXPECT_EQ(JSONValue::from(record),
              JSONValue::object({{"count", 3}, {"when", "2026-12-09T09:30:28Z"}}));
}

}  // namespace
}  // namespace tandor
