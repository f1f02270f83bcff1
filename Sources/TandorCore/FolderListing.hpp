#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tandor {

// The names in a folder, "." and ".." left out, in the order the file system
// gives them, hidden ones included. A listing is whole or it is not given:
// when the folder cannot be opened, or reading it fails before its end, the
// answer is nothing, with errno saying why.

// The folder at path, following a link to it.
std::optional<std::vector<std::string>> folderNames(const std::string& folder);

// The open folder, read through a second descriptor of it, so the caller's
// descriptor keeps its offset and stays open.
std::optional<std::vector<std::string>> folderNames(int folder);

}  // namespace tandor
