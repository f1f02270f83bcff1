#include "TandorCore/ProtectedPlace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

#include "TandorCore/CaseBlindSpelling.hpp"
#include "TandorCore/DiskTrash.hpp"
#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/FileNode.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/MountTable.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"

namespace tandor {
namespace {

// An existing path with its links resolved, else as written.
std::string resolved(const std::string& path) {
    return paths::realPath(path).value_or(path);
}

// The nearest of folder and the folders above it that can be opened, links
// followed.
std::string nearestOpenable(std::string folder) {
    while (!folder.empty() && folder != "/" && ::access(folder.c_str(), F_OK) != 0) {
        folder = paths::deletingLastComponent(folder);
    }
    return folder.empty() ? "/" : folder;
}

// Whether spelt, an entry of folder that differs from a name only in letter
// case, is that name on a disk that ignores case: the disk finds it, while the
// folder holds no entry of that very name.
bool isOtherCaseOf(const std::string& folder, std::string_view spelt) {
    const std::string entry(spelt);
    const auto names = folderNames(folder);
    struct stat info {};
    return names && std::find(names->begin(), names->end(), entry) == names->end() &&
           ::lstat(paths::join(folder, entry).c_str(), &info) == 0;
}

// The identity of the item at path itself, a link as the link. It is only
// compared with the places' open folders, which are known by their device
// number, so the disk's own identity is not read: one lookup an item, where
// a batch offers thousands.
std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat info {};
    if (::fstatat(AT_FDCWD, path.c_str(), &info, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0) {
        return std::nullopt;
    }
    return FileIdentity::of(info);
}

}  // namespace

// The places a batch keeps open: outside the anonymous namespace, since
// ProtectedPlaces holds them.
namespace openplaces {

// A folder and every folder above it to "/", nearest first, each held open
// while this lives: a disk that numbers its items as it looks them up keeps
// their numbers while they are open, so the identities stay comparable.
// Empty when the folder cannot be opened.
class OpenFolders {
  public:
    explicit OpenFolders(const std::string& folder) {
        FileDescriptor current(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat info {};
        while (current.get() >= 0 && ::fstat(current.get(), &info) == 0) {
            const FileIdentity identity = FileIdentity::of(info);
            // "/" is its own parent.
            if (!identities_.empty() && identities_.back() == identity) {
                break;
            }
            identities_.push_back(identity);
            FileDescriptor parent(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            opened_.push_back(std::move(current));
            current = std::move(parent);
        }
    }

    // The folder's own first.
    const std::vector<FileIdentity>& identities() const { return identities_; }

  private:
    std::vector<FileDescriptor> opened_;
    std::vector<FileIdentity> identities_;
};

// A protected place: as written, with its links resolved, and open.
struct Place {
    explicit Place(const std::string& path)
        : written(FileNode::normalize(path)), real(resolved(written.path)), folders(written.path) {}

    Spelling written;
    Spelling real;
    OpenFolders folders;
};

// What the items of one folder share: the folder with its links resolved,
// and the folders that hold them, open.
struct ItemFolder {
    explicit ItemFolder(const std::string& folder)
        : real(resolved(folder)), holders(nearestOpenable(folder)) {}

    std::string real;
    OpenFolders holders;
};

}  // namespace openplaces

namespace {

using openplaces::ItemFolder;
using openplaces::OpenFolders;
using openplaces::Place;

// The item: as written and with its folder resolved (its own name kept: the
// item itself would move), the identity of the item itself, and the folders
// that hold it, open.
class Item {
  public:
    Item(const std::string& path, const ItemFolder& folder, std::optional<FileIdentity> identity)
        : spellings_{Spelling(path),
                     Spelling(path == "/" ? path
                                          : paths::join(folder.real, paths::lastComponent(path)))},
          identity_(std::move(identity)),
          holders_(folder.holders) {}

    // The resolved spelling.
    const std::string& real() const { return spellings_.back().path; }

    // The disks of the item's folder and of the item itself: a disk mounted
    // on the item is the item's own.
    std::set<dev_t> devices() const {
        std::set<dev_t> devices;
        if (!holders_.identities().empty()) {
            devices.insert(static_cast<dev_t>(holders_.identities().front().device));
        }
        if (identity_) {
            devices.insert(static_cast<dev_t>(identity_->device));
        }
        return devices;
    }

    bool is(const Place& place) const {
        return spelt(place, CaseBlindly::same) ||
               (identity_ && !place.folders.identities().empty() &&
                *identity_ == place.folders.identities().front());
    }

    bool holds(const Place& place) const {
        const auto& above = place.folders.identities();
        return spelt(place, CaseBlindly::holds) ||
               (identity_ && above.size() > 1 &&
                std::find(above.begin() + 1, above.end(), *identity_) != above.end());
    }

    bool isOrLiesIn(const Place& place) const {
        const auto& holders = holders_.identities();
        return is(place) || spelt(place, CaseBlindly::liesIn) ||
               (!place.folders.identities().empty() &&
                std::find(holders.begin(), holders.end(), place.folders.identities().front()) !=
                    holders.end());
    }

    bool touches(const Place& place) const { return isOrLiesIn(place) || holds(place); }

  private:
    // Whether a spelling of the item stands so to a spelling of the place.
    // How each spelling stands to each is found once a place: the checks
    // above ask it again and again, and a batch asks for thousands of items.
    bool spelt(const Place& place, CaseBlindly relation) const {
        auto found = relations_.find(&place);
        if (found == relations_.end()) {
            std::vector<CaseBlindly> relations;
            for (const auto& item : spellings_) {
                relations.push_back(caseBlindly(item, place.written, isOtherCaseOf));
                relations.push_back(caseBlindly(item, place.real, isOtherCaseOf));
            }
            found = relations_.emplace(&place, std::move(relations)).first;
        }
        return std::find(found->second.begin(), found->second.end(), relation) !=
               found->second.end();
    }

    std::vector<Spelling> spellings_;
    mutable std::map<const Place*, std::vector<CaseBlindly>> relations_;
    std::optional<FileIdentity> identity_;
    const OpenFolders& holders_;
};

// The Trashes of the disk that holds the real item's folder, when that folder
// can be read: the ones it would go to were its disk not the home Trash's.
std::vector<std::string> diskTrashesFor(const std::string& realItem) {
    try {
        const std::string folder = paths::deletingLastComponent(realItem);
        const std::string own = diskTrashPath(folder, deviceOf(folder));
        const std::string shared = paths::join(paths::deletingLastComponent(own), ".Trash");
        return {own, paths::join(shared, std::to_string(::getuid()))};
    } catch (const FileError&) {
        // A folder that cannot be read holds no Trash to wreck.
        return {};
    }
}

// Where mount shows the folder at path of its disk: inside the point when the
// folder lies in the mount's root, else nothing.
std::optional<std::string> shownAt(const Mount& mount, const std::string& path) {
    if (mount.root == "/" || mount.root == path) {
        return mount.root == path ? mount.point : paths::join(mount.point, path.substr(1));
    }
    if (paths::isInside(path, mount.root)) {
        return paths::join(mount.point, path.substr(mount.root.size() + 1));
    }
    return std::nullopt;
}

// The folders of a disk's file system that are its Trashes for this user.
std::vector<std::string> trashesOfADisk() {
    const std::string uid = std::to_string(::getuid());
    return {"/.Trash-" + uid, "/.Trash/" + uid};
}

// Where mount shows a Trash of its disk, or a folder inside one: the mount's
// point itself when a bind mount shows a folder that lies in a Trash.
std::vector<std::string> trashesShownBy(const Mount& mount) {
    std::vector<std::string> shown;
    for (const auto& trash : trashesOfADisk()) {
        if (auto place = shownAt(mount, trash)) {
            shown.push_back(std::move(*place));
        } else if (paths::isInside(mount.root, trash)) {
            shown.push_back(mount.point);
        }
    }
    return shown;
}

// Whether mount shows the disk with the given device. btrfs numbers each
// subvolume apart from the number the table gives, so its points are looked
// at, without waking a disk mounted on demand.
bool showsDevice(const Mount& mount, dev_t device) {
    if (mount.type != "btrfs") {
        return mount.device == device;
    }
    struct stat info {};
    return ::fstatat(AT_FDCWD, mount.point.c_str(), &info, AT_NO_AUTOMOUNT) == 0 &&
           info.st_dev == device;
}

}  // namespace

std::optional<ProtectedPlace> protectedPlaceOf(const std::string& path) {
    return protectedPlaceOf(path, HomePlaces::withBaseFolders(homeFolderPath()));
}

std::optional<ProtectedPlace> protectedPlaceOf(const std::string& path, const HomePlaces& places) {
    return ProtectedPlaces(places).of(path);
}

struct ProtectedPlaces::Opened {
    explicit Opened(const HomePlaces& places)
        : home(places.home()),
          cache(paths::join(places.cacheHome(), "Tandor")),
          trash(places.trashFolder()) {
        for (const auto* base : {&places.dataHome(), &places.configHome(), &places.stateHome()}) {
            ownData.emplace_back(paths::join(*base, "Tandor"));
        }
    }

    // The paths of the Trashes of the disk that holds the real item's folder,
    // found once a folder.
    const std::vector<std::string>& diskTrashesOf(const std::string& realItem) {
        const std::string folder = paths::deletingLastComponent(realItem);
        auto found = diskTrashPaths.find(folder);
        if (found == diskTrashPaths.end()) {
            found = diskTrashPaths.emplace(folder, diskTrashesFor(realItem)).first;
        }
        return found->second;
    }

    // A Trash of an item's disk, opened the first time an item asks: a batch
    // meets few disks.
    const Place& diskTrash(const std::string& path) {
        return diskTrashes.try_emplace(path, path).first->second;
    }

    // The Trashes of every mount of the disk with this device, wherever
    // they show, each once: a bind mount shows a disk's Trash, or a folder
    // inside it, at a place of its own, and an item reached there is still in
    // that Trash. The mount table is read once a batch, a disk's Trashes
    // looked for once a disk.
    const std::vector<const Place*>& mountedTrashesOn(dev_t device) {
        auto found = mountedTrashes.find(device);
        if (found != mountedTrashes.end()) {
            return found->second;
        }
        if (!mounts) {
            mounts = mountedDisks();
        }
        std::vector<const Place*> trashes;
        std::unordered_set<FileIdentity> seen;
        for (const auto& mount : *mounts) {
            if (!showsDevice(mount, device)) {
                continue;
            }
            for (const auto& shown : trashesShownBy(mount)) {
                struct stat info {};
                if (::lstat(shown.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                    seen.insert(FileIdentity::of(info)).second) {
                    trashes.push_back(&diskTrash(shown));
                }
            }
        }
        return mountedTrashes.emplace(device, std::move(trashes)).first->second;
    }

    // The folder of the item at path. Only the last one stays open: items
    // come folder by folder, and thousands of folders would hold as many
    // descriptors.
    const ItemFolder& folderOf(const std::string& path) {
        const std::string folder = paths::deletingLastComponent(path);
        if (!lastFolder || lastFolderPath != folder) {
            lastFolder.reset();
            lastFolder.emplace(folder);
            lastFolderPath = folder;
        }
        return *lastFolder;
    }

    // Why the item is protected, or nothing.
    std::optional<ProtectedPlace> placeOf(const Item& item) {
        if (item.is(home)) {
            return ProtectedPlace::homeFolder;
        }
        if (item.holds(home)) {
            return ProtectedPlace::holdsHomeFolder;
        }
        for (const auto& own : ownData) {
            if (item.touches(own)) {
                return ProtectedPlace::ownData;
            }
        }
        if (item.isOrLiesIn(cache)) {
            return ProtectedPlace::ownData;
        }
        for (const auto& trashPath : diskTrashesOf(item.real())) {
            if (item.touches(diskTrash(trashPath))) {
                return ProtectedPlace::trash;
            }
        }
        if (item.touches(trash)) {
            return ProtectedPlace::trash;
        }
        for (const dev_t device : item.devices()) {
            for (const Place* mounted : mountedTrashesOn(device)) {
                if (item.touches(*mounted)) {
                    return ProtectedPlace::trash;
                }
            }
        }
        return std::nullopt;
    }

    Place home;
    // Tandor's folders in the data, config and state folders.
    std::vector<Place> ownData;
    Place cache;
    Place trash;
    std::map<std::string, std::vector<std::string>> diskTrashPaths;
    std::map<std::string, Place> diskTrashes;
    std::optional<std::vector<Mount>> mounts;
    std::map<dev_t, std::vector<const Place*>> mountedTrashes;
    std::string lastFolderPath;
    std::optional<ItemFolder> lastFolder;
};

ProtectedPlaces::ProtectedPlaces(const HomePlaces& places)
    : opened_(std::make_unique<Opened>(places)) {
}

ProtectedPlaces::~ProtectedPlaces() = default;

std::optional<ProtectedPlace> ProtectedPlaces::of(const std::string& path) {
    return opened_->placeOf(Item(path, opened_->folderOf(path), identityOf(path)));
}

std::optional<ProtectedPlace> ProtectedPlaces::of(const std::string& path,
                                                  const struct stat& item) {
    return opened_->placeOf(Item(path, opened_->folderOf(path), FileIdentity::of(item)));
}

}  // namespace tandor
