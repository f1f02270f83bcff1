/*
 * Looks at entries of a folder through its open descriptor: whether a name is there without
 * following links, and the names it holds.
 */
#include "TandorReview/FolderEntries.hpp"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace tandor {

bool isEntryThere(int folder, const std::string& name) {
    struct stat info {};
    // Only ENOENT counts as absent; any other failure counts as an entry being there.
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

std::optional<std::vector<std::string>> entryNamesIn(int folder) {
    // A second descriptor is opened because closedir also closes the descriptor fdopendir was
    // given, and the caller's folder must stay open.
    const int fd = ::openat(folder, ".", walkedFolderFlags);
    DIR* stream = fd < 0 ? nullptr : ::fdopendir(fd);
    if (stream == nullptr) {
        // errno is saved because close may change it before the caller reads it.
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        errno = error;
        return std::nullopt;
    }
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error, so errno is cleared first and only a
    // nonzero value after the loop means failure.
    errno = 0;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    const int error = errno;
    ::closedir(stream);
    if (error != 0) {
        errno = error;
        return std::nullopt;
    }
    return names;
}

}  // namespace tandor
