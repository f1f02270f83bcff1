#pragma once

#include <optional>
#include <string>

#include "TandorCore/FileDescriptor.hpp"

namespace tandor {

// A Trash's files/ and info/ folders, each opened once, never through a link,
// and only when it is a real folder of ours. Every name reserved and every
// item moved goes through these descriptors, so that a folder of the Trash
// swapped for a link meanwhile cannot send an item elsewhere.
struct TrashFolders {
    std::string path;
    FileDescriptor files;
    FileDescriptor info;

    // The Trash at path, its folders made with mode 0700 when missing; nothing
    // when a folder of it is not a real folder that belongs to us.
    static std::optional<TrashFolders> open(const std::string& path);

    // True while the Trash's paths still lead to the folders opened: what its
    // info files and the history say of an item holds.
    bool isInPlace() const;
};

}  // namespace tandor
