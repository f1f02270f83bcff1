/*
 * Implements the automations pane's state on the services it is given. The store is opened once at
 * construction, and the list of automations that are on is reloaded from it after each change and
 * again when a run's results are applied. refresh builds proposals, preview fills the previews
 * that enable requires, and a run is split into an evaluation closure that holds copies of its
 * inputs and applyRun, which pauses, filters and hands items to the pile. Each action overwrites
 * the message, except refresh, which appends what the history's load kept.
 */
#include "Smart/AutomationModel.hpp"

#include <chrono>
#include <unordered_set>

#include "Support/KeptText.hpp"
#include "TandorAnalyzers/BuiltInRules.hpp"
#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/FileNode.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorScanner/RecentListOrAccessTimeReader.hpp"
#include "TandorScanner/RecentlyUsedXbelReader.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorSmart/AutomationRunner.hpp"
#include "TandorSmart/RuleSuggester.hpp"

namespace tandor {
namespace {

using ui::Texts;

constexpr double growthFactorLimit = 5.0;
constexpr std::int64_t growthBytesLimit = 10'000'000'000;

// The failure text goes into the message; a null store makes every writing action return early.
std::shared_ptr<AutomationStore> openStore(const std::string& url, QString& failure) {
    try {
        return std::make_shared<AutomationStore>(url);
    } catch (const std::exception& error) {
        failure = Texts::tr(QStringLiteral("automations.json could not be read: %@"),
                            {ui::fromEngine(error.what())});
        return nullptr;
    }
}

AutomationModel::LoadedHistory historyOrNothing(
    const std::function<AutomationModel::LoadedHistory()>& load) {
    try {
        return load();
    } catch (const std::exception&) {
        // Without a readable history the proposals come from the scan alone.
        return {};
    }
}

}  // namespace

// recentList and mounts are made once and shared by every reader the lastUsed factory builds.
AutomationModel::Services AutomationModel::Services::standard() {
    return {AutomationStore::defaultURL(),
            [] {
                const CleanupHistory history(CleanupHistory::defaultURL());
                return LoadedHistory{history.records(), history.keptBySettling()};
            },
            [recentList = std::make_shared<const RecentlyUsedXbelReader>(),
             mounts = std::make_shared<const MountAccessTimes>()](const FileNodePtr& tree) {
                return std::make_shared<const RecentListOrAccessTimeReader>(recentList, mounts,
                                                                            tree);
            },
            [] { return std::chrono::system_clock::now(); }, homeFolderPath()};
}

AutomationModel::AutomationModel(Services services) : services_(std::move(services)) {
    // The store must be open before the enabled list is read from it.
    store_ = openStore(services_.storeURL, message_);
    republishEnabled();
}

AnalysisContext AutomationModel::context() const {
    // Automations are evaluated without the installed applications or packages.
    return AnalysisContext(FileNode::normalize(services_.home), services_.now(), {});
}

AutomationEvaluator AutomationModel::evaluator(const FileNodePtr& tree) const {
    return AutomationEvaluator(services_.lastUsed(tree), BuiltInRules::all());
}

void AutomationModel::republishEnabled() {
    // Without a store the list is empty.
    enabled_ = store_ ? store_->enabled() : std::vector<EnabledAutomation>{};
}

void AutomationModel::refresh(const std::vector<Suggestion>& suggestions) {
    std::unordered_set<std::string> on;
    for (const auto& automation : enabled_) {
        on.insert(automation.rule.id);
    }
    const RuleSuggester suggester(3, 180, 0.2, 1'000'000'000);
    // A throwing load counts as an empty history with nothing kept.
    const LoadedHistory history = historyOrNothing(services_.loadHistory);
    if (!history.kept.empty()) {
        // Said once: the load that settled let what it settled go.
        const QString kept = KeptText::keptByLoad(history.kept);
        // Joined to an earlier message with a space rather than replacing it.
        message_ = message_.isEmpty() ? kept : message_ + QLatin1Char(' ') + kept;
    }
    // Rules whose ids are in `on` are left out of the proposals.
    proposals_ = suggester.suggest(history.records, suggestions, on, context());
}

void AutomationModel::preview(const AutomationRule& rule, const FileNodePtr& tree,
                              const MovedTest& moved) {
    AutomationPreview preview = evaluator(tree).preview(rule, tree, context());
    if (moved) {
        // An empty test skips the filter, keeping every item.
        std::erase_if(preview.items, [&](const SuggestionItem& item) { return moved(item.path); });
    }
    // A new preview replaces any earlier one for the same rule id.
    previews_.insert_or_assign(rule.id, std::move(preview));
}

bool AutomationModel::canEnable(const AutomationRule& rule) const {
    const auto found = previews_.find(rule.id);
    // Validity is judged against the clock's current time.
    return store_ && found != previews_.end() && found->second.isValid(rule, services_.now());
}

void AutomationModel::enable(const AutomationRule& rule) {
    const auto found = previews_.find(rule.id);
    // Without a preview, or without a store, enabling does nothing and leaves the message as it
    // was.
    if (!store_ || found == previews_.end()) {
        return;
    }
    try {
        // A refusal or failed write keeps the enabled list, the proposals and the preview as they
        // were.
        store_->enable(rule, found->second, services_.now());
    } catch (const std::exception& error) {
        message_ = ui::fromEngine(error.what());
        return;
    }
    republishEnabled();
    std::erase_if(proposals_,
                  [&](const AutomationRule& proposal) { return proposal.id == rule.id; });
    message_ =
        Texts::tr(QStringLiteral("%@ is on. It fills the pile; nothing moves until you confirm."),
                  {Texts::localized(ui::fromEngine(rule.title))});
}

void AutomationModel::disable(const std::string& id) {
    if (!store_) {
        return;
    }
    try {
        store_->disable(id);
        // The paused reason is dropped only when the store accepted the change; the list is
        // reloaded either way, so it matches the file.
        paused_.erase(id);
    } catch (const std::exception& error) {
        message_ = ui::fromEngine(error.what());
    }
    republishEnabled();
}

void AutomationModel::run(const FileNodePtr& tree, const PileSink& pile, bool onlyDue) {
    // The whole run on the calling thread.
    applyRun(evaluation(tree, onlyDue)(), pile);
}

std::function<AutomationModel::RunResults()> AutomationModel::evaluation(const FileNodePtr& tree,
                                                                         bool onlyDue) const {
    // The runner, a snapshot of the enabled list, the context, the shared store and the clock are
    // captured by value, so the closure can run on another thread and outlive the model.
    return [runner = AutomationRunner(evaluator(tree), growthFactorLimit, growthBytesLimit),
            automations = enabled_, tree, context = context(), onlyDue, store = store_,
            now = services_.now] {
        RunResults results = runner.run(automations, tree, context, onlyDue);
        for (const auto& result : results) {
            // A result that needs a new preview is not recorded as run.
            if (store &&
                result.status.statusCase != AutomationRunResult::Status::Case::needsNewPreview) {
                try {
                    store->markRun(result.automation.rule.id, now());
                } catch (const std::exception&) {
                    // The run goes on; only its date is missing.
                }
            }
        }
        return results;
    };
}

void AutomationModel::applyRun(const RunResults& results, const PileSink& pile) {
    // Reloaded so that automations turned off during the evaluation are left out below.
    republishEnabled();
    std::unordered_set<std::string> stillOn;
    for (const auto& automation : enabled_) {
        stillOn.insert(automation.rule.id);
    }
    std::vector<ReviewPile::Entry> entries;
    for (const auto& result : results) {
        const std::string& id = result.automation.rule.id;
        if (!stillOn.contains(id)) {
            continue;
        }
        // The reason is kept and the automation adds no items.
        if (result.status.statusCase == AutomationRunResult::Status::Case::needsNewPreview) {
            paused_.insert_or_assign(id, result.status.reason);
            continue;
        }
        if (const auto suggestion = result.suggestion()) {
            for (const auto& item : suggestion->items) {
                entries.push_back({item.path, item.bytes, suggestion->ruleID});
            }
        }
        // Any other status clears an earlier pause.
        paused_.erase(id);
    }
    std::int64_t itemsAdded = 0;
    std::int64_t bytesAdded = 0;
    // The pile is not called when there is nothing to add. The loop stops at the shorter of the
    // two lists: for three entries answered {true, false, true}, two items count, with the first
    // and third entries' bytes.
    const std::vector<bool> taken = entries.empty() ? std::vector<bool>{} : pile(entries);
    for (std::size_t index = 0; index < entries.size() && index < taken.size(); ++index) {
        if (taken[index]) {
            ++itemsAdded;
            bytesAdded = saturatingAdd(bytesAdded, entries[index].bytes);
        }
    }
    // Replaces any earlier message with the count of items the pile took.
    message_ = itemsAdded > 0
                   ? Texts::tr(QStringLiteral("Automations added %lld items (%@) to the pile. "
                                              "Review them, then move them to the Trash."),
                               {QVariant(qlonglong(itemsAdded)), ui::Texts::byteCount(bytesAdded)})
                   : Texts::tr(QStringLiteral("Automations found nothing new."));
}

}  // namespace tandor
