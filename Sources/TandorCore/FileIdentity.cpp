/*
 * Reads which file an item is and decides whether a later reading names the same one. of(path) and
 * isAt open the item itself with O_PATH and O_NOFOLLOW, then take the stat, the volume identity
 * and the inode numbering from that one descriptor, so all three describe one item even if its
 * name changes meanwhile. matches compares looks on a disk that does not keep its numbers and
 * compares numbers elsewhere. isOnDiskOf and isRenumbered fall back to device numbers where either
 * side lacks a volume identity.
 */
#include "TandorCore/FileIdentity.hpp"

#include <fcntl.h>

#include "TandorCore/FileDescriptor.hpp"

namespace tandor {

FileIdentity::Look FileIdentity::Look::of(const struct stat& info) {
    // Whole seconds and the nanosecond part are folded into one count: 2 s and 500 ns give
    // 2'000'000'500.
    constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;
    return {static_cast<std::int64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * nanosecondsPerSecond +
                info.st_mtim.tv_nsec};
}

std::optional<FileIdentity> FileIdentity::of(const std::string& path) {
    const FileDescriptor opened(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    // When open fails, the short-circuit skips the fstat and nothing is returned.
    if (opened.get() < 0 || ::fstat(opened.get(), &info) != 0) {
        return std::nullopt;
    }
    return of(info, VolumeIdentity::ofDiskOf(opened.get()));
}

FileIdentity FileIdentity::of(const struct stat& info, std::optional<VolumeIdentity> volume) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            Look::of(info), volume};
}

bool FileIdentity::isAt(const std::string& path) const {
    const FileDescriptor opened(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    return opened.get() >= 0 && ::fstat(opened.get(), &info) == 0 &&
           matches(of(info, VolumeIdentity::ofDiskOf(opened.get())),
                   InodeNumbering::ofDiskOf(opened.get()));
}

bool FileIdentity::isOnDiskOf(const FileIdentity& other) const {
    if (volume && other.volume) {
        return *volume == *other.volume;
    }
    return device == other.device;
}

bool FileIdentity::matches(const FileIdentity& seen, InodeNumbering numbering) const {
    // Only on a disk that does not keep its numbers, and only when both looks are known, does the
    // look decide alone; device and inode are then not compared at all.
    if (look && seen.look && !numbering.keepsNumbers()) {
        return *look == *seen.look;
    }
    return *this == seen || isRenumbered(seen);
}

bool FileIdentity::isOnAnotherVolumeThan(const FileIdentity& other) const {
    return volume && other.volume && *volume != *other.volume;
}

bool FileIdentity::isRenumbered(const FileIdentity& seen) const {
    return inode == seen.inode && device != seen.device && !isOnAnotherVolumeThan(seen) && look &&
           seen.look && *look == *seen.look;
}

}  // namespace tandor

// The inode alone: two identities of one item may name its disk differently,
// one by the file system's identity, the other by the device number.
std::size_t std::hash<tandor::FileIdentity>::operator()(
    const tandor::FileIdentity& identity) const noexcept {
    return std::hash<std::uint64_t>()(identity.inode);
}
