#include "TandorCore/NoReplaceRename.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/HeldFile.hpp"
#include "TandorCore/HeldFiles.hpp"
#include "TandorCore/KeptAsideNames.hpp"
#include "TandorCore/OneStepRemoval.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

int systemRenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) {
    return ::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE);
}

int systemLink(int fromFolder, const char* from, int toFolder, const char* to) {
    return ::linkat(fromFolder, from, toFolder, to, 0);
}

// The calls in use and what each disk is known to refuse, for every thread.
struct SharedState {
    std::mutex mutex;
    RenameCalls calls = RenameCalls::system();
    std::set<dev_t> flagRefusingDisks;
    std::set<dev_t> linkRefusingDisks;
};

SharedState& shared() {
    static SharedState state;
    return state;
}

struct Way {
    RenameCalls calls;
    bool isFlagRefused;
    bool isLinkRefused;
};

Way wayOn(dev_t disk) {
    SharedState& state = shared();
    const std::lock_guard lock(state.mutex);
    return {state.calls, state.flagRefusingDisks.contains(disk),
            state.linkRefusingDisks.contains(disk)};
}

void remember(std::set<dev_t> SharedState::*refusing, dev_t disk) {
    SharedState& state = shared();
    const std::lock_guard lock(state.mutex);
    (state.*refusing).insert(disk);
}

void useCalls(const RenameCalls& calls) {
    SharedState& state = shared();
    const std::lock_guard lock(state.mutex);
    state.calls = calls;
    state.flagRefusingDisks.clear();
    state.linkRefusingDisks.clear();
}

// ENOTSUP is EOPNOTSUPP on Linux.
bool refusesFlag(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

// EPERM is what most disks without hard links answer; EMLINK, a file with as
// many names as its disk allows.
bool refusesLink(int error) {
    return error == EPERM || error == ENOTSUP || error == ENOSYS || error == EMLINK;
}

bool isSameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// 0 when nothing is at name, else -1 with errno EEXIST, or why it cannot be told.
int isFree(int folder, const std::string& name) {
    struct stat there {};
    if (::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return errno == ENOENT ? 0 : -1;
}

// The move has happened; what it set aside stays hidden, so say where.
int tellKept(const std::string& aside, int error) {
    if (!KeptAsideNames::keep(aside)) {
        std::fprintf(stderr, "tandor: %s holds the old name of a moved file and was kept: %s\n",
                     aside.c_str(), std::strerror(error));
    }
    return 0;
}

// Takes the name from off the entry, now linked at to as well. The name is
// set aside in one step, so that a save renaming a new version to from lands
// either before, and goes back, or after, and stays: an unlink of from could
// remove such a save. The entry set aside is compared with the one seen at
// from before the link, as a rename keeps the identity even where a disk
// numbers each name of a file apart; a write since changes nothing, as it went
// to the file at to as well. What can be neither removed nor told from a save
// stays aside, since putting it back would leave the moved file at both names.
int dropSourceName(const RenameCalls& calls, int fromFolder, const std::string& from,
                   const struct stat& moved, int toFolder, const std::string& to) {
    const StepRemoval removal = removeSetAside(
        fromFolder, from, moved, {Sameness::entry, WhenItStays::keepAside, std::string(), calls});
    if (removal.result == StepRemoval::Result::stranded) {
        return tellKept(removal.strandedName, removal.error);
    }
    if (removal.result != StepRemoval::Result::kept || removal.error == 0) {
        // Removed, gone from there meanwhile, or a save put back at from: the
        // entry is at to all the same.
        return 0;
    }
    // The entry stays at from: its new name goes again, unless something
    // else took that name meanwhile.
    struct stat linked {};
    if (::fstatat(toFolder, to.c_str(), &linked, AT_SYMLINK_NOFOLLOW) == 0 &&
        isSameEntry(linked, moved)) {
        calls.unlink(toFolder, to.c_str(), 0);
    }
    errno = removal.error;
    return -1;
}

int renameOntoFreeName(const RenameCalls& calls, int fromFolder, const std::string& from,
                       int toFolder, const std::string& to) {
    if (isFree(toFolder, to) != 0) {
        return -1;
    }
    if (calls.rename(fromFolder, from.c_str(), toFolder, to.c_str()) == 0) {
        return 0;
    }
    // What took the name in between: a folder.
    const int error = errno;
    const bool isTaken = error == ENOTEMPTY || error == ENOTDIR || error == EISDIR;
    errno = isTaken && isFree(toFolder, to) != 0 ? EEXIST : error;
    return -1;
}

// The folder at from takes to by an empty folder made there first: mkdir
// refuses a taken name, and a rename onto a folder refuses one that anything
// was meanwhile put into.
int renameOntoEmptyFolder(const RenameCalls& calls, int fromFolder, const std::string& from,
                          int toFolder, const std::string& to, Reservation* reservation) {
    if (reservation != nullptr && reservation->beforeMaking) {
        reservation->beforeMaking();
    }
    if (::mkdirat(toFolder, to.c_str(), 0700) != 0) {
        return -1;
    }
    struct stat reserved {};
    const bool isSeen = ::fstatat(toFolder, to.c_str(), &reserved, AT_SYMLINK_NOFOLLOW) == 0;
    if (calls.rename(fromFolder, from.c_str(), toFolder, to.c_str()) == 0) {
        return 0;
    }
    // What took the name in between: a folder with something in it, or a file
    // in place of the empty folder.
    int error = errno;
    if (error == ENOTEMPTY || error == EEXIST || error == ENOTDIR) {
        error = EEXIST;
    }
    struct stat there {};
    if (isSeen && ::fstatat(toFolder, to.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        isSameEntry(there, reserved)) {
        ::unlinkat(toFolder, to.c_str(), AT_REMOVEDIR);
    }
    errno = error;
    return -1;
}

// Waits for a rename or creation in toFolder that is under way, which a FUSE
// disk's daemon may not have answered yet while its folder still shows the
// name as before: renaming a name onto itself changes nothing, yet waits for
// the folder's lock that such a change holds. A look at to after it sees what
// that change left there.
void awaitChangesUnderWay(int toFolder, const std::string& to) {
    ::renameat(toFolder, to.c_str(), toFolder, to.c_str());
}

// Tells where what another program wrote into the held file was kept.
void tellWhereKept(const HeldFile& file, Reservation* reservation) {
    const auto kept = file.keptAt();
    if (!kept) {
        return;
    }
    if (reservation != nullptr) {
        (file.isKeptWhole() ? reservation->keptFromOthers : reservation->keptInPart)
            .push_back(*kept);
    } else {
        std::fprintf(stderr, "tandor: what another program wrote was kept%s at %s\n",
                     file.isKeptWhole() ? "" : " in part", kept->c_str());
    }
}

// Anything but a folder takes to by an empty file made there exclusively and
// held open, then renamed onto: the rename replaces only that file, and what
// another program wrote into it shows through the descriptor held. Written
// before the rename, the file is that program's and the name is refused;
// written in the moment between that look and the rename, or after it while
// the file is still held (see HeldFiles), its bytes are kept beside.
int renameOntoHeldFile(const RenameCalls& calls, int fromFolder, const std::string& from,
                       int toFolder, const std::string& to, Reservation* reservation) {
    if (reservation != nullptr && reservation->beforeMaking) {
        reservation->beforeMaking();
    }
    auto held =
        HeldFile::make(toFolder, to, reservation != nullptr ? reservation->toFolderPath : "");
    if (!held) {
        return -1;
    }
    const auto letGo = [&](int error) {
        struct stat there {};
        if (::fstatat(toFolder, to.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            isSameEntry(there, held->made()) && !held->isWrittenSince(held->made())) {
            calls.unlink(toFolder, to.c_str(), 0);
        }
        errno = error;
        return -1;
    };
    // The last look comes right before the rename, after the changes the
    // folder had under way, so that what another program renames there goes
    // unseen only if it starts in that moment.
    if (held->isWrittenSince(held->made())) {
        return letGo(EEXIST);
    }
    awaitChangesUnderWay(toFolder, to);
    struct stat there {};
    if (::fstatat(toFolder, to.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        !isSameEntry(there, held->made())) {
        return letGo(EEXIST);
    }
    if (calls.rename(fromFolder, from.c_str(), toFolder, to.c_str()) != 0) {
        return letGo(errno);
    }
    held->keepWhatArrived();
    if (!HeldFiles::hold(*held)) {
        tellWhereKept(*held, reservation);
    }
    return 0;
}

int renameWithoutFlag(const Way& way, int fromFolder, const std::string& from,
                      const struct stat& entry, int toFolder, const std::string& to,
                      WithoutOneStep withoutOneStep, Reservation* reservation) {
    const bool isReserving = withoutOneStep == WithoutOneStep::renameOntoReservation;
    if (S_ISDIR(entry.st_mode)) {
        return isReserving
                   ? renameOntoEmptyFolder(way.calls, fromFolder, from, toFolder, to, reservation)
                   : renameOntoFreeName(way.calls, fromFolder, from, toFolder, to);
    }
    if (!way.isLinkRefused) {
        if (way.calls.link(fromFolder, from.c_str(), toFolder, to.c_str()) == 0) {
            return dropSourceName(way.calls, fromFolder, from, entry, toFolder, to);
        }
        if (!refusesLink(errno)) {
            return -1;
        }
        remember(&SharedState::linkRefusingDisks, entry.st_dev);
    }
    return isReserving ? renameOntoHeldFile(way.calls, fromFolder, from, toFolder, to, reservation)
                       : renameOntoFreeName(way.calls, fromFolder, from, toFolder, to);
}

}  // namespace

RenameCalls RenameCalls::system() {
    return {systemRenameNoReplace, systemLink};
}

int renameWithoutReplacing(int fromFolder, const std::string& from, int toFolder,
                           const std::string& to, WithoutOneStep withoutOneStep,
                           Reservation* reservation) {
    struct stat entry {};
    if (::fstatat(fromFolder, from.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        return -1;
    }
    const Way way = wayOn(entry.st_dev);
    if (!way.isFlagRefused) {
        if (way.calls.renameNoReplace(fromFolder, from.c_str(), toFolder, to.c_str()) == 0) {
            return 0;
        }
        if (!refusesFlag(errno)) {
            return -1;
        }
    }
    const int result =
        renameWithoutFlag(way, fromFolder, from, entry, toFolder, to, withoutOneStep, reservation);
    const int error = errno;
    // EINVAL also answers a folder moved into itself, which no way gets past:
    // the disk refused the flag when the way without it answered otherwise.
    if (!way.isFlagRefused && (result == 0 || error != EINVAL)) {
        remember(&SharedState::flagRefusingDisks, entry.st_dev);
    }
    errno = error;
    return result;
}

RenameCallsOverride::RenameCallsOverride(RenameCalls calls) {
    useCalls(calls);
}

RenameCallsOverride::~RenameCallsOverride() {
    useCalls(RenameCalls::system());
}

}  // namespace tandor
