/*
 * Ranks duplicate files so that the one to keep comes first, and says in words why it beat the
 * runner-up. A path's penalty is the sum of the weights of the factors it matches. Files are
 * compared by penalty, then by date, then by path depth, then by path text. rank() and reason()
 * both rely on verdict(), so the stated reason follows the same comparison as the order.
 */
#include "TandorDuplicates/KeeperPolicy.hpp"

#include <algorithm>
#include <optional>
#include <regex>

#include "TandorCore/Paths.hpp"
#include "TandorCore/UnicodeText.hpp"

namespace tandor {
namespace {

using DownloadsFolders = KeeperPolicy::DownloadsFolders;

// downloadsFolders is taken only to fit the Factor signature; "/tmp/a.jpg" matches, but "/tmp"
// alone does not.
bool isInTemporaryFolder(std::string_view path, DownloadsFolders /*downloadsFolders*/) {
    return path.starts_with("/private/var/folders/") || path.starts_with("/tmp/") ||
           path.starts_with("/private/tmp/");
}

bool isInDownloads(std::string_view path, DownloadsFolders downloadsFolders) {
    // Either a "/Downloads/" component anywhere in the path, or containment in one of the caller's
    // folders, is enough.
    return path.find("/Downloads/") != std::string_view::npos ||
           std::ranges::any_of(downloadsFolders, [path](const std::string& folder) {
               return paths::isInside(path, folder);
           });
}

bool isNamedLikeCopy(std::string_view path, DownloadsFolders /*downloadsFolders*/) {
    return KeeperPolicy::looksLikeCopy(paths::lastComponent(path));
}

const std::vector<std::regex>& copyPatterns() {
    // Each pattern is anchored at the end of the lowercased stem: "photo copy 2", "photo (1)",
    // "photo_copy" and "foto copia 3" match, but "copy of photo" does not.
    static const std::vector<std::regex> patterns{
        std::regex(R"( copy( \d+)?$)"), std::regex(R"( \(\d+\)$)"), std::regex(R"([-_ ]copy$)"),
        std::regex(R"( kopie$)"), std::regex(R"( copia( \d+)?$)")};
    return patterns;
}

// A missing date ranks after every real one.
Date dateOrLatest(const DuplicateFile& file) {
    return file.modificationDate.value_or(Date::max());
}

// The steps of the ranking, in the order they are consulted.
enum class Step { penalty, date, depth, path };

// Which step of the ranking tells a and b apart, and whether a comes first;
// none when a and b are the same path.
struct Verdict {
    Step step;
    bool aFirst;
};

std::optional<Verdict> verdict(const DuplicateFile& a, const DuplicateFile& b,
                               DownloadsFolders downloadsFolders) {
    const auto penaltyA = KeeperPolicy::penalty(a.path, downloadsFolders);
    const auto penaltyB = KeeperPolicy::penalty(b.path, downloadsFolders);
    if (penaltyA != penaltyB) {
        return Verdict{Step::penalty, penaltyA < penaltyB};
    }
    const auto dateA = dateOrLatest(a);
    const auto dateB = dateOrLatest(b);
    if (dateA != dateB) {
        // Older comes first; an undated file ranks after a dated one, and two undated files tie
        // here and fall through to depth.
        return Verdict{Step::date, dateA < dateB};
    }
    // Fewer components come first, so "/a/b.jpg" beats "/a/c/b.jpg".
    const auto depthA = paths::components(a.path).size();
    const auto depthB = paths::components(b.path).size();
    if (depthA != depthB) {
        return Verdict{Step::depth, depthA < depthB};
    }
    if (a.path != b.path) {
        return Verdict{Step::path, a.path < b.path};
    }
    return std::nullopt;
}

bool ranksBefore(const DuplicateFile& a, const DuplicateFile& b,
                 DownloadsFolders downloadsFolders) {
    const auto found = verdict(a, b, downloadsFolders);
    // No verdict means equal paths, which must not count as "before" for the sort to stay a strict
    // weak order.
    return found && found->aFirst;
}

// The reason of the heaviest factor that marks the runner-up and not the
// keeper: the one that gave the runner-up the larger penalty.
std::string penaltyReason(const DuplicateFile& keeper, const DuplicateFile& runnerUp,
                          DownloadsFolders downloadsFolders) {
    // The factors are walked heaviest first. Because the weights 4, 2 and 1 are distinct powers of
    // two, a larger runner-up penalty always puts its highest differing factor on the runner-up's
    // side. For example, with a keeper at 2 and a runner-up at 5, the temporary-folder factor is
    // found first.
    for (const auto& factor : KeeperPolicy::factors()) {
        if (factor.matches(runnerUp.path, downloadsFolders) &&
            !factor.matches(keeper.path, downloadsFolders)) {
            return factor.reason;
        }
    }
    return std::string(KeeperPolicy::alikeReason);
}

}  // namespace

const std::vector<KeeperPolicy::Factor>& KeeperPolicy::factors() {
    static const std::vector<Factor> table{
        {4, "Keeps the copy outside temporary folders", isInTemporaryFolder},
        {2, "Keeps the copy outside Downloads", isInDownloads},
        {1, "Keeps the copy that is not named like a copy", isNamedLikeCopy},
    };
    return table;
}

bool KeeperPolicy::looksLikeCopy(std::string_view name) {
    // "Photo Copy.JPG" becomes "photo copy" before matching.
    const std::string stem = unicode::lowercased(paths::nameWithoutExtension(name));
    return std::ranges::any_of(copyPatterns(), [&stem](const std::regex& pattern) {
        return std::regex_search(stem, pattern);
    });
}

std::int64_t KeeperPolicy::penalty(std::string_view path, DownloadsFolders downloadsFolders) {
    std::int64_t total = 0;
    for (const auto& factor : factors()) {
        if (factor.matches(path, downloadsFolders)) {
            total += factor.weight;
        }
    }
    return total;
}

std::vector<DuplicateFile> KeeperPolicy::rank(std::vector<DuplicateFile> files,
                                              DownloadsFolders downloadsFolders) {
    // Stable, so files that tie throughout (equal paths) keep their input order.
    std::stable_sort(files.begin(), files.end(),
                     [downloadsFolders](const DuplicateFile& a, const DuplicateFile& b) {
                         return ranksBefore(a, b, downloadsFolders);
                     });
    return files;
}

std::string KeeperPolicy::reason(const DuplicateFile& keeper, const DuplicateFile& runnerUp,
                                 DownloadsFolders downloadsFolders) {
    const auto found = verdict(keeper, runnerUp, downloadsFolders);
    // Equal paths, or a keeper that does not rank first, get the neutral reason.
    if (!found || !found->aFirst) {
        return std::string(alikeReason);
    }
    switch (found->step) {
        case Step::penalty:
            return penaltyReason(keeper, runnerUp, downloadsFolders);
        case Step::date:
            // With a dated runner-up, the keeper's date is earlier; with an undated one, the
            // keeper won simply by having a date.
            return runnerUp.modificationDate ? "Keeps the oldest copy"
                                             : "Keeps the copy whose date is known";
        case Step::depth:
            return "Keeps the copy with the shortest path";
        case Step::path:
            return std::string(alikeReason);
    }
    return std::string(alikeReason);
}

}  // namespace tandor
