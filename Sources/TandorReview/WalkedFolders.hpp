#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

// How a move opens the folders it walks and asks about their entries.
namespace tandor {

// How a move opens the folders it walks: read-only, never through a link.
inline constexpr int walkedFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Both are the same entry of the same file system, whatever their names.
inline bool isSameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when anything is at name in the open folder; a failure other than
// "not there" counts as something there.
bool isEntryThere(int folder, const std::string& name);

}  // namespace tandor
