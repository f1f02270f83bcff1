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
#include "TandorCore/KeptAsideNames.hpp"
#include "TandorCore/NoReplaceRename.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/ProtectedPlace.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/ResolvedPaths.hpp"
#include "TandorReview/ReviewError.hpp"
#include "TandorReview/TrashFolders.hpp"
#include "TandorReview/TrashInfoFile.hpp"
#include "TandorReview/TrashName.hpp"
#include "TandorReview/TrashPaths.hpp"

namespace tandor {

// Outside the anonymous namespace, since SystemTrasher::Moves holds one.
namespace trashmoves {

// A folder items were moved from, and its place with every link resolved.
struct ResolvedFolder {
    std::string path;
    std::string realPath;
};

}  // namespace trashmoves

namespace {

using trashmoves::ResolvedFolder;

// The folder that holds the item being moved, open. The checks and the move
// itself go through this descriptor, never through the path again: a folder on
// the way swapped for a link meanwhile cannot send the move elsewhere.
struct ItemFolder {
    FileDescriptor fd;
    // The folder's place with every link resolved, as it was when opened.
    std::string realPath;
};

// Whether the path leads to the open folder now.
bool leadsTo(const std::string& path, int fd) {
    struct stat there {};
    struct stat opened {};
    return ::stat(path.c_str(), &there) == 0 && ::fstat(fd, &opened) == 0 &&
           there.st_dev == opened.st_dev && there.st_ino == opened.st_ino;
}

// Opens the folder of the item at absolute. Its real place is read only once
// the folder is open, and must lead to the same folder: a swap in between is
// refused as a move to try again. The place last resolved, of the folder the
// item before came from, is taken when it still leads there: items come
// folder by folder.
ItemFolder openItemFolder(const std::string& given, const std::string& absolute,
                          ResolvedFolder& last) {
    const std::string folder = paths::deletingLastComponent(absolute);
    FileDescriptor fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw FileError("Cannot move to the Trash", absolute, errno);
    }
    if (last.path != folder || !leadsTo(last.realPath, fd.get())) {
        last = {folder, canonicalFolder(folder)};
        if (!leadsTo(last.realPath, fd.get())) {
            throw FileError("Cannot move to the Trash", given, EAGAIN);
        }
    }
    return {std::move(fd), last.realPath};
}

// The item itself, a link as the link, as its open folder holds it.
struct stat itemIn(const ItemFolder& folder, const std::string& absolute) {
    struct stat info {};
    if (::fstatat(folder.fd.get(), paths::lastComponent(absolute).c_str(), &info,
                  AT_SYMLINK_NOFOLLOW) != 0) {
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

MoveOutcome moveIntoTrash(const std::string& given, const std::string& absolute,
                          const ItemFolder& folder, const TrashFolders& folders,
                          const SystemTrasher::Observer& beforeMove) {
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
        if (leadsTo(paths::deletingLastComponent(absolute), folder.fd.get()) &&
            folders.isInPlace()) {
            std::vector<std::string> keptAside;
            if (renameIntoTrash(folder, name, folders.files.get(), candidate, keptAside) != 0) {
                error = errno;
            } else if (folders.isInPlace() || renameWithoutReplacing(folders.files.get(), candidate,
                                                                     folder.fd.get(), name) != 0) {
                return {layout.item(candidate), std::move(keptAside), {}, {}};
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
    // Whether the item, judged in its real place, may never go to the Trash.
    bool isProtected(const std::string& item);
    // The Trash's folders, opened again when they no longer lie at its
    // paths; null when it has none that we may use.
    const TrashFolders* foldersOf(const std::string& trash);

    const Observer beforeMove_;
    trashmoves::ResolvedFolder lastFolder_;
    std::optional<std::string> home_;
    dev_t homeDevice_ = 0;
    std::optional<ProtectedPlaces> places_;
    std::map<std::string, TrashFolders> folders_;
};

MoveOutcome SystemTrasher::Moves::trash(const std::string& path) {
    // The system would read the path only up to the NUL and move another item
    // under a name cut short.
    paths::refuseNul(path, "Cannot move to the Trash");
    const std::string absolute = absolutePath(path);
    if (absolute == "/") {
        throw ReviewError::protectedFromTrash(path);
    }
    const ItemFolder folder = openItemFolder(path, absolute, lastFolder_);
    const struct stat info = itemIn(folder, absolute);
    // The item is judged in its real place, a symbolic link as the link it is.
    const std::string item = paths::join(folder.realPath, paths::lastComponent(absolute));
    const std::string& home = homeTrash(path);
    // A store's file moved away under its open store would be written back
    // with only what that store holds; a Trash moved into a Trash loses its
    // items' way back.
    if (isProtected(item)) {
        throw ReviewError::protectedFromTrash(path);
    }

    struct stat folderInfo {};
    if (::fstat(folder.fd.get(), &folderInfo) != 0) {
        throw FileError("Cannot move to the Trash", path, errno);
    }
    const dev_t device = folderInfo.st_dev;
    if (info.st_dev != device) {
        // A mounted disk cannot be renamed away; say so before making any Trash.
        throw FileError("Cannot move to the Trash", path, EBUSY);
    }
    const std::string trash =
        device == homeDevice_ ? home : TrashFolders::forItem(path, folder.realPath, device, home);
    const TrashFolders* folders = foldersOf(trash);
    if (folders == nullptr) {
        throw ReviewError::noTrashOnVolume(path);
    }
    return moveIntoTrash(path, absolute, folder, *folders, beforeMove_);
}

const std::string& SystemTrasher::Moves::homeTrash(const std::string& item) {
    if (!home_) {
        std::string home = TrashFolders::home(item);
        homeDevice_ = deviceOf(home);
        home_ = std::move(home);
    }
    return *home_;
}

bool SystemTrasher::Moves::isProtected(const std::string& item) {
    if (!places_) {
        places_.emplace(HomePlaces::withBaseFolders(homeFolderPath()));
    }
    return places_->of(item).has_value();
}

const TrashFolders* SystemTrasher::Moves::foldersOf(const std::string& trash) {
    const auto found = folders_.find(trash);
    if (found != folders_.end() && found->second.isInPlace()) {
        return &found->second;
    }
    // Opening may make the Trash, which the places opened before know nothing
    // of; the home Trash was made before them.
    if (found != folders_.end() || trash != home_) {
        places_.reset();
    }
    auto opened = TrashFolders::open(trash);
    if (!opened) {
        if (found != folders_.end()) {
            folders_.erase(found);
        }
        return nullptr;
    }
    return &folders_.insert_or_assign(trash, std::move(*opened)).first->second;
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
