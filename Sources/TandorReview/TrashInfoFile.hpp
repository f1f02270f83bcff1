#pragma once

#include <string>
#include <string_view>

namespace tandor {

// The Trash's info files: "[Trash Info]" with the item's original Path= and
// its DeletionDate=.

// The path as the info file stores it: bytes outside the URL-safe set
// written as %XX, "/" kept.
std::string percentEncoded(std::string_view path);

// The contents of the info file of an item trashed now from originalPath.
std::string trashInfo(const std::string& originalPath);

// Creates the info file name in the open info folder exclusively, whole before
// it has its name where the file system allows, so that no crash leaves an
// info file without its Path. False when the name is taken already. Throws
// FileError naming path, the file's path for messages.
bool reserveTrashInfo(int infoFolder, const std::string& name, const std::string& contents,
                      const std::string& path);

}  // namespace tandor
