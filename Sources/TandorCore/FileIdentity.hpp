#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "TandorCore/InodeNumbering.hpp"
#include "TandorCore/VolumeIdentity.hpp"

namespace tandor {

// Which file an item is, whatever its name: its disk and inode. A rename
// keeps both, so an item found under another name with the same identity is
// the one that was moved there, and every hard link to one file has the same
// identity. The disk is its file system's own identity where it has one (see
// VolumeIdentity), which a replug under another device number keeps, else its
// device number. On a disk that numbers its items anew on each mount (see
// InodeNumbering), the item is known instead by its size and modification
// time at the name where it is looked for.
struct FileIdentity {
    // What a remount leaves of an item: its size and its modification time as
    // the disk reports it, in nanoseconds since 1970.
    struct Look {
        std::int64_t size = 0;
        std::int64_t modified = 0;

        static Look of(const struct stat& info);
        friend bool operator==(const Look&, const Look&) = default;
    };

    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // Absent for an identity written before looks were kept.
    std::optional<Look> look = std::nullopt;
    // Absent for an identity written before file systems were known by their
    // own identity, or read on a disk that has none.
    std::optional<VolumeIdentity> volume = std::nullopt;

    // The identity of the item at path itself (a link as the link), or nothing
    // when nothing can be found there.
    static std::optional<FileIdentity> of(const std::string& path);
    // From what stat said of an item on the disk whose identity is volume.
    static FileIdentity of(const struct stat& info,
                           std::optional<VolumeIdentity> volume = std::nullopt);

    // Whether the item at path itself is this one, this identity having been
    // read before, maybe in another mount of the disk (see matches).
    bool isAt(const std::string& path) const;
    // Whether seen, read later on a disk numbered as numbering says, is this
    // item: the same device and inode on a disk that keeps its numbers (or
    // the same disk renumbered, see isRenumbered), else the same look.
    // Without both looks only the numbers can tell.
    bool matches(const FileIdentity& seen, InodeNumbering numbering) const;
    // Whether seen is this item on its disk plugged in again under another
    // device number, where the disk's own identity was not known both times
    // (a machine without udev's links): the same inode, size and modification
    // time, on no disk known to be another.
    bool isRenumbered(const FileIdentity& seen) const;

    // Whether both were read on one file system: by its own identity where
    // both know it, else by the device number, as records written before
    // file systems were known by their identity can only tell.
    bool isOnDiskOf(const FileIdentity& other) const;
    // Whether both know their file system's identity and it differs: what
    // tells two disks apart whatever their device numbers.
    bool isOnAnotherVolumeThan(const FileIdentity& other) const;

    // The same inode on the same disk; the looks are not compared.
    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.inode == b.inode && a.isOnDiskOf(b);
    }
};

}  // namespace tandor

template <>
struct std::hash<tandor::FileIdentity> {
    std::size_t operator()(const tandor::FileIdentity& identity) const noexcept;
};
