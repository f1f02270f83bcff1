#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "DiskCommands.hpp"
#include "FuseDisk.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor::testing {

// The file systems a stick is found with: ext4 and XFS through the kernel,
// exFAT through FUSE. Only ext4 tells its UUID in its statfs id.
enum class StickKind { ext4, xfs, exfat };

inline const char* nameOf(StickKind kind) {
    switch (kind) {
        case StickKind::ext4:
            return "ext4";
        case StickKind::xfs:
            return "xfs";
        case StickKind::exfat:
            return "exfat";
    }
    return "";
}

// A stick on a folder for the object's lifetime, in an image file of its own
// on a loop device, with a link to its device named by its file system's UUID
// in a folder of links, as udev keeps them in /dev/disk/by-uuid. Mounting
// needs root, a loop device and the kind's mkfs (and mount.exfat-fuse for
// exFAT); failure() says what was missing.
class LoopStick {
  public:
    LoopStick(StickKind kind, const std::string& folder, const std::string& links)
        : kind_(kind), folder_(folder), links_(links) {
        if (::getuid() != 0) {
            failure_ = "mounting needs root";
            return;
        }
        if (kind_ == StickKind::exfat) {
            if (auto why = whyFuseCannotMount()) {
                failure_ = why;
                return;
            }
        }
        // XFS makes no file system smaller than 300 MB; the image is sparse.
        const std::string size = kind_ == StickKind::xfs ? "320M" : "64M";
        if (runCommand({"truncate", "-s", size, image()}) != 0 || !makeFileSystem()) {
            failure_ = std::string("cannot make an ") + nameOf(kind_) +
                       " image (scripts/setup installs the kind's tools)";
            return;
        }
        uuid_ = uuidOfImage();
        if (uuid_.empty()) {
            failure_ = "blkid tells no UUID of the image";
            return;
        }
        failure_ = plugIn();
    }
    LoopStick(const LoopStick&) = delete;
    LoopStick& operator=(const LoopStick&) = delete;
    ~LoopStick() {
        if (!failure_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
        if (!device_.empty()) {
            runCommand({"losetup", "-d", device_});
        }
    }

    const std::optional<std::string>& failure() const { return failure_; }

    // Unmounts the stick and mounts it again from another loop device, as a
    // stick plugged in again after another one comes back: the same file
    // system under another device number. Returns why it could not.
    std::optional<std::string> replugUnderAnotherNumber() {
        if (::umount2(folder_.c_str(), 0) != 0) {
            return "cannot unmount " + folder_ + ": " + std::strerror(errno);
        }
        // Still attached, the old device cannot be the one the image gets.
        const std::string old = device_;
        const auto failure = plugIn();
        runCommand({"losetup", "-d", old});
        return failure;
    }

  private:
    std::string image() const { return images_ / "stick.img"; }

    bool makeFileSystem() const {
        switch (kind_) {
            case StickKind::ext4:
                return runCommand({"mkfs.ext4", "-q", "-F", image()}) == 0;
            case StickKind::xfs:
                return runCommand({"mkfs.xfs", "-q", "-f", image()}) == 0;
            case StickKind::exfat:
                return runCommand({"mkfs.exfat", image()}) == 0;
        }
        return false;
    }

    std::string uuidOfImage() const {
        const std::string said = image() + ".uuid";
        const int output = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        runCommand({"blkid", "-o", "value", "-s", "UUID", image()}, output);
        ::close(output);
        std::string uuid = contentsOf(said);
        while (!uuid.empty() && uuid.back() == '\n') {
            uuid.pop_back();
        }
        return uuid;
    }

    std::optional<std::string> plugIn() {
        const auto device = attachLoopDevice(image());
        if (!device) {
            return "no loop device for the image";
        }
        device_ = *device;
        const std::string link = links_ + "/" + uuid_;
        std::error_code ignored;
        std::filesystem::remove(link, ignored);
        std::filesystem::create_symlink(device_, link, ignored);
        if (kind_ == StickKind::exfat) {
            if (runCommand({"mount.exfat-fuse", device_, folder_}) != 0) {
                return "mount.exfat-fuse cannot mount " + device_;
            }
        } else if (::mount(device_.c_str(), folder_.c_str(), nameOf(kind_), 0, nullptr) != 0) {
            return "cannot mount " + device_ + ": " + std::strerror(errno);
        }
        if (!isMountedApart(folder_)) {
            return "no disk at " + folder_ + " after mounting " + device_;
        }
        return std::nullopt;
    }

    StickKind kind_;
    std::string folder_;
    std::string links_;
    TemporaryFolder images_;
    std::string device_;
    std::string uuid_;
    std::optional<std::string> failure_;
};

}  // namespace tandor::testing
