#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "ReviewTestSupport.hpp"
#include "TandorReview/RecordIndex.hpp"

namespace tandor {
namespace {

using testing::someDay;

// The records of the cases, each named by a letter, with ids chosen so that
// their order is not the order in which they are added: b and c sort before
// a; t is a's twin by id, in a slot of its own; d has no trashed path.
struct Named {
    char name;
    const char* id;
    const char* trashedPath;
};
constexpr Named named[] = {
    {'a', "00000030-0000-4000-8000-000000000000", "/t/x"},
    {'b', "00000010-0000-4000-8000-000000000000", "/t/y"},
    {'c', "00000020-0000-4000-8000-000000000000", "/t/x"},
    {'d', "00000005-0000-4000-8000-000000000000", ""},
    {'t', "00000030-0000-4000-8000-000000000000", "/t/z"},
};

HistoryRecord recordNamed(char name) {
    const Named& made = *std::find_if(std::begin(named), std::end(named),
                                      [&](const Named& each) { return each.name == name; });
    HistoryRecord record("/home/u/" + std::string(1, name), made.trashedPath, 1, std::nullopt,
                         someDay);
    record.id = *UUID::fromString(made.id);
    return record;
}

std::vector<HistoryRecord> recordsNamed(const std::string& names) {
    std::vector<HistoryRecord> records;
    for (const char name : names) {
        records.push_back(recordNamed(name));
    }
    return records;
}

// The letter of a found record, upper case when it is marked restored, and
// '-' for none.
char letterOf(const HistoryRecord* record) {
    if (record == nullptr) {
        return '-';
    }
    const char name = record->originalPath.back();
    return record->restored ? char(std::toupper(name)) : name;
}

struct Step {
    enum Kind { append, replace, putBack } kind;
    std::string names;
};

struct IndexCase {
    std::string name;
    std::string loaded;
    std::vector<Step> steps;
    // What find gives for the ids of a, b, c and d, in that order.
    std::string byID;
    // What latestAt gives for the paths /t/x, /t/y, /t/z and the empty one.
    std::string byTrashedPath;
};

void PrintTo(const IndexCase& row, std::ostream* out) {
    *out << row.name;
}

class RecordIndexLookups : public ::testing::TestWithParam<IndexCase> {};

TEST_P(RecordIndexLookups, FindRecordsAsTheyAreAfterEveryChange) {
    RecordIndex index(recordsNamed(GetParam().loaded));
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
            case Step::append:
                index.append(recordsNamed(step.names));
                break;
            case Step::replace:
                index.replace(recordsNamed(step.names));
                break;
            case Step::putBack:
                for (const char name : step.names) {
                    const UUID id = recordNamed(name).id;
                    EXPECT_EQ(index.markRestored(id), index.find(id));
                }
                break;
        }
    }
    std::string byID;
    for (const char name : std::string("abcd")) {
        byID += letterOf(index.find(recordNamed(name).id));
    }
    std::string byTrashedPath;
    for (const std::string path : {"/t/x", "/t/y", "/t/z", ""}) {
        byTrashedPath += letterOf(index.latestAt(path));
    }
    EXPECT_EQ(byID, GetParam().byID);
    EXPECT_EQ(byTrashedPath, GetParam().byTrashedPath);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RecordIndexLookups,
    ::testing::Values(
        IndexCase{"Loaded", "ab", {}, "ab--", "ab--"},
        IndexCase{"AppendedSortingBeforeTheLoaded", "a", {{Step::append, "bd"}}, "ab-d", "ab--"},
        IndexCase{"AppendedLaterAtAPath", "ab", {{Step::append, "c"}}, "abc-", "cb--"},
        IndexCase{"ReplacedInAnotherOrder", "abd", {{Step::replace, "dcb"}}, "-bcd", "cb--"},
        IndexCase{"PutBackAfterAnAppend",
                  "ab",
                  {{Step::append, "c"}, {Step::putBack, "b"}},
                  "aBc-",
                  "cB--"},
        IndexCase{"PutBackOfTheFirstOfTwins", "ta", {{Step::putBack, "aa"}}, "T---", "a-T-"},
        IndexCase{"AppendedAfterAPutBack",
                  "a",
                  {{Step::putBack, "a"}, {Step::append, "cb"}},
                  "Abc-",
                  "cb--"},
        IndexCase{"PutBackOfAnUnknownID", "a", {{Step::putBack, "c"}}, "a---", "a---"},
        IndexCase{"WithoutATrashedPath", "d", {}, "---d", "----"}),
    [](const ::testing::TestParamInfo<IndexCase>& shown) { return shown.param.name; });

// A reading keeps the records as they were when it was taken, while the
// index goes on finding them as they are.
TEST(RecordIndex, AReadingKeepsTheRecordsAsTheyWereWhileTheIndexChangesThem) {
    RecordIndex index(recordsNamed("ab"));
    const HistoryRecords reading = index.shared();
    const UUID a = recordNamed('a').id;

    index.markRestored(a);
    const HistoryRecords later = index.shared();
    index.append(recordsNamed("c"));

    EXPECT_EQ(*reading, recordsNamed("ab"));
    EXPECT_TRUE((*later)[0].restored);
    EXPECT_EQ(later->size(), 2u);
    EXPECT_EQ(letterOf(index.find(a)), 'A');
    EXPECT_EQ(letterOf(index.latestAt("/t/x")), 'c');
}

}  // namespace
}  // namespace tandor
