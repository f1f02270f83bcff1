#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace tandor {

// Which file system a disk holds, whatever device number the kernel gave it
// when it was plugged in: a stick plugged in again, in another port or after
// another stick, comes back under another number. It is the file system's
// statfs id, which ext4 and btrfs derive from the file system's UUID. Where
// that id is nothing or only the device number again (FUSE, FAT, exFAT, XFS),
// it is the file system's UUID as udev's links tell it (see
// fileSystemUUIDOf). A disk with neither, as a network disk, has no identity
// of its own here and only its device number can tell it.
struct VolumeIdentity {
    std::uint64_t value = 0;

    // For the disk of the open descriptor.
    static std::optional<VolumeIdentity> ofDiskOf(int descriptor);
    // From a statfs id and the device number of the same disk: nothing when
    // the id says no more than the device number.
    static std::optional<VolumeIdentity> fromFileSystemID(std::uint64_t id, dev_t device);
    // From a file system's UUID as the links name it: a 128-bit one folded
    // to 64 bits as ext4 folds its own into its statfs id, a shorter serial
    // number (FAT, exFAT, NTFS) as the number; nothing for another name.
    static std::optional<VolumeIdentity> fromUUID(std::string_view uuid);

    friend bool operator==(const VolumeIdentity&, const VolumeIdentity&) = default;
};

}  // namespace tandor
