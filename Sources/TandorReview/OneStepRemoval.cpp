/*
 * Removes a directory entry only while it is still the entry a caller's predicate accepted.
 * removeInOneStep stats the name, asks isTheOne, and renames the entry to a fresh private name. It
 * then stats the entry under that name and unlinks it only when device, inode, size and
 * modification time all match. Otherwise it renames the entry back without replacing anything, and
 * reports stranded when the name was taken in between.
 */
#include "TandorReview/OneStepRemoval.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "TandorCore/NoReplaceRename.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {
namespace {

// The entry renamed is the one judged at its name, unwritten since.
bool isUnchanged(const struct stat& judged, const struct stat& renamed) {
    // Nanoseconds are compared too, so a rewrite within the same second that keeps the same size
    // still counts as changed.
    return judged.st_dev == renamed.st_dev && judged.st_ino == renamed.st_ino &&
           judged.st_size == renamed.st_size && judged.st_mtim.tv_sec == renamed.st_mtim.tv_sec &&
           judged.st_mtim.tv_nsec == renamed.st_mtim.tv_nsec;
}

StepRemoval putBack(int folder, const std::string& privateName, const std::string& name,
                    int error) {
    if (renameWithoutReplacing(folder, privateName, folder, name) != 0) {
        // The original error is passed on; the entry stays in the same folder under its private
        // name.
        return {StepRemoval::Result::stranded, error, privateName};
    }
    return {StepRemoval::Result::kept, error, {}};
}

}  // namespace

StepRemoval removeInOneStep(int folder, const std::string& name,
                            const std::function<bool(const struct stat&)>& isTheOne,
                            const std::function<void()>& afterJudging,
                            const std::string& privatePrefix) {
    struct stat judged {};
    if (::fstatat(folder, name.c_str(), &judged, AT_SYMLINK_NOFOLLOW) != 0) {
        // Nothing at the name gives the absent result, which is the default StepRemoval.
        return errno == ENOENT ? StepRemoval{} : StepRemoval{StepRemoval::Result::kept, errno, {}};
    }
    if (!isTheOne(judged)) {
        // An error of 0 tells the caller the entry was refused, not that something failed.
        return {StepRemoval::Result::kept, 0, {}};
    }
    if (afterJudging) {
        afterJudging();
    }
    const std::string setAside = privatePrefix + UUID::random().string();
    // A plain rename, in one step: the private name is fresh, and a link-then-unlink
    // of name could remove a save that lands at name in between.
    if (::renameat(folder, name.c_str(), folder, setAside.c_str()) != 0) {
        // ENOENT here means the entry went away between judging and renaming, so nothing is left
        // to remove.
        return errno == ENOENT ? StepRemoval{} : StepRemoval{StepRemoval::Result::kept, errno, {}};
    }
    struct stat renamed {};
    if (::fstatat(folder, setAside.c_str(), &renamed, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? StepRemoval{} : putBack(folder, setAside, name, errno);
    }
    if (!isUnchanged(judged, renamed)) {
        return putBack(folder, setAside, name, 0);
    }
    // A folder needs AT_REMOVEDIR, which fails when the folder is not empty; the folder then goes
    // back to its name with that error.
    const int flags = S_ISDIR(renamed.st_mode) ? AT_REMOVEDIR : 0;
    // An entry already gone from the private name counts as removed.
    if (::unlinkat(folder, setAside.c_str(), flags) != 0 && errno != ENOENT) {
        return putBack(folder, setAside, name, errno);
    }
    return {StepRemoval::Result::removed, 0, {}};
}

}  // namespace tandor
