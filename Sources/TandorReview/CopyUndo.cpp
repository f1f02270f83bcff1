/*
 * Removes what a copy between file systems left behind, touching only entries still shown to be
 * the copy's own. undoCopy walks a CopiedEntry tree from its last-copied entry back, removing each
 * entry only while its device and inode are still those recorded when it was made. The kill and
 * cut-short paths take out a leftover by its announced identity, or by ownership and emptiness
 * when none was announced. They then compare what remains with the source, removing it only when
 * it could be a partial copy. Anything still there afterwards is kept, reported on standard error,
 * and returned as a path.
 */
#include "TandorReview/CopyUndo.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/OneStepRemoval.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/WalkedFolders.hpp"

namespace tandor {
namespace {

// Empties an open folder of the private copy, deepest first.
void emptyPrivateFolder(int folder) {
    // A folder that cannot be listed counts as empty, and a name that vanished before fstatat is
    // skipped.
    for (const auto& name : folderNames(folder).value_or(std::vector<std::string>{})) {
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        // The folder is reopened and compared with the earlier fstatat, so an entry swapped in
        // between is left alone and not descended into.
        if (S_ISDIR(info.st_mode)) {
            const FileDescriptor opened(::openat(folder, name.c_str(), walkedFolderFlags));
            struct stat now {};
            if (opened.get() < 0 || ::fstat(opened.get(), &now) != 0 || !isSameEntry(now, info)) {
                continue;
            }
            // Children go first because AT_REMOVEDIR only removes an empty folder; whatever cannot
            // be removed keeps its parent in place.
            emptyPrivateFolder(opened.get());
            ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
}

// The first bytes of the file at source in its folder are those of the file
// at copy in its folder, however many copy holds.
bool isStartOf(int copyFolder, const std::string& copy, int sourceFolder,
               const std::string& source) {
    const FileDescriptor in(
        ::openat(copyFolder, copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    const FileDescriptor original(
        ::openat(sourceFolder, source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0 || original.get() < 0) {
        return false;
    }
    // Both files are read in 64 KiB chunks at the same offsets. For example, a copy of 100,000
    // bytes reads 65,536 bytes, then 34,464, then 0, and is a start of the source if both chunks
    // matched. A read error makes the result false.
    std::vector<char> copied(1 << 16);
    std::vector<char> expected(copied.size());
    for (off_t at = 0;;) {
        const ssize_t count = ::pread(in.get(), copied.data(), copied.size(), at);
        if (count <= 0) {
            return count == 0;
        }
        const auto size = static_cast<std::size_t>(count);
        // The source must give exactly as many bytes at that offset, so a source shorter than the
        // copy fails here.
        if (::pread(original.get(), expected.data(), size, at) != count ||
            !std::equal(copied.begin(), copied.begin() + count, expected.begin())) {
            return false;
        }
        at += count;
    }
}

bool isSameLink(int copyFolder, const std::string& copy, int sourceFolder,
                const std::string& source) {
    // readlinkat does not terminate its result, so the two targets must have equal lengths and
    // equal bytes.
    std::vector<char> copied(4096);
    std::vector<char> expected(copied.size());
    const ssize_t length = ::readlinkat(copyFolder, copy.c_str(), copied.data(), copied.size());
    return length >= 0 &&
           ::readlinkat(sourceFolder, source.c_str(), expected.data(), expected.size()) == length &&
           std::equal(copied.begin(), copied.begin() + length, expected.begin());
}

}  // namespace

// An entry whose creation was never recorded is left alone. A folder that is no longer the made
// one is not entered or removed, and neither is anything inside it.
void undoCopy(int folder, const std::string& name, const CopiedEntry& entry) {
    if (!entry.isMade) {
        return;
    }
    const auto isMade = [&](const struct stat& now) { return isSameEntry(now, entry.made); };
    if (S_ISDIR(entry.made.st_mode)) {
        const FileDescriptor opened(::openat(folder, name.c_str(), walkedFolderFlags));
        struct stat now {};
        if (opened.get() < 0 || ::fstat(opened.get(), &now) != 0 || !isMade(now)) {
            return;
        }
        // Children are undone in the reverse of their copy order, the last copied first.
        for (auto child = entry.entries.rbegin(); child != entry.entries.rend(); ++child) {
            undoCopy(opened.get(), child->name, *child);
        }
    }
    removeInOneStep(folder, name, isMade);
}

// With no identity announced, only an entry owned by the effective user that is a folder or an
// empty regular file may go, so another file at the name with any content survives.
void removeUnannouncedCopy(const std::string& folder, const std::string& name) {
    const FileDescriptor parent(::open(folder.c_str(), walkedFolderFlags));
    if (parent.get() < 0) {
        return;
    }
    removeInOneStep(parent.get(), name, [](const struct stat& there) {
        // A folder is removed only when it is empty.
        return there.st_uid == ::geteuid() &&
               (S_ISDIR(there.st_mode) || (S_ISREG(there.st_mode) && there.st_size == 0));
    });
}

// The announced top is matched using its disk's volume and inode numbering. Inside a matching
// folder everything is emptied without per-entry checks, then the top itself is removed only if it
// still matches.
void removeUnfinishedCopy(const std::string& folder, const std::string& name,
                          const FileIdentity& top) {
    const FileDescriptor parent(::open(folder.c_str(), walkedFolderFlags));
    if (parent.get() < 0) {
        return;
    }
    const InodeNumbering numbering = InodeNumbering::ofDiskOf(parent.get());
    const auto volume = VolumeIdentity::ofDiskOf(parent.get());
    const auto isTop = [&](const struct stat& now) {
        return top.matches(FileIdentity::of(now, volume), numbering);
    };
    const FileDescriptor opened(::openat(parent.get(), name.c_str(), walkedFolderFlags));
    struct stat now {};
    if (opened.get() >= 0 && ::fstat(opened.get(), &now) == 0 && isTop(now)) {
        emptyPrivateFolder(opened.get());
    }
    removeInOneStep(parent.get(), name, isTop);
}

// The first pass removes by identity or ownership. If an entry remains and its content is part of
// the source, it is removed again by its current identity. Returns the path only when something
// still remains, or nothing when the folder cannot be opened.
std::optional<std::string> removeCopyLeftByAKill(const std::string& folder, const std::string& name,
                                                 const std::optional<FileIdentity>& announced,
                                                 const std::string& source) {
    if (announced) {
        removeUnfinishedCopy(folder, name, *announced);
    } else {
        removeUnannouncedCopy(folder, name);
    }
    const std::string path = paths::join(folder, name);
    const FileDescriptor copyFolder(::open(folder.c_str(), walkedFolderFlags));
    const FileDescriptor sourceFolder(
        ::open(paths::deletingLastComponent(source).c_str(), walkedFolderFlags));
    if (copyFolder.get() < 0 || !isEntryThere(copyFolder.get(), name)) {
        return std::nullopt;
    }
    const auto there = FileIdentity::of(path);
    if (sourceFolder.get() >= 0 && there &&
        isPartOfCopy(copyFolder.get(), name, sourceFolder.get(), paths::lastComponent(source))) {
        removeUnfinishedCopy(folder, name, *there);
    }
    if (!isEntryThere(copyFolder.get(), name)) {
        return std::nullopt;
    }
    tellKept(path);
    return path;
}

// Types must match. A regular file must be no larger than the source and equal to its start, and a
// link must have the same target. Every entry of a copied folder must be part of the same-named
// source entry, so an empty folder passes. Any other type fails.
bool isPartOfCopy(int copyFolder, const std::string& copy, int sourceFolder,
                  const std::string& source) {
    struct stat made {};
    struct stat original {};
    if (::fstatat(copyFolder, copy.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::fstatat(sourceFolder, source.c_str(), &original, AT_SYMLINK_NOFOLLOW) != 0 ||
        (made.st_mode & S_IFMT) != (original.st_mode & S_IFMT)) {
        return false;
    }
    if (S_ISREG(made.st_mode)) {
        return made.st_size <= original.st_size &&
               isStartOf(copyFolder, copy, sourceFolder, source);
    }
    if (S_ISLNK(made.st_mode)) {
        return isSameLink(copyFolder, copy, sourceFolder, source);
    }
    if (!S_ISDIR(made.st_mode)) {
        return false;
    }
    const FileDescriptor madeFolder(::openat(copyFolder, copy.c_str(), walkedFolderFlags));
    const FileDescriptor originalFolder(::openat(sourceFolder, source.c_str(), walkedFolderFlags));
    const auto names = folderNames(madeFolder.get());
    if (madeFolder.get() < 0 || originalFolder.get() < 0 || !names) {
        return false;
    }
    return std::all_of(names->begin(), names->end(), [&](const std::string& each) {
        return isPartOfCopy(madeFolder.get(), each, originalFolder.get(), each);
    });
}

// Returns the path only when the copy's own item is still there after the removal.
std::optional<std::string> removeCopyCutShortAt(const std::string& path, const FileIdentity& copy) {
    removeUnfinishedCopy(paths::deletingLastComponent(path), paths::lastComponent(path), copy);
    if (!copy.isAt(path)) {
        return std::nullopt;
    }
    tellKept(path);
    return path;
}

// On a disk that keeps numbers, nothing is touched and nothing is returned. Otherwise the path
// goes through the kill handling, with the identity if one is given.
std::optional<std::string> removeCopyRenumberedAt(const std::string& path,
                                                  const std::optional<FileIdentity>& copy,
                                                  const std::string& source) {
    if (InodeNumbering::ofDiskAt(path).keepsNumbers()) {
        return std::nullopt;
    }
    return removeCopyLeftByAKill(paths::deletingLastComponent(path), paths::lastComponent(path),
                                 copy, source);
}

// Writes one line to standard error and does nothing else.
void tellKept(const std::string& path) {
    std::fprintf(stderr, "tandor: %s was left by a move that was cut short; it was kept\n",
                 path.c_str());
}

}  // namespace tandor
