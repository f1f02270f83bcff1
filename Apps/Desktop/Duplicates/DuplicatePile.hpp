#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "Duplicates/PileFlags.hpp"
#include "Pile/PileText.hpp"
#include "TandorDuplicates/DuplicateGroup.hpp"
#include "TandorDuplicates/SimilarPhotoGroup.hpp"

namespace tandor {

class ScanModel;

// The one road from the Duplicates tab to the review pile. Two guards hold:
// the copy (or shot) a group keeps never goes onto the pile, and neither does
// the last copy of a group that would still stay. A file counts as leaving
// when the pile covers it, by its own entry or by a folder that holds it, so
// no folder on the pile lets the last copy slip through; a file Tandor
// already moved away counts as gone. Main thread only.
namespace DuplicatePile {

// Puts file on the pile, or returns the localized reason why it stays. The
// pile itself may still refuse it silently (a folder on the pile holds it).
std::optional<QString> add(const DuplicateFile& file, const DuplicateGroup& group, ScanModel& scan);
std::optional<QString> add(const SimilarPhoto& photo, const SimilarPhotoGroup& group,
                           ScanModel& scan);
// Takes file off the pile when it has its own entry there (ownEntries), else
// puts it on as add() does and returns the same refusal.
std::optional<QString> toggle(const DuplicateFile& file, const DuplicateGroup& group,
                              const PileFlags& ownEntries, ScanModel& scan);
std::optional<QString> toggle(const SimilarPhoto& photo, const SimilarPhotoGroup& group,
                              const PileFlags& ownEntries, ScanModel& scan);
// What a bulk addition put on the pile, in the words it is told in ("name,
// 3 copies, 12 MB"), which its undo tells again: none when nothing went on;
// then the first refusal, when nothing could go because of one.
struct BulkAddition {
    std::optional<PileText::Words> words;
    std::optional<QString> refusal;
};
// Adds every extra copy (every shot but the best) of the groups not yet on
// the pile, as far as the guards allow, as one change of the pile. The copies
// are told by name (the kept copy's, or the list's), the shots by number.
BulkAddition addExtraCopies(const std::vector<DuplicateGroup>& groups, const QString& name,
                            ScanModel& scan);
// The shots are told as one group's line tells them ("3 photos, 12 MB"), or
// under the name given ("name, 3 photos, 12 MB").
BulkAddition addOthers(const std::vector<SimilarPhotoGroup>& groups,
                       const std::optional<QString>& name, ScanModel& scan);
// Takes the group's extra copies that have their own pile entries
// (ownEntries) off the pile, as one change of the pile.
void takeExtraCopiesOut(const DuplicateGroup& group, const PileFlags& ownEntries, ScanModel& scan);
// Why the file at path cannot become the one that stays: a folder on the pile
// holds it, so it would leave with that folder whatever is kept.
std::optional<QString> keepRefusal(const std::string& path, const ScanModel& scan);

}  // namespace DuplicatePile
}  // namespace tandor
