#include "TandorReview/SortingPlanSettling.hpp"

#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/CopyUndo.hpp"
#include "TandorReview/CrossDeviceMove.hpp"
#include "TandorReview/SourceRemoval.hpp"

namespace tandor {

std::optional<MoveRecord> settledRecord(const SortingPlan& plan, std::vector<std::string>& kept) {
    MoveRecord record = plan.record;
    if (paths::deletingLastComponent(record.movedPath) != plan.destination || !record.identity) {
        return std::nullopt;
    }
    const std::string temporary = CrossDeviceMove::temporaryName(record.id.string());
    const bool isItemWhole = record.identity->isAt(record.originalPath);
    // Where items are known by their look, an empty copy begun in the
    // item's second may look like it: the item itself has left its place.
    if (!plan.copy && !isItemWhole && record.identity->isAt(record.movedPath)) {
        // One rename: the item itself is there.
        return record;
    }
    const bool isCopyThere = plan.copy && plan.copy->isAt(record.movedPath);
    if (isCopyThere && !plan.copyComplete && isItemWhole) {
        // A copy an earlier version made straight at its name, cut short
        // before it was complete:
        // the item is still whole where it was.
        if (auto copy = removeCopyCutShortAt(record.movedPath, *plan.copy)) {
            kept.push_back(std::move(*copy));
        }
        return std::nullopt;
    }
    if (isCopyThere) {
        // Only a complete copy counts as the item. Cut short during the removal:
        // what is still at the original place, or set aside there, stayed.
        record.leftBehind = finishCutRemoval(record.originalPath, record.identity, record.movedPath,
                                             record.id.string());
        record.identity = FileIdentity::of(record.movedPath);
        kept.insert(kept.end(), record.leftBehind.begin(), record.leftBehind.end());
        return record;
    }
    if (isItemWhole) {
        // Stopped with the name held by an empty file or folder, which the
        // plan says was ours, before the rename onto it.
        removeUnannouncedCopy(plan.destination, paths::lastComponent(record.movedPath));
        if (auto copy = removeCopyRenumberedAt(record.movedPath, plan.copy, record.originalPath)) {
            kept.push_back(std::move(*copy));
        }
    }
    if (auto copy =
            removeCopyLeftByAKill(plan.destination, temporary, plan.copy, record.originalPath)) {
        kept.push_back(std::move(*copy));
    }
    return std::nullopt;
}

}  // namespace tandor
