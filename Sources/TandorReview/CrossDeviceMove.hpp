#pragma once

#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "TandorCore/FileIdentity.hpp"
#include "TandorReview/CopiedEntry.hpp"
#include "TandorReview/MoveOutcome.hpp"
#include "TandorScanner/FolderDescriptor.hpp"

namespace tandor {

// FileMover::moveItem's move between two file systems, which no rename can do,
// and of a file on a disk where no rename refuses a taken name: a copy under a
// private name in the target's folder, renamed to its name without replacing
// anything once it is complete (onto a reservation of the name where the disk
// refuses the no-replace rename, see WithoutOneStep::renameOntoReservation),
// then the removal of only what was copied and is still as it was copied (see SourceRemoval). Both
// sides are walked through open folders from the moved item down, never
// following a symbolic link below it, so a folder of the tree swapped for a
// link meanwhile leads neither the copy nor the removal out of the tree. The
// copy's folders stay private to their owner until the copy is complete, and
// a copy that fails is undone only through what it made (see undoCopy).
// Holes in files stay holes, and a file linked more than once within the tree
// stays one file. Callers go through FileMover::moveItem; this type stands
// apart so that tests can change the source while it is being copied.
class CrossDeviceMove {
  public:
    // Called with each source entry once its copy is complete, a folder after
    // everything in it.
    using Observer = std::function<void(const std::string& source)>;

    // Told of the copy on its way to its name, for a record that must know of
    // it. When a call throws, the move stops there: the copy is undone and
    // the source left untouched.
    struct Witness {
        // The key of the private name in the target's folder under which the
        // copy is made (see temporaryName), and of the names source entries
        // are set aside under while they are removed (see setAsideName);
        // empty for a fresh one.
        std::string key;
        // Nothing is made under the private name yet.
        std::function<void()> beforeCopy;
        // The copy's top entry exists under temporaryName and has this
        // identity.
        std::function<void(const FileIdentity&)> started;
        // The copy is complete and is about to be renamed to its name: only
        // now may a copy at its name count as the item.
        std::function<void(const FileIdentity&)> completed;
        // Something is about to be made at the item's name to hold it until
        // the rename (see Reservation::beforeMaking).
        std::function<void()> reserving;
    };

    // The private name of a copy on its way, after key.
    static std::string temporaryName(std::string_view key);

    // whileRemoving is called with each source file or link found as copied,
    // right before it is set aside to be removed.
    CrossDeviceMove(std::string from, std::string to, Observer afterEachCopy = {},
                    Witness witness = {}, Observer whileRemoving = {});

    // Does the move as FileMover::moveItem describes it. Runs once. When the
    // copy fails, or a copied folder is no longer where it was copied from once
    // its copy is complete, throws FileError with the source untouched and the
    // copy undone.
    MoveOutcome run();

  private:
    // An entry to copy: the open folders that hold it and its copy, its name in
    // each, and its paths for messages. targetBelow is the copy's path below
    // the target's parent, through which later links reach it.
    struct Place {
        int sourceFolder;
        int targetFolder;
        std::string sourceName;
        std::string targetName;
        std::string source;
        std::string target;
        std::string targetBelow;
        bool isTop;

        Place below(int sourceFolder, int targetFolder, const std::string& name) const;
    };
    // The first copy of a file linked more than once, to which the copies of
    // its other links within the tree are linked.
    struct FirstCopy {
        std::string folderBelow;
        std::string name;
        // The source file as it was copied, and the copy.
        struct stat copied {};
        struct stat target {};
    };

    // Each copy fills in entry as it goes, marking it made as soon as it has
    // created its own item, so that a failure anywhere leaves the record of
    // all that was made.
    void copyItem(const Place& place, CopiedEntry& entry);
    void copyFile(const Place& place, CopiedEntry& entry);
    void linkToFirstCopy(const Place& place, const FirstCopy& first, CopiedEntry& entry);
    void copyFolder(const Place& place, CopiedEntry& entry);
    void copyLink(const Place& place, CopiedEntry& entry);
    void noteMade(const Place& place, CopiedEntry& entry, const struct stat& made);
    // Gives the copied folders at name in folder their modes and dates, now
    // that nothing more goes into them, and syncs them.
    static void finishFolders(int folder, const std::string& name, const std::string& path,
                              const CopiedEntry& entry);
    // The moved item's place, its copy at targetName in the target's folder.
    Place topPlace(const std::string& targetName) const;
    // Renames the complete copy to its name, never replacing anything, and
    // checks that the name holds the copy as it was made. Returns where what
    // another program wrote at the name in that moment was kept (its
    // keptFromOthers and keptInPart).
    MoveOutcome takeName(const std::string& temporary, const std::string& name,
                         const CopiedEntry& top) const;
    MoveOutcome removeSource(const CopiedEntry& top);
    void reportCopied(const std::string& source);

    std::string from_;
    std::string to_;
    Observer afterEachCopy_;
    Witness witness_;
    Observer whileRemoving_;
    std::string key_;
    FolderDescriptor sourceParent_;
    FolderDescriptor targetParent_;
    // By the device and inode of the source file.
    std::map<std::pair<dev_t, ino_t>, FirstCopy> firstCopies_;
};

}  // namespace tandor
