#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "TandorCore/FileDescriptor.hpp"

namespace tandor {

// An empty file made exclusively at a name and held open, for a rename onto
// it (see WithoutOneStep::renameOntoReservation): the rename replaces only
// that file. What another program writes into it, through a descriptor it
// opened on the file at the name, shows through the one held, before the
// rename and after it, for as long as the file is held: kept beside the name,
// those bytes are not lost.
class HeldFile {
  public:
    // Makes the file at to in toFolder (an open folder or AT_FDCWD), whose
    // path is toFolderPath (empty when to is a path of its own). Nothing, with
    // errno set, when it cannot.
    static std::optional<HeldFile> make(int toFolder, const std::string& to,
                                        const std::string& toFolderPath);

    int descriptor() const { return held_.get(); }
    const struct stat& made() const { return made_; }

    // Whether anything was written into the file since seen was taken of it:
    // a write changes its size or moves its modification time. A write still
    // on its way through a FUSE disk's daemon holds the file's lock, which the
    // seek to its end waits for, so that it is counted rather than missed.
    bool isWrittenSince(const struct stat& seen) const;

    // Copies what was written into the file since it was made, or since the
    // last copy, over the copy at a free numbered name beside to ("report
    // 2.pdf"), made the first time. Bytes still coming while they are copied
    // are copied again, for as long as the program writes within a few
    // copies. Said on the standard error when the copy cannot be made.
    void keepWhatArrived();

    // Where what was written is kept, told as to was given (inside
    // toFolderPath when given); nothing when nothing was written.
    std::optional<std::string> keptAt() const;
    // Whether the copy holds all the file held at the last look: false when
    // writes kept coming through every copy or a copy failed.
    bool isKeptWhole() const { return isKeptWhole_; }

  private:
    HeldFile() = default;

    bool makeCopy();

    FileDescriptor held_;
    // A folder of its own, for a copy made after the caller's closed.
    FileDescriptor folder_;
    std::string to_;
    std::string toFolderPath_;
    struct stat made_ {};
    struct stat copied_ {};
    FileDescriptor copy_;
    std::string copyName_;
    bool isKeptWhole_ = true;
};

}  // namespace tandor
