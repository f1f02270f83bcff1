#include "Assistant/AssistantProposalFilter.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>

#include "TandorApps/MeasuredBytes.hpp"
#include "TandorCore/FileNode.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/ProtectedPlace.hpp"

namespace tandor::AssistantProposalFilter {
namespace {

std::int64_t clampedToInt64(std::uint64_t bytes) {
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(bytes, std::numeric_limits<std::int64_t>::max()));
}

// The bytes the item at path takes now, or nothing when it is gone: a file
// (a link as the link) what it takes on its disk, a folder what everything in
// it takes, counted as a scan counts it.
std::optional<std::int64_t> measuredSize(const std::string& path) {
    struct stat item {};
    if (::lstat(path.c_str(), &item) != 0) {
        return std::nullopt;
    }
    if (S_ISDIR(item.st_mode)) {
        return measuredBytes(path);
    }
    return clampedToInt64(static_cast<std::uint64_t>(item.st_blocks) * 512);
}

// Whether the assistant server could have proposed this: see offered.
bool couldBeProposed(const AssistantProposal& proposal, const std::string& normalHome,
                     const std::string& realHome) {
    const std::string& path = proposal.path;
    if (!isWellFormed(proposal) || !path.starts_with('/') || paths::holdsNul(path) ||
        FileNode::normalize(path) != path || !paths::isInside(path, normalHome)) {
        return false;
    }
    const auto real = paths::realPath(path);
    return real && paths::isInside(*real, realHome) && !protectedPlaceOf(path).has_value();
}

}  // namespace

std::vector<AssistantProposal> offered(std::vector<AssistantProposal> stored,
                                       const std::string& home) {
    const std::string normalHome = FileNode::normalize(home);
    const std::string realHome = paths::realPath(normalHome).value_or(normalHome);
    std::vector<AssistantProposal> kept;
    std::set<std::string> seen;
    for (auto& proposal : stored) {
        if (!couldBeProposed(proposal, normalHome, realHome) || seen.contains(proposal.path)) {
            continue;
        }
        const auto bytes = measuredSize(proposal.path);
        if (!bytes) {
            continue;
        }
        seen.insert(proposal.path);
        proposal.bytes = *bytes;
        kept.push_back(std::move(proposal));
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& left, const auto& right) { return left.bytes > right.bytes; });
    return kept;
}

}  // namespace tandor::AssistantProposalFilter
