#include "TandorCore/NoReplaceRename.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "TandorCore/FileDescriptor.hpp"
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

// Whether anything was written into the held file since seen was taken of it:
// a write changes its size or moves its modification time. A write still on
// its way through a FUSE disk's daemon holds the file's lock, which the seek
// to its end waits for, so that it is counted rather than missed.
bool isWrittenSince(int held, const struct stat& seen) {
    struct stat now {};
    return ::lseek(held, 0, SEEK_END) < 0 || ::fstat(held, &now) != 0 ||
           now.st_size != seen.st_size || now.st_mtim.tv_sec != seen.st_mtim.tv_sec ||
           now.st_mtim.tv_nsec != seen.st_mtim.tv_nsec;
}

// Waits for a rename or creation in toFolder that is under way, which a FUSE
// disk's daemon may not have answered yet while its folder still shows the
// name as before: renaming a name onto itself changes nothing, yet waits for
// the folder's lock that such a change holds. A look at to after it sees what
// that change left there.
void awaitChangesUnderWay(int toFolder, const std::string& to) {
    ::renameat(toFolder, to.c_str(), toFolder, to.c_str());
}

// The name beside to with a number: "report 2.pdf", ".env 2".
std::string numberedBeside(const std::string& to, unsigned long long number) {
    const std::string name = paths::lastComponent(to);
    const std::string extension = paths::extension(name);
    std::string numbered =
        extension.empty() ? name : name.substr(0, name.size() - extension.size() - 1);
    numbered += " " + std::to_string(number);
    if (!extension.empty()) {
        numbered += "." + extension;
    }
    const std::string folder = paths::deletingLastComponent(to);
    return folder.empty() ? numbered : paths::join(folder, numbered);
}

bool copyAll(int in, int out) {
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0;;) {
        const ssize_t count = ::pread(in, buffer.data(), buffer.size(), at);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return count == 0 && ::fsync(out) == 0;
        }
        for (ssize_t written = 0; written < count;) {
            const ssize_t now = ::pwrite(out, buffer.data() + written,
                                         static_cast<std::size_t>(count - written), at + written);
            if (now < 0 && errno != EINTR) {
                return false;
            }
            written += now < 0 ? 0 : now;
        }
        at += count;
    }
}

// Copies all of in over what out held.
bool copyOver(int in, int out) {
    return ::ftruncate(out, 0) == 0 && copyAll(in, out);
}

// What another program wrote into the held file, which the rename has just
// taken from its name, goes under a free numbered name beside to, so that
// neither its bytes nor the entry renamed there are lost. Bytes still coming
// while they are copied are copied again, for as long as the program writes
// within a few copies.
void keepWhatWasWritten(int held, int toFolder, const std::string& to, Reservation* reservation) {
    for (unsigned long long number = 2;; ++number) {
        const std::string beside = numberedBeside(to, number);
        const FileDescriptor out(::openat(
            toFolder, beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (out.get() < 0 && errno == EEXIST) {
            continue;
        }
        struct stat copied {};
        bool isKept = out.get() >= 0;
        for (int copy = 0; isKept && copy < 4 && (copy == 0 || isWrittenSince(held, copied));
             ++copy) {
            isKept = ::fstat(held, &copied) == 0 && copyOver(held, out.get());
        }
        if (!isKept) {
            std::fprintf(stderr, "tandor: what another program wrote at %s could not be kept: %s\n",
                         to.c_str(), std::strerror(errno));
            return;
        }
        if (reservation != nullptr) {
            reservation->keptFromOthers.push_back(beside);
        } else {
            std::fprintf(stderr, "tandor: what another program wrote at %s was kept at %s\n",
                         to.c_str(), beside.c_str());
        }
        return;
    }
}

// Anything but a folder takes to by an empty file made there exclusively and
// held open, then renamed onto: the rename replaces only that file, and what
// another program wrote into it shows through the descriptor held. Written
// before the rename, the file is that program's and the name is refused;
// written in the moment between that look and the rename, its bytes are kept
// beside.
int renameOntoHeldFile(const RenameCalls& calls, int fromFolder, const std::string& from,
                       int toFolder, const std::string& to, Reservation* reservation) {
    if (reservation != nullptr && reservation->beforeMaking) {
        reservation->beforeMaking();
    }
    const FileDescriptor held(
        ::openat(toFolder, to.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    struct stat made {};
    if (held.get() < 0 || ::fstat(held.get(), &made) != 0) {
        return -1;
    }
    const auto letGo = [&](int error) {
        struct stat there {};
        if (::fstatat(toFolder, to.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            isSameEntry(there, made) && !isWrittenSince(held.get(), made)) {
            calls.unlink(toFolder, to.c_str(), 0);
        }
        errno = error;
        return -1;
    };
    // The last look comes right before the rename, after the changes the
    // folder had under way, so that what another program renames there goes
    // unseen only if it starts in that moment.
    if (isWrittenSince(held.get(), made)) {
        return letGo(EEXIST);
    }
    awaitChangesUnderWay(toFolder, to);
    struct stat there {};
    if (::fstatat(toFolder, to.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        !isSameEntry(there, made)) {
        return letGo(EEXIST);
    }
    if (calls.rename(fromFolder, from.c_str(), toFolder, to.c_str()) != 0) {
        return letGo(errno);
    }
    if (isWrittenSince(held.get(), made)) {
        keepWhatWasWritten(held.get(), toFolder, to, reservation);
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
