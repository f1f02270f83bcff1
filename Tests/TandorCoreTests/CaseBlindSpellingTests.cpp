#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "TandorCore/CaseBlindSpelling.hpp"

namespace tandor {
namespace {

TEST(CaseBlindSpelling, TwoNamesDifferOnlyInCaseWhenTheyLowercaseAlike) {
    const struct {
        const char* one;
        const char* other;
        bool alike;
    } cases[] = {
        {"Tandor", "tandor", true},   {".Trash-0", ".TRASH-0", true}, {"Tandor", "Tandor", true},
        {"Tandor", "Tandors", false}, {"Tandor", "Tándor", false},    {"ÉTÉ", "été", true},
        {"Straße", "STRASSE", false}, {"Ωmega", "ωMEGA", true},       {"", "", true},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(differOnlyInCase(each.one, each.other), each.alike)
            << each.one << " " << each.other;
    }
}

// A component that differs from the place's in letter case alone is the
// place's when the disk says so of that entry in its folder; any other
// difference keeps the two apart.
TEST(CaseBlindSpelling, HowAnItemStandsToAPlaceLetterCaseAside) {
    const Spelling place("/home/u/.local/share/Tandor");
    const struct {
        const char* item;
        // The entries, folder and name as spelt, that the disk takes for the
        // place's own.
        std::set<std::pair<std::string, std::string>> otherCase;
        CaseBlindly relation;
    } cases[] = {
        {"/home/u/.local/share/Tandor", {}, CaseBlindly::same},
        {"/home/u/.local/share/Tandor/history.json", {}, CaseBlindly::liesIn},
        {"/home/u/.local", {}, CaseBlindly::holds},
        {"/", {}, CaseBlindly::holds},
        {"/home/u/.local/share/Tandem", {}, CaseBlindly::apart},
        {"/home/u/.local/share/TANDOR", {}, CaseBlindly::apart},
        {"/home/u/.local/share/TANDOR", {{"/home/u/.local/share", "TANDOR"}}, CaseBlindly::same},
        {"/home/u/.LOCAL/share/Tandor/x", {{"/home/u", ".LOCAL"}}, CaseBlindly::liesIn},
        {"/home/u/.LOCAL/share/Tandor/x", {{"/home/u/.local", ".LOCAL"}}, CaseBlindly::apart},
        {"/home/u/.LOCAL/Share", {{"/home/u", ".LOCAL"}}, CaseBlindly::apart},
    };
    for (const auto& each : cases) {
        const auto disk = [&](const std::string& folder, std::string_view spelt) {
            return each.otherCase.contains({folder, std::string(spelt)});
        };
        EXPECT_EQ(caseBlindly(Spelling(each.item), place, disk), each.relation) << each.item;
    }
}

}  // namespace
}  // namespace tandor
