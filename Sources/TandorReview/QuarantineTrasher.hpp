#pragma once

#include <string>

#include "TandorReview/Trasher.hpp"

namespace tandor {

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
    MoveOutcome trash(const std::string& path) const override;

    // Settles the moves cut short, then gives each item's noted path when it
    // names an entry right inside the folder that has the item's identity or
    // the one noted with it, or else the place a move from another disk cut
    // short had copied the item from its original path to; nothing is looked
    // for by identity alone.
    std::vector<Located> locate(const std::vector<Sought>& items) const override;

  private:
    std::string folder_;
};

}  // namespace tandor
