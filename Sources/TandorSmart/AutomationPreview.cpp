/*
 * Summarises what an automation rule would pick today. It sums the sizes of the picked items,
 * turns the count and total into evidence lines, and checks whether the preview still belongs to a
 * given rule and moment. It also hashes every stored field so that two previews can be compared.
 * The preview carries the rule id, the rule's fingerprint, its date, the picked items, last-opened
 * dates, and how many matches were held back because they were opened recently.
 */
#include "TandorSmart/AutomationPreview.hpp"

#include "TandorCore/ByteFormat.hpp"
#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/HashCombiner.hpp"
#include "TandorSmart/ElapsedTime.hpp"

namespace tandor {

std::int64_t AutomationPreview::totalBytes() const {
    std::int64_t total = 0;
    for (const auto& item : items) {
        total = saturatingAdd(total, item.bytes);
    }
    return total;
}

std::vector<Evidence> AutomationPreview::evidence() const {
    const std::size_t count = items.size();
    // This line is always present, even with no items, e.g. "Today it would pick 0 items, "
    // followed by the formatted total. A count of exactly 1 takes the singular "item, ".
    std::vector<Evidence> lines{Evidence::observed("Today it would pick " + std::to_string(count) +
                                                   (count == 1 ? " item, " : " items, ") +
                                                   ByteFormat::string(totalBytes()))};
    // This line is added only when something was held back. A count of 1 reads "1 more matches but
    // was opened recently, so it stays"; any larger count takes the plural wording.
    if (keptBecauseRecentlyOpened > 0) {
        lines.push_back(
            Evidence::observed(std::to_string(keptBecauseRecentlyOpened) +
                               (keptBecauseRecentlyOpened == 1
                                    ? " more matches but was opened recently, so it stays"
                                    : " more match but were opened recently, so they stay")));
    }
    return lines;
}

// All three checks must hold. A preview made for another rule, or for this rule after a change to
// its fingerprint, is rejected. So is one older than validity, and one exactly validity seconds
// old still counts.
bool AutomationPreview::isValid(const AutomationRule& rule, Date now) const {
    return ruleID == rule.id && fingerprint == rule.fingerprint() &&
           secondsBetween(date, now) <= validity;
}

}  // namespace tandor

std::size_t std::hash<tandor::AutomationPreview>::operator()(
    const tandor::AutomationPreview& preview) const noexcept {
    tandor::HashCombiner combiner;
    combiner.add(preview.ruleID).add(preview.fingerprint).add(preview.date);
    for (const auto& item : preview.items) {
        combiner.add(item);
    }
    // Each sequence's length follows its elements, so the boundary between items and lastOpened
    // entries also feeds the hash, not just their contents in order.
    combiner.add(preview.items.size());
    for (const auto& [path, date] : preview.lastOpened) {
        combiner.add(path).add(date);
    }
    return combiner.add(preview.lastOpened.size()).add(preview.keptBecauseRecentlyOpened).value();
}
