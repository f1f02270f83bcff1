#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "TandorCore/FileDescriptor.hpp"

namespace tandor {

// A Trash's files/ and info/ folders, each opened once, never through a link,
// and only when it is a real folder of ours. Every name reserved and every
// item moved goes through these descriptors, so that a folder of the Trash
// swapped for a link meanwhile cannot send an item elsewhere.
//
// Which Trash an item goes to: the home Trash ($XDG_DATA_HOME/Trash) for an
// item on its disk, else "$topdir/.Trash-$uid" at the top folder of the
// item's own disk. Nothing is ever copied between disks.
struct TrashFolders {
    // Which folder a descriptor holds, read when it was opened.
    struct Opened {
        dev_t device = 0;
        ino_t inode = 0;
    };

    std::string path;
    FileDescriptor files;
    FileDescriptor info;
    Opened filesOpened;
    Opened infoOpened;

    // The Trash at path, its folders made with mode 0700 when missing; nothing
    // when a folder of it is not a real folder that belongs to us.
    static std::optional<TrashFolders> open(const std::string& path);

    // True while the Trash's paths still lead to the folders opened: what its
    // info files and the history say of an item holds.
    bool isInPlace() const;

    // The home Trash, its folders made when missing, with every link
    // resolved. Throws ReviewError::noTrashOnVolume naming item when a folder
    // of it is not a real folder of ours, FileError when it cannot be made or
    // resolved.
    static std::string home(const std::string& item);

    // The Trash for item, whose folder realFolder (links resolved) lies on
    // device, given the home Trash: that one when device holds it, else the
    // disk's own, made when missing. Throws ReviewError::noTrashOnVolume when
    // the disk's own is not a real folder of ours on that disk, FileError when
    // a folder on the way cannot be read.
    static std::string forItem(const std::string& item, const std::string& realFolder, dev_t device,
                               const std::string& home);

    // The Trashes an item from originalPath can have gone to: the home Trash
    // and, when the item's folder lies on another disk, that disk's own. None
    // from where a Trash or a folder cannot be resolved, since it holds nothing
    // to find.
    static std::vector<std::string> candidatesFor(const std::string& originalPath);
};

}  // namespace tandor
