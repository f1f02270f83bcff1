#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "Pile/PileText.hpp"
#include "TandorCore/Suggestion.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/ReviewPile.hpp"

namespace tandor {

class CleanupHistory;
class DiskChanges;

// Threads: actions run on the main thread. A commit moves a copy of the pile's
// items on the background pool, loading and saving the history there too; the
// change record's committing says it runs, and the pile changes on the main
// thread once it has ended. The start-up recovery of a commit cut short runs
// on the background pool as well; both come back through whenFinished.
//
// The review pile: its entries, each user action that added some (taken back
// whole by one Undo, with the entries its additions absorbed), the places
// never moved to the Trash, and committing the pile to the Trash with the
// reasons of the entries that stayed. The scan model owns the one pile; every
// screen changes it only through these calls, so that changed() always
// follows. Paths are bytes and never come back from display text.
//
// A commit tells the change record what it moved. No commit starts while the
// start-up recovery runs.
class PileModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scan model makes the one pile.")

    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(qint64 bytes READ bytes NOTIFY changed)
    Q_PROPERTY(QString lastCommitMessage READ lastCommitMessage NOTIFY lastCommitMessageChanged)

  public:
    explicit PileModel(DiskChanges& changes, QObject* parent = nullptr);
    ~PileModel() override;

    const ReviewPile& entries() const { return pile_; }
    int count() const;
    qint64 bytes() const;

    // The entries of one user action, taken back by one Undo. Answers, entry
    // by entry, whether it went on: an entry the pile already covers and one
    // of the places never moved to the Trash (isProtected) stay off. Entries
    // go on while a commit runs too: the commit moves the pile as it was when
    // it started, and what it covers stays off.
    std::vector<bool> add(std::vector<ReviewPile::Entry> entries);
    bool add(ReviewPile::Entry entry);
    // The suggestion's items, as one action.
    void addSuggestion(const Suggestion& suggestion);
    // The home folder, a folder holding it, Tandor's data or the Trash, with
    // what is inside or holds either of the last two: the screens offer no
    // "add to pile" for it and the pile refuses it.
    static bool isProtected(const std::string& path);
    // Nothing leaves the pile while a commit runs, from here or through the
    // two calls below: an entry taken off meanwhile would go to the Trash all
    // the same. The change record holds such a call back and says so.
    void remove(const std::string& path);
    // Takes the last action off the pile and puts back what it absorbed.
    Q_INVOKABLE void undoLastAddition();
    // Gives the last action the words a screen told it in, so that its undo
    // tells the same ones.
    void nameLastAddition(PileText::Words words);
    // The words of the action the next undo takes back, while they still
    // tell what it takes: none of its entries left the pile meanwhile.
    std::optional<PileText::Words> lastAdditionWords() const;
    // Lets change act on the pile in place (a swipe decision, a finished
    // sorting folder, a group of copies): what it adds is one action. change
    // is not called while a commit runs.
    void change(const std::function<void(ReviewPile&)>& change);

    // Why the last commit left the entry with this path on the pile; null for
    // an entry it did not fail on. Forgotten when the entry leaves the pile.
    const CommitResult::Failure* failure(const std::string& path) const;
    QString lastCommitMessage() const { return lastCommitMessage_; }
    void clearLastCommitMessage();

    // Starts moving every entry to the Trash and returns; once the move has
    // ended, takes the moved entries off, tells the change record and
    // publishes the outcome, then committed(). Does nothing while the history
    // is being recovered, a put-back from it runs (it may be putting back into
    // a folder on the pile) or another commit runs.
    Q_INVOKABLE void commit();
    // At start-up: merges into the history what a commit cut short (killed,
    // or unable to save its history) left in the history's journal, on the
    // background pool. A failure becomes the last commit message, and so does
    // what the recovery and the history's load kept for a person to look at.
    void recoverInterruptedCommit();

  signals:
    void changed();
    // After every commit, also one that moved nothing.
    void committed();
    void lastCommitMessageChanged();

  private:
    // The action that added the entry at path; 0 when unknown.
    std::uint64_t actionOf(const std::string& path) const;
    // The paths at the end of the pile that the last action added, last first.
    std::vector<std::string> lastActionPaths() const;
    void announce();
    struct CommitRun;
    // Commits pile into history, or into the history file loaded afresh when
    // there is none; on the background pool.
    static CommitRun commitCopy(const ReviewPile& pile, std::shared_ptr<CleanupHistory> history);
    void finishCommit(CommitRun run);
    void setLastCommitMessage(const QString& message);
    // A commit's message tells of the pile it emptied: the first entry of a
    // new pile takes it away.
    void forgetLastCommitOnANewPile(bool wasEmpty);
    // Takes what came back out of the last commit's message: updated while
    // some of what it moved is still in the Trash, cleared once none is.
    void forgetPutBack(const std::unordered_set<UUID>& records);

    DiskChanges& changes_;
    ReviewPile pile_;
    // How an entry came onto the pile: the entries inside it that its
    // addition dropped, which Undo puts back, and the user action it was part
    // of, which Undo takes back whole.
    struct Addition {
        std::vector<ReviewPile::Entry> absorbed;
        std::uint64_t action = 0;
    };
    std::map<std::string, Addition> additions_;
    std::uint64_t lastAction_ = 0;
    // The words of the actions a screen named, with how many entries they
    // were told for.
    struct Named {
        PileText::Words words;
        std::size_t count = 0;
    };
    std::map<std::uint64_t, Named> named_;
    std::map<std::string, CommitResult::Failure, std::less<>> failures_;
    QString lastCommitMessage_;
    // The last commit and what its load kept, while its message stands.
    struct LastCommit {
        CommitResult result;
        std::vector<std::string> kept;
    };
    std::optional<LastCommit> lastCommit_;
    // A history whose last save failed. Its unsaved records go out with the
    // next commit's save instead of being lost with the object.
    std::shared_ptr<CleanupHistory> unsavedHistory_;
};

}  // namespace tandor
