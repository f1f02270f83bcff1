#pragma once

#include <stdio.h>
#include <unistd.h>

#include <string>

namespace tandor {

// What a rename without replacing does with anything but a folder on a disk
// that refuses both RENAME_NOREPLACE and hard links, where no single step
// gives a file a name only while that name is free.
enum class WithoutOneStep {
    // Renames it with a plain rename once the name is found free: a file made
    // at to in between would be replaced. For names no other program makes.
    renameOntoFreeName,
    // Refuses with EXDEV, as between two disks: the caller copies the file
    // into a name it creates exclusively, then removes the source.
    answerCrossDisk,
};

// Renames the entry at from in fromFolder to to in toFolder without ever
// replacing anything at to, on every disk a home can live on. The folders are
// open descriptors or AT_FDCWD, the names relative to them. Answers as a
// system call does: 0, or -1 with errno set (EEXIST when to is taken, EXDEV
// when the two lie on different disks, or see WithoutOneStep).
//
// NFS, SMB, sshfs, most FUSE disks and eCryptfs refuse RENAME_NOREPLACE; the
// first refusal is remembered for the disk (by its device), and so is a
// refusal of hard links, so that later items go straight to the way left:
// - Anything but a folder is hard-linked to to, which refuses a taken name;
//   then its name at from is set aside under a fresh private name in one
//   step and removed there, only while it is still the entry linked. A save
//   that renames a new version to from after the link is put back at from.
//   What cannot be put back or removed stays under its private name, handed
//   to the KeptAsideNames gathering on this thread, else said on the
//   standard error.
// - On a disk that refuses hard links too, see WithoutOneStep.
// - A folder takes to by an empty folder made there first, which fails on a
//   taken name, then renamed onto: a rename onto a folder that someone has
//   meanwhile put anything into fails, so nothing is replaced. The empty
//   folder goes again when the rename fails.
int renameWithoutReplacing(int fromFolder, const std::string& from, int toFolder,
                           const std::string& to,
                           WithoutOneStep withoutOneStep = WithoutOneStep::renameOntoFreeName);

// Whether files on the disk of the open folder are known to take a new name
// only by a plain rename: the disk has refused the flag and hard links.
bool isKnownWithoutOneStep(int folder);

// The calls a rename without replacing makes that a disk may refuse. Each
// answers as the system call does.
struct RenameCalls {
    // renameat2 with RENAME_NOREPLACE.
    int (*renameNoReplace)(int fromFolder, const char* from, int toFolder, const char* to);
    // linkat of the entry itself, a link as the link.
    int (*link)(int fromFolder, const char* from, int toFolder, const char* to);
    // renameat, and unlinkat of a name that is not a folder.
    int (*rename)(int fromFolder, const char* from, int toFolder, const char* to) = ::renameat;
    int (*unlink)(int folder, const char* name, int flags) = ::unlinkat;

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
