#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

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

// The names in the open folder, without "." and "..", read through a second
// descriptor of it; nothing when it cannot be read, with errno set.
std::optional<std::vector<std::string>> entryNamesIn(int folder);

}  // namespace tandor
