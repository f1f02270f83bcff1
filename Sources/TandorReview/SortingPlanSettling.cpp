#include "TandorReview/SortingPlanSettling.hpp"

#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/CopyUndo.hpp"
#include "TandorReview/CrossDeviceMove.hpp"

namespace tandor {

std::optional<MoveRecord> settledRecord(const SortingPlan& plan) {
    MoveRecord record = plan.record;
    if (paths::deletingLastComponent(record.movedPath) != plan.destination || !record.identity) {
        return std::nullopt;
    }
    const auto there = FileIdentity::of(record.movedPath);
    const std::string temporary = CrossDeviceMove::temporaryName(record.id.string());
    if (!plan.copy) {
        // One rename: the item itself is there, or it never moved.
        if (there != record.identity) {
            removeUnannouncedCopy(plan.destination, temporary);
            return std::nullopt;
        }
        return record;
    }
    if (plan.copyComplete && there == plan.copy) {
        // Cut short before the removal was done: what is still at the original
        // place stayed there.
        if (FileIdentity::of(record.originalPath) == record.identity) {
            record.leftBehind = {record.originalPath};
        }
        record.identity = there;
        return record;
    }
    removeUnfinishedCopy(plan.destination, temporary, *plan.copy);
    return std::nullopt;
}

}  // namespace tandor
