/*
 * Moves items into the folder folder_ under a name prefixed with a random UUID, through a
 * PutBackJournal in the support folder. Both trash and locate first settle and release the moves
 * that the journal reports as cut short, so a move interrupted in one call is settled by the next
 * call of either.
 */
#include "TandorReview/QuarantineTrasher.hpp"

#include <algorithm>

#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/PutBackJournal.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {
namespace {

PutBackJournal movesFromOtherDisks() {
    return PutBackJournal(paths::join(supportFolderPath(), "quarantine.json"));
}

// Settles the moves cut short and lets them go; returns what was settled.
std::vector<PutBackJournal::Settled> settleCutMoves(const PutBackJournal& moves) {
    auto settled = moves.settle();
    if (!settled.empty()) {
        // Releases only when something was settled.
        moves.release(settled);
    }
    return settled;
}

}  // namespace

MoveOutcome QuarantineTrasher::trash(const std::string& path) const {
    createFolders(folder_);
    const PutBackJournal moves = movesFromOtherDisks();
    settleCutMoves(moves);
    // For example, two items both named "a.txt" land as "<id1>-a.txt" and "<id2>-a.txt" and never
    // collide.
    const std::string destination =
        paths::join(folder_, UUID::random().string() + "-" + paths::lastComponent(path));
    // No record waits for the note: the history's own journal has the item.
    return moves.putBack(UUID::random(), path, destination, [] {});
}

std::vector<Trasher::Located> QuarantineTrasher::locate(const std::vector<Sought>& items) const {
    const auto settled = settleCutMoves(movesFromOtherDisks());
    std::vector<Located> places;
    places.reserve(items.size());
    for (const auto& item : items) {
        // Only a move that finished (isBack), came from this item's original path and landed
        // directly in the folder counts as the item's copy.
        const auto copied = std::find_if(settled.begin(), settled.end(), [&](const auto& move) {
            return move.isBack && move.from == item.originalPath &&
                   paths::isEntryOf(move.to, folder_);
        });
        const auto noted = FileIdentity::of(item.notedPath);
        // The noted path wins while it sits directly in the folder and still has either identity;
        // otherwise the settled copy is used, otherwise an empty Located.
        if (paths::isEntryOf(item.notedPath, folder_) && noted &&
            (noted == item.identity || noted == item.notedIdentity)) {
            places.push_back(Located::heldAt(item.notedPath));
        } else if (copied != settled.end()) {
            places.push_back(Located::heldAt(copied->to));
        } else {
            places.emplace_back();
        }
    }
    return places;
}

}  // namespace tandor
