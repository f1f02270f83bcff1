#include "TandorCore/VolumeIdentity.hpp"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>
#include <vector>

#include "TandorCore/FileSystemUUID.hpp"
#include "TandorCore/HexDigit.hpp"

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

// The eight bytes whose digits start at first, as a little-endian number:
// how ext4 reads each half of its UUID.
std::uint64_t littleEndian(const std::vector<std::uint8_t>& digits, std::size_t first) {
    std::uint64_t value = 0;
    for (std::size_t byte = 0; byte < 8; ++byte) {
        const auto at = first + 2 * byte;
        value |= static_cast<std::uint64_t>(digits[at] << 4 | digits[at + 1]) << (8 * byte);
    }
    return value;
}

}  // namespace

std::optional<VolumeIdentity> VolumeIdentity::ofDiskOf(int descriptor) {
    struct statfs disk {};
    struct stat info {};
    if (::fstatfs(descriptor, &disk) != 0 || ::fstat(descriptor, &info) != 0) {
        return std::nullopt;
    }
    if (auto own = fromFileSystemID(joined(disk.f_fsid), info.st_dev)) {
        return own;
    }
    const auto uuid = fileSystemUUIDOf(info.st_dev);
    return uuid ? fromUUID(*uuid) : std::nullopt;
}

std::optional<VolumeIdentity> VolumeIdentity::fromFileSystemID(std::uint64_t id, dev_t device) {
    if (id == 0 || isDeviceNumber(id, device)) {
        return std::nullopt;
    }
    return VolumeIdentity{id};
}

std::optional<VolumeIdentity> VolumeIdentity::fromUUID(std::string_view uuid) {
    std::vector<std::uint8_t> digits;
    for (const char each : uuid) {
        const auto digit = hexDigitValue(each);
        if (!digit && each != '-') {
            return std::nullopt;
        }
        if (digit) {
            digits.push_back(static_cast<std::uint8_t>(*digit));
        }
    }
    std::uint64_t value = 0;
    if (digits.size() == 32) {
        value = littleEndian(digits, 0) ^ littleEndian(digits, 16);
    } else if (digits.size() <= 16) {
        for (const auto digit : digits) {
            value = value << 4 | digit;
        }
    }
    return value == 0 ? std::nullopt : std::optional(VolumeIdentity{value});
}

}  // namespace tandor
