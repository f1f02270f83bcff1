#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/PutBackJournal.hpp"
#include "TandorReview/Trasher.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor::testing {

// Moves items into a folder of the caller's choice instead of the Trash, each
// under "<random UUID>-<name>" so that two items of one name never meet.
//
// A move from another disk is written ahead in the support folder's
// "quarantine.putback" (see PutBackJournal: the item is "put back" into the
// folder), so that one cut short leaves nothing hidden: the next call of
// trash or locate removes its unfinished copy, or finishes the removal of its
// source once its copy took its name.
class QuarantineTrasher final : public Trasher {
  public:
    // Touches nothing on disk; the folder is created on first use.
    explicit QuarantineTrasher(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }

    // Creates the folder (FileError when it cannot), settles the moves cut
    // short, then moves the item in without replacing anything (FileError
    // when the move or its note fails; the folder stays) and returns
    // FileMover::moveItem's outcome, partial when part of an item on another
    // file system stayed where it was.
    MoveOutcome trash(const std::string& path) const override {
        createFolders(folder_);
        const PutBackJournal moves = quarantineMoves();
        settleCutMoves(moves);
        const std::string destination =
            paths::join(folder_, UUID::random().string() + "-" + paths::lastComponent(path));
        // No record waits for the note: the history's own journal has the item.
        return moves.putBack(UUID::random(), path, destination, [] {});
    }

    // Settles the moves cut short, then gives each item's noted path when it
    // names an entry right inside the folder that has the item's identity or
    // the one noted with it, or else the place a move from another disk cut
    // short had copied the item from its original path to; nothing is looked
    // for by identity alone.
    std::vector<Located> locate(const std::vector<Sought>& items) const override {
        const auto settled = settleCutMoves(quarantineMoves());
        std::vector<Located> places;
        places.reserve(items.size());
        for (const auto& item : items) {
            const auto copied = std::find_if(settled.begin(), settled.end(), [&](const auto& move) {
                return move.isBack && move.from == item.originalPath &&
                       paths::isEntryOf(move.to, folder_);
            });
            const auto noted = FileIdentity::of(item.notedPath);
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

  private:
    // The moves into a quarantine folder from another disk, written ahead.
    static PutBackJournal quarantineMoves() {
        return PutBackJournal(paths::join(supportFolderPath(), "quarantine.json"));
    }

    // Settles the moves cut short and lets them go; returns what was settled.
    static std::vector<PutBackJournal::Settled> settleCutMoves(const PutBackJournal& moves) {
        auto settled = moves.settle();
        if (!settled.empty()) {
            moves.release(settled);
        }
        return settled;
    }

    std::string folder_;
};

}  // namespace tandor::testing
