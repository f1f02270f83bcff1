#include "TandorReview/CopyUndo.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorReview/FolderEntries.hpp"
#include "TandorReview/OneStepRemoval.hpp"

namespace tandor {
namespace {

bool hasIdentity(const struct stat& info, const FileIdentity& identity) {
    return static_cast<std::uint64_t>(info.st_dev) == identity.device &&
           static_cast<std::uint64_t>(info.st_ino) == identity.inode;
}

// Empties an open folder of the private copy, deepest first.
void emptyPrivateFolder(int folder) {
    for (const auto& name : entryNamesIn(folder).value_or(std::vector<std::string>{})) {
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            const FileDescriptor opened(::openat(folder, name.c_str(), walkedFolderFlags));
            struct stat now {};
            if (opened.get() < 0 || ::fstat(opened.get(), &now) != 0 || !isSameEntry(now, info)) {
                continue;
            }
            emptyPrivateFolder(opened.get());
            ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
}

}  // namespace

void undoCopy(int folder, const std::string& name, const CopiedEntry& entry) {
    if (!entry.isMade) {
        return;
    }
    const auto isMade = [&](const struct stat& now) { return isSameEntry(now, entry.made); };
    if (S_ISDIR(entry.made.st_mode)) {
        const FileDescriptor opened(::openat(folder, name.c_str(), walkedFolderFlags));
        struct stat now {};
        if (opened.get() < 0 || ::fstat(opened.get(), &now) != 0 || !isMade(now)) {
            return;
        }
        for (auto child = entry.entries.rbegin(); child != entry.entries.rend(); ++child) {
            undoCopy(opened.get(), child->name, *child);
        }
    }
    removeInOneStep(folder, name, isMade);
}

void removeUnannouncedCopy(const std::string& folder, const std::string& name) {
    const FileDescriptor parent(::open(folder.c_str(), walkedFolderFlags));
    if (parent.get() < 0) {
        return;
    }
    removeInOneStep(parent.get(), name, [](const struct stat& there) {
        // A folder is removed only when it is empty.
        return there.st_uid == ::geteuid() &&
               (S_ISDIR(there.st_mode) || (S_ISREG(there.st_mode) && there.st_size == 0));
    });
}

void removeUnfinishedCopy(const std::string& folder, const std::string& name,
                          const FileIdentity& top) {
    const FileDescriptor parent(::open(folder.c_str(), walkedFolderFlags));
    if (parent.get() < 0) {
        return;
    }
    const auto isTop = [&](const struct stat& now) { return hasIdentity(now, top); };
    const FileDescriptor opened(::openat(parent.get(), name.c_str(), walkedFolderFlags));
    struct stat now {};
    if (opened.get() >= 0 && ::fstat(opened.get(), &now) == 0 && isTop(now)) {
        emptyPrivateFolder(opened.get());
    }
    removeInOneStep(parent.get(), name, isTop);
}

}  // namespace tandor
