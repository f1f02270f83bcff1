/*
 * Checks isSetAsideName against each form a set-aside entry is named with: ".tandor-removing-"
 * followed by 32 uppercase hex digits or a hyphenated identifier, or, with a move key, by that
 * key, a hyphen and one of those two. Without a key only the unkeyed form matches; with one, only
 * names under that same key.
 */
#include <gtest/gtest.h>

#include <string>

#include "TandorCore/SetAsideName.hpp"

namespace tandor {
namespace {

// Two different keys; the tests rely only on their being distinct.
constexpr const char* moveKey = "2F1C55E0-6A0B-4C8E-9D1A-3B7E4F0A9C21";
constexpr const char* otherMoveKey = "7D3E9A10-2B4C-4F6D-8E1F-0A2B3C4D5E6F";

// Every form a version of Tandor has set entries aside under, and names that
// only look like one: a user's own file must never be taken for one.
TEST(SetAsideName, TellsEachFormWrittenFromNamesThatOnlyLookLikeOne) {
    const std::string digits = "0123456789ABCDEF0123456789ABCDEF";
    const std::string identifier = "01234567-89AB-4CDE-8F01-23456789ABCD";
    const std::string keyed = std::string(".tandor-removing-") + moveKey + "-";
    // Beside the true forms come near misses: lowercase digits, one digit too few or too many, a
    // suffix, hyphens in other places, the key without its hyphen, another prefix, and the prefix
    // not at the start of the name.
    const struct {
        std::string name;
        bool isUnkeyed;
        bool isKeyed;
    } cases[] = {
        {".tandor-removing-" + digits, true, false},
        {".tandor-removing-" + identifier, true, false},
        {keyed + identifier, false, true},
        {keyed + digits, false, true},
        {std::string(".tandor-removing-") + otherMoveKey + "-" + identifier, false, false},
        {".tandor-removing-notes.txt", false, false},
        {".tandor-removing-", false, false},
        {keyed, false, false},
        {keyed + "notes", false, false},
        {".tandor-removing-" + digits.substr(1), false, false},
        {".tandor-removing-" + digits + "0", false, false},
        {".tandor-removing-0123456789abcdef0123456789abcdef", false, false},
        {".tandor-removing-" + digits + ".txt", false, false},
        {".tandor-removing-0123456789AB-CDEF-0123-4567-89ABCDEF", false, false},
        {std::string(".tandor-removing-") + moveKey + identifier, false, false},
        {".tandor-moving-" + identifier, false, false},
        {".tandor-" + digits, false, false},
        {"report.tandor-removing-" + digits, false, false},
        {"tandor-removing-" + digits, false, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(isSetAsideName(each.name), each.isUnkeyed) << each.name;
        EXPECT_EQ(isSetAsideName(each.name, moveKey), each.isKeyed) << each.name;
    }
}

TEST(SetAsideName, AFreshNameIsRecognisedUnderItsOwnKeyAlone) {
    const auto unkeyed = setAsideName();
    const auto keyed = setAsideName(moveKey);
    // Asserted so that the dereferences below never touch an empty result.
    ASSERT_TRUE(unkeyed && keyed);

    EXPECT_TRUE(isSetAsideName(*unkeyed));
    EXPECT_FALSE(isSetAsideName(*unkeyed, moveKey));
    EXPECT_TRUE(isSetAsideName(*keyed, moveKey));
    EXPECT_FALSE(isSetAsideName(*keyed));
    EXPECT_FALSE(isSetAsideName(*keyed, otherMoveKey));
    // Two fresh unkeyed names differ from each other.
    EXPECT_NE(setAsideName(), unkeyed);
}

}  // namespace
}  // namespace tandor
