/*
 * Checks that HistoryArrayReader::read gives the same records, or the same error message, as
 * decoding the whole file's JSON at once. It covers valid, malformed and mistyped texts. Each
 * reading becomes a variant, so records and message text are compared exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/JSONStoreFile.hpp"
#include "TandorReview/HistoryArrayReader.hpp"

namespace tandor {
namespace {

// Both readings get this same path, so messages that name it can compare equal.
constexpr auto path = "/support/history.json";

// What a reading gave: the records, or the message it threw.
using Outcome = std::variant<std::vector<HistoryRecord>, std::string>;

// The history as the file's whole JSON decodes, the reader's reference.
Outcome decodedWhole(const std::string& text) {
    try {
        const nlohmann::json json = JSONStoreFile(path).parse(text);
        std::vector<HistoryRecord> records;
        // Only shape and element errors get the "Cannot decode" prefix here. A parse error thrown
        // by JSONStoreFile skips the inner catch and reaches the outer one unchanged.
        try {
            if (!json.is_array()) {
                throw DecodingError("Expected an array of history records");
            }
            for (const auto& element : json) {
                records.push_back(element.get<HistoryRecord>());
            }
        } catch (const DecodingError& error) {
            throw DecodingError(std::string("Cannot decode ") + path + ": " + error.what());
        }
        return records;
    } catch (const DecodingError& error) {
        return std::string(error.what());
    }
}

Outcome readByRecord(const std::string& text) {
    try {
        // Only DecodingError is caught, so any other exception fails the test instead of comparing
        // as a message.
        return HistoryArrayReader::read(text, path);
    } catch (const DecodingError& error) {
        return std::string(error.what());
    }
}

TEST(HistoryArrayReader, DecodesAndFailsAsTheWholeFilesJSONDoes) {
    // The closing brace is left off, so each text can add fields before it closes the object.
    const std::string record =
        R"({"id": "5F0C6A52-3C1B-4E5B-9A57-2B9C6E1D7A10", "originalPath": "/h/a",
            "trashedPath": "/t/a", "bytes": 12, "date": "2025-01-02T03:04:05Z",
            "restored": false)";
    // bytes is the largest 64-bit unsigned value, and every optional field is set.
    const std::string other =
        R"({"id": "6F0C6A52-3C1B-4E5B-9A57-2B9C6E1D7A11", "originalPath": "/h/b",
            "trashedPath": "/t/b", "bytes": 18446744073709551615, "date": "2025-01-02T03:04:05Z",
            "restored": true, "ruleID": "caches", "device": 2049, "inode": 7,
            "trashInfoDate": "2025-01-02T03:04:05", "trashInfoSize": 40})";
    // The cases include duplicate keys, unknown nested fields, a number too large for a double,
    // and an element fault that comes before a text fault. In each case both readers must report
    // the same first error.
    const std::vector<std::string> texts = {
        "[]",
        " [ ] \n",
        "[" + record + "}]",
        "[" + record + "}, " + record + R"(, "restored": true, "restored": false})" + "]",
        "[" + record + R"(, "later": {"nested": [1, [2.5, null], {"x": true}], "y": "z"}})" + "]",
        "[" + record + R"(, "ruleID": null, "extra": [[], {}]}, )" + record + "}]",
        "[" + other + "]",
        // Not an array, or not JSON at all.
        "{}",
        "5",
        "null",
        R"("text")",
        "",
        "[",
        "[" + record + "}",
        "[" + record + "}] trailing",
        "[" + record + R"(, "bytes": 1e400}])",
        // An element that is no record, and one before a fault in the text.
        "[1]",
        "[[]]",
        "[" + record + "}, {}]",
        "[{}, " + record + "}]",
        "[{}, " + record + "} x",
        "[" + record + R"(, "bytes": "12"}, )" + record + "}]",
        "[" + record + R"(, "id": "not-a-uuid"}])",
    };
    for (const auto& text : texts) {
        // Streaming text names the input whenever a case differs.
        EXPECT_EQ(readByRecord(text), decodedWhole(text)) << text;
    }
}

}  // namespace
}  // namespace tandor
