#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace tandor::testing {

// A mount on a folder for the object's lifetime, undone as the object goes.
// Mounting needs root; failure() says why it could not mount.
class Mount {
  public:
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    ~Mount() {
        if (!failure_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }

    const std::optional<std::string>& failure() const { return failure_; }

  protected:
    Mount(const char* source, const std::string& folder, const char* type, unsigned long flags,
          const std::string& options)
        : folder_(folder) {
        if (::mount(source, folder.c_str(), type, flags,
                    options.empty() ? nullptr : options.c_str()) != 0) {
            failure_ = std::strerror(errno);
        }
    }

  private:
    std::string folder_;
    std::optional<std::string> failure_;
};

// A tmpfs of its own on a folder: a small disk to fill up.
class Tmpfs : public Mount {
  public:
    Tmpfs(const std::string& folder, const std::string& size)
        : Mount("tmpfs", folder, "tmpfs", 0, "size=" + size) {}
};

// A folder shown a second time at another folder, as a bind mount does.
class BindMount : public Mount {
  public:
    BindMount(const std::string& shown, const std::string& folder)
        : Mount(shown.c_str(), folder, nullptr, MS_BIND, "") {}
};

// Fills the disk with one file, a page at a time until no page is left, then
// gives back the given number of pages.
inline void fillLeaving(const std::string& file, long pages) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::string block(static_cast<std::size_t>(page), 'f');
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    off_t size = 0;
    while (::write(fd, block.data(), block.size()) == page) {
        size += page;
    }
    ASSERT_EQ(errno, ENOSPC);
    ASSERT_EQ(::ftruncate(fd, size - pages * page), 0);
    ::close(fd);
}

}  // namespace tandor::testing
