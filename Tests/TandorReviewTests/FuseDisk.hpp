#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "TestSupport/TemporaryFolder.hpp"

namespace tandor::testing {

// A FUSE disk on a folder for the object's lifetime: bindfs mirrors a folder
// of its own there. Like network disks, it refuses RENAME_NOREPLACE. Mounting
// needs root and /dev/fuse; failure() says why it could not mount.
class FuseDisk {
  public:
    explicit FuseDisk(const std::string& folder) : folder_(folder) {
        // As root only: the disk is unmounted with umount2, which needs root.
        if (::getuid() != 0) {
            failure_ = "mounting needs root";
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            failure_ = std::string("/dev/fuse cannot be opened: ") + std::strerror(errno);
            return;
        }
        const int status = runBindfs();
        if (status == 127) {
            failure_ = "bindfs is not installed (scripts/setup installs it)";
        } else if (status != 0) {
            failure_ = "bindfs could not mount (it needs root and /dev/fuse)";
        } else if (!isMountedApart()) {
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

    bool isMountedApart() const {
        struct stat disk {};
        struct stat parent {};
        return ::stat(folder_.c_str(), &disk) == 0 &&
               ::stat((folder_ + "/..").c_str(), &parent) == 0 && disk.st_dev != parent.st_dev;
    }

    std::string folder_;
    TemporaryFolder mirrored_;
    std::optional<std::string> failure_;
};

}  // namespace tandor::testing
