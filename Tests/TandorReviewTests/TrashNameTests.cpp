#include <gtest/gtest.h>

#include <string>

#include "TandorReview/TrashName.hpp"

namespace tandor {
namespace {

std::string repeated(const std::string& piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

// A name in files/ leaves room for ".trashinfo" in its info file's name.
TEST(TrashName, ShortensANameTooLongForItsInfoFileBetweenCharacters) {
    struct Case {
        const char* label;
        std::string name;
        std::string first;
        std::string second;
    };
    const std::string e = "\xC3\xA9";         // two bytes
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    const Case cases[] = {
        {"short", "report.pdf", "report.pdf", "report 2.pdf"},
        {"ASCII", repeated("a", 250), repeated("a", 245), repeated("a", 243) + " 2"},
        {"two-byte characters", repeated(e, 125), repeated(e, 122), repeated(e, 121) + " 2"},
        {"three-byte characters", repeated(euro, 83), repeated(euro, 81),
         repeated(euro, 81) + " 2"},
        // Bytes that look like the middle of a character, with no character's start.
        {"not UTF-8", "x" + repeated("\xA9", 249), "x" + repeated("\xA9", 244),
         "x" + repeated("\xA9", 242) + " 2"},
        {"extension kept", repeated("a", 246) + ".pdf", repeated("a", 241) + ".pdf",
         repeated("a", 239) + " 2.pdf"},
        {"extension too long to keep", "x." + repeated("e", 248), "x." + repeated("e", 243),
         "x." + repeated("e", 241) + " 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(TrashName::candidate(c.name, 1), c.first);
        EXPECT_EQ(TrashName::candidate(c.name, 2), c.second);
        EXPECT_TRUE(TrashName::isCandidate(c.first, c.name));
        EXPECT_TRUE(TrashName::isCandidate(c.second, c.name));
    }
}

// Recovery trusts an info file's absence only under a name the item's own
// move could have chosen.
TEST(TrashName, IsCandidateOnlyForNamesTheChoiceGives) {
    struct Case {
        const char* trashed;
        const char* name;
        bool isCandidate;
    };
    const Case cases[] = {
        {"a b 12.txt", "a b.txt", true}, {"a b 1.txt", "a b.txt", false},
        {"a b x.txt", "a b.txt", false}, {"a b 2.txt", "a c.txt", false},
        {"a b 2", "a b.txt", false},     {"a b.txt 2", "a b.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.trashed) + " for " + c.name);
        EXPECT_EQ(TrashName::isCandidate(c.trashed, c.name), c.isCandidate);
    }
}

}  // namespace
}  // namespace tandor
