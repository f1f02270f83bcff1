/*
 * Turns a finished automation run into a suggestion for the user, and sorts a rule into a storage
 * category. A file-filter rule counts as downloads when its folder is a downloads folder. A
 * built-in rule takes the category of the built-in cleanup with its id. Anything else is other.
 */
#include "TandorSmart/AutomationRunResult.hpp"

#include <algorithm>

#include "TandorAnalyzers/BuiltInRules.hpp"
#include "TandorCore/FileNode.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

// The folder is relative to the home folder. A name beginning with "Downloads" matches at once.
// Otherwise the joined, normalized path must equal, or lie inside, one of the user's download
// folders.
bool isDownloadsFolder(const std::string& folder, const HomePlaces& places) {
    if (folder.starts_with("Downloads")) {
        return true;
    }
    const std::string path = FileNode::normalize(paths::join(places.home(), folder));
    return std::ranges::any_of(places.foldersOf(HomePlaces::UserFolder::download),
                               [&path](const std::string& downloads) {
                                   return path == downloads || paths::isInside(path, downloads);
                               });
}

}  // namespace

std::optional<Suggestion> AutomationRunResult::suggestion() const {
    // Only a ready run yields a suggestion; every other status gives nullopt.
    if (status.statusCase != Status::Case::ready) {
        return std::nullopt;
    }
    const AutomationRule& rule = automation.rule;
    std::vector<Evidence> evidence = preview.evidence();
    // The preview's evidence comes first, then the rule's own why lines.
    evidence.insert(evidence.end(), rule.why.begin(), rule.why.end());
    return Suggestion(rule.id, rule.title, category, std::nullopt, rule.safety, rule.summary(),
                      std::move(evidence), preview.items);
}

StorageCategory AutomationRunResult::categoryOf(const AutomationRule& rule,
                                                const HomePlaces& places) {
    const auto& condition = rule.condition;
    if (const auto* filter = condition.fileFilter()) {
        return isDownloadsFolder(filter->folder, places) ? StorageCategory::downloads
                                                         : StorageCategory::other;
    }
    // A linear search over the built-in rules. An id that matches none falls through to other,
    // like a condition of neither kind.
    if (const auto* ruleID = condition.builtInRuleID()) {
        for (const auto& builtIn : BuiltInRules::all()) {
            if (builtIn.id() == *ruleID) {
                return builtIn.category();
            }
        }
    }
    return StorageCategory::other;
}

}  // namespace tandor
