#pragma once

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/OneStepRemoval.hpp"
#include "TandorReview/CopiedEntry.hpp"

namespace tandor {

// The second half of a move between file systems: removing from the source
// what was copied, and only that, and telling what stayed.

// Same entry, size, modification and change time: nothing has been written to
// it since it was read for its copy, not even a rewrite that set the old
// modification time back. For a file linked more than once, copied holds the
// change time its last removed name left it with (see removeCopiedSource).
bool isAsCopied(const struct stat& copied, const struct stat& now);

// Called with the path of each source entry found as copied, right before it
// is set aside to be removed: the moment a save could land on it.
using RemovalObserver = std::function<void(const std::string& path)>;

// Removes name in folder in one step while it is the source entry as copied,
// setting it aside under a private name with setAsideKey (see setAsideName).
StepRemoval removeIfAsCopied(int folder, const std::string& name, const std::string& path,
                             const struct stat& copied, const RemovalObserver& observer,
                             const std::string& setAsideKey);

// Adds to leftBehind what stayed at path (name in folder) after removal: the
// entry itself when it was kept, the private name it was stranded under, and
// whatever took its name meanwhile.
void noteWhatStayed(int folder, const std::string& name, const std::string& path,
                    const StepRemoval& removal, std::vector<std::string>& leftBehind);

// Removes the copied entries of the folder entry below folder that are as
// copied, each folder once it is empty, deepest first, and adds to leftBehind
// every path that stayed: what changed, what is new, what took a copied name
// meanwhile, and a folder that is no longer the one copied, whose contents
// are not looked at. A file linked more than once in the tree is judged at
// each name against the change time the removal of its previous name gave it,
// so that a rewrite between two of them keeps the names left. What is in the
// folders that stayed is listed once all the rest is removed, so that what
// arrives in one meanwhile is listed too. leftBehind may list a path twice.
// Each entry is set aside under a private name with setAsideKey.
void removeCopiedSource(int folder, const CopiedEntry& entry, const std::string& path,
                        std::vector<std::string>& leftBehind, const RemovalObserver& observer,
                        const std::string& setAsideKey);

// Finishes what a move between file systems, stopped during its removal once
// its copy had taken its name at copy, left of its source. The entries it had
// set aside under private names with setAsideKey go where that is safe:
// an empty folder, and the source's own entry (identity item) while it has
// the kind, size and modification time of its copy; the source's own entry
// that differs goes back to its name when that is free. Returns what stays,
// for the record: the source while the item is still at its place, and every
// entry set aside that could not go.
std::vector<std::string> finishCutRemoval(const std::string& source,
                                          const std::optional<FileIdentity>& item,
                                          const std::string& copy, const std::string& setAsideKey);

}  // namespace tandor
