/*
 * Lists a Trash's files/ folder once and indexes its entries both by FileIdentity and by look
 * (size and modification time), so sought items can be matched without listing the folder again.
 * isWhole_ tells callers whether the listing covers the whole folder. namesMatching falls back to
 * the look index when inode numbers cannot be trusted.
 */
#include "TandorReview/TrashIndex.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FolderListing.hpp"

namespace tandor {

TrashIndex::TrashIndex(const std::string& filesFolder) {
    const FileDescriptor folder(::open(filesFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        // A Trash that was never made, or is no folder, holds nothing.
        isWhole_ = errno == ENOENT || errno == ENOTDIR;
        return;
    }
    keepsNumbers_ = InodeNumbering::ofDiskOf(folder.get()).keepsNumbers();
    const auto volume = VolumeIdentity::ofDiskOf(folder.get());
    const auto names = folderNames(folder.get());
    isWhole_ = names.has_value();
    for (const auto& name : names.value_or(std::vector<std::string>{})) {
        struct stat info {};
        // An entry that vanished between the listing and fstatat is skipped. A link is indexed as
        // the link itself.
        if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            const auto identity = FileIdentity::of(info, volume);
            names_[identity].push_back(name);
            entriesByLook_[{identity.look->size, identity.look->modified}].push_back(
                {name, identity});
        }
    }
}

const std::vector<std::string>& TrashIndex::namesOf(const FileIdentity& identity) const {
    // An empty static vector lets a miss still return a reference.
    static const std::vector<std::string> none;
    const auto found = names_.find(identity);
    return found == names_.end() ? none : found->second;
}

std::vector<std::string> TrashIndex::namesMatching(const FileIdentity& recorded) const {
    // An exact match on a disk that keeps numbers, or a recorded identity with no look, settles
    // it.
    if (!recorded.look || (keepsNumbers_ && !namesOf(recorded).empty())) {
        return namesOf(recorded);
    }
    // On a disk that renumbers its items, or one plugged in again under
    // another device number, the item is among those of its look.
    std::vector<std::string> names;
    const auto found = entriesByLook_.find({recorded.look->size, recorded.look->modified});
    if (found == entriesByLook_.end()) {
        return names;
    }
    for (const auto& entry : found->second) {
        // On a disk that renumbers, every entry of the same look counts; otherwise only those that
        // isRenumbered accepts.
        if (!keepsNumbers_ || recorded.isRenumbered(entry.identity)) {
            names.push_back(entry.name);
        }
    }
    return names;
}

}  // namespace tandor
