#pragma once

#include <stdio.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace tandor {

// How a rename without replacing gives the entry its name on a disk that
// refuses RENAME_NOREPLACE, where no single step gives an entry a name only
// while that name is free.
enum class WithoutOneStep {
    // A plain rename once the name is found free. A plain rename of a folder
    // fails on a file and on a folder that holds anything, so what a name
    // taken in between can cost is an empty folder; a file made there in
    // between would be replaced by a file. For names no other program makes,
    // such as those a Trash reserves by their info files.
    renameOntoFreeName,
    // The name is held first by an empty folder (for a folder) or an empty
    // file (for anything else) made there exclusively, and the entry renamed
    // onto it: a rename onto a folder fails when anything was put into it,
    // and what another program wrote into the held file in the moment before
    // the rename, or after it while the file is held (see HeldFiles), is seen
    // through the descriptor kept on it and kept beside (see Reservation). A
    // name taken or written before the rename is
    // refused with EEXIST and left to whoever took it.
    renameOntoReservation,
};

// What a rename onto a reservation tells its caller.
struct Reservation {
    // Called right before the empty folder or file is made at to, so that a
    // caller can note it for the next start after a kill. An exception
    // thrown stops the rename with nothing made.
    std::function<void()> beforeMaking;
    // Where what another program wrote into the held file in the moment of
    // the rename was kept: names beside to, given as to is (inside
    // toFolderPath when given). Told here unless a HeldFiles gathering on
    // the thread holds the file, which tells them when it lets go.
    std::vector<std::string> keptFromOthers;
    // The same, for copies that may lack part of what was written, which kept
    // coming through every copy.
    std::vector<std::string> keptInPart;
    // The path of the folder to is given in, when to is relative to its
    // descriptor: kept names are told inside it.
    std::string toFolderPath;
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
// - Otherwise see WithoutOneStep. reservation, when given, hears of what a
//   rename onto a reservation makes and keeps.
int renameWithoutReplacing(int fromFolder, const std::string& from, int toFolder,
                           const std::string& to,
                           WithoutOneStep withoutOneStep = WithoutOneStep::renameOntoFreeName,
                           Reservation* reservation = nullptr);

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
