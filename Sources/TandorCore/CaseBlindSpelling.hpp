#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tandor {

// A path and its components, split once: each item of a batch is compared
// with every protected place, and a batch offers thousands of items.
struct Spelling {
    explicit Spelling(std::string written);

    std::string path;
    std::vector<std::string> parts;
};

// Whether two names differ at most in letter case. Plain ASCII names, most of
// them, are compared without the Unicode tables, which fold them alike.
bool differOnlyInCase(std::string_view one, std::string_view other);

// How an item's spelling stands to a place's, letter case aside. A FUSE disk
// that ignores case gives each spelling of an entry a number of its own, so
// there identities cannot tell two spellings of one place.
enum class CaseBlindly { apart, same, liesIn, holds };

// Whether spelt, an entry of folder that differs from a name only in letter
// case, is that name on the disk: asked only for such names, with the folder
// spelt as the place spells it.
using OtherCaseCheck = std::function<bool(const std::string& folder, std::string_view spelt)>;

// How the item stands to the place, each component compared as written, or
// where the two differ in letter case alone, as isOtherCaseOf tells.
CaseBlindly caseBlindly(const Spelling& item, const Spelling& place,
                        const OtherCaseCheck& isOtherCaseOf);

}  // namespace tandor
