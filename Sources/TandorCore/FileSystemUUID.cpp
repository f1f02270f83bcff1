#include "TandorCore/FileSystemUUID.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <set>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

// The block devices that may hold the disk whose items bear the device
// number. Only a block device's path is looked at as a source: a FUSE disk's
// source may be any folder, on a disk that does not answer.
std::set<dev_t> blockDevicesOf(dev_t device, const std::vector<Mount>& mounts) {
    std::set<dev_t> devices{device};
    if (::major(device) != 0) {
        return devices;
    }
    for (const auto& mount : mounts) {
        struct stat source {};
        if (mount.device == device && paths::isInside(mount.source, "/dev") &&
            ::stat(mount.source.c_str(), &source) == 0 && S_ISBLK(source.st_mode)) {
            devices.insert(source.st_rdev);
        }
    }
    return devices;
}

// What was found for each device number, kept while the mount table stays as
// it was. The kernel tells of a mount or an unmount by a priority event on
// the open table, and a process started by fork has a table of its own to
// watch, the event being the open table's and not the process's.
class Remembered {
  public:
    std::optional<std::string> uuidOf(dev_t device) {
        const std::lock_guard lock(mutex_);
        const bool isWatched = isTableAsLastSeen();
        if (const auto found = found_.find(device); isWatched && found != found_.end()) {
            return found->second;
        }
        auto uuid = fileSystemUUIDOf(device, mountedDisks(), links_);
        if (isWatched) {
            found_.emplace(device, uuid);
        }
        return uuid;
    }

    void lookIn(const std::string& folder) {
        const std::lock_guard lock(mutex_);
        links_ = folder;
        found_.clear();
    }

  private:
    // Forgets what was found when a disk was mounted or unmounted since, or
    // when the table is opened anew, and answers whether what is found now
    // can be kept: not while the table cannot be read.
    bool isTableAsLastSeen() {
        if (table_.get() < 0 || watcher_ != ::getpid()) {
            table_.reset(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
            watcher_ = ::getpid();
            found_.clear();
            return table_.get() >= 0;
        }
        pollfd change{table_.get(), POLLPRI, 0};
        if (::poll(&change, 1, 0) != 0) {
            found_.clear();
        }
        return true;
    }

    std::mutex mutex_;
    std::string links_ = defaultDiskLinksFolder;
    std::map<dev_t, std::optional<std::string>> found_;
    FileDescriptor table_;
    pid_t watcher_ = 0;
};

Remembered& remembered() {
    static Remembered state;
    return state;
}

}  // namespace

std::optional<std::string> fileSystemUUIDOf(dev_t device) {
    return remembered().uuidOf(device);
}

std::optional<std::string> fileSystemUUIDOf(dev_t device, const std::vector<Mount>& mounts,
                                            const std::string& links) {
    const FileDescriptor folder(::open(links.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return std::nullopt;
    }
    const std::set<dev_t> devices = blockDevicesOf(device, mounts);
    for (const auto& name : folderNames(folder.get()).value_or(std::vector<std::string>{})) {
        struct stat led {};
        if (::fstatat(folder.get(), name.c_str(), &led, 0) == 0 && S_ISBLK(led.st_mode) &&
            devices.contains(led.st_rdev)) {
            return name;
        }
    }
    return std::nullopt;
}

void lookForDiskLinksIn(const std::string& folder) {
    remembered().lookIn(folder);
}

}  // namespace tandor
