/*
 * Tells whether a name is taken in an open folder, without following a link.
 */
#include "TandorReview/WalkedFolders.hpp"

#include <cerrno>

namespace tandor {

bool isEntryThere(int folder, const std::string& name) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

}  // namespace tandor
