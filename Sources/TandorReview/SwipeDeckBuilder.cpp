/*
 * Sorts a scanned file tree into swipe decks of cards for review. decks first deals every direct,
 * non-hidden child of each Downloads folder that meets the size floor. It then walks the whole
 * tree once with an explicit stack, handing each eligible file to at most one of the installer,
 * large-video or old-file decks through fileDeck. card turns each chosen node into a SwipeCard
 * with evidence lines about its age and its deck, and every deck is then sorted largest first. The
 * methods are const and change none of the builder's fields.
 */
#include "TandorReview/SwipeDeckBuilder.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>
#include <unordered_set>

#include "TandorAnalyzers/BuiltInRules.hpp"
#include "TandorAnalyzers/RuleMatchers.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/UnicodeText.hpp"

namespace tandor {
namespace {

// Converts whole seconds into days in wholeDays, and oldFileDays into a time span in fileDeck.
constexpr std::int64_t secondsPerDay = 86400;

// Installers and disk images of both platforms.
constexpr std::array<std::string_view, 7> installerExtensions{"dmg", "pkg", "mpkg", "xip",
                                                              "iso", "deb", "rpm"};

constexpr std::array<std::string_view, 13> videoExtensions{
    "mov", "mp4", "m4v", "mkv", "avi", "webm", "mts", "m2ts", "wmv", "flv", "mpg", "mpeg", "3gp"};

// Packages and libraries: what lies inside them is never dealt out.
constexpr std::array<std::string_view, 23> protectedPackageExtensions{
    "app",       "photoslibrary", "photolibrary",  "aplibrary",    "migratedphotolibrary",
    "fcpbundle", "imovielibrary", "tvlibrary",     "musiclibrary", "logicx",
    "band",      "lrdata",        "cocatalog",     "bundle",       "framework",
    "plugin",    "xcarchive",     "sparsebundle",  "sparseimage",  "vmwarevm",
    "pvm",       "utm",           "photosmigrator"};

// Folders directly in the home folder whose inside is never dealt out.
constexpr std::array<std::string_view, 2> shieldedHomeFolders{"Library", "Applications"};

// Linear search, since the tables hold at most 23 entries.
template <std::size_t size>
bool contains(const std::array<std::string_view, size>& table, std::string_view value) {
    return std::find(table.begin(), table.end(), value) != table.end();
}

// Lowercased so that "Setup.DMG" and "setup.dmg" both match "dmg" in the tables above.
std::string lowercaseExtension(const std::string& name) {
    return unicode::lowercased(paths::extension(name));
}

// Any name starting with a dot counts as hidden, for files and folders alike, so dealTree neither
// deals hidden files nor descends into hidden folders.
bool isHidden(const FileNode& node) {
    return node.name().starts_with('.');
}

// Whole days from one date to a later one, cut toward zero; 0 when from is
// not earlier. Works in whole seconds so that no dates can overflow the clock.
std::int64_t wholeDays(Date from, Date to) {
    const auto fromSeconds = std::chrono::floor<std::chrono::seconds>(from);
    const auto toSeconds = std::chrono::floor<std::chrono::seconds>(to);
    std::int64_t seconds = (toSeconds - fromSeconds).count();
    // The floored seconds overcount by one when to's fraction of a second is smaller than from's.
    // Example: from 10.7 s and to 20.3 s floor to 10 and 20, giving 10. Since 0.3 < 0.7, the
    // result becomes 9, the whole seconds that actually lie between them.
    if (to - toSeconds < from - fromSeconds) {
        --seconds;
    }
    // Integer division cuts toward zero: 172799 seconds, one short of two days, gives 1.
    return seconds > 0 ? seconds / secondsPerDay : 0;
}

std::vector<std::string> programFoldersAndTrash(const HomePlaces& places) {
    std::vector<std::string> folders = places.programFolders();
    folders.push_back(places.trashFolder());
    return folders;
}

// Each place may resolve to several paths or to none, and all of them are flattened into one list
// in order.
std::vector<std::string> resolvedPlaces(const HomePlaces& places,
                                        const std::vector<std::string>& placePaths) {
    std::vector<std::string> resolved;
    for (const auto& placePath : placePaths) {
        for (auto& path : places.resolve(placePath)) {
            resolved.push_back(std::move(path));
        }
    }
    return resolved;
}

// Larger sizes come first, and equal sizes are ordered by path ascending, so the order does not
// depend on the order of the walk. The stable sort keeps dealing order only for cards with both
// equal size and equal path.
void sortDeck(std::vector<SwipeCard>& deck) {
    std::stable_sort(deck.begin(), deck.end(), [](const SwipeCard& a, const SwipeCard& b) {
        if (a.bytes != b.bytes) {
            return a.bytes > b.bytes;
        }
        return a.path < b.path;
    });
}

}  // namespace

SwipeDeckBuilder::SwipeDeckBuilder(const HomePlaces& places, Date now,
                                   std::int64_t downloadsMinimumBytes,
                                   std::int64_t installerMinimumBytes, std::int64_t largeVideoBytes,
                                   std::int64_t oldFileBytes, std::int64_t oldFileDays)
    : home(places.home()),
      downloadsFolders(places.foldersOf(HomePlaces::UserFolder::download)),
      shieldedPlaces(programFoldersAndTrash(places)),
      virtualMachinePlaces(resolvedPlaces(places, BuiltInRules::virtualMachinePlaces())),
      now(now),
      downloadsMinimumBytes(downloadsMinimumBytes),
      installerMinimumBytes(installerMinimumBytes),
      largeVideoBytes(largeVideoBytes),
      oldFileBytes(oldFileBytes),
      oldFileDays(oldFileDays) {
}

std::map<SwipeDeckKind, std::vector<SwipeCard>> SwipeDeckBuilder::decks(
    const FileNodePtr& root) const {
    // result[kind] creates an empty deck for each kind, so every kind is present in the map even
    // when nothing is dealt to it.
    std::map<SwipeDeckKind, std::vector<SwipeCard>> result;
    for (const auto kind : allSwipeDeckKinds) {
        result[kind];
    }
    dealDownloads(root, result[SwipeDeckKind::downloads]);
    // The walk also passes through the Downloads folders, so a file directly in Downloads can
    // appear both in the downloads deck and in one of the other three.
    dealTree(root, result);
    for (auto& [kind, deck] : result) {
        sortDeck(deck);
    }
    return result;
}

// Builds and sorts all four decks, then returns a copy of the one asked for.
std::vector<SwipeCard> SwipeDeckBuilder::cards(SwipeDeckKind kind, const FileNodePtr& root) const {
    return decks(root)[kind];
}

// Days from 2 to 59 are shown as days. Days from 60 to 729 become whole 30-day months, so 400
// gives "13 months ago". From 730 on they become whole 365-day years, so 800 gives "2 years ago".
std::string SwipeDeckBuilder::age(std::int64_t days) {
    if (days <= 0) {
        return "today";
    }
    if (days == 1) {
        return "yesterday";
    }
    if (days < 60) {
        return std::to_string(days) + " days ago";
    }
    if (days < 730) {
        return std::to_string(days / 30) + " months ago";
    }
    return std::to_string(days / 365) + " years ago";
}

void SwipeDeckBuilder::dealDownloads(const FileNodePtr& root, std::vector<SwipeCard>& deck) const {
    for (const auto& folder : downloadsFolders) {
        // nodeAt gives null when the folder is not in the scanned tree, and that folder is
        // skipped. Only direct children are dealt, folders included, each as one card with its
        // whole allocated size.
        const FileNodePtr downloads = root->nodeAt(folder);
        if (!downloads) {
            continue;
        }
        for (const auto& child : downloads->children()) {
            if (!isHidden(*child) && child->allocatedSize() >= downloadsMinimumBytes) {
                deck.push_back(card(*child, SwipeDeckKind::downloads));
            }
        }
    }
}

void SwipeDeckBuilder::dealTree(const FileNodePtr& root,
                                std::map<SwipeDeckKind, std::vector<SwipeCard>>& decks) const {
    std::vector<std::string> shielded = shieldedPlaces;
    for (const auto name : shieldedHomeFolders) {
        shielded.push_back(paths::join(home, name));
    }
    // Nodes matched by the virtual-machine patterns are kept by address, so the walk skips each
    // one, and everything beneath it, with a constant-time lookup.
    std::unordered_set<const FileNode*> machines;
    for (const auto& pattern : virtualMachinePlaces) {
        for (const auto& node : RuleMatchers::nodesMatching(pattern, root)) {
            machines.insert(node.get());
        }
    }
    // Depth-first walk with an explicit stack of folders, so deep trees do not grow the call
    // stack. Only files become cards here; folders are only descended into.
    std::vector<const FileNode*> folders{root.get()};
    while (!folders.empty()) {
        const FileNode* folder = folders.back();
        folders.pop_back();
        for (const auto& child : folder->children()) {
            if (isHidden(*child) || machines.contains(child.get())) {
                continue;
            }
            if (!child->isDirectory()) {
                if (const auto kind = fileDeck(*child)) {
                    decks[*kind].push_back(card(*child, *kind));
                }
                continue;
            }
            // A folder is skipped, with everything inside it, when its path equals a shielded
            // place exactly, or when its extension, case ignored, marks a package or library.
            const bool skipped =
                std::find(shielded.begin(), shielded.end(), child->path()) != shielded.end() ||
                contains(protectedPackageExtensions, lowercaseExtension(child->name()));
            if (!skipped) {
                folders.push_back(child.get());
            }
        }
    }
}

std::optional<SwipeDeckKind> SwipeDeckBuilder::fileDeck(const FileNode& file) const {
    const std::string extension = lowercaseExtension(file.name());
    const std::int64_t bytes = file.allocatedSize();
    // An installer extension settles the file: below installerMinimumBytes it goes to no deck, not
    // even old files.
    if (contains(installerExtensions, extension)) {
        if (bytes >= installerMinimumBytes) {
            return SwipeDeckKind::installers;
        }
        return std::nullopt;
    }
    // A video below largeVideoBytes falls through to the old-file test.
    if (contains(videoExtensions, extension) && bytes >= largeVideoBytes) {
        return SwipeDeckKind::largeVideos;
    }
    // Example: oldFileDays 365 puts the cutoff 365 × 86400 seconds before now. A file without a
    // modification date never counts as old.
    const Date cutoff = now - std::chrono::seconds(oldFileDays * secondsPerDay);
    const auto& modified = file.modificationDate();
    if (modified && *modified < cutoff && bytes >= oldFileBytes) {
        return SwipeDeckKind::oldFiles;
    }
    return std::nullopt;
}

SwipeCard SwipeDeckBuilder::card(const FileNode& node, SwipeDeckKind kind) const {
    std::vector<Evidence> evidence;
    // A node without a modification date gets no age line.
    if (const auto& modified = node.modificationDate()) {
        evidence.push_back(Evidence::observed("Last changed " + age(wholeDays(*modified, now))));
    }
    switch (kind) {
        case SwipeDeckKind::downloads:
            evidence.push_back(Evidence::observed("In your Downloads folder"));
            if (node.isDirectory()) {
                const auto files = node.fileCount();
                // "Folder with 1 file", otherwise "Folder with 3 files" and so on, zero included.
                evidence.push_back(Evidence::observed("Folder with " + std::to_string(files) +
                                                      (files == 1 ? " file" : " files")));
            }
            evidence.push_back(Evidence::inferred(
                "Downloads often hold things you already opened, installed or saved elsewhere."));
            break;
        case SwipeDeckKind::installers:
            evidence.push_back(Evidence::inferred(
                "Installer file. Once the app is installed it is not needed, and it can be "
                "downloaded again."));
            break;
        case SwipeDeckKind::largeVideos:
            evidence.push_back(Evidence::inferred(
                "Check that a copy is in your photo library, cloud storage or a backup before "
                "removing it."));
            break;
        case SwipeDeckKind::oldFiles:
            evidence.push_back(
                Evidence::inferred("Not changed for over " + std::to_string(oldFileDays / 30) +
                                   " months. Tandor cannot tell whether you still need it."));
            break;
    }
    return SwipeCard(node.path(), node.name(), node.allocatedSize(), node.isDirectory(),
                     node.modificationDate(), kind, std::move(evidence));
}

}  // namespace tandor
