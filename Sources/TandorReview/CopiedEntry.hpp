#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

namespace tandor {

// One entry of a copy between file systems: the source as it was read for its
// copy, and the entry the copy created for it, by which alone the copy is
// undone. A folder holds its entries in the order they were copied.
struct CopiedEntry {
    std::string name;
    struct stat source {};
    // Set once the copy has created its own entry; made is that entry as
    // created (its device and inode are what count).
    bool isMade = false;
    struct stat made {};
    std::vector<CopiedEntry> entries;
};

}  // namespace tandor
