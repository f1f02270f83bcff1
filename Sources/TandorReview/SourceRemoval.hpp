#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "TandorReview/CopiedEntry.hpp"
#include "TandorReview/OneStepRemoval.hpp"

namespace tandor {

// The second half of a move between file systems: removing from the source
// what was copied, and only that, and telling what stayed.

// Same entry, size, modification and change time: nothing has been written to
// it since it was read for its copy, not even a rewrite that set the old
// modification time back. A file linked more than once is judged without its
// change time, which removing its other names changes.
bool isAsCopied(const struct stat& copied, const struct stat& now);

// Called with the path of each source entry found as copied, right before it
// is set aside to be removed: the moment a save could land on it.
using RemovalObserver = std::function<void(const std::string& path)>;

// Removes name in folder in one step while it is the source entry as copied.
StepRemoval removeIfAsCopied(int folder, const std::string& name, const std::string& path,
                             const struct stat& copied, const RemovalObserver& observer);

// Adds to leftBehind what stayed at path (name in folder) after removal: the
// entry itself when it was kept, the private name it was stranded under, and
// whatever took its name meanwhile.
void noteWhatStayed(int folder, const std::string& name, const std::string& path,
                    const StepRemoval& removal, std::vector<std::string>& leftBehind);

// Removes the copied entries of the folder entry below folder that are as
// copied, each folder once it is empty, deepest first, and adds to leftBehind
// every path that stayed: what changed, what is new, what took a copied name
// meanwhile, and a folder that is no longer the one copied, whose contents
// are not looked at. leftBehind may list a path twice.
void removeCopiedSource(int folder, const CopiedEntry& entry, const std::string& path,
                        std::vector<std::string>& leftBehind, const RemovalObserver& observer);

}  // namespace tandor
