#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TandorCore/Date.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorReview/MoveOutcome.hpp"

namespace tandor {

// Takes one file or folder (a folder as a whole) out of the user's way and says
// where it went. The returned absolute path is the only record of the item's new
// place; it need not end in the item's old name. Throws when the item could not
// be moved, and the item then stays where it was. Implementations hold no
// mutable state and may be called from any thread. An item moved across file
// systems may come out partial: what stayed behind is listed in the outcome.
class Trasher {
  public:
    virtual ~Trasher() = default;
    virtual MoveOutcome trash(const std::string& path) const = 0;

    // Moves made one after another, as a commit's batch makes them: whatever
    // every move would look up again (which places are protected, the Trash
    // folders) may be looked up once. It answers for those places as they
    // were when it looked, so it lives for one batch only, on one thread, and
    // never longer than its trasher. By default each move is a trash() of its
    // own.
    class Batch {
      public:
        explicit Batch(const Trasher& trasher) : trasher_(trasher) {}
        virtual ~Batch() = default;
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Moves as the trasher's trash() does.
        virtual MoveOutcome trash(const std::string& path) { return trasher_.trash(path); }

      private:
        const Trasher& trasher_;
    };

    virtual std::unique_ptr<Batch> startBatch() const { return std::make_unique<Batch>(*this); }

    // Makes what trash() wrote down about these moved items survive a power
    // cut, given their returned paths; a commit calls it once per batch
    // before its records count as saved. Throws FileError. By default there is
    // nothing to make durable.
    virtual void makeDurable(const std::vector<std::string>& /*trashedPaths*/) const {}

    // An item a commit that was cut short had planned to move: where it was,
    // which file it was, when the commit planned the move, where the commit
    // wrote down that it went (empty when that line was lost), and which file
    // it noted there: a move across disks copies, and the copy is another file.
    struct Sought {
        std::string originalPath;
        FileIdentity identity;
        Date planned;
        std::string notedPath;
        std::optional<FileIdentity> notedIdentity;
    };

    // What the trasher can say of one sought item: that it holds it at path,
    // that it does not hold it, nothing yet, when a folder it may be in
    // (path) could not be listed whole, or that it cannot tell whether the
    // entry at path, where the commit noted the item, is the item.
    struct Located {
        enum class Answer { held, notHeld, unknown, undecided };
        Answer answer = Answer::notHeld;
        std::string path;

        static Located heldAt(std::string place) { return {Answer::held, std::move(place)}; }
        static Located unlisted(std::string folder) { return {Answer::unknown, std::move(folder)}; }
        static Located undecidedAt(std::string place) {
            return {Answer::undecided, std::move(place)};
        }
    };

    // For a commit that was cut short: what this trasher can say of each
    // sought item, in order. A noted path counts only when it lies in the
    // trasher's keeping and holds that very file; otherwise the item is looked
    // for by its identity. What a power cut left half-written of the trasher's
    // own note about a found item is written again. By default nothing is
    // held.
    virtual std::vector<Located> locate(const std::vector<Sought>& items) const {
        return std::vector<Located>(items.size());
    }

    // For a commit cut short before some items moved: removes anything the
    // trasher set aside for moves of these original paths that never happened.
    // Never throws; by default there is nothing to remove.
    virtual void release(const std::vector<std::string>& /*originalPaths*/) const {}
};

}  // namespace tandor
