#pragma once

#include <sys/types.h>

#include <string>

namespace tandor {

// The device of the disk that holds the item at path, links followed. Throws
// FileError when it cannot be read.
dev_t deviceOf(const std::string& path);

// "$topdir/.Trash-$uid": the Trash that an item goes to on a disk other than
// the home Trash's, at the top folder of the disk (device) that holds
// realFolder, whose links are resolved. Computed from the folders above it,
// nothing made. Throws FileError when a folder on the way cannot be read.
std::string diskTrashPath(const std::string& realFolder, dev_t device);

}  // namespace tandor
