/*
 * Decides how two path spellings relate component by component. Names that differ only in case
 * count as equal only when the caller's check confirms them on disk, and ASCII names skip the
 * Unicode lowercasing.
 */
#include "TandorCore/CaseBlindSpelling.hpp"

#include <algorithm>

#include "TandorCore/Paths.hpp"
#include "TandorCore/UnicodeText.hpp"

namespace tandor {
namespace {

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLowercased(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

Spelling::Spelling(std::string written) : path(std::move(written)) {
    // Split once here, so each comparison reuses the parts.
    for (const std::string_view part : paths::components(path)) {
        parts.emplace_back(part);
    }
}

bool differOnlyInCase(std::string_view one, std::string_view other) {
    if (isASCII(one) && isASCII(other)) {
        // The four-iterator std::equal returns false for names of different length.
        return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                          [](char a, char b) { return asciiLowercased(a) == asciiLowercased(b); });
    }
    return unicode::lowercased(one) == unicode::lowercased(other);
}

CaseBlindly caseBlindly(const Spelling& item, const Spelling& place,
                        const OtherCaseCheck& isOtherCaseOf) {
    const auto& itemParts = item.parts;
    const auto& placeParts = place.parts;
    const std::size_t common = std::min(itemParts.size(), placeParts.size());
    // The folder that holds the parts at index, spelt as the place spells it.
    const auto folderAt = [&](std::size_t index) {
        // For place "/home/a/b" and index 2 this gives "/home/a".
        std::string folder = "/";
        for (std::size_t above = 0; above < index; ++above) {
            folder = paths::join(folder, placeParts[above]);
        }
        return folder;
    };
    for (std::size_t index = 0; index < common; ++index) {
        const std::string& spelt = itemParts[index];
        const std::string& name = placeParts[index];
        // The folder is spelt out only for names that differ in case alone.
        if (spelt != name &&
            !(differOnlyInCase(spelt, name) && isOtherCaseOf(folderAt(index), spelt))) {
            // The first component that truly differs settles the answer as apart.
            return CaseBlindly::apart;
        }
    }
    if (itemParts.size() == placeParts.size()) {
        return CaseBlindly::same;
    }
    // All shared components matched. For item "/a/b/c" and place "/a/b", the longer item lies in
    // the place; the reverse makes the item hold the place.
    return itemParts.size() > placeParts.size() ? CaseBlindly::liesIn : CaseBlindly::holds;
}

}  // namespace tandor
