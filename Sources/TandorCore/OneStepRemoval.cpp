/*
 * Removes an entry only after it has been renamed to a fresh private name beside it and found, at
 * that name, to still be the entry judged earlier, so a save landing at the name meanwhile is
 * never the one removed. removeInOneStep reads the entry with fstatat, lets its caller accept it,
 * then hands the stat to removeSetAside. removeSetAside renames, reads the renamed entry again,
 * compares it through isStill, and then unlinks it or sends it to putBack. The order matters: the
 * entry is judged only under its private name, which no save can reach. putBack and keepOrPutBack
 * turn a failure into a kept or stranded result.
 */
#include "TandorCore/OneStepRemoval.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "TandorCore/Paths.hpp"
#include "TandorCore/SetAsideName.hpp"

namespace tandor {
namespace {

bool isStill(const struct stat& judged, const struct stat& setAside, Sameness sameness) {
    const bool isSameEntry = judged.st_dev == setAside.st_dev && judged.st_ino == setAside.st_ino;
    if (sameness == Sameness::entry) {
        return isSameEntry;
    }
    // With unwrittenEntry a write in place since the judging, which changes size or the nanosecond
    // modification time, makes the entry count as another one.
    return isSameEntry && judged.st_size == setAside.st_size &&
           judged.st_mtim.tv_sec == setAside.st_mtim.tv_sec &&
           judged.st_mtim.tv_nsec == setAside.st_mtim.tv_nsec;
}

StepRemoval putBack(int folder, const std::string& privateName, const std::string& name,
                    int error) {
    if (renameWithoutReplacing(folder, privateName, folder, name) != 0) {
        // The first failure's error wins; after a plain mismatch, where error is 0, the failed
        // rename's errno is reported instead.
        return {StepRemoval::Result::stranded, error != 0 ? error : errno, privateName};
    }
    return {StepRemoval::Result::kept, error, {}};
}

// The entry set aside is the one judged, yet it cannot go or cannot be told.
StepRemoval keepOrPutBack(int folder, const std::string& privateName, const std::string& name,
                          int error, WhenItStays whenItStays) {
    if (whenItStays == WhenItStays::keepAside) {
        return {StepRemoval::Result::stranded, error, privateName};
    }
    return putBack(folder, privateName, name, error);
}

}  // namespace

StepRemoval removeSetAside(int folder, const std::string& name, const struct stat& judged,
                           const SetAside& how) {
    // When no private name can be made, nothing has moved yet, so the entry is reported kept.
    const auto fresh = setAsideName(how.key);
    if (!fresh) {
        return {StepRemoval::Result::kept, errno, {}};
    }
    // The private name sits in the folder of name's last component, so the rename never crosses
    // folders.
    const std::string setAside = paths::join(paths::deletingLastComponent(name), *fresh);
    // A plain rename, in one step: the private name is fresh, and a link-then-unlink
    // of name could remove a save that lands at name in between.
    if (how.calls.rename(folder, name.c_str(), folder, setAside.c_str()) != 0) {
        // ENOENT means nothing was at name, which gives the default result, absent.
        return errno == ENOENT ? StepRemoval{} : StepRemoval{StepRemoval::Result::kept, errno, {}};
    }
    struct stat renamed {};
    if (::fstatat(folder, setAside.c_str(), &renamed, AT_SYMLINK_NOFOLLOW) != 0) {
        // What cannot be looked at cannot be told from a save.
        return errno == ENOENT ? StepRemoval{}
                               : keepOrPutBack(folder, setAside, name, errno, how.whenItStays);
    }
    // A save that landed before the rename is what was set aside; it fails this test and goes back
    // with error 0.
    if (!isStill(judged, renamed, how.sameness)) {
        return putBack(folder, setAside, name, 0);
    }
    // AT_REMOVEDIR removes only an empty folder; a full one fails here and goes to keepOrPutBack.
    const int flags = S_ISDIR(renamed.st_mode) ? AT_REMOVEDIR : 0;
    // ENOENT means the private entry is already gone, which counts as removed.
    if (how.calls.unlink(folder, setAside.c_str(), flags) != 0 && errno != ENOENT) {
        return keepOrPutBack(folder, setAside, name, errno, how.whenItStays);
    }
    return {StepRemoval::Result::removed, 0, {}};
}

StepRemoval removeInOneStep(int folder, const std::string& name,
                            const std::function<bool(const struct stat&)>& isTheOne,
                            const std::function<void()>& afterJudging, const std::string& key) {
    struct stat judged {};
    if (::fstatat(folder, name.c_str(), &judged, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? StepRemoval{} : StepRemoval{StepRemoval::Result::kept, errno, {}};
    }
    if (!isTheOne(judged)) {
        return {StepRemoval::Result::kept, 0, {}};
    }
    // Called after judging and before the rename, so it runs only for an accepted entry.
    if (afterJudging) {
        afterJudging();
    }
    return removeSetAside(folder, name, judged,
                          {Sameness::unwrittenEntry, WhenItStays::putBack, key});
}

}  // namespace tandor
