#include "TandorReview/PlanLock.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

std::string lockPathFor(const std::string& storePath) {
    return storePath + ".moving";
}

// One byte per plan; two plans sharing one only wait for each other.
struct flock byteOf(const UUID& id, short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(std::hash<std::string>{}(id.string()) >> 2);
    range.l_len = 1;
    return range;
}

FileError notRegular(const std::string& path) {
    return FileError("Cannot use the lock file, which is not a regular file:", path, EINVAL);
}

// Opens the lock file without waiting and refuses anything but a regular
// file: a pipe put at its name would hold every load and every move, and
// whatever else is there (a folder, a socket, a link) holds no lock either,
// so it is refused the same way, whether or not it opens.
FileDescriptor openLockFile(const std::string& path, int flags) {
    FileDescriptor fd(::open(path.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600));
    struct stat info {};
    if (fd.get() < 0) {
        const int error = errno;
        if (error != ENOENT && ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            throw notRegular(path);
        }
        errno = error;
        return fd;
    }
    if (::fstat(fd.get(), &info) != 0) {
        throw FileError("Cannot open the lock file", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw notRegular(path);
    }
    return fd;
}

}  // namespace

PlanLock::PlanLock(const std::string& storePath, const UUID& id)
    : PlanLock(storePath, std::vector<UUID>{id}) {
}

PlanLock::PlanLock(const std::string& storePath, const std::vector<UUID>& ids) {
    const std::string path = lockPathFor(storePath);
    createFolders(paths::deletingLastComponent(path));
    fd_ = openLockFile(path, O_RDWR | O_CREAT).release();
    if (fd_ < 0) {
        throw FileError("Cannot open the lock file", path, errno);
    }
    for (const auto& id : ids) {
        struct flock range = byteOf(id, F_WRLCK);
        while (::fcntl(fd_, F_OFD_SETLKW, &range) != 0) {
            if (errno != EINTR) {
                const int error = errno;
                ::close(fd_);
                throw FileError("Cannot lock", path, error);
            }
        }
    }
}

PlanLock::~PlanLock() {
    ::close(fd_);
}

bool PlanLock::isHeld(const std::string& storePath, const UUID& id) {
    const FileDescriptor fd = openLockFile(lockPathFor(storePath), O_RDONLY);
    if (fd.get() < 0) {
        return false;
    }
    struct flock range = byteOf(id, F_WRLCK);
    return ::fcntl(fd.get(), F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

}  // namespace tandor
