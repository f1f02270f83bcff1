/*
 * Sorts a chosen path into folder, link or other with lstat, so a link there is not followed. For
 * a link, it resolves where the link leads and keeps that path only when it is a folder.
 */
#include "TandorReview/SortingFolderChoice.hpp"

#include <sys/stat.h>

#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> folderLinkedFrom(const std::string& path) {
    auto resolved = paths::realPath(path);
    if (!resolved || !isFolder(*resolved)) {
        return std::nullopt;
    }
    return resolved;
}

}  // namespace

SortingFolderChoice SortingFolderChoice::at(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        // A path lstat cannot read, such as a missing one, counts as other with no linked folder.
        return {};
    }
    if (S_ISLNK(info.st_mode)) {
        return {Kind::link, folderLinkedFrom(path)};
    }
    return {S_ISDIR(info.st_mode) ? Kind::folder : Kind::other, std::nullopt};
}

}  // namespace tandor
