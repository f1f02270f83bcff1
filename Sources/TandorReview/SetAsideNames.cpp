#include "TandorReview/SetAsideNames.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SetAsideName.hpp"
#include "TandorReview/CopyUndo.hpp"
#include "TandorReview/WalkedFolders.hpp"

namespace tandor {
namespace {

// Whether the entry at name in the open folder is a file, not a folder, that
// is one of the held files.
bool isHeldFile(int folder, const std::string& name, const std::vector<FileIdentity>& held) {
    struct stat entry {};
    if (::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISDIR(entry.st_mode)) {
        return false;
    }
    // Another name of the file has its numbers and its look: numbers alone
    // may be another file's on a disk that numbered its items anew since.
    const FileIdentity seen = FileIdentity::of(entry, VolumeIdentity::ofDiskOf(folder));
    return std::any_of(held.begin(), held.end(), [&](const FileIdentity& file) {
        return file == seen && (!file.look || file.look == seen.look);
    });
}

}  // namespace

std::vector<std::string> clearSetAsideNames(
    const std::map<std::string, std::vector<FileIdentity>>& held) {
    std::vector<std::string> kept;
    for (const auto& [path, files] : held) {
        const FileDescriptor folder(::open(path.c_str(), walkedFolderFlags));
        const auto names = folder.get() < 0 ? std::nullopt : folderNames(folder.get());
        for (const auto& name : names.value_or(std::vector<std::string>{})) {
            if (!isSetAsideName(name)) {
                continue;
            }
            // Its file is in the Trash under its own name: this one is a spare.
            if (isHeldFile(folder.get(), name, files) &&
                ::unlinkat(folder.get(), name.c_str(), 0) == 0) {
                continue;
            }
            kept.push_back(paths::join(path, name));
            tellKept(kept.back());
        }
    }
    return kept;
}

}  // namespace tandor
