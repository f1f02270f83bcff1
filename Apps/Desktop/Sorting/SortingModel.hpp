#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Sorting/FolderChooser.hpp"
#include "Sorting/SortingMoveList.hpp"
#include "TandorCore/Date.hpp"
#include "TandorReview/MoveRecord.hpp"
#include "TandorReview/ReviewPile.hpp"
#include "TandorReview/SortingFolder.hpp"
#include "TandorReview/SortingStore.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {

// Threads: actions run on the main thread, finishing a folder included; a move
// and a put back run on the model's worker, a job on the background pool whose
// result comes back through whenFinished.
//
// The sorting folders as the views show them: in order of recent use, then by
// name, with how many files each holds now; the log of moves, newest first; the
// destination of the Move decision, remembered as the setting
// "sortingDestination"; and one message line for the last operation.
//
// The store is opened once. Without it (the file could not be read or decoded)
// the model says so and every operation does nothing. Nothing is thrown to the
// views: a store error becomes the message, and the lists are read again after
// every operation, whether it worked or not.
//
// A move and a put back run on the worker because moving a large item to
// another disk takes a while, and a save may rewrite the whole file; while one
// runs no other starts, and no folder is finished.
class SortingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scan model makes the one sorting model.")

    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    // The moves section's rows.
    Q_PROPERTY(tandor::SortingMoveList* moveList READ moveList CONSTANT)
    // The application's folder chooser, for FolderChooserDialog.qml; null in
    // tests, which answer through a chooser of their own.
    Q_PROPERTY(QObject* folderChooser READ folderChooserObject CONSTANT)
    Q_PROPERTY(bool moving READ isMoving NOTIFY movingChanged)

  public:
    using Clock = std::function<Date()>;

    struct Services {
        // "sorting.json".
        std::string storeURL;
        // The home folder: temporary folders go into its "Tandor" folder, and
        // paths are shown with it as "~".
        std::string home;
        Clock now;
        std::shared_ptr<FolderChooser> chooser;

        // The support folder's store, the user's home, the system clock and
        // the folder dialog.
        static Services standard();
    };

    static constexpr auto destinationKey = "sortingDestination";

    // What a folder holds, a folder in it counted as one folder whatever it
    // holds.
    struct Held {
        int files = 0;
        int folders = 0;

        friend bool operator==(const Held&, const Held&) = default;
    };
    // One name of a folder's listing.
    struct Listed {
        std::string name;
        bool isFolder = false;
    };
    using Listings = std::map<UUID, std::vector<Listed>>;

    explicit SortingModel(Services services, QObject* parent = nullptr);
    ~SortingModel() override;

    bool hasStore() const { return store_ != nullptr; }
    const std::vector<SortingFolder>& folders() const { return folders_; }
    // The files Tandor moved into each folder that are still there, by folder
    // id: what finishing the folder acts on.
    const std::map<UUID, int>& counts() const { return counts_; }
    // What each folder holds now, as a file manager lists it, by folder id;
    // none for a folder that is missing or could not be listed.
    const std::map<UUID, Held>& held() const { return held_; }
    // The folders not found where they were, nor renamed beside it.
    const std::set<UUID>& missing() const { return missing_; }
    // Every move, newest first, put back ones included.
    const std::vector<MoveRecord>& moves() const { return moves_; }
    QString message() const { return message_; }
    SortingMoveList* moveList() { return &moveList_; }
    QObject* folderChooserObject() const;
    bool isMoving() const { return moving_; }

    std::optional<UUID> destinationID() const { return destinationID_; }
    // Stores the choice (nothing removes it); changes nothing else.
    void setDestinationID(std::optional<UUID> id);
    // The listed folder of the destination id, if there is one.
    std::optional<SortingFolder> destination() const;

    // Clears the message when it is the last move's or put back's: it spoke
    // of an item of a deck that is over, or of a try that a new one follows.
    void forgetMoveMessage();
    // Follows folders renamed outside Tandor (see SortingStore::followFolders),
    // reads the folders, their counts and the moves again, and drops a
    // destination whose folder is no longer registered. Nothing without a
    // store.
    Q_INVOKABLE void reload();
    // Asks the window to show the moves (the History screen lists them).
    Q_INVOKABLE void showMoves() { emit movesRequested(); }

    // Asks for one of the user's folders, registers it (a folder already
    // registered comes back as it is) and makes it the destination. A path
    // is registered only when a folder is at those bytes; a link is refused
    // with the message saying where it leads. done gets the folder, or
    // nothing.
    using FolderDone = std::function<void(std::optional<SortingFolder>)>;
    void chooseOwnFolder(FolderDone done = {});
    // Asks for the target of folder's move-on fate. A target that is the
    // folder itself, lies inside it, or is not a folder is refused with the
    // reason as the message. Needs no store.
    using TargetDone = std::function<void(std::optional<std::string>)>;
    void chooseTarget(const SortingFolder& folder, TargetDone done);

    std::optional<SortingFolder> createTemporary(const std::string& name, const SortingFate& fate);
    // Applies the folder's fate now, puts what it offers onto pile and says
    // what happened. Nothing while a move or a put back runs.
    void finish(const SortingFolder& folder, ReviewPile& pile);
    // Moves the item into the destination on a worker, then calls done on the
    // main thread with the record, or nothing when nothing moved (no
    // destination, no store, a move running, or the move failed: see the
    // message; one that could not be recorded first did not happen, and the
    // message says why). A move whose save failed has happened: its record
    // comes with the message saying so. done is called exactly once, at once when the
    // move cannot start; never after the model is gone.
    using MoveDone = std::function<void(std::optional<MoveRecord>)>;
    void move(const std::string& path, std::int64_t bytes, MoveDone done);
    // Puts the moved item of that record back on a worker, then calls done on
    // the main thread with whether it went back (see the message when it did
    // not). done is called exactly once, at once with false when the put back
    // cannot start (no store, a move or put back running); never after the
    // model is gone.
    using UndoDone = std::function<void(bool back)>;
    void undo(const UUID& id, UndoDone done = {});
    void setFate(const SortingFate& fate, const SortingFolder& folder);
    void forget(const SortingFolder& folder);

    // What each listed folder holds: the names not hidden, and a hidden name
    // only where a move into that folder put it and it is still there
    // (present answers for each move). A folder without a listing holds
    // nothing that is known, and is left out.
    static std::map<UUID, Held> held(const Listings& listings, const std::vector<MoveRecord>& moves,
                                     const std::vector<char>& present);

  signals:
    void foldersChanged();
    void movesChanged();
    void messageChanged();
    void destinationChanged();
    void movingChanged();
    void movesRequested();
    // An item of the disk now lies elsewhere: moved into a sorting folder, on
    // from one, or put back where it came from.
    void itemMoved(const std::string& from, const std::string& to);

  private:
    struct Lists;

    static Lists read(const SortingStore& store);
    void publish(Lists lists);
    void setMessage(const QString& message);
    void setMoveMessage(const QString& message);
    void failWith(const std::exception& error);
    void setMoving(bool moving);
    template <typename Result>
    using Outcome = std::variant<std::exception_ptr, Result>;
    // Runs work on the store on the worker, then publishes the lists and calls
    // finished on the main thread with its result or its error.
    template <typename Result>
    void runOnWorker(std::function<Result(SortingStore&)> work,
                     std::function<void(Outcome<Result>&)> finished);
    // Shows why the store failed; false when there is no error.
    bool showFailure(const std::exception_ptr* error);

    Services services_;
    std::shared_ptr<SortingStore> store_;
    std::vector<SortingFolder> folders_;
    std::map<UUID, int> counts_;
    std::map<UUID, Held> held_;
    std::set<UUID> missing_;
    std::vector<MoveRecord> moves_;
    QString message_;
    // The message the last move or put back ended with.
    QString moveMessage_;
    std::optional<UUID> destinationID_;
    bool moving_ = false;
    // Counts the publications of the lists: lists a worker read before a
    // later publication may be older than what is shown.
    std::uint64_t publications_ = 0;
    SortingMoveList moveList_;
};

}  // namespace tandor
