#pragma once

#include <optional>
#include <string>

#include "TandorCore/FileIdentity.hpp"
#include "TandorReview/CopiedEntry.hpp"

namespace tandor {

// Undoes a copy between file systems through what the copy made, never
// through what a name holds: each entry the copy created is removed only
// while it is that entry (same device and inode), folders are entered only
// when the open folder is the one made, and each removal is one step (see
// removeInOneStep). Whatever someone renamed to a name of the copy meanwhile,
// and whatever the copy did not make, stays. entry is the copy's top, at name
// in folder; entries it holds keep their own names.
void undoCopy(int folder, const std::string& name, const CopiedEntry& entry);

// Removes the copy a process stopped in the middle of left at name in folder,
// when the entry there still is top, the identity that process announced for
// it. Such a copy is private until it is complete: its folders are readable
// and writable by its owner alone, so all that is in it was put there by the
// copy. Anything else at name stays. Failures leave what could not be removed.
void removeUnfinishedCopy(const std::string& folder, const std::string& name,
                          const FileIdentity& top);

// Removes what a process stopped before its copy could announce itself left
// at name in folder: the top entry it had just made, into which nothing is
// copied before the announcement; or the empty file or folder that held an
// item's name for a rename that never came (see
// WithoutOneStep::renameOntoReservation), known by the journal that told of
// the move. Only an empty file or an empty folder of ours goes, whatever its
// mode, so that nothing of value can be lost to a name alone.
void removeUnannouncedCopy(const std::string& folder, const std::string& name);

// Removes the copy of the item at source that a process stopped in the middle
// of left at name in folder: through the identity it announced, as
// removeUnfinishedCopy does, or as removeUnannouncedCopy does when it
// announced none. Where the announcement was lost or damaged, or names
// another entry, what is at name still goes when all it holds is a part of a
// copy of what is at source (the same names, each file's bytes the first
// bytes of its source file, each link the same link), so nothing in it lives
// there alone. Anything else stays: its path is returned and said on the
// standard error, so that no private name keeps data without a word.
std::optional<std::string> removeCopyLeftByAKill(const std::string& folder, const std::string& name,
                                                 const std::optional<FileIdentity>& announced,
                                                 const std::string& source);

// Everything at copy in the open folder copyFolder is a part of a copy of
// what is at source in the open folder sourceFolder: the same kinds and
// names, each file's bytes the first bytes of its source file, each link the
// same link.
bool isPartOfCopy(int copyFolder, const std::string& copy, int sourceFolder,
                  const std::string& source);

// Says on the standard error that the entry at path, which a move or put-back
// cut short left, was kept for a person to look at.
void tellKept(const std::string& path);

// Removes the copy at path that a kill cut short where the copy is made
// straight under its name, as an earlier version did, when path holds it: the
// announced copy. Returns path, said on the standard error, when the copy
// stays.
std::optional<std::string> removeCopyCutShortAt(const std::string& path, const FileIdentity& copy);

// Removes the copy at path that a kill cut short where the copy is made
// straight under its name, on a disk that numbers its items anew on each
// mount: a copy announced before it was complete no longer has that
// identity, nor its look, and one not announced yet need not show the mode
// the copy gave it. What is at path goes when all it holds is a part of
// a copy of what is at source, so nothing in it lives there alone (see
// removeCopyLeftByAKill); anything else stays, its path returned and said on
// the standard error. On a disk that keeps its numbers nothing is done: there
// the copy would have been told by its identity. Callers make sure first that
// the item is still whole at source.
std::optional<std::string> removeCopyRenumberedAt(const std::string& path,
                                                  const std::optional<FileIdentity>& copy,
                                                  const std::string& source);

}  // namespace tandor
