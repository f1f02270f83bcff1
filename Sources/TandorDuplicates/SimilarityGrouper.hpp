#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "TandorCore/Date.hpp"

namespace tandor {

// Sorts items into groups of look-alike items. Each item is compared only with
// the items that follow it closely in time, so the work grows with the number of
// items times the cap, not with its square.
class SimilarityGrouper {
  public:
    SimilarityGrouper() = delete;

    // Answers the distance of two items (the earlier one first), or nothing when
    // they cannot be compared.
    using Distance = std::function<std::optional<float>(std::int64_t, std::int64_t)>;

    // The work of the set operations of one call: each search for a set's root
    // and each parent link it follows on the way.
    struct SetWork {
        std::int64_t rootSearches = 0;
        std::int64_t linksFollowed = 0;
    };

    // dates holds one date per item. In date order (equal dates by index), each
    // item is compared with at most maxComparisonsPerItem of the items after it,
    // stopping at the first one more than window seconds later (no window: no
    // limit). A distance at most threshold links the two. The groups are the
    // connected parts of the links: items never compared with each other share
    // a group when a chain of links joins them. Returns the groups of two or
    // more items, each ascending, ordered by their first item. distance is
    // called on the calling thread, only during the call. setWork, when given,
    // receives the work of the set operations.
    static std::vector<std::vector<std::int64_t>> group(const std::vector<Date>& dates,
                                                        std::optional<double> window,
                                                        std::int64_t maxComparisonsPerItem,
                                                        float threshold, const Distance& distance,
                                                        SetWork* setWork = nullptr);
};

}  // namespace tandor
