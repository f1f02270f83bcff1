#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "History/HistoryRows.hpp"
#include "Sorting/SortingModel.hpp"
#include "Support/DiskChanges.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/HistorySessions.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {

// Threads: actions run on the main thread; a put-back, which takes as long as a
// copy from another disk, runs on the background pool while
// DiskChanges::puttingBack holds off other put-backs and commits, and its
// result comes back through whenFinished, with the history read again there;
// so does the reading of a refresh. Each reading, reload's on the main thread
// included, checks the records' state on disk on the scanner's parallel loop,
// the calling thread waiting for it; the reading a newer one replaced is
// freed on the pool. While the pile merges a commit cut short
// into the history at start (DiskChanges::recoveringHistory), the model
// neither reads nor puts back, and reads once that has ended.
//
// The History tab's model: the cleanup history read into sessions (newest
// first), the restore status of every record as the file system showed it at
// the last reload, and putting records back from the Trash with a one-line
// result.
//
// As a list it is flat, so that a long history stays a lazy list: each session
// is a header row followed by one row per record, oldest first (HistoryRows).
// QML asks by row; the paths stay here as bytes.
//
// Nothing is read at construction: the view reloads when it is shown. A
// failed reload keeps what the last good one published, and the history
// object it opened: a restore goes through it, and its save merges with the
// file under the file's lock, so records written meanwhile stay.
class HistoryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    // "Nothing moved yet.", or "Nothing has gone to the Trash yet." beside
    // moves into sorting folders, or the bytes of the records whose status
    // says they are still in the Trash.
    Q_PROPERTY(QString summary READ summary NOTIFY historyChanged)
    Q_PROPERTY(bool hasSessions READ hasSessions NOTIFY historyChanged)
    // The result of the last restore, and what a load kept of a put-back cut
    // short; empty when there was none.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    // Why the last reload failed; empty after a good one.
    Q_PROPERTY(QString loadError READ loadError NOTIFY loadErrorChanged)
    // Learns what is put back, and says whether a put-back or the pile's
    // start-up recovery runs; without one given, the model keeps one of its
    // own.
    Q_PROPERTY(tandor::DiskChanges* changes READ changes WRITE setChanges NOTIFY changesChanged)
    // The moves into sorting folders, which know where an item went that
    // another program put back and a swipe then moved; may be null.
    Q_PROPERTY(tandor::SortingModel* sorting READ sorting WRITE setSorting NOTIFY sortingChanged)
    // A put-back runs, this screen's or one that an earlier History screen
    // started: no other starts until it ends.
    Q_PROPERTY(bool restoring READ isRestoring NOTIFY restoringChanged)
    // The pile's start-up recovery runs: nothing is read or put back, and what
    // was read before is not shown.
    Q_PROPERTY(bool recovering READ isRecovering NOTIFY recoveringChanged)

  public:
    enum Role {
        IsSessionRole = Qt::UserRole + 1,  // bool: a session header, else a record
        // Session headers.
        DateTextRole,         // QString: date of the oldest record, medium date and short time
        ItemsTextRole,        // QString: "%lld items · %@", put-back records included
        RestoredTextRole,     // QString: "· %lld put back"; empty when none is
        RestorableCountRole,  // int: records that can be put back now
        // Records.
        NameRole,       // QString: last component of the original path
        PathRole,       // QString: the original path, home as "~"
        RuleTitleRole,  // QString: the title of the rule it came from; empty when none
        SizeTextRole,   // QString: bytes, formatted
        // QString: "restorable", "restored", "missingFromTrash", "originalPathTaken",
        // "putBackElsewhere", "noLongerInTrash" or "putBackThenMoved"
        StatusRole,
        HelpRole,            // QString: the row's tooltip for its status
        CanShowInTrashRole,  // bool: the item is still in the Trash
        // QString: for "putBackThenMoved", the folder the item was moved
        // into, home as "~"; else empty
        MovedToRole,
    };
    Q_ENUM(Role)

    using Revealer = std::function<void(const std::string& path)>;

    struct Services {
        // The history file read at every reload.
        std::string historyURL;
        // Shows a path in the file manager.
        Revealer reveal;

        // The support folder's history and the desktop's file manager.
        static Services standard();
    };

    explicit HistoryModel(QObject* parent = nullptr);
    HistoryModel(Services services, QObject* parent = nullptr);
    ~HistoryModel() override;

    // Tests put a fake file manager in the place of a model that QML made.
    void setRevealer(Revealer reveal);
    DiskChanges* changes() const;
    void setChanges(DiskChanges* changes);
    SortingModel* sorting() const { return sorting_; }
    void setSorting(SortingModel* sorting);

    const std::vector<HistorySession>& sessions() const { return rows_.sessions(); }
    std::int64_t totalMovedBytes() const { return rows_.bytesInTrash(); }
    QString message() const { return message_; }
    QString loadError() const { return loadError_; }
    QString summary() const;
    bool hasSessions() const { return !rows_.sessions().empty(); }
    bool isRestoring() const;
    bool isRecovering() const;

    // The status the last reload found (see HistoryRows).
    RestoreStatus status(const HistoryRecord& record) const { return rows_.status(record); }
    // The session's records that can be put back now, in session order.
    std::vector<UUID> restorableIDs(const HistorySession& session) const {
        return rows_.restorableIDs(session);
    }

    // Reads the history file again and recomputes every status; nothing while
    // recovering.
    Q_INVOKABLE void reload();
    // As reload, the reading done on the background pool; a reload or a
    // put-back that starts meanwhile takes its place.
    Q_INVOKABLE void refresh();
    // Puts these records back on the background pool through the history the
    // last good reload opened; the message says so at once. Once they are
    // back, the change record learns it (also when this model is gone by
    // then), the message says what came back and the model reloads. Nothing
    // happens before a good reload, for an empty list, while a put-back runs
    // or while recovering.
    void restore(const std::vector<UUID>& ids);

    // A record row puts that record back; a session row every record of it
    // that can be put back now.
    Q_INVOKABLE void restoreRow(int row);
    // The record's item in the Trash's files folder.
    Q_INVOKABLE void showInTrash(int row);
    // The record's original path once put back, else the folder that held it.
    Q_INVOKABLE void showOriginalLocation(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void historyChanged();
    void messageChanged();
    void loadErrorChanged();
    void changesChanged();
    void sortingChanged();
    void restoringChanged();
    void recoveringChanged();

  private:
    // What a reload publishes, read on any thread.
    struct Reading {
        std::shared_ptr<CleanupHistory> history;
        std::vector<HistorySession> sessions;
        RecordStatuses statuses;
        // Why the file could not be read.
        std::optional<std::string> error;
    };
    // A put-back's result and the history read after it.
    struct PutBack {
        RestoreResult result;
        std::shared_ptr<Reading> reading;
    };

    static std::shared_ptr<Reading> read(const std::string& historyURL);
    void publish(Reading reading);

    QVariant sessionData(std::size_t session, int role) const;
    QVariant recordData(const HistoryRecord& record, int role) const;
    void setLoadError(const QString& error);
    // Publishes the history read after the put-back, unless a reload came
    // after the put-back started; then it reloads.
    void finishRestore(const PutBack& done, std::uint64_t reading, bool allShown);
    // A put-back began or ended; one that another History screen started
    // changed what the Trash holds under the rows.
    void followPutBack();
    // Follows the put-backs and the recovery that changes says run.
    void follow(DiskChanges* changes);
    // The start-up recovery began or ended; the history is read once it has.
    void followRecovery();

    Services services_;
    // The record given, else ownChanges_.
    QPointer<DiskChanges> changes_;
    DiskChanges* ownChanges_;
    QPointer<SortingModel> sorting_;
    // Shared with the put-back running on the pool.
    std::shared_ptr<CleanupHistory> history_;
    // What the last good reading published.
    HistoryRows rows_;
    QString message_;
    QString loadError_;
    // The running put-back is this model's: it publishes the history read
    // after it, which its end need not read again.
    bool ownPutBack_ = false;
    // Counts the readings started: only the latest is published.
    std::uint64_t readings_ = 0;
};

}  // namespace tandor
