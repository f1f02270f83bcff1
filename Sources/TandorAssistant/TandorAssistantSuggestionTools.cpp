/*
 * Holds the assistant's suggestions and rules tools. suggestions runs every built-in rule over the
 * node that find returns and can keep only one safety level. It then renders each suggestion with
 * its evidence and its largest items, and totals the recoverable bytes. rules lists the built-in
 * rule catalogue itself.
 */
#include <algorithm>

#include "TandorAnalyzers/AnalysisContext.hpp"
#include "TandorAnalyzers/BuiltInRules.hpp"
#include "TandorAnalyzers/RuleAnalyzer.hpp"
#include "TandorAssistant/TandorAssistant.hpp"
#include "TandorAssistant/ToolArguments.hpp"
#include "TandorAssistant/ToolError.hpp"
#include "TandorCore/ByteFormat.hpp"
#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/HomePlaces.hpp"

namespace tandor {
namespace {

// Turns one suggestion into JSON. It lists at most itemsPerSuggestion items, largest first, while
// bytes and itemCount still cover every item.
JSONValue suggestionObject(const Suggestion& suggestion, std::int64_t itemsPerSuggestion) {
    JSONValue::Array evidence;
    for (const auto& line : suggestion.evidence) {
        evidence.push_back(JSONValue::object(
            {{"kind", line.kind == Evidence::Kind::observed ? "observed" : "inferred"},
             {"text", toolArguments::pathText(line.text)}}));
    }
    // Sorted on a copy, so the suggestion's own item order is untouched; the stable sort keeps
    // items of equal size in their first order.
    std::vector<SuggestionItem> items = suggestion.items;
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
    JSONValue::Array listed;
    for (const auto& item : items) {
        // cmp_greater_equal compares the unsigned size with the signed cap without a sign
        // conversion. With 12 items and a cap of 5, five are listed and itemCount stays 12.
        if (std::cmp_greater_equal(listed.size(), itemsPerSuggestion)) {
            break;
        }
        listed.push_back(JSONValue::object({{"path", toolArguments::pathText(item.path)},
                                            {"size", ByteFormat::string(item.bytes)}}));
    }
    const std::int64_t bytes = suggestion.totalBytes();
    return JSONValue::object({{"rule", suggestion.ruleID},
                              {"title", suggestion.title},
                              {"category", rawValue(suggestion.category)},
                              {"safety", rawValue(suggestion.safety)},
                              {"reason", suggestion.reason},
                              {"evidence", std::move(evidence)},
                              {"bytes", bytes},
                              {"size", ByteFormat::string(bytes)},
                              {"itemCount", suggestion.items.size()},
                              {"items", std::move(listed)}});
}

}  // namespace

JSONValue TandorAssistant::suggestions(const JSONValue& arguments) {
    // The refresh flag is passed through to find.
    const auto found = find(arguments, toolArguments::flag(arguments, "refresh"), ".");
    // Like the installed applications, the installed packages are left out.
    const AnalysisContext context(HomePlaces::read(allowedRoot_), now_(), {});
    std::vector<Suggestion> kept = RuleAnalyzer(BuiltInRules::all()).analyze(found.node, context);
    if (const auto safety = toolArguments::text(arguments, "safety")) {
        // An unknown level throws rather than quietly filtering out every suggestion.
        const auto level = safetyLevelFromRawValue(*safety);
        if (!level) {
            throw ToolError("Unknown safety level " + *safety + ".");
        }
        // Only suggestions of exactly that level remain.
        std::erase_if(kept, [&](const auto& suggestion) { return suggestion.safety != *level; });
    }
    const auto itemsPerSuggestion = toolArguments::count(arguments, "items_per_suggestion", 5, 50);
    std::int64_t recoverable = 0;
    JSONValue::Array listed;
    for (const auto& suggestion : kept) {
        // Sums every kept suggestion, not only the listed items, without overflowing.
        recoverable = saturatingAdd(recoverable, suggestion.totalBytes());
        listed.push_back(suggestionObject(suggestion, itemsPerSuggestion));
    }
    // The total is given both formatted and in raw bytes.
    return JSONValue::object({{"path", toolArguments::pathText(found.node->path())},
                              {"recoverable", ByteFormat::string(recoverable)},
                              {"recoverableBytes", recoverable},
                              {"suggestions", std::move(listed)}});
}

// Lists each built-in rule in the order BuiltInRules::all gives.
JSONValue TandorAssistant::rules() {
    JSONValue::Array listed;
    for (const auto& rule : BuiltInRules::all()) {
        JSONValue::Object object{{"id", rule.id()},
                                 {"title", rule.title()},
                                 {"category", rawValue(rule.category())},
                                 {"safety", rawValue(rule.safety())},
                                 {"reason", rule.reason()}};
        // The howToRecover key is present only for rules that have one.
        if (rule.howToRecover()) {
            object.emplace("howToRecover", *rule.howToRecover());
        }
        listed.push_back(std::move(object));
    }
    return listed;
}

}  // namespace tandor
