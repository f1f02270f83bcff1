/*
 * Gives each Leftover::Match its stored text, and hashes a Leftover from all six fields its
 * defaulted equality compares, so equal leftovers always hash alike.
 */
#include "TandorApps/Leftover.hpp"

#include <array>

#include "TandorCore/HashCombiner.hpp"

namespace tandor {
namespace {

struct MatchRow {
    Leftover::Match value;
    std::string_view raw;
};

// Indexed by the enum's value, so the rows must stay in declaration order: bundleID at 0, name at
// 1.
constexpr std::array<MatchRow, 2> matchRows{{
    {Leftover::Match::bundleID, "bundleID"},
    {Leftover::Match::name, "name"},
}};

}  // namespace

std::string_view rawValue(Leftover::Match match) {
    return matchRows[static_cast<std::size_t>(match)].raw;
}

}  // namespace tandor

std::size_t std::hash<tandor::Leftover>::operator()(
    const tandor::Leftover& leftover) const noexcept {
    return tandor::HashCombiner()
        .add(leftover.path)
        .add(leftover.bytes)
        .add(leftover.location)
        .add(rawValue(leftover.match))
        .add(rawValue(leftover.safety))
        .add(leftover.reason)
        .value();
}
