#include "TandorReview/TrashFolders.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tandor {
namespace {

constexpr int ownFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The folder at name below folder, made when missing; invalid unless it is a
// real folder that belongs to us.
FileDescriptor openOwnFolder(int folder, const char* name) {
    if (::mkdirat(folder, name, 0700) != 0 && errno != EEXIST) {
        return FileDescriptor();
    }
    FileDescriptor opened(::openat(folder, name, ownFolderFlags));
    struct stat info {};
    if (opened.get() < 0 || ::fstat(opened.get(), &info) != 0 || info.st_uid != ::getuid()) {
        return FileDescriptor();
    }
    return opened;
}

bool leadsTo(const std::string& path, int fd) {
    struct stat there {};
    struct stat opened {};
    return ::lstat(path.c_str(), &there) == 0 && ::fstat(fd, &opened) == 0 &&
           there.st_dev == opened.st_dev && there.st_ino == opened.st_ino;
}

}  // namespace

std::optional<TrashFolders> TrashFolders::open(const std::string& path) {
    const FileDescriptor trash = openOwnFolder(AT_FDCWD, path.c_str());
    if (trash.get() < 0) {
        return std::nullopt;
    }
    TrashFolders folders{path, openOwnFolder(trash.get(), "files"),
                         openOwnFolder(trash.get(), "info")};
    if (folders.files.get() < 0 || folders.info.get() < 0) {
        return std::nullopt;
    }
    return folders;
}

bool TrashFolders::isInPlace() const {
    return leadsTo(path + "/files", files.get()) && leadsTo(path + "/info", info.get());
}

}  // namespace tandor
