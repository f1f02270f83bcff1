/*
 * Checks, for each listed file system type number, whether InodeNumbering says that items keep
 * their numbers. The vfat, exFAT and FUSE types don't keep them, and the others do.
 */
#include <gtest/gtest.h>

#include "TandorCore/InodeNumbering.hpp"

namespace tandor {
namespace {

TEST(InodeNumbering, OnlyFatExfatAndFuseDisksNumberTheirItemsAnew) {
    const struct {
        const char* disk;
        long type;
        bool keepsNumbers;
    } cases[] = {
        {"ext4", 0xef53, true},       {"btrfs", 0x9123683e, true},
        {"xfs", 0x58465342, true},    {"tmpfs", 0x01021994, true},
        {"ntfs3", 0x7366746e, true},  {"vfat", 0x4d44, false},
        {"exfat", 0x2011bab0, false}, {"fuse and fuseblk", 0x65735546, false},
    };
    // A failure message names the disk through each.disk, so a wrong table row is easy to find.
    for (const auto& each : cases) {
        EXPECT_EQ(InodeNumbering::ofFileSystemType(each.type).keepsNumbers(), each.keepsNumbers)
            << each.disk;
    }
}

}  // namespace
}  // namespace tandor
