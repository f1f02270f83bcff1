#include "TandorReview/SystemTrasher.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "TandorCore/DiskTrash.hpp"
#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/KeptAsideNames.hpp"
#include "TandorCore/NoReplaceRename.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/ProtectedPlace.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorCore/VolumeIdentity.hpp"
#include "TandorReview/ResolvedPaths.hpp"
#include "TandorReview/ReviewError.hpp"
#include "TandorReview/TrashFolders.hpp"
#include "TandorReview/TrashInfoFile.hpp"
#include "TandorReview/TrashInfoStamp.hpp"
#include "TandorReview/TrashName.hpp"
#include "TandorReview/TrashPaths.hpp"

namespace tandor {

// Outside the anonymous namespace, since SystemTrasher::Moves holds them.
namespace trashmoves {

// The folder that holds the item being moved, open. The checks and the move
// itself go through this descriptor, never through the path again: a folder on
// the way swapped for a link meanwhile cannot send the move elsewhere. Items
// come folder by folder, so it stays open for the items after while its path
// still leads to it.
struct ItemFolder {
    std::string path;
    FileDescriptor fd;
    // Which folder the descriptor holds, read when it was opened.
    dev_t device = 0;
    ino_t inode = 0;
    // The folder's place with every link resolved, as it was when opened.
    std::string realPath;
};

// A Trash's folders, and the identity of its disk, which every item moved
// into it shares.
struct OpenTrash {
    TrashFolders folders;
    std::optional<VolumeIdentity> volume;
};

}  // namespace trashmoves

namespace {

using trashmoves::ItemFolder;
using trashmoves::OpenTrash;

// Whether the path leads to the open folder now.
bool leadsTo(const std::string& path, const ItemFolder& folder) {
    struct stat there {};
    return ::stat(path.c_str(), &there) == 0 && there.st_dev == folder.device &&
           there.st_ino == folder.inode;
}

// Whether the folder's path, and its real place where spelt otherwise, lead to
// the open folder now.
bool isInPlace(const ItemFolder& folder) {
    return leadsTo(folder.path, folder) &&
           (folder.realPath == folder.path || leadsTo(folder.realPath, folder));
}

// Opens the folder of the item at absolute into open, unless open holds it
// and it is still in place. Its real place is read only once the folder is
// open, and must lead to the same folder: a swap in between is refused as a
// move to try again.
void openItemFolder(const std::string& given, const std::string& absolute,
                    std::optional<ItemFolder>& open) {
    const std::string path = paths::deletingLastComponent(absolute);
    if (open && open->path == path && isInPlace(*open)) {
        return;
    }
    open.reset();
    FileDescriptor fd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        throw FileError("Cannot move to the Trash", absolute, errno);
    }
    ItemFolder folder{path, std::move(fd), info.st_dev, info.st_ino, canonicalFolder(path)};
    if (!leadsTo(folder.realPath, folder)) {
        throw FileError("Cannot move to the Trash", given, EAGAIN);
    }
    open = std::move(folder);
}

// The item itself, a link as the link, as its open folder holds it.
struct stat itemIn(const ItemFolder& folder, const std::string& absolute) {
    struct stat info {};
    if (::fstatat(folder.fd.get(), paths::lastComponent(absolute).c_str(), &info,
                  AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0) {
        throw FileError("Cannot move to the Trash", absolute, errno);
    }
    return info;
}

// The rename into the Trash; the old names it had to keep aside, as paths,
// go to keptAside.
int renameIntoTrash(const ItemFolder& folder, const std::string& name, int files,
                    const std::string& candidate, std::vector<std::string>& keptAside) {
    const KeptAsideNames aside;
    const int result = renameWithoutReplacing(folder.fd.get(), name, files, candidate);
    const int error = errno;
    for (const auto& kept : aside.names()) {
        keptAside.push_back(paths::join(folder.realPath, kept));
    }
    errno = error;
    return result;
}

// The identity of the item moved to candidate in the Trash's files/.
std::optional<FileIdentity> movedIdentity(const OpenTrash& trash, const std::string& candidate) {
    struct stat info {};
    if (::fstatat(trash.folders.files.get(), candidate.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    return FileIdentity::of(info, trash.volume);
}

MoveOutcome moveIntoTrash(const std::string& given, const std::string& absolute,
                          const ItemFolder& folder, const OpenTrash& trash,
                          const SystemTrasher::Observer& beforeMove) {
    const TrashFolders& folders = trash.folders;
    const TrashPaths layout(folders.path);
    const std::string name = paths::lastComponent(absolute);
    const std::string contents = trashInfo(absolute, std::chrono::system_clock::now());
    for (unsigned long long number = 1;; ++number) {
        const std::string candidate = TrashName::candidate(name, number);
        const std::string infoName = TrashPaths::infoFileName(candidate);
        if (!reserveTrashInfo(folders.info.get(), infoName, contents, layout.infoFile(candidate))) {
            continue;
        }
        if (beforeMove) {
            beforeMove(absolute);
        }
        // The info file's Path= must still lead to the folder the item leaves,
        // and the Trash's paths to the folders the item and its info go into.
        int error = EAGAIN;
        if (leadsTo(folder.path, folder) && folders.isInPlace()) {
            std::vector<std::string> keptAside;
            if (renameIntoTrash(folder, name, folders.files.get(), candidate, keptAside) != 0) {
                error = errno;
            } else if (folders.isInPlace() || renameWithoutReplacing(folders.files.get(), candidate,
                                                                     folder.fd.get(), name) != 0) {
                return {layout.item(candidate),
                        std::move(keptAside),
                        {},
                        {},
                        movedIdentity(trash, candidate),
                        TrashInfoStamp::ofContents(contents)};
            }
        }
        ::unlinkat(folders.info.get(), infoName.c_str(), 0);
        if (error != EEXIST) {
            throw FileError("Cannot move to the Trash", given, error);
        }
    }
}

}  // namespace

class SystemTrasher::Moves final : public Trasher::Batch {
  public:
    explicit Moves(const SystemTrasher& trasher)
        : Batch(trasher), beforeMove_(trasher.beforeMove_) {}

    MoveOutcome trash(const std::string& path) override;

  private:
    // The home Trash, made and resolved for the batch's first item.
    const std::string& homeTrash(const std::string& item);
    // Whether the item, whose own stat is info, judged in its real place, may
    // never go to the Trash.
    bool isProtected(const std::string& item, const struct stat& info);
    // The Trash's folders, opened again when they no longer lie at its
    // paths; null when it has none that we may use.
    const OpenTrash* trashAt(const std::string& trash);

    const Observer beforeMove_;
    std::optional<ItemFolder> folder_;
    std::optional<std::string> home_;
    dev_t homeDevice_ = 0;
    std::optional<ProtectedPlaces> places_;
    std::map<std::string, OpenTrash> trashes_;
};

MoveOutcome SystemTrasher::Moves::trash(const std::string& path) {
    // The system would read the path only up to the NUL and move another item
    // under a name cut short.
    paths::refuseNul(path, "Cannot move to the Trash");
    const std::string absolute = absolutePath(path);
    if (absolute == "/") {
        throw ReviewError::protectedFromTrash(path);
    }
    openItemFolder(path, absolute, folder_);
    const ItemFolder& folder = *folder_;
    const struct stat info = itemIn(folder, absolute);
    // The item is judged in its real place, a symbolic link as the link it is.
    const std::string item = paths::join(folder.realPath, paths::lastComponent(absolute));
    const std::string& home = homeTrash(path);
    // A store's file moved away under its open store would be written back
    // with only what that store holds; a Trash moved into a Trash loses its
    // items' way back.
    if (isProtected(item, info)) {
        throw ReviewError::protectedFromTrash(path);
    }

    if (info.st_dev != folder.device) {
        // A mounted disk cannot be renamed away; say so before making any Trash.
        throw FileError("Cannot move to the Trash", path, EBUSY);
    }
    const std::string trash =
        folder.device == homeDevice_
            ? home
            : TrashFolders::forItem(path, folder.realPath, folder.device, home);
    const OpenTrash* open = trashAt(trash);
    if (open == nullptr) {
        throw ReviewError::noTrashOnVolume(path);
    }
    return moveIntoTrash(path, absolute, folder, *open, beforeMove_);
}

const std::string& SystemTrasher::Moves::homeTrash(const std::string& item) {
    if (!home_) {
        std::string home = TrashFolders::home(item);
        homeDevice_ = deviceOf(home);
        home_ = std::move(home);
    }
    return *home_;
}

bool SystemTrasher::Moves::isProtected(const std::string& item, const struct stat& info) {
    if (!places_) {
        places_.emplace(HomePlaces::withBaseFolders(homeFolderPath()));
    }
    return places_->of(item, info).has_value();
}

const OpenTrash* SystemTrasher::Moves::trashAt(const std::string& trash) {
    const auto found = trashes_.find(trash);
    if (found != trashes_.end() && found->second.folders.isInPlace()) {
        return &found->second;
    }
    // Opening may make the Trash, which the places opened before know nothing
    // of; the home Trash was made before them.
    if (found != trashes_.end() || trash != home_) {
        places_.reset();
    }
    auto opened = TrashFolders::open(trash);
    if (!opened) {
        if (found != trashes_.end()) {
            trashes_.erase(found);
        }
        return nullptr;
    }
    std::optional<VolumeIdentity> volume = VolumeIdentity::ofDiskOf(opened->files.get());
    return &trashes_.insert_or_assign(trash, OpenTrash{std::move(*opened), std::move(volume)})
                .first->second;
}

SystemTrasher::SystemTrasher(Observer beforeMove) : beforeMove_(std::move(beforeMove)) {
}

MoveOutcome SystemTrasher::trash(const std::string& path) const {
    return Moves(*this).trash(path);
}

std::unique_ptr<Trasher::Batch> SystemTrasher::startBatch() const {
    return std::make_unique<Moves>(*this);
}

void SystemTrasher::makeDurable(const std::vector<std::string>& trashedPaths) const {
    std::set<std::string> infoFolders;
    for (const auto& trashedPath : trashedPaths) {
        if (const auto infoPath = infoPathFor(trashedPath)) {
            infoFolders.insert(paths::deletingLastComponent(*infoPath));
        }
    }
    syncTrashInfos(infoFolders);
}

std::optional<std::string> SystemTrasher::infoPathFor(const std::string& trashedPath) {
    auto infoPath = TrashPaths::infoPathOf(trashedPath);
    struct stat infoFolder {};
    if (!infoPath || ::stat(paths::deletingLastComponent(*infoPath).c_str(), &infoFolder) != 0 ||
        !S_ISDIR(infoFolder.st_mode)) {
        return std::nullopt;
    }
    return infoPath;
}

}  // namespace tandor
