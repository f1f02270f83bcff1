#pragma once

#include <string>

namespace tandor {

// The folder with every symbolic link resolved. Throws FileError when it
// cannot be resolved.
std::string canonicalFolder(const std::string& folder);

// The path made absolute against the working folder, with "." and ".." and
// doubled slashes resolved as text. Throws FileError when the working folder
// of a relative path cannot be resolved.
std::string absolutePath(const std::string& path);

}  // namespace tandor
