/*
 * Checks that an assistant proposal is usable, and hashes it from its path, size, reason and time.
 */
#include "TandorAssistant/AssistantProposal.hpp"

#include "TandorCore/HashCombiner.hpp"
#include "TandorCore/TextTrimming.hpp"
#include "TandorCore/UnicodeText.hpp"

namespace tandor {

bool isWellFormed(const AssistantProposal& proposal) {
    // Refuses negative sizes and reasons that are blank or longer than maximumReasonLength
    // graphemes, which are user-perceived characters, not bytes.
    return proposal.bytes >= 0 && !trimmingWhiteSpace(proposal.reason).empty() &&
           unicode::graphemeCount(proposal.reason) <= maximumReasonLength;
}

}  // namespace tandor

std::size_t std::hash<tandor::AssistantProposal>::operator()(
    const tandor::AssistantProposal& proposal) const noexcept {
    return tandor::HashCombiner()
        .add(proposal.path)
        .add(proposal.bytes)
        .add(proposal.reason)
        .add(proposal.proposedAt)
        .value();
}
