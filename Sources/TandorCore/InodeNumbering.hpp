#pragma once

#include <string>

namespace tandor {

// Whether a disk keeps an item's inode number for as long as the item lives.
// FAT and exFAT have no inode numbers: the kernel makes them up for the
// items it has in memory, and a FUSE disk is given its device number when it
// is mounted and most FUSE programs number items as they are looked up, so
// after a remount, a replug, or only once the kernel forgot them, the same
// items bear other numbers. On such a disk an item is known by what outlives a
// mount: its name, size and modification time (see FileIdentity::isAt).
class InodeNumbering {
  public:
    // For a file system of this statfs type.
    static InodeNumbering ofFileSystemType(long type);
    // For the disk that holds the item at path itself (a link as the link),
    // or, when nothing is there, its nearest folder that exists. A disk that
    // cannot be read is taken to renumber, the side that keeps items known.
    static InodeNumbering ofDiskAt(const std::string& path);
    // For the disk of the open descriptor.
    static InodeNumbering ofDiskOf(int descriptor);

    bool keepsNumbers() const { return keepsNumbers_; }

  private:
    explicit InodeNumbering(bool keepsNumbers) : keepsNumbers_(keepsNumbers) {}

    bool keepsNumbers_;
};

}  // namespace tandor
