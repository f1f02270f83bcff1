#include "TandorCore/NoReplaceRename.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

int systemRenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) {
    return ::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE);
}

int systemLink(int fromFolder, const char* from, int toFolder, const char* to) {
    return ::linkat(fromFolder, from, toFolder, to, 0);
}

// The calls in use and the disks known to refuse the flag, for every thread.
struct SharedState {
    std::mutex mutex;
    RenameCalls calls = RenameCalls::system();
    std::set<dev_t> refusingDisks;
};

SharedState& shared() {
    static SharedState state;
    return state;
}

struct Way {
    RenameCalls calls;
    bool isFlagRefused;
};

Way wayOn(dev_t disk) {
    SharedState& state = shared();
    const std::lock_guard lock(state.mutex);
    return {state.calls, state.refusingDisks.contains(disk)};
}

void rememberRefusal(dev_t disk) {
    SharedState& state = shared();
    const std::lock_guard lock(state.mutex);
    state.refusingDisks.insert(disk);
}

void useCalls(const RenameCalls& calls) {
    SharedState& state = shared();
    const std::lock_guard lock(state.mutex);
    state.calls = calls;
    state.refusingDisks.clear();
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

constexpr std::string_view setAsidePrefix = ".tandor-removing-";
constexpr std::size_t setAsideDigits = 32;

// A fresh name no one else uses, in the folder of path.
std::optional<std::string> privateNameBeside(const std::string& path) {
    unsigned char bytes[setAsideDigits / 2];
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t count = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (count < 0 && errno != EINTR) {
            return std::nullopt;
        }
        filled += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string name(setAsidePrefix);
    for (const unsigned char byte : bytes) {
        name += hex[byte >> 4];
        name += hex[byte & 0x0F];
    }
    return paths::join(paths::deletingLastComponent(path), name);
}

// Takes the name from off the entry, now linked at to as well. The name is
// set aside in one step, so that a save renaming a new version to from lands
// either before, and goes back, or after, and stays: an unlink of from could
// remove such a save. The entry set aside is compared with the one seen at
// from before the link, as a rename keeps the identity even where a disk
// numbers each name of a file apart.
int dropSourceName(int fromFolder, const std::string& from, const struct stat& moved, int toFolder,
                   const std::string& to) {
    const auto aside = privateNameBeside(from);
    if (!aside || ::renameat(fromFolder, from.c_str(), fromFolder, aside->c_str()) != 0) {
        if (errno == ENOENT) {
            // Gone from there meanwhile: the entry is at to all the same.
            return 0;
        }
        // The entry stays at from: its new name goes again, unless something
        // else took that name meanwhile.
        const int error = errno;
        struct stat linked {};
        if (::fstatat(toFolder, to.c_str(), &linked, AT_SYMLINK_NOFOLLOW) == 0 &&
            isSameEntry(linked, moved)) {
            ::unlinkat(toFolder, to.c_str(), 0);
        }
        errno = error;
        return -1;
    }
    struct stat setAside {};
    if (::fstatat(fromFolder, aside->c_str(), &setAside, AT_SYMLINK_NOFOLLOW) == 0 &&
        !isSameEntry(setAside, moved)) {
        renameWithoutReplacing(fromFolder, *aside, fromFolder, from);
        return 0;
    }
    ::unlinkat(fromFolder, aside->c_str(), 0);
    return 0;
}

int renameOntoFreeName(int fromFolder, const std::string& from, int toFolder,
                       const std::string& to) {
    if (isFree(toFolder, to) != 0) {
        return -1;
    }
    if (::renameat(fromFolder, from.c_str(), toFolder, to.c_str()) == 0) {
        return 0;
    }
    // What took the name in between: a file, a folder with something in it.
    const int error = errno;
    const bool isTaken = error == ENOTEMPTY || error == ENOTDIR || error == EISDIR;
    errno = isTaken && isFree(toFolder, to) != 0 ? EEXIST : error;
    return -1;
}

int renameWithoutFlag(const RenameCalls& calls, int fromFolder, const std::string& from,
                      const struct stat& entry, int toFolder, const std::string& to) {
    if (!S_ISDIR(entry.st_mode)) {
        if (calls.link(fromFolder, from.c_str(), toFolder, to.c_str()) == 0) {
            return dropSourceName(fromFolder, from, entry, toFolder, to);
        }
        if (!refusesLink(errno)) {
            return -1;
        }
    }
    return renameOntoFreeName(fromFolder, from, toFolder, to);
}

}  // namespace

RenameCalls RenameCalls::system() {
    return {systemRenameNoReplace, systemLink};
}

int renameWithoutReplacing(int fromFolder, const std::string& from, int toFolder,
                           const std::string& to) {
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
    const int result = renameWithoutFlag(way.calls, fromFolder, from, entry, toFolder, to);
    const int error = errno;
    // EINVAL also answers a folder moved into itself, which no way gets past:
    // the disk refused the flag when the way without it answered otherwise.
    if (!way.isFlagRefused && (result == 0 || error != EINVAL)) {
        rememberRefusal(entry.st_dev);
    }
    errno = error;
    return result;
}

bool isSetAsideName(const std::string& name) {
    const std::string_view digits = std::string_view(name).substr(
        name.starts_with(setAsidePrefix) ? setAsidePrefix.size() : name.size());
    return digits.size() == setAsideDigits &&
           std::all_of(digits.begin(), digits.end(), [](char digit) {
               return (digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F');
           });
}

RenameCallsOverride::RenameCallsOverride(RenameCalls calls) {
    useCalls(calls);
}

RenameCallsOverride::~RenameCallsOverride() {
    useCalls(RenameCalls::system());
}

}  // namespace tandor
