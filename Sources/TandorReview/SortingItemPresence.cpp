#include "TandorReview/SortingItemPresence.hpp"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>

#include "TandorCore/FolderListing.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/FileMover.hpp"
#include "TandorScanner/ParallelLoop.hpp"

namespace tandor {
namespace {

// A folder holding this many items of moves or more is listed once rather
// than asked about each item.
constexpr std::size_t listedFolderMinimum = 32;

// The names in folder, or nothing when it cannot be listed to the end.
std::optional<std::unordered_set<std::string>> listedNames(const std::string& folder) {
    const auto names = folderNames(folder);
    if (!names) {
        return std::nullopt;
    }
    return std::unordered_set<std::string>(names->begin(), names->end());
}

}  // namespace

std::vector<char> itemsStillInTheirFolders(const std::vector<MoveRecord>& moves) {
    std::vector<char> present(moves.size());
    std::map<std::string, std::vector<std::size_t>> byFolder;
    for (std::size_t index = 0; index < moves.size(); ++index) {
        if (!moves[index].undone && moves[index].folderID) {
            byFolder[paths::deletingLastComponent(moves[index].movedPath)].push_back(index);
        }
    }
    std::vector<std::size_t> asked;
    for (const auto& [folder, indices] : byFolder) {
        const auto names =
            indices.size() >= listedFolderMinimum ? listedNames(folder) : std::nullopt;
        if (!names) {
            asked.insert(asked.end(), indices.begin(), indices.end());
            continue;
        }
        for (const std::size_t index : indices) {
            present[index] = names->contains(paths::lastComponent(moves[index].movedPath));
        }
    }
    // One lstat each: many of them are asked in parallel.
    parallelFor(asked.size(), [&](std::size_t index) {
        present[asked[index]] = FileMover::exists(moves[asked[index]].movedPath);
    });
    return present;
}

}  // namespace tandor
