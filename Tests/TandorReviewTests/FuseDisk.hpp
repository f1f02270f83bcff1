#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "DiskCommands.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor::testing {

inline bool isMountedApart(const std::string& folder) {
    struct stat disk {};
    struct stat parent {};
    return ::stat(folder.c_str(), &disk) == 0 && ::stat((folder + "/..").c_str(), &parent) == 0 &&
           disk.st_dev != parent.st_dev;
}

// Why no FUSE disk can be mounted here, if it cannot: as root only, since the
// disk is unmounted with umount2, which needs root.
inline std::optional<std::string> whyFuseCannotMount() {
    if (::getuid() != 0) {
        return "mounting needs root";
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        return std::string("/dev/fuse cannot be opened: ") + std::strerror(errno);
    }
    return std::nullopt;
}

// A FUSE disk on a folder for the object's lifetime: bindfs mirrors a folder
// of its own there. Like network disks, it refuses RENAME_NOREPLACE. Mounting
// needs root and /dev/fuse; failure() says why it could not mount.
class FuseDisk {
  public:
    explicit FuseDisk(const std::string& folder) : folder_(folder) {
        failure_ = whyFuseCannotMount();
        if (failure_) {
            return;
        }
        const int status = runBindfs();
        if (status == 127) {
            failure_ = "bindfs is not installed (scripts/setup installs it)";
        } else if (status != 0) {
            failure_ = "bindfs could not mount (it needs root and /dev/fuse)";
        } else if (!isMountedApart(folder_)) {
            failure_ = "bindfs ended without a disk at " + folder_;
        }
    }
    FuseDisk(const FuseDisk&) = delete;
    FuseDisk& operator=(const FuseDisk&) = delete;
    ~FuseDisk() {
        if (!failure_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }

    const std::optional<std::string>& failure() const { return failure_; }
    // The folder the disk mirrors: what changes there is not seen on the disk
    // until its cache of the entry runs out, about a second.
    const std::string& mirrored() const { return mirrored_.path(); }

  private:
    // bindfs's exit status once it has mounted and gone to the background;
    // 127 when it cannot be run.
    int runBindfs() const {
        const pid_t child = ::fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execlp("bindfs", "bindfs", mirrored_.path().c_str(), folder_.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
            return -1;
        }
        return WEXITSTATUS(status);
    }

    std::string folder_;
    TemporaryFolder mirrored_;
    std::optional<std::string> failure_;
};

// An exFAT disk on a folder through FUSE for the object's lifetime, in an
// image file of its own: like SMB without unix extensions, it refuses both
// RENAME_NOREPLACE and hard links. Mounting needs root, a loop device,
// /dev/fuse, mkfs.exfat and mount.exfat-fuse; failure() says what was missing.
class ExfatDisk {
  public:
    explicit ExfatDisk(const std::string& folder) : folder_(folder) {
        failure_ = whyFuseCannotMount();
        if (failure_) {
            return;
        }
        const std::string image = images_ / "exfat.img";
        if (runCommand({"truncate", "-s", "128M", image}) != 0 ||
            runCommand({"mkfs.exfat", image}) != 0) {
            failure_ = "mkfs.exfat cannot make an exFAT image (scripts/setup installs exfatprogs)";
            return;
        }
        const auto device = attachLoopDevice(image);
        if (!device) {
            failure_ = "no loop device for the exFAT image";
            return;
        }
        device_ = *device;
        if (runCommand({"mount.exfat-fuse", device_, folder_}) != 0) {
            failure_ = "mount.exfat-fuse cannot mount (scripts/setup installs exfat-fuse)";
        } else if (!isMountedApart(folder_)) {
            failure_ = "mount.exfat-fuse ended without a disk at " + folder_;
        }
    }
    ExfatDisk(const ExfatDisk&) = delete;
    ExfatDisk& operator=(const ExfatDisk&) = delete;
    ~ExfatDisk() {
        if (!failure_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
        if (!device_.empty()) {
            runCommand({"losetup", "-d", device_});
        }
    }

    const std::optional<std::string>& failure() const { return failure_; }

    // Unmounts the disk and mounts it again, as a replug does: FUSE exFAT
    // then numbers each item anew as it is looked up. Returns why it could
    // not, if it could not.
    std::optional<std::string> remount() const {
        if (::umount2(folder_.c_str(), 0) != 0) {
            return "cannot unmount " + folder_ + ": " + std::strerror(errno);
        }
        if (runCommand({"mount.exfat-fuse", device_, folder_}) != 0 || !isMountedApart(folder_)) {
            return "mount.exfat-fuse cannot mount " + folder_ + " again";
        }
        return std::nullopt;
    }

  private:
    std::string folder_;
    TemporaryFolder images_;
    std::string device_;
    std::optional<std::string> failure_;
};

}  // namespace tandor::testing
