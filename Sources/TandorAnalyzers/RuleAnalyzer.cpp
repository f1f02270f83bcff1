/*
 * Runs each cleanup rule over a scanned tree, in rule order, and turns what it finds into
 * suggestions. analyze resolves the places of every rule once. It then visits each rule's target
 * with a CandidateFinder, which walks the tree through RuleMatchers and FileClassifier and returns
 * candidate items. One ClaimedPaths, shared by the whole run, drops any item that an earlier rule
 * or a kept place already covers and records each item kept. A rule whose kept total reaches its
 * minimum becomes a suggestion, with evidence lines built from its items' count, size and latest
 * change.
 */
#include "TandorAnalyzers/RuleAnalyzer.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "TandorAnalyzers/DateText.hpp"
#include "TandorAnalyzers/FileClassifier.hpp"
#include "TandorAnalyzers/InstallerMatcher.hpp"
#include "TandorAnalyzers/RuleMatchers.hpp"
#include "TandorCore/ByteFormat.hpp"
#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/UnicodeText.hpp"

namespace tandor {
namespace {

using Items = std::vector<SuggestionItem>;

// Days are fixed spans of 86,400 seconds, with no calendar arithmetic.
constexpr std::int64_t secondsPerDay = 86'400;

// The paths earlier rules kept. A path counts as claimed when it equals a
// claimed path, lies inside one or encloses one; the last test is a lookup in
// the set of every folder that holds a claimed path.
class ClaimedPaths {
  public:
    bool contains(const std::string& path) const {
        if (claimed_.contains(path) || enclosing_.contains(path)) {
            return true;
        }
        // Walks up through each enclosing folder; a claimed one means path lies inside a claimed
        // path. The walk ends when parent gives "" at the top.
        for (std::string folder = parent(path); !folder.empty(); folder = parent(folder)) {
            if (claimed_.contains(folder)) {
                return true;
            }
        }
        return false;
    }

    // Records every enclosing folder as well, so that contains can answer "encloses a claimed
    // path" with one lookup.
    void insert(const std::string& path) {
        claimed_.insert(path);
        for (std::string folder = parent(path); !folder.empty(); folder = parent(folder)) {
            // Stops at the first folder already recorded: when that folder went in, the walk went
            // on to every folder above it. Each insert therefore adds only the folders that are
            // new.
            if (!enclosing_.insert(folder).second) {
                break;
            }
        }
    }

  private:
    // The folder holding path, or "" at the top.
    static std::string parent(const std::string& path) {
        return path == "/" ? "" : paths::deletingLastComponent(path);
    }

    std::unordered_set<std::string> claimed_;
    std::unordered_set<std::string> enclosing_;
};

// note is the optional text shown with the item, such as why it is superfluous.
SuggestionItem itemOf(const FileNode& node, std::optional<std::string> note = std::nullopt) {
    return SuggestionItem{node.path(), node.allocatedSize(), node.modificationDate(),
                          std::move(note)};
}

// Widens olderThanDays to 64 bits before multiplying, so that a large day count cannot overflow
// int; 30 days gives now minus 2,592,000 seconds.
Date cutOff(Date now, int olderThanDays) {
    return now - std::chrono::seconds(static_cast<std::int64_t>(olderThanDays) * secondsPerDay);
}

// A node without a modification date never counts as older, so an age test never proposes it.
bool isOlder(const FileNode& node, Date cutOffDate) {
    return node.modificationDate() && *node.modificationDate() < cutOffDate;
}

// Whole days from date to now, cut toward zero.
std::int64_t daysBetween(Date date, Date now) {
    // 36 hours gives 1, and a date after now gives zero or a negative count.
    return std::chrono::duration_cast<std::chrono::seconds>(now - date).count() / secondsPerDay;
}

// Wraps text in the left and right double quotation marks U+201C and U+201D for notes.
std::string inTypographicQuotes(std::string_view text) {
    return "\u201C" + std::string(text) + "\u201D";
}

// Walks the whole subtree. Folders are searched but never proposed, and only files strictly larger
// than bytes count: a file of exactly bytes is left out.
void collectLargeFiles(const FileNode& node, std::int64_t bytes, Items& items) {
    if (!node.isDirectory() && node.allocatedSize() > bytes) {
        items.push_back(itemOf(node));
    }
    for (const auto& child : node.children()) {
        collectLargeFiles(*child, bytes, items);
    }
}

// Folders of the wanted name under node. With a marker, only folders that have
// it beside them are proposed; a proposed folder is never searched inside.
void collectFolders(std::string_view wanted, const std::optional<std::string>& marker,
                    const FileNode& node, Items& items) {
    const auto& children = node.children();
    // Without a marker, every level counts as marked. The marker must be a direct child of node,
    // beside the candidate folder.
    const bool markerBeside = !marker || std::any_of(children.begin(), children.end(),
                                                     [&marker](const FileNodePtr& child) {
                                                         return child->name() == *marker;
                                                     });
    for (const auto& child : children) {
        if (!child->isDirectory()) {
            continue;
        }
        if (markerBeside && child->name() == wanted) {
            // A matching folder with no bytes is skipped, and is still not searched inside.
            if (child->allocatedSize() > 0) {
                items.push_back(itemOf(*child));
            }
            continue;
        }
        // A non-matching folder is searched, and so is a folder of the wanted name that lacks the
        // marker beside it.
        collectFolders(wanted, marker, *child, items);
    }
}

// The place paths a target names, in their order.
std::vector<std::string> placePathsOf(const CleanupRule::Target& target) {
    return std::visit(
        [](const auto& payload) -> std::vector<std::string> {
            using Payload = std::decay_t<decltype(payload)>;
            // Takes the list from whichever field the alternative has: places, inHomeFolders, or
            // the patterns of HomePaths. Any other target has no places.
            if constexpr (requires { payload.places; }) {
                return payload.places;
            } else if constexpr (requires { payload.inHomeFolders; }) {
                return payload.inHomeFolders;
            } else if constexpr (std::is_same_v<Payload, CleanupRule::HomePaths>) {
                return payload.patterns;
            } else {
                return {};
            }
        },
        target);
}

// The absolute paths, patterns included, of the places of every rule, each
// once, in the order the rule names them.
std::vector<std::vector<std::string>> resolvedPlaces(const std::vector<CleanupRule>& rules,
                                                     const HomePlaces& places) {
    std::vector<std::vector<std::string>> resolved;
    for (const auto& rule : rules) {
        std::vector<std::string> paths;
        for (const auto& placePath : placePathsOf(rule.target())) {
            // One place may resolve to several paths. A path that two places resolve to is kept
            // once, at its first position. The result is indexed like rules, so rule i reads
            // resolved[i].
            for (auto& path : places.resolve(placePath)) {
                if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
                    paths.push_back(std::move(path));
                }
            }
        }
        resolved.push_back(std::move(paths));
    }
    return resolved;
}

// The candidate items of each kind of target, in the order the target finds
// them. places are the target's places, resolved; laterPlaces those of the
// rules after it.
class CandidateFinder {
  public:
    // Holds only references. analyze builds the finder for one visit, while all four referenced
    // objects are alive.
    CandidateFinder(const FileNodePtr& root, const AnalysisContext& context,
                    const std::vector<std::string>& places,
                    const std::unordered_set<std::string>& laterPlaces)
        : root_(root), context_(context), places_(places), laterPlaces_(laterPlaces) {}

    // Proposes each place node that holds any bytes as a whole.
    Items operator()(const CleanupRule::HomeFolder&) const {
        Items items;
        for (const auto& node : folders()) {
            if (node->allocatedSize() > 0) {
                items.push_back(itemOf(*node));
            }
        }
        return items;
    }

    // A child that is itself a place a later rule names is left to that rule,
    // so that a folder among the app caches keeps its own title. The home
    // folder's children are never proposed wholesale, whatever a cache
    // variable says.
    Items operator()(const CleanupRule::ChildrenOfHomeFolder&) const {
        Items items;
        for (const auto& node : folders()) {
            if (node->path() == context_.home || paths::isInside(context_.home, node->path())) {
                continue;
            }
            for (const auto& child : node->children()) {
                // Zero-byte children are dropped. laterPlaces is empty unless analyze filled it
                // for this kind of target.
                if (child->allocatedSize() > 0 && !laterPlaces_.contains(child->path())) {
                    items.push_back(itemOf(*child));
                }
            }
        }
        return items;
    }

    Items operator()(const CleanupRule::FolderNamed& target) const {
        Items items;
        // Searches the whole tree from root and ignores the target's places.
        collectFolders(target.name, target.siblingMarker, *root_, items);
        return items;
    }

    Items operator()(const CleanupRule::FilesWithExtensions& target) const {
        std::unordered_set<std::string> extensions;
        for (const auto& extension : target.extensions) {
            // Extensions are lowercased on both sides, so "ZIP" and "zip" match.
            extensions.insert(unicode::lowercased(extension));
        }
        const Date limit = cutOff(context_.now, target.olderThanDays);
        Items items;
        for (const auto& node : folders()) {
            // Only the direct children of each place are examined, and there is no folder test
            // here.
            for (const auto& child : node->children()) {
                if (extensions.contains(unicode::lowercased(paths::extension(child->name()))) &&
                    isOlder(*child, limit)) {
                    items.push_back(itemOf(*child));
                }
            }
        }
        return items;
    }

    Items operator()(const CleanupRule::FilesLargerThan& target) const {
        Items items;
        // Ignores the places: any file anywhere in the tree above the size counts.
        collectLargeFiles(*root_, target.bytes, items);
        return items;
    }

    Items operator()(const CleanupRule::HomePaths&) const {
        Items items;
        // Here the resolved places are the rule's patterns, each matched against the tree.
        for (const auto& pattern : places_) {
            for (const auto& node : RuleMatchers::nodesMatching(pattern, root_)) {
                if (node->allocatedSize() > 0) {
                    items.push_back(itemOf(*node));
                }
            }
        }
        return items;
    }

    Items operator()(const CleanupRule::InstallersOfInstalledApps&) const {
        const InstallerMatcher matcher(context_.installedApps);
        const auto& extensions = InstallerMatcher::installerExtensions();
        Items items;
        for (const auto& node : folders()) {
            for (const auto& child : node->children()) {
                if (child->isDirectory()) {
                    continue;
                }
                const auto extension = unicode::lowercased(paths::extension(child->name()));
                // An AppImage is judged against the other installed copies of itself. A file with
                // another installer extension is judged against the installed apps and packages.
                // Any other file yields nothing.
                const auto installed = extension == "appimage" ? otherCopyOf(*child)
                                       : extensions.contains(extension)
                                           ? installedOwner(matcher, child->name())
                                           : std::nullopt;
                if (installed) {
                    // The note reads "<name> is installed", with the name that otherCopyOf or
                    // installedOwner returned.
                    items.push_back(itemOf(*child, *installed + " is installed"));
                }
            }
        }
        return items;
    }

    Items operator()(const CleanupRule::ExtractedArchives&) const {
        Items items;
        for (const auto& node : folders()) {
            for (const auto& pair : RuleMatchers::extractedArchives(node)) {
                // The archive is proposed; the folder it was extracted to is kept.
                items.push_back(
                    itemOf(*pair.archive,
                           "Already extracted to " + inTypographicQuotes(pair.folder->name())));
            }
        }
        return items;
    }

    Items operator()(const CleanupRule::DormantProjectBuildFolders& target) const {
        std::vector<RuleMatchers::Project> projects;
        RuleMatchers::collectProjects(root_, projects);
        const Date limit = cutOff(context_.now, target.olderThanDays);
        Items items;
        for (const auto& project : projects) {
            // Skips projects in which nothing is dated, and projects changed on or after the
            // cut-off.
            if (!project.lastChange || *project.lastChange >= limit) {
                continue;
            }
            // One note serves every build folder of the project; 40 whole days since its latest
            // change reads "last changed 40 days ago".
            const std::string note =
                "Project " + inTypographicQuotes(project.node->name()) + " last changed " +
                std::to_string(daysBetween(*project.lastChange, context_.now)) + " days ago";
            for (const auto& folder : project.buildFolders) {
                if (folder->allocatedSize() > 0) {
                    items.push_back(itemOf(*folder, note));
                }
            }
        }
        return items;
    }

    Items operator()(const CleanupRule::FilesOfKind& target) const {
        const Date limit = cutOff(context_.now, target.olderThanDays);
        Items items;
        for (const auto& node : folders()) {
            for (const auto& child : node->children()) {
                // The kind comes from the file's name alone, through FileClassifier::fileKind;
                // folders are never proposed here.
                if (!child->isDirectory() &&
                    FileClassifier::fileKind(child->name()) == target.kind &&
                    isOlder(*child, limit)) {
                    items.push_back(itemOf(*child));
                }
            }
        }
        return items;
    }

  private:
    // The nodes of the target's places that the tree holds, in their order; a
    // place with a wildcard stands for every node it matches.
    std::vector<FileNodePtr> folders() const {
        std::vector<FileNodePtr> nodes;
        for (const auto& path : places_) {
            // A place the tree lacks adds nothing. A node reached through two places appears
            // twice, and analyze collapses the repeat.
            auto matching = RuleMatchers::nodesMatching(path, root_);
            nodes.insert(nodes.end(), std::make_move_iterator(matching.begin()),
                         std::make_move_iterator(matching.end()));
        }
        return nodes;
    }

    // What makes an installer superfluous: an installed application it holds,
    // else the installed package of a .deb named after it.
    std::optional<std::string> installedOwner(const InstallerMatcher& matcher,
                                              std::string_view fileName) const {
        if (auto app = matcher.installedApp(fileName)) {
            return app;
        }
        // The package derived from the file name must be among the context's installed packages;
        // its name is then the owner.
        const auto package = InstallerMatcher::debianPackage(fileName);
        if (package && context_.installedPackages.contains(*package)) {
            return std::string(*package);
        }
        return std::nullopt;
    }

    // The name of another installed copy of an AppImage: one that a desktop
    // entry starts, or one outside the places of this rule, where downloads
    // wait. None when a desktop entry starts this very copy: it is the one in use.
    std::optional<std::string> otherCopyOf(const FileNode& appImage) const {
        std::vector<std::string> names;
        for (const auto& copy : context_.installedAppImages) {
            // Normalised so that it compares with the tree's paths.
            const std::string path = FileNode::normalize(copy.path);
            if (path == appImage.path()) {
                if (copy.startedByDesktopEntry) {
                    return std::nullopt;
                }
                continue;
            }
            // waitsHere: the copy's folder is one of this rule's places, like a download waiting
            // beside this one.
            const bool waitsHere = std::find(places_.begin(), places_.end(),
                                             paths::deletingLastComponent(path)) != places_.end();
            // A copy that waits in one of the rule's places counts only when a desktop entry
            // starts it.
            if (copy.startedByDesktopEntry || !waitsHere) {
                names.push_back(copy.name);
            }
        }
        // The collected names stand in as installed apps for a new matcher, which tells whether
        // the AppImage's name matches one of them.
        return InstallerMatcher(names).installedApp(appImage.name());
    }

    const FileNodePtr& root_;
    const AnalysisContext& context_;
    const std::vector<std::string>& places_;
    const std::unordered_set<std::string>& laterPlaces_;
};

std::string countAndSizeLine(const Items& items) {
    std::int64_t total = 0;
    for (const auto& item : items) {
        // saturatingAdd keeps a huge total from wrapping around. Three items of 1,000 bytes give
        // "3 items, " followed by ByteFormat's text for 3,000 bytes.
        total = saturatingAdd(total, item.bytes);
    }
    return std::to_string(items.size()) + (items.size() == 1 ? " item, " : " items, ") +
           ByteFormat::string(total) + " on disk";
}

std::optional<std::string> recentChangeLine(const Items& items, Date now) {
    std::optional<Date> latest;
    for (const auto& item : items) {
        if (item.modificationDate && (!latest || *item.modificationDate > *latest)) {
            latest = item.modificationDate;
        }
    }
    // Undated items are ignored; when none is dated there is no line.
    if (!latest) {
        return std::nullopt;
    }
    const std::int64_t days = daysBetween(*latest, now);
    // Less than one whole day, a date after now included, gives the 24-hour wording; 3.5 days
    // reads "3 days ago".
    if (days < 1) {
        return "Changed in the last 24 hours";
    }
    return "Most recent change " + std::to_string(days) + " days ago (" +
           DateText::string(*latest) + ")";
}

}  // namespace

std::vector<Suggestion> RuleAnalyzer::analyze(const FileNodePtr& root,
                                              const AnalysisContext& context) const {
    ClaimedPaths claimed;
    // Claimed before any rule runs, so that no rule proposes the Trash or a kept place, anything
    // inside them, or any folder enclosing them.
    claimed.insert(context.trashFolder);
    for (const auto& place : context.keptPlaces) {
        // A kept place with a wildcard claims every node it matches.
        for (const auto& node : RuleMatchers::nodesMatching(place, root)) {
            claimed.insert(node->path());
        }
    }
    const auto places = resolvedPlaces(rules_, context.places);
    std::vector<Suggestion> suggestions;
    for (std::size_t index = 0; index < rules_.size(); ++index) {
        const CleanupRule& rule = rules_[index];
        std::unordered_set<std::string> laterPlaces;
        // Only folder-children targets need the places of later rules; for every other target the
        // set stays empty.
        if (std::holds_alternative<CleanupRule::ChildrenOfHomeFolder>(rule.target())) {
            for (std::size_t later = index + 1; later < places.size(); ++later) {
                laterPlaces.insert(places[later].begin(), places[later].end());
            }
        }
        Items kept;
        // A node that two places of the rule reach is one item.
        std::unordered_set<std::string> found;
        for (auto& item : std::visit(CandidateFinder(root, context, places[index], laterPlaces),
                                     rule.target())) {
            // claimed holds only the paths of earlier rules and kept places, because this rule's
            // items are claimed after this loop. Two of this rule's own items may therefore nest.
            // found drops an exact repeat.
            if (!claimed.contains(item.path) && found.insert(item.path).second) {
                kept.push_back(std::move(item));
            }
        }
        // Claimed before the size test: a rule that falls short still keeps
        // its paths from every later rule.
        for (const auto& item : kept) {
            claimed.insert(item.path);
        }
        if (kept.empty()) {
            continue;
        }
        std::int64_t total = 0;
        for (const auto& item : kept) {
            total = saturatingAdd(total, item.bytes);
        }
        // A total exactly at the minimum passes.
        if (total < rule.minimumBytes()) {
            continue;
        }
        // Evidence reads only the count, the sum and the latest date, so building it before the
        // sort changes nothing.
        auto lines = evidence(rule, kept, context.now);
        std::stable_sort(kept.begin(), kept.end(),
                         [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
        std::optional<std::string> subcategory;
        // A rule with a kind shows that kind's title as its subcategory.
        if (rule.kind()) {
            subcategory = std::string(title(*rule.kind()));
        }
        suggestions.emplace_back(rule.id(), rule.title(), rule.category(), std::move(subcategory),
                                 rule.safety(), rule.reason(), std::move(lines), std::move(kept));
    }
    std::stable_sort(suggestions.begin(), suggestions.end(),
                     [](const auto& a, const auto& b) { return a.totalBytes() > b.totalBytes(); });
    return suggestions;
}

std::vector<Evidence> RuleAnalyzer::evidence(const CleanupRule& rule,
                                             const std::vector<SuggestionItem>& items, Date now) {
    // Lines come in a fixed order. The observed count and size come first, then the latest change
    // when any item is dated. The rule's reason follows as inferred, and recovery advice last when
    // the rule has some.
    std::vector<Evidence> lines{Evidence::observed(countAndSizeLine(items))};
    if (auto recent = recentChangeLine(items, now)) {
        lines.push_back(Evidence::observed(std::move(*recent)));
    }
    lines.push_back(Evidence::inferred(rule.reason()));
    if (rule.howToRecover()) {
        lines.push_back(Evidence::inferred("To get it back: " + *rule.howToRecover()));
    }
    return lines;
}

}  // namespace tandor
