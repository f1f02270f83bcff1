#include "TandorCore/VolumeIdentity.hpp"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>

namespace tandor {
namespace {

// The 64 bits of a statfs id, as the kernel splits them into two halves.
std::uint64_t joined(const fsid_t& id) {
    const std::uint64_t low = static_cast<std::uint32_t>(id.__val[0]);
    const std::uint64_t high = static_cast<std::uint32_t>(id.__val[1]);
    return low | (high << 32);
}

// The ways a file system that has no id of its own writes its device number
// as its id: the kernel's compact encoding, the old 16-bit one, and the C
// library's, each in either half.
bool isDeviceNumber(std::uint64_t id, dev_t device) {
    const std::uint64_t major = ::major(device);
    const std::uint64_t minor = ::minor(device);
    const std::uint64_t compact = (minor & 0xff) | (major << 8) | ((minor & ~0xffULL) << 12);
    const std::uint64_t old = (major << 8) | minor;
    const std::array<std::uint64_t, 3> numbers{compact, old, static_cast<std::uint64_t>(device)};
    return std::any_of(numbers.begin(), numbers.end(), [&](std::uint64_t number) {
        const std::uint64_t swapped = (number << 32) | (number >> 32);
        return id == number || id == swapped;
    });
}

}  // namespace

std::optional<VolumeIdentity> VolumeIdentity::ofDiskOf(int descriptor) {
    struct statfs disk {};
    struct stat info {};
    if (::fstatfs(descriptor, &disk) != 0 || ::fstat(descriptor, &info) != 0) {
        return std::nullopt;
    }
    return fromFileSystemID(joined(disk.f_fsid), info.st_dev);
}

std::optional<VolumeIdentity> VolumeIdentity::fromFileSystemID(std::uint64_t id, dev_t device) {
    if (id == 0 || isDeviceNumber(id, device)) {
        return std::nullopt;
    }
    return VolumeIdentity{id};
}

}  // namespace tandor
