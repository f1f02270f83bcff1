#pragma once

#include <string>

namespace tandor {

// Renames the entry at from in fromFolder to to in toFolder without ever
// replacing anything at to, on every disk a home can live on. The folders are
// open descriptors or AT_FDCWD, the names relative to them. Answers as a
// system call does: 0, or -1 with errno set (EEXIST when to is taken, EXDEV
// when the two lie on different disks).
//
// NFS, SMB, sshfs, most FUSE disks and eCryptfs refuse RENAME_NOREPLACE; the
// first refusal is remembered for the disk (by its device), so that later
// items go straight to the way without it:
// - Anything but a folder is hard-linked to to, which refuses a taken name;
//   then its name at from is set aside under a fresh private name in one
//   step and removed there, only while it is still the entry linked. A save
//   that renames a new version to from after the link is put back at from.
// - A folder, and anything on a disk that refuses hard links too, is renamed
//   with a plain rename once to is found free. A plain rename of a folder
//   fails on a file and on a folder that holds anything, so what a name taken
//   between the look and the rename can cost is an empty folder at most; on a
//   disk without hard links, a file made at to in that moment would be
//   replaced by a file moved there.
int renameWithoutReplacing(int fromFolder, const std::string& from, int toFolder,
                           const std::string& to);

// Whether name is one of the fresh private names a rename without the flag
// sets a file's old name aside under before removing it: ".tandor-removing-"
// and 32 hex digits. A process ended in between leaves it there, a second name
// of the file moved or a save that landed at the old name.
bool isSetAsideName(const std::string& name);

// The calls a rename without replacing makes that a disk may refuse. Each
// answers as the system call does.
struct RenameCalls {
    // renameat2 with RENAME_NOREPLACE.
    int (*renameNoReplace)(int fromFolder, const char* from, int toFolder, const char* to);
    // linkat of the entry itself, a link as the link.
    int (*link)(int fromFolder, const char* from, int toFolder, const char* to);

    // The system's own.
    static RenameCalls system();
};

// For tests that play a disk refusing some of those calls: puts calls in place
// of the system's for the object's lifetime. Which disks refused the flag is
// forgotten when it starts and when it ends, so that no test inherits another's.
class RenameCallsOverride {
  public:
    explicit RenameCallsOverride(RenameCalls calls);
    RenameCallsOverride(const RenameCallsOverride&) = delete;
    RenameCallsOverride& operator=(const RenameCallsOverride&) = delete;
    ~RenameCallsOverride();
};

}  // namespace tandor
