#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TandorCore/FileIdentity.hpp"
#include "TandorReview/MoveOutcome.hpp"
#include "TandorReview/PlanLock.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {

// Put-backs of items a store moved away (a sorting move undone, an item of the
// history put back), written ahead so that one cut short across disks leaves
// nothing hidden. "<store name>.putback" beside the store's file holds one
// JSON object a line, each synced to the disk before the step it announces:
//
//   {"putBack": key, "record": id, "from": path, "to": path,
//    "item": {"device": 2049, "inode": 131, "itemModified": …, "itemSize": …}}
//   {"copying": key, "copy": {"device": 66, "inode": 7, …}}
//   {"copied": key, "copy": {"device": 66, "inode": 7, …}}
//   {"done": key}
//
// The first comes before anything is made under the copy's private name
// (CrossDeviceMove::temporaryName of key, beside to), with the identity of the
// item at from; the next two as the copy announces itself; the last once the
// store has recorded the item as back. Within one disk the first line comes
// before the rename, so that a kill before the store's save leaves an item
// back that the next load records as back; on a disk that refuses the
// no-replace rename, also before the item's name is held by an empty file or
// folder (see WithoutOneStep::renameOntoReservation), which a put-back cut
// short leaves and the next load removes. While a put-back runs its key is locked
// (PlanLock on the journal), so that another process leaves it alone.
class PutBackJournal {
  public:
    // One put-back of a batch.
    struct Item {
        UUID recordID;
        std::string from;
        std::string to;
    };

    // The put-backs of a batch, their lines on the disk and their keys
    // locked while the object lives.
    class Batch {
      public:
        // Moves the item at index back, as putBack does, once its line is
        // written. Throws as putBack does, and FileError when the item at its
        // from is no longer the one announced.
        MoveOutcome putBack(std::size_t index) const;
        // Lets the put-backs go once the store has recorded them, as release
        // does. Without it their lines stay for the next load to settle.
        void release() const;

      private:
        friend class PutBackJournal;
        struct Announced {
            Item item;
            UUID key;
            std::optional<FileIdentity> identity;
        };

        Batch(const PutBackJournal& journal, std::vector<Announced> announced);

        const PutBackJournal* journal_;
        std::vector<Announced> announced_;
        std::unique_ptr<PlanLock> lock_;
    };

    // What a load found of a put-back cut short.
    struct Settled {
        UUID recordID;
        // The item reached its place: the record is to say it is back.
        bool isBack = false;
        // The put-back's own, for release.
        std::string key;
        // Where the item was taken from and where it was put, as announced.
        std::string from;
        std::string to;
        // What stayed for a person to look at: what of the item stayed at its
        // away place, or the unfinished copy that could not go.
        std::vector<std::string> kept;
    };

    // "<name>.putback" beside the store's file at storePath; computed only.
    static std::string pathFor(const std::string& storePath);

    explicit PutBackJournal(const std::string& storePath);

    // Moves the item at from back to to, as FileMover::moveItem does, for the
    // record with recordID. recordBack is called once the item is back and
    // must not throw. Throws as moveItem does, and FileError when a line
    // cannot be written (the copy then stops and is undone, the item stays).
    MoveOutcome putBack(const UUID& recordID, const std::string& from, const std::string& to,
                        const std::function<void()>& recordBack) const;

    // Writes the lines of a batch of put-backs, within one disk too, synced to
    // the disk at one go, so that a store may record the whole batch with one
    // save: until it has, a kill leaves each item either where it was or at
    // its place, the same file, which settle() counts as back. An item not at
    // its from gets no line, and its put-back throws. Throws FileError when
    // the lines cannot be written; nothing has moved then.
    Batch announce(const std::vector<Item>& items) const;

    // Settles the put-backs cut short that no live process holds: one whose
    // copy took its place is back, and its removal is finished where that is
    // safe (see finishCutRemoval); any other is not, and its unfinished copy
    // goes (see removeCopyLeftByAKill). What stays is said on the standard
    // error and listed in kept. Never throws: a journal that cannot be read
    // is left for the next load.
    std::vector<Settled> settle() const;

    // Lets the settled put-backs go once the store has recorded them: the
    // journal is removed when nothing else is in it, else each gets its
    // "done" line. A failure leaves them to be settled again, which changes
    // nothing more.
    void release(const std::vector<Settled>& settled) const;

  private:
    void append(const std::string& line) const;
    // Gives the put-backs of these keys their "done" lines, or removes the
    // journal when nothing else is in it.
    void letGo(const std::set<std::string>& keys) const;

    std::string path_;
};

}  // namespace tandor
