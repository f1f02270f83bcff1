#include "History/HistoryModel.hpp"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>
#include <utility>

#include "History/HistoryText.hpp"
#include "History/RuleTitle.hpp"
#include "Support/BackgroundPool.hpp"
#include "Support/FileManagerReveal.hpp"
#include "Support/KeptText.hpp"
#include "Support/WhenFinished.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorScanner/ParallelLoop.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {
namespace {

// Records further apart than this belong to two cleanups.
constexpr double sessionGapSeconds = 60;

// Tells changes what came back; true when the tree shows all of it again.
bool showsAgain(DiskChanges& changes, const RestoreResult& result) {
    // An item the tree holds shows again at once; one moved before the tree
    // was made needs a new scan.
    return changes.putBack(result.restored);
}

// What a row answers for a role of the other kind of row, so that one
// delegate can declare every role with its type.
QVariant emptyValue(int role) {
    switch (role) {
        case HistoryModel::CanShowInTrashRole:
            return false;
        case HistoryModel::RestorableCountRole:
            return 0;
        default:
            return QString();
    }
}

// Frees what a reading no longer shown held on the pool: the records of a
// long history take the window a while to free.
void freeOnPool(std::shared_ptr<CleanupHistory> history, HistoryRows rows) {
    auto held = std::make_shared<HistoryRows>(std::move(rows));
    BackgroundPool::shared()->start(
        [history = std::move(history), held = std::move(held)]() mutable {
            history.reset();
            held.reset();
        });
}

}  // namespace

HistoryModel::Services HistoryModel::Services::standard() {
    return {CleanupHistory::defaultURL(), &FileManagerReveal::reveal};
}

HistoryModel::HistoryModel(QObject* parent) : HistoryModel(Services::standard(), parent) {
}

HistoryModel::HistoryModel(Services services, QObject* parent)
    : QAbstractListModel(parent),
      services_(std::move(services)),
      ownChanges_(new DiskChanges(this)) {
    follow(ownChanges_);
}

HistoryModel::~HistoryModel() = default;

void HistoryModel::setRevealer(Revealer reveal) {
    services_.reveal = std::move(reveal);
}

QString HistoryModel::summary() const {
    const std::size_t sessions = rows_.sessions().size();
    return rows_.allPutBack() ? HistoryText::allPutBack(sessions)
                              : HistoryText::summary(sessions, rows_.bytesInTrash(),
                                                     sorting_ && !sorting_->moves().empty());
}

std::shared_ptr<HistoryModel::Reading> HistoryModel::read(const std::string& historyURL) {
    auto reading = std::make_shared<Reading>();
    try {
        reading->history = std::make_shared<CleanupHistory>(historyURL);
    } catch (const std::exception& error) {
        reading->error = error.what();
        return reading;
    }
    // Shared with the history: the rows list the records it holds.
    const HistoryRecords shared = reading->history->sharedRecords();
    const std::vector<HistoryRecord>& records = *shared;
    // Two or three lstat calls a record: a long history asks them in parallel.
    std::vector<RestoreStatus> checked(records.size());
    const CleanupHistory& history = *reading->history;
    parallelFor(records.size(),
                [&](std::size_t index) { checked[index] = history.status(records[index]); });
    reading->statuses = RecordStatuses(records, checked);
    reading->sessions = CleanupHistory::sessions(shared, sessionGapSeconds);
    return reading;
}

void HistoryModel::reload() {
    if (isRecovering()) {
        return;
    }
    ++readings_;
    publish(std::move(*read(services_.historyURL)));
}

void HistoryModel::refresh() {
    if (isRecovering()) {
        return;
    }
    const std::uint64_t reading = ++readings_;
    auto made = QtConcurrent::run(BackgroundPool::shared(),
                                  [url = services_.historyURL] { return read(url); });
    whenFinished(std::move(made), this, [this, reading](const std::shared_ptr<Reading>& read) {
        if (reading == readings_) {
            publish(std::move(*read));
        }
    });
}

void HistoryModel::publish(Reading reading) {
    if (reading.error) {
        setLoadError(HistoryText::couldNotRead(reading.error->c_str()));
        return;
    }
    if (!reading.history->keptBySettling().empty()) {
        // Said once: the load that settled let the put-backs go.
        const QString kept = KeptText::keptByLoad(reading.history->keptBySettling());
        message_ = message_.isEmpty() ? kept : message_ + QLatin1Char(' ') + kept;
        emit messageChanged();
    }
    // The same rows as before, after a Put Back or a Refresh, stay: only what
    // they say changes, and the control that had the focus lives on, which a
    // screen reader needs to go on from it.
    const bool sameRows = rows_.size() > 0 && rows_.listSameRecords(reading.sessions);
    if (!sameRows) {
        beginResetModel();
    }
    freeOnPool(std::exchange(history_, std::move(reading.history)),
               std::exchange(
                   rows_, HistoryRows(std::move(reading.sessions), std::move(reading.statuses),
                                      sorting_ ? sorting_->moves() : std::vector<MoveRecord>())));
    if (sameRows) {
        emit dataChanged(index(0), index(rowCount() - 1));
    } else {
        endResetModel();
    }
    emit historyChanged();
    setLoadError({});
}

void HistoryModel::setLoadError(const QString& error) {
    if (loadError_ != error) {
        loadError_ = error;
        emit loadErrorChanged();
    }
}

DiskChanges* HistoryModel::changes() const {
    return changes_ ? changes_.data() : ownChanges_;
}

void HistoryModel::setChanges(DiskChanges* changes) {
    if (changes_ != changes) {
        if (changes_) {
            disconnect(changes_, nullptr, this, nullptr);
        }
        changes_ = changes;
        if (changes_) {
            follow(changes_);
        }
        emit changesChanged();
        emit restoringChanged();
        emit recoveringChanged();
    }
}

void HistoryModel::follow(DiskChanges* changes) {
    connect(changes, &DiskChanges::puttingBackChanged, this, &HistoryModel::followPutBack);
    connect(changes, &DiskChanges::recoveringHistoryChanged, this, &HistoryModel::followRecovery);
}

void HistoryModel::setSorting(SortingModel* sorting) {
    if (sorting_ != sorting) {
        if (sorting_) {
            disconnect(sorting_, nullptr, this, nullptr);
        }
        sorting_ = sorting;
        if (sorting_) {
            // A swipe may move an item that another program put back.
            connect(sorting_, &SortingModel::movesChanged, this, [this] {
                if (history_) {
                    reload();
                }
            });
        }
        emit sortingChanged();
    }
}

bool HistoryModel::isRestoring() const {
    return changes()->isPuttingBack();
}

bool HistoryModel::isRecovering() const {
    return changes()->isRecoveringHistory();
}

void HistoryModel::restore(const std::vector<UUID>& ids) {
    if (!history_ || ids.empty() || isRestoring() || isRecovering() || changes()->holdsBack()) {
        return;
    }
    ownPutBack_ = true;
    changes()->setPuttingBack(true);
    message_ = HistoryText::puttingBack();
    emit messageChanged();
    // The history is read again there too, so that the window does not wait
    // for a long one to be decoded and checked.
    const std::uint64_t reading = ++readings_;
    auto putBack = QtConcurrent::run(BackgroundPool::shared(),
                                     [history = history_, ids, url = services_.historyURL] {
                                         RestoreResult result = history->restoreAll(ids);
                                         return PutBack{std::move(result), read(url)};
                                     });
    // The change record outlives the screen: it learns what came back, and
    // that the put-back ended, also when the screen has closed meanwhile.
    DiskChanges* changes = this->changes();
    whenFinished(std::move(putBack), changes,
                 [model = QPointer<HistoryModel>(this), changes, reading](const PutBack& done) {
                     const bool allShown = showsAgain(*changes, done.result);
                     changes->setPuttingBack(false);
                     if (model) {
                         model->finishRestore(done, reading, allShown);
                     }
                 });
}

void HistoryModel::finishRestore(const PutBack& done, std::uint64_t reading, bool allShown) {
    ownPutBack_ = false;
    message_ = HistoryText::restoreMessage(done.result, allShown);
    emit messageChanged();
    if (reading == readings_) {
        publish(std::move(*done.reading));
    } else {
        reload();
    }
}

void HistoryModel::followPutBack() {
    emit restoringChanged();
    // What the Trash holds changed under the rows read before.
    if (!isRestoring() && !ownPutBack_ && history_) {
        reload();
    }
}

void HistoryModel::followRecovery() {
    emit recoveringChanged();
    reload();
}

void HistoryModel::restoreRow(int row) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    const HistoryRows::Row& target = rows_.at(row);
    const HistorySession& session = rows_.sessions()[target.session];
    if (target.record) {
        restore({session.records[*target.record].id});
    } else {
        restore(restorableIDs(session));
    }
}

void HistoryModel::showInTrash(int row) {
    const HistoryRecord* record = rows_.recordAt(row);
    if (record == nullptr || !services_.reveal) {
        return;
    }
    const RestoreStatus current = status(*record);
    if (current == RestoreStatus::restorable || current == RestoreStatus::originalPathTaken) {
        services_.reveal(record->trashedPath);
    }
}

void HistoryModel::showOriginalLocation(int row) {
    const HistoryRecord* record = rows_.recordAt(row);
    if (record == nullptr || !services_.reveal) {
        return;
    }
    // Before it is put back, and once moved on, the item is not there: its
    // folder is.
    const RestoreStatus current = status(*record);
    services_.reveal(
        (current == RestoreStatus::restored || current == RestoreStatus::putBackElsewhere) &&
                rows_.movedOn(*record) == nullptr
            ? record->originalPath
            : paths::deletingLastComponent(record->originalPath));
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    if (role < IsSessionRole || role > MovedToRole) {
        return {};
    }
    const HistoryRows::Row& row = rows_.at(index.row());
    if (role == IsSessionRole) {
        return !row.record.has_value();
    }
    const QVariant value = row.record ? recordData(*rows_.recordAt(index.row()), role)
                                      : sessionData(row.session, role);
    return value.isValid() ? value : emptyValue(role);
}

QVariant HistoryModel::sessionData(std::size_t session, int role) const {
    const HistorySession& shown = rows_.sessions()[session];
    switch (role) {
        case DateTextRole:
            return ui::Texts::dateTime(shown.date());
        case ItemsTextRole:
            return HistoryText::sessionItems(shown);
        case RestoredTextRole:
            return HistoryText::putBackCount(shown.putBackCount(rows_.statusOf()));
        case RestorableCountRole:
            return rows_.restorableCount(session);
        default:
            return {};
    }
}

QVariant HistoryModel::recordData(const HistoryRecord& record, int role) const {
    switch (role) {
        case NameRole:
            return HistoryText::name(record.originalPath);
        case PathRole:
            return HistoryText::shownPath(record.originalPath);
        case RuleTitleRole:
            return record.ruleID ? RuleTitle::shown(*record.ruleID) : QString();
        case SizeTextRole:
            return ui::Texts::byteCount(record.bytes);
        case StatusRole:
            return rows_.movedOn(record) != nullptr ? QStringLiteral("putBackThenMoved")
                                                    : HistoryText::statusName(status(record));
        case HelpRole: {
            const std::string* moved = rows_.movedOn(record);
            return moved != nullptr ? HistoryText::putBackThenMoved(*moved)
                                    : HistoryText::help(status(record), record.originalPath);
        }
        case CanShowInTrashRole: {
            const RestoreStatus current = status(record);
            return current == RestoreStatus::restorable ||
                   current == RestoreStatus::originalPathTaken;
        }
        case MovedToRole: {
            const std::string* moved = rows_.movedOn(record);
            return moved != nullptr ? HistoryText::folderOf(*moved) : QString();
        }
        default:
            return {};
    }
}

QHash<int, QByteArray> HistoryModel::roleNames() const {
    return {{IsSessionRole, "isSession"},
            {DateTextRole, "dateText"},
            {ItemsTextRole, "itemsText"},
            {RestoredTextRole, "restoredText"},
            {RestorableCountRole, "restorableCount"},
            {NameRole, "name"},
            {PathRole, "path"},
            {RuleTitleRole, "ruleTitle"},
            {SizeTextRole, "sizeText"},
            {StatusRole, "status"},
            {HelpRole, "help"},
            {CanShowInTrashRole, "canShowInTrash"},
            {MovedToRole, "movedTo"}};
}

}  // namespace tandor
