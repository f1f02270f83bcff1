/*
 * Checks that each form of a sorting journal line encodes to the exact JSON object held on disk,
 * and that decoding that object and encoding it again gives the same object back.
 */
#include <gtest/gtest.h>

#include "ReviewTestSupport.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorReview/SortingJournalLine.hpp"

namespace tandor {
namespace {

using testing::someDay;

// Each form is written as journals already on a disk hold it, and reads back
// as the step it was written from.
TEST(SortingJournalLine, EachFormIsWrittenAsStoredJournalsHoldItAndReadsBack) {
    const MoveRecord record("/h/caf\xE9", "/h/Later/caf\xE9", 3, UUID::random(), someDay);
    const std::string id = record.id.string();
    const nlohmann::json copy = {{"device", 2049u}, {"inode", 131u}};
    using Line = SortingJournalLine;
    // A Planned line with an empty optional and false adds only "recent"; the flag in
    // CopyAnnounced picks "copied" over "copying".
    const std::pair<Line, nlohmann::json> cases[] = {
        {Line(Line::Planned{{record, "/h/Later", std::nullopt, false}}),
         {{"planned", record}, {"recent", "/h/Later"}}},
        {Line(Line::CopyAnnounced{record.id, {2049, 131}, false}),
         {{"copying", id}, {"copy", copy}}},
        {Line(Line::CopyAnnounced{record.id, {2049, 131}, true}), {{"copied", id}, {"copy", copy}}},
        {Line(Line::Abandoned{record.id}), {{"abandoned", id}}},
        {Line(Line::Moved{record, "/h/Later"}), {{"move", record}, {"recent", "/h/Later"}}},
    };
    for (const auto& [line, stored] : cases) {
        EXPECT_EQ(line.encoded(), stored);
        EXPECT_EQ(Line::decode(stored).encoded(), stored);
    }
    // A line holding only "recent", with no step key, cannot be decoded.
    EXPECT_THROW(Line::decode({{"recent", "/h/Later"}}), DecodingError);
}

}  // namespace
}  // namespace tandor
