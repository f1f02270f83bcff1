#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tandor {

// One disk mounted somewhere: which folder of its file system (root) shows
// at which folder (point). A bind mount shows a folder of a disk a second
// time, maybe one deep inside it. The source is what the mount was made
// from, as its file system names it: a block device's path for a disk, a
// folder or a name of its own for a FUSE disk.
struct Mount {
    dev_t device = 0;
    std::string root;
    std::string point;
    std::string type;
    std::string source;
};

// The disks mounted as this process sees them, in the kernel's order; empty
// when the table cannot be read.
std::vector<Mount> mountedDisks();

// The same, read from the text of a mountinfo table.
std::vector<Mount> mountsIn(const std::string& mountInfo);

}  // namespace tandor
