/*
 * Answers the tree queries that cleanup rules share, reading FileNode trees only. It matches place
 * patterns that may hold wildcards against a scanned tree. It finds projects with their build
 * folders, and the time of their latest change outside those folders. It pairs archives with the
 * folders they were extracted to. Build-folder names and markers come from FileClassifier; archive
 * suffixes come from archiveSuffixes.
 */
#include "TandorAnalyzers/RuleMatchers.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "TandorAnalyzers/FileClassifier.hpp"
#include "TandorAnalyzers/Wildcard.hpp"
#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/UnicodeText.hpp"

namespace tandor::RuleMatchers {
namespace {

// Names compare exactly, byte for byte.
bool namesHold(const std::vector<FileNodePtr>& children, std::string_view name) {
    return std::any_of(children.begin(), children.end(),
                       [name](const FileNodePtr& child) { return child->name() == name; });
}

// The child folders whose name is in the build-folder table with one of its
// markers among the children, and those holding the marker of a build folder
// of any name but not the sources it was built from.
std::vector<FileNodePtr> buildFoldersOf(const FileNode& node) {
    const auto& children = node.children();
    std::vector<FileNodePtr> found;
    for (const auto& child : children) {
        if (!child->isDirectory()) {
            continue;
        }
        // markers is null for a name outside the build-folder table, so such a folder can count
        // only through the marker inside it.
        const auto* markers = FileClassifier::buildFolderMarkers(child->name());
        const bool markedBeside =
            markers != nullptr &&
            std::any_of(markers->begin(), markers->end(), [&children](std::string_view marker) {
                return namesHold(children, marker);
            });
        const auto& contents = child->children();
        // The cache file without the project file marks a separate build folder. A folder with
        // both is taken for the sources themselves and is not found this way.
        const bool markedInside = namesHold(contents, FileClassifier::buildFolderInsideMarker) &&
                                  !namesHold(contents, FileClassifier::sourceFolderMarker);
        if (markedBeside || markedInside) {
            found.push_back(child);
        }
    }
    return found;
}

bool hasProjectMarker(const FileNode& node) {
    const auto& markers = projectMarkers();
    // Looks at direct children only, files and folders alike, ".git" included.
    return std::any_of(
        node.children().begin(), node.children().end(),
        [&markers](const FileNodePtr& child) { return markers.contains(child->name()); });
}

void raiseLatest(std::optional<Date>& latest, const std::optional<Date>& date) {
    if (date && (!latest || *date > *latest)) {
        latest = date;
    }
}

void visitForLastChange(const FileNode& node, const std::vector<FileNodePtr>& skipping,
                        std::optional<Date>& latest) {
    raiseLatest(latest, node.modificationDate());
    for (const auto& child : node.children()) {
        // Children are compared with skipping by path at every depth, so the skipped build folders
        // are left out wherever the walk meets them. Each node's own date counts, folders
        // included.
        const bool skipped = std::any_of(
            skipping.begin(), skipping.end(),
            [&child](const FileNodePtr& folder) { return folder->path() == child->path(); });
        if (skipped) {
            continue;
        }
        // Only the .git folder's own date counts; what lies inside it is not walked.
        if (child->isDirectory() && child->name() == ".git") {
            raiseLatest(latest, child->modificationDate());
            continue;
        }
        visitForLastChange(*child, skipping, latest);
    }
}

// text without its last count characters, which must be valid UTF-8:
// stepping back over continuation bytes then finds their starts.
std::string_view droppingLastCharacters(std::string_view text, std::size_t count) {
    // Dropping 1 from "abé" (bytes a, b, C3, A9) removes A9, a continuation byte, then the lead
    // byte C3, leaving "ab". A count larger than the text stops at empty.
    for (std::size_t dropped = 0; dropped < count; ++dropped) {
        while (!text.empty()) {
            const auto byte = static_cast<unsigned char>(text.back());
            text.remove_suffix(1);
            if ((byte & 0xC0U) != 0x80U) {
                break;
            }
        }
    }
    return text;
}

// The name of an archive without its archive suffix, or nothing when the
// name has no such suffix or nothing before it. Lowercasing maps each code
// point to one code point and keeps invalid bytes (never ASCII) as they are,
// so the name's last characters behind an ASCII suffix are valid UTF-8 and
// the base name never ends inside a character.
std::optional<std::string_view> archiveBaseName(std::string_view name) {
    const std::string lowercased = unicode::lowercased(name);
    // The first suffix in the table that ends the name wins, so the table's order decides between
    // a suffix and a longer one ending in it.
    for (const auto suffix : archiveSuffixes) {
        if (lowercased.ends_with(suffix)) {
            const auto base = droppingLastCharacters(name, suffix.size());
            // A name equal to a suffix has an empty base and gives nothing.
            return base.empty() ? std::nullopt : std::optional(base);
        }
    }
    return std::nullopt;
}

}  // namespace

const std::unordered_set<std::string_view>& projectMarkers() {
    // Built once, on the first call; the language makes that initialisation thread-safe. The
    // entries are literals, so the views never dangle.
    static const std::unordered_set<std::string_view> markers{
        "package.json",     "Package.swift",    "Cargo.toml",     "Podfile",
        "pyproject.toml",   "requirements.txt", "setup.py",       "build.gradle",
        "build.gradle.kts", "pom.xml",          ".git",           "go.mod",
        "Gemfile",          "composer.json",    "CMakeLists.txt",
    };
    return markers;
}

std::vector<FileNodePtr> nodesMatching(std::string_view pattern, const FileNodePtr& root) {
    const auto pieces = paths::components(pattern);
    const auto firstWildcard = std::find_if(
        pieces.begin(), pieces.end(),
        [](std::string_view piece) { return piece.find('*') != std::string_view::npos; });
    std::string fixedPart = "/";
    for (auto piece = pieces.begin(); piece != firstWildcard; ++piece) {
        fixedPart = paths::join(fixedPart, *piece);
    }
    auto start = root->nodeAt(fixedPart);
    if (!start) {
        return {};
    }
    std::vector<FileNodePtr> current{std::move(start)};
    for (auto piece = firstWildcard; piece != pieces.end(); ++piece) {
        std::vector<FileNodePtr> next;
        for (const auto& node : current) {
            for (const auto& child : node->children()) {
                if (Wildcard::matches(child->name(), *piece)) {
                    next.push_back(child);
                }
            }
        }
        // A level where nothing matches ends the search with no nodes.
        if (next.empty()) {
            return {};
        }
        current = std::move(next);
    }
    return current;
}

void collectProjects(const FileNodePtr& node, std::vector<Project>& projects) {
    if (!node->isDirectory()) {
        return;
    }
    auto buildFolders = buildFoldersOf(*node);
    // A folder is a project when it has a build folder and a project marker. The search still goes
    // on below it, so nested projects are found too.
    if (!buildFolders.empty() && hasProjectMarker(*node)) {
        projects.push_back(Project{node, buildFolders, lastChange(node, buildFolders)});
    }
    for (const auto& child : node->children()) {
        // Build folders are matched by name among this node's own children. Neither they nor
        // ".git" are searched.
        const bool isBuildFolder = std::any_of(
            buildFolders.begin(), buildFolders.end(),
            [&child](const FileNodePtr& folder) { return folder->name() == child->name(); });
        if (child->isDirectory() && !isBuildFolder && child->name() != ".git") {
            collectProjects(child, projects);
        }
    }
}

std::optional<Date> lastChange(const FileNodePtr& node, const std::vector<FileNodePtr>& skipping) {
    // Nothing when no node of the subtree outside skipping has a date.
    std::optional<Date> latest;
    visitForLastChange(*node, skipping, latest);
    return latest;
}

std::vector<ExtractedArchive> extractedArchives(const FileNodePtr& folder) {
    std::unordered_map<std::string_view, FileNodePtr> foldersByName;
    for (const auto& child : folder->children()) {
        if (child->isDirectory()) {
            // emplace keeps the first folder when two folders share a name.
            foldersByName.emplace(child->name(), child);
        }
    }
    std::vector<ExtractedArchive> pairs;
    for (const auto& child : folder->children()) {
        if (child->isDirectory()) {
            continue;
        }
        const auto base = archiveBaseName(child->name());
        if (!base) {
            continue;
        }
        const auto found = foldersByName.find(*base);
        if (found == foldersByName.end()) {
            continue;
        }
        const auto& extracted = found->second;
        // The folder must hold at least one file, and the archive may be at most twice the
        // folder's logical size: a 300 MB archive pairs with a 150 MB folder but not with a 140 MB
        // one. saturatingAdd keeps the doubling from overflowing.
        const bool holdsFiles = extracted->fileCount() >= 1;
        const bool sizeFits = child->logicalSize() <=
                              saturatingAdd(extracted->logicalSize(), extracted->logicalSize());
        if (holdsFiles && sizeFits) {
            pairs.push_back(ExtractedArchive{child, extracted});
        }
    }
    return pairs;
}

}  // namespace tandor::RuleMatchers
