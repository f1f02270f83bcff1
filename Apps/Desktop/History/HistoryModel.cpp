#include "History/HistoryModel.hpp"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>
#include <set>

#include "History/HistoryText.hpp"
#include "History/RuleTitle.hpp"
#include "Support/BackgroundPool.hpp"
#include "Support/FileManagerReveal.hpp"
#include "Support/KeptText.hpp"
#include "Support/WhenFinished.hpp"
#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorScanner/ParallelLoop.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {
namespace {

// Records further apart than this belong to two cleanups.
constexpr double sessionGapSeconds = 60;

// The records of each cleanup, by id: what decides the rows.
std::vector<std::vector<UUID>> recordIDs(const std::vector<HistorySession>& sessions) {
    std::vector<std::vector<UUID>> ids;
    ids.reserve(sessions.size());
    for (const auto& session : sessions) {
        std::vector<UUID>& own = ids.emplace_back();
        own.reserve(session.records.size());
        for (const auto& record : session.records) {
            own.push_back(record.id);
        }
    }
    return ids;
}

// Tells changes what came back; true when the tree shows all of it again.
bool showsAgain(DiskChanges& changes, const RestoreResult& result) {
    std::set<std::string> back;
    for (const auto& record : result.restored) {
        back.insert(record.originalPath);
    }
    // An item the tree holds shows again at once; one moved before the tree
    // was made needs a new scan.
    return changes.putBack(back) == back.size();
}

// The move into a sorting folder that took the record's item on after
// another program had put it back: from the record's original path, of the
// item itself by its identity, after the cleanup, and not put back since.
// Newest first, as the sorting model lists them.
const MoveRecord* moveAfterPutBack(const HistoryRecord& record,
                                   const std::vector<MoveRecord>& moves) {
    if (!record.identity) {
        return nullptr;
    }
    const auto found = std::find_if(moves.begin(), moves.end(), [&](const MoveRecord& move) {
        return !move.undone && move.identity == record.identity &&
               move.originalPath == record.originalPath && move.date >= record.date;
    });
    return found != moves.end() ? &*found : nullptr;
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
    connect(ownChanges_, &DiskChanges::puttingBackChanged, this, &HistoryModel::followPutBack);
}

HistoryModel::~HistoryModel() = default;

void HistoryModel::setRevealer(Revealer reveal) {
    services_.reveal = std::move(reveal);
}

QString HistoryModel::summary() const {
    return allPutBack_ ? HistoryText::allPutBack(sessions_.size())
                       : HistoryText::summary(sessions_.size(), totalMovedBytes_);
}

RestoreStatus HistoryModel::status(const HistoryRecord& record) const {
    if (movedOn_.contains(record.id)) {
        return RestoreStatus::putBackElsewhere;
    }
    const auto found = statuses_.find(record.id);
    if (found != statuses_.end()) {
        return found->second;
    }
    return record.restored ? RestoreStatus::restored : RestoreStatus::missingFromTrash;
}

HistorySession::StatusOf HistoryModel::statusOf() const {
    return [this](const HistoryRecord& record) { return status(record); };
}

std::vector<UUID> HistoryModel::restorableIDs(const HistorySession& session) const {
    std::vector<UUID> ids;
    for (const auto& record : session.records) {
        const auto found = statuses_.find(record.id);
        if (found != statuses_.end() && found->second == RestoreStatus::restorable) {
            ids.push_back(record.id);
        }
    }
    return ids;
}

std::shared_ptr<HistoryModel::Reading> HistoryModel::read(const std::string& historyURL) {
    auto reading = std::make_shared<Reading>();
    try {
        reading->history = std::make_shared<CleanupHistory>(historyURL);
    } catch (const std::exception& error) {
        reading->error = error.what();
        return reading;
    }
    std::vector<HistoryRecord> records = reading->history->records();
    // Two or three lstat calls a record: a long history asks them in parallel.
    std::vector<RestoreStatus> checked(records.size());
    const CleanupHistory& history = *reading->history;
    parallelFor(records.size(),
                [&](std::size_t index) { checked[index] = history.status(records[index]); });
    reading->statuses.reserve(records.size());
    for (std::size_t index = 0; index < records.size(); ++index) {
        // An id written twice keeps the status of its first record.
        reading->statuses.try_emplace(records[index].id, checked[index]);
    }
    reading->sessions = CleanupHistory::sessions(std::move(records), sessionGapSeconds);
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
    const bool sameRows = !rows_.empty() && recordIDs(reading.sessions) == recordIDs(sessions_);
    if (!sameRows) {
        beginResetModel();
    }
    history_ = std::move(reading.history);
    sessions_ = std::move(reading.sessions);
    statuses_ = std::move(reading.statuses);
    movedOn_ = movesAfterPutBack();
    totalMovedBytes_ = 0;
    allPutBack_ = !sessions_.empty();
    for (const auto& session : sessions_) {
        totalMovedBytes_ = saturatingAdd(totalMovedBytes_, session.bytesInTrash(statusOf()));
        allPutBack_ = allPutBack_ && session.putBackCount(statusOf()) == session.records.size();
    }
    rebuildRows();
    if (sameRows) {
        emit dataChanged(index(0), index(rowCount() - 1));
    } else {
        endResetModel();
    }
    emit historyChanged();
    setLoadError({});
}

std::unordered_map<UUID, std::string> HistoryModel::movesAfterPutBack() const {
    std::unordered_map<UUID, std::string> movedOn;
    if (!sorting_) {
        return movedOn;
    }
    for (const auto& session : sessions_) {
        for (const auto& record : session.records) {
            const auto found = statuses_.find(record.id);
            const bool gone = found != statuses_.end() &&
                              (found->second == RestoreStatus::missingFromTrash ||
                               found->second == RestoreStatus::noLongerInTrash);
            if (const MoveRecord* move = gone ? moveAfterPutBack(record, sorting_->moves())
                                              : nullptr) {
                movedOn.emplace(record.id, move->movedPath);
            }
        }
    }
    return movedOn;
}

void HistoryModel::rebuildRows() {
    rows_.clear();
    restorableCounts_.clear();
    for (std::size_t session = 0; session < sessions_.size(); ++session) {
        rows_.push_back({session, std::nullopt});
        for (std::size_t record = 0; record < sessions_[session].records.size(); ++record) {
            rows_.push_back({session, record});
        }
        restorableCounts_.push_back(int(restorableIDs(sessions_[session]).size()));
    }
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
            connect(changes_, &DiskChanges::puttingBackChanged, this, &HistoryModel::followPutBack);
        }
        emit changesChanged();
        emit restoringChanged();
    }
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

void HistoryModel::setPile(PileModel* pile) {
    if (pile_ != pile) {
        if (pile_) {
            disconnect(pile_, nullptr, this, nullptr);
        }
        pile_ = pile;
        if (pile_) {
            connect(pile_, &PileModel::recoveringHistoryChanged, this,
                    &HistoryModel::followRecovery);
        }
        emit pileChanged();
        emit recoveringChanged();
    }
}

bool HistoryModel::isRestoring() const {
    return changes()->isPuttingBack();
}

bool HistoryModel::isRecovering() const {
    return pile_ && pile_->isRecoveringHistory();
}

void HistoryModel::restore(const std::vector<UUID>& ids) {
    if (!history_ || ids.empty() || isRestoring() || isRecovering() || changes()->isCommitting()) {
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
    const Row& target = rows_[std::size_t(row)];
    const HistorySession& session = sessions_[target.session];
    if (target.record) {
        restore({session.records[*target.record].id});
    } else {
        restore(restorableIDs(session));
    }
}

void HistoryModel::showInTrash(int row) {
    const HistoryRecord* record = recordAt(row);
    if (record == nullptr || !services_.reveal) {
        return;
    }
    const RestoreStatus current = status(*record);
    if (current == RestoreStatus::restorable || current == RestoreStatus::originalPathTaken) {
        services_.reveal(record->trashedPath);
    }
}

void HistoryModel::showOriginalLocation(int row) {
    const HistoryRecord* record = recordAt(row);
    if (record == nullptr || !services_.reveal) {
        return;
    }
    // Before it is put back, and once moved on, the item is not there: its
    // folder is.
    const RestoreStatus current = status(*record);
    services_.reveal(
        (current == RestoreStatus::restored || current == RestoreStatus::putBackElsewhere) &&
                !movedOn_.contains(record->id)
            ? record->originalPath
            : paths::deletingLastComponent(record->originalPath));
}

const HistoryRecord* HistoryModel::recordAt(int row) const {
    if (row < 0 || row >= rowCount()) {
        return nullptr;
    }
    const Row& target = rows_[std::size_t(row)];
    if (!target.record) {
        return nullptr;
    }
    return &sessions_[target.session].records[*target.record];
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
    const Row& row = rows_[std::size_t(index.row())];
    if (role == IsSessionRole) {
        return !row.record.has_value();
    }
    const QVariant value = row.record
                               ? recordData(sessions_[row.session].records[*row.record], role)
                               : sessionData(row.session, role);
    return value.isValid() ? value : emptyValue(role);
}

QVariant HistoryModel::sessionData(std::size_t session, int role) const {
    const HistorySession& shown = sessions_[session];
    switch (role) {
        case DateTextRole:
            return ui::Texts::dateTime(shown.date());
        case ItemsTextRole:
            return HistoryText::sessionItems(shown);
        case RestoredTextRole:
            return HistoryText::putBackCount(shown.putBackCount(statusOf()));
        case RestorableCountRole:
            return restorableCounts_[session];
        default:
            return {};
    }
}

QVariant HistoryModel::recordData(const HistoryRecord& record, int role) const {
    switch (role) {
        case NameRole:
            return HistoryText::name(record.originalPath);
        case PathRole:
            return ui::displayPath(record.originalPath);
        case RuleTitleRole:
            return record.ruleID ? RuleTitle::shown(*record.ruleID) : QString();
        case SizeTextRole:
            return ui::Texts::byteCount(record.bytes);
        case StatusRole:
            return movedOn_.contains(record.id) ? QStringLiteral("putBackThenMoved")
                                                : HistoryText::statusName(status(record));
        case HelpRole: {
            const auto moved = movedOn_.find(record.id);
            return moved != movedOn_.end() ? HistoryText::putBackThenMoved(moved->second)
                                           : HistoryText::help(status(record), record.originalPath);
        }
        case CanShowInTrashRole: {
            const RestoreStatus current = status(record);
            return current == RestoreStatus::restorable ||
                   current == RestoreStatus::originalPathTaken;
        }
        case MovedToRole: {
            const auto moved = movedOn_.find(record.id);
            return moved != movedOn_.end() ? HistoryText::folderOf(moved->second) : QString();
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
