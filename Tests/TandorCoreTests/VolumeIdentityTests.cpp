#include <gtest/gtest.h>
#include <sys/sysmacros.h>

#include <cstdint>
#include <optional>

#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/VolumeIdentity.hpp"

namespace tandor {
namespace {

// A statfs id is a file system's own only when it is neither nothing nor the
// device number written in one of the ways file systems without an id of
// their own write it (FAT and XFS the kernel's compact way, in the low half).
TEST(VolumeIdentity, AnIDThatIsOnlyTheDeviceNumberIsNone) {
    const dev_t loop = ::makedev(7, 3);
    const dev_t wide = ::makedev(259, 300);
    const std::uint64_t wideCompact = (300 & 0xff) | (259 << 8) | ((300 & ~0xffULL) << 12);
    const struct {
        std::uint64_t id;
        dev_t device;
        bool isOwn;
    } cases[] = {
        {0, loop, false},
        {0x703, loop, false},
        {0x703ULL << 32, loop, false},
        {wideCompact, wide, false},
        {static_cast<std::uint64_t>(wide), wide, false},
        {0xf9073c2a8b1d44e7, loop, true},
        {0x703, wide, true},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(VolumeIdentity::fromFileSystemID(each.id, each.device).has_value(), each.isOwn)
            << std::hex << each.id;
    }
}

// Two identities of an item name one disk by its file system where both know
// it, whatever device numbers they bear; else the device numbers tell.
TEST(VolumeIdentity, TellsTheDiskOfAnItemBeforeItsDeviceNumber) {
    const VolumeIdentity stick{0xf9073c2a8b1d44e7};
    const VolumeIdentity other{0x1234};
    const struct {
        const char* what;
        FileIdentity recorded;
        FileIdentity seen;
        bool isSame;
    } cases[] = {
        {"plugged in again under another number",
         {1792, 12, {}, stick},
         {1793, 12, {}, stick},
         true},
        {"another disk under the old number", {1792, 12, {}, stick}, {1792, 12, {}, other}, false},
        {"another inode", {1792, 12, {}, stick}, {1793, 13, {}, stick}, false},
        {"recorded before disks were known", {1792, 12}, {1792, 12, {}, stick}, true},
        {"recorded before, another number", {1792, 12}, {1793, 12, {}, stick}, false},
        {"a disk with no identity of its own", {1792, 12}, {1792, 12}, true},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.recorded == each.seen, each.isSame) << each.what;
        EXPECT_EQ(each.seen == each.recorded, each.isSame) << each.what;
        if (each.isSame) {
            EXPECT_EQ(std::hash<FileIdentity>()(each.recorded),
                      std::hash<FileIdentity>()(each.seen))
                << each.what;
        }
    }
}

}  // namespace
}  // namespace tandor
