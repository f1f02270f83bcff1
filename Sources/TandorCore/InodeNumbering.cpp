#include "TandorCore/InodeNumbering.hpp"

#include <fcntl.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

// The statfs types of the disks whose inode numbers do not outlive a mount:
// FAT (vfat and msdos), the kernel's exFAT, and every FUSE disk, fuseblk
// included, whose program the kernel cannot name (exfat-fuse mounts as plain
// fuseblk, without a subtype).
constexpr std::array<long, 3> renumberingTypes{
    0x4d44,      // MSDOS_SUPER_MAGIC
    0x2011bab0,  // EXFAT_SUPER_MAGIC
    0x65735546,  // FUSE_SUPER_MAGIC
};

}  // namespace

InodeNumbering InodeNumbering::ofFileSystemType(long type) {
    return InodeNumbering(std::find(renumberingTypes.begin(), renumberingTypes.end(), type) ==
                          renumberingTypes.end());
}

InodeNumbering InodeNumbering::ofDiskAt(const std::string& path) {
    std::string place = path;
    for (;;) {
        const FileDescriptor opened(::open(place.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (opened.get() >= 0) {
            return ofDiskOf(opened.get());
        }
        if (place == "/" || place.empty()) {
            return InodeNumbering(false);
        }
        place = paths::deletingLastComponent(place);
    }
}

InodeNumbering InodeNumbering::ofDiskOf(int descriptor) {
    struct statfs disk {};
    if (::fstatfs(descriptor, &disk) != 0) {
        return InodeNumbering(false);
    }
    return ofFileSystemType(static_cast<long>(disk.f_type));
}

}  // namespace tandor
