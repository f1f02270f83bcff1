#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "TandorCore/FileNode.hpp"

namespace tandor {

// The photo files that a scan folded into a folder without a node for them,
// read from the folder itself, as it is now.
namespace FoldedPhotos {

struct Photo {
    std::string path;
    std::int64_t allocatedSize = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t linkCount = 1;
};

// The regular files in folder whose names are photo names, are not those of
// the folder's file nodes, and whose paths wanted allows; none when the
// folder cannot be read. Never follows a symbolic link, neither to the folder
// nor to a file in it.
std::vector<Photo> in(const FileNode& folder, const std::function<bool(std::string_view)>& wanted);

}  // namespace FoldedPhotos
}  // namespace tandor
