/*
 * Checks that the English sentences the engines produce come out in Italian through
 * ui::Texts::localized. These sentences include rule suggestions, item notes, proposed automations
 * with their previews, and swipe-card evidence. Helpers build a FileNode tree from flat relative
 * paths, run rules through RuleAnalyzer and then LastUsedEnricher, and collect every string a
 * suggestion card shows. The fixture sets the language to Italian before each test and back to
 * English after it. Each text must change under localization and must match none of a set of
 * English words.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "TandorAnalyzers/AnalysisContext.hpp"
#include "TandorAnalyzers/BuiltInRules.hpp"
#include "TandorAnalyzers/RuleAnalyzer.hpp"
#include "TandorCore/FileNode.hpp"
#include "TandorCore/SafetyLevel.hpp"
#include "TandorReview/HistoryRecord.hpp"
#include "TandorReview/SwipeDeckBuilder.hpp"
#include "TandorScanner/StaticLastUsedReader.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorSmart/AutomationPreview.hpp"
#include "TandorSmart/LastUsedEnricher.hpp"
#include "TandorSmart/RuleSuggester.hpp"
#include "TestSupport/FileNodes.hpp"

// The engines write fixed English and the suggestion cards show it through
// Texts::localized; a sentence shape without a template or a translation
// would stay English on an Italian card.
namespace tandor {
namespace {

using std::chrono::days;
using std::chrono::hours;
using testing::fileNode;
using testing::folderNode;

// Serves as the scan root, the AnalysisContext home and the prefix of the last-opened keys, so all
// three must agree for the opened dates to reach the right files.
const std::string home = "/home/ada";
// Every age in the cases is an offset from this fixed instant, so bands like "today" or "days ago"
// do not depend on when the test runs.
const Date now = *parseISO8601("2025-06-15T12:00:00Z");
constexpr std::int64_t megabyte = 1'000'000;

// One file of a simulated home; the date fields left empty give the shapes of evidence that have
// no date.
struct Entry {
    std::string path;  // relative to the folder being built
    std::int64_t bytes = 0;
    std::optional<Date> changed;
    std::optional<Date> opened;  // for the recently used list
};

// Splits each path at its first slash. A name without a slash becomes a file of this folder; the
// others are grouped by their first component and built recursively from the rest of the path. For
// example, "Stuff/a.bin" under "/home/ada" yields folder "/home/ada/Stuff" holding
// "/home/ada/Stuff/a.bin". The opened date is not used here.
FileNodePtr folderOf(const std::string& path, const std::vector<Entry>& entries) {
    std::vector<FileNodePtr> children;
    std::map<std::string, std::vector<Entry>> inside;
    for (const Entry& entry : entries) {
        const auto slash = entry.path.find('/');
        if (slash == std::string::npos) {
            children.push_back(fileNode(path + "/" + entry.path, entry.bytes, entry.changed));
        } else {
            Entry nested = entry;
            nested.path = entry.path.substr(slash + 1);
            inside[entry.path.substr(0, slash)].push_back(nested);
        }
    }
    // Subfolders come after the direct files, in name order because the groups sit in a std::map.
    for (const auto& [name, nested] : inside) {
        children.push_back(folderOf(path + "/" + name, nested));
    }
    return folderNode(path, std::move(children));
}

// What a card shows of a suggestion, as the results model hands it over.
std::vector<std::string> cardTexts(const Suggestion& suggestion) {
    // Order on the card: title, reason, safety title, then the optional subcategory, evidence
    // lines and item notes.
    std::vector<std::string> texts{suggestion.title, suggestion.reason,
                                   std::string(title(suggestion.safety))};
    if (suggestion.subcategory) {
        texts.push_back(*suggestion.subcategory);
    }
    for (const Evidence& line : suggestion.evidence) {
        texts.push_back(line.text);
    }
    for (const SuggestionItem& item : suggestion.items) {
        if (item.note) {
            texts.push_back(*item.note);
        }
    }
    return texts;
}

// The suggestions of rules over a home holding entries, with the last-opened
// line the scan adds.
std::vector<Suggestion> suggestionsOf(std::vector<CleanupRule> rules,
                                      const std::vector<Entry>& entries,
                                      std::vector<std::string> installedApps = {}) {
    // Keys are absolute paths built exactly as folderOf builds them, so the reader finds the date
    // for the same file node; emplace keeps the first date if two entries repeat a path.
    std::unordered_map<std::string, Date> opened;
    for (const Entry& entry : entries) {
        if (entry.opened) {
            opened.emplace(home + "/" + entry.path, *entry.opened);
        }
    }
    const RuleAnalyzer analyzer(std::move(rules));
    const auto suggestions = analyzer.analyze(folderOf(home, entries),
                                              AnalysisContext(home, now, std::move(installedApps)));
    // The enricher reads last-opened dates from the static map and adds them to the analyzer's
    // suggestions, which gives the last-opened evidence line under test.
    const LastUsedEnricher enricher(std::make_shared<StaticLastUsedReader>(opened), 5, {});
    return enricher.enrich(suggestions, now);
}

// Words of the engines' sentences that no Italian line contains.
const QRegularExpression& englishWord() {
    // Compiled once and shared. The word boundaries keep Italian words that merely contain these
    // letters from matching, and case-insensitive matching also catches capitalised words such as
    // "Today".
    static const QRegularExpression pattern(
        QStringLiteral("\\b(item|items|the|of|is|and|to|your|with|on|disk|days|ago|hours|"
                       "changed|opened|installed|most|recent|last|today|yesterday)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

class EngineTextsInItalian : public ::testing::Test {
  protected:
    // Texts::setLanguage is global, so English is restored in TearDown for the tests that run
    // after these in the same process.
    void SetUp() override { ui::Texts::setLanguage(QStringLiteral("it")); }
    void TearDown() override { ui::Texts::setLanguage(QStringLiteral("en")); }

    static void expectTranslated(const std::vector<Suggestion>& suggestions,
                                 const std::string& where) {
        // Guards against a vacuous pass: with no suggestions, no text would be checked at all.
        ASSERT_FALSE(suggestions.empty()) << where;
        for (const Suggestion& suggestion : suggestions) {
            for (const std::string& text : cardTexts(suggestion)) {
                expectItalian(text, where + " / " + suggestion.ruleID);
            }
        }
    }

    static void expectItalian(const std::string& text, const std::string& where) {
        const QString english = QString::fromStdString(text);
        const QString shown = ui::Texts::localized(english);
        // A text that comes back equal to its English form counts as untranslated.
        EXPECT_NE(shown, english) << where << ": " << text;
        // A template can translate its frame and leave an English phrase it
        // captured ("2 items, 5 MB su disco").
        EXPECT_FALSE(englishWord().match(shown).hasMatch()) << where << ": " << shown.toStdString();
    }
};

// Every built-in rule, pointed at one folder, over homes that give each shape
// of the count, change and last-opened lines.
TEST_F(EngineTextsInItalian, EveryRuleAndEveryShapeOfItsEvidence) {
    struct Case {
        const char* name;
        std::vector<Entry> entries;
    };
    // The cases vary the change date (days ago, today, none, years ago) and how many items were
    // opened (none, one of two, all) so each rule's count, change and last-opened lines take every
    // shape. For example, in the second case a.bin changed 2 hours ago and was opened 1 hour ago,
    // while b.bin was never opened.
    const std::vector<Case> cases{
        {"one item changed days ago, never opened",
         {{"Stuff/a.bin", 600 * megabyte, now - days(3), std::nullopt}}},
        {"changed today, one of two opened today",
         {{"Stuff/a.bin", 600 * megabyte, now - hours(2), now - hours(1)},
          {"Stuff/b.bin", 20 * megabyte, now - hours(30), std::nullopt}}},
        {"no dates, all opened, most recently yesterday",
         {{"Stuff/a.bin", 600 * megabyte, std::nullopt, now - days(1)},
          {"Stuff/b.bin", 30 * megabyte, std::nullopt, now - days(40)},
          {"Stuff/c.bin", 20 * megabyte, std::nullopt, now - days(9)}}},
        {"old single item opened long ago",
         {{"Stuff/a.bin", 3000 * megabyte, now - days(1234), now - days(1500)}}},
    };
    for (const Case& item : cases) {
        for (const CleanupRule& rule : BuiltInRules::all()) {
            // Keeps each rule's texts and safety but retargets it at the children of the home's
            // Stuff folder, so every rule finds the same items whatever its own target is.
            const CleanupRule pointed(rule.id(), rule.title(), rule.category(), rule.kind(),
                                      rule.safety(), rule.reason(), rule.howToRecover(),
                                      CleanupRule::ChildrenOfHomeFolder{{"Stuff"}}, 0);
            expectTranslated(suggestionsOf({pointed}, item.entries),
                             std::string(item.name) + " / " + rule.id());
        }
    }
}

// The rules whose items carry a note of their own, on the homes that give one.
TEST_F(EngineTextsInItalian, TheNotesOfTheItems) {
    struct Case {
        const char* name;
        // A plain function pointer; the captureless lambdas below convert to it.
        bool (*targets)(const CleanupRule::Target&);
        std::vector<Entry> entries;
        std::vector<std::string> installedApps;
    };
    // Each home is shaped to trigger the note. The first has a disk image named after an installed
    // app, the second a zip beside a folder of the same name, and the third a project untouched
    // for 200 days with a node_modules folder.
    const std::vector<Case> cases{
        {"installer of an installed app",
         [](const CleanupRule::Target& target) {
             return std::holds_alternative<CleanupRule::InstallersOfInstalledApps>(target);
         },
         {{"Downloads/Painter-4.2.dmg", 180 * megabyte, now - days(60), std::nullopt}},
         {"Painter"}},
        {"archive next to its folder",
         [](const CleanupRule::Target& target) {
             return std::holds_alternative<CleanupRule::ExtractedArchives>(target);
         },
         {{"Downloads/photos.zip", 40 * megabyte, now - days(60), std::nullopt},
          {"Downloads/photos/a.jpg", 30 * megabyte, now - days(60), std::nullopt}},
         {}},
        {"build folder of a dormant project",
         [](const CleanupRule::Target& target) {
             return std::holds_alternative<CleanupRule::DormantProjectBuildFolders>(target);
         },
         {{"Projects/blog/package.json", 1000, now - days(200), std::nullopt},
          {"Projects/blog/node_modules/pack.js", 80 * megabyte, now - days(200), std::nullopt}},
         {}},
    };
    const auto& rules = BuiltInRules::all();
    for (const Case& item : cases) {
        // Takes the first built-in rule whose target is of the kind this case needs.
        const auto rule = std::find_if(rules.begin(), rules.end(), [&item](const auto& candidate) {
            return item.targets(candidate.target());
        });
        ASSERT_NE(rule, rules.end()) << item.name;
        const auto suggestions = suggestionsOf({*rule}, item.entries, item.installedApps);
        // Exactly one suggestion whose first item has a note; without that, the note texts would
        // never reach expectTranslated.
        ASSERT_EQ(suggestions.size(), 1u) << item.name;
        ASSERT_TRUE(suggestions[0].items[0].note) << item.name;
        expectTranslated(suggestions, item.name);
    }
}

// What the Smart tab shows of the automations it proposes, from the history
// and from the scan: their summaries and evidence, and the lines of their
// previews.
TEST_F(EngineTextsInItalian, EveryProposedAutomationAndItsPreview) {
    // The number of history records marked as put back, 0 or 1, so the evidence appears both with
    // and without a restore.
    for (const int restored : {0, 1}) {
        std::vector<HistoryRecord> history;
        // Six 150 MB installers, moved to the trash 1 through 6 days before now.
        for (int index = 0; index < 6; ++index) {
            const std::string name = "Downloads/setup-" + std::to_string(index) + ".dmg";
            HistoryRecord record(home + "/" + name, "/trash/" + name, 150 * megabyte, std::nullopt,
                                 now - days(index + 1));
            // With restored at 1, only the record trashed a day ago is marked put back.
            record.restored = index < restored;
            history.push_back(std::move(record));
        }
        const auto rules = RuleSuggester(3, 180, 0.2, 1'000'000'000)
                               .suggest(history, {}, {}, AnalysisContext(home, now, {}));
        ASSERT_EQ(rules.size(), 1u) << restored << " put back";
        const std::string where = std::to_string(restored) + " put back";
        expectItalian(rules[0].summary(), where);
        for (const Evidence& line : rules[0].why) {
            expectItalian(line.text, where);
        }
    }
    // Proposed from the scan: one for each rule whose items grow back.
    for (const CleanupRule& rule : BuiltInRules::all()) {
        // Only rules whose items grow back are turned into automations from the scan, so the other
        // rules are skipped.
        if (rule.safety() != SafetyLevel::regenerable) {
            continue;
        }
        // A single suggestion of one 2 GB item, given so that the scan side has something to
        // propose.
        const Suggestion large(rule.id(), rule.title(), rule.category(), std::nullopt,
                               rule.safety(), rule.reason(), {},
                               {{home + "/Library/Caches/x", 2'000'000'000, {}, {}}});
        const auto rules = RuleSuggester(3, 180, 0.2, 1'000'000'000)
                               .suggest({}, {large}, {}, AnalysisContext(home, now, {}));
        ASSERT_EQ(rules.size(), 1u) << rule.id();
        expectItalian(rules[0].summary(), rule.id());
        for (const Evidence& line : rules[0].why) {
            expectItalian(line.text, rule.id());
        }
    }
    // Counts 1 and 2 give the singular and plural forms of the preview lines.
    for (const std::size_t count : {1u, 2u}) {
        AutomationPreview preview;
        preview.items.assign(count, SuggestionItem{home + "/Downloads/a.dmg", megabyte, {}, {}});
        // Every previewed item is also counted as kept for being recently opened, so the line
        // about kept items appears too.
        preview.keptBecauseRecentlyOpened = static_cast<std::int64_t>(count);
        for (const Evidence& line : preview.evidence()) {
            expectItalian(line.text, "a preview of " + std::to_string(count));
        }
    }
}

// The swipe cards' evidence, over every age band of the change line.
TEST_F(EngineTextsInItalian, TheSwipeCardsEvidence) {
    const SwipeDeckBuilder builder(HomePlaces(home), now, megabyte, megabyte, 200 * megabyte,
                                   50 * megabyte, 365);
    // ASSERT below requires every deck kind the builder returns to hold at least one card, so each
    // file here has to land in some deck.
    const auto decks = builder.decks(
        folderOf(home, {{"Downloads/today.zip", 2 * megabyte, now - hours(2), std::nullopt},
                        {"Downloads/yesterday.zip", 2 * megabyte, now - days(1), std::nullopt},
                        {"Downloads/weeks.zip", 2 * megabyte, now - days(20), std::nullopt},
                        {"Downloads/months.zip", 2 * megabyte, now - days(100), std::nullopt},
                        {"Downloads/Photos/a.jpg", 2 * megabyte, now - days(3), std::nullopt},
                        {"Stuff/setup.dmg", 2 * megabyte, now - days(3), std::nullopt},
                        {"Stuff/film.mp4", 300 * megabyte, now - days(3), std::nullopt},
                        {"Stuff/old.bin", 60 * megabyte, now - days(1000), std::nullopt}}));
    for (const auto& [kind, cards] : decks) {
        ASSERT_FALSE(cards.empty()) << title(kind);
        for (const SwipeCard& card : cards) {
            for (const Evidence& line : card.evidence) {
                // The card's path identifies which file's evidence failed.
                expectItalian(line.text, card.path);
            }
        }
    }
}

}  // namespace
}  // namespace tandor
