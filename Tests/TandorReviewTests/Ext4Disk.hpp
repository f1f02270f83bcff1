#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "DiskCommands.hpp"
#include "FuseDisk.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor::testing {

// An ext4 disk on a folder for the object's lifetime, in an image file of its
// own on a loop device, as a stick is. Mounting needs root, a loop device and
// mkfs.ext4; failure() says what was missing.
class Ext4Disk {
  public:
    explicit Ext4Disk(const std::string& folder) : folder_(folder) {
        if (::getuid() != 0) {
            failure_ = "mounting needs root";
            return;
        }
        const std::string image = image_ / "ext4.img";
        if (runCommand({"truncate", "-s", "64M", image}) != 0 ||
            runCommand({"mkfs.ext4", "-q", "-F", image}) != 0) {
            failure_ = "mkfs.ext4 cannot make an ext4 image";
            return;
        }
        failure_ = plugIn();
    }
    Ext4Disk(const Ext4Disk&) = delete;
    Ext4Disk& operator=(const Ext4Disk&) = delete;
    ~Ext4Disk() {
        if (!failure_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
        if (!device_.empty()) {
            runCommand({"losetup", "-d", device_});
        }
    }

    const std::optional<std::string>& failure() const { return failure_; }

    // Unmounts the disk and mounts it again from another loop device, as a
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
    std::optional<std::string> plugIn() {
        const auto device = attachLoopDevice(image_ / "ext4.img");
        if (!device) {
            return "no loop device for the ext4 image";
        }
        device_ = *device;
        if (::mount(device_.c_str(), folder_.c_str(), "ext4", 0, nullptr) != 0) {
            return "cannot mount " + device_ + ": " + std::strerror(errno);
        }
        if (!isMountedApart(folder_)) {
            return "no disk at " + folder_ + " after mounting " + device_;
        }
        return std::nullopt;
    }

    std::string folder_;
    TemporaryFolder image_;
    std::string device_;
    std::optional<std::string> failure_;
};

}  // namespace tandor::testing
