/*
 * Lists the photo files that sit in a folder on disk but have no child node under the scanned
 * folder. The folder is opened once, and both the name listing and each fstatat call resolve
 * against that same descriptor. in() skips a name if it is not a photo name, if it matches a file
 * node, if the caller's filter rejects its path, or if it is not a regular file.
 */
#include "TandorDuplicates/FoldedPhotos.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <unordered_set>

#include "TandorCore/FolderListing.hpp"
#include "TandorDuplicates/PhotoFiles.hpp"
#include "TandorScanner/FolderDescriptor.hpp"
#include "TandorScanner/StatValues.hpp"

namespace tandor::FoldedPhotos {
namespace {

// The set holds views into the node's own names, so it must not outlive folder.
std::unordered_set<std::string_view> fileNodeNames(const FileNode& folder) {
    std::unordered_set<std::string_view> names;
    for (const auto& child : folder.children()) {
        if (!child->isDirectory()) {
            names.insert(child->name());
        }
    }
    return names;
}

}  // namespace

std::vector<Photo> in(const FileNode& folder, const std::function<bool(std::string_view)>& wanted) {
    const FolderDescriptor opened = FolderDescriptor::open(folder.path());
    // A folder that cannot be opened and a listing that fails both yield no names, and so no
    // photos.
    const auto names = opened.isValid() ? folderNames(opened.get()) : std::nullopt;
    if (!names) {
        return {};
    }
    const auto nodes = fileNodeNames(folder);
    // For the root, the prefix is "/" alone, so paths come out as "/a.jpg" rather than "//a.jpg".
    const std::string prefix = folder.path() == "/" ? "/" : folder.path() + "/";
    std::vector<Photo> photos;
    for (const auto& name : *names) {
        if (!PhotoFiles::isPhoto(name) || nodes.contains(name)) {
            continue;
        }
        std::string path = prefix + name;
        struct stat status {};
        // wanted is asked first, so a rejected path costs no stat; an entry that vanished since
        // listing, or a symbolic link, is dropped here.
        if (!wanted(path) ||
            ::fstatat(opened.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode)) {
            continue;
        }
        photos.push_back({std::move(path),
                          stat_values::allocatedBytes(static_cast<std::uint64_t>(status.st_blocks)),
                          static_cast<std::uint64_t>(status.st_dev),
                          static_cast<std::uint64_t>(status.st_ino),
                          static_cast<std::uint64_t>(status.st_nlink)});
    }
    return photos;
}

}  // namespace tandor::FoldedPhotos
