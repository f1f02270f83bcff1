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
        if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            const auto look = FileIdentity::Look::of(info);
            names_[FileIdentity::of(info, volume)].push_back(name);
            namesByLook_[{look.size, look.modified}].push_back(name);
        }
    }
}

const std::vector<std::string>& TrashIndex::namesOf(const FileIdentity& identity) const {
    static const std::vector<std::string> none;
    const auto found = names_.find(identity);
    return found == names_.end() ? none : found->second;
}

const std::vector<std::string>& TrashIndex::namesMatching(const FileIdentity& recorded) const {
    static const std::vector<std::string> none;
    if (keepsNumbers_ || !recorded.look) {
        return namesOf(recorded);
    }
    const auto found = namesByLook_.find({recorded.look->size, recorded.look->modified});
    return found == namesByLook_.end() ? none : found->second;
}

}  // namespace tandor
