/*
 * Moves an item to another file system by copying it under a private name in the target's folder,
 * renaming that copy onto the target name without replacing anything, and then removing the
 * source. run drives the steps in order. It opens both parents, then copyItem walks the source
 * recursively and fills a CopiedEntry tree. finishFolders then sets the folders' modes and dates
 * bottom-up, the witness is told, takeName claims the name, and removeSource deletes what was
 * copied. The open parent folders and the firstCopies_ map of multiply linked files are shared by
 * every step, and any failure before the name is taken undoes the copy through the CopiedEntry
 * record.
 */
#include "TandorReview/CrossDeviceMove.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/NoReplaceRename.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/CopyUndo.hpp"
#include "TandorReview/SourceRemoval.hpp"
#include "TandorReview/UUID.hpp"
#include "TandorReview/WalkedFolders.hpp"

namespace tandor {
namespace {

// The descriptor may be invalid; callers test get() < 0 and read errno right after.
FileDescriptor openFolderAt(int folder, const std::string& name) {
    return FileDescriptor(::openat(folder, name.c_str(), walkedFolderFlags));
}

// The parent of path as the path names it: links above the moved item are the
// caller's to choose.
FolderDescriptor openParent(const std::string& path) {
    // For a bare name such as "b" there is no folder part, so the parent is taken as "." (the
    // current folder).
    std::string parent = paths::deletingLastComponent(path);
    if (parent.empty()) {
        parent = ".";
    }
    FolderDescriptor folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid()) {
        throw FileError("Cannot open", parent, errno);
    }
    return folder;
}

// Reads the entry itself, not what a link at name points to; errors carry the full path for the
// message.
struct stat statAt(int folder, const std::string& name, const std::string& path) {
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        throw FileError("Cannot read", path, errno);
    }
    return info;
}

// What the copy meets when an entry of the tree was swapped for another or for
// a link after it was listed.
FileError changedWhileCopied(const std::string& path) {
    return FileError("Moved nothing: this changed while it was being copied:", path, ESTALE);
}

// ELOOP or ENOTDIR from an open means the entry is no longer the kind that was stat'ed (a link or
// a non-folder stands there now), so it is reported as changed rather than unreadable.
FileError openFailure(const std::string& path, int error) {
    return error == ELOOP || error == ENOTDIR ? changedWhileCopied(path)
                                              : FileError("Cannot read", path, error);
}

void syncOrThrow(int fd, const std::string& path) {
    if (::fsync(fd) != 0) {
        throw FileError("Cannot sync", path, errno);
    }
}

// Only the permission bits are copied; this runs after the contents, so the copy stays 0600 while
// it is being written.
void keepModeAndTimes(int fd, const std::string& path, const struct stat& info) {
    const timespec times[2] = {info.st_atim, info.st_mtim};
    if (::fchmod(fd, info.st_mode & 07777) != 0 || ::futimens(fd, times) != 0) {
        throw FileError("Cannot set the mode and dates of", path, errno);
    }
}

// pwrite may write fewer bytes than asked or be interrupted; the loop retries EINTR and advances
// bytes, count and offset together, so each byte lands at its own offset.
void writeAt(int out, const char* bytes, std::size_t count, off_t at, const std::string& to) {
    while (count > 0) {
        const ssize_t written = ::pwrite(out, bytes, count, at);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            throw FileError("Cannot write", to, errno);
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
        at += written;
    }
}

// Copies the bytes of in from begin up to end, or up to where in ends, to the
// same offsets of out, and returns the offset where it stopped.
off_t copyRange(int in, int out, off_t begin, off_t end, std::vector<char>& buffer,
                const std::string& from, const std::string& to) {
    // Stops early when pread returns 0, so for a source that shrank, e.g. end 100 on a 60-byte
    // file, it returns 60, below end.
    off_t at = begin;
    while (at < end) {
        const auto wanted =
            static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(buffer.size()), end - at));
        const ssize_t count = ::pread(in, buffer.data(), wanted, at);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw FileError("Cannot read", from, errno);
        }
        if (count == 0) {
            break;
        }
        writeAt(out, buffer.data(), static_cast<std::size_t>(count), at, to);
        at += count;
    }
    return at;
}

// Copies only the data of in, so that its holes stay holes in out; where the
// file system cannot tell data from holes, all of it is data.
void copyContents(int in, int out, const struct stat& info, const std::string& from,
                  const std::string& to) {
    // 64 KiB per read; SEEK_DATA and SEEK_HOLE mark out each run of data starting from reached.
    std::vector<char> buffer(1 << 16);
    constexpr off_t untilTheEnd = std::numeric_limits<off_t>::max();
    off_t reached = 0;
    for (;;) {
        const off_t data = ::lseek(in, reached, SEEK_DATA);
        // ENXIO means no data lies at or after reached: only a trailing hole or the end remains.
        if (data < 0 && errno == ENXIO) {
            break;
        }
        // Any other lseek failure is taken as a file system that cannot tell holes apart, and
        // everything from reached to the end is copied as one range.
        const off_t hole = data < 0 ? untilTheEnd : ::lseek(in, data, SEEK_HOLE);
        if (hole < 0) {
            throw FileError("Cannot read", from, errno);
        }
        const off_t begin = data < 0 ? reached : data;
        reached = copyRange(in, out, begin, hole, buffer, from, to);
        // The source ended inside this range, so there is nothing further to look for.
        if (reached < hole) {
            break;
        }
    }
    // A hole at the end is only a length.
    if (::ftruncate(out, std::max(reached, info.st_size)) != 0) {
        throw FileError("Cannot write", to, errno);
    }
}

std::vector<std::string> entryNames(int folder, const std::string& path) {
    auto names = folderNames(folder);
    if (!names) {
        throw FileError("Cannot read", path, errno);
    }
    return std::move(*names);
}

std::string linkTarget(int folder, const std::string& name, const std::string& path,
                       const struct stat& info) {
    // A link's st_size is its target's length; one spare byte lets a read that fills the buffer
    // show that the link grew, e.g. st_size 10 gives 11 bytes, and a result of 11 doubles the
    // buffer to 22 and reads again.
    std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
        if (length < 0) {
            throw FileError("Cannot read the link", path, errno);
        }
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

}  // namespace

// The key comes from the witness or a fresh UUID (see the constructor).
std::string CrossDeviceMove::temporaryName(std::string_view key) {
    return ".tandor-moving-" + std::string(key);
}

// key_ is initialised after witness_, its declaration coming later, so it can read witness_.key;
// an empty key yields a new random one.
CrossDeviceMove::CrossDeviceMove(std::string from, std::string to, Observer afterEachCopy,
                                 Witness witness, Observer whileRemoving)
    : from_(std::move(from)),
      to_(std::move(to)),
      afterEachCopy_(std::move(afterEachCopy)),
      witness_(std::move(witness)),
      whileRemoving_(std::move(whileRemoving)),
      key_(witness_.key.empty() ? UUID::random().string() : witness_.key) {
}

// A child keeps its name on both sides and is never the top, so noteMade does not call started for
// it.
CrossDeviceMove::Place CrossDeviceMove::Place::below(int sourceFolder, int targetFolder,
                                                     const std::string& name) const {
    return {sourceFolder,
            targetFolder,
            name,
            name,
            paths::join(source, name),
            paths::join(target, name),
            paths::join(targetBelow, name),
            false};
}

MoveOutcome CrossDeviceMove::run() {
    sourceParent_ = openParent(from_);
    targetParent_ = openParent(to_);
    const std::string targetName = paths::lastComponent(to_);
    // Fails early while nothing is made yet; the later no-replace rename still refuses a name
    // taken in the meantime.
    if (isEntryThere(targetParent_.get(), targetName)) {
        throw FileError("Cannot create", to_, EEXIST);
    }
    if (witness_.beforeCopy) {
        witness_.beforeCopy();
    }
    const std::string temporary = temporaryName(key_);
    CopiedEntry copied;
    MoveOutcome kept;
    try {
        // The whole tree is built under the temporary name, and copied is filled as it goes so the
        // catch below knows what exists.
        copyItem(topPlace(temporary), copied);
        finishFolders(targetParent_.get(), temporary, to_, copied);
        if (witness_.completed) {
            // As complete, with the size and times it keeps from now on.
            witness_.completed(FileIdentity::of(
                statAt(targetParent_.get(), temporary,
                       paths::join(paths::deletingLastComponent(to_), temporary))));
        }
        kept = takeName(temporary, targetName, copied);
    } catch (...) {
        undoCopy(targetParent_.get(), temporary, copied);
        throw;
    }
    // Outside the try: once the name holds the copy, a failure in removing the source no longer
    // undoes the whole copy, except in the case removeSource handles itself.
    MoveOutcome outcome = removeSource(copied);
    outcome.keptFromOthers = std::move(kept.keptFromOthers);
    outcome.keptInPart = std::move(kept.keptInPart);
    return outcome;
}

// targetBelow starts at the temporary name, so paths recorded in firstCopies_ reach the copy
// through targetParent_ while it still lives under that name.
CrossDeviceMove::Place CrossDeviceMove::topPlace(const std::string& targetName) const {
    return {sourceParent_.get(),
            targetParent_.get(),
            paths::lastComponent(from_),
            targetName,
            from_,
            to_,
            targetName,
            true};
}

MoveOutcome CrossDeviceMove::takeName(const std::string& temporary, const std::string& name,
                                      const CopiedEntry& top) const {
    // Carries the witness's reserving callback and the target's folder path, and collects the
    // keptFromOthers and keptInPart paths that are returned below.
    Reservation reservation{witness_.reserving, {}, {}, paths::deletingLastComponent(to_)};
    if (renameWithoutReplacing(targetParent_.get(), temporary, targetParent_.get(), name,
                               WithoutOneStep::renameOntoReservation, &reservation) != 0) {
        throw FileError("Cannot create", to_, errno);
    }
    // The name is final: it must hold the copy, unwritten since it was made,
    // before the source may go. The dates are those the disk kept, which may
    // be coarser than the source's.
    struct stat there {};
    // Folders and links are checked by identity alone; a regular file must also keep the size and
    // modification time the disk reported after sync, so a write since then shows up as a change.
    if (::fstatat(targetParent_.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        !isSameEntry(there, top.made) ||
        (S_ISREG(there.st_mode) &&
         (there.st_size != top.made.st_size || there.st_mtim.tv_sec != top.made.st_mtim.tv_sec ||
          there.st_mtim.tv_nsec != top.made.st_mtim.tv_nsec))) {
        throw changedWhileCopied(to_);
    }
    MoveOutcome kept;
    kept.keptFromOthers = std::move(reservation.keptFromOthers);
    kept.keptInPart = std::move(reservation.keptInPart);
    return kept;
}

MoveOutcome CrossDeviceMove::removeSource(const CopiedEntry& top) {
    std::vector<std::string> leftBehind;
    // Removing a folder can report the same path more than once, so the list is sorted and made
    // unique.
    if (S_ISDIR(top.source.st_mode)) {
        removeCopiedSource(sourceParent_.get(), top, from_, leftBehind, whileRemoving_, key_);
        std::sort(leftBehind.begin(), leftBehind.end());
        leftBehind.erase(std::unique(leftBehind.begin(), leftBehind.end()), leftBehind.end());
        return {to_, std::move(leftBehind), {}, {}};
    }
    const StepRemoval removal =
        removeIfAsCopied(sourceParent_.get(), top.name, from_, top.source, whileRemoving_, key_);
    // Nothing of a single item was removed, so undoing the copy leaves no move.
    if (removal.result == StepRemoval::Result::kept && removal.error != 0) {
        undoCopy(targetParent_.get(), paths::lastComponent(to_), top);
        throw FileError("Cannot move", from_, removal.error);
    }
    // Covers both a removal and a kept item with no error, recording in leftBehind whatever
    // stayed.
    noteWhatStayed(sourceParent_.get(), top.name, from_, removal, leftBehind);
    return {to_, std::move(leftBehind), {}, {}};
}

void CrossDeviceMove::noteMade(const Place& place, CopiedEntry& entry, const struct stat& made) {
    // Marked made before any further step can fail, so undoCopy will remove this entry.
    entry.isMade = true;
    entry.made = made;
    if (place.isTop && witness_.started) {
        witness_.started(FileIdentity::of(made));
    }
}

void CrossDeviceMove::copyItem(const Place& place, CopiedEntry& entry) {
    entry.name = place.sourceName;
    // Reads the entry without following a link, so a link is copied as a link; the kind chosen
    // here can still change before the open in copyFile or copyFolder, which checks again.
    entry.source = statAt(place.sourceFolder, place.sourceName, place.source);
    if (S_ISREG(entry.source.st_mode)) {
        copyFile(place, entry);
    } else if (S_ISDIR(entry.source.st_mode)) {
        copyFolder(place, entry);
    } else if (S_ISLNK(entry.source.st_mode)) {
        copyLink(place, entry);
    } else {
        // Pipes, sockets and devices cannot be carried over as what they are.
        throw FileError("Cannot copy", place.source, ENOTSUP);
    }
    // Called after the whole subtree, so a folder is reported after everything in it.
    reportCopied(place.source);
}

void CrossDeviceMove::copyFile(const Place& place, CopiedEntry& entry) {
    // Non-blocking, so that a pipe put in the file's place cannot hold the move.
    const FileDescriptor in(::openat(place.sourceFolder, place.sourceName.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) {
        throw openFailure(place.source, errno);
    }
    // What the copy holds is the file as fstat saw it before the first read.
    struct stat& info = entry.source;
    if (::fstat(in.get(), &info) != 0) {
        throw FileError("Cannot read", place.source, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw changedWhileCopied(place.source);
    }
    // Files with several links are keyed by device and inode, so a later name of the same file in
    // the tree becomes a link to its first copy.
    const std::pair key{info.st_dev, info.st_ino};
    if (info.st_nlink > 1) {
        if (const auto first = firstCopies_.find(key); first != firstCopies_.end()) {
            linkToFirstCopy(place, first->second, entry);
            return;
        }
    }
    // O_EXCL never reuses an existing entry, and mode 0600 keeps the file private until
    // keepModeAndTimes.
    const FileDescriptor out(::openat(place.targetFolder, place.targetName.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0) {
        throw FileError("Cannot create", place.target, errno);
    }
    // This stat, taken before any bytes are written, identifies the new file for undo and for the
    // witness.
    struct stat made {};
    if (::fstat(out.get(), &made) != 0) {
        throw FileError("Cannot read", place.target, errno);
    }
    noteMade(place, entry, made);
    copyContents(in.get(), out.get(), info, place.source, place.target);
    keepModeAndTimes(out.get(), place.target, info);
    syncOrThrow(out.get(), place.target);
    // The copy as the disk keeps it, whose dates may be coarser than those set.
    if (::fstat(out.get(), &entry.made) != 0) {
        throw FileError("Cannot read", place.target, errno);
    }
    if (info.st_nlink > 1) {
        // The stored made is the early stat, used later only as the identity of the linked names.
        firstCopies_.emplace(key, FirstCopy{paths::deletingLastComponent(place.targetBelow),
                                            place.targetName, info, made});
    }
}

void CrossDeviceMove::linkToFirstCopy(const Place& place, const FirstCopy& first,
                                      CopiedEntry& entry) {
    // Reopened by its path below the target's parent; a failed open leaves errno for the message.
    const FolderDescriptor folder = FolderDescriptor::openBelow(targetParent_, first.folderBelow);
    if (!folder.isValid() || ::linkat(folder.get(), first.name.c_str(), place.targetFolder,
                                      place.targetName.c_str(), 0) != 0) {
        throw FileError("Cannot create the link", place.target, errno);
    }
    // The name reached the first copy through folders of the copy alone, which
    // no one else can write in.
    noteMade(place, entry, first.target);
    // Both names hold the file as it was copied the first time.
    entry.source = first.copied;
}

void CrossDeviceMove::copyFolder(const Place& place, CopiedEntry& entry) {
    const FileDescriptor source = openFolderAt(place.sourceFolder, place.sourceName);
    if (source.get() < 0) {
        throw openFailure(place.source, errno);
    }
    // Stat'ed through the open descriptor, so entry.source is the folder actually being read.
    if (::fstat(source.get(), &entry.source) != 0) {
        throw FileError("Cannot read", place.source, errno);
    }
    // Private until the copy is complete (see finishFolders).
    if (::mkdirat(place.targetFolder, place.targetName.c_str(), 0700) != 0) {
        throw FileError("Cannot create folder", place.target, errno);
    }
    // Opened again right after mkdirat; made is its identity, later checked by finishFolders.
    const FileDescriptor target = openFolderAt(place.targetFolder, place.targetName);
    struct stat made {};
    if (target.get() < 0 || ::fstat(target.get(), &made) != 0) {
        throw FileError("Cannot open", place.target, errno);
    }
    noteMade(place, entry, made);
    // Names are listed once; entries added to the source later are not copied.
    for (const auto& name : entryNames(source.get(), place.source)) {
        // The child record exists before its copy starts, so a failure inside it still leaves what
        // it made recorded.
        entry.entries.emplace_back();
        copyItem(place.below(source.get(), target.get(), name), entry.entries.back());
    }
    // Moved away meanwhile, the folder copied may have come from anywhere.
    struct stat now {};
    // If another folder now stands at the name, what was read came through the old one and may no
    // longer be what the path holds.
    if (::fstatat(place.sourceFolder, place.sourceName.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        !isSameEntry(now, entry.source)) {
        throw changedWhileCopied(place.source);
    }
}

void CrossDeviceMove::copyLink(const Place& place, CopiedEntry& entry) {
    const struct stat& info = entry.source;
    const std::string target = linkTarget(place.sourceFolder, place.sourceName, place.source, info);
    if (::symlinkat(target.c_str(), place.targetFolder, place.targetName.c_str()) != 0) {
        throw FileError("Cannot create the link", place.target, errno);
    }
    // Stat'ed at the name just made; symlinkat gives no descriptor to stat.
    noteMade(place, entry, statAt(place.targetFolder, place.targetName, place.target));
    const timespec times[2] = {info.st_atim, info.st_mtim};
    // Sets the link's own dates; a link's mode is not copied.
    if (::utimensat(place.targetFolder, place.targetName.c_str(), times, AT_SYMLINK_NOFOLLOW) !=
        0) {
        throw FileError("Cannot set the dates of", place.target, errno);
    }
}

void CrossDeviceMove::finishFolders(int folder, const std::string& name, const std::string& path,
                                    const CopiedEntry& entry) {
    if (!S_ISDIR(entry.source.st_mode)) {
        return;
    }
    const FileDescriptor opened = openFolderAt(folder, name);
    struct stat now {};
    // The folder at name must still be the one created, or nothing below it is touched.
    if (opened.get() < 0 || ::fstat(opened.get(), &now) != 0 || !isSameEntry(now, entry.made)) {
        throw changedWhileCopied(path);
    }
    // Children first: a 0700 parent stays enterable until its own mode is set, and their changes
    // would alter its dates.
    for (const auto& child : entry.entries) {
        finishFolders(opened.get(), child.name, paths::join(path, child.name), child);
    }
    // Last, because adding the entries changed the folder's own dates.
    keepModeAndTimes(opened.get(), path, entry.source);
    syncOrThrow(opened.get(), path);
}

// Observer is optional; an empty one is skipped.
void CrossDeviceMove::reportCopied(const std::string& source) {
    if (afterEachCopy_) {
        afterEachCopy_(source);
    }
}

}  // namespace tandor
