#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/FileSystemUUID.hpp"
#include "TandorCore/MountTable.hpp"
#include "TandorCore/VolumeIdentity.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "TestSupport/Tmpfs.hpp"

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

// Without its file system's identity (a machine without udev's links), a disk
// plugged in again is known only by another device number: an item on it is
// the one recorded by its inode with the same size and modification time, on
// no disk known to be another.
TEST(VolumeIdentity, ADiskPluggedInAgainWithoutItsIdentityKnowsItsItemsByInodeAndLook) {
    const InodeNumbering keepsNumbers = InodeNumbering::ofFileSystemType(0x58465342);  // XFS
    const FileIdentity::Look look{5, 1'750'000'000'123'456'789};
    const FileIdentity::Look written{9, 1'750'000'100'000'000'000};
    const VolumeIdentity stick{0xf9073c2a8b1d44e7};
    const VolumeIdentity other{0x1234};
    const struct {
        const char* what;
        FileIdentity recorded;
        FileIdentity seen;
        bool isSame;
    } cases[] = {
        {"plugged in again", {1792, 12, look}, {1793, 12, look}, true},
        {"recorded with the links, seen without", {1792, 12, look, stick}, {1793, 12, look}, true},
        {"written since", {1792, 12, look}, {1793, 12, written}, false},
        {"another inode", {1792, 12, look}, {1793, 13, look}, false},
        {"another disk by its identity", {1792, 12, look, stick}, {1793, 12, look, other}, false},
        {"recorded before looks were kept", {1792, 12}, {1793, 12, look}, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.recorded.matches(each.seen, keepsNumbers), each.isSame) << each.what;
    }
}

// A UUID read from udev's links names the disk by the same 64 bits as ext4's
// statfs id for the same file system, and a serial number by itself.
TEST(VolumeIdentity, FromAUUIDAsTheLinksNameIt) {
    const struct {
        const char* uuid;
        std::optional<std::uint64_t> value;
    } cases[] = {
        // mkfs.ext4 made this one; statfs said 0xaf309bf0ec10aadd.
        {"6761f2c4-3ce4-4086-bacb-e228cc7f7029", 0xaf309bf0ec10aadd},
        {"6761F2C4-3CE4-4086-BACB-E228CC7F7029", 0xaf309bf0ec10aadd},
        {"EF7F-FFBF", 0xef7fffbf},
        {"0123456789ABCDEF", 0x0123456789abcdef},
        {"00000000-0000-0000-0000-000000000000", std::nullopt},
        {"0123456789ABCDEF01", std::nullopt},
        {"vpTEq7-6KQv-Ue8g", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& each : cases) {
        const auto identity = VolumeIdentity::fromUUID(each.uuid);
        EXPECT_EQ(identity ? std::optional(identity->value) : std::nullopt, each.value)
            << each.uuid;
    }
}

// Some block device of this machine, to which the links of a test may lead.
std::optional<std::string> someBlockDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) == 0 && S_ISBLK(info.st_mode)) {
            return entry.path().string();
        }
    }
    return std::nullopt;
}

// The link that leads to a disk's block device names its file system, found
// by the device number of its items, or for a FUSE disk, which has a number
// of its own, by the block device its mount names.
TEST(FileSystemUUID, IsTheNameOfTheLinkToTheDisksBlockDevice) {
    const auto device = someBlockDevice();
    if (!device) {
        GTEST_SKIP() << "no block device here";
    }
    struct stat info {};
    ASSERT_EQ(::stat(device->c_str(), &info), 0);
    const testing::TemporaryFolder links;
    std::filesystem::create_symlink("/dev/null", links / "0000-1111");
    std::filesystem::create_symlink(*device, links / "EF7F-FFBF");
    const dev_t fuse = ::makedev(0, 77);
    const dev_t bindfs = ::makedev(0, 78);
    const auto mounts = mountsIn("61 27 0:77 / /media/stick rw - fuse " + *device +
                                 " rw\n62 27 0:78 / /media/mirror rw - fuse /home/user/x rw\n");
    const struct {
        const char* what;
        dev_t device;
        std::optional<std::string> uuid;
    } cases[] = {
        {"the block device", info.st_rdev, "EF7F-FFBF"},
        {"a FUSE disk of the block device", fuse, "EF7F-FFBF"},
        {"a FUSE disk of a folder", bindfs, std::nullopt},
        {"a disk no link leads to", ::makedev(0, 79), std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(fileSystemUUIDOf(each.device, mounts, links.path()), each.uuid) << each.what;
    }
    EXPECT_EQ(fileSystemUUIDOf(info.st_rdev, mounts, links / "missing"), std::nullopt);
}

// Whether a process forked now finds the link's name for the device.
bool findsInAFork(dev_t device, const std::string& uuid) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(fileSystemUUIDOf(device) == uuid ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What the links said of a disk is kept, a miss too, until a disk is
// mounted or unmounted; a process started by fork watches the mounts of its
// own and reads the links anew.
class RememberedUUID : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto found = someBlockDevice();
        if (!found) {
            GTEST_SKIP() << "no block device here";
        }
        struct stat info {};
        ASSERT_EQ(::stat(found->c_str(), &info), 0);
        blockDevice = *found;
        device = info.st_rdev;
        lookForDiskLinksIn(links.path());
    }

    void TearDown() override { lookForDiskLinksIn(defaultDiskLinksFolder); }

    testing::TemporaryFolder links;
    std::string blockDevice;
    dev_t device = 0;
};

// Each step of the test below, by the number a try returns.
constexpr const char* rememberedSteps[] = {
    "",
    "nothing is found before the link is made",
    "a miss is kept",
    "a process started by fork reads the links anew",
    "a mount forgets the miss",
    "what was found is kept",
    "an unmount forgets it",
};
constexpr int cannotMount = 77;

// Whether a disk was mounted or unmounted anywhere since the last look. The
// tests beside this one mount and unmount disks all the while, which rightly
// makes the code forget between two steps; a mount table of the test's own
// would instead keep their disks mounted in it, where XFS then refuses the
// same disk mounted again from another device.
class MountWatch {
  public:
    MountWatch() : table_(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC)) {}

    bool sawAChange() {
        pollfd change{table_.get(), POLLPRI, 0};
        return ::poll(&change, 1, 0) != 0;
    }

  private:
    FileDescriptor table_;
};

// One try of the test's steps: the step that failed, 0 when none did, or
// nothing when another disk came or went while a step had to see none.
std::optional<int> tryKeepingWhatItFound(dev_t device, const std::string& blockDevice,
                                         const std::filesystem::path& links) {
    std::filesystem::remove(links / "EF7F-FFBF");
    lookForDiskLinksIn(links);
    MountWatch watch;
    const bool foundBeforeTheLink = fileSystemUUIDOf(device) != std::nullopt;
    std::filesystem::create_symlink(blockDevice, links / "EF7F-FFBF");
    const bool keptTheMiss = fileSystemUUIDOf(device) == std::nullopt;
    const bool aForkFinds = findsInAFork(device, "EF7F-FFBF");
    if (watch.sawAChange()) {
        return std::nullopt;
    }
    if (foundBeforeTheLink) {
        return 1;
    }
    if (!keptTheMiss) {
        return 2;
    }
    if (!aForkFinds) {
        return 3;
    }
    const testing::TemporaryFolder mounted;
    {
        const testing::Tmpfs disk(mounted.path(), "1M");
        if (disk.failure()) {
            return cannotMount;
        }
        // The test's own mount, taken as seen.
        watch.sawAChange();
        if (fileSystemUUIDOf(device) != "EF7F-FFBF") {
            return 4;
        }
        std::filesystem::remove(links / "EF7F-FFBF");
        const bool keptTheFind = fileSystemUUIDOf(device) == "EF7F-FFBF";
        if (watch.sawAChange()) {
            return std::nullopt;
        }
        if (!keptTheFind) {
            return 5;
        }
    }
    return fileSystemUUIDOf(device) == std::nullopt ? 0 : 6;
}

TEST_F(RememberedUUID, KeepsWhatItFoundUntilADiskIsMountedOrUnmounted) {
    constexpr int tries = 100;
    for (int attempt = 0; attempt < tries; ++attempt) {
        const auto failedStep = tryKeepingWhatItFound(device, blockDevice, links.path());
        if (!failedStep) {
            continue;
        }
        if (*failedStep == cannotMount) {
            GTEST_SKIP() << "cannot mount here";
        }
        EXPECT_EQ(*failedStep, 0) << rememberedSteps[*failedStep];
        return;
    }
    GTEST_SKIP() << "disks were mounted or unmounted during each of " << tries << " tries";
}

}  // namespace
}  // namespace tandor
