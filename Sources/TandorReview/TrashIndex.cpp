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
    const auto names = folderNames(folder.get());
    isWhole_ = names.has_value();
    for (const auto& name : names.value_or(std::vector<std::string>{})) {
        struct stat info {};
        if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            names_[FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                                static_cast<std::uint64_t>(info.st_ino)}]
                .push_back(name);
        }
    }
}

const std::vector<std::string>& TrashIndex::namesOf(const FileIdentity& identity) const {
    static const std::vector<std::string> none;
    const auto found = names_.find(identity);
    return found == names_.end() ? none : found->second;
}

}  // namespace tandor
