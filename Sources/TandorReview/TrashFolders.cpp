/*
 * Chooses the Trash an item goes to and opens its files/ and info/ folders so later steps can work
 * through descriptors. Each folder is made with mode 0700 when missing and accepted only when it
 * is a real folder owned by the current user. open records each folder's device and inode, so
 * isInPlace can later tell whether the paths still lead to the same folders. home, forItem and
 * candidatesFor choose between the home Trash and a disk's own Trash by comparing device numbers.
 */
#include "TandorReview/TrashFolders.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/DiskTrash.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/ResolvedPaths.hpp"
#include "TandorReview/ReviewError.hpp"
#include "TandorReview/TrashPaths.hpp"

namespace tandor {
namespace {

// O_NOFOLLOW makes the open fail when the name is a symbolic link, so a link put in place of a
// Trash folder is refused rather than followed.
constexpr int ownFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The folder at name below folder, made when missing; invalid unless it is a
// real folder that belongs to us. Which folder it is goes to place.
FileDescriptor openOwnFolder(int folder, const std::string& name, TrashFolders::Opened& place) {
    // EEXIST is accepted here: an existing entry, including one made by another process just now,
    // is judged by the checks below.
    if (::mkdirat(folder, name.c_str(), 0700) != 0 && errno != EEXIST) {
        return FileDescriptor();
    }
    FileDescriptor opened(::openat(folder, name.c_str(), ownFolderFlags));
    struct stat info {};
    // fstat reads the folder actually opened, not whatever the name leads to later, and a folder
    // owned by another user is refused.
    if (opened.get() < 0 || ::fstat(opened.get(), &info) != 0 || info.st_uid != ::getuid()) {
        return FileDescriptor();
    }
    place = {info.st_dev, info.st_ino};
    return opened;
}

// A folder of the Trash that we may use: made with mode 0700 when missing,
// otherwise a real folder (not a link) that belongs to us.
bool makeOwnFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    // lstat judges a link as a link, so a symbolic link is refused even when it points to a folder
    // of ours.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid();
}

bool makeTrashFolders(const std::string& trash) {
    const TrashPaths layout(trash);
    // The Trash folder must exist before files/ and info/ can be made in it, and && stops at the
    // first refused folder.
    return makeOwnFolder(trash) && makeOwnFolder(layout.files()) && makeOwnFolder(layout.info());
}

bool leadsTo(const std::string& path, TrashFolders::Opened opened) {
    struct stat there {};
    // Device and inode must both match, since inode numbers alone repeat across disks.
    return ::lstat(path.c_str(), &there) == 0 && there.st_dev == opened.device &&
           there.st_ino == opened.inode;
}

}  // namespace

std::optional<TrashFolders> TrashFolders::open(const std::string& path) {
    Opened trashOpened;
    const FileDescriptor trash = openOwnFolder(AT_FDCWD, path, trashOpened);
    if (trash.get() < 0) {
        return std::nullopt;
    }
    TrashFolders folders;
    folders.path = path;
    folders.files =
        openOwnFolder(trash.get(), std::string(TrashPaths::filesName), folders.filesOpened);
    folders.info =
        openOwnFolder(trash.get(), std::string(TrashPaths::infoName), folders.infoOpened);
    // Either folder refused makes the whole Trash unusable. The Trash's own descriptor closes when
    // open returns, because only the two inner ones are kept.
    if (folders.files.get() < 0 || folders.info.get() < 0) {
        return std::nullopt;
    }
    return folders;
}

bool TrashFolders::isInPlace() const {
    const TrashPaths layout(path);
    return leadsTo(layout.files(), filesOpened) && leadsTo(layout.info(), infoOpened);
}

std::string TrashFolders::home(const std::string& item) {
    const std::string trash = homeTrashPath();
    // The home Trash's parent is created first, because makeOwnFolder makes only one level.
    createFolders(paths::deletingLastComponent(trash));
    if (!makeTrashFolders(trash)) {
        throw ReviewError::noTrashOnVolume(item);
    }
    return canonicalFolder(trash);
}

std::string TrashFolders::forItem(const std::string& item, const std::string& realFolder,
                                  dev_t device, const std::string& home) {
    // An item on the home Trash's disk uses it, so nothing is moved across disks.
    if (device == deviceOf(home)) {
        return home;
    }
    const std::string trash = diskTrashPath(realFolder, device);
    // A disk Trash that lies on another device would turn the move into a cross-disk rename, so it
    // is refused like an unusable folder.
    if (!makeTrashFolders(trash) || deviceOf(trash) != device) {
        throw ReviewError::noTrashOnVolume(item);
    }
    return trash;
}

std::vector<std::string> TrashFolders::candidatesFor(const std::string& originalPath) {
    std::vector<std::string> trashes;
    try {
        const std::string home = canonicalFolder(homeTrashPath());
        // The home Trash comes first, so callers search it before the disk's own. If a later step
        // throws, the home Trash stays the only candidate.
        trashes.push_back(home);
        const std::string folder =
            canonicalFolder(paths::deletingLastComponent(absolutePath(originalPath)));
        const dev_t device = deviceOf(folder);
        if (device != deviceOf(home)) {
            trashes.push_back(diskTrashPath(folder, device));
        }
    } catch (const FileError&) {
        // A Trash or a folder that cannot be resolved holds nothing to find.
    }
    return trashes;
}

}  // namespace tandor
