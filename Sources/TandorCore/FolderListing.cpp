#include "TandorCore/FolderListing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>

namespace tandor {
namespace {

constexpr int listedFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Lists the folder open at descriptor, which it takes over and closes.
std::optional<std::vector<std::string>> namesThrough(int descriptor) {
    DIR* opened = descriptor < 0 ? nullptr : ::fdopendir(descriptor);
    if (opened == nullptr) {
        const int error = errno;
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        errno = error;
        return std::nullopt;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(opened, ::closedir);
    std::vector<std::string> names;
    for (;;) {
        // readdir answers null both at the end and on a failure; only errno
        // tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(stream.get());
        if (entry == nullptr) {
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    if (errno != 0) {
        return std::nullopt;
    }
    return names;
}

}  // namespace

std::optional<std::vector<std::string>> folderNames(const std::string& folder) {
    return namesThrough(::open(folder.c_str(), listedFolderFlags));
}

std::optional<std::vector<std::string>> folderNames(int folder) {
    return namesThrough(::openat(folder, ".", listedFolderFlags));
}

}  // namespace tandor
