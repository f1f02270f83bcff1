#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TandorCore/Suggestion.hpp"
#include "TestSupport/FileContents.hpp"

namespace tandor::testing {

// As many suggestions, titled "<title> 0", "<title> 1"…, each of one file of
// these many bytes written in the folder: more cards than a window shows.
inline std::vector<Suggestion> fileSuggestions(const std::string& folder, const std::string& title,
                                               StorageCategory category, SafetyLevel safety,
                                               int count, std::int64_t bytes) {
    std::vector<Suggestion> suggestions;
    for (int index = 0; index < count; ++index) {
        const std::string path = folder + "/file " + std::to_string(index);
        writeFile(path, std::string(std::size_t(bytes), 'x'));
        suggestions.emplace_back(
            "rule" + std::to_string(index), title + " " + std::to_string(index), category,
            std::nullopt, safety, "reason", std::vector<Evidence>{},
            std::vector<SuggestionItem>{{path, bytes, std::nullopt, std::nullopt}});
    }
    return suggestions;
}

}  // namespace tandor::testing
