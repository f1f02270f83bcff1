#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "TandorCore/MountTable.hpp"

namespace tandor {

// Where udev links each disk's block device by the UUID of the file system
// on it, for any process to read: "7f83d4fb-ab4f-46b6-9078-3a90031fb786" for
// XFS, "EF7F-FFBF" for FAT and exFAT.
inline constexpr const char* defaultDiskLinksFolder = "/dev/disk/by-uuid";

// The UUID of the file system on the disk whose items bear the device number
// (st_dev), as the links name it: nothing when no link leads to its block
// device. Found once for each device number while no disk is mounted or
// unmounted, since a replug gives a number to another disk only through both.
// A miss is kept as long: a link udev makes after the first question is seen
// only once a disk is mounted or unmounted, or in a process started by fork
// since, which watches the mounts anew.
std::optional<std::string> fileSystemUUIDOf(dev_t device);

// The same, from the mounts and the folder of links given: the disk's block
// device is the device number itself, or, for a disk numbered on its own (a
// FUSE disk), the block device its mounts name as their source.
std::optional<std::string> fileSystemUUIDOf(dev_t device, const std::vector<Mount>& mounts,
                                            const std::string& links);

// Where fileSystemUUIDOf looks for the links, for a machine that has no udev
// to keep them, as a test's.
void lookForDiskLinksIn(const std::string& folder);

}  // namespace tandor
